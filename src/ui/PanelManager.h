#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/uikit/InvalidCastError.h"
#include "platform/uikit/UIObject.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"
#include "ui/FUI.h"
#include "ui/LayerEnum.h"

namespace diceboard {

// Opens, records, finds and closes windows. A window is recorded under the component
// name of its view object ("MainUI", "LoginUI", "Tips"); it announces OnOpenView with
// that name once its "showAni" transition has played (at once without one) and
// OnCloseView when closed by name. Panel types: 0 plain, 1 several at once (not
// recorded by name, closed without OnCloseView), 2 modal with matte, 3 modal, matte,
// centred. Type 4 (pooled) has no user and is opened like type 0.
class PanelManager : public SingletonTemplate<PanelManager>, public I_Manager {
  public:
    using Window = std::shared_ptr<FUI>;

    PanelManager() = default;

    // Name to window for panel types 0, 2 and 3, in recording order; one per name.
    std::vector<std::pair<std::string, Window>> panelDict;
    // Name to the open windows of panel type 1; a name whose list empties is dropped.
    std::map<std::string, std::vector<Window>, std::less<>> panelList;
    // Reserved for pooled windows (panel type 4); nothing fills it.
    std::map<std::string, std::deque<Window>, std::less<>> panelPool;

    void Init() override;
    // Closes every window (recorded ones by name, then every panel type 1 window).
    void Dispose() override;

    // Builds the window of class T on the object, places it on the layer (with a matte
    // for types 2 and 3), records it and starts its opening. Returns it woken and placed.
    template <class T>
    std::shared_ptr<T> ShowPanel(std::shared_ptr<platform::uikit::UIObject> go, LayerEnum layer,
                                 int panelType) {
        auto view = FUI::Create<T>(std::move(go));
        Open(view, layer, panelType);
        return view;
    }

    // The recorded window of that name as T; nullptr when none. Another class throws
    // platform::uikit::InvalidCastError.
    template <class T>
    std::shared_ptr<T> GetPanel(std::string_view name) const {
        Window window = GetFUI(name);
        if (window == nullptr) {
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(window);
        if (typed == nullptr) {
            throw platform::uikit::InvalidCastError("window \"" + std::string(name) +
                                                    "\" is of another class");
        }
        return typed;
    }
    Window GetFUI(std::string_view name) const;

    // Closes the recorded window of that name and announces the name as closed, also
    // when none is recorded. An empty name does nothing.
    void Remove(const std::string& name);
    // Closes that window (FUI::RemoveSelf).
    void Remove(const Window& window);

    // True when the main screen is in front: "MainUI" is recorded, its bottom bar is not
    // on page 1 and no modal window is recorded. Throws platform::uikit::InvalidCastError
    // when "MainUI" is not a main window (IMainWindow).
    bool IsMain() const;
    // Whether a recorded window is modal (panel types 2 and up): a box, a banner, a
    // mini-game or a card stands over the board.
    bool ModalOpen() const;
    // Closes every recorded window except "MainUI", "Tips" and "Guide".
    void ShowDesk();
    // Closes the recorded windows and forgets the rest.
    void ClearAll();

    // The main screen's icon advert: closed when a window covers the main screen, shown
    // again when it is in front. Installed by the advert logic; nothing until then.
    static constexpr int kMainIconAdSlot = 8080;
    void SetIconAdHooks(std::function<void(int slot)> closeIconAd,
                        std::function<void()> showMainIcon);

  private:
    void Open(const Window& view, LayerEnum layer, int panelType);
    void Opened(const Window& view, const std::string& name);
    static std::string NameOf(const Window& window);
    std::vector<std::string> RecordedNames() const;
    void CloseIconAd();
    void ShowMainIcon();

    std::function<void(int)> closeIconAd_;
    std::function<void()> showMainIcon_;
};

}  // namespace diceboard
