/*
 * Looks up the guide table's row for a step number and judges whether that row's cash condition is
 * met. SetStep() replaces CfgData, which GetCondition() then reads; the row is a copy of the
 * table's.
 */
#include "game/activity/GuideData.h"

#include "config/DBManager.h"
#include "game/player/PlayerManager.h"
#include "shell/EventManager.h"
#include "shell/ServerTable.h"
#include "ui/PanelManager.h"

namespace diceboard {

std::optional<GuideDB> GuideData::GetCfg(int id) const {
    const int key = id == 0 ? curStep_ : id;
    for (const auto& row : DBManager::Instance().GetGuideDB()) {
        if (row.key() == key) {
            return row;
        }
    }
    return std::nullopt;
}

void GuideData::SetStep(int step) {
    curStep_ = step;
    CfgData = GetCfg(step);
    // One hop only: if row 12 names mainId 10, row 10 is shown while curStep_ stays 12. A mainId
    // of 0 leads back to the same row, because GetCfg(0) reads the curStep_ set above.
    if (CfgData && CfgData->mainId() != step) {
        CfgData = GetCfg(CfgData->mainId());
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnGuideStep);
}

bool GuideData::GetCondition() const {
    if (!CfgData || (CfgData->opCode() != 4 && CfgData->opCode() != 5)) {
        return true;
    }
    if (!PanelManager::Instance().IsMain()) {
        return false;
    }
    const auto& player = PlayerManager::Instance().Data;
    if (player == nullptr) {
        return false;
    }
    const int cents = CfgData->opCode() == 4 ? player->PP : player->AMZ;
    // An args that is not a number counts as 0, as a failed parse gives.
    const int units = ServerTable::ParseInt(CfgData->args()).value_or(0);
    // Integer division drops the part below a whole unit: 1999 / 100 is 19 and misses an args of
    // 20, while 2000 meets it.
    return cents / 100 >= units;
}

}  // namespace diceboard
