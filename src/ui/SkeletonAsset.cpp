/*
 * Turns skeleton XML into a SkeletonData: Load fetches the text through the asset manager and
 * hands it to Parse, which walks the animation elements and their events in file order. One bad
 * animation or event rejects the whole file, so a caller gets either complete data or nullptr with
 * an error logged.
 */
#include "ui/SkeletonAsset.h"

#include <cmath>
#include <pugixml.hpp>
#include <string>

#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"

namespace diceboard {

using platform::Log;
using platform::skeleton::SkeletonData;

namespace {

// A time in seconds: a finite number, not negative.
bool ReadTime(const pugi::xml_node& node, const char* attribute, double& out) {
    // An absent attribute counts as time 0 and succeeds; an empty one reaches std::stod, which
    // throws, and so fails.
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) {
        out = 0;
        return true;
    }
    try {
        size_t used = 0;
        std::string text = a.value();
        out = std::stod(text, &used);
        // Requiring the whole text to be consumed rejects "1.5s", where std::stod stops after 3
        // characters; isfinite rejects "inf" and "nan", which std::stod accepts.
        return used == text.size() && std::isfinite(out) && out >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonAsset::Parse(std::string_view text, std::string_view path) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    pugi::xml_node root = doc.child("skeleton");
    // A failed parse can still leave a partial tree, so the parse result is checked as well as the
    // root element.
    if (!parsed || !root) {
        Log::Errorf("[UI] skeleton data {} is not readable: {}", path,
                    parsed ? "no <skeleton> element" : parsed.description());
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->name = root.attribute("name").value();
    for (pugi::xml_node a : root.children("animation")) {
        SkeletonData::Animation animation;
        animation.name = a.attribute("name").value();
        if (animation.name.empty() || !ReadTime(a, "duration", animation.duration)) {
            Log::Errorf("[UI] skeleton data {}: bad animation \"{}\"", path, animation.name);
            return nullptr;
        }
        for (pugi::xml_node e : a.children("event")) {
            SkeletonData::Event event;
            event.name = e.attribute("name").value();
            if (event.name.empty() || !ReadTime(e, "time", event.time)) {
                Log::Errorf("[UI] skeleton data {}: bad event in \"{}\"", path, animation.name);
                return nullptr;
            }
            animation.events.push_back(std::move(event));
        }
        data->AddAnimation(std::move(animation));
    }
    return data;
}

std::shared_ptr<SkeletonData> SkeletonAsset::Load(std::string_view path) {
    std::optional<std::string> text = platform::AssetManager::Instance().LoadText(path);
    if (!text) {
        Log::Errorf("[UI] skeleton data {} not found", path);
        return nullptr;
    }
    return Parse(*text, path);
}

}  // namespace diceboard
