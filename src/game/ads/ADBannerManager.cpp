/*
 * Queues the start-up windows and opens them one at a time. SetAutoView builds autoList from the
 * player's and the activity data, sets autoIdx to 0 and calls AutoPopup, which opens or requests
 * one entry and moves the index on. From then on the event bus drives it: OnCloseView calls
 * AutoPopup again when a queued window closes, until the index passes the end and the list is
 * emptied. Init has to run first, since it fills bannerDict and registers the two listeners.
 */
#include "game/ads/ADBannerManager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "game/activity/ActivityManager.h"
#include "game/activity/OpenManager.h"
#include "game/player/PlayerManager.h"
#include "messages/ORDER.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/ENAddition/FUIClockIn2.h"
#include "views/ENAddition/FUIPiggybank.h"
#include "windows/features/UIClockIn.h"
#include "windows/features/UIPiggybank.h"

namespace diceboard {

namespace {

using WithName = platform::Delegate<void(std::string)>;

constexpr const char* kClockIn = "ClockIn2";
constexpr const char* kPiggybank = "Piggybank";
constexpr const char* kPuzzles = "PhonePuzzles2";
constexpr const char* kCashTen = "CashTen01";
constexpr const char* kCashStep = "CashStep";

constexpr int kClockInKey = 13;
constexpr int kPiggyKey = 15;
constexpr int kPuzzlesKey = 12;
constexpr int kCashOutKey = 14;

bool Visible(int key) {
    return OpenManager::Instance().GetVisible(key);
}

// A window of that name is open already: opening another would stack a second one.
bool IsOpen(const char* name) {
    return PanelManager::Instance().GetFUI(name) != nullptr;
}

}  // namespace

ADBannerManager::ADBannerManager()
    : onOpenView_(WithName::Lambda([this](std::string name) { OnOpenView(std::move(name)); })),
      onCloseView_(WithName::Lambda([this](std::string name) { OnCloseView(std::move(name)); })) {}

void ADBannerManager::Init() {
    bannerNum = 0;
    bannerDict.clear();
    for (const char* name : {"SevenDaySign", "Task", "Privilege", "BuildGetGold", "Gameroom",
                             "Wheel", "Slot", "MapView", "BuildUpdate"}) {
        // OnCloseView lets kind 1 and unlisted names through to the queue check; a different kind,
        // such as the 5 of VideoRed, stops there.
        bannerDict[name] = 1;
    }
    bannerDict["VideoRed"] = 5;
    autoList.clear();
    autoList.reserve(2);
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnOpenView, onOpenView_);
    bus.AddEventListener(EventEnum::OnCloseView, onCloseView_);
}

void ADBannerManager::SetAutoView() {
    if (GameManager::Instance().IsReview()) {
        return;
    }
    autoList.clear();
    autoIdx = 0;
    const auto& activity = ActivityManager::Instance().Data;
    if (PlayerManager::Instance().isFirst) {
        const auto clock = activity ? activity->clockData : nullptr;
        if (clock != nullptr && clock->today_clock() == 0 && Visible(kClockInKey)) {
            autoList.emplace_back(kClockIn);
        }
        if (activity && activity->PiggybankData != nullptr && Visible(kPiggyKey)) {
            autoList.emplace_back(kPiggybank);
        }
    } else if (Visible(kPuzzlesKey)) {
        autoList.emplace_back(kPuzzles);
    }
    const auto base = activity ? activity->baseData : nullptr;
    if (Visible(kCashOutKey) && base != nullptr && base->clock() > 0) {
        const auto& order = PlayerManager::Instance().Data->OrderActiveInfo;
        // A status above 7 queues CashTen01; 7 or less, or no order at all, queues CashStep.
        autoList.emplace_back(order != nullptr && order->status() > 7 ? kCashTen : kCashStep);
    }
    AutoPopup();
}

void ADBannerManager::AutoPopup() {
    if (autoList.empty()) {
        return;
    }
    // Opened entries stay in the list so that Queued still knows them when they close. With
    // ClockIn2 and Piggybank queued, SetAutoView opens the first and leaves the index at 1, the
    // first close opens the second and makes it 2, and the second close finds 2 >= 2 and empties
    // the list.
    if (autoIdx >= autoList.size()) {
        autoList.clear();
        return;
    }
    const std::string entry = autoList[autoIdx];
    // Moved on before anything opens, so an entry whose window is already open is used up too and
    // the next close goes on to the one after it.
    ++autoIdx;
    if (entry == kCashStep || entry == kCashTen) {
        // Cash-out and puzzle entries only send a server request; this method opens no window for
        // them, and the queue waits for a close.
        CommonHelper::SendData(ORDER_CS_ACTIVE_INFO_PROTO{});
    } else if (entry == kClockIn) {
        if (!IsOpen(kClockIn)) {
            PanelManager::Instance().ShowPanel<UIClockIn>(ENAddition::FUIClockIn2::CreateGObject(),
                                                          LayerEnum::Panel, 3);
        }
    } else if (entry == kPuzzles) {
        CommonHelper::SendData(ORDER_CS_PUZZLE_PROTO{});
    } else if (entry == kPiggybank) {
        // The piggy-bank pop-up of a deposit may have opened it on this same close.
        if (!IsOpen(kPiggybank)) {
            PanelManager::Instance().ShowPanel<UIPiggybank>(
                ENAddition::FUIPiggybank::CreateGObject(), LayerEnum::Panel, 3);
        }
    }
}

bool ADBannerManager::IsPass(const std::string& viewName) {
    static constexpr std::array<std::string_view, 7> kIgnored{
        "GridEventTips", "ShowPoint", "BlackMatte", "Passing", "Tips", "Box", "AddEffect"};
    return std::find(kIgnored.begin(), kIgnored.end(), viewName) == kIgnored.end();
}

bool ADBannerManager::Queued(const std::string& viewName) const {
    return std::find(autoList.begin(), autoList.end(), viewName) != autoList.end();
}

void ADBannerManager::OnOpenView(std::string viewName) {
    if (!IsPass(viewName)) {
        return;
    }
    // The queue moves on closes only; the offer card ("VideoRed", kind 5) is opened by
    // nothing, so its opening changes nothing either.
}

void ADBannerManager::OnCloseView(std::string viewName) {
    if (!IsPass(viewName)) {
        return;
    }
    auto kind = bannerDict.find(viewName);
    if (kind != bannerDict.end() && kind->second != 1) {
        return;
    }
    // Both cash-out names count whichever was queued, and an empty list ignores closes, so windows
    // closed later in play open nothing.
    if (!autoList.empty() && (Queued(viewName) || viewName == kCashTen || viewName == kCashStep)) {
        AutoPopup();
    }
}

}  // namespace diceboard
