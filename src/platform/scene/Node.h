#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"

namespace diceboard::platform::scene {

class Scene;

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

// A scene node: a name, a place in the tree of one scene, components. Nodes are
// owned by their parent or their scene; Destroy() takes a node and its
// children out at once.
class Node : public std::enable_shared_from_this<Node> {
  public:
    // A new root node in the active scene (in a scene builder: the scene being built).
    static std::shared_ptr<Node> Create(std::string name);

    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    Vector3 localPosition;
    Vector3 localScale{1, 1, 1};
    // Degrees about z, then x, then y, as the engine applies them.
    Vector3 localEulerAngles;

    // The place in the world: the local position carried through every parent's
    // position, rotation and scale.
    Vector3 position() const;
    // Moves the node to a world point by changing its local position; under a parent
    // whose scale is 0 on an axis no local position reaches it, and nothing changes.
    void set_position(Vector3 world);
    // The product of the scales of the node and its parents (rotation not regarded).
    Vector3 lossyScale() const;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    std::shared_ptr<Node> parent() const { return parent_.lock(); }
    // Moves the node under `parent` (none: a root of its scene).
    void SetParent(const std::shared_ptr<Node>& parent);
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    // A child by name, or by a path of names ("Icon/OnFloorIcon").
    std::shared_ptr<Node> FindChild(std::string_view path) const;

    std::shared_ptr<Scene> scene() const { return scene_.lock(); }

    template <class T, class... A>
    std::shared_ptr<T> AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<A>(args)...);
        Attach(component);
        return component;
    }
    template <class T>
    std::shared_ptr<T> GetComponent() const {
        for (const auto& c : components_) {
            if (auto t = std::dynamic_pointer_cast<T>(c); t && !c->IsDestroyed()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Destroys the node, its children and their components (OnDisable, OnDestroy).
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    // Keeps the node (its root) across scene loads.
    void DontDestroyOnLoad();

  private:
    friend class Component;
    friend class Scene;
    friend class SceneManager;

    explicit Node(std::string name) : name_(std::move(name)) {}

    void Attach(const std::shared_ptr<Component>& component);
    void DestroyTree();
    void SetSceneRecursive(const std::shared_ptr<Scene>& scene);
    void RefreshLive();
    void Collect(std::vector<std::shared_ptr<Component>>& out) const;
    std::shared_ptr<Node> Root();

    std::string name_;
    bool active_ = true;
    bool destroyed_ = false;
    std::weak_ptr<Node> parent_;
    std::weak_ptr<Scene> scene_;
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace diceboard::platform::scene
