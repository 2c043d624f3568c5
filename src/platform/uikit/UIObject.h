#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/EventListener.h"
#include "platform/uikit/InvalidCastError.h"
#include "platform/uikit/ObjectKind.h"
#include "platform/uikit/Vector2.h"

namespace diceboard::platform::uikit {

class UIComponent;
class UIButton;
class UIProgressBar;
class UIComboBox;
class UIList;
class UITextField;
class UITextInput;
class UILoader;
class UIAnimationLoader;
class UIShape;
class UIImage;
class Tweener;

enum class RelationType { Size, Width, Height };

// Every object of the toolkit. Held by std::shared_ptr; a parent owns its children. A
// handle stays valid after Dispose(): the object then reports isDisposed(), has no
// parent and no children, and ignores changes to its tree.
class UIObject : public std::enable_shared_from_this<UIObject> {
  public:
    explicit UIObject(ObjectKind kind);
    virtual ~UIObject();
    UIObject(const UIObject&) = delete;
    UIObject& operator=(const UIObject&) = delete;

    ObjectKind kind() const { return kind_; }

    // The child name inside its parent component; empty for objects created on their own.
    std::string name;
    // A value of the user's.
    std::any data;

    // The package item the object was built from ("Common", "Box"); empty for plain leaves.
    const std::string& packageName() const { return packageName_; }
    const std::string& resourceName() const { return resourceName_; }
    std::string resourceURL() const;

    double x() const { return x_; }
    double y() const { return y_; }
    void set_x(double v) { SetXY(v, y_); }
    void set_y(double v) { SetXY(x_, v); }
    virtual void SetXY(double x, double y);
    Vector2 xy() const { return {x_, y_}; }

    double width() const { return width_; }
    double height() const { return height_; }
    void set_width(double v) { SetSize(v, height_); }
    void set_height(double v) { SetSize(width_, v); }
    void SetSize(double width, double height);

    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void set_scaleX(double v) { scaleX_ = v; }
    void set_scaleY(double v) { scaleY_ = v; }
    void SetScale(double sx, double sy);
    double rotation() const { return rotation_; }
    void set_rotation(double degrees) { rotation_ = degrees; }
    double alpha() const { return alpha_; }
    void set_alpha(double v);

    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    bool touchable() const { return touchable_; }
    void set_touchable(bool v) { touchable_ = v; }
    bool grayed() const { return grayed_; }
    void set_grayed(bool v) { grayed_ = v; }
    // Disabled means grayed and not touchable.
    bool enabled() const { return !grayed_ && touchable_; }
    void set_enabled(bool v);

    std::shared_ptr<UIComponent> parent() const { return parent_.lock(); }
    void RemoveFromParent();
    // True when the object hangs, through its parents, under the root.
    bool onStage() const;

    bool isDisposed() const { return disposed_; }
    // Destroys the object and everything under it; a second call does nothing.
    virtual void Dispose();

    // Size ties: when the target's size changes, this object's size changes by as much.
    void AddRelation(const std::shared_ptr<UIObject>& target, RelationType type);
    void RemoveRelation(const std::shared_ptr<UIObject>& target, RelationType type);
    // How many objects follow this one by a relation (those that have gone are not kept).
    std::size_t dependentCount() const { return dependents_.size(); }
    // The size of the root.
    void MakeFullScreen();
    // Centres the object on its parent (the root when it has none).
    void Center();

    // Between this object's coordinates and the stage's (screen) coordinates. Position
    // and scale count; rotation and pivots are not modelled.
    Vector2 LocalToGlobal(Vector2 point) const;
    Vector2 GlobalToLocal(Vector2 point) const;
    // A point of this object's coordinates in `target`'s (the root's when null).
    Vector2 TransformPoint(Vector2 point, const std::shared_ptr<UIObject>& target) const;

    // Tweens bound to this object: killed with it.
    std::shared_ptr<Tweener> TweenMove(Vector2 end, double duration);
    std::shared_ptr<Tweener> TweenMoveX(double end, double duration);
    std::shared_ptr<Tweener> TweenMoveY(double end, double duration);
    std::shared_ptr<Tweener> TweenFade(double end, double duration);

    EventListener onClick{"onClick"};
    EventListener onTouchBegin{"onTouchBegin"};
    EventListener onTouchEnd{"onTouchEnd"};
    EventListener onChanged{"onChanged"};
    EventListener onAddedToStage{"onAddedToStage"};
    EventListener onRemovedFromStage{"onRemovedFromStage"};

    // The listener of that event name; nullptr when this kind of object has none.
    virtual EventListener* FindListener(std::string_view type);
    // Runs the listeners of the named event on this object only (no bubbling, no input
    // checks); "onClick" also runs the object's own reaction (a button's toggle). False
    // when the object has no such event, is disposed or nobody listens.
    bool DispatchEvent(std::string_view type, std::any data = {});

    // Casts; a wrong kind throws InvalidCastError. Try* give nullptr instead.
    template <class T>
    std::shared_ptr<T> As() {
        auto out = std::dynamic_pointer_cast<T>(shared_from_this());
        if (!out) {
            ThrowCast(typeid(T).name());
        }
        return out;
    }
    template <class T>
    std::shared_ptr<T> TryAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    std::shared_ptr<UIComponent> asCom();
    std::shared_ptr<UIButton> asButton();
    std::shared_ptr<UIProgressBar> asProgress();
    std::shared_ptr<UIComboBox> asComboBox();
    std::shared_ptr<UIList> asList();
    std::shared_ptr<UITextField> asTextField();
    std::shared_ptr<UITextInput> asTextInput();
    std::shared_ptr<UILoader> asLoader();
    std::shared_ptr<UIAnimationLoader> asAnimationLoader();
    std::shared_ptr<UIShape> asGraph();
    std::shared_ptr<UIImage> asImage();

    // For the package builder.
    void SetResource(std::string package, std::string resource);

  protected:
    // A tap reached the object (before its click listeners run).
    virtual void OnTapped() {}
    virtual void OnSizeChanged() {}
    // The object (or an ancestor) was added to or taken off the stage.
    virtual void HandleAddedToStage();
    virtual void HandleRemovedFromStage();
    // Releases what the kind holds; Dispose() calls it once, after the object left its parent.
    virtual void DisposeContent() {}

  private:
    friend class UIComponent;
    friend class UIRuntime;

    struct Relation {
        std::weak_ptr<UIObject> target;
        RelationType type;
        double targetWidth;
        double targetHeight;
    };

    [[noreturn]] void ThrowCast(const char* wanted) const;
    void NotifyDependents(double oldWidth, double oldHeight);
    void ApplyRelation(const UIObject& target, double oldWidth, double oldHeight);
    // Drops `dependent` and every dependent that has gone from this object's list.
    void ForgetDependent(const UIObject* dependent);

    ObjectKind kind_;
    std::string packageName_;
    std::string resourceName_;
    double x_ = 0, y_ = 0;
    double width_ = 0, height_ = 0;
    double scaleX_ = 1, scaleY_ = 1;
    double rotation_ = 0;
    double alpha_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    bool grayed_ = false;
    bool disposed_ = false;
    std::weak_ptr<UIComponent> parent_;
    std::vector<Relation> relations_;
    std::vector<std::weak_ptr<UIObject>> dependents_;
};

}  // namespace diceboard::platform::uikit
