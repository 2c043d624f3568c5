/*
 * Keeps a container's child list, parent links and stage notices consistent. Insertions go through
 * AddChildAt and single removals through Detach, so a child leaves its old parent before it joins
 * a new one. Stage notices travel down the tree: on entry the object comes first, then its
 * children, then its transitions, and on leaving the order is reversed. Children are owned by the
 * list and point back weakly, so parent and child do not keep each other alive. Controllers drive
 * the visibility of children through display gears.
 */
#include "platform/uikit/UIComponent.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Transition.h"

namespace diceboard::platform::uikit {

UIComponent::UIComponent(ObjectKind kind) : UIObject(kind) {}

std::shared_ptr<UIObject> UIComponent::AddChild(const std::shared_ptr<UIObject>& child) {
    if (child != nullptr && child->parent_.lock().get() == this) {
        // Moving a child does not grow the list, so the top position is numChildren() - 1 here,
        // not numChildren() as for a new child.
        SetChildIndex(child, numChildren() - 1);
        return child;
    }
    return AddChildAt(child, numChildren());
}

std::shared_ptr<UIObject> UIComponent::AddChildAt(const std::shared_ptr<UIObject>& child,
                                                  int index) {
    if (child == nullptr) {
        return nullptr;
    }
    if (isDisposed() || child->isDisposed()) {
        Log::Warningf("AddChild: {} is disposed", isDisposed() ? "the component" : "the child");
        return nullptr;
    }
    // Walks from this component up to the root. If A holds B, adding A to B meets A on the way up
    // and is refused; otherwise the parent links would form a loop and walks like this one would
    // not end.
    for (std::shared_ptr<UIComponent> p = shared_from_this()->TryAs<UIComponent>(); p;
         p = p->parent()) {
        if (p.get() == child.get()) {
            Log::Error("AddChild: an object cannot be added under itself");
            return nullptr;
        }
    }
    // For a child already here the index is clamped by SetChildIndex, not refused, and no stage
    // notice is sent.
    if (child->parent_.lock().get() == this) {
        SetChildIndex(child, index);
        return child;
    }
    // Checked before the child leaves its old parent, so a refused call leaves it where it was.
    if (index < 0 || index > numChildren()) {
        Log::Errorf("AddChildAt: index {} out of range 0..{}", index, numChildren());
        return nullptr;
    }
    if (auto old = child->parent()) {
        old->RemoveChild(child, false);
    }
    children_.insert(children_.begin() + index, child);
    // The parent link is set before the stage notice, so handlers run by it already find the child
    // in its new place.
    child->parent_ = std::static_pointer_cast<UIComponent>(shared_from_this());
    if (onStage()) {
        child->HandleAddedToStage();
    }
    return child;
}

void UIComponent::Detach(size_t index) {
    // This reference keeps the child alive after the list drops it, and the stage state is read
    // before the parent link is cut.
    std::shared_ptr<UIObject> child = children_[index];
    bool wasOnStage = child->onStage();
    children_.erase(children_.begin() + static_cast<long>(index));
    child->parent_.reset();
    if (wasOnStage) {
        child->HandleRemovedFromStage();
    }
}

std::shared_ptr<UIObject> UIComponent::RemoveChild(const std::shared_ptr<UIObject>& child,
                                                   bool dispose) {
    int index = GetChildIndex(child);
    if (index < 0) {
        return nullptr;
    }
    return RemoveChildAt(index, dispose);
}

std::shared_ptr<UIObject> UIComponent::RemoveChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) {
        Log::Errorf("RemoveChildAt: index {} out of range 0..{}", index, numChildren() - 1);
        return nullptr;
    }
    std::shared_ptr<UIObject> child = children_[static_cast<size_t>(index)];
    Detach(static_cast<size_t>(index));
    if (dispose) {
        child->Dispose();
    }
    return child;
}

void UIComponent::RemoveChildren(bool dispose) {
    RemoveChildren(0, -1, dispose);
}

// Both ends are inclusive, and a negative or too large end means the last child. Each removal
// shifts the rest down, so the same index is removed every time: with five children, 1 to 3
// removes index 1 three times and leaves the first and the last. The size is checked again each
// round because handlers may remove children as well.
void UIComponent::RemoveChildren(int begin, int end, bool dispose) {
    if (end < 0 || end >= numChildren()) {
        end = numChildren() - 1;
    }
    for (int i = begin; i <= end && begin < numChildren(); ++i) {
        RemoveChildAt(begin, dispose);
    }
}

std::shared_ptr<UIObject> UIComponent::GetChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name == name) {
            return c;
        }
    }
    return nullptr;
}

std::shared_ptr<UIObject> UIComponent::GetChildAt(int index) const {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int UIComponent::GetChildIndex(const std::shared_ptr<UIObject>& child) const {
    auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void UIComponent::SetChildIndex(const std::shared_ptr<UIObject>& child, int index) {
    int old = GetChildIndex(child);
    if (old < 0) {
        Log::Error("SetChildIndex: not a child of this component");
        return;
    }
    // The upper bound is valid because a child was found, so the list is not empty. The index is
    // the final position, counted after the child is taken out: moving A to 2 in A B C D gives B C
    // A D.
    index = std::clamp(index, 0, numChildren() - 1);
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, child);
}

std::shared_ptr<Controller> UIComponent::GetController(std::string_view name) const {
    for (const auto& c : controllers_) {
        if (c->name == name) {
            return c;
        }
    }
    return nullptr;
}

std::shared_ptr<Controller> UIComponent::GetControllerAt(int index) const {
    if (index < 0 || index >= static_cast<int>(controllers_.size())) {
        return nullptr;
    }
    return controllers_[static_cast<size_t>(index)];
}

void UIComponent::AddController(const std::shared_ptr<Controller>& controller) {
    if (controller == nullptr) {
        return;
    }
    // shared_from_this needs a shared_ptr that already owns the component, so controllers cannot
    // be added from its constructor.
    controller->parent_ = std::static_pointer_cast<UIComponent>(shared_from_this());
    controllers_.push_back(controller);
}

void UIComponent::AddDisplayGear(const std::shared_ptr<UIObject>& child,
                                 std::string_view controller, std::vector<int> pages) {
    // The controller is looked up once, by name, so it has to be added before its gears; an
    // unknown name is ignored silently.
    auto ctrl = GetController(controller);
    if (child == nullptr || ctrl == nullptr) {
        return;
    }
    displayGears_.push_back({child, ctrl, std::move(pages)});
    displayGears_.back().Apply();
}

void UIComponent::DisplayGear::Apply() const {
    // A gear holds both ends weakly and does nothing once either is gone.
    auto shown = child.lock();
    auto ctrl = controller.lock();
    if (shown == nullptr || ctrl == nullptr) {
        return;
    }
    // With pages 0 and 2, page 1 hides the child; an empty page list hides it on every page.
    shown->set_visible(std::find(pages.begin(), pages.end(), ctrl->selectedIndex()) !=
                       pages.end());
}

void UIComponent::OnControllerChanged(Controller& controller) {
    for (const DisplayGear& gear : displayGears_) {
        if (gear.controller.lock().get() == &controller) {
            gear.Apply();
        }
    }
}

std::shared_ptr<Transition> UIComponent::GetTransition(std::string_view name) const {
    for (const auto& t : transitions_) {
        if (t->name == name) {
            return t;
        }
    }
    return nullptr;
}

void UIComponent::AddTransition(const std::shared_ptr<Transition>& transition) {
    if (transition == nullptr) {
        return;
    }
    transition->SetOwner(std::static_pointer_cast<UIComponent>(shared_from_this()));
    transitions_.push_back(transition);
}

void UIComponent::HandleAddedToStage() {
    UIObject::HandleAddedToStage();
    // Handlers may change the child list, so a copy is walked, and the parent check skips children
    // that an earlier handler took out.
    std::vector<std::shared_ptr<UIObject>> snapshot = children_;
    for (const auto& c : snapshot) {
        if (c->parent_.lock().get() == this) {
            c->HandleAddedToStage();
        }
    }
    for (const auto& t : std::vector(transitions_)) {
        t->OnOwnerAddedToStage();
    }
}

void UIComponent::HandleRemovedFromStage() {
    // Transitions are told first, while the children have not yet had their own notice from this
    // call.
    for (const auto& t : std::vector(transitions_)) {
        t->OnOwnerRemovedFromStage();
    }
    std::vector<std::shared_ptr<UIObject>> snapshot = children_;
    for (const auto& c : snapshot) {
        if (c->parent_.lock().get() == this) {
            c->HandleRemovedFromStage();
        }
    }
    UIObject::HandleRemovedFromStage();
}

void UIComponent::DisposeContent() {
    for (const auto& t : transitions_) {
        t->OnOwnerDisposed();
    }
    std::vector<std::shared_ptr<UIObject>> snapshot;
    // The list is emptied before any child is disposed, so code run by a child's Dispose finds no
    // half-destroyed siblings here. The parent link is cut first for the same reason.
    snapshot.swap(children_);
    for (const auto& c : snapshot) {
        c->parent_.reset();
        c->Dispose();
    }
    // Dropping the listeners ends their subscriptions even if someone else still holds the
    // controller.
    for (const auto& c : controllers_) {
        c->onChanged.Clear();
    }
}

}  // namespace diceboard::platform::uikit
