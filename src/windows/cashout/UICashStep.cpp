/*
 * Draws one order and moves it along by sending requests built from it. RefreshData is where new
 * data enters: it picks or builds the record for the kind, arms the re-request, chooses the page
 * and hands it to FillPage. The timer started in Awake calls OnUpdateTime, which lowers expire in
 * that same record and asks the server again at zero. Click handlers build their request from the
 * record and mostly pass it to a wait window as its action. The status changes only through the
 * next RefreshData.
 */
#include "windows/cashout/UICashStep.h"

#include <algorithm>

#include "game/ServerValue.h"
#include "game/player/PlayerManager.h"
#include "platform/core/Delegate.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UITextInput.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "ui/OwnLayer.h"
#include "ui/PanelManager.h"
#include "views/ENAddition/FUIHourglass.h"
#include "views/ENAddition/FUIRedeemLoading.h"
#include "windows/cashout/UIHourglass.h"
#include "windows/cashout/UIRedeemLoading.h"
#include "windows/common/UIBox.h"
#include "windows/common/UITips.h"

namespace diceboard {

using platform::settings::StoredSettings;
using platform::uikit::EventListener;
using platform::uikit::Timers;
using Click = EventListener::Callback0;
using Action = platform::Delegate<void()>;

namespace {

constexpr std::string_view kAccountKey = "Address-s201";

// A wait's action carries the request the player confirmed, never the window: the window
// stays live under the wait (its back button still closes it), and a request confirmed
// must go out all the same.
template <class Request>
Action Sending(Request request, bool iconAdFlag = false) {
    return Action::Lambda([request = std::move(request), iconAdFlag] {
        CommonHelper::SendData(request);
        if (iconAdFlag) {
            PlayerManager::Instance().IconAdFlag = 1;
        }
    });
}

// A wait opens on the layer of the window that asked for it, above it: below it, the
// button that started it would stay in reach.
void ShowHourglass(LayerEnum layer, Action done) {
    UIHourglass::Open(layer, 0, std::move(done));
}

void ShowRedeemLoading(LayerEnum layer, Action done) {
    UIRedeemLoading::Open(layer, std::move(done));
}

// Uses no window state, so it can serve as a wait's action and as a direct call. The list it asks
// for is mold 1, the one paid from PP.
void CashTenRedeem() {
    CommonHelper::SendData(ORDER_CS_ACTIVE_REDEEM_PROTO{});
    PanelManager::Instance().Remove(std::string("CashTen01"));
    ORDER_CS_LIST_PROTO list;
    list.set_mold(1);
    CommonHelper::SendData(list);
    PlayerManager::Instance().IconAdFlag = 1;
}

template <class View>
void OnClick(const std::shared_ptr<View>& button, Click handler) {
    if (button && button->self) {
        button->self->onClick.Add(std::move(handler));
    }
}

// Copies the stage fields only, not mold or money: RefreshData sets both for kind 3, and kind 4
// keeps the new message's defaults.
template <class Record>
void CopyStage(ORDER_SC_GET_PROTO& to, const Record& from) {
    to.set_status(from.status());
    to.set_expire(from.expire());
    to.set_queue(from.queue());
    to.set_video(from.video());
    to.set_video_ask(from.video_ask());
    to.set_expire_status(from.expire_status());
    to.set_ask_day(from.ask_day());
}

void SetText(const std::shared_ptr<platform::uikit::UITextField>& field, const std::string& text) {
    if (field) {
        field->set_text(text);
    }
}

void SetBar(const std::shared_ptr<platform::uikit::UIProgressBar>& bar, double max, double value) {
    if (bar) {
        bar->set_max(max);
        bar->set_value(value);
    }
}

std::string Money(int cents) {
    return CommonHelper::MoneyNormal(cents, false);
}

}  // namespace

void UICashStep::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUICashStep::Awake(std::move(go));
    if (stepCom == nullptr) {
        return;
    }
    auto& page = *stepCom;
    OnClick(page.closeBtn, Click::Of<&UICashStep::OnClose>(this));
    OnClick(page.s003, Click::Of<&UICashStep::OnClick003>(this));
    OnClick(page.s203, Click::Of<&UICashStep::OnClickRedeem>(this));
    OnClick(page.s402, Click::Of<&UICashStep::OnClickBack>(this));
    OnClick(page.s602, Click::Of<&UICashStep::OnClickBack>(this));
    OnClick(page.s901, Click::Of<&UICashStep::OnClickAgin>(this));
    headList = CashHeadComponent::Create(stepCom);
    timeText = nullptr;
    Timers::Instance().Add(1, 0, Timers::Callback::Of<&UICashStep::OnUpdateTime>(this));
}

// The timer callback is bound to this window, so it is removed here with an equal callback; a tick
// could otherwise still reach the disposed window.
void UICashStep::Dispose() {
    if (headList) {
        headList->Dispose();
    }
    ENAddition::FUICashStep::Dispose();
    Timers::Instance().Remove(Timers::Callback::Of<&UICashStep::OnUpdateTime>(this));
}

void UICashStep::OnClose() {
    RemoveSelf();
}

int UICashStep::Balance() const {
    const auto& player = PlayerManager::Instance().Data;
    if (player == nullptr || data == nullptr) {
        return 0;
    }
    return data->mold() == 1 ? player->PP : player->AMZ;
}

// Page numbers can derive from the server's status, hence the clamp: a status of -3 asks for page
// -2 and gets page 0.
void UICashStep::SetPage(int page) {
    if (stepCom && stepCom->ctrl) {
        stepCom->ctrl->set_selectedIndex(std::clamp(page, 0, OrderStepPage::kLastPage));
    }
}

int UICashStep::Page() const {
    return stepCom && stepCom->ctrl ? stepCom->ctrl->selectedIndex() : -1;
}

std::string UICashStep::Tip(int key, int a) const {
    return FormatText(CommonHelper::GetTips(key), {a});
}

std::string UICashStep::Tip(int key, int a, int b) const {
    return FormatText(CommonHelper::GetTips(key), {a, b});
}

// Kinds 3 and 4 get a new copy on each call, so the countdown lowers the copy and not the player's
// record; other kinds share OrderData. Without a record the method stops and the page stays as it
// was.
void UICashStep::RefreshData(int kind) {
    otherId = kind;
    const auto& player = PlayerManager::Instance().Data;
    if (player == nullptr || stepCom == nullptr) {
        return;
    }
    if (kind == 4) {
        data = std::make_shared<ORDER_SC_GET_PROTO>();
        if (player->PuzzlesData) {
            CopyStage(*data, *player->PuzzlesData);
        }
    } else if (kind == 3) {
        data = std::make_shared<ORDER_SC_GET_PROTO>();
        if (player->OrderActiveInfo) {
            CopyStage(*data, *player->OrderActiveInfo);
        }
        // Mold 1 makes Balance read PP for this kind. The amount comes from OrderActive, not from
        // the record that holds the stage, and is 0 without it.
        data->set_mold(1);
        data->set_money(player->OrderActive ? player->OrderActive->active_money() : 0);
    } else {
        data = player->OrderData;
    }
    if (data == nullptr) {
        return;
    }
    // Dropped before the page is chosen, because only the countdown pages set it again; a kept
    // pointer would let the timer write into a field of the page just left.
    timeText = nullptr;
    // Arms one re-request, and only for a running clock. Without this flag each tick at zero would
    // send the request again; a stage that arrives with expire 0 sends none.
    isGetNetData = data->expire_status() == 0 && data->expire() > 0;
    // Has to come before the success box below. Going from status 1 to status 2 changes the stage
    // and frees the box; a redraw of the same stage keeps it held back.
    if (StageShown() != boxStage_) {
        isShowBox = false;
    }

    auto& page = *stepCom;
    if (page.cardCom) {
        if (page.cardCom->skin) {
            // Kind 4 has skin 2 to itself. Otherwise mold 1 gives skin 0 and mold 2 gives skin 1,
            // and a mold outside that range takes the nearer end.
            page.cardCom->skin->set_selectedIndex(kind == 4 ? 2 : std::clamp(data->mold(), 1, 2) - 1);
        }
        SetText(page.cardCom->moneyText, Money(SaturatingMul(data->money(), 100)));
    }
    const int status = data->status();
    if (status != 0) {
        SetPage(SaturatingAdd(status, 1));
    }
    if (page.cardCom && page.cardCom->ctrl) {
        page.cardCom->ctrl->set_selectedIndex(std::clamp(status, 0, OrderStepPage::kLastPage));
    }
    if (data->expire_status() == 2) {
        ShowSuccessBox();
    }
    // This choice overrides the page set from the status above. When filled is false the page is
    // only switched to, with no fields written and no countdown field set.
    const auto shown = OrderStepPage::Of(status, data->expire_status(), Balance(), data->money());
    SetPage(shown.page);
    if (shown.filled) {
        FillPage(shown.page);
    }
}

// Order money is in whole units, the balance in cents. With money 20 and a balance of 1250 the bar
// stands at 12.5 of 20; dividing by 100.0 keeps the half that integer division would lose.
void UICashStep::FillBalance() {
    auto& page = *stepCom;
    const int balance = Balance();
    SetPage(0);
    SetText(page.s001, FormatText(CommonHelper::GetTips(156), {Money(SaturatingMul(data->money(), 100))}));
    if (page.s002) {
        SetBar(page.s002->self, data->money(), balance / 100.0);
        SetText(page.s002->text, Money(balance) + "/" + Money(SaturatingMul(data->money(), 100)));
    }
}

// FillBalance selects page 0 on its way, so page 1 must be set after it. The account inputs are
// filled here already because OnClick003 later only switches to page 2, and FillPage has no case
// for that page.
void UICashStep::FillVideos() {
    auto& page = *stepCom;
    FillBalance();
    SetPage(1);
    SetText(page.s101, Tip(157, data->video_ask()));
    if (page.s102) {
        SetBar(page.s102->self, data->video_ask(), data->video());
    }
    const std::string account = StoredSettings::Instance().GetString(kAccountKey);
    for (const auto& input : {page.s201, page.s202}) {
        if (input) {
            input->set_text(account);
        }
    }
}

void UICashStep::CardVideos() {
    if (stepCom->cardCom && stepCom->cardCom->videoBar) {
        SetBar(stepCom->cardCom->videoBar->self, data->video_ask(), data->video());
    }
}

// Writes the clock at once instead of waiting for the next timer call. It is a full step, so an
// expire of 60 shows as 59 once the page is filled.
void UICashStep::Tick() {
    OnUpdateTime({});
}

// The countdown pages set timeText before Tick, since OnUpdateTime writes through that pointer. On
// the other pages it stays empty, as RefreshData left it. A number without a case, such as 2,
// changes nothing.
void UICashStep::FillPage(int number) {
    auto& page = *stepCom;
    switch (number) {
        case 0:
            FillBalance();
            break;
        case 1:
            FillVideos();
            break;
        case 3:
            SetPage(3);
            timeText = page.s301;
            Tick();
            SetText(page.c301, Tip(183, data->video_ask(), data->ask_day()));
            CardVideos();
            break;
        case 4:
            SetPage(4);
            SetText(page.c401, Tip(184, data->video_ask(), data->ask_day()));
            break;
        case 5:
            SetPage(5);
            timeText = page.s501;
            Tick();
            SetText(page.c501, Tip(183, data->video_ask(), data->ask_day()));
            CardVideos();
            break;
        case 6:
            SetPage(6);
            SetText(page.c601, Tip(184, data->video_ask(), data->ask_day()));
            break;
        case 7:
            SetPage(7);
            SetText(page.c701, Tip(185, data->queue()));
            SetText(page.s703, FormatText("{0}h", {data->video()}));
            timeText = page.s702;
            Tick();
            break;
        case 8:
            SetPage(8);
            timeText = page.s802;
            Tick();
            if (page.cardCom && page.cardCom->text) {
                page.cardCom->text->set_selectedIndex(5);
            }
            CardVideos();
            SetText(page.c801, Tip(183, data->video_ask(), data->ask_day()));
            break;
        case 9:
            SetPage(9);
            SetText(page.c901, Tip(184, data->video_ask(), data->ask_day()));
            break;
        default:
            break;
    }
}

// The re-request goes out one call after the clock reaches zero: from expire 1, the first call
// lowers it to 0, and the next finds 0 and calls AgainNetData.
void UICashStep::OnUpdateTime(const std::any& /*param*/) {
    if (data) {
        if (data->expire() <= 0) {
            if (data->expire_status() == 2) {
                ShowSuccessBox();
            }
            AgainNetData();
        } else {
            data->set_expire(data->expire() - 1);
        }
    }
    if (timeText && data) {
        // A stage the server reports done has not failed, though its clock reads zero.
        const char* end = data->expire_status() == 2 ? "Completed" : "failed";
        timeText->set_text(CommonHelper::Int2Time(data->expire(), "hms", end));
    }
}

void UICashStep::AgainNetData() {
    if (!isGetNetData || data == nullptr) {
        return;
    }
    if (otherId == 4) {
        CommonHelper::SendData(ORDER_CS_PUZZLE_PROTO{});
    } else if (otherId == 3) {
        CommonHelper::SendData(ORDER_CS_ACTIVE_INFO_PROTO{});
    } else {
        ORDER_CS_GET_PROTO get;
        get.set_mold(data->mold());
        get.set_money(data->money());
        CommonHelper::SendData(get);
    }
    isGetNetData = false;
}

std::array<int, 4> UICashStep::StageShown() const {
    if (data == nullptr) {
        return {-1, -1, -1, -1};
    }
    return {otherId, data->mold(), data->money(), data->status()};
}

// Stores the stage along with the flag, so RefreshData can tell a redraw from a new stage. Status
// 1 to 4 pick tips 179 to 182; any other, such as 0, keeps 161.
void UICashStep::ShowSuccessBox() {
    if (isShowBox || data == nullptr) {
        return;
    }
    boxStage_ = StageShown();
    int tip = 161;
    switch (data->status()) {
        case 1: tip = 179; break;
        case 2: tip = 180; break;
        case 3: tip = 181; break;
        case 4: tip = 182; break;
        default: break;
    }
    // The order the box confirms is the one shown now, whether or not the window lives on.
    UIBox::Instance()->Show(
        tip,
        [up = UpOrderRequest(), layer = OwnLayer(*this)] { ShowHourglass(layer, Sending(up)); },
        nullptr);
    isShowBox = true;
}

ORDER_CS_UP_ORDER_PROTO UICashStep::UpOrderRequest() const {
    ORDER_CS_UP_ORDER_PROTO up;
    up.set_money(data ? data->money() : 0);
    up.set_mold(data ? data->mold() : 0);
    up.set_type(otherId);
    return up;
}

// Sends the same request as OnNextStep, but behind an hourglass. It is built now, so a refresh
// during the wait does not alter it.
void UICashStep::OnNextLoad() {
    if (data != nullptr) {
        ShowHourglass(OwnLayer(*this), Sending(UpOrderRequest()));
    }
}

void UICashStep::OnNextStep() {
    if (data != nullptr) {
        CommonHelper::SendData(UpOrderRequest());
    }
}

// On page 0 the button repeats the balance text as a tip. Elsewhere the videos decide: 3 of 5
// repeats the video text, while 5 of 5 opens the redeem wait for kind 3 or the account page for
// the other kinds.
void UICashStep::OnClick003() {
    if (data == nullptr || stepCom == nullptr) {
        return;
    }
    auto& page = *stepCom;
    if (Page() == 0) {
        UITips::Instance()->ClickTips(page.s001 ? page.s001->text() : std::string(), 1);
    } else if (data->video() >= data->video_ask()) {
        if (otherId == 3) {
            ShowRedeemLoading(OwnLayer(*this), Action::Lambda(CashTenRedeem));
        } else {
            SetPage(2);
        }
        PlayerManager::Instance().set_IsScoreWait(true);
    } else {
        UITips::Instance()->ClickTips(page.s101 ? page.s101->text() : std::string(), 1);
    }
}

void UICashStep::CashTenUpToStep() {
    CashTenRedeem();
}

void UICashStep::OnClickRedeem() {
    if (data == nullptr || data->status() != 0 || Page() != 2) {
        return;
    }
    auto& page = *stepCom;
    const std::string first = page.s201 ? page.s201->text() : std::string();
    const std::string second = page.s202 ? page.s202->text() : std::string();
    if (first.empty() && second.empty()) {
        UITips::Instance()->ClickTips(136);
        return;
    }
    // A single blank field ends here too: the test above needs both blank, and an account beside
    // an empty field differs from it.
    if (first != second) {
        UITips::Instance()->ClickTips(137);
        return;
    }
    StoredSettings::Instance().SetString(kAccountKey, first);
    // Must be set before PlaceRequest, which reads account_ and runs right here, before the wait
    // opens.
    account_ = first;
    ShowRedeemLoading(OwnLayer(*this), Sending(PlaceRequest(), true));
}

ORDER_CS_PLACE_PROTO UICashStep::PlaceRequest() const {
    ORDER_CS_PLACE_PROTO place;
    place.set_mold(data->mold());
    place.set_money(data->money());
    place.set_address(account_);
    return place;
}

// Places the order with no wait, as the action is built and called on the spot. The address is the
// one OnClickRedeem last stored, empty before that.
void UICashStep::UpToStep() {
    if (data != nullptr) {
        Sending(PlaceRequest(), true)();
    }
}

ORDER_CS_REDEEM_AGAIN_PROTO UICashStep::RedeemAgainRequest() const {
    ORDER_CS_REDEEM_AGAIN_PROTO again;
    again.set_money(data->money());
    again.set_mold(data->mold());
    again.set_type(otherId);
    return again;
}

void UICashStep::OnClickBack() {
    if (data != nullptr) {
        ShowHourglass(OwnLayer(*this), Sending(RedeemAgainRequest()));
    }
}

void UICashStep::OnSendFunc() {
    if (data != nullptr) {
        CommonHelper::SendData(RedeemAgainRequest());
    }
}

void UICashStep::OnClickAgin() {
    if (data == nullptr) {
        return;
    }
    ORDER_CS_CHECK_AGAIN_PROTO check;
    check.set_money(data->money());
    check.set_mold(data->mold());
    check.set_type(otherId);
    CommonHelper::SendData(check);
}

}  // namespace diceboard
