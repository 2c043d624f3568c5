/*
 * Compiles CSV table sources into packed sproto bytes, guided by a parsed schema. A row type
 * counts as a table if the schema also has a matching wrapper type, and the output is that wrapper
 * with its one list of rows. The text is parsed into records; the first names the columns, and the
 * others are checked and encoded one by one. Unique keys are compared across the rows of a table
 * during the same pass. Faults in a source throw TableError with file and line, while bad key
 * options throw std::invalid_argument.
 */
#include "TableCompiler.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include "sproto/Pack.h"
#include "sproto/Writer.h"

namespace diceboard::tablec {
namespace {

using sprotogen::Field;
using sprotogen::FieldKind;
using sprotogen::Schema;
using sprotogen::Type;

// Accepts the wrapper only in the exact shape that Compile writes: one field, a list of rowType
// named data with tag 0. The result points into schema; null means that rowType is no table.
const Type* WrapperOf(const Schema& schema, const std::string& rowType) {
    const Type* wrap = schema.Find(rowType + "Wrap");
    if (wrap == nullptr || wrap->isMessage || wrap->fields.size() != 1) {
        return nullptr;
    }
    const Field& data = wrap->fields.front();
    if (data.name != "data" || data.tag != 0 || data.kind != FieldKind::List ||
        data.rowType != rowType) {
        return nullptr;
    }
    return wrap;
}

// Decodes each character to its code point, since the byte pattern alone does not rule out
// overlong forms, surrogates or values past 0x10FFFF. For C3 A9 the lead byte gives 3 and the
// second byte 0x29, so cp is (3 << 6) | 0x29 = 0xE9. Empty text is valid.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            // 0xC0 and 0xC1 are left out of the two-byte range because they could only start
            // overlong forms of ASCII; a stray continuation byte (0x80 to 0xBF) matches no range
            // either.
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the character's last byte, so it must lie inside the text
        // before the loop reads it.
        if (i + extra >= s.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// "maps+check" -> {"maps", "check"}
std::vector<std::string> SplitFields(const std::string& fields) {
    // Starting with one empty name means back() is valid from the first character. An empty part
    // is kept, so "maps+" gives "maps" and "", and the field lookup can then reject it.
    std::vector<std::string> names(1);
    for (char c : fields) {
        if (c == '+') {
            names.emplace_back();
        } else {
            names.back() += c;
        }
    }
    return names;
}

// Returns a pointer into row.fields, not to a copy; the TableSource constructor relies on this
// when it turns the pointer into a position.
const Field* FindField(const Type& row, const std::string& name) {
    for (const Field& f : row.fields) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

// Fields whose values, taken together, must not repeat within the table.
struct UniqueKey {
    std::string label;                   // "id", "maps+check"
    std::vector<std::size_t> positions;  // of the fields
    std::map<std::string, int> seen;     // value -> line
};

// One table source being compiled: reports faults with the file and line.
class TableSource {
  public:
    // Keeps references to schema and row, which must outlive the object. Options that belong to
    // other row types are skipped without complaint; CheckOptions is what rejects an unknown row
    // type.
    TableSource(const Schema& schema, const Type& row, std::string fileName,
                const CompileOptions& options)
        : schema_(schema), row_(row), file_(std::move(fileName)) {
        // The dot is part of the prefix, so a key for a row type "MapRow" is not taken up by a row
        // type "Map".
        std::string prefix = row.name + ".";
        for (const std::string& option : options.uniqueKeys) {
            if (option.rfind(prefix, 0) != 0) {
                continue;
            }
            UniqueKey key;
            key.label = option.substr(prefix.size());
            for (const std::string& name : SplitFields(key.label)) {
                const Field* field = FindField(row, name);
                if (field == nullptr || field->kind == FieldKind::List) {
                    throw std::invalid_argument("unique key '" + option +
                                                "' names no integer or text field of a table");
                }
                key.positions.push_back(static_cast<std::size_t>(field - row.fields.data()));
            }
            unique_.push_back(std::move(key));
        }
    }

    // Meant for one call per object: columns_ and the seen values of the unique keys are filled
    // here and not reset. A source with only a header gives an empty list and a rowCount of 0.
    sproto::Bytes Compile(const std::vector<CsvRecord>& records, std::size_t& rowCount) {
        if (records.empty()) {
            throw TableError(file_, 1, "no header row naming the fields of " + row_.name);
        }
        ReadHeader(records.front());
        sproto::Bytes wrap;
        sproto::Writer w(wrap);
        // Tag 0 is the wrapper's data field, as WrapperOf has checked.
        w.BeginList(0);
        for (std::size_t r = 1; r < records.size(); ++r) {
            std::size_t mark = w.BeginRow();
            EncodeRow(records[r], w.RowStream());
            w.EndRow(mark);
        }
        w.EndList();
        w.Close();
        rowCount = records.size() - 1;
        return wrap;
    }

  private:
    [[noreturn]] void Fail(int line, const std::string& message) const {
        throw TableError(file_, line, message);
    }

    // Fills columns_ with the field position of each column. For the fields id, name, maps and the
    // header maps,id it becomes {2, 0}; name has no column and is then left out of every row.
    // Names must match exactly, blanks included.
    void ReadHeader(const CsvRecord& header) {
        std::map<std::string, std::size_t> seen;
        for (const CsvCell& cell : header.cells) {
            // One past the last position stands for "not found".
            std::size_t position = row_.fields.size();
            for (std::size_t p = 0; p < row_.fields.size(); ++p) {
                if (row_.fields[p].name == cell.text) {
                    position = p;
                }
            }
            if (position == row_.fields.size()) {
                std::string known;
                for (const Field& f : row_.fields) {
                    known += (known.empty() ? "" : ", ") + f.name;
                }
                Fail(header.line, "unknown column '" + cell.text + "': " + row_.name +
                                      " has the fields " + known);
            }
            if (!seen.emplace(cell.text, position).second) {
                Fail(header.line, "column '" + cell.text + "' appears twice");
            }
            columns_.push_back(position);
        }
    }

    // Parses into 64 bits so that 3000000000 is read whole and then refused by the range check
    // instead of wrapping. The whole text must be a number: "12x" stops before the end, and
    // from_chars takes neither a leading blank nor a '+'.
    std::int32_t ParseInteger(int line, const std::string& column, const std::string& text) const {
        std::int64_t v = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, v);
        // Comes before the general error test, which would otherwise report a number too big even
        // for 64 bits as text.
        if (ec == std::errc::result_out_of_range ||
            (ec == std::errc() && ptr == end &&
             (v < std::numeric_limits<std::int32_t>::min() ||
              v > std::numeric_limits<std::int32_t>::max()))) {
            Fail(line, "column '" + column + "': " + text + " is out of the 32-bit integer range");
        }
        if (ec != std::errc() || ptr != end) {
            Fail(line,
                 "column '" + column + "' is an integer column, found the text '" + text + "'");
        }
        return static_cast<std::int32_t>(v);
    }

    void CheckText(int line, const std::string& column, const std::string& text) const {
        if (!IsValidUtf8(text)) {
            Fail(line, "column '" + column + "' holds bytes that are not UTF-8");
        }
    }

    // A list cell: rows separated by ';', each row's fields in declaration order
    // separated by '|'; a backslash makes the next ';', '|' or '\' literal.
    void EncodeList(int line, const Field& field, const std::string& text,
                    sproto::Writer& w) const {
        const Type* rowType = schema_.Find(field.rowType);
        w.BeginList(field.tag);
        // A quoted empty cell is a list without rows. Without this test the starting value of rows
        // would write one row with no fields.
        if (!text.empty()) {
            // Each row starts with one empty value, so back().back() exists for every character.
            // The text 1|a;2|b\;c becomes {1, a} and {2, b;c}. The separators are ASCII bytes,
            // which do not occur inside a multi-byte UTF-8 character, so splitting by byte cuts
            // none apart.
            std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
            for (std::size_t i = 0; i < text.size(); ++i) {
                char c = text[i];
                if (c == '\\') {
                    if (i + 1 >= text.size()) {
                        Fail(line, "column '" + field.name + "' ends in a lone backslash");
                    }
                    rows.back().back() += text[++i];
                } else if (c == ';') {
                    rows.emplace_back(1);
                } else if (c == '|') {
                    rows.back().emplace_back();
                } else {
                    rows.back().back() += c;
                }
            }
            for (const auto& values : rows) {
                // Too few values are fine: the fields at the end of the row are then left out.
                if (values.size() > rowType->fields.size()) {
                    Fail(line, "column '" + field.name + "': a " + rowType->name + " row has " +
                                   std::to_string(rowType->fields.size()) + " fields, found " +
                                   std::to_string(values.size()));
                }
                std::size_t mark = w.BeginRow();
                sproto::Writer rw(w.RowStream());
                for (std::size_t p = 0; p < values.size(); ++p) {
                    const Field& f = rowType->fields[p];
                    const std::string& v = values[p];
                    std::string name = field.name + "." + f.name;
                    // An empty value leaves the field out. List rows have no quoting, so unlike a
                    // cell they cannot state an empty text.
                    if (v.empty()) {
                        continue;
                    }
                    switch (f.kind) {
                        case FieldKind::Integer:
                            rw.WriteInteger(f.tag, ParseInteger(line, name, v));
                            break;
                        case FieldKind::String:
                            CheckText(line, name, v);
                            rw.WriteString(f.tag, v);
                            break;
                        case FieldKind::List:
                            // Only a non-empty value gets here; a nested list field may stand in
                            // the row type as long as its place stays empty.
                            Fail(line, "column '" + field.name +
                                           "': lists inside list rows cannot be written in a "
                                           "table source");
                    }
                }
                rw.Close();
                w.EndRow(mark);
            }
        }
        w.EndList();
    }

    void EncodeRow(const CsvRecord& record, sproto::Bytes& out) {
        // Cells are matched to fields by column alone, so a missing or extra comma would otherwise
        // shift values into the wrong fields.
        if (record.cells.size() != columns_.size()) {
            Fail(record.line, "the row has " + std::to_string(record.cells.size()) +
                                  " cells, the header " + std::to_string(columns_.size()));
        }
        // Fields go out in tag order, whatever the order of the columns.
        std::vector<const CsvCell*> byField(row_.fields.size(), nullptr);
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            byField[columns_[c]] = &record.cells[c];
        }
        sproto::Writer w(out);
        std::vector<std::string> values(row_.fields.size());  // as a reader compares them
        for (std::size_t p = 0; p < row_.fields.size(); ++p) {
            const Field& f = row_.fields[p];
            const CsvCell* cell = byField[p];
            // Tells a field left out (no column, or a bare empty cell) from an empty text written
            // as "". Only a present field is written.
            bool present = cell != nullptr && (cell->quoted || !cell->text.empty());
            std::string& key = values[p];
            switch (f.kind) {
                case FieldKind::Integer: {
                    if (present && cell->text.empty()) {
                        Fail(record.line,
                             "column '" + f.name + "' is an integer column, found an empty text");
                    }
                    // A missing integer is not written but counts as 0 in unique keys, so a row
                    // without an id collides with a row whose id is 0.
                    std::int32_t v = present ? ParseInteger(record.line, f.name, cell->text) : 0;
                    if (present) {
                        w.WriteInteger(f.tag, v);
                    }
                    key = std::to_string(v);
                    break;
                }
                case FieldKind::String:
                    if (present) {
                        CheckText(record.line, f.name, cell->text);
                        w.WriteString(f.tag, cell->text);
                        // The quotes keep an empty text ('') apart from a missing one, whose key
                        // stays empty.
                        key = "'" + cell->text + "'";
                    }
                    break;
                case FieldKind::List:
                    if (present) {
                        EncodeList(record.line, f, cell->text, w);
                    }
                    break;
            }
        }
        // Joins the key's values in the order its label names them: 3 and the text x give 3+'x'.
        // The separator keeps 1 and 12 apart from 11 and 2.
        for (UniqueKey& unique : unique_) {
            std::string value;
            for (std::size_t p : unique.positions) {
                value += (value.empty() ? "" : "+") + values[p];
            }
            // emplace leaves an existing entry alone, so it->second is the line of the first row
            // with this value.
            auto [it, fresh] = unique.seen.emplace(value, record.line);
            if (!fresh) {
                Fail(record.line, "duplicate " + unique.label + " " + value + " (first on line " +
                                      std::to_string(it->second) + "): readers need unique " +
                                      unique.label + " values");
            }
        }
        w.Close();
    }

    const Schema& schema_;
    const Type& row_;
    std::string file_;
    std::vector<std::size_t> columns_;  // column -> field position
    std::vector<UniqueKey> unique_;
};

}  // namespace

// Checks each key against the whole schema without needing a table source. This catches a key with
// no dot or with a row type that is no table, which compiling a single table would pass over.
void CheckOptions(const Schema& schema, const CompileOptions& options) {
    auto tables = TableRowTypes(schema);
    for (const std::string& key : options.uniqueKeys) {
        auto dot = key.find('.');
        std::string rowType = key.substr(0, dot);
        const Type* row = dot == std::string::npos ? nullptr : schema.Find(rowType);
        bool valid =
            row != nullptr && std::find(tables.begin(), tables.end(), rowType) != tables.end();
        // When valid is already false the list of names is empty, so the loop body does not run
        // and a null row is not dereferenced.
        for (const std::string& name :
             valid ? SplitFields(key.substr(dot + 1)) : std::vector<std::string>{}) {
            const Field* field = FindField(*row, name);
            valid = valid && field != nullptr && field->kind != FieldKind::List;
        }
        if (!valid) {
            throw std::invalid_argument("unique key '" + key +
                                        "' names no integer or text field of a table");
        }
    }
}

// Names come in the order the schema declares them. A wrapper is not listed itself unless it has a
// wrapper of its own.
std::vector<std::string> TableRowTypes(const Schema& schema) {
    std::vector<std::string> rows;
    for (const Type& t : schema.types) {
        if (!t.isMessage && WrapperOf(schema, t.name) != nullptr) {
            rows.push_back(t.name);
        }
    }
    return rows;
}

CompiledTable CompileTable(const Schema& schema, const std::string& rowType, std::string_view text,
                           const std::string& fileName, const CompileOptions& options) {
    // row points into schema, so schema must stay unchanged while the table is compiled.
    const Type* row = schema.Find(rowType);
    if (row == nullptr || row->isMessage || WrapperOf(schema, rowType) == nullptr) {
        throw TableError(fileName, 1,
                         "the schema has no table " + rowType + " (a row type " + rowType +
                             " with a wrapper " + rowType + "Wrap { data 0 : *" + rowType + " })");
    }
    CompiledTable table;
    table.rowType = rowType;
    TableSource source(schema, *row, fileName, options);
    sproto::Bytes wrap = source.Compile(ParseCsv(text, fileName), table.rowCount);
    // Packing needs the finished wrapper, so it comes after Compile has closed its writer; a fault
    // in any row throws before this and yields no table.
    table.bytes = sproto::Pack(wrap);
    return table;
}

CompiledTable CompileTableFile(const Schema& schema, const std::filesystem::path& source,
                               const CompileOptions& options) {
    // Binary mode hands the bytes to ParseCsv unchanged; it deals with "\r\n" and the byte-order
    // mark itself.
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        throw TableError(source.string(), 0, "cannot read the file");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The file name selects the table: a source called MapRow.csv is compiled as row type MapRow.
    return CompileTable(schema, source.stem().string(), text.str(), source.string(), options);
}

}  // namespace diceboard::tablec
