#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/ObjectKind.h"
#include "platform/uikit/PackageDescription.h"

namespace diceboard::viewgen {

// A layout that cannot give views: the message names the file and the component.
class ViewgenError : public std::runtime_error {
  public:
    explicit ViewgenError(const std::string& what) : std::runtime_error(what) {}
};

enum class FieldKind { Controller, Child, NestedView, Transition };

struct FieldModel {
    std::string name;    // the field's name ("title_2")
    std::string lookup;  // the name looked up in the component ("title")
    FieldKind kind = FieldKind::Child;
    platform::uikit::ObjectKind objectKind = platform::uikit::ObjectKind::Image;  // children
    std::string nestedComponent;  // nested views: the component of this package
};

struct ViewModel {
    std::string package;
    std::string component;  // as the layout spells it
    platform::uikit::ObjectKind rootKind = platform::uikit::ObjectKind::Component;
    std::vector<FieldModel> fields;             // after self: controllers, children, transitions
    std::vector<std::string> nestedComponents;  // distinct, in field order

    std::string ClassName() const { return "FUI" + component; }
    std::string QualifiedName() const { return package + "." + ClassName(); }
};

struct PackageModel {
    std::string name;
    std::string file;              // the layout file, for messages
    std::vector<ViewModel> views;  // the package's item order
    // The components that get an address constant in FUIPackage, in item order: those with
    // a view class and those marked view="false".
    std::vector<std::string> addresses;
};

// The views of a parsed layout; `file` names the layout in messages. Throws ViewgenError.
PackageModel BuildPackageModel(const platform::uikit::PackageDescription& description,
                               const std::string& file);

// Parses the layout text and builds its views. Throws ViewgenError, also for layout format
// errors (then naming the component where it can).
PackageModel LoadPackageModel(std::string_view text, const std::string& file);

bool IsIdentifier(std::string_view name);
bool IsKeyword(std::string_view name);

}  // namespace diceboard::viewgen
