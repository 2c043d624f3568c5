/*
 * Turns the text of a schema file into a Schema of types and messages, or throws a SchemaError
 * with the file and line at the first problem. The Lexer cuts tokens on demand, and the Parser,
 * holding one token of lookahead, descends from declarations to structs to field types. Once the
 * whole text is read, a check over the collected types settles what needs all of them: unique
 * names and ids, rising tags and list rows that exist. Clashes between files take a separate pass
 * over schemas already parsed.
 */
#include "Schema.h"

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace diceboard::sprotogen {
namespace {

// End is a token and not an error: the lexer hands it out again on each call past the text, so the
// parser can test for it at any point.
enum class TokenKind { Name, Number, Symbol, End };

// Names a generated record cannot take for a field: C++ keywords and the
// record's own members.
bool IsReservedFieldName(const std::string& name) {
    // Built on the first call and kept. The match is exact and case-sensitive: "class" is refused,
    // "Class" passes.
    static const std::set<std::string> reserved = {"alignas",
                                                   "alignof",
                                                   "and",
                                                   "asm",
                                                   "auto",
                                                   "bitand",
                                                   "bitor",
                                                   "bool",
                                                   "break",
                                                   "case",
                                                   "catch",
                                                   "char",
                                                   "class",
                                                   "compl",
                                                   "concept",
                                                   "const",
                                                   "consteval",
                                                   "constexpr",
                                                   "constinit",
                                                   "const_cast",
                                                   "continue",
                                                   "co_await",
                                                   "co_return",
                                                   "co_yield",
                                                   "decltype",
                                                   "default",
                                                   "delete",
                                                   "do",
                                                   "double",
                                                   "dynamic_cast",
                                                   "else",
                                                   "enum",
                                                   "explicit",
                                                   "export",
                                                   "extern",
                                                   "false",
                                                   "float",
                                                   "for",
                                                   "friend",
                                                   "goto",
                                                   "if",
                                                   "inline",
                                                   "int",
                                                   "long",
                                                   "mutable",
                                                   "namespace",
                                                   "new",
                                                   "noexcept",
                                                   "not",
                                                   "nullptr",
                                                   "operator",
                                                   "or",
                                                   "private",
                                                   "protected",
                                                   "public",
                                                   "register",
                                                   "reinterpret_cast",
                                                   "requires",
                                                   "return",
                                                   "short",
                                                   "signed",
                                                   "sizeof",
                                                   "static",
                                                   "static_assert",
                                                   "static_cast",
                                                   "struct",
                                                   "switch",
                                                   "template",
                                                   "this",
                                                   "thread_local",
                                                   "throw",
                                                   "true",
                                                   "try",
                                                   "typedef",
                                                   "typeid",
                                                   "typename",
                                                   "union",
                                                   "unsigned",
                                                   "using",
                                                   "virtual",
                                                   "void",
                                                   "volatile",
                                                   "while",
                                                   "xor",
                                                   "encode",
                                                   "decode",
                                                   "decodeSize",
                                                   "TypeName",
                                                   "kTypeName",
                                                   "max_field_count"};
    return reserved.count(name) > 0;
}

// A default token is already the end token, with empty text. `line` is where the token stands, for
// error messages.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int line = 0;
};

// Holds a view of the text and a reference to the file name, so both must outlive it. Tokens own
// copies of their text and may be kept longer.
class Lexer {
  public:
    Lexer(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    Token Next() {
        SkipSpace();
        Token t;
        // Taken after the blanks are skipped, so that it is the token's own line and not that of
        // the token before it.
        t.line = line_;
        if (at_ >= text_.size()) {
            return t;
        }
        char c = text_[at_];
        // The cast matters: isalpha and its kin are undefined for negative values, which bytes
        // beyond ASCII become where char is signed.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = at_;
            while (at_ < text_.size() &&
                   (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) {
                ++at_;
            }
            t.kind = TokenKind::Name;
            t.text = std::string(text_.substr(start, at_ - start));
            return t;
        }
        // A minus sign belongs to the number, so "-5" reaches the parser's range check and is
        // reported as out of range. Letters end a number: "12ab" gives the number 12 and then the
        // name ab.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            std::size_t start = at_++;
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
                ++at_;
            }
            t.kind = TokenKind::Number;
            t.text = std::string(text_.substr(start, at_ - start));
            if (t.text == "-") {
                throw SchemaError(file_, line_, "stray '-'");
            }
            return t;
        }
        // Each symbol is one character. No accepted declaration contains parentheses; they are
        // lexed so that the parser can name the unsupported "type(...)" form in its error.
        if (std::string_view(".{}:*()").find(c) != std::string_view::npos) {
            ++at_;
            t.kind = TokenKind::Symbol;
            t.text = std::string(1, c);
            return t;
        }
        throw SchemaError(file_, line_, std::string("unexpected character '") + c + "'");
    }

  private:
    void SkipSpace() {
        while (at_ < text_.size()) {
            char c = text_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++at_;
            } else if (c == '#') {
                // Stops at the newline without taking it, so that the next round of the outer loop
                // counts the line.
                while (at_ < text_.size() && text_[at_] != '\n') {
                    ++at_;
                }
            } else {
                break;
            }
        }
    }

    std::string_view text_;
    const std::string& file_;
    std::size_t at_ = 0;
    int line_ = 1;
};

// Recursive descent: `current_` is the next token not yet used. ParseProtocol, ParseStruct and
// ParseFieldType each start on their own first token and leave `current_` just past their last.
class Parser {
  public:
    Parser(std::string_view text, const std::string& file) : lexer_(text, file), file_(file) {
        // Loads the first token, so text that begins with a bad character already throws from the
        // constructor.
        Advance();
    }

    // A dot opens a plain type and a bare name opens a protocol. Text with nothing but blanks and
    // comments gives a schema without types.
    Schema Parse() {
        Schema schema;
        schema.file = file_;
        while (current_.kind != TokenKind::End) {
            if (IsSymbol(".")) {
                Advance();
                Type type;
                type.line = current_.line;
                type.name = ExpectName("a type name after '.'");
                ParseStruct(type);
                schema.types.push_back(std::move(type));
            } else if (current_.kind == TokenKind::Name) {
                schema.types.push_back(ParseProtocol());
            } else {
                Fail(current_.line,
                     "expected '.Type' or a protocol declaration, found '" + current_.text + "'");
            }
        }
        // Last, because a list may name a type that is declared further down.
        Check(schema);
        return schema;
    }

  private:
    // Takes for example "login 7 { request { name 0 : string } }": a message login with id 7 and
    // one field, name, with tag 0. The request gets no type of its own; its fields go straight
    // into the message.
    Type ParseProtocol() {
        Type type;
        type.line = current_.line;
        type.name = ExpectName("a protocol name");
        type.isMessage = true;
        if (current_.kind != TokenKind::Number) {
            Fail(current_.line, "protocol " + type.name + " needs an id");
        }
        // The upper bound is the largest signed 32-bit value, 2147483647. The number is read
        // before Advance(), which replaces `current_`.
        type.protocolId = ParseNumber(current_, 0, 0x7fffffff, "protocol id");
        Advance();
        ExpectSymbol("{");
        // A flag and not a test for fields, since "request { }" is accepted and adds none.
        bool haveRequest = false;
        // Text that ends inside the braces cannot loop here: ExpectName fails on the end token.
        while (!IsSymbol("}")) {
            int line = current_.line;
            std::string word = ExpectName("'request'");
            if (word != "request") {
                Fail(line, "protocol " + type.name +
                               ": only an inline 'request' struct is supported, found '" + word +
                               "'");
            }
            // A second request would otherwise append its fields to those of the first.
            if (haveRequest) {
                Fail(line, "protocol " + type.name + " has two requests");
            }
            haveRequest = true;
            if (!IsSymbol("{")) {
                Fail(current_.line,
                     "protocol " + type.name + ": the request must be an inline struct");
            }
            ParseStruct(type);
        }
        Advance();
        if (!haveRequest) {
            Fail(type.line, "protocol " + type.name + " has no request");
        }
        return type;
    }

    // Takes both braces and appends to `type.fields`, for plain types and requests alike. An empty
    // struct is accepted.
    void ParseStruct(Type& type) {
        ExpectSymbol("{");
        while (!IsSymbol("}")) {
            // Without this test the end of the text would be reported as a missing field name,
            // with no hint of which struct was left open.
            if (current_.kind == TokenKind::End) {
                Fail(current_.line, "unterminated struct " + type.name);
            }
            if (IsSymbol(".")) {
                Fail(current_.line, "nested types are not supported (in " + type.name + ")");
            }
            Field field;
            field.line = current_.line;
            field.name = ExpectName("a field name");
            if (current_.kind != TokenKind::Number) {
                Fail(current_.line, "field " + field.name + " needs a tag");
            }
            // The range of 0 to 32767 is checked before the cast, so narrowing to int loses
            // nothing.
            field.tag = static_cast<int>(ParseNumber(current_, 0, 0x7fff, "tag"));
            Advance();
            ExpectSymbol(":");
            ParseFieldType(field);
            type.fields.push_back(std::move(field));
        }
        Advance();
    }

    // Accepts integer, string and "*Row", a list of a declared type. A struct as a single value,
    // without the star, ends in the unknown type error.
    void ParseFieldType(Field& field) {
        int line = current_.line;
        bool list = false;
        if (IsSymbol("*")) {
            list = true;
            Advance();
        }
        std::string name = ExpectName("a field type");
        // Tested ahead of the list and plain cases, so that "*Row(id)" and "integer(2)" both get
        // this message.
        if (IsSymbol("(")) {
            Fail(line, "field " + field.name + ": type '" + name + "(...)' is not supported");
        }
        if (list) {
            // Otherwise these built-in names would be taken for row types and looked up among the
            // declared ones.
            if (name == "integer" || name == "string" || name == "boolean" || name == "binary" ||
                name == "double") {
                Fail(line, "field " + field.name + ": lists of " + name + " are not supported");
            }
            // Only the name is stored, as the row type may not have been read yet; Check() looks
            // it up.
            field.kind = FieldKind::List;
            field.rowType = name;
            return;
        }
        if (name == "integer") {
            field.kind = FieldKind::Integer;
        } else if (name == "string") {
            field.kind = FieldKind::String;
        } else {
            Fail(line, "field " + field.name + ": unknown type '" + name + "'");
        }
    }

    // The maps point into `schema.types`, which holds still during the check. Plain types and
    // messages share one set of names, so a type and a protocol cannot have the same one.
    void Check(const Schema& schema) {
        std::map<std::string, const Type*> names;
        std::map<std::int64_t, const Type*> ids;
        for (const Type& type : schema.types) {
            if (!names.emplace(type.name, &type).second) {
                Fail(type.line, "type " + type.name + " is declared twice");
            }
            // On a clash emplace keeps the earlier entry, so the lookup in the error names the
            // first holder of the id.
            if (type.isMessage && !ids.emplace(type.protocolId, &type).second) {
                Fail(type.line, "protocol id " + std::to_string(type.protocolId) + " of " +
                                    type.name + " is already used by " +
                                    ids[type.protocolId]->name);
            }
            std::set<std::string> fieldNames;
            // Below the lowest tag, so that a first tag of 0 passes. Tags must rise strictly but
            // may leave gaps: 0, 2, 5 passes, 0, 2, 2 is "used twice" and 0, 2, 1 "goes down".
            // Comparing with the previous tag alone therefore catches repeats further back too.
            int lastTag = -1;
            for (const Field& field : type.fields) {
                if (IsReservedFieldName(field.name)) {
                    Fail(field.line, type.name + ": field name '" + field.name +
                                         "' is reserved in the generated code");
                }
                if (!fieldNames.insert(field.name).second) {
                    Fail(field.line, type.name + ": field " + field.name + " is declared twice");
                }
                if (field.tag == lastTag) {
                    Fail(field.line,
                         type.name + ": tag " + std::to_string(field.tag) + " is used twice");
                }
                if (field.tag < lastTag) {
                    Fail(field.line, type.name + ": tag " + std::to_string(field.tag) + " of " +
                                         field.name + " goes down (previous tag " +
                                         std::to_string(lastTag) + ")");
                }
                lastTag = field.tag;
            }
        }
        // A second pass, because `names` must be complete first: a list may refer to a later type
        // or to its own. Only this schema's types are in the map, so a row type declared in
        // another file is refused.
        for (const Type& type : schema.types) {
            for (const Field& field : type.fields) {
                if (field.kind != FieldKind::List) {
                    continue;
                }
                auto it = names.find(field.rowType);
                if (it == names.end()) {
                    Fail(field.line, type.name + ": unknown row type '" + field.rowType + "'");
                }
                if (it->second->isMessage) {
                    Fail(field.line, type.name + ": a list cannot hold message " + field.rowType);
                }
            }
        }
    }

    // Reads the token without moving past it; the caller advances. Both bounds are inclusive.
    std::int64_t ParseNumber(const Token& t, std::int64_t min, std::int64_t max,
                             const std::string& what) {
        std::int64_t v = 0;
        try {
            std::size_t used = 0;
            // Throws when the digits exceed 64 bits, which is reported as a bad number. A tag of
            // 40000 converts and then fails the range test below.
            v = std::stoll(t.text, &used);
        } catch (const std::exception&) {
            Fail(t.line, "bad " + what + " '" + t.text + "'");
        }
        if (v < min || v > max) {
            Fail(t.line, what + " " + t.text + " out of range");
        }
        return v;
    }

    bool IsSymbol(std::string_view s) const {
        return current_.kind == TokenKind::Symbol && current_.text == s;
    }

    void ExpectSymbol(std::string_view s) {
        if (!IsSymbol(s)) {
            Fail(current_.line, "expected '" + std::string(s) + "', found " + Describe(current_));
        }
        Advance();
    }

    std::string ExpectName(const std::string& what) {
        if (current_.kind != TokenKind::Name) {
            Fail(current_.line, "expected " + what + ", found " + Describe(current_));
        }
        // Copied before Advance() overwrites `current_`.
        std::string name = current_.text;
        Advance();
        return name;
    }

    static std::string Describe(const Token& t) {
        return t.kind == TokenKind::End ? std::string("the end of the file") : "'" + t.text + "'";
    }

    // Errors of the lexer, such as an unexpected character, surface here, one token before the
    // parser would use it.
    void Advance() { current_ = lexer_.Next(); }

    // Marked noreturn because callers rely on it to stop: the code after a failed test assumes
    // that the test held.
    [[noreturn]] void Fail(int line, const std::string& message) {
        throw SchemaError(file_, line, message);
    }

    Lexer lexer_;
    // The parser's own copy, while the lexer refers to the caller's string.
    std::string file_;
    Token current_;
};

}  // namespace

// A linear search in declaration order, null when nothing matches. The pointer leads into `types`
// and holds only until that vector changes or goes away.
const Type* Schema::Find(std::string_view name) const {
    for (const Type& type : types) {
        if (type.name == name) {
            return &type;
        }
    }
    return nullptr;
}

// The parser refers to both arguments but lives only for this expression, so they need to last no
// longer than the call.
Schema ParseSchemaText(std::string_view text, const std::string& fileName) {
    return Parser(text, fileName).Parse();
}

Schema ParseSchema(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw SchemaError(file.string(), 0, "cannot read the file");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Both temporaries last until the end of this statement, which covers the parser's use of
    // them. An empty file gives a schema without types.
    return ParseSchemaText(text.str(), file.string());
}

// Applies the uniqueness of names and ids to all schemas together; tags and row types are settled
// within each file when it is parsed. The first holder in list order keeps the name or id, and the
// error points at the later one.
void CheckAcrossFiles(const std::vector<Schema>& schemas) {
    std::map<std::string, std::string> names;
    std::map<std::int64_t, std::string> ids;
    for (const Schema& schema : schemas) {
        for (const Type& type : schema.types) {
            auto [it, fresh] = names.emplace(type.name, schema.file);
            if (!fresh) {
                throw SchemaError(schema.file, type.line,
                                  "type " + type.name + " is also declared in " + it->second);
            }
            // Plain types have no id to compare, so only messages enter the map.
            if (type.isMessage) {
                auto [idIt, idFresh] = ids.emplace(type.protocolId, type.name);
                if (!idFresh) {
                    throw SchemaError(schema.file, type.line,
                                      "protocol id " + std::to_string(type.protocolId) + " of " +
                                          type.name + " is already used by " + idIt->second);
                }
            }
        }
    }
}

}  // namespace diceboard::sprotogen
