#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/ObjectKind.h"
#include "platform/uikit/PackageFormatError.h"

namespace diceboard::platform::uikit {

// The parsed layout of one UI package (PackageFormat.md describes the file). Plain data,
// no toolkit objects: the run-time builder and the view generator both read it.

struct ControllerDescription {
    std::string name;
    std::vector<std::string> pages;  // page names in page order; unnamed pages are ""
    int selected = 0;
};

// A transition's turn of its component's controller to a page at a point in time.
struct PageSetDescription {
    std::string controller;
    int page = 0;
};

// A point in time of a transition: a named label that code hooks, or a page set.
struct LabelDescription {
    std::string name;  // empty for a page set
    double time = 0;
    std::optional<PageSetDescription> pageSet;
};

struct TransitionDescription {
    std::string name;
    double duration = 0;
    bool autoPlay = false;
    int autoPlayTimes = 1;  // -1 plays for ever
    double autoPlayDelay = 0;
    std::vector<LabelDescription> labels;  // in time order
};

struct ChildDescription {
    std::string name;
    ObjectKind kind = ObjectKind::Image;
    // Component kinds: the component it is an instance of, as "Comp" (same package) or
    // "ui://Pkg/Comp". Lists: the item component, same forms.
    std::string component;
    std::string listItem;

    std::optional<double> x, y, width, height;
    std::optional<double> scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible, touchable, grayed;

    // Text kinds (and a button's or combo box's title).
    std::optional<std::string> text;
    std::string textId;  // language string id; empty: "<Pkg>/<Comp>/<child>"
    std::string font;
    std::string prompt;  // text input

    std::string url;        // loader: picture address; animation loader: skeleton address
    std::string animation;  // animation loader
    std::optional<bool> loop, playing;
    std::string color;  // shape, "#rrggbb" or "#aarrggbb"

    // List.
    std::string layout;  // "column" (default), "row"
    double lineGap = 0, columnGap = 0;

    // Button.
    std::optional<std::string> title, icon;
    std::optional<bool> selected;
    std::string relatedController;  // a controller of the holding component
    int relatedPage = -1;
    // A display gear: the child is shown only while this controller of the holding
    // component is on one of these pages.
    std::string shownController;
    std::vector<int> shownPages;

    // Progress bar.
    std::optional<double> value, min, max;

    // Combo box.
    std::optional<std::vector<std::string>> items, values;
    std::optional<int> selectedIndex;
};

struct ComponentDescription {
    std::string name;
    std::string branch;  // empty: the default version of the component
    ObjectKind kind = ObjectKind::Component;
    bool view = true;  // false: no view class is generated, only the address constant
    double width = 0, height = 0;
    bool opaque = true;
    std::vector<ControllerDescription> controllers;
    std::vector<ChildDescription> children;  // display order
    std::vector<TransitionDescription> transitions;

    // Button root.
    std::string buttonMode = "common";  // "common", "check", "radio"
    std::string title, icon;
    // Progress bar root.
    std::string titleType = "percent";  // "percent", "valueAndMax", "value", "max"
    double value = 0, min = 0, max = 100;
    // Combo box root.
    std::vector<std::string> items, values;
};

struct ImageDescription {
    std::string name;
    std::string branch;
    double width = 0, height = 0;
    std::string file;  // resource file of the picture, asked of the package's loader
};

struct SoundDescription {
    std::string name;
    std::string file;
};

struct SkeletonEventDescription {
    std::string name;
    double time = 0;
};

struct SkeletonAnimationDescription {
    std::string name;
    double duration = 0;
    std::vector<SkeletonEventDescription> events;  // in time order
};

struct SkeletonDescription {
    std::string name;
    std::string file;
    std::vector<SkeletonAnimationDescription> animations;
};

struct PackageDescription {
    std::string name;
    std::vector<ComponentDescription> components;  // file order (the editor's item order)
    std::vector<ImageDescription> images;
    std::vector<SoundDescription> sounds;
    std::vector<SkeletonDescription> skeletons;

    // Throws PackageFormatError.
    static PackageDescription Parse(std::string_view text);

    // The component of that name in the branch, else its default version; nullptr if none.
    const ComponentDescription* FindComponent(std::string_view name,
                                              std::string_view branch = {}) const;
    const ImageDescription* FindImage(std::string_view name, std::string_view branch = {}) const;
    const SoundDescription* FindSound(std::string_view name) const;
    const SkeletonDescription* FindSkeleton(std::string_view name) const;
};

// Splits "ui://Pkg/Item" into package and item; false for anything else.
bool SplitPackageUrl(std::string_view url, std::string& package, std::string& item);

}  // namespace diceboard::platform::uikit
