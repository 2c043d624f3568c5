#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/UIObject.h"
#include "ui/LayerEnum.h"

namespace diceboard {

class Component;

// Base of every generated view and hand-written window. A view wraps one toolkit
// object (its view object), binds the object's named children in Awake and
// releases them in Dispose. Views are held by std::shared_ptr.
class FUI : public std::enable_shared_from_this<FUI> {
  public:
    FUI() = default;
    virtual ~FUI() = default;
    FUI(const FUI&) = delete;
    FUI& operator=(const FUI&) = delete;

    // The window kind the window manager opened the view with (0 plain, 1 several
    // instances, 2 modal with matte, 3 modal with matte and centred).
    int panelType = 0;
    // Set once the window's opening transition has finished (at once without one).
    bool isFinish = false;
    // The view's root object in the toolkit; the derived view sets it in Awake.
    std::shared_ptr<platform::uikit::UIObject> NodeGO;
    LayerEnum layer = LayerEnum::None;
    // The components attached to the view, in attachment order.
    std::vector<std::shared_ptr<Component>> comList;
    bool isMask = false;
    // The window's matte (a MaskComponent), or empty.
    std::shared_ptr<FUI> maskNode;

    // Registry of views by their view object's own name, shared by all views.
    static std::map<std::string, std::shared_ptr<FUI>, std::less<>> children;

    virtual void Awake(std::shared_ptr<platform::uikit::UIObject> go);
    virtual void Dispose();

    // Builds a T, wakes it with the object and registers it when its name is new.
    template <class T>
    static std::shared_ptr<T> Create(std::shared_ptr<platform::uikit::UIObject> go) {
        auto view = std::make_shared<T>();
        view->Awake(go);
        Register(go, view);
        return view;
    }

    // The view registered under the name as T; nullptr when absent. An entry of
    // another class throws platform::uikit::InvalidCastError.
    template <class T>
    static std::shared_ptr<T> Get(std::string_view name) {
        return CastView<T>(Lookup(name), name);
    }

    template <class T>
    std::shared_ptr<T> AddComponent() {
        auto component = std::make_shared<T>();
        Attach(component);
        return component;
    }

    // Places the window on a layer; for flag > 1 it gets a matte first.
    void SetLayer(LayerEnum layer, int flag);
    void SetMaskFullScreen(bool isXY);
    // Closes the window through the window manager.
    void RemoveSelf();

    // Builds the matte view for a modal window ("BlackMatte" of the Common package),
    // opened through the window manager; installed by the views layer at start-up.
    using MatteFactory = std::shared_ptr<FUI> (*)();
    static void SetMatteFactory(MatteFactory factory);
    // What the matte does when shown (level 1 plays its "showMatte").
    virtual void ShowMatteFun(int maskLv) { (void)maskLv; }

  protected:
    static void Register(const std::shared_ptr<platform::uikit::UIObject>& go,
                         const std::shared_ptr<FUI>& view);
    static std::shared_ptr<FUI> Lookup(std::string_view name);
    template <class T>
    static std::shared_ptr<T> CastView(const std::shared_ptr<FUI>& view, std::string_view name);
    void Attach(const std::shared_ptr<Component>& component);
};

// A behaviour piece attached to a view.
class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;
    virtual void Awake() {}
    virtual void Dispose() {}

    void SetOwner(const std::shared_ptr<FUI>& owner) { _owner = owner; }
    // The owner as T; nullptr without an owner; another class throws InvalidCastError.
    template <class T>
    std::shared_ptr<T> GetOwner() const;

  protected:
    std::weak_ptr<FUI> _owner;
};

}  // namespace diceboard

#include "ui/FUI.inl"
