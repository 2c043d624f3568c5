#pragma once

#include <memory>

#include "platform/scene/Routine.h"

namespace diceboard::platform::scene {

class Node;

// A behaviour attached to a node. The scene manager calls the hooks: Awake and
// OnEnable when it is added, Start before its first Update, then every frame
// FixedUpdate steps, Update and LateUpdate while it is enabled and its node is
// active, OnDisable/OnDestroy when it goes, and the application notifications.
class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The node it is attached to; empty once destroyed.
    std::shared_ptr<Node> node() const { return node_.lock(); }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, on an active node, not destroyed.
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    // Starts a routine owned by this component: it stops when the component is destroyed.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class Node;
    friend class SceneManager;

    std::weak_ptr<Node> node_;
    bool enabled_ = true;
    bool started_ = false;
    bool destroyed_ = false;
    // OnEnable has run without a matching OnDisable.
    bool live_ = false;
};

}  // namespace diceboard::platform::scene
