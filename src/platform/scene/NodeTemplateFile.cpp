// Template files (NodeFormat.md): the XML text of a node tree, turned into the builder of
// a NodeTemplate.
#include <fmt/format.h>

#include <charconv>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/scene/Animator.h"
#include "platform/scene/BoxCollider2D.h"
#include "platform/scene/Node.h"
#include "platform/scene/NodeFormatError.h"
#include "platform/scene/NodeTemplate.h"
#include "platform/scene/Rigidbody.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteRenderer.h"

namespace diceboard::platform::scene {
namespace {

struct SpriteDesc {
    std::string image;
    int order = 0;
};

struct AnimatorDesc {
    float speed = 1;
    bool enabled = true;
    std::vector<std::string> states;
};

struct ColliderDesc {
    Vector2 size{1, 1};
    Vector2 offset;
    bool enabled = true;
};

struct BodyDesc {
    bool useGravity = true;
};

// The parsed form of one element and the tree below it, held by value and free of live nodes, so a
// broken file fails before any node exists. Components are grouped by kind, so their order across
// kinds in the file is not kept.
struct NodeDesc {
    std::string name;
    Vector3 position;
    Vector3 scale{1, 1, 1};
    Vector3 rotation;
    bool active = true;
    std::vector<SpriteDesc> sprites;
    std::vector<AnimatorDesc> animators;
    std::vector<ColliderDesc> colliders;
    std::vector<BodyDesc> bodies;
    std::vector<NodeDesc> children;
};

// Being noreturn lets Flag end in a call to it without a return value.
[[noreturn]] void Fail(const pugi::xml_node& at, const std::string& what) {
    throw NodeFormatError(fmt::format("<{}>: {}", at.name(), what));
}

float Number(const pugi::xml_node& at, std::string_view attr, std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "1.5" passes, while "1.5x", " 1.5" and an empty text
    // are refused. from_chars ignores the locale, so the decimal point is a dot everywhere.
    if (ec != std::errc() || ptr != end) {
        Fail(at, fmt::format("{}=\"{}\" is not a number", attr, text));
    }
    return value;
}

// "x,y" or "x,y,z": exactly `count` numbers.
std::vector<float> Numbers(const pugi::xml_node& at, const char* attr, std::size_t count) {
    std::string_view text = at.attribute(attr).as_string();
    std::vector<float> out;
    // "1,2,3" gives three pieces. A trailing comma as in "1,2," leaves an empty last piece, which
    // Number refuses, so it is not silently dropped.
    while (true) {
        std::size_t comma = text.find(',');
        out.push_back(Number(at, attr, text.substr(0, comma)));
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    if (out.size() != count) {
        Fail(at, fmt::format("{} takes {} numbers", attr, count));
    }
    return out;
}

bool Flag(const pugi::xml_node& at, const char* attr, bool fallback) {
    auto a = at.attribute(attr);
    // The fallback stands for a missing attribute. One that is present but empty reaches the
    // failure at the end.
    if (!a) {
        return fallback;
    }
    std::string_view v = a.as_string();
    if (v == "true" || v == "1") {
        return true;
    }
    if (v == "false" || v == "0") {
        return false;
    }
    Fail(at, fmt::format("{}=\"{}\" is not true or false", attr, v));
}

Vector3 Triple(const pugi::xml_node& at, const char* attr, Vector3 fallback) {
    if (!at.attribute(attr)) {
        return fallback;
    }
    // Numbers returns exactly three values or throws, so the indexing below stays in range. Pair
    // relies on the same with two.
    auto v = Numbers(at, attr, 3);
    return {v[0], v[1], v[2]};
}

Vector2 Pair(const pugi::xml_node& at, const char* attr, Vector2 fallback) {
    if (!at.attribute(attr)) {
        return fallback;
    }
    auto v = Numbers(at, attr, 2);
    return {v[0], v[1]};
}

// Nodes nested deeper than this are refused: reading, building and freeing the tree each
// take a frame of the stack per level.
constexpr int kMaxDepth = 32;

// Fills desc from the element's attributes and children, recursing for nested nodes. The name is
// left to the caller: a nested node's is set before the call, and the root is named by
// Instantiate.
void ReadNode(const pugi::xml_node& xml, NodeDesc& desc, int depth) {
    desc.position = Triple(xml, "position", {});
    desc.scale = Triple(xml, "scale", {1, 1, 1});
    desc.rotation = Triple(xml, "rotation", {});
    desc.active = Flag(xml, "active", true);
    for (const pugi::xml_node& child : xml.children()) {
        // Text between the elements is no error and is passed over.
        if (child.type() != pugi::node_element) {
            continue;
        }
        std::string_view kind = child.name();
        if (kind == "node") {
            // The reference stays valid through the recursion, because the nested call appends to
            // the child's own lists and not to desc.children.
            NodeDesc& c = desc.children.emplace_back();
            c.name = child.attribute("name").as_string();
            if (c.name.empty()) {
                Fail(child, "a node needs a name");
            }
            // The root is read at depth 0, so a node 32 levels below it is still accepted and a
            // child of that node is refused, before the recursion goes deeper.
            if (depth >= kMaxDepth) {
                Fail(child, fmt::format("nodes nested more than {} deep", kMaxDepth));
            }
            ReadNode(child, c, depth + 1);
        } else if (kind == "sprite") {
            SpriteDesc& s = desc.sprites.emplace_back();
            s.image = child.attribute("image").as_string();
            if (auto order = child.attribute("order")) {
                std::string_view text = order.as_string();
                auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), s.order);
                // The text must be used up completely: "-2" passes, "3.0" does not. Without the
                // attribute the order stays 0.
                if (ec != std::errc() || ptr != text.data() + text.size()) {
                    Fail(child, fmt::format("order=\"{}\" is not an integer", text));
                }
            }
        } else if (kind == "animator") {
            AnimatorDesc& a = desc.animators.emplace_back();
            if (child.attribute("speed")) {
                a.speed = Number(child, "speed", child.attribute("speed").as_string());
            }
            a.enabled = Flag(child, "enabled", true);
            for (const pugi::xml_node& state : child.children()) {
                if (state.type() != pugi::node_element) {
                    continue;
                }
                // Unlike other text, a misspelled or nameless state stops the load here, so
                // a.states holds no empty names.
                if (std::string_view(state.name()) != "state" ||
                    std::string_view(state.attribute("name").as_string()).empty()) {
                    Fail(state, "an animator holds <state name=\"...\"/> only");
                }
                a.states.emplace_back(state.attribute("name").as_string());
            }
        } else if (kind == "box-collider") {
            ColliderDesc& c = desc.colliders.emplace_back();
            c.size = Pair(child, "size", {1, 1});
            c.offset = Pair(child, "offset", {});
            c.enabled = Flag(child, "enabled", true);
        } else if (kind == "rigidbody") {
            desc.bodies.push_back(BodyDesc{Flag(child, "use-gravity", true)});
        } else {
            Fail(child, "unknown element");
        }
    }
}

// Turns a description into live components and children on a node that exists already. It only
// reads desc, so the same description can build many copies.
void Build(const NodeDesc& desc, Node& node) {
    node.localPosition = desc.position;
    node.localScale = desc.scale;
    node.localEulerAngles = desc.rotation;
    for (const SpriteDesc& s : desc.sprites) {
        auto renderer = node.AddComponent<SpriteRenderer>();
        renderer->sortingOrder = s.order;
        // A sprite element without an image still gets its renderer, with no sprite loaded into
        // it.
        if (!s.image.empty()) {
            renderer->sprite = Sprite::Load(s.image);
        }
    }
    for (const AnimatorDesc& a : desc.animators) {
        auto animator = node.AddComponent<Animator>(a.states);
        // Speed and enabled are set once AddComponent has returned, so they come after the
        // component's Awake.
        animator->speed = a.speed;
        animator->set_enabled(a.enabled);
    }
    for (const ColliderDesc& c : desc.colliders) {
        node.AddComponent<BoxCollider2D>(c.size, c.offset)->set_enabled(c.enabled);
    }
    for (const BodyDesc& b : desc.bodies) {
        node.AddComponent<Rigidbody>(b.useGravity);
    }
    for (const NodeDesc& c : desc.children) {
        auto child = Node::Create(c.name);
        // Create makes the child a root of the scene that is current for creation; this moves it
        // under its parent and into the parent's scene. It comes before Build so that the child's
        // components wake in their final place in the tree.
        child->SetParent(node.shared_from_this());
        Build(c, *child);
    }
    // Comes last, so the components are attached while this node itself is still active, as new
    // nodes are. With active="false" the components that went live meanwhile get OnDisable here;
    // with true the call changes nothing.
    node.SetActive(desc.active);
}

}  // namespace

NodeTemplate::Builder NodeTemplate::Parse(std::string_view text) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        throw NodeFormatError(
            fmt::format("not XML: {} at offset {}", parsed.description(), parsed.offset));
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "template") {
        throw NodeFormatError("the root element is not <template>");
    }
    // Shared, because std::function copies its target: copies of the builder then point to one
    // description instead of copying the tree. The strings in it are copies too, so neither doc
    // nor text is needed after the return.
    auto desc = std::make_shared<NodeDesc>();
    // The root element takes the same attributes and children as a nested node, so <template> may
    // carry a position or components itself.
    ReadNode(root, *desc, 0);
    return [desc](Node& node) { Build(*desc, node); };
}

}  // namespace diceboard::platform::scene
