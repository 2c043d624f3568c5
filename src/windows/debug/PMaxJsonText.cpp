/*
 * Builds JSON by hand with fmt templates. Each Of overload passes text fields through Quote, which
 * adds the quotes and escapes, and writes the other fields bare. In the templates a doubled brace
 * stands for one literal brace, and a single pair marks a value.
 */
#include "windows/debug/PMaxJsonText.h"

#include <fmt/format.h>

namespace diceboard {

std::string PMaxJsonText::Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

std::string PMaxJsonText::Of(const PMaxCreateStatus& status) {
    return fmt::format(R"({{"status":{},"type":{},"conf_id":{},"err":{}}})", status.status,
                       Quote(status.type), status.conf_id, Quote(status.err));
}

std::string PMaxJsonText::Of(const PMaxHistoryItem& item) {
    return fmt::format(
        R"({{"id":{},"conf_id":{},"currency":{},"amount":{},"create_time":{},"state":{},)"
        R"("type":{},"code":{}}})",
        item.id, item.conf_id, Quote(item.currency), item.amount, Quote(item.create_time),
        Quote(item.state), Quote(item.type), Quote(item.code));
}

std::string PMaxJsonText::Of(const PMaxConfigItem& item) {
    std::string form;
    for (const auto& entry : item.form) {
        // The comma goes before each entry but the first; an empty form gives [].
        if (!form.empty()) {
            form += ",";
        }
        form += fmt::format(R"({{"field":{},"name":{},"comment":{}}})", Quote(entry.field),
                            Quote(entry.name), Quote(entry.comment));
    }
    // The word null is written without quotes, so it is a JSON null and not a string.
    std::string condition = item.condition
                                ? fmt::format(R"({{"video":{},"online_time":{}}})",
                                              item.condition->video, item.condition->online_time)
                                : "null";
    return fmt::format(R"({{"id":{},"form":[{}],"condition":{}}})", item.id, form, condition);
}

}  // namespace diceboard
