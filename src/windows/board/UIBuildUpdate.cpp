/*
 * Draws a building's level, income and reform progress, and sends the reform and level-up
 * requests. Both buttons share one flag: a click clears it and the next redraw sets it again, so a
 * second request waits until the data has been drawn anew. Redraws come from the bus, after a
 * change of gold, a reform or a level-up, and read the BuildManager's current records each time.
 * While open, the window is registered with the BuildManager so that the gold offer above it can
 * reset its mask.
 */
#include "windows/board/UIBuildUpdate.h"

#include <utility>

#include "config/DBManager.h"
#include "config/IconAddress.h"
#include "config/TableLookup.h"
#include "game/board/BuildManager.h"
#include "game/player/PlayerManager.h"
#include "shell/EventManager.h"
#include "shell/Logger.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback0;
using Listener0 = platform::Delegate<void()>;

void UIBuildUpdate::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIBuildUpdate::Awake(std::move(go));
    isFirst = true;
    if (NodeGO == nullptr) {
        return;
    }
    // This is an owning reference, so the manager keeps the window alive until Dispose clears it.
    BuildManager::Instance().openGoldUI = shared_from_this();
    upLvBtn->self->onClick.Add(Click::Of<&UIBuildUpdate::OnClickUp>(this));
    reformBtn->self->onClick.Add(Click::Of<&UIBuildUpdate::OnClickReform>(this));
    closeBtn->self->onClick.Add(Click::Of<&UIBuildUpdate::Close>(this));
    // The first draw sets the bar directly and sets `isClick`; until then the buttons send
    // nothing.
    RefreshData();
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnUpdateGold, Listener0::Of<&UIBuildUpdate::RefreshData>(this));
    bus.AddEventListener(EventEnum::OnBuildReform,
                         Listener0::Of<&UIBuildUpdate::RefreshData>(this));
    bus.AddEventListener(EventEnum::OnBuildUpRefersh,
                         Listener0::Of<&UIBuildUpdate::UpRefreshData>(this));
}

void UIBuildUpdate::Dispose() {
    auto& manager = BuildManager::Instance();
    // A newer window may have registered itself since, and its entry must not be cleared by the
    // older one's disposal.
    if (manager.openGoldUI.get() == this) {
        manager.openGoldUI = nullptr;
    }
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnUpdateGold,
                            Listener0::Of<&UIBuildUpdate::RefreshData>(this));
    bus.RemoveEventListener(EventEnum::OnBuildReform,
                            Listener0::Of<&UIBuildUpdate::RefreshData>(this));
    bus.RemoveEventListener(EventEnum::OnBuildUpRefersh,
                            Listener0::Of<&UIBuildUpdate::UpRefreshData>(this));
    Main::FUIBuildUpdate::Dispose();
}

void UIBuildUpdate::RefreshData() {
    // Set before the records are checked, so a missing record doesn't leave the buttons locked
    // after a request.
    isClick = true;
    const auto& data = BuildManager::Instance().Data;
    if (data == nullptr || data->BaseInfo == nullptr || data->SafeInfo == nullptr) {
        Logger::E("UIBuildUpdate: no building record");
        return;
    }
    const auto& base = *data->BaseInfo;
    const auto& safe = *data->SafeInfo;
    const int level = base.build_level();
    // If the table has no row for this level, the icon stays as it was and the remaining fields
    // are still drawn.
    if (auto row = TableLookup::Building(DBManager::Instance().GetBuildingDB(), level)) {
        buildIcon->set_url(IconAddress::Building(row->icon()));
    } else {
        Logger::E("UIBuildUpdate: no BuildingDB row for level {0}", level);
    }

    // Exactly one of the two buttons is enabled. With 3 of 5 reforms done the page is 0 and only
    // the reform works; at 5 of 5 the page is 1 and only the level-up does.
    const bool ready = base.remould() >= safe.up_remould();
    ctrl->set_selectedIndex(ready ? 1 : 0);
    upLvBtn->self->set_enabled(ready);
    reformBtn->self->set_enabled(!ready);

    const std::string lv = FormatText("Lv{0}", {level});
    upLv01->set_text(lv);
    curLvText->set_text(lv);
    // Shows the level that follows: at level 4 the two labels above read Lv4 and this one Lv5.
    n90->set_text(FormatText("Lv{0}", {level + 1}));

    goldText01->set_text(CommonHelper::GoldText(safe.money_base_now()));
    goldText02->set_text(FormatText("{0}", {safe.money_base_last()}));
    unitText->set_text(CommonHelper::GoldText(safe.grid_min()) + " - " +
                       CommonHelper::GoldText(safe.grid_max()));

    auto& bar = upBar->self;
    // The maximum can change with the level, so it is set before the value that is measured
    // against it.
    bar->set_max(safe.up_remould());
    if (isFirst) {
        bar->set_value(base.remould());
        isFirst = false;
    } else {
        // Later draws move the bar from its present value to the new one in half a second.
        bar->TweenValue(base.remould(), 0.5);
    }
    if (upBar->title != nullptr) {
        upBar->title->set_text(FormatText("{0}/{1}", {base.remould(), safe.up_remould()}));
    }

    const int gold = PlayerManager::Instance().Data->gold;
    if (gold > safe.up_gold()) {
        costText->set_text(CommonHelper::GoldText(gold) + "/" +
                           CommonHelper::GoldText(safe.up_gold()));
    } else {
        costText->set_text(FormatText(CommonHelper::GetTips(11), {CommonHelper::GoldText(gold),
                                                                  CommonHelper::GoldText(safe.up_gold())}));
    }
}

// Empties the bar before the redraw. Once the first draw has been made, RefreshData tweens, so the
// bar runs from 0 to the progress of the new level instead of sliding back from the old one.
void UIBuildUpdate::UpRefreshData() {
    upBar->self->set_value(0);
    RefreshData();
}

void UIBuildUpdate::OnClickUp() {
    if (!isClick) {
        return;
    }
    // Cleared before sending: if a redraw happened during the send, clearing it afterwards would
    // lock the buttons again.
    isClick = false;
    CommonHelper::SendData(upProto);
}

// Shares `isClick` with the level-up, so neither request can follow the other before a redraw.
void UIBuildUpdate::OnClickReform() {
    if (!isClick) {
        return;
    }
    isClick = false;
    CommonHelper::SendData(reformProto);
}

void UIBuildUpdate::Close() {
    CloseWindow(shared_from_this());
}

}  // namespace diceboard
