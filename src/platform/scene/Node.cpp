/*
 * Keeps the scene tree: it works out world placement on demand, moves and destroys nodes, and runs
 * the life-cycle hooks of their components. Placement is stored as local values, and a walk up the
 * parents combines them. SetActive, SetParent and Attach hand over to RefreshLive, which compares
 * each component's live_ flag with the present state of the tree and runs OnEnable or OnDisable
 * where they differ. Hooks may change the tree while it is being walked, so flags are set before
 * the hooks run and lists are copied first.
 */
#include "platform/scene/Node.h"

#include <cmath>
#include <exception>

#include "platform/core/Log.h"
#include "platform/scene/Guarded.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace diceboard::platform::scene {
namespace {

// A node's placement as a 3x3 linear part and a translation: world = m * local + t.
struct Affine {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 t;

    Vector3 Apply(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x,
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
    }
};

// The result applies b first and then a, so the outer placement has to be passed as a.
Affine Multiply(const Affine& a, const Affine& b) {
    Affine r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        }
    }
    r.t = a.Apply(b.t);
    return r;
}

// Translation, then the rotation (z first, then x, then y), then the scale.
Affine Local(const Node& node) {
    constexpr float kRad = 3.14159265358979323846f / 180.0f;
    const Vector3 e = node.localEulerAngles;
    const float cx = std::cos(e.x * kRad), sx = std::sin(e.x * kRad);
    const float cy = std::cos(e.y * kRad), sy = std::sin(e.y * kRad);
    const float cz = std::cos(e.z * kRad), sz = std::sin(e.z * kRad);
    // R = Ry * Rx * Rz
    const float r[3][3] = {{cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
                           {cx * sz, cx * cz, -sx},
                           {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx}};
    const float s[3] = {node.localScale.x, node.localScale.y, node.localScale.z};
    Affine a;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Scale j multiplies column j, which scales the local axes before the rotation turns
            // them. Multiplying rows instead would scale along the parent's axes.
            a.m[i][j] = r[i][j] * s[j];
        }
    }
    a.t = node.localPosition;
    return a;
}

// Climbs from the node to its root and puts each parent's placement on the left of what is
// gathered so far. A null node gives the identity.
Affine World(const Node* node) {
    Affine a;
    for (const Node* n = node; n != nullptr; n = n->parent().get()) {
        a = Multiply(Local(*n), a);
    }
    return a;
}

}  // namespace

Vector3 Node::position() const {
    auto p = parent();
    // The node's own rotation and scale do not move its origin, so the walk starts at the parent.
    return p ? World(p.get()).Apply(localPosition) : localPosition;
}

void Node::set_position(Vector3 world) {
    auto p = parent();
    if (p == nullptr) {
        localPosition = world;
        return;
    }
    const Affine a = World(p.get());
    const auto& m = a.m;
    const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                      m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                      m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // The determinant is the product of the scales on the way up, so a very small scale is refused
    // as well as 0: 0.00001 on three axes gives about 1e-15. Returning here avoids dividing by it
    // below.
    if (std::abs(det) < 1e-12f) {
        Log::Errorf("[scene] {}: a parent's scale is 0, the node cannot be placed", name_);
        return;
    }
    // Undoes the translation first, then the linear part. With an unrotated parent at (10, 0, 0)
    // and scale 2, the world point (14, 0, 0) gives d = (4, 0, 0) and a local position of (2, 0,
    // 0).
    const Vector3 d{world.x - a.t.x, world.y - a.t.y, world.z - a.t.z};
    // The inverse of m by its adjugate.
    const float inv[3][3] = {{(m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det,
                              (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det,
                              (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det},
                             {(m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det,
                              (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det,
                              (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det},
                             {(m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det,
                              (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det,
                              (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det}};
    localPosition = {inv[0][0] * d.x + inv[0][1] * d.y + inv[0][2] * d.z,
                     inv[1][0] * d.x + inv[1][1] * d.y + inv[1][2] * d.z,
                     inv[2][0] * d.x + inv[2][1] * d.y + inv[2][2] * d.z};
}

Vector3 Node::lossyScale() const {
    Vector3 s = localScale;
    for (auto p = parent(); p != nullptr; p = p->parent()) {
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    }
    return s;
}

std::shared_ptr<Node> Node::Create(std::string name) {
    return SceneManager::Instance().creationScene()->CreateNode(std::move(name));
}

Node::~Node() = default;

bool Node::activeInHierarchy() const {
    // A destroyed node counts as inactive, and so does what lies below it, since the answer is
    // passed down from the parents.
    if (!active_ || destroyed_) {
        return false;
    }
    auto p = parent();
    return p == nullptr || p->activeInHierarchy();
}

void Node::SetActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    RefreshLive();
}

void Node::SetParent(const std::shared_ptr<Node>& parent) {
    if (destroyed_ || parent.get() == this->parent().get()) {
        return;
    }
    // Walks up from the new parent. Meeting this node there would mean a loop: nodes owning each
    // other, and parent walks that never end.
    for (auto p = parent; p != nullptr; p = p->parent()) {
        if (p.get() == this) {
            Log::Errorf("[scene] cannot move node {} below itself", name_);
            return;
        }
    }
    // The old parent or the scene may hold the last owning reference, so this one keeps the node
    // alive between removal and insertion.
    auto self = shared_from_this();
    if (auto old = this->parent()) {
        std::erase_if(old->children_, [this](const auto& c) { return c.get() == this; });
    } else if (auto s = scene()) {
        s->RemoveRoot(this);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(self);
        // A node that becomes a root stays in its scene, so the scene is passed down only on this
        // branch.
        SetSceneRecursive(parent->scene());
    } else if (auto s = scene()) {
        s->AddRoot(self);
    }
    // The new parents may be active where the old ones were not, or the reverse.
    RefreshLive();
}

// Takes one name off the path per level: "Icon/OnFloorIcon" looks for "Icon" here and then for
// "OnFloorIcon" below it. The first live child with a matching name decides; a later sibling of
// the same name is not tried when the rest of the path fails.
std::shared_ptr<Node> Node::FindChild(std::string_view path) const {
    std::string_view first = path.substr(0, path.find('/'));
    for (const auto& child : children_) {
        if (child->name_ == first && !child->destroyed_) {
            if (first.size() == path.size()) {
                return child;
            }
            return child->FindChild(path.substr(first.size() + 1));
        }
    }
    return nullptr;
}

void Node::Attach(const std::shared_ptr<Component>& component) {
    // Set before Awake so that the hook can already reach its node.
    component->node_ = weak_from_this();
    components_.push_back(component);
    if (destroyed_) {
        component->destroyed_ = true;
        return;
    }
    // Awake runs even on an inactive node; OnEnable waits until RefreshLive finds the component
    // live.
    Guarded("Awake", [&] { component->Awake(); });
    RefreshLive();
}

void Node::RefreshLive() {
    // A hook may change the tree: work on copies.
    auto components = components_;
    for (const auto& c : components) {
        // Worked out anew for each component, because the hook of an earlier one may have
        // deactivated or destroyed the node.
        bool live = !c->destroyed_ && c->enabled_ && activeInHierarchy();
        if (live && !c->live_) {
            // Set before the hook: if OnEnable leads back into RefreshLive, the component already
            // counts as live and the hook does not run twice.
            c->live_ = true;
            Guarded("OnEnable", [&] { c->OnEnable(); });
        } else if (!live && c->live_) {
            c->live_ = false;
            Guarded("OnDisable", [&] { c->OnDisable(); });
        }
    }
    auto children = children_;
    for (const auto& child : children) {
        child->RefreshLive();
    }
}

void Node::Destroy() {
    if (destroyed_) {
        return;
    }
    auto self = shared_from_this();  // keeps the node alive while it goes
    // The hooks run while the node is still attached, so they can reach its parent and scene; the
    // links from above are cut afterwards.
    DestroyTree();
    if (auto p = parent()) {
        std::erase_if(p->children_, [this](const auto& c) { return c.get() == this; });
    } else if (auto s = scene()) {
        s->RemoveRoot(this);
    }
}

void Node::DestroyTree() {
    // Set before any hook, so a hook that calls Destroy on this node returns at once.
    destroyed_ = true;
    auto components = components_;
    for (const auto& c : components) {
        // A hook may have destroyed a child that is still in a copied list; this check keeps its
        // components from getting OnDestroy again.
        if (c->destroyed_) {
            continue;
        }
        if (c->live_) {
            c->live_ = false;
            Guarded("OnDisable", [&] { c->OnDisable(); });
        }
        c->destroyed_ = true;
        Guarded("OnDestroy", [&] { c->OnDestroy(); });
        SceneManager::Instance().StopRoutines(c.get());
    }
    auto children = children_;
    for (const auto& child : children) {
        child->DestroyTree();
    }
}

void Node::DontDestroyOnLoad() {
    // The whole tree is kept, because a child cannot outlive the parent that owns it in another
    // scene.
    auto root = Root();
    auto keep = SceneManager::Instance().persistentScene();
    if (root->destroyed_ || root->scene() == keep) {
        return;
    }
    if (auto s = root->scene()) {
        s->RemoveRoot(root.get());
    }
    keep->AddRoot(root);
}

void Node::SetSceneRecursive(const std::shared_ptr<Scene>& scene) {
    scene_ = scene;
    for (const auto& child : children_) {
        child->SetSceneRecursive(scene);
    }
}

// Appends live components with a node's own before those of its children. A destroyed node cuts
// off its whole subtree, while an inactive one is still included.
void Node::Collect(std::vector<std::shared_ptr<Component>>& out) const {
    if (destroyed_) {
        return;
    }
    for (const auto& c : components_) {
        if (!c->destroyed_) {
            out.push_back(c);
        }
    }
    for (const auto& child : children_) {
        child->Collect(out);
    }
}

std::shared_ptr<Node> Node::Root() {
    auto node = shared_from_this();
    while (auto p = node->parent()) {
        node = p;
    }
    return node;
}

}  // namespace diceboard::platform::scene
