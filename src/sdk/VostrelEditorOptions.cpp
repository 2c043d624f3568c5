/*
 * Turns a short text, passed in or taken from the environment, into the timed switch reports the
 * desktop substitute uses. Parse matches the fixed words first and otherwise splits the text at
 * commas, handing each item to ParseReport; one bad item rejects the whole text. FromEnvironment
 * wraps Parse and falls back to the built-in defaults, so its caller gets options either way.
 */
#include "sdk/VostrelEditorOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"

namespace diceboard {
namespace {

// The result is a view into the caller's buffer, so it lives no longer than that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

std::optional<VostrelEditorOptions::SwitchReport> ParseReport(std::string_view item) {
    auto colon = item.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view seconds = Trim(item.substr(0, colon));
    std::string_view value = Trim(item.substr(colon + 1));
    double delay = 0;
    // from_chars stops at the first character it can't use, so the end check below is what rejects
    // "1.5s". It also accepts "inf" and "nan", hence isfinite.
    auto [end, ec] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), delay);
    if (ec != std::errc() || end != seconds.data() + seconds.size() || !std::isfinite(delay) ||
        delay < 0) {
        return std::nullopt;
    }
    if (value == "on") {
        return VostrelEditorOptions::SwitchReport{delay, true};
    }
    if (value == "off") {
        return VostrelEditorOptions::SwitchReport{delay, false};
    }
    return std::nullopt;
}

}  // namespace

std::optional<VostrelEditorOptions> VostrelEditorOptions::Parse(std::string_view setting) {
    setting = Trim(setting);
    VostrelEditorOptions options;
    if (setting.empty() || setting == "default") {
        return options;
    }
    if (setting == "on") {
        options.switchReports = {{0.0, true}};
        return options;
    }
    if (setting == "never") {
        options.switchReports = {{1.5, false}};
        return options;
    }
    // A new options object already holds the two default reports; without this the parsed ones
    // would be appended to them.
    options.switchReports.clear();
    while (!setting.empty()) {
        auto comma = setting.find(',');
        auto report = ParseReport(Trim(setting.substr(0, comma)));
        if (!report) {
            return std::nullopt;
        }
        options.switchReports.push_back(*report);
        // A trailing comma leaves an empty rest and ends the loop, so "1:off," passes, while
        // "1:off,,2:on" fails on its empty middle item.
        setting = comma == std::string_view::npos ? std::string_view() : setting.substr(comma + 1);
    }
    return options;
}

VostrelEditorOptions VostrelEditorOptions::FromEnvironment() {
    const char* text = std::getenv(kEnvironmentVariable);
    if (text == nullptr) {
        return {};
    }
    if (auto options = Parse(text)) {
        return *options;
    }
    platform::Log::Warningf("[SDK] {}=\"{}\" is not a switch setting; using the default",
                            kEnvironmentVariable, text);
    return {};
}

}  // namespace diceboard
