#include "platform/core/TerminalText.h"

#include <fmt/format.h>

namespace diceboard::platform {
namespace {

// The length of the well-formed UTF-8 sequence of two bytes or more at the start of
// `s`, 0 when there is none (a lone or overlong lead, a surrogate, past U+10FFFF).
std::size_t SequenceLength(std::string_view s) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto continuation = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xbf) {
        return i < s.size() && at(i) >= lo && at(i) <= hi;
    };
    unsigned lead = at(0);
    if (lead >= 0xc2 && lead <= 0xdf) {
        return continuation(1) ? 2 : 0;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        unsigned lo = lead == 0xe0 ? 0xa0 : 0x80;
        unsigned hi = lead == 0xed ? 0x9f : 0xbf;
        return continuation(1, lo, hi) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        unsigned lo = lead == 0xf0 ? 0x90 : 0x80;
        unsigned hi = lead == 0xf4 ? 0x8f : 0xbf;
        return continuation(1, lo, hi) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

}  // namespace

std::string TerminalText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char c) {
        out += "\\x";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xf]);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (std::size_t n = c >= 0x80 ? SequenceLength(text.substr(i)) : 0; n > 0) {
            // U+0080..U+009F are the C1 controls (0xc2 0x80..0x9f).
            bool control = n == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;
            for (std::size_t k = 0; k < n; ++k) {
                if (control) {
                    escape(static_cast<unsigned char>(text[i + k]));
                } else {
                    out.push_back(text[i + k]);
                }
            }
            i += n;
        } else {
            escape(c);
            ++i;
        }
    }
    return out;
}

std::string LogText(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    if (text.size() <= kMaxLogText) {
        return TerminalText(text);
    }
    std::size_t keep = kMaxLogText;
    // Back off the continuation bytes of a character the cut would split (at most three).
    for (int i = 0; i < 3 && (static_cast<unsigned char>(text[keep]) & 0xc0) == 0x80; ++i) {
        --keep;
    }
    return TerminalText(text.substr(0, keep)) +
           fmt::format(" ... [{} more bytes cut]", text.size() - keep);
}

}  // namespace diceboard::platform
