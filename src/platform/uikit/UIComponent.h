#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/uikit/UIObject.h"

namespace diceboard::platform::uikit {

class Controller;
class Transition;

// An object with children (in display order: later children draw above earlier ones),
// named controllers and named transitions.
class UIComponent : public UIObject {
  public:
    UIComponent() : UIComponent(ObjectKind::Component) {}
    explicit UIComponent(ObjectKind kind);

    // The empty area catches touches.
    bool opaque = true;
    // Draw-call batching of the container; no effect headless.
    bool batching = false;

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<UIObject>>& children() const { return children_; }

    // Adds on top; a child that is already here moves to the top; a child of another
    // parent leaves that parent first. Returns the child, nullptr when refused.
    std::shared_ptr<UIObject> AddChild(const std::shared_ptr<UIObject>& child);
    std::shared_ptr<UIObject> AddChildAt(const std::shared_ptr<UIObject>& child, int index);
    // Takes the child out; with dispose, destroys it too.
    std::shared_ptr<UIObject> RemoveChild(const std::shared_ptr<UIObject>& child,
                                          bool dispose = false);
    std::shared_ptr<UIObject> RemoveChildAt(int index, bool dispose = false);
    void RemoveChildren(bool dispose = false);
    void RemoveChildren(int begin, int end, bool dispose);

    // The first child of that name in display order; nullptr when none.
    std::shared_ptr<UIObject> GetChild(std::string_view name) const;
    // nullptr outside 0 .. numChildren-1.
    std::shared_ptr<UIObject> GetChildAt(int index) const;
    int GetChildIndex(const std::shared_ptr<UIObject>& child) const;
    void SetChildIndex(const std::shared_ptr<UIObject>& child, int index);

    std::shared_ptr<Controller> GetController(std::string_view name) const;
    std::shared_ptr<Controller> GetControllerAt(int index) const;
    const std::vector<std::shared_ptr<Controller>>& controllers() const { return controllers_; }
    void AddController(const std::shared_ptr<Controller>& controller);
    // A display gear: `child` is shown only while the controller of that name is on one
    // of `pages`, and hidden on the others; applied now and at every page change, silent
    // ones included. A later set_visible holds until the next change.
    void AddDisplayGear(const std::shared_ptr<UIObject>& child, std::string_view controller,
                        std::vector<int> pages);

    // Where the children's origin lies in this component's coordinates (a scrolled list
    // moves its items by its scroll position).
    virtual Vector2 contentOffset() const { return {}; }

    std::shared_ptr<Transition> GetTransition(std::string_view name) const;
    const std::vector<std::shared_ptr<Transition>>& transitions() const { return transitions_; }
    void AddTransition(const std::shared_ptr<Transition>& transition);

  protected:
    void HandleAddedToStage() override;
    void HandleRemovedFromStage() override;
    void DisposeContent() override;
    // Called after a controller of this component changed page; applies its display gears.
    virtual void OnControllerChanged(Controller& controller);

  private:
    friend class Controller;

    void Detach(size_t index);
    struct DisplayGear {
        std::weak_ptr<UIObject> child;
        std::weak_ptr<Controller> controller;
        std::vector<int> pages;
        void Apply() const;
    };

    std::vector<std::shared_ptr<UIObject>> children_;
    std::vector<std::shared_ptr<Controller>> controllers_;
    std::vector<std::shared_ptr<Transition>> transitions_;
    std::vector<DisplayGear> displayGears_;
};

// The component's first child of that name as T; nullptr without a component, without
// such a child, or when the child is of another kind.
template <class T>
std::shared_ptr<T> ChildAs(const std::shared_ptr<UIComponent>& com, std::string_view name) {
    auto child = com ? com->GetChild(name) : nullptr;
    return child ? child->template TryAs<T>() : nullptr;
}

}  // namespace diceboard::platform::uikit
