/*
 * Reads a language's strings from XML into a map and looks them up by id. Parse returns a full
 * table or throws, so a caller does not get a partly read one.
 */
#include "platform/uikit/StringSource.h"

#include <pugixml.hpp>

namespace diceboard::platform::uikit {

StringSource StringSource::Parse(std::string_view xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        throw PackageFormatError(std::string("language strings are not XML: ") +
                                 result.description());
    }
    pugi::xml_node root = doc.child("resources");
    if (!root) {
        throw PackageFormatError("language strings have no <resources> element");
    }
    StringSource out;
    for (pugi::xml_node s : root.children("string")) {
        // A missing attribute reads as an empty value, so it is rejected like an empty name.
        std::string id = s.attribute("name").value();
        if (id.empty()) {
            throw PackageFormatError("language string without a name");
        }
        // The first entry of an id stays.
        out.strings_.emplace(std::move(id), s.text().get());
    }
    return out;
}

// An unknown id gives nullopt; a known id with no text gives an empty string.
std::optional<std::string> StringSource::Get(std::string_view id) const {
    auto it = strings_.find(id);
    if (it == strings_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace diceboard::platform::uikit
