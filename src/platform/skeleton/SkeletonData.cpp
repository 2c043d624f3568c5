/*
 * Builds the table of animations from XML and looks them up by name. Parse checks each value and
 * passes each finished animation to AddAnimation, which keeps events in time order and names
 * unique. A bad value throws, so no partly read data is returned.
 */
#include "platform/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

namespace diceboard::platform::skeleton {

namespace {

// A missing attribute counts as 0, but a present one must be a whole, finite, non-negative number:
// "1s" and an empty value both throw.
double Seconds(const pugi::xml_node& node, const char* attr) {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) {
        return 0;
    }
    char* end = nullptr;
    double v = std::strtod(a.value(), &end);
    if (end == a.value() || *end != '\0' || !std::isfinite(v) || v < 0) {
        throw SkeletonDataError(std::string("skeleton data: bad ") + attr + " \"" + a.value() +
                                "\"");
    }
    return v;
}

}  // namespace

SkeletonData SkeletonData::Parse(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) {
        throw SkeletonDataError("skeleton data is not XML");
    }
    pugi::xml_node root = doc.child("skeleton");
    if (!root) {
        throw SkeletonDataError("skeleton data has no <skeleton> element");
    }
    SkeletonData data;
    data.name = root.attribute("name").value();
    for (pugi::xml_node a : root.children("animation")) {
        Animation anim;
        anim.name = a.attribute("name").value();
        if (anim.name.empty()) {
            throw SkeletonDataError("skeleton data: animation without a name");
        }
        anim.duration = Seconds(a, "duration");
        for (pugi::xml_node e : a.children("event")) {
            Event ev{e.attribute("name").value(), Seconds(e, "time")};
            // Playback stops or wraps at the duration, so a later event could not fire. One
            // exactly at the end is allowed.
            if (ev.name.empty() || ev.time > anim.duration) {
                throw SkeletonDataError("skeleton data: bad event in " + anim.name);
            }
            anim.events.push_back(std::move(ev));
        }
        data.AddAnimation(std::move(anim));
    }
    return data;
}

void SkeletonData::AddAnimation(Animation animation) {
    // The stable sort keeps events of equal time in the order they were given.
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    for (Animation& a : animations_) {
        if (a.name == animation.name) {
            // A repeated name replaces the earlier animation in its place, so the last one given
            // wins.
            a = std::move(animation);
            return;
        }
    }
    animations_.push_back(std::move(animation));
}

// The pointer leads into animations_, so an AddAnimation that grows the vector invalidates it.
const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : animations_) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

}  // namespace diceboard::platform::skeleton
