#include "platform/scene/Node.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/scene/Guarded.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace diceboard::platform::scene {
std::shared_ptr<Node> Node::Create(std::string name) {
    return SceneManager::Instance().creationScene()->CreateNode(std::move(name));
}

Node::~Node() = default;

bool Node::activeInHierarchy() const {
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
    for (auto p = parent; p != nullptr; p = p->parent()) {
        if (p.get() == this) {
            Log::Errorf("[scene] cannot move node {} below itself", name_);
            return;
        }
    }
    auto self = shared_from_this();
    if (auto old = this->parent()) {
        std::erase_if(old->children_, [this](const auto& c) { return c.get() == this; });
    } else if (auto s = scene()) {
        s->RemoveRoot(this);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(self);
        SetSceneRecursive(parent->scene());
    } else if (auto s = scene()) {
        s->AddRoot(self);
    }
    RefreshLive();
}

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
    component->node_ = weak_from_this();
    components_.push_back(component);
    if (destroyed_) {
        component->destroyed_ = true;
        return;
    }
    Guarded("Awake", [&] { component->Awake(); });
    RefreshLive();
}

void Node::RefreshLive() {
    // A hook may change the tree: work on copies.
    auto components = components_;
    for (const auto& c : components) {
        bool live = !c->destroyed_ && c->enabled_ && activeInHierarchy();
        if (live && !c->live_) {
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
    DestroyTree();
    if (auto p = parent()) {
        std::erase_if(p->children_, [this](const auto& c) { return c.get() == this; });
    } else if (auto s = scene()) {
        s->RemoveRoot(this);
    }
}

void Node::DestroyTree() {
    destroyed_ = true;
    auto components = components_;
    for (const auto& c : components) {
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
