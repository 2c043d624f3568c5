/*
 * A single table ties every kind to its layout name, and both directions of the lookup scan it, so
 * writing and parsing a name cannot drift apart. A kind without a row gives "unknown", which
 * parses back to no kind.
 */
#include "platform/uikit/ObjectKind.h"

#include <array>
#include <utility>

namespace diceboard::platform::uikit {

namespace {

// Keep the size equal to the rows: with spare slots, zero-filled pairs would make ParseObjectKind
// accept an empty name as Image.
constexpr std::array<std::pair<ObjectKind, std::string_view>, 12> kNames{{
    {ObjectKind::Image, "image"},
    {ObjectKind::TextField, "text"},
    {ObjectKind::RichText, "richtext"},
    {ObjectKind::TextInput, "input"},
    {ObjectKind::Loader, "loader"},
    {ObjectKind::AnimationLoader, "animloader"},
    {ObjectKind::Shape, "shape"},
    {ObjectKind::List, "list"},
    {ObjectKind::Component, "component"},
    {ObjectKind::Button, "button"},
    {ObjectKind::ProgressBar, "progress"},
    {ObjectKind::ComboBox, "combobox"},
}};

}  // namespace

std::string_view ObjectKindName(ObjectKind kind) {
    for (const auto& [k, name] : kNames) {
        if (k == kind) {
            return name;
        }
    }
    return "unknown";
}

std::optional<ObjectKind> ParseObjectKind(std::string_view name) {
    for (const auto& [k, n] : kNames) {
        if (n == name) {
            return k;
        }
    }
    return std::nullopt;
}

bool IsComponentKind(ObjectKind kind) {
    return kind == ObjectKind::Component || kind == ObjectKind::Button ||
           kind == ObjectKind::ProgressBar || kind == ObjectKind::ComboBox;
}

}  // namespace diceboard::platform::uikit
