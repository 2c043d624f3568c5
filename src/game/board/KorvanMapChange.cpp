// The lap check at the end of a turn that crossed the lap cell: a lap count that opens the
// next map asks the server for it, and the new board is drawn only behind the transition
// the player confirms.
#include <algorithm>
#include <vector>

#include "config/DBManager.h"
#include "game/CommonHelper.h"
#include "game/MessageCast.h"
#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "messages/KORVAN.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIRoot.h"
#include "shell/EventManager.h"
#include "shell/Logger.h"
#include "shell/TextFormat.h"
#include "ui/PanelManager.h"
#include "windows/common/UIBox.h"
#include "windows/common/UITips.h"
#include "windows/passing/UIMapPassing.h"

namespace diceboard {

using Timers = platform::uikit::Timers;

void KorvanManager::CheckMapChange() {
    isExistChangeMapTips = false;
    const int laps = Data != nullptr && Data->map != nullptr ? Data->map->map_turn_num() : 0;
    // Every count the turn went through: a turn round a short loop may cross the lap cell
    // twice, and a count passed over would never come again.
    std::vector<int> reached = std::move(pendingLaps_);
    pendingLaps_.clear();
    if (reached.empty()) {
        reached.push_back(laps);
    }
    int opening = laps;
    for (const MapsOpenDB& row : DBManager::Instance().GetMapsOpenDB()) {
        if (std::find(reached.begin(), reached.end(), row.group()) != reached.end()) {
            isExistChangeMapTips = true;
            opening = row.group();
            break;
        }
    }
    if (!isExistChangeMapTips) {
        EventManager::Instance().TriggerEvent(EventEnum::OnNextTurn);
        // Nothing else ends this event: without the release the dice button stays dead.
        DelayOpenRun();
        return;
    }
    // The request goes first; its map record is kept off the screen until the confirm.
    CommonHelper::SendData(KORVAN_CS_CHANGE_MAP_PROTO{});
    // The roll locked the input; without a lap goal before it nothing has opened it, and
    // the box could not be confirmed. The modal box covers the board until the curtain.
    platform::uikit::UIRoot::Instance()->set_touchable(true);
    auto box = UIBox::Instance();
    box->Show(
        FormatText(CommonHelper::GetTips(kChangeMapTip), {opening}), [this] { NextMap(); },
        nullptr);
    if (box->box && box->box->confirmBtn) {
        const std::string label = CommonHelper::GetTips(kChangeMapConfirmTip);
        if (box->box->confirmBtn->self) {
            box->box->confirmBtn->self->set_title(label);
        }
        if (box->box->confirmBtn->text) {
            box->box->confirmBtn->text->set_text(label);
        }
    }
}

void KorvanManager::LapCheckAfterEvents() {
    // A check still waiting from an earlier turn keeps its counts.
    pendingLaps_.insert(pendingLaps_.end(), lapsOfTurn_.begin(), lapsOfTurn_.end());
    lapCheckPending_ = true;
    TryLapCheck({});
}

bool KorvanManager::StopEventsOver() const {
    // A banner, a mini-game, a card or a box of the stop cell is a modal window.
    return !tripPending_ && !isOther() && MapManager::Instance().mapState == 0 &&
           eventLoads_ == 0 && !PanelManager::Instance().ModalOpen();
}

void KorvanManager::TryLapCheck(const std::any& /*param*/) {
    if (lapCheckPending_ && !StopEventsOver()) {
        // Looked at again each frame until the windows have closed and the player is home.
        if (!Timers::Instance().Exists(lapCheck_)) {
            Timers::Instance().AddUpdate(lapCheck_);
        }
        return;
    }
    Timers::Instance().Remove(lapCheck_);
    if (lapCheckPending_) {
        lapCheckPending_ = false;
        CheckMapChange();
    }
}

void KorvanManager::NextMap() {
    isExistChangeMapTips = false;
    UIMapPassing::Goto([this] { NextMapCall(); });
}

void KorvanManager::NextMapCall() {
    auto& bus = EventManager::Instance();
    bus.TriggerEvent(EventEnum::OnKORVAN_MAP_UPDATA);
    bus.TriggerEvent(EventEnum::OnNextTurn);
}

void KorvanManager::OnKorvaMapReward(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetMapAward(MessageAs<KORVAN_SC_MAP_REWARD_PROTO>(message));
    if (previewAwardmapid == -1) {
        return;
    }
    for (const MapsOpenDB& row : DBManager::Instance().GetMapsOpenDB()) {
        if (row.map() == previewAwardmapid) {
            UITips::Instance()->AddTipsData(
                FormatText(CommonHelper::GetTips(kMapRewardTip), {row.num()}), 1);
            break;
        }
    }
    previewAwardmapid = -1;
}

}  // namespace diceboard
