/*
 * Decides which features are open, shows or hides their entry elements, and opens a feature's
 * window by itself the first time it is found open. GatherData has to run once the elements named
 * by tagPath can be found: it fills objDict and dataDict from the system-open table, and until
 * then refreshes return early and GetVisible says false unless isCMD is set. Later events judge
 * rows again through UpdataCondition and ShowElement. The keys already opened by themselves are
 * remembered in the stored settings under the player id.
 */
#include "game/activity/OpenManager.h"

#include "config/DBManager.h"
#include "game/activity/ActivityManager.h"
#include "game/activity/GuideManager.h"
#include "game/board/KorvanManager.h"
#include "game/player/PlayerManager.h"
#include "messages/ORDER.h"
#include "platform/core/Log.h"
#include "platform/settings/StoredSettings.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/ENAddition/FUIClockIn2.h"
#include "views/ENAddition/FUIPiggybank.h"
#include "windows/debug/CMDComponent.h"
#include "windows/features/UIClockIn.h"
#include "windows/features/UIPiggybank.h"
#include "windows/features/UISevenDaySign.h"
#include "windows/features/UISevenDaytarget.h"
#include "windows/minigames/UILuckSpin.h"

namespace diceboard {

namespace {

using Plain = platform::Delegate<void()>;
using WithInt = platform::Delegate<void(int)>;

constexpr int kCashOutKey = 14;
constexpr int kPiggyKey = 15;

// Without a board record or its map the count is 0, so lap conditions with an args above 0 stay
// unmet.
int Laps() {
    const auto& korvan = KorvanManager::Instance().Data;
    return korvan && korvan->map ? korvan->map->map_turn_num() : 0;
}

// Seconds left of the cash-out activity; 0 without the activity record.
int CashOutClock() {
    const auto& data = ActivityManager::Instance().Data;
    return data && data->baseData ? data->baseData->clock() : 0;
}

bool HasPiggybank() {
    const auto& data = ActivityManager::Instance().Data;
    return data && data->PiggybankData != nullptr;
}

// Empty pieces are kept: "1,,2" gives "1", "" and "2", and an empty text gives one empty piece,
// which matches no feature key.
std::vector<std::string> SplitOnComma(const std::string& text) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (true) {
        auto comma = text.find(',', start);
        if (comma == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

OpenManager::OpenManager()
    : refreshGuide_(Plain::Lambda([this] { RefreshGuide(); })),
      refreshTurn_(Plain::Lambda([this] { RefreshTurn(); })),
      cmdHandler_(WithInt::Lambda([this](int code) { CMDHandler(code); })),
      formatAutoIds_(Plain::Lambda([this] { FormatAutoIds(); })),
      refreshPiggybank_(Plain::Lambda([this] { RefreshPiggybank(); })) {}

void OpenManager::Init() {
    // Empty maps also switch the refreshes off until GatherData() fills them again.
    dataDict.clear();
    objDict.clear();
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnGuideStep, refreshGuide_);
    bus.AddEventListener(EventEnum::OnNextTurn, refreshTurn_);
    bus.AddEventListener(EventEnum::OnCmdCall, cmdHandler_);
    bus.AddEventListener(EventEnum::OnUpdatePlayer, formatAutoIds_);
    bus.AddEventListener(EventEnum::OnPiggybank, refreshPiggybank_);
}

void OpenManager::Dispose() {
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnGuideStep, refreshGuide_);
    bus.RemoveEventListener(EventEnum::OnNextTurn, refreshTurn_);
    bus.RemoveEventListener(EventEnum::OnCmdCall, cmdHandler_);
    bus.RemoveEventListener(EventEnum::OnUpdatePlayer, formatAutoIds_);
    bus.RemoveEventListener(EventEnum::OnPiggybank, refreshPiggybank_);
}

void OpenManager::GatherData() {
    objDict.clear();
    dataDict.clear();
    for (const auto& row : DBManager::Instance().GetSystemOpenDB()) {
        std::shared_ptr<platform::uikit::UIComponent> element;
        if (auto found = CommonHelper::GetTag(row.tagPath())) {
            element = found->TryAs<platform::uikit::UIComponent>();
            if (element == nullptr) {
                platform::Log::Errorf("[OpenManager] {0} is not a component", row.tagPath());
            }
        }
        // A row without an element is stored too, as null: ShowElement passes it by, but
        // GetVisible can still answer for its key.
        objDict[row.key()] = element;
        // Starts closed; a row whose type UpdataCondition has no case for keeps this false.
        dataDict[row.key()] = false;
    }
    RefreshData(0);
}

void OpenManager::UpdataCondition(const SystemOpenDB& row) {
    switch (row.type()) {
        case 1: {
            const auto& step = GuideManager::Instance().cfgData;
            // Without a current tutorial row the condition counts as met. With one, a step id of 5
            // leaves a row with args 6 closed and opens one with args 5.
            dataDict[row.key()] = step ? step->id() >= row.args() : true;
            break;
        }
        case 2:
            dataDict[row.key()] = Laps() >= row.args();
            break;
        case 3:
            // Both have to hold: 5 laps against an args of 5 are not enough once the clock is at
            // 0.
            dataDict[row.key()] = Laps() >= row.args() && CashOutClock() > 0;
            break;
        default:
            break;
    }
    // Comes after the switch so that it can overrule it: whatever the row's type says, the piggy
    // bank also needs its server record.
    if (row.key() == kPiggyKey && !HasPiggybank()) {
        dataDict[row.key()] = false;
    }
}

void OpenManager::ShowElement(int key) {
    auto it = objDict.find(key);
    if (it != objDict.end() && it->second != nullptr) {
        it->second->set_visible(GetVisible(key));
    }
}

void OpenManager::RefreshData(int type) {
    if (dataDict.empty()) {
        return;
    }
    for (const auto& row : DBManager::Instance().GetSystemOpenDB()) {
        if (type != 0 && row.type() != type) {
            continue;
        }
        UpdataCondition(row);
        ShowElement(row.key());
        // Three tests guard the automatic opening: the row names an event, is open and is not
        // remembered. AutoShowView adds the key, so the next refresh passes the row by; in review
        // mode it returns before that, and the row can still open later.
        if (!row.EventName().empty() && GetVisible(row.key()) && !IsRemembered(row.key())) {
            AutoShowView(row.key());
        }
    }
}

// isCMD overrides every other test, even for keys the table does not have.
bool OpenManager::GetVisible(int key) const {
    if (isCMD) {
        return true;
    }
    if (dataDict.empty()) {
        return false;
    }
    auto it = dataDict.find(key);
    if (it == dataDict.end()) {
        return false;
    }
    // The clock falls every second, while dataDict holds the answer of the last refresh. A row
    // stored as open at clock 1 has to read as closed one second later, with no refresh between.
    if (key == kCashOutKey && CashOutClock() <= 0) {
        return false;
    }
    return it->second;
}

std::string OpenManager::AutoIdsKey() {
    // By the player id, not the server-chosen name: a key of bounded length, so that no
    // name can fill the stored settings.
    const auto& player = PlayerManager::Instance().Data;
    // Player 42 gives "ShowIds:42"; without a player record the key is "ShowIds:0".
    return "ShowIds:" + std::to_string(player ? player->player_id : 0);
}

// Used to read and to delete the older entry; saving goes under AutoIdsKey() alone.
std::string OpenManager::NamedAutoIdsKey() {
    const auto& player = PlayerManager::Instance().Data;
    return (player ? player->name : std::string()) + "ShowIds";
}

// Replaces the remembered keys in memory with the stored ones. A key not yet saved would be lost
// here, which is why AutoShowView saves straight after adding one.
void OpenManager::FormatAutoIds() {
    autoOrder_.clear();
    autoDict_.clear();
    auto& settings = platform::settings::StoredSettings::Instance();
    // What an earlier client remembered under the player's name counts until the first
    // save under the id.
    const std::string stored = settings.HasKey(AutoIdsKey())
                                   ? settings.GetString(AutoIdsKey())
                                   : settings.GetString(NamedAutoIdsKey());
    for (auto& piece : SplitOnComma(stored)) {
        // The set answers IsRemembered and drops repeats, the vector keeps the order for saving:
        // "1,2,1" becomes 1, 2. insert() copies the piece, so it may be moved from afterwards.
        if (autoDict_.insert(piece).second) {
            autoOrder_.push_back(std::move(piece));
        }
    }
    autoLoaded_ = true;
}

bool OpenManager::IsRemembered(int key) const {
    return autoDict_.contains(std::to_string(key));
}

void OpenManager::SaveAutoIds() {
    std::string joined;
    for (std::size_t i = 0; i < autoOrder_.size(); ++i) {
        if (i > 0) {
            joined += ',';
        }
        joined += autoOrder_[i];
    }
    auto& settings = platform::settings::StoredSettings::Instance();
    // The entry under the name is deleted only when the new one was written. After a failed save
    // with no entry under the id, FormatAutoIds can still fall back on it.
    if (settings.SetString(AutoIdsKey(), joined)) {
        settings.DeleteKey(NamedAutoIdsKey());  // read once: now kept under the id
    }
}

void OpenManager::CMDHandler(int /*code*/) {
    // The argument is not used: the value stored for code 2 is read again at each command, so
    // setting it to 0 ends the override. The full refresh then brings the elements into line.
    isCMD = CMDComponent::Instance().GetCode(2) != 0;
    RefreshData(0);
}

// Judges the piggy bank row alone and, unlike RefreshData, does not open its window. The
// remembered keys are loaded again as well.
void OpenManager::RefreshPiggybank() {
    if (dataDict.empty()) {
        return;
    }
    for (const auto& row : DBManager::Instance().GetSystemOpenDB()) {
        if (row.key() != kPiggyKey) {
            continue;
        }
        UpdataCondition(row);
        ShowElement(kPiggyKey);
        FormatAutoIds();
        return;
    }
}

void OpenManager::AutoShowView(int key) {
    if (GameManager::Instance().IsReview()) {
        return;
    }
    // Loading has to come before the insert: FormatAutoIds clears both containers and would drop
    // the new key, and saving without loading would overwrite the stored list.
    if (!autoLoaded_) {
        FormatAutoIds();  // no player record yet: what this name has stored counts
    }
    std::string text = std::to_string(key);
    if (autoDict_.insert(text).second) {
        autoOrder_.push_back(std::move(text));
    }
    // Saved before the window opens, so a refresh that runs during the opening finds the key
    // remembered and does not open it twice.
    SaveAutoIds();
    switch (key) {
        case 1:
            UISevenDaySign::Open();
            break;
        case 2:
            UISevenDaytarget::Open();
            break;
        case 11:
            UILuckSpin::Open();
            break;
        case 12:
            // Opens no window itself: the request goes to the server, and the player manager
            // handles the order message that answers it.
            CommonHelper::SendData(ORDER_CS_PUZZLE_PROTO{});
            break;
        case 13:
            PanelManager::Instance().ShowPanel<UIClockIn>(ENAddition::FUIClockIn2::CreateGObject(),
                                                          LayerEnum::Panel, 3);
            break;
        case 15:
            // Tested again because isCMD lets GetVisible(15) say true without a piggy bank record.
            if (ActivityManager::Instance().Data && ActivityManager::Instance().Data->PiggybankData) {
                PanelManager::Instance().ShowPanel<UIPiggybank>(
                    ENAddition::FUIPiggybank::CreateGObject(), LayerEnum::Panel, 3);
            }
            break;
        default:
            break;
    }
}

}  // namespace diceboard
