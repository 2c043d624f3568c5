/*
 * Turns the XML text of a package layout into plain description structs and answers lookups by
 * name on the result. Parse walks the children of the root and hands each component down to the
 * parsers for controllers, children and transitions, which read attributes through small typed
 * helpers. Any bad value ends in Fail, which throws, so a caller gets a whole description or none.
 * References between components are checked only after every component is read, which lets a child
 * name one that stands later in the file. All text is copied into strings, so the result outlives
 * the XML document.
 */
#include "platform/uikit/PackageDescription.h"

#include <algorithm>
#include <charconv>
#include <pugixml.hpp>
#include <set>

namespace diceboard::platform::uikit {

namespace {

// A page costs a name: a count from a file is held to what a controller ever has, so
// that a number in a layout cannot claim the memory of a page each.
constexpr int kMaxPageCount = 1000;

// Marked noreturn so that callers such as ToBool and Kind may end in it, or go on after it,
// without a return value of their own. An empty place leaves out the "place: " prefix.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw PackageFormatError(where.empty() ? what : where + ": " + what);
}

// Builds the place shown in error messages: the tag, then the name in quotes if there is one, as
// in: child "ok". It must cope with nodes that lack a name, because it also reports that very
// error; pugixml gives an empty string for a missing attribute, never null.
std::string Where(const pugi::xml_node& node) {
    std::string out = node.name();
    if (const char* name = node.attribute("name").value(); name[0] != '\0') {
        out += " \"";
        out += name;
        out += '"';
    }
    return out;
}

// The whole text must be one number. from_chars ignores the locale, skips no leading blanks and
// stops at the first character that does not fit, so "12px" parses 12 but leaves the pointer short
// of the end and is refused, as is an empty text. The node and attribute name serve the message
// only.
double ToDouble(const pugi::xml_node& node, const char* attr, std::string_view text) {
    double v = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || ptr != end) {
        Fail(Where(node),
             std::string("attribute ") + attr + " is not a number: \"" + std::string(text) + "\"");
    }
    return v;
}

int ToInt(const pugi::xml_node& node, const char* attr, std::string_view text) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        Fail(Where(node), std::string("attribute ") + attr + " is not an integer: \"" +
                              std::string(text) + "\"");
    }
    return v;
}

// Only these four lower-case spellings pass; "True", "yes" and an empty value are errors, not
// false.
bool ToBool(const pugi::xml_node& node, const char* attr, std::string_view text) {
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    Fail(Where(node),
         std::string("attribute ") + attr + " is not true or false: \"" + std::string(text) + "\"");
}

// Absent and malformed are different cases: a missing attribute gives no value, while one that is
// present but empty or not a number throws. Double builds on this, so its default stands in for
// absence and never hides a typing error.
std::optional<double> OptDouble(const pugi::xml_node& node, const char* attr) {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) {
        return std::nullopt;
    }
    return ToDouble(node, attr, a.value());
}

double Double(const pugi::xml_node& node, const char* attr, double def) {
    return OptDouble(node, attr).value_or(def);
}

std::optional<bool> OptBool(const pugi::xml_node& node, const char* attr) {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) {
        return std::nullopt;
    }
    return ToBool(node, attr, a.value());
}

// Keeps an attribute set to "" apart from a missing one, which the plain value() reads elsewhere
// in this code cannot do.
std::optional<std::string> OptString(const pugi::xml_node& node, const char* attr) {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) {
        return std::nullopt;
    }
    return std::string(a.value());
}

// An empty value counts as missing, so the names and references read through here are never empty.
std::string Required(const pugi::xml_node& node, const char* attr) {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a || a.value()[0] == '\0') {
        Fail(Where(node), std::string("missing attribute ") + attr);
    }
    return a.value();
}

// Always yields at least one piece: "a||b" gives "a", "" and "b", and an empty text gives one
// empty string. Empty pieces are kept so that positions in the list stay as written.
std::vector<std::string> SplitBar(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t bar = text.find('|', start);
        // With no bar left, npos as the length takes the rest of the text, and the test below then
        // ends the loop.
        out.emplace_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    return out;
}

ObjectKind Kind(const pugi::xml_node& node) {
    std::string text = Required(node, "kind");
    std::optional<ObjectKind> kind = ParseObjectKind(text);
    if (!kind) {
        Fail(Where(node), "unknown kind \"" + text + "\"");
    }
    return *kind;
}

// The pages come from the page elements if there are any; pageCount is then not even read. Without
// them pageCount is required and makes that many unnamed pages. On return the selected page is -1
// or a valid index.
ControllerDescription ParseController(const pugi::xml_node& node) {
    ControllerDescription c;
    c.name = Required(node, "name");
    for (pugi::xml_node page : node.children("page")) {
        c.pages.emplace_back(page.attribute("name").value());
    }
    if (c.pages.empty()) {
        int count = ToInt(node, "pageCount", Required(node, "pageCount"));
        // The range is tested before the cast to size_t, where a negative count would turn into a
        // huge one.
        if (count < 0 || count > kMaxPageCount) {
            Fail(Where(node), "pageCount is not from 0 to " + std::to_string(kMaxPageCount));
        }
        c.pages.resize(static_cast<size_t>(count));
    }
    if (pugi::xml_attribute sel = node.attribute("selected")) {
        c.selected = ToInt(node, "selected", sel.value());
    }
    // A page out of range is put right instead of refused: with 3 pages, selected 7 becomes 0,
    // while -1 is kept as no page selected. With no pages the default 0 is out of range too and
    // becomes -1.
    if (c.selected < -1 || c.selected >= static_cast<int>(c.pages.size())) {
        c.selected = c.pages.empty() ? -1 : 0;
    }
    if (c.pages.empty()) {
        c.selected = -1;
    }
    return c;
}

// Named labels and page sets go into one list ordered by time. The duration has to be read before
// the children, since each of their times is checked against it; both ends, 0 and the duration
// itself, are allowed.
TransitionDescription ParseTransition(const pugi::xml_node& node) {
    TransitionDescription t;
    t.name = Required(node, "name");
    t.duration = Double(node, "duration", 0);
    t.autoPlay = OptBool(node, "autoPlay").value_or(false);
    if (pugi::xml_attribute times = node.attribute("autoPlayTimes")) {
        t.autoPlayTimes = ToInt(node, "autoPlayTimes", times.value());
    }
    t.autoPlayDelay = Double(node, "autoPlayDelay", 0);
    if (t.duration < 0 || t.autoPlayDelay < 0) {
        Fail(Where(node), "negative time");
    }
    for (pugi::xml_node item : node.children()) {
        const std::string_view tag = item.name();
        if (tag == "label") {
            LabelDescription l;
            l.name = Required(item, "name");
            l.time = Double(item, "time", 0);
            if (l.time < 0 || l.time > t.duration) {
                Fail(Where(item), "label time outside the transition");
            }
            t.labels.push_back(std::move(l));
        } else if (tag == "setPage") {
            const std::string controller = Required(item, "controller");
            const int page = ToInt(item, "page", Required(item, "page"));
            const double time = Double(item, "time", 0);
            if (page < 0) {
                Fail(Where(item), "negative page");
            }
            if (time < 0 || time > t.duration) {
                Fail(Where(item), "setPage time outside the transition");
            }
            // The empty name tells a page set from a label, whose name is Required and so cannot
            // be empty.
            t.labels.push_back({std::string(), time, PageSetDescription{controller, page}});
        } else if (item.type() == pugi::node_element) {
            // Only elements are refused. Stray text is a node as well, with an empty name, and is
            // passed over.
            Fail(Where(node), "unknown element <" + std::string(tag) + ">");
        }
    }
    // The sort is stable, so entries at the same time keep their file order: a setPage written
    // before a label at 0.5 stays before it.
    std::stable_sort(
        t.labels.begin(), t.labels.end(),
        [](const LabelDescription& a, const LabelDescription& b) { return a.time < b.time; });
    return t;
}

// Reads one flat record for every kind. Only the component reference and the list settings depend
// on the kind; the other attributes are read whatever the kind is, so a malformed one throws even
// on a child that has no use for it.
ChildDescription ParseChild(const pugi::xml_node& node) {
    ChildDescription c;
    c.name = node.attribute("name").value();
    c.kind = Kind(node);
    if (IsComponentKind(c.kind)) {
        // A component kind cannot do without its reference. For the leaf kinds the field stays
        // empty, which is how CheckReferences knows to skip them.
        c.component = Required(node, "component");
    }
    if (c.kind == ObjectKind::List) {
        c.listItem = node.attribute("item").value();
        c.layout = node.attribute("layout").as_string("column");
        if (c.layout != "column" && c.layout != "row") {
            Fail(Where(node), "layout is neither column nor row");
        }
        c.lineGap = Double(node, "lineGap", 0);
        c.columnGap = Double(node, "columnGap", 0);
    }
    // These stay unset when the attribute is absent, so a reader of the description can tell "not
    // given" from a real 0 or false.
    c.x = OptDouble(node, "x");
    c.y = OptDouble(node, "y");
    c.width = OptDouble(node, "width");
    c.height = OptDouble(node, "height");
    c.scaleX = OptDouble(node, "scaleX");
    c.scaleY = OptDouble(node, "scaleY");
    c.rotation = OptDouble(node, "rotation");
    c.alpha = OptDouble(node, "alpha");
    c.visible = OptBool(node, "visible");
    c.touchable = OptBool(node, "touchable");
    c.grayed = OptBool(node, "grayed");
    c.text = OptString(node, "text");
    // For these plain strings a missing attribute and an empty one come out the same.
    c.textId = node.attribute("textId").value();
    c.font = node.attribute("font").value();
    c.prompt = node.attribute("prompt").value();
    c.url = node.attribute("url").value();
    c.animation = node.attribute("animation").value();
    c.loop = OptBool(node, "loop");
    c.playing = OptBool(node, "playing");
    c.color = node.attribute("color").value();
    c.title = OptString(node, "title");
    c.icon = OptString(node, "icon");
    c.selected = OptBool(node, "selected");
    c.relatedController = node.attribute("controller").value();
    if (pugi::xml_attribute page = node.attribute("page")) {
        c.relatedPage = ToInt(node, "page", page.value());
    }
    if (pugi::xml_attribute shownOn = node.attribute("shownOn")) {
        // "controller:page|page"
        const std::string_view text = shownOn.value();
        const std::size_t colon = text.find(':');
        // Both sides of the first colon must hold something, so ":1" and "tab:" are refused here.
        if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) {
            Fail(Where(node), "shownOn is not controller:page|page");
        }
        c.shownController = std::string(text.substr(0, colon));
        // "tab:0|2" gives the controller "tab" and the pages 0 and 2. An empty piece, as in
        // "tab:0|", reaches ToInt as an empty text and throws.
        for (const std::string& page : SplitBar(text.substr(colon + 1))) {
            c.shownPages.push_back(ToInt(node, "shownOn", page));
        }
    }
    c.value = OptDouble(node, "value");
    c.min = OptDouble(node, "min");
    c.max = OptDouble(node, "max");
    if (pugi::xml_attribute items = node.attribute("items")) {
        // The list is set only if the attribute is there; items="" sets it to one empty entry, not
        // to an empty list.
        c.items = SplitBar(items.value());
    }
    if (pugi::xml_attribute values = node.attribute("values")) {
        c.values = SplitBar(values.value());
    }
    if (pugi::xml_attribute sel = node.attribute("selectedIndex")) {
        c.selectedIndex = ToInt(node, "selectedIndex", sel.value());
    }
    return c;
}

// Unlike a child, a component gets concrete defaults here, such as opaque and a range of 0 to 100.
// Controllers, children and transitions may be mixed in any order in the file, and each list keeps
// its own file order.
ComponentDescription ParseComponent(const pugi::xml_node& node) {
    ComponentDescription c;
    c.name = Required(node, "name");
    c.branch = node.attribute("branch").value();
    // Only a missing kind means a plain component; kind="" goes to Kind and throws.
    c.kind = node.attribute("kind") ? Kind(node) : ObjectKind::Component;
    if (!IsComponentKind(c.kind)) {
        Fail(Where(node),
             "a component's root kind must be component, button, progress or "
             "combobox");
    }
    c.width = Double(node, "width", 0);
    c.height = Double(node, "height", 0);
    c.opaque = OptBool(node, "opaque").value_or(true);
    c.view = OptBool(node, "view").value_or(true);
    c.buttonMode = node.attribute("mode").as_string("common");
    if (c.buttonMode != "common" && c.buttonMode != "check" && c.buttonMode != "radio") {
        Fail(Where(node), "unknown button mode \"" + c.buttonMode + "\"");
    }
    c.title = node.attribute("title").value();
    c.icon = node.attribute("icon").value();
    c.titleType = node.attribute("titleType").as_string("percent");
    c.value = Double(node, "value", 0);
    c.min = Double(node, "min", 0);
    c.max = Double(node, "max", 100);
    if (pugi::xml_attribute items = node.attribute("items")) {
        c.items = SplitBar(items.value());
    }
    if (pugi::xml_attribute values = node.attribute("values")) {
        c.values = SplitBar(values.value());
    }
    for (pugi::xml_node child : node.children()) {
        std::string_view tag = child.name();
        if (tag == "controller") {
            c.controllers.push_back(ParseController(child));
        } else if (tag == "child") {
            c.children.push_back(ParseChild(child));
        } else if (tag == "transition") {
            c.transitions.push_back(ParseTransition(child));
        } else if (child.type() == pugi::node_element) {
            Fail(Where(node), "unknown element <" + std::string(tag) + ">");
        }
    }
    return c;
}

// Nested components of the same package must exist and have the child's kind, so that
// the builder and the generated views agree on what each child is.
void CheckReferences(const PackageDescription& p) {
    for (const ComponentDescription& comp : p.components) {
        for (const ChildDescription& child : comp.children) {
            const std::string& ref = child.component;
            // Full addresses are not looked up here, even if they name this same package; just the
            // short form is checked.
            if (ref.empty() || ref.rfind("ui://", 0) == 0) {
                continue;
            }
            // Looked up without a branch, so the target needs a default version: a component that
            // exists only in a branch counts as unknown.
            const ComponentDescription* target = p.FindComponent(ref);
            if (target == nullptr) {
                Fail(
                    "component \"" + comp.name + "\"",
                    "child \"" + child.name + "\" refers to the unknown component \"" + ref + "\"");
            }
            if (target->kind != child.kind) {
                Fail("component \"" + comp.name + "\"",
                     "child \"" + child.name + "\" is a " +
                         std::string(ObjectKindName(child.kind)) + " but \"" + ref + "\" is a " +
                         std::string(ObjectKindName(target->kind)));
            }
        }
    }
    // The key is name and branch together, so one name may appear once for each branch and once as
    // the default version.
    std::set<std::pair<std::string, std::string>> seen;
    for (const ComponentDescription& comp : p.components) {
        if (!seen.emplace(comp.name, comp.branch).second) {
            Fail("component \"" + comp.name + "\"", "declared twice");
        }
    }
}

}  // namespace

// Throws PackageFormatError for text that is not XML, for a missing root and for everything the
// helpers refuse. An empty root element with a name is a valid package with empty lists.
PackageDescription PackageDescription::Parse(std::string_view text) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        throw PackageFormatError(std::string("package layout is not XML: ") + result.description() +
                                 " at offset " + std::to_string(result.offset));
    }
    pugi::xml_node root = doc.child("package");
    if (!root) {
        throw PackageFormatError("package layout has no <package> element");
    }
    PackageDescription p;
    // Read first because the message for an unknown element below quotes it.
    p.name = Required(root, "name");
    for (pugi::xml_node node : root.children()) {
        std::string_view tag = node.name();
        if (tag == "component") {
            p.components.push_back(ParseComponent(node));
        } else if (tag == "image") {
            ImageDescription img;
            img.name = Required(node, "name");
            img.branch = node.attribute("branch").value();
            img.width = Double(node, "width", 0);
            img.height = Double(node, "height", 0);
            img.file = node.attribute("file").value();
            p.images.push_back(std::move(img));
        } else if (tag == "sound") {
            SoundDescription s;
            s.name = Required(node, "name");
            s.file = node.attribute("file").value();
            p.sounds.push_back(std::move(s));
        } else if (tag == "skeleton") {
            SkeletonDescription s;
            s.name = Required(node, "name");
            s.file = node.attribute("file").value();
            // Only animation elements are visited, and only event elements inside them; other
            // elements there are ignored, unlike at the package level, where they throw.
            for (pugi::xml_node anim : node.children("animation")) {
                SkeletonAnimationDescription a;
                a.name = Required(anim, "name");
                a.duration = Double(anim, "duration", 0);
                if (a.duration < 0) {
                    Fail(Where(anim), "negative duration");
                }
                for (pugi::xml_node ev : anim.children("event")) {
                    SkeletonEventDescription e;
                    e.name = Required(ev, "name");
                    e.time = Double(ev, "time", 0);
                    // With the duration left out it is 0, and then only events at time 0 pass.
                    if (e.time < 0 || e.time > a.duration) {
                        Fail(Where(ev), "event time outside the animation");
                    }
                    a.events.push_back(std::move(e));
                }
                std::stable_sort(a.events.begin(), a.events.end(),
                                 [](const auto& l, const auto& r) { return l.time < r.time; });
                s.animations.push_back(std::move(a));
            }
            p.skeletons.push_back(std::move(s));
        } else if (node.type() == pugi::node_element) {
            Fail("package \"" + p.name + "\"", "unknown element <" + std::string(tag) + ">");
        }
    }
    CheckReferences(p);
    return p;
}

// An exact branch match returns at once, but the default version is only remembered, because the
// branch's own version may stand later in the list. With "Btn" listed first as default and then
// for "dark", asking for "dark" gives the second and asking for "red" the first. The pointer leads
// into the components vector, so it does not survive a change to that vector.
const ComponentDescription* PackageDescription::FindComponent(std::string_view name,
                                                              std::string_view branch) const {
    const ComponentDescription* fallback = nullptr;
    for (const ComponentDescription& c : components) {
        if (c.name != name) {
            continue;
        }
        if (!branch.empty() && c.branch == branch) {
            return &c;
        }
        if (c.branch.empty() && fallback == nullptr) {
            fallback = &c;
        }
    }
    return fallback;
}

// Follows the same rule as FindComponent: the branch's picture, else the default one, else
// nullptr.
const ImageDescription* PackageDescription::FindImage(std::string_view name,
                                                      std::string_view branch) const {
    const ImageDescription* fallback = nullptr;
    for (const ImageDescription& i : images) {
        if (i.name != name) {
            continue;
        }
        if (!branch.empty() && i.branch == branch) {
            return &i;
        }
        if (i.branch.empty() && fallback == nullptr) {
            fallback = &i;
        }
    }
    return fallback;
}

// Sounds have no branches; the first of that name in file order is taken.
const SoundDescription* PackageDescription::FindSound(std::string_view name) const {
    for (const SoundDescription& s : sounds) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

const SkeletonDescription* PackageDescription::FindSkeleton(std::string_view name) const {
    for (const SkeletonDescription& s : skeletons) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

bool SplitPackageUrl(std::string_view url, std::string& package, std::string& item) {
    constexpr std::string_view kScheme = "ui://";
    if (url.substr(0, kScheme.size()) != kScheme) {
        return false;
    }
    std::string_view rest = url.substr(kScheme.size());
    size_t slash = rest.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == rest.size()) {
        return false;
    }
    package = std::string(rest.substr(0, slash));
    item = std::string(rest.substr(slash + 1));
    return true;
}

}  // namespace diceboard::platform::uikit
