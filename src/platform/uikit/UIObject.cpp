/*
 * Implements what all objects of the toolkit share: geometry, size relations, coordinate
 * conversion, tweens, events, checked casts and disposal. A size change runs from SetSize to the
 * object's own OnSizeChanged, then to its dependents, whose ApplyRelation calls SetSize in turn.
 * Links to parents, relation targets and dependents are weak, so each use locks them first and
 * copes with objects that have gone. Many methods call shared_from_this(), so an object must
 * already be held by a std::shared_ptr when they run.
 */
#include "platform/uikit/UIObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/uikit/Tweens.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComboBox.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UIRuntime.h"
#include "platform/uikit/UIShape.h"
#include "platform/uikit/UITextInput.h"

namespace diceboard::platform::uikit {

UIObject::UIObject(ObjectKind kind) : kind_(kind) {}

UIObject::~UIObject() = default;

std::string UIObject::resourceURL() const {
    if (packageName_.empty() || resourceName_.empty()) {
        return {};
    }
    return "ui://" + packageName_ + "/" + resourceName_;
}

void UIObject::SetResource(std::string package, std::string resource) {
    packageName_ = std::move(package);
    resourceName_ = std::move(resource);
}

void UIObject::SetXY(double x, double y) {
    x_ = x;
    y_ = y;
}

// Negative sizes become 0, and an unchanged size stops here without telling anyone. The new size
// is stored before the calls below, because ApplyRelation reads it from this object.
void UIObject::SetSize(double width, double height) {
    width = std::max(0.0, width);
    height = std::max(0.0, height);
    if (width == width_ && height == height_) {
        return;
    }
    double oldW = width_;
    double oldH = height_;
    width_ = width;
    height_ = height;
    OnSizeChanged();
    NotifyDependents(oldW, oldH);
}

void UIObject::SetScale(double sx, double sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}

void UIObject::set_alpha(double v) {
    alpha_ = std::clamp(v, 0.0, 1.0);
}

// Overwrites both flags, so enabling an object also undoes an earlier set_grayed(true) or
// set_touchable(false).
void UIObject::set_enabled(bool v) {
    grayed_ = !v;
    touchable_ = v;
}

void UIObject::RemoveFromParent() {
    if (auto p = parent()) {
        p->RemoveChild(shared_from_this(), false);
    }
}

// Climbs to the topmost ancestor and compares it with the root. The root itself counts as on
// stage, and while there is no root nothing does.
bool UIObject::onStage() const {
    const UIObject* top = this;
    std::shared_ptr<UIComponent> p = parent_.lock();
    while (p != nullptr) {
        top = p.get();
        p = p->parent_.lock();
    }
    auto root = UIRuntime::Get().rootIfAny();
    return root != nullptr && top == root.get();
}

void UIObject::Dispose() {
    if (disposed_) {
        return;
    }
    // Keep the object alive to the end even if its parent held the last handle.
    auto self = shared_from_this();
    RemoveFromParent();
    // Set before the content goes, so that a Dispose() call arriving from DisposeContent() returns
    // at once.
    disposed_ = true;
    DisposeContent();
    Tweens::Instance().Kill(this);
    for (EventListener* l :
         {&onClick, &onTouchBegin, &onTouchEnd, &onChanged, &onAddedToStage, &onRemovedFromStage}) {
        // Handlers may have captured a handle to this object, which would keep it alive for as
        // long as they stay registered.
        l->Clear();
    }
    // The objects this one followed forget it: an expired entry would keep the memory of
    // a shared object alive, so a screen that opens windows without end would grow.
    for (const Relation& r : relations_) {
        if (auto target = r.target.lock()) {
            target->ForgetDependent(this);
        }
    }
    relations_.clear();
    dependents_.clear();
}

void UIObject::ForgetDependent(const UIObject* dependent) {
    // Every match goes, not just the first, because an object has one entry for each relation type
    // it was tied by.
    std::erase_if(dependents_, [dependent](const std::weak_ptr<UIObject>& w) {
        auto d = w.lock();
        return d == nullptr || d.get() == dependent;
    });
}

void UIObject::AddRelation(const std::shared_ptr<UIObject>& target, RelationType type) {
    if (target == nullptr || target.get() == this) {
        return;
    }
    for (const Relation& r : relations_) {
        if (r.target.lock() == target && r.type == type) {
            return;
        }
    }
    // The target's present size is the starting point, so making a relation changes nothing by
    // itself and only later changes count.
    relations_.push_back(Relation{target, type, target->width(), target->height()});
    // Dependents destroyed without Dispose() go here, so the list holds the live ones.
    std::erase_if(target->dependents_, [](const auto& w) { return w.expired(); });
    target->dependents_.push_back(weak_from_this());
}

void UIObject::RemoveRelation(const std::shared_ptr<UIObject>& target, RelationType type) {
    std::erase_if(relations_,
                  [&](const Relation& r) { return r.type == type && r.target.lock() == target; });
}

void UIObject::NotifyDependents(double oldWidth, double oldHeight) {
    std::erase_if(dependents_, [](const auto& w) { return w.expired(); });
    // Works on a copy because ApplyRelation can run code that adds or removes dependents, which
    // would invalidate the loop. Each entry is locked only when its turn comes, so one destroyed
    // or disposed along the way is skipped.
    std::vector<std::weak_ptr<UIObject>> snapshot = dependents_;
    for (const auto& weak : snapshot) {
        if (auto d = weak.lock(); d != nullptr && !d->isDisposed()) {
            d->ApplyRelation(*this, oldWidth, oldHeight);
        }
    }
}

// Measures the change from the size recorded in each relation, not from the old size passed in. An
// object 50 wide whose target went from a recorded 200 to 260 becomes 110 wide. An object listed
// twice by its target is called twice, but the second call finds no difference left.
void UIObject::ApplyRelation(const UIObject& target, double, double) {
    double w = width_;
    double h = height_;
    for (Relation& r : relations_) {
        if (r.target.lock().get() != &target) {
            continue;
        }
        double dw = target.width() - r.targetWidth;
        double dh = target.height() - r.targetHeight;
        if (r.type == RelationType::Size || r.type == RelationType::Width) {
            w += dw;
        }
        if (r.type == RelationType::Size || r.type == RelationType::Height) {
            h += dh;
        }
        // Recorded before SetSize() below, which can set off further notifications; the same
        // change must not be added again.
        r.targetWidth = target.width();
        r.targetHeight = target.height();
    }
    SetSize(w, h);
}

// Copies the root's size once; to follow later changes the object also needs a relation to the
// root.
void UIObject::MakeFullScreen() {
    auto root = UIRuntime::Get().root();
    SetSize(root->width(), root->height());
}

void UIObject::Center() {
    std::shared_ptr<UIObject> p = parent();
    if (p == nullptr) {
        p = UIRuntime::Get().root();
    }
    // Rounds down to whole units: an object 100 wide in a parent of 375 goes to 137, not 137.5,
    // and one 125 wide in a parent of 100 goes to -13. Scale is not taken into account.
    SetXY(std::floor((p->width() - width_) / 2), std::floor((p->height() - height_) / 2));
}

// At each level the point is scaled, moved by the object's position, then shifted by the parent's
// content offset. For example, x 10 in an object at 20 with scale 2 gives 40; a parent list
// scrolled by 30 makes it 10, and that list's own position of 50 makes it 60.
Vector2 UIObject::LocalToGlobal(Vector2 point) const {
    const UIObject* o = this;
    std::shared_ptr<UIComponent> hold;
    while (o != nullptr) {
        point.x = point.x * o->scaleX_ + o->x_;
        point.y = point.y * o->scaleY_ + o->y_;
        // Keeps the parent alive while the raw pointer o refers to it.
        hold = o->parent_.lock();
        if (hold != nullptr) {
            Vector2 offset = hold->contentOffset();
            point.x += offset.x;
            point.y += offset.y;
        }
        o = hold.get();
    }
    return point;
}

// Undoes LocalToGlobal, so the chain is collected upwards and then walked from the top down, with
// the steps of each level reversed. In the example there, 60 less 50 is 10, adding the scroll of
// 30 gives 40, and (40 - 20) / 2 is 10 again.
Vector2 UIObject::GlobalToLocal(Vector2 point) const {
    std::vector<const UIObject*> chain;
    std::vector<std::shared_ptr<UIComponent>> hold;
    for (const UIObject* o = this; o != nullptr;) {
        chain.push_back(o);
        hold.push_back(o->parent_.lock());
        o = hold.back().get();
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const UIObject* o = *it;
        if (auto p = o->parent_.lock()) {
            Vector2 offset = p->contentOffset();
            point.x -= offset.x;
            point.y -= offset.y;
        }
        // A scale of 0 cannot be undone; it is treated as 1 to avoid dividing by zero.
        point.x = (point.x - o->x_) / (o->scaleX_ == 0 ? 1 : o->scaleX_);
        point.y = (point.y - o->y_) / (o->scaleY_ == 0 ? 1 : o->scaleY_);
    }
    return point;
}

// Goes through stage coordinates, so the two objects need no common parent below the stage.
Vector2 UIObject::TransformPoint(Vector2 point, const std::shared_ptr<UIObject>& target) const {
    Vector2 global = LocalToGlobal(point);
    std::shared_ptr<UIObject> t = target;
    if (t == nullptr) {
        t = UIRuntime::Get().root();
    }
    return t->GlobalToLocal(global);
}

// One tween runs from 0 to 1 and drives both coordinates: from x 100 to 300, a value of 0.25 gives
// 150. The start is fixed when the tween is made. The callback holds only a weak handle, so it
// does not itself keep the object alive.
std::shared_ptr<Tweener> UIObject::TweenMove(Vector2 end, double duration) {
    Vector2 start = xy();
    std::weak_ptr<UIObject> weak = weak_from_this();
    return Tweens::Instance()
        .To(0, 1, duration)
        ->SetTarget(shared_from_this())
        ->OnUpdate([weak, start, end](Tweener& t) {
            if (auto o = weak.lock()) {
                double k = t.value();
                o->SetXY(start.x + (end.x - start.x) * k, start.y + (end.y - start.y) * k);
            }
        });
}

std::shared_ptr<Tweener> UIObject::TweenMoveX(double end, double duration) {
    // The present y serves as both start and end, so each step writes y as well as x.
    return TweenMove({end, y_}, duration);
}

std::shared_ptr<Tweener> UIObject::TweenMoveY(double end, double duration) {
    std::weak_ptr<UIObject> weak = weak_from_this();
    return Tweens::Instance()
        .To(y_, end, duration)
        ->SetTarget(shared_from_this())
        ->OnUpdate([weak](Tweener& t) {
            if (auto o = weak.lock()) {
                o->set_y(t.value());
            }
        });
}

std::shared_ptr<Tweener> UIObject::TweenFade(double end, double duration) {
    std::weak_ptr<UIObject> weak = weak_from_this();
    return Tweens::Instance()
        .To(alpha_, end, duration)
        ->SetTarget(shared_from_this())
        ->OnUpdate([weak](Tweener& t) {
            if (auto o = weak.lock()) {
                o->set_alpha(t.value());
            }
        });
}

EventListener* UIObject::FindListener(std::string_view type) {
    // Dispose() goes through the same set of listeners; a new one has to be added in both places.
    for (EventListener* l :
         {&onClick, &onTouchBegin, &onTouchEnd, &onChanged, &onAddedToStage, &onRemovedFromStage}) {
        if (l->type() == type) {
            return l;
        }
    }
    return nullptr;
}

bool UIObject::DispatchEvent(std::string_view type, std::any data) {
    if (disposed_) {
        return false;
    }
    EventListener* l = FindListener(type);
    if (l == nullptr) {
        Log::Warningf("DispatchEvent: no event \"{}\" on {}", type, name);
        return false;
    }
    // A handler may drop the last outside handle to the object; this one keeps it alive until the
    // call returns.
    auto self = shared_from_this();
    if (l == &onClick) {
        // A button's own reaction to a click comes first, as with a real tap.
        OnTapped();
        // The object's own reaction may have disposed it and cleared its listeners. The click
        // still counts as handled.
        if (disposed_) {
            return true;
        }
    }
    EventContext ctx;
    ctx.type = l->type();
    ctx.sender = self;
    ctx.initiator = self;
    ctx.data = std::move(data);
    return l->Call(ctx);
}

void UIObject::HandleAddedToStage() {
    EventContext ctx;
    ctx.type = onAddedToStage.type();
    ctx.sender = shared_from_this();
    ctx.initiator = ctx.sender;
    onAddedToStage.Call(ctx);
}

void UIObject::HandleRemovedFromStage() {
    EventContext ctx;
    ctx.type = onRemovedFromStage.type();
    ctx.sender = shared_from_this();
    ctx.initiator = ctx.sender;
    onRemovedFromStage.Call(ctx);
}

void UIObject::ThrowCast(const char* wanted) const {
    int status = 0;
    char* readable = abi::__cxa_demangle(wanted, nullptr, nullptr, &status);
    // Falls back to the raw type name when it cannot be made readable. The text is copied because
    // the buffer, which came from malloc, is released on the next line.
    std::string type = status == 0 && readable != nullptr ? readable : wanted;
    std::free(readable);
    if (size_t colon = type.rfind("::"); colon != std::string::npos) {
        // Leaves the last part of the name, so "diceboard::platform::uikit::UIList" is reported as
        // "UIList".
        type = type.substr(colon + 2);
    }
    throw InvalidCastError("object \"" + name + "\" (" + std::string(ObjectKindName(kind_)) +
                           ") is not a " + type);
}

// These casts are defined here because a dynamic cast needs the complete class, and the header
// only declares the names.
std::shared_ptr<UIComponent> UIObject::asCom() {
    return As<UIComponent>();
}
std::shared_ptr<UIButton> UIObject::asButton() {
    return As<UIButton>();
}
std::shared_ptr<UIProgressBar> UIObject::asProgress() {
    return As<UIProgressBar>();
}
std::shared_ptr<UIComboBox> UIObject::asComboBox() {
    return As<UIComboBox>();
}
std::shared_ptr<UIList> UIObject::asList() {
    return As<UIList>();
}
std::shared_ptr<UITextField> UIObject::asTextField() {
    return As<UITextField>();
}
std::shared_ptr<UITextInput> UIObject::asTextInput() {
    return As<UITextInput>();
}
std::shared_ptr<UILoader> UIObject::asLoader() {
    return As<UILoader>();
}
std::shared_ptr<UIAnimationLoader> UIObject::asAnimationLoader() {
    return As<UIAnimationLoader>();
}
std::shared_ptr<UIShape> UIObject::asGraph() {
    return As<UIShape>();
}
std::shared_ptr<UIImage> UIObject::asImage() {
    return As<UIImage>();
}

}  // namespace diceboard::platform::uikit
