/*
 * Turns a postal address into a flat JSON object and back, and keeps that text under one key of
 * the stored settings. Saving encodes and writes; loading reads the text and hands it to the
 * decoder, which tries a small strict JSON reader first and falls back to splitting at commas when
 * that reader refuses the text. Both directions walk the same ordered list of five parts, so a
 * part's position ties its JSON name, its field and its place in the comma form together. The
 * payout text is the stored form with one more member.
 */
#include "game/player/PostalAddress.h"

#include <array>
#include <cstdint>
#include <map>

#include <fmt/format.h>

#include "platform/settings/StoredSettings.h"

namespace diceboard {

namespace {

using platform::settings::StoredSettings;

// The order here must match both Parts() overloads, since index i names the member for the i-th
// field. It is also the order of the pieces in the comma form.
constexpr std::array<std::string_view, 5> kParts{"firstName", "lastName", "streetAddress",
                                                 "email", "phone"};

std::array<const std::string*, 5> Parts(const PostalAddress& a) {
    return {&a.firstName, &a.lastName, &a.streetAddress, &a.email, &a.phone};
}
// Pointers into the caller's object, so writing through them fills its fields; they are valid only
// as long as that object is.
std::array<std::string*, 5> Parts(PostalAddress& a) {
    return {&a.firstName, &a.lastName, &a.streetAddress, &a.email, &a.phone};
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += fmt::format("\\u{:04x}", byte);
        } else {
            out += c;
        }
    }
    out += '"';
}

// Writes one code point as one to four bytes, six bits in each trailing byte. U+00E9 takes the
// second branch: 0xE9 >> 6 is 3, giving C3, and the low six bits 0x29 give A9.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A reader of the shapes this file writes: an object whose members are texts or integers.
class FlatObjectReader {
  public:
    explicit FlatObjectReader(std::string_view text) : text_(text) {}

    // All or nothing: a nested value, a trailing comma or text after the closing brace gives no
    // result, never a partial map. Texts and integers both come back as strings, and a repeated
    // name keeps its last value.
    std::optional<std::map<std::string, std::string, std::less<>>> Read() {
        std::map<std::string, std::string, std::less<>> members;
        Blank();
        if (!Take('{')) {
            return std::nullopt;
        }
        Blank();
        if (Take('}')) {
            return End() ? std::optional(members) : std::nullopt;
        }
        for (;;) {
            auto name = String();
            Blank();
            if (!name || !Take(':')) {
                return std::nullopt;
            }
            Blank();
            auto value = at_ < text_.size() && text_[at_] == '"' ? String() : Integer();
            if (!value) {
                return std::nullopt;
            }
            members[*name] = std::move(*value);
            Blank();
            if (Take('}')) {
                return End() ? std::optional(members) : std::nullopt;
            }
            if (!Take(',')) {
                return std::nullopt;
            }
            // After a comma the loop must find another name, so {"email":"x",} is refused when
            // String() meets the brace.
            Blank();
        }
    }

  private:
    bool End() {
        Blank();
        return at_ == text_.size();
    }
    void Blank() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }
    bool Take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // The cursor never passes the end of the text, so this subtraction cannot wrap around.
    std::optional<std::uint32_t> Hex4() {
        if (text_.size() - at_ < 4) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            value <<= 4;
            if (c >= '0' && c <= '9') {
                value |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return value;
    }
    // An integer member (the payout text's style) is kept as its digits.
    std::optional<std::string> Integer() {
        const std::size_t from = at_;
        Take('-');
        const std::size_t digits = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            ++at_;
        }
        // A lone minus, or a word such as true, has no digits and is refused. For 1.5 this returns
        // 1, and Read() then fails on the dot.
        if (at_ == digits) {
            return std::nullopt;
        }
        return std::string(text_.substr(from, at_ - from));
    }
    std::optional<std::string> String() {
        if (!Take('"')) {
            return std::nullopt;
        }
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return std::nullopt;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ == text_.size()) {
                return std::nullopt;
            }
            switch (const char e = text_[at_++]) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    auto code = Hex4();
                    if (!code) {
                        return std::nullopt;
                    }
                    // A code point above U+FFFF arrives as two escapes. D83D followed by DE00
                    // gives 0x10000 + (0x3D << 10) + 0x200, which is 0x1F600. Half a pair, in
                    // either order, fails the whole read because it has no UTF-8 form.
                    if (*code >= 0xD800 && *code < 0xDC00) {
                        if (!Take('\\') || !Take('u')) {
                            return std::nullopt;
                        }
                        auto low = Hex4();
                        if (!low || *low < 0xDC00 || *low >= 0xE000) {
                            return std::nullopt;
                        }
                        *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                    } else if (*code >= 0xDC00 && *code < 0xE000) {
                        return std::nullopt;
                    }
                    AppendUtf8(out, *code);
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

bool PostalAddress::Complete() const {
    for (const std::string* part : Parts(*this)) {
        if (part->empty()) {
            return false;
        }
    }
    return true;
}

std::string PostalAddress::Encode() const {
    std::string out = "{";
    const auto parts = Parts(*this);
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendJsonString(out, kParts[i]);
        out += ':';
        AppendJsonString(out, *parts[i]);
    }
    out += '}';
    return out;
}

// Names outside the five are ignored, so a payout text decodes too, without its style.
PostalAddress PostalAddress::Decode(std::string_view text) {
    PostalAddress address;
    auto parts = Parts(address);
    if (auto members = FlatObjectReader(text).Read()) {
        for (std::size_t i = 0; i < kParts.size(); ++i) {
            if (auto found = members->find(kParts[i]); found != members->end()) {
                *parts[i] = found->second;
            }
        }
        return address;
    }
    // The older form: the parts joined by ",", the first five pieces in order.
    std::size_t index = 0;
    // With "Ann,Lee,1 Oak St" the first three parts are filled and the last two stay empty; a
    // sixth piece would be dropped. Text that the JSON reader refused lands here as well, whatever
    // its shape.
    std::size_t from = 0;
    while (index < parts.size()) {
        const std::size_t comma = text.find(',', from);
        *parts[index++] = std::string(text.substr(from, comma == std::string_view::npos
                                                            ? std::string_view::npos
                                                            : comma - from));
        if (comma == std::string_view::npos) {
            break;
        }
        from = comma + 1;
    }
    return address;
}

bool PostalAddress::Stored() {
    return !StoredSettings::Instance().GetString(kKey).empty();
}

// An empty setting counts as no address; other text yields an address, possibly with empty parts,
// so Complete() is a separate question.
std::optional<PostalAddress> PostalAddress::Load() {
    const std::string text = StoredSettings::Instance().GetString(kKey);
    if (text.empty()) {
        return std::nullopt;
    }
    return Decode(text);
}

void PostalAddress::Save() const {
    StoredSettings::Instance().SetString(kKey, Encode());
}

std::string PostalAddress::PayoutText(int phoneStyle) const {
    std::string out = Encode();
    // Reopens the object by dropping its closing brace, which Encode() writes last. Style 2 then
    // appends ,"style":2} with the number unquoted; the doubled brace in the format string prints
    // as one.
    out.pop_back();
    out += fmt::format(",\"style\":{}}}", phoneStyle);
    return out;
}

}  // namespace diceboard
