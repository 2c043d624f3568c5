/*
 * Writes the bridge's outgoing JSON texts and turns incoming payloads into records. The writers
 * build an order-keeping object or array and finish in Dump. The readers start in ParseList or
 * ParseOne, which parse the text and pass each value to a record builder; the builders fetch
 * fields through the Read helpers. Those helpers throw on a mismatch, and the two templates turn
 * the exception into an empty optional, so callers see a full result or none.
 */
#include "sdk/VostrelJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace diceboard {
namespace {

using Json = nlohmann::ordered_json;  // what the bridge writes keeps its order
// What it reads is looked up by key, so a map: an ordered object finds each member
// among the ones before it, which makes a payload of many members take quadratic time.
using Payload = nlohmann::json;

// A payload that does not fit its record.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Dump(const Json& json) {
    // Texts from the game may hold broken UTF-8; they are replaced, not refused.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An unset text is written as null, so its key is still present in the output.
Json OptionalText(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// Folds "missing" and "null" into one null pointer, which lets each reader handle both with a
// single test. The pointer refers into the object and is valid only while that object lives
// unchanged.
const Payload* Member(const Payload& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

std::int64_t ReadInteger(const Payload& object, const char* key, std::int64_t low,
                         std::int64_t high) {
    const Payload* value = Member(object, key);
    if (value == nullptr) {
        return 0;
    }
    // The parser stores non-negative integers as unsigned, so they are compared before the cast:
    // 2^63 would otherwise turn negative and pass. For an int32 field, 3000000000 exceeds
    // 2147483647 and throws. The low bound needs no test here, as both callers pass a negative
    // one.
    if (value->is_number_unsigned()) {
        auto v = value->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(high)) {
            throw ShapeError(key);
        }
        return static_cast<std::int64_t>(v);
    }
    // Anything stored as a floating-point number is refused, even 5.0 or 1e3, as are texts and
    // booleans.
    if (!value->is_number_integer()) {
        throw ShapeError(key);
    }
    auto v = value->get<std::int64_t>();
    if (v < low || v > high) {
        throw ShapeError(key);
    }
    return v;
}

std::int32_t ReadInt32(const Payload& object, const char* key) {
    return static_cast<std::int32_t>(ReadInteger(object, key,
                                                 std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

std::int64_t ReadInt64(const Payload& object, const char* key) {
    return ReadInteger(object, key, std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max());
}

float ReadFloat(const Payload& object, const char* key) {
    const Payload* value = Member(object, key);
    if (value == nullptr) {
        return 0;
    }
    if (!value->is_number()) {
        throw ShapeError(key);
    }
    // A number beyond float's range has no float value (and overflowed to infinity).
    auto v = value->get<double>();
    // The negated comparison also catches NaN, for which <= is false. 1e39 is a valid double but
    // lies above float's limit of about 3.4e38, so it throws.
    if (!(std::abs(v) <= std::numeric_limits<float>::max())) {
        throw ShapeError(key);
    }
    return static_cast<float>(v);
}

std::string ReadText(const Payload& object, const char* key) {
    const Payload* value = Member(object, key);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        throw ShapeError(key);
    }
    return value->get<std::string>();
}

// Needed before the Read helpers: find on a non-object reports "not found", so an array or a
// number would otherwise pass as a record with every field absent.
void RequireObject(const Payload& json) {
    if (!json.is_object()) {
        throw ShapeError("not an object");
    }
}

PMaxConfigItem ConfigItemFrom(const Payload& json) {
    RequireObject(json);
    PMaxConfigItem item;
    item.id = ReadInt32(json, "id");
    if (const Payload* form = Member(json, "form")) {
        if (!form->is_array()) {
            throw ShapeError("form");
        }
        for (const Payload& entry : *form) {
            RequireObject(entry);
            // The three texts are positional and of one type, so swapping two of them would still
            // compile.
            item.form.push_back(PMaxConfigForm{ReadText(entry, "field"), ReadText(entry, "name"),
                                               ReadText(entry, "comment")});
        }
    }
    if (const Payload* condition = Member(json, "condition")) {
        RequireObject(*condition);
        // Allocated only when the payload has a condition; a null pointer therefore means "no
        // condition", which differs from a condition whose values are 0.
        item.condition = std::make_shared<PMaxConfigCondition>(PMaxConfigCondition{
            ReadInt32(*condition, "video"), ReadInt64(*condition, "online_time")});
    }
    return item;
}

// An absent key gives 0 or an empty string; a single field of the wrong kind throws and abandons
// the item.
PMaxHistoryItem HistoryItemFrom(const Payload& json) {
    RequireObject(json);
    PMaxHistoryItem item;
    item.id = ReadInt32(json, "id");
    item.conf_id = ReadInt32(json, "conf_id");
    item.currency = ReadText(json, "currency");
    item.amount = ReadFloat(json, "amount");
    item.create_time = ReadText(json, "create_time");
    item.state = ReadText(json, "state");
    item.type = ReadText(json, "type");
    item.code = ReadText(json, "code");
    return item;
}

PMaxCreateStatus CreateStatusFrom(const Payload& json) {
    RequireObject(json);
    PMaxCreateStatus status;
    status.status = ReadInt32(json, "status");
    status.type = ReadText(json, "type");
    status.conf_id = ReadInt32(json, "conf_id");
    status.err = ReadText(json, "err");
    return status;
}

// Entries gather in a local list, so a failure at the third one also discards the first two. The
// text "[]" gives an empty list, which callers can tell from the nullopt of a failed payload.
template <class T, class F>
std::optional<std::vector<T>> ParseList(std::string_view text, F&& from) {
    try {
        Payload json = Payload::parse(text);
        if (!json.is_array()) {
            return std::nullopt;
        }
        std::vector<T> list;
        for (const Payload& entry : json) {
            list.push_back(from(entry));
        }
        return list;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Has no shape check of its own; it relies on the builder's RequireObject to refuse a root that
// isn't an object.
template <class T, class F>
std::optional<T> ParseOne(std::string_view text, F&& from) {
    try {
        return from(Payload::parse(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// Should the map yield a key twice, the key keeps its first place and takes the last value.
std::string VostrelJson::MapObject(const VostrelStringMap& map) {
    Json json = Json::object();
    for (const auto& [key, value] : map) {
        json[key] = value;
    }
    return Dump(json);
}

std::string VostrelJson::Pattern(std::span<const std::int32_t> pattern) {
    Json json = Json::object();
    // Set up before the loop so that an empty span gives {"pattern":[]}; without it the key would
    // hold null.
    json["pattern"] = Json::array();
    for (std::int32_t v : pattern) {
        json["pattern"].push_back(v);
    }
    return Dump(json);
}

// Ids keep their order and any repeats: 7, 3, 7 gives {"conf_ids":[7,3,7]}.
std::string VostrelJson::ConfIds(std::span<const std::int32_t> ids) {
    Json json = Json::object();
    json["conf_ids"] = Json::array();
    for (std::int32_t v : ids) {
        json["conf_ids"].push_back(v);
    }
    return Dump(json);
}

// All five keys are written whatever the condition holds. A query for type "x" with all = 0 has
// "x" under type and 0 under all.
std::string VostrelJson::HistoryQuery(const PMaxHistoryQueryCondition& condition) {
    Json json = Json::object();
    json["id"] = condition.id;
    json["type"] = OptionalText(condition.type);
    json["statue"] = OptionalText(condition.statue);
    json["config_id"] = condition.config_id;
    json["all"] = condition.all;
    return Dump(json);
}

// An empty list gives "[]"; entries keep the order of the input.
std::string VostrelJson::UpdateStatusList(const std::vector<PMaxUpdateStatus>& list) {
    Json json = Json::array();
    for (const PMaxUpdateStatus& status : list) {
        Json entry = Json::object();
        entry["id"] = status.id;
        entry["type"] = OptionalText(status.type);
        entry["state"] = OptionalText(status.state);
        json.push_back(std::move(entry));
    }
    return Dump(json);
}

std::optional<std::vector<PMaxConfigItem>> VostrelJson::ParseConfigItems(std::string_view text) {
    return ParseList<PMaxConfigItem>(text, ConfigItemFrom);
}

std::optional<PMaxHistoryItem> VostrelJson::ParseHistoryItem(std::string_view text) {
    return ParseOne<PMaxHistoryItem>(text, HistoryItemFrom);
}

std::optional<std::vector<PMaxHistoryItem>> VostrelJson::ParseHistoryItems(std::string_view text) {
    return ParseList<PMaxHistoryItem>(text, HistoryItemFrom);
}

std::optional<PMaxCreateStatus> VostrelJson::ParseCreateStatus(std::string_view text) {
    return ParseOne<PMaxCreateStatus>(text, CreateStatusFrom);
}

}  // namespace diceboard
