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

// How many bytes the piece at the front of `escaped` (made by TerminalText) takes: an
// escape, a backslash pair, a character. A cut between pieces splits none of them.
std::size_t PieceLength(std::string_view escaped) {
    auto lead = static_cast<unsigned char>(escaped[0]);
    std::size_t n = 1;
    if (lead == '\\') {
        n = escaped.size() > 1 && escaped[1] == 'x' ? 4 : 2;
    } else if (lead >= 0xf0) {
        n = 4;
    } else if (lead >= 0xe0) {
        n = 3;
    } else if (lead >= 0xc0) {
        n = 2;
    }
    return n < escaped.size() ? n : escaped.size();
}

// `text` escaped piece by piece while the output stays within `room` bytes; `used` is
// set to how many bytes of `text` made it.
std::string Escape(std::string_view text, std::size_t room, std::size_t& used) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() < room ? text.size() : room);
    auto escape = [&](unsigned char c) {
        out += "\\x";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xf]);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = c >= 0x80 ? SequenceLength(text.substr(i)) : 0;
        // U+0080..U+009F are the C1 controls (0xc2 0x80..0x9f).
        bool control = n == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;
        std::size_t printed = c == '\\'                    ? 2
                              : c >= 0x20 && c < 0x7f       ? 1
                              : n > 0                       ? (control ? 4 * n : n)
                                                            : 4;
        if (out.size() + printed > room) {
            break;
        }
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (n > 0) {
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
    used = i;
    return out;
}

}  // namespace

std::string TerminalText(std::string_view text) {
    std::size_t used = 0;
    return Escape(text, std::string::npos, used);
}

std::string LogText(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    std::size_t used = 0;
    std::string escaped = Escape(text, kMaxLogText, used);
    if (used == text.size()) {
        return escaped;
    }
    // The note's room is taken for the largest count it can give, the whole text.
    const std::size_t noteRoom = fmt::formatted_size(" ... [{} more bytes cut]", text.size());
    escaped = Escape(text, kMaxLogText - noteRoom, used);
    return escaped + fmt::format(" ... [{} more bytes cut]", text.size() - used);
}

std::string FitLogText(std::string_view logText, std::string_view suffix) {
    std::string out;
    if (logText.size() + suffix.size() <= kMaxLogText) {
        out.reserve(logText.size() + suffix.size());
        out.append(logText);
    } else {
        static constexpr std::string_view kMore = " ...";
        const std::size_t room = kMaxLogText - suffix.size() - kMore.size();
        std::size_t at = 0;
        while (at < logText.size()) {
            std::size_t n = PieceLength(logText.substr(at));
            if (at + n > room) {
                break;
            }
            at += n;
        }
        out.append(logText.substr(0, at));
        out.append(kMore);
    }
    out.append(suffix);
    return out;
}

}  // namespace diceboard::platform
