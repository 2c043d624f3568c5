#include "shell/ServerConfig.h"

#include <nlohmann/json.hpp>

namespace diceboard {

namespace {

using Json = nlohmann::ordered_json;  // keeps the configuration's order

// Bounds on what the web host may send: the tables are built one level of recursion per
// level of nesting, and each member is looked up among the ones before it, so depth
// and count are capped well above any real configuration.
constexpr int kMaxDepth = 32;
constexpr int kMaxValues = 4096;

Json ParseBounded(std::string_view text) {
    int values = 0;
    auto bound = [&values](int depth, Json::parse_event_t event, Json&) {
        if (depth > kMaxDepth) {
            throw ServerConfigError("nested more than " + std::to_string(kMaxDepth) + " deep");
        }
        if (event != Json::parse_event_t::key && event != Json::parse_event_t::object_end &&
            event != Json::parse_event_t::array_end && ++values > kMaxValues) {
            throw ServerConfigError("more than " + std::to_string(kMaxValues) + " values");
        }
        return true;
    };
    return Json::parse(text.begin(), text.end(), bound);
}

std::string TextForm(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return value.get<std::string>();
        case Json::value_t::null:
            return "";
        case Json::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        default:
            return value.dump();
    }
}

std::shared_ptr<const ServerTable> ToTable(const Json& object) {
    auto table = std::make_shared<ServerTable>();
    for (const auto& [key, value] : object.items()) {
        if (value.is_object()) {
            table->Set(key, ToTable(value));
        } else {
            table->Set(key, TextForm(value));
        }
    }
    return table;
}

}  // namespace

ServerConfig ServerConfig::Parse(std::string_view text, std::string_view appVersion) {
    Json root;
    try {
        root = ParseBounded(text);
    } catch (const Json::exception& e) {
        throw ServerConfigError(std::string("not JSON: ") + e.what());
    }
    if (!root.is_object()) {
        throw ServerConfigError("not a JSON object");
    }
    auto servers = root.find("servers");
    if (servers == root.end() || !servers->is_object()) {
        throw ServerConfigError("no \"servers\" object");
    }
    auto key = [&](const std::string& name, bool& found) -> std::string {
        for (const std::string& candidate : {name + "_" + std::string(appVersion), name}) {
            if (auto it = root.find(candidate); it != root.end()) {
                found = true;
                return TextForm(*it);
            }
        }
        return "";
    };
    ServerConfig config;
    bool hasRelease = false;
    bool hasReview = false;
    config.release = key("release", hasRelease);
    config.review = key("review", hasReview);
    if (!hasRelease && !hasReview) {
        throw ServerConfigError("neither a release nor a review key");
    }
    config.servers = ToTable(*servers);
    if (auto package = root.find("package"); package != root.end() && package->is_object()) {
        config.package = ToTable(*package);
    }
    return config;
}

}  // namespace diceboard
