/*
 * Keeps one toolkit instance in a static slot and drives it from outside: Update delivers queued
 * objects and advances time, the touch methods feed events into the object tree. Click is built
 * from TouchBegin, TouchEnd and Tap, each checking CanTouch first where listeners may have changed
 * the tree. Reset shuts the old instance down while it still sits in the slot, then replaces it.
 */
#include "platform/uikit/UIRuntime.h"

#include "platform/core/Log.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UITextInput.h"

namespace diceboard::platform::uikit {

namespace {

std::unique_ptr<UIRuntime>& Slot() {
    static std::unique_ptr<UIRuntime> slot;
    return slot;
}

}  // namespace

UIRuntime::UIRuntime() = default;

UIRuntime::~UIRuntime() = default;

UIRuntime& UIRuntime::Get() {
    std::unique_ptr<UIRuntime>& slot = Slot();
    if (slot == nullptr) {
        slot = std::make_unique<UIRuntime>();
    }
    return *slot;
}

void UIRuntime::Reset() {
    std::unique_ptr<UIRuntime>& slot = Slot();
    if (slot != nullptr) {
        // The old runtime must still be in the slot here: UIRoot::Dispose asks Get().IsResetting()
        // and returns without disposing unless it sees true.
        slot->Shutdown();
    }
    slot = std::make_unique<UIRuntime>();
}

void UIRuntime::Shutdown() {
    resetting_ = true;
    // Dropped before any object is disposed, so these callbacks will not run.
    pending_.clear();
    if (root_ != nullptr) {
        root_->Dispose();
    }
    timers_.Clear();
    tweens_.Clear();
    packages_.clear();
    onKeyDown.Clear();
}

std::shared_ptr<UIRoot> UIRuntime::root() {
    if (root_ == nullptr) {
        root_ = std::make_shared<UIRoot>();
    }
    return root_;
}

void UIRuntime::Update(double realDeltaSeconds) {
    if (realDeltaSeconds < 0) {
        realDeltaSeconds = 0;
    }
    std::vector<AsyncCreate> due;
    // Taking the list out first lets a callback add to pending_ without disturbing this loop; such
    // additions wait for the next Update.
    due.swap(pending_);
    for (AsyncCreate& a : due) {
        std::shared_ptr<UIObject> obj = UIPackage::CreateObject(a.package, a.component);
        a.callback(obj);
    }
    timers_.Update(realDeltaSeconds);
    tweens_.Update(realDeltaSeconds);
}

bool UIRuntime::CanTouch(const std::shared_ptr<UIObject>& target) const {
    if (target == nullptr || target->isDisposed() || root_ == nullptr || !target->onStage()) {
        return false;
    }
    // Starts at the target itself, so one hidden, untouchable or grayed ancestor is enough to
    // refuse the touch.
    for (std::shared_ptr<UIObject> o = target; o != nullptr; o = o->parent()) {
        if (o->isDisposed() || !o->visible() || !o->touchable() || o->grayed()) {
            return false;
        }
    }
    return true;
}

bool UIRuntime::Tap(const std::shared_ptr<UIObject>& target, Phase phase) {
    EventContext ctx;
    ctx.initiator = target;
    // A pointer to member picks the listener once, and the loop below then reads the same one from
    // each object on the way up.
    EventListener UIObject::*member = phase == Phase::Begin ? &UIObject::onTouchBegin
                                      : phase == Phase::End ? &UIObject::onTouchEnd
                                                            : &UIObject::onClick;
    ctx.type = (target.get()->*member).type();
    // The shared_ptr keeps the object alive while its listeners run. The parent is read only
    // afterwards, so a listener that moves the object changes where the event goes next.
    for (std::shared_ptr<UIObject> o = target; o != nullptr; o = o->parent()) {
        ctx.sender = o;
        (o.get()->*member).Call(ctx);
        if (ctx.isPropagationStopped()) {
            break;
        }
    }
    return true;
}

bool UIRuntime::TouchBegin(const std::shared_ptr<UIObject>& target) {
    if (!CanTouch(target)) {
        return false;
    }
    // Touching anything but the focused input takes its focus away, before the touch-begin
    // listeners run.
    if (auto f = focus(); f != nullptr && f != target) {
        SetFocus(nullptr);
    }
    return Tap(target, Phase::Begin);
}

bool UIRuntime::TouchEnd(const std::shared_ptr<UIObject>& target) {
    if (!CanTouch(target)) {
        return false;
    }
    return Tap(target, Phase::End);
}

bool UIRuntime::Click(const std::shared_ptr<UIObject>& target) {
    if (!TouchBegin(target)) {
        // False means that the touch never began; once touch-begin was delivered the result is
        // true, even if the click itself is dropped.
        return false;
    }
    // A touch-begin listener may have closed or locked what was tapped.
    if (!TouchEnd(target) || !CanTouch(target)) {
        return true;
    }
    // Runs ahead of the click listeners, so a tapped UITextInput has already asked for focus when
    // they are called.
    target->OnTapped();
    if (target->isDisposed()) {
        return true;
    }
    return Tap(target, Phase::Click);
}

void UIRuntime::KeyDown(int keyCode) {
    EventContext ctx;
    ctx.type = onKeyDown.type();
    ctx.keyCode = keyCode;
    ctx.data = keyCode;
    onKeyDown.Call(ctx);
}

void UIRuntime::SetFocus(const std::shared_ptr<UITextInput>& input) {
    std::shared_ptr<UITextInput> old = focus_.lock();
    if (old == input) {
        return;
    }
    // Stored before either event goes out, so listeners that ask for focus() already see the new
    // input. Only a weak reference is kept; focus does not keep an input alive.
    focus_ = input;
    if (old != nullptr && !old->isDisposed()) {
        old->DispatchEvent("onFocusOut");
    }
    if (input != nullptr) {
        input->DispatchEvent("onFocusIn");
    }
}

void UIRuntime::RegisterFont(std::any font, std::string name) {
    // Registering a name again replaces its font.
    fonts_[std::move(name)] = std::move(font);
}

bool UIRuntime::IsFontRegistered(std::string_view name) const {
    return fonts_.find(name) != fonts_.end();
}

std::any UIRuntime::GetFont(std::string_view name) const {
    auto it = fonts_.find(name);
    // An empty result means either an unknown name or one registered without a font;
    // IsFontRegistered tells them apart.
    return it == fonts_.end() ? std::any() : it->second;
}

bool UIRuntime::PlayOneShotSound(std::string_view url, double volume) {
    if (!soundEnabled) {
        return false;
    }
    std::string package, item;
    if (!SplitPackageUrl(url, package, item)) {
        Log::Warningf("sound {}: not a package address", url);
        return false;
    }
    std::shared_ptr<UIPackage> pkg = UIPackage::GetByName(package);
    if (pkg == nullptr || pkg->description().FindSound(item) == nullptr) {
        Log::Warningf("sound {}: no such sound", url);
        return false;
    }
    std::any clip = pkg->GetSound(item);
    // Without a player the sound still counts as found and the result is true. The volumes
    // multiply: 0.5 with a soundVolume of 0.8 plays at 0.4.
    if (soundPlayer_) {
        soundPlayer_(std::string(url), clip, volume * soundVolume);
    }
    return true;
}

std::shared_ptr<UILoader> UIRuntime::CreateLoader() const {
    // A missing factory, or one that returns null, falls back to the plain UILoader, so callers
    // get a loader either way.
    if (loaderFactory_) {
        if (std::shared_ptr<UILoader> loader = loaderFactory_()) {
            return loader;
        }
    }
    return std::make_shared<UILoader>();
}

}  // namespace diceboard::platform::uikit
