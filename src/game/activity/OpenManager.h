#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/Tables.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/UIComponent.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {

// Feature unlock: the rows of the feature-unlock table open the main screen's features
// after tutorial steps, after laps on the current map, or while the cash-out activity
// runs; the manager shows or hides each feature's HUD element, opens a feature's window
// by itself once per player name, and answers whether a feature is open.
class OpenManager : public SingletonTemplate<OpenManager>, public I_Manager {
  public:
    OpenManager();

    // Feature key to open state; filled by GatherData.
    std::map<int, bool> dataDict;
    // Feature key to the HUD element of its row; nullptr when the path found none.
    std::map<int, std::shared_ptr<platform::uikit::UIComponent>> objDict;
    // The debug console shows every feature.
    bool isCMD = false;

    // Registers the five listeners.
    void Init() override;
    // Removes exactly those five.
    void Dispose() override;

    // Finds every row's HUD element, closes every key, then evaluates all rows. Once per
    // entry into the main scene.
    void GatherData();
    // Evaluates the rows of one rule type, every row for 0; nothing before GatherData.
    void RefreshData(int type);
    // Whether a feature is open; key 14 also needs the cash-out activity's time.
    bool GetVisible(int key) const;
    // Reloads the remembered keys of the current player from the stored settings.
    void FormatAutoIds();
    // The debug console's command: code 2's stored value switches isCMD.
    void CMDHandler(int code);
    void RefreshGuide() { RefreshData(1); }
    void RefreshTurn() { RefreshData(2); }
    // The piggy-bank row alone, without automatic opening.
    void RefreshPiggybank();
    // Opens the feature's window by itself, once per player name (remembered first).
    void AutoShowView(int key);

    // Whether the key's window has opened by itself for this player.
    bool IsRemembered(int key) const;

  private:
    // The rule of one row, into dataDict.
    void UpdataCondition(const SystemOpenDB& row);
    void ShowElement(int key);
    void SaveAutoIds();
    // The stored setting of the remembered keys: "ShowIds:" and the player id.
    static std::string AutoIdsKey();
    // Where an earlier client kept them: the player's name followed by "ShowIds".
    static std::string NamedAutoIdsKey();

    // The remembered keys as decimal texts, in the order they were added.
    std::vector<std::string> autoOrder_;
    std::set<std::string, std::less<>> autoDict_;
    bool autoLoaded_ = false;

    platform::Delegate<void()> refreshGuide_;
    platform::Delegate<void()> refreshTurn_;
    platform::Delegate<void(int)> cmdHandler_;
    platform::Delegate<void()> formatAutoIds_;
    platform::Delegate<void()> refreshPiggybank_;
};

}  // namespace diceboard
