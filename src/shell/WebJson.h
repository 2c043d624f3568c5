#pragma once

// The one reader of JSON that comes from the game's web host (the server configuration,
// the icon-advert flag, the cross-promotion page). Such text is hostile: it is read
// within a size, a depth and a count of values, and no value of it is ever written back
// out, so neither the parse nor anything after it can recurse without bound.
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shell/ServerTable.h"

namespace diceboard {

// Text that is not JSON, or that passes one of the reader's bounds.
class WebJsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WebJsonLimits {
    std::size_t bytes;  // the text's size
    int depth;          // containers around any one value: the 0 of [[0]] is 2 deep
    int values;         // values of any kind, members and array elements included
};

class WebJson {
  public:
    // Objects keep the order in which the text lists their members.
    using Json = nlohmann::ordered_json;

    // Throws WebJsonError for text that is not JSON or passes a bound.
    static Json Parse(std::string_view text, const WebJsonLimits& limits);
    // The same, with none in place of the error.
    static std::optional<Json> TryParse(std::string_view text, const WebJsonLimits& limits);

    // A scalar's text form: texts as they are, numbers in their plain decimal form,
    // true/false as "True"/"False", null as the empty text. None for an array or an
    // object: only scalars have one.
    static std::optional<std::string> TextOf(const Json& value);
    // An object as a table: each scalar member by its text form, each object member as a
    // table of its own; array members are left out (they read as absent). Recurses once
    // per level, which Parse has bounded.
    static std::shared_ptr<const ServerTable> ToTable(const Json& object);
};

}  // namespace diceboard
