#pragma once

#include <memory>
#include <typeinfo>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "shell/TypeNames.h"

namespace diceboard {

// A singleton that is an engine component, on a scene node named after the
// type ("GameManager") that survives scene loads. When the node has been
// destroyed, the next Instance() builds a new node and component.
// OnInstanceCreate runs while the component is created, before Instance() has
// stored it (so it must not read Instance()); OnInstanceDestroy when it is
// destroyed. A derived class that overrides Awake or OnDestroy calls the base.
template <class T>
class MonoSingletonTemplate : public platform::scene::Component {
  public:
    static T& Instance() {
        std::shared_ptr<T> current = _instance.lock();
        if (current == nullptr || current->IsDestroyed()) {
            auto node = platform::scene::Node::Create(ShortTypeName(typeid(T)));
            current = node->template AddComponent<T>();
            _instance = current;
            node->DontDestroyOnLoad();
        }
        return *current;  // owned by its node
    }

    virtual void OnInstanceCreate() {}
    virtual void OnInstanceDestroy() {}

  protected:
    MonoSingletonTemplate() = default;

    void Awake() override { OnInstanceCreate(); }
    void OnDestroy() override {
        OnInstanceDestroy();
        if (_instance.lock().get() == this) {
            _instance.reset();
        }
    }

  private:
    inline static std::weak_ptr<T> _instance;
};

}  // namespace diceboard
