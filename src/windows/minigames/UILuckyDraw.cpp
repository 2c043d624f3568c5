/*
 * Fills a list window from the lottery record held by ActivityManager and sends a draw request for
 * the row whose button is pressed. RefreshData takes the current record and rebuilds the rows
 * through ItemRenderer, which also collects the countdown fields that the timer rewrites in
 * OnLeftTime. A press changes nothing on screen by itself; the window redraws when OnLottery is
 * raised, and an add message only shows a tip. Awake registers the timer and the listeners, and
 * Dispose has to remove the same ones.
 */
#include "windows/minigames/UILuckyDraw.h"

#include <utility>

#include "game/MessageCast.h"
#include "game/activity/ActivityManager.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIProgressBar.h"
#include "shell/EventManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "windows/common/UITips.h"

namespace diceboard {

namespace {

using Plain = platform::Delegate<void()>;
using Click = platform::uikit::EventListener::Callback;
using Click0 = platform::uikit::EventListener::Callback0;
using Timers = platform::uikit::Timers;
using platform::uikit::UIComponent;
using platform::uikit::UIList;
using platform::uikit::UIObject;

constexpr int kRateTip = 130;
constexpr char kDone[] = "Completed";

// Null while the activity data or its lottery record is absent; RefreshData then shows zeros and
// an empty list.
std::shared_ptr<ACTIVE_SC_LOTTERY_PROTO> Record() {
    const auto& data = ActivityManager::Instance().Data;
    return data ? data->lotteryBase : nullptr;
}

std::string Countdown(const std::shared_ptr<ACTIVE_SC_LOTTERY_PROTO>& data) {
    return CommonHelper::Int2Time(data ? data->lottery_time() : 0, "hms", kDone);
}

}  // namespace

void UILuckyDraw::Awake(std::shared_ptr<UIObject> go) {
    ENAddition::FUILuckyDraw::Awake(std::move(go));
    // Without a node nothing is registered, and sendProto stays null because no row can be
    // pressed.
    if (NodeGO == nullptr) {
        return;
    }
    sendProto = std::make_shared<ACTIVE_CS_LOTTERY_PROTO>();
    closeBtn->self->onClick.Add(Click0::Of<&UILuckyDraw::OnClose>(this));
    // The renderer has to be in place before RefreshData sets the row count, since the rows are
    // filled through it.
    listNode->itemRenderer = UIList::ItemRenderer::Of<&UILuckyDraw::ItemRenderer>(this);
    RefreshData();
    Timers::Instance().Add(1, 0, Timers::Callback::Of<&UILuckyDraw::OnLeftTime>(this));
    auto& bus = EventManager::Instance();
    bus.AddProtoListener<ACTIVE_SC_LOTTERY_ADD_PROTO>(
        ProtoListener::Of<&UILuckyDraw::ActivityLotteryAdd>(this));
    bus.AddEventListener(EventEnum::OnLottery, Plain::Of<&UILuckyDraw::RefreshData>(this));
}

void UILuckyDraw::Dispose() {
    Timers::Instance().Remove(Timers::Callback::Of<&UILuckyDraw::OnLeftTime>(this));
    auto& bus = EventManager::Instance();
    bus.RemoveProtoListener<ACTIVE_SC_LOTTERY_ADD_PROTO>(
        ProtoListener::Of<&UILuckyDraw::ActivityLotteryAdd>(this));
    bus.RemoveEventListener(EventEnum::OnLottery, Plain::Of<&UILuckyDraw::RefreshData>(this));
    timeDict.clear();
    ENAddition::FUILuckyDraw::Dispose();
}

void UILuckyDraw::RefreshData() {
    data = Record();
    timeText->set_text(
        FormatText("{0}/{1}", {data ? data->daily_gold() : 0, data ? data->daily_limit() : 0}));
    luckyNum->set_text(FormatText("{0}", {data ? data->lucky_gold() : 0}));
    // Cleared before the row count is set, because ItemRenderer refills the map. Clearing
    // afterwards would drop the new fields, and not clearing would keep fields of rows that are
    // gone.
    timeDict.clear();
    listNode->set_numItems(data ? static_cast<int>(data->list().size()) : 0);
}

void UILuckyDraw::ItemRenderer(int index, std::shared_ptr<UIObject> item) {
    auto com = item ? item->TryAs<UIComponent>() : nullptr;
    // The index is checked against the record itself, so a row asked for beyond the present list
    // is left as it is.
    if (com == nullptr || data == nullptr || index < 0 ||
        index >= static_cast<int>(data->list().size())) {
        return;
    }
    const auto& row = data->list()[static_cast<std::size_t>(index)];
    if (auto ctrl = com->GetController("ctrl")) {
        ctrl->set_selectedIndex(index);
    }
    if (auto child = com->GetChild("timeText")) {
        if (auto text = child->asTextField()) {
            timeDict[index] = text;
            text->set_text(Countdown(data));
        }
    }
    if (auto child = com->GetChild("useBtn")) {
        // The row index travels with the button, so one handler serves all rows. It must stay an
        // int, because OnClickUse reads it back as exactly that type.
        child->data = index;
        child->onClick.Add(Click::Of<&UILuckyDraw::OnClickUse>(this));
        child->set_enabled(data->lucky_gold() > 0);
    }
    if (auto child = com->GetChild("progressBar")) {
        if (auto bar = child->asProgress()) {
            // The rate is in hundredths of a percent: 1250 gives 12.5 on the bar and the text
            // "12.50%". A rate of 0 is written as "0%" instead of "0.00%".
            const double value = row.rate() / 100.0;
            bar->set_max(100);
            bar->set_value(value);
            if (auto label = bar->GetChild("progText")) {
                if (auto text = label->asTextField()) {
                    text->set_text(value == 0 ? std::string("0%") : FormatText("{0:F2}%", {value}));
                }
            }
        }
    }
}

// The time belongs to the record and not to a row, so the text is built once and written to the
// fields gathered by ItemRenderer.
void UILuckyDraw::OnLeftTime(const std::any& /*param*/) {
    const std::string text = Countdown(data);
    for (auto& [index, field] : timeDict) {
        if (field) {
            field->set_text(text);
        }
    }
}

void UILuckyDraw::OnClickUse(platform::uikit::EventContext& click) {
    // The pointer form of any_cast gives null instead of throwing when the sender carries no int,
    // so such a click is ignored.
    const int* index = click.sender ? std::any_cast<int>(&click.sender->data) : nullptr;
    if (index == nullptr) {
        return;
    }
    // Rows count from 0 but the request counts from 1: the first row sends 1, the third sends 3.
    sendProto->set_mold(*index + 1);
    CommonHelper::SendData(*sendProto);
}

void UILuckyDraw::ActivityLotteryAdd(std::shared_ptr<sproto::SprotoRecord> message) {
    auto add = MessageAs<ACTIVE_SC_LOTTERY_ADD_PROTO>(message);
    if (add == nullptr) {
        return;
    }
    // The added rate uses the same hundredths as the rows, so 50 is shown as "0.50%" inside the
    // tip's text.
    UITips::Instance()->ClickTips(FormatText(CommonHelper::GetTips(kRateTip),
                                             {FormatText("{0:F2}%", {add->add_rate() / 100.0})}),
                                  1);
}

void UILuckyDraw::OnClose() {
    RemoveSelf();
}

}  // namespace diceboard
