/*
 * Draws the ticket ladder from the server's record and turns taps on its rewards into claims.
 * RefreshData copies the rows and has the list draw them through ItemRenderer, which stores each
 * row on its reward loaders; the tap handlers read the row back from the loader that was tapped.
 * Free and third-column claims go out as messages, the super one through a rewarded video. Nothing
 * is marked as taken here: the rows change when OnFreeAD brings a redraw.
 */
#include "windows/features/UIGetFreeAD.h"

#include <algorithm>

#include "game/activity/ActivityManager.h"
#include "game/ads/VideoManager.h"
#include "game/player/PlayerManager.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UITextField.h"
#include "shell/EventManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/UITips.h"

namespace diceboard {

namespace {

using Plain = platform::Delegate<void()>;
using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::Timers;
using platform::uikit::UIComponent;
using platform::uikit::UIList;
using platform::uikit::UIObject;

constexpr int kIconAd = 8084;
constexpr int kSuperVideo = 54;
constexpr int kNotReachedTip = 173;
constexpr int kLastScrollRow = 9;

// Null both before the activity data exists and before its ticket record has come, so callers
// check just once.
std::shared_ptr<ACTIVITY_SC_AD_FREE_PROTO> Record() {
    const auto& data = ActivityManager::Instance().Data;
    return data ? data->freeAD : nullptr;
}

// A child that is missing or is not a text field is passed over, and the rest of the row is still
// drawn.
void SetText(const std::shared_ptr<UIComponent>& item, const char* name, const std::string& text) {
    if (auto child = item->GetChild(name)) {
        if (auto field = child->asTextField()) {
            field->set_text(text);
        }
    }
}

// "numText" of a nested child.
void SetNestedText(const std::shared_ptr<UIComponent>& item, const char* child,
                   const std::string& text) {
    if (auto object = item->GetChild(child)) {
        if (auto com = object->asCom()) {
            SetText(com, "numText", text);
        }
    }
}

// The row a reward loader was drawn for.
const ACTIVITY_SC_AD_FREE_LIST* RowOf(const EventContext& context) {
    // The pointer form of any_cast gives null for a sender that holds no row, where the value form
    // would throw. The result points into the sender's own data, so it holds only as long as that
    // data is not replaced.
    return context.sender ? std::any_cast<ACTIVITY_SC_AD_FREE_LIST>(&context.sender->data)
                          : nullptr;
}

// The code covers both rewards of a row: 0 condition not reached, 1 both open, 2 free one taken, 3
// super one taken, 4 both taken. The tap handlers and ScrollRow rely on these values.
int FreeCode(const ACTIVITY_SC_AD_FREE_LIST& row) {
    return ActivityManager::Instance().Data->GetFreeADCode(row);
}

}  // namespace

void UIGetFreeAD::Awake(std::shared_ptr<UIObject> go) {
    ENAddition::FUIGetFreeAD::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    closeBtn->self->onClick.Add(EventListener::Callback0::Of<&UIGetFreeAD::OnClickClose>(this));
    listNode->itemRenderer = UIList::ItemRenderer::Of<&UIGetFreeAD::ItemRenderer>(this);
    // Runs every 60 seconds with no end, until Dispose removes it.
    Timers::Instance().Add(60, 0, Timers::Callback::Of<&UIGetFreeAD::TimerCall>(this));
    // Fills in the time at once; otherwise the text would wait a minute for the first tick.
    TimerCall({});
    EventManager::Instance().AddEventListener(EventEnum::OnFreeAD,
                                              Plain::Of<&UIGetFreeAD::RefreshData>(this));
    RefreshData();
    VideoManager::Instance().ShowIconAd(kIconAd, iconAd7790, false);
}

void UIGetFreeAD::Dispose() {
    // Takes back what Awake set up, the timer, the listener and the icon advert, before the base
    // class disposes of the view they work on.
    Timers::Instance().Remove(Timers::Callback::Of<&UIGetFreeAD::TimerCall>(this));
    EventManager::Instance().RemoveEventListener(EventEnum::OnFreeAD,
                                                 Plain::Of<&UIGetFreeAD::RefreshData>(this));
    VideoManager::Instance().CloseIconAd(kIconAd);
    ENAddition::FUIGetFreeAD::Dispose();
}

void UIGetFreeAD::TimerCall(const std::any& /*param*/) {
    auto record = Record();
    if (record == nullptr || record->ad_free_time() <= 0) {
        return;
    }
    timeText->set_text(FormatText(CommonHelper::GetTips(190),
                                  {CommonHelper::Int2Time(record->ad_free_time(), "hm",
                                                          "Completed")}));
}

// Depends on the rows being in rising order of condition. With conditions 10, 30 and 50, a counter
// of 10 gives 30, because a condition just met no longer counts, and a counter of 60 gives 50. No
// rows give 0.
int UIGetFreeAD::Target(const std::vector<ACTIVITY_SC_AD_FREE_LIST>& rows, int dice) {
    for (const auto& row : rows) {
        if (row.condition() > dice) {
            return row.condition();
        }
    }
    return rows.empty() ? 0 : rows.back().condition();
}

int UIGetFreeAD::ScrollRow(const std::vector<ACTIVITY_SC_AD_FREE_LIST>& rows) {
    const auto& data = ActivityManager::Instance().Data;
    int k = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The last such row decides, even with open ones before it: codes 4, 1, 4 give k = 3.
        if (data->GetFreeADCode(rows[i]) == 4) {
            k = static_cast<int>(i) + 1;
        }
    }
    const int count = static_cast<int>(rows.size());
    // With twelve rows all taken, k is 12 and becomes 9; with five, k also becomes 9 and the clamp
    // below brings it to 4.
    if (k >= count) {
        k = kLastScrollRow;
    }
    // A ladder of fewer than ten rows has no row 9: its last row stands in.
    return std::clamp(k, 0, std::max(0, count - 1));
}

void UIGetFreeAD::RefreshData() {
    auto record = Record();
    if (record == nullptr) {
        return;  // its openers come only once the record has
    }
    ctrl->set_selectedIndex(1);
    // The copy must be in place before set_numItems, because ItemRenderer takes its rows from this
    // list and not from the record.
    list = record->reward_list();
    listNode->set_numItems(static_cast<int>(list.size()));
    cardNumText->set_text(FormatText(CommonHelper::GetTips(189), {record->ad_free_num()}));
    if (list.empty()) {
        return;  // nothing to scroll to or to run the bar to
    }
    listNode->ScrollToView(ScrollRow(list), true, true);
    // The bar's end moves up as conditions are met, so the counter is measured against the next
    // row, not the whole ladder.
    cdBar->self->set_max(Target(list, record->ad_free_dice()));
    cdBar->self->set_value(record->ad_free_dice());
}

void UIGetFreeAD::ItemRenderer(int index, std::shared_ptr<UIObject> object) {
    auto item = object ? object->asCom() : nullptr;
    // Guards the lookup below against an index that no longer fits the list.
    if (item == nullptr || index < 0 || index >= static_cast<int>(list.size())) {
        return;
    }
    const ACTIVITY_SC_AD_FREE_LIST& row = list[static_cast<std::size_t>(index)];
    const auto& data = ActivityManager::Instance().Data;
    // Two separate controllers: one for the free and super rewards together, one for the third
    // column.
    item->GetController("ctrl")->set_selectedIndex(data->GetFreeADCode(row));
    item->GetController("ctrl2")->set_selectedIndex(data->GetBuyADCode(row));
    SetNestedText(item, "cdCom", FormatText("{0}", {row.condition()}));
    SetNestedText(item, "fullCom", FormatText("{0}", {row.condition()}));
    SetText(item, "freeNumText", FormatText("{0}", {row.free_num()}));
    SetText(item, "superNumText", FormatText("{0}", {row.super_num()}));
    SetText(item, "buyNumText", FormatText("{0}", {row.buy_num()}));

    auto bind = [&](const char* name, int reward, EventListener::Callback handler) {
        auto child = item->GetChild(name);
        auto loader = child ? child->asLoader() : nullptr;
        if (loader == nullptr) {
            return;
        }
        loader->set_url(FormatText("ui://Icon/{0}", {reward}));
        // The loader gets its own copy of the row, so a tap still finds it after the list has been
        // replaced.
        loader->data = row;
        // Set replaces the handler, where Add would leave one more on the loader at each redraw
        // and send a claim several times per tap.
        loader->onClick.Set(std::move(handler));
    };
    bind("freeLoader", row.free_reward(), EventListener::Callback::Of<&UIGetFreeAD::OnClickFree>(this));
    bind("superLoader", row.super_reward(),
         EventListener::Callback::Of<&UIGetFreeAD::OnClickSuper>(this));
    bind("buyLoader", row.buy_reward(), EventListener::Callback::Of<&UIGetFreeAD::OnClickBuy>(this));
}

void UIGetFreeAD::OnClickFree(EventContext& context) {
    // The icon advert goes on any tap here, even one on a row that is not reached yet.
    VideoManager::Instance().CloseIconAd(kIconAd);
    const auto* row = RowOf(context);
    if (row == nullptr) {
        return;
    }
    switch (FreeCode(*row)) {
        case 0:
            UITips::Instance()->ClickTips(kNotReachedTip);
            return;
        case 1:
        // Code 3 means that only the super reward is taken, so the free one can still be claimed.
        case 3: {
            // Raised before the request goes out, so it is already set when the answer arrives.
            PlayerManager::Instance().isShowGet = true;
            ACTIVITY_CS_AD_FREE_PROTO claim;
            claim.set_ad_free_id(row->ad_free_id());
            CommonHelper::SendData(claim);
            return;
        }
        default:
            return;  // taken already
    }
}

void UIGetFreeAD::OnClickSuper(EventContext& context) {
    VideoManager::Instance().CloseIconAd(kIconAd);
    const auto* row = RowOf(context);
    if (row == nullptr) {
        return;
    }
    switch (FreeCode(*row)) {
        case 0:
            UITips::Instance()->ClickTips(kNotReachedTip);
            return;
        case 1:
        // Code 2 means that only the free reward is taken, so the video is still on offer.
        case 2:
            PlayerManager::Instance().isShowGet = true;
            // The row's id travels with the video request; no claim message is sent from here.
            VideoManager::Instance().ShowAD(kSuperVideo, nullptr, {row->ad_free_id()});
            return;
        default:
            return;  // taken already
    }
}

void UIGetFreeAD::OnClickBuy(EventContext& context) {
    const auto* row = RowOf(context);
    if (row == nullptr) {
        return;
    }
    // FreeCode serves here only to tell whether the row is reached; its other values speak of the
    // free and super rewards, not of this one.
    if (FreeCode(*row) == 0) {
        UITips::Instance()->ClickTips(kNotReachedTip);
        return;
    }
    // Also when taken: the row's third-column page shows that, the server refuses it.
    PlayerManager::Instance().isShowGet = true;
    ACTIVITY_CS_AD_BUY_PROTO claim;
    claim.set_ad_free_id(row->ad_free_id());
    CommonHelper::SendData(claim);
}

void UIGetFreeAD::OnClickClose() {
    CloseWindow(shared_from_this());
}

}  // namespace diceboard
