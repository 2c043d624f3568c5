#include "shell/WebJson.h"

#include <charconv>
#include <cmath>

namespace diceboard {

WebJson::Json WebJson::Parse(std::string_view text, const WebJsonLimits& limits) {
    if (text.size() > limits.bytes) {
        throw WebJsonError("a text of " + std::to_string(text.size()) + " bytes, past " +
                           std::to_string(limits.bytes));
    }
    int values = 0;
    // The parser itself keeps its nesting on the heap; the callback stops it at the first
    // value past a bound, before the tree grows any further.
    auto bound = [&values, &limits](int depth, Json::parse_event_t event, Json&) {
        if (depth > limits.depth) {
            throw WebJsonError("nested more than " + std::to_string(limits.depth) + " deep");
        }
        if (event != Json::parse_event_t::key && event != Json::parse_event_t::object_end &&
            event != Json::parse_event_t::array_end && ++values > limits.values) {
            throw WebJsonError("more than " + std::to_string(limits.values) + " values");
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), bound);
    } catch (const Json::parse_error& e) {
        // The library's own message quotes the text; only where it broke is told.
        throw WebJsonError("not JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const Json::exception&) {
        throw WebJsonError("not JSON");
    }
}

std::optional<WebJson::Json> WebJson::TryParse(std::string_view text,
                                               const WebJsonLimits& limits) {
    try {
        return Parse(text, limits);
    } catch (const WebJsonError&) {
        return std::nullopt;
    }
}

std::optional<std::string> WebJson::TextOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return value.get_ref<const std::string&>();
        case Json::value_t::null:
            return std::string();
        case Json::value_t::boolean:
            return std::string(value.get<bool>() ? "True" : "False");
        case Json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case Json::value_t::number_float: {
            // The shortest form that reads back the same, with ".0" on a whole number
            // so that it does not read as an integer.
            const double number = value.get<double>();
            char buffer[64];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
            std::string out(buffer, ec == std::errc() ? end : buffer);
            if (std::isfinite(number) && out.find_first_of(".e") == std::string::npos) {
                out += ".0";
            }
            return out;
        }
        default:
            return std::nullopt;
    }
}

std::shared_ptr<const ServerTable> WebJson::ToTable(const Json& object) {
    auto table = std::make_shared<ServerTable>();
    if (!object.is_object()) {
        return table;
    }
    for (const auto& [key, value] : object.items()) {
        if (value.is_object()) {
            table->Set(key, ToTable(value));
        } else if (auto text = TextOf(value)) {
            table->Set(key, std::move(*text));
        }
    }
    return table;
}

}  // namespace diceboard
