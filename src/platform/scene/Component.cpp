/*
 * Keeps a component's enabled flag and passes changes on to its node, and hands coroutines to the
 * SceneManager with the component as their owner.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"

namespace diceboard::platform::scene {

void Component::set_enabled(bool enabled) {
    // Setting the same value again does not trigger another refresh of the node.
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (auto n = node()) {
        n->RefreshLive();
    }
}

bool Component::isActiveAndEnabled() const {
    if (destroyed_ || !enabled_) {
        return false;
    }
    auto n = node();
    return n != nullptr && n->activeInHierarchy();
}

void Component::StartCoroutine(Routine routine) {
    if (destroyed_) {
        return;
    }
    // The weak reference names the owner without keeping it alive.
    SceneManager::Instance().StartRoutine(std::move(routine), weak_from_this());
}

void Component::StopAllCoroutines() {
    SceneManager::Instance().StopRoutines(this);
}

}  // namespace diceboard::platform::scene
