#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/EventListener.h"
#include "platform/uikit/StringSource.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/Tweens.h"
#include "platform/uikit/UIPackage.h"

namespace diceboard::platform::uikit {

class UIObject;
class UIRoot;
class UILoader;
class UITextInput;

// The running toolkit: the root, the timers and tweens, the registered packages, fonts,
// language strings and sound switch, and the input that stands in for the touch screen.
// Everything runs on the main thread; the application calls Update once per frame with
// the real (unscaled) seconds since the last one.
class UIRuntime {
  public:
    UIRuntime();
    ~UIRuntime();
    UIRuntime(const UIRuntime&) = delete;
    UIRuntime& operator=(const UIRuntime&) = delete;

    // The current toolkit, made on first use.
    static UIRuntime& Get();
    // Takes the current toolkit down (every object disposed, timers and tweens dropped,
    // packages unregistered) and starts a fresh one.
    static void Reset();
    bool IsResetting() const { return resetting_; }

    std::shared_ptr<UIRoot> root();
    std::shared_ptr<UIRoot> rootIfAny() const { return root_; }
    Timers& timers() { return timers_; }
    Tweens& tweens() { return tweens_; }

    // One frame: objects created asynchronously are delivered, then the timers run (and
    // with them transitions and animations), then the tweens.
    void Update(double realDeltaSeconds);

    // Input. A tap runs touch-begin, touch-end and click on the object, each bubbling up
    // to the root. It reaches only an object on the stage that is, with all its parents,
    // visible, touchable and not grayed, and only while the root is touchable. False when
    // refused.
    bool Click(const std::shared_ptr<UIObject>& target);
    bool TouchBegin(const std::shared_ptr<UIObject>& target);
    bool TouchEnd(const std::shared_ptr<UIObject>& target);
    bool CanTouch(const std::shared_ptr<UIObject>& target) const;
    void KeyDown(int keyCode);
    EventListener onKeyDown{"onKeyDown"};

    std::shared_ptr<UITextInput> focus() const { return focus_.lock(); }
    void SetFocus(const std::shared_ptr<UITextInput>& input);

    // Fonts by name; a null font registers the name alone.
    void RegisterFont(std::any font, std::string name);
    bool IsFontRegistered(std::string_view name) const;
    std::any GetFont(std::string_view name) const;
    std::string defaultFont;

    // Global UI sound switch and the player that plays package sounds ("ui://Sound/dice").
    bool soundEnabled = true;
    double soundVolume = 1;
    using SoundPlayer =
        std::function<void(const std::string& url, const std::any& clip, double volume)>;
    void set_soundPlayer(SoundPlayer player) { soundPlayer_ = std::move(player); }
    // False when sound is off or the package has no such sound.
    bool PlayOneShotSound(std::string_view url, double volume = 1);

    // Tweened page changes of controllers; headless, pages always change at once, so the
    // switch is only kept for the code that sets it.
    bool controllerTweenEffects = true;

    // Every loader the toolkit makes comes from here (the application's loader class).
    using LoaderFactory = std::function<std::shared_ptr<UILoader>()>;
    void set_loaderFactory(LoaderFactory factory) { loaderFactory_ = std::move(factory); }
    std::shared_ptr<UILoader> CreateLoader() const;

    // The language strings in use, if any (UIPackage::SetStringsSource).
    const std::optional<StringSource>& strings() const { return strings_; }

  private:
    friend class UIPackage;

    struct AsyncCreate {
        std::string package;
        std::string component;
        UIPackage::CreateCallback callback;
    };

    enum class Phase { Begin, End, Click };
    bool Tap(const std::shared_ptr<UIObject>& target, Phase phase);
    void Shutdown();

    std::shared_ptr<UIRoot> root_;
    Timers timers_;
    Tweens tweens_;
    std::map<std::string, std::shared_ptr<UIPackage>, std::less<>> packages_;
    std::string branch_;
    std::optional<StringSource> strings_;
    std::vector<AsyncCreate> pending_;
    std::weak_ptr<UITextInput> focus_;
    std::map<std::string, std::any, std::less<>> fonts_;
    SoundPlayer soundPlayer_;
    LoaderFactory loaderFactory_;
    bool resetting_ = false;
};

}  // namespace diceboard::platform::uikit
