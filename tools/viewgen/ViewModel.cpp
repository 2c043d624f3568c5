/*
 * Turns a parsed UI package layout into the models from which view classes are generated, and
 * rejects layouts whose names or nesting would not give valid C++. LoadPackageModel parses the
 * text and passes the description to BuildPackageModel, which calls BuildView for each
 * default-version component that has a view. The nesting check runs last, because it follows the
 * nested component names from one finished view to another. Faults leave as ViewgenError, mostly
 * through Fail, and the first one ends the work on the package.
 */
#include "ViewModel.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>

namespace diceboard::viewgen {

using platform::uikit::ChildDescription;
using platform::uikit::ComponentDescription;
using platform::uikit::IsComponentKind;
using platform::uikit::ObjectKind;
using platform::uikit::ObjectKindName;
using platform::uikit::PackageDescription;
using platform::uikit::PackageFormatError;

namespace {

// The array's size is deduced, so a word can be added without touching a count. The search is
// linear, so the order carries no meaning.
constexpr std::array kKeywords = {
    "alignas",       "alignof",     "and",
    "and_eq",        "asm",         "auto",
    "bitand",        "bitor",       "bool",
    "break",         "case",        "catch",
    "char",          "char8_t",     "char16_t",
    "char32_t",      "class",       "compl",
    "concept",       "const",       "consteval",
    "constexpr",     "constinit",   "const_cast",
    "continue",      "co_await",    "co_return",
    "co_yield",      "decltype",    "default",
    "delete",        "do",          "double",
    "dynamic_cast",  "else",        "enum",
    "explicit",      "export",      "extern",
    "false",         "float",       "for",
    "friend",        "goto",        "if",
    "inline",        "int",         "long",
    "mutable",       "namespace",   "new",
    "noexcept",      "not",         "not_eq",
    "nullptr",       "operator",    "or",
    "or_eq",         "private",     "protected",
    "public",        "register",    "reinterpret_cast",
    "requires",      "return",      "short",
    "signed",        "sizeof",      "static",
    "static_assert", "static_cast", "struct",
    "switch",        "template",    "this",
    "thread_local",  "throw",       "true",
    "try",           "typedef",     "typeid",
    "typename",      "union",       "unsigned",
    "using",         "virtual",     "void",
    "volatile",      "wchar_t",     "while",
    "xor",           "xor_eq",
};

// Members of a view class and of its base: a field of one of these names would hide it.
constexpr std::array kReservedMembers = {
    "UIPackageName",
    "UIResName",
    "self",
    "CreateGObject",
    "CreateGObjectAsync",
    "Awake",
    "Dispose",
    "panelType",
    "isFinish",
    "NodeGO",
    "layer",
    "comList",
    "isMask",
    "maskNode",
    "children",
    "Create",
    "Get",
    "AddComponent",
    "SetLayer",
    "SetMaskFullScreen",
    "RemoveSelf",
    "MatteFactory",
    "SetMatteFactory",
    "ShowMatteFun",
    "Register",
    "Lookup",
    "CastView",
    "Attach",
    "shared_from_this",
    "weak_from_this",
};

// Shared by Fail and LocateFormatError so that both give the same prefix, such as Main_fui.bytes:
// component "Home": followed by the message.
std::string Where(const std::string& file, const std::string& component) {
    return file + ": component \"" + component + "\": ";
}

// Being noreturn, it lets callers carry on as if the tested condition holds, for instance using a
// pointer right after its null check.
[[noreturn]] void Fail(const std::string& file, const std::string& component,
                       const std::string& what) {
    throw ViewgenError(Where(file, component) + what);
}

// True when an object of kind `actual` passes a check for `wanted`.
bool IsA(ObjectKind actual, ObjectKind wanted) {
    if (actual == wanted) {
        return true;
    }
    // The relation runs one way: a RichText passes for a TextField, but a TextField does not pass
    // for a RichText.
    if (wanted == ObjectKind::TextField) {
        return actual == ObjectKind::RichText || actual == ObjectKind::TextInput;
    }
    if (wanted == ObjectKind::Component) {
        return actual == ObjectKind::Button || actual == ObjectKind::ProgressBar ||
               actual == ObjectKind::ComboBox || actual == ObjectKind::List;
    }
    return false;
}

// The component of this package a child is an instance of, or "" when the child is a
// leaf or an instance of another package's component.
std::string SamePackageComponent(const ChildDescription& child, const std::string& package) {
    if (!IsComponentKind(child.kind) || child.component.empty()) {
        return {};
    }
    std::string pkg;
    std::string item;
    if (platform::uikit::SplitPackageUrl(child.component, pkg, item)) {
        return pkg == package ? item : std::string();
    }
    // A reference that does not split as a package URL is taken as the bare name of a component in
    // this package.
    return child.component;
}

// The what argument is the noun that opens the message, such as "controller" or "child".
void CheckFieldName(const std::string& file, const std::string& component, const std::string& what,
                    const std::string& name) {
    if (!IsIdentifier(name)) {
        Fail(file, component, what + " \"" + name + "\" is not a valid C++ identifier");
    }
    if (std::find(kReservedMembers.begin(), kReservedMembers.end(), name) !=
        kReservedMembers.end()) {
        Fail(file, component, what + " \"" + name + "\" clashes with a member of the view class");
    }
}

ViewModel BuildView(const PackageDescription& p, const ComponentDescription& comp,
                    const std::string& file) {
    ViewModel view;
    view.package = p.name;
    view.component = comp.name;
    view.rootKind = comp.kind;
    // The prefix is part of the test: a component named "2048" is fine because FUI2048 is an
    // identifier, while "a-b" still fails.
    if (!IsIdentifier("FUI" + comp.name)) {
        Fail(file, comp.name,
             "the class name \"FUI" + comp.name + "\" is not a valid C++ identifier");
    }
    // One set serves controllers, children and transitions, since they all become members of the
    // same class. A controller and a child both named "state" are therefore an error.
    std::set<std::string> names;
    // Each field passes through here, so the name checks and the list of nested components cannot
    // drift apart from the field list.
    auto add = [&](FieldModel field, const std::string& what) {
        CheckFieldName(file, comp.name, what, field.name);
        if (field.name == view.ClassName()) {
            Fail(file, comp.name, what + " \"" + field.name + "\" has the name of its class");
        }
        // This also catches a clash with a generated suffix: for children "title", "title",
        // "title_2", the second becomes title_2 and the third is then refused.
        if (!names.insert(field.name).second) {
            Fail(file, comp.name, "two fields would be named \"" + field.name + "\"");
        }
        // Keeps the first occurrence of each nested component, in field order. It has to run
        // before the field is moved into the list below.
        if (field.kind == FieldKind::NestedView &&
            std::find(view.nestedComponents.begin(), view.nestedComponents.end(),
                      field.nestedComponent) == view.nestedComponents.end()) {
            view.nestedComponents.push_back(field.nestedComponent);
        }
        view.fields.push_back(std::move(field));
    };

    for (const auto& controller : comp.controllers) {
        // The object kind has meaning for children, so Image merely fills the slot here; the same
        // goes for transitions.
        add({controller.name, controller.name, FieldKind::Controller, ObjectKind::Image, {}},
            "controller");
    }

    std::map<std::string, int> seen;  // name -> occurrences so far
    // The pointers refer to elements of comp.children, which stays unchanged while this loop runs.
    std::map<std::string, const ChildDescription*> firstOfName;
    for (const ChildDescription& child : comp.children) {
        if (!IsIdentifier(child.name)) {
            Fail(file, comp.name, "child \"" + child.name + "\" is not a valid C++ identifier");
        }
        FieldModel field;
        field.lookup = child.name;
        field.objectKind = child.kind;
        // The counter starts at zero on first access, so the first "title" keeps its plain name
        // and the second becomes title_2. Both keep "title" as the lookup name.
        int n = ++seen[child.name];
        field.name = n == 1 ? child.name : child.name + "_" + std::to_string(n);
        std::string nested = SamePackageComponent(child, p.name);
        if (!nested.empty()) {
            const ComponentDescription* target = p.FindComponent(nested);
            // A branch version counts as unknown too, because BuildPackageModel builds no view for
            // it.
            if (target == nullptr || !target->branch.empty()) {
                Fail(file, comp.name,
                     "child \"" + child.name + "\" is an instance of the unknown component \"" +
                         nested + "\"");
            }
            if (!target->view) {
                Fail(file, comp.name,
                     "child \"" + child.name + "\" is an instance of \"" + nested +
                         "\", which has no view class (view=\"false\")");
            }
            // The child's kind goes into the field and the target's kind into the nested view's
            // rootKind, so the two must agree.
            if (target->kind != child.kind) {
                Fail(file, comp.name,
                     "child \"" + child.name + "\" is a " +
                         std::string(ObjectKindName(child.kind)) + " but \"" + nested + "\" is a " +
                         std::string(ObjectKindName(target->kind)));
            }
            field.kind = FieldKind::NestedView;
            field.nestedComponent = nested;
        }
        if (n == 1) {
            firstOfName[child.name] = &child;
        } else {
            // A repeated name binds the first child of that name: it must fit this field.
            const ChildDescription& first = *firstOfName[child.name];
            // A nested field needs the first child to be an instance of the same component; kinds
            // need no further test, as both children were compared with that component above.
            // Otherwise the first child must not be nested and its kind must pass for this one.
            // RichText followed by TextField fits, but TextField followed by RichText does not.
            bool fits =
                field.kind == FieldKind::NestedView
                    ? SamePackageComponent(first, p.name) == field.nestedComponent
                    : IsA(first.kind, child.kind) && SamePackageComponent(first, p.name).empty();
            if (!fits) {
                Fail(file, comp.name,
                     "child \"" + child.name + "\" number " + std::to_string(n) +
                         " is bound to the first child of that name, which is of another kind");
            }
        }
        add(std::move(field), "child");
    }

    // Transitions come last to keep the field order that ViewModel documents: controllers,
    // children, transitions.
    for (const auto& transition : comp.transitions) {
        add({transition.name, transition.name, FieldKind::Transition, ObjectKind::Image, {}},
            "transition");
    }
    return view;
}

// Nested views include each other's headers: the nesting must not loop.
void CheckCycles(const PackageModel& model) {
    // Holds pointers into model.views, so that vector must not grow or be reordered during the
    // check.
    std::map<std::string, const ViewModel*> byName;
    for (const ViewModel& v : model.views) {
        byName[v.component] = &v;
    }
    // A missing entry reads as 0, meaning not yet visited.
    std::map<std::string, int> state;  // 1 visiting, 2 done
    // A depth-first walk; std::function is used so that the lambda can call itself by name.
    std::function<void(const ViewModel&)> visit = [&](const ViewModel& v) {
        // Marked before the nested names are read, so a component that nests itself is caught at
        // once.
        state[v.component] = 1;
        for (const std::string& nested : v.nestedComponents) {
            int s = state[nested];
            // State 1 means the component is still open on the current path. If A nests B and B
            // nests A, the walk opens A, then B, finds A open, and reports B as nesting A.
            if (s == 1) {
                Fail(model.file, v.component,
                     "nests \"" + nested + "\", which nests it again (a cycle)");
            }
            if (s == 0) {
                // The lookup is expected to succeed, since BuildView accepted the name only for a
                // default-version component with a view.
                visit(*byName.at(nested));
            }
        }
        // Nothing below this component loops, so others that nest it need not walk it again.
        state[v.component] = 2;
    };
    // Starts from each view not yet reached, since a loop may be unconnected to the first view.
    for (const ViewModel& v : model.views) {
        if (state[v.component] == 0) {
            visit(v);
        }
    }
}

// The parser's message names the element but not always its component: parse each
// component on its own to find the one at fault.
std::string LocateFormatError(std::string_view text, const std::string& file,
                              const std::string& message) {
    pugi::xml_document doc;
    // Text that is not well-formed XML has no components to try, so the parser's message is passed
    // on with just the file name.
    if (!doc.load_buffer(text.data(), text.size())) {
        return file + ": " + message;
    }
    pugi::xml_node root = doc.child("package");
    for (pugi::xml_node node : root.children("component")) {
        // A fresh document per component, holding a package element of the same name and a copy of
        // this component, leaves the loaded document unaltered.
        pugi::xml_document single;
        pugi::xml_node pkg = single.append_child("package");
        pkg.append_attribute("name") = root.attribute("name").value();
        pkg.append_copy(node);
        // References to other components are checked across the whole file; drop them.
        for (pugi::xml_node child : pkg.first_child().children("child")) {
            std::string_view ref = child.attribute("component").value();
            if (!ref.empty() && ref.rfind("ui://", 0) != 0) {
                child.attribute("component").set_value("ui://Other/Item");
            }
        }
        std::ostringstream out;
        single.save(out);
        try {
            PackageDescription::Parse(out.str());
        } catch (const PackageFormatError& e) {
            // The first component that fails alone is reported with the message from its own
            // parse, which replaces the original one.
            return Where(file, node.attribute("name").value()) + e.what();
        }
    }
    // Each component parses on its own, so the fault lies outside them or between them, and the
    // original message is kept.
    return file + ": " + message;
}

}  // namespace

bool IsKeyword(std::string_view name) {
    return std::find(kKeywords.begin(), kKeywords.end(), name) != kKeywords.end();
}

bool IsIdentifier(std::string_view name) {
    // The empty test must come first, because name[0] is read below.
    if (name.empty() || IsKeyword(name)) {
        return false;
    }
    // Plain ASCII ranges keep the result independent of the locale, and bytes of non-ASCII letters
    // are refused.
    auto alpha = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!alpha(name[0])) {
        return false;
    }
    // Names with a double underscore or an underscore and a capital are the compiler's.
    if (name.find("__") != std::string_view::npos ||
        (name.size() > 1 && name[0] == '_' && name[1] >= 'A' && name[1] <= 'Z')) {
        return false;
    }
    // So "title_2" and "_x" pass, while "2nd", "a-b", "a__b" and "_X" do not.
    return std::all_of(name.begin(), name.end(), [&](char c) { return alpha(c) || digit(c); });
}

PackageModel BuildPackageModel(const PackageDescription& description, const std::string& file) {
    PackageModel model;
    model.name = description.name;
    model.file = file;
    if (!IsIdentifier(description.name)) {
        throw ViewgenError(file + ": the package name \"" + description.name +
                           "\" is not a valid C++ identifier");
    }
    for (const ComponentDescription& comp : description.components) {
        // Branch versions share the default version's names; the view follows the default.
        if (!comp.branch.empty()) {
            continue;
        }
        // A component without a view skips BuildView and its name check, so the name of its
        // address constant is tested here instead. In package Main, "2048" gives Main_2048, which
        // is valid.
        if (comp.view) {
            model.views.push_back(BuildView(description, comp, file));
        } else if (!IsIdentifier(description.name + "_" + comp.name)) {
            Fail(file, comp.name,
                 "the address constant \"" + description.name + "_" + comp.name +
                     "\" is not a valid C++ identifier");
        }
        model.addresses.push_back(comp.name);
    }
    // Must wait until the loop is done, as a component may nest one that comes later in the
    // package.
    CheckCycles(model);
    return model;
}

PackageModel LoadPackageModel(std::string_view text, const std::string& file) {
    PackageDescription description;
    try {
        description = PackageDescription::Parse(text);
    } catch (const PackageFormatError& e) {
        std::string message = e.what();
        // Such a message already names its component, so the slower search by separate parsing is
        // skipped.
        if (message.rfind("component \"", 0) == 0) {
            throw ViewgenError(file + ": " + message);
        }
        throw ViewgenError(LocateFormatError(text, file, message));
    }
    // Outside the try block, which deals with format errors from the parser; faults found while
    // building already carry the file name.
    return BuildPackageModel(description, file);
}

}  // namespace diceboard::viewgen
