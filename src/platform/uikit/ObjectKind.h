#pragma once

#include <optional>
#include <string_view>

namespace diceboard::platform::uikit {

// What an object of a package layout is. Components, buttons, progress bars and combo
// boxes are built from a component of a package; the other kinds are leaves (a list
// builds its items from an item component).
enum class ObjectKind {
    Image,
    TextField,
    RichText,
    TextInput,
    Loader,
    AnimationLoader,
    Shape,
    List,
    Component,
    Button,
    ProgressBar,
    ComboBox,
};

// The kind's name in package layouts: "image", "text", "richtext", "input", "loader",
// "animloader", "shape", "list", "component", "button", "progress", "combobox".
std::string_view ObjectKindName(ObjectKind kind);
std::optional<ObjectKind> ParseObjectKind(std::string_view name);

// True for the kinds that are built from a component of a package.
bool IsComponentKind(ObjectKind kind);

}  // namespace diceboard::platform::uikit
