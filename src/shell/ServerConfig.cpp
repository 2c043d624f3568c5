/*
 * Turns the web host's JSON text into a ServerConfig, or throws. The text is parsed under fixed
 * limits, the \"servers\" object is required, and the two server keys are then resolved for the
 * running version before the tables are copied out.
 */
#include "shell/ServerConfig.h"

#include "shell/WebJson.h"

namespace diceboard {

namespace {

using Json = WebJson::Json;

// Bounds on what the web host may send: each member is looked up among the ones before
// it, so depth and count are capped well above any real configuration.
constexpr WebJsonLimits kLimits{ServerConfig::kMaxBytes, 32, 4096};

}  // namespace

ServerConfig ServerConfig::Parse(std::string_view text, std::string_view appVersion) {
    Json root;
    try {
        root = WebJson::Parse(text, kLimits);
    } catch (const WebJsonError& e) {
        // Rethrown as the type that Parse promises, so callers need to catch only one.
        throw ServerConfigError(e.what());
    }
    if (!root.is_object()) {
        throw ServerConfigError("not a JSON object");
    }
    auto servers = root.find("servers");
    if (servers == root.end() || !servers->is_object()) {
        throw ServerConfigError("no \"servers\" object");
    }
    auto key = [&](const std::string& name, bool& found) -> std::string {
        // For version 1.2 this tries release_1.2, then release. A candidate without a text form is
        // passed over like a missing one, and found tells a present but empty text from no key.
        for (const std::string& candidate : {name + "_" + std::string(appVersion), name}) {
            if (auto it = root.find(candidate); it != root.end()) {
                if (auto text = WebJson::TextOf(*it)) {
                    found = true;
                    return *text;
                }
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
    config.servers = WebJson::ToTable(*servers);
    // Optional: a package that is not an object leaves the pointer null instead of failing.
    if (auto package = root.find("package"); package != root.end() && package->is_object()) {
        config.package = WebJson::ToTable(*package);
    }
    return config;
}

}  // namespace diceboard
