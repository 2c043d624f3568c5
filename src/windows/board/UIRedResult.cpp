/*
 * Runs the card that shows a gold or diamond gain. Show opens it, Awake connects the button, the
 * server's gain messages and the light animation, and one of the Set methods then picks a page and
 * fills in the texts. What a tap does later depends on that page together with viewType, moneyType
 * and fromType. The card is left through ExitCall or OnClick, which pass a code to the callback,
 * if there is one, and then close the window.
 */
#include "windows/board/UIRedResult.h"

#include <fmt/format.h>

#include <any>
#include <utility>

#include "game/ads/VideoManager.h"
#include "game/board/KorvanManager.h"
#include "game/player/PlayerManager.h"
#include "platform/core/Log.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIRoot.h"
#include "shell/EventManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/Common/FUIBlackMatte.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

using platform::uikit::EventListener;
using platform::uikit::Timers;
using platform::uikit::UIObject;
using AnimEvent = platform::skeleton::AnimationState::EventCallback;
using Click = EventListener::Callback0;
// Awake and Dispose both build their handlers through this alias, so the delegate removed has the
// same type as the one added.
template <class T>
using Listener = platform::Delegate<void(std::shared_ptr<T>)>;

namespace {

constexpr int kMultipleTip = 5;
constexpr int kDoubleGoldTip = 6;
constexpr int kRefundTip = 7;

}  // namespace

// The source is assigned only after ShowPanel returns, so code that runs during opening still sees
// 0. The caller then fills the card through a Set method, as the random event window does with
// SetKorvaneEvent.
std::shared_ptr<UIRedResult> UIRedResult::Show(int id) {
    auto card = PanelManager::Instance().ShowPanel<UIRedResult>(
        Common::FUIRedResult::CreateGObject(), LayerEnum::Tips, 2);
    card->fromType = id;
    return card;
}

void UIRedResult::Awake(std::shared_ptr<UIObject> go) {
    Common::FUIRedResult::Awake(std::move(go));
    SetMaskFullScreen(true);
    if (NodeGO == nullptr) {
        return;
    }
    // The default handler, which decides by page. SetTaskVideo and SetTurnReward put their own in
    // its place.
    get01Btn->self->onClick.Add(Click::Of<&UIRedResult::OnDoubleClickFun>(this));
    auto& bus = EventManager::Instance();
    bus.AddEventListener(
        EventEnum::OnMultipleDiam,
        Listener<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO>::Of<&UIRedResult::OnMultipleDiam>(this));
    bus.AddEventListener(
        EventEnum::OnMultipleGold,
        Listener<PLAYERINFO_SC_GOLD_DOUBLE_PROTO>::Of<&UIRedResult::OnMultipleGold>(this));
    bus.AddEventListener(
        EventEnum::OnDiamondBack,
        Listener<PLAYERINFO_SC_DIAMOND_BACK_PROTO>::Of<&UIRedResult::OnDiamondBack>(this));
    // The handler is added before playback starts so that the "icon" event cannot be missed. This
    // first animation runs once; EventCall follows it with a looping one.
    if (auto light = awardCom->lightAni) {
        light->animationState().AddEvent(AnimEvent::Of<&UIRedResult::EventCall>(this));
        light->set_loop(false);
        light->set_animationName("animation");
        light->set_playing(true);
    }
    // Both stay hidden until EventCall receives "icon", so the prize appears in step with the
    // light.
    awardCom->prizeIcon->set_visible(false);
    awardCom->rewardText->set_visible(false);
}

void UIRedResult::Dispose() {
    // The same condition as in Awake: without a layout nothing was subscribed. The removal comes
    // before the base Dispose, while the layout's parts can still be reached.
    if (NodeGO != nullptr) {
        auto& bus = EventManager::Instance();
        bus.RemoveEventListener(
            EventEnum::OnMultipleDiam,
            Listener<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO>::Of<&UIRedResult::OnMultipleDiam>(this));
        bus.RemoveEventListener(
            EventEnum::OnMultipleGold,
            Listener<PLAYERINFO_SC_GOLD_DOUBLE_PROTO>::Of<&UIRedResult::OnMultipleGold>(this));
        bus.RemoveEventListener(
            EventEnum::OnDiamondBack,
            Listener<PLAYERINFO_SC_DIAMOND_BACK_PROTO>::Of<&UIRedResult::OnDiamondBack>(this));
        if (awardCom && awardCom->lightAni) {
            awardCom->lightAni->animationState().RemoveEvent(
                AnimEvent::Of<&UIRedResult::EventCall>(this));
        }
    }
    Common::FUIRedResult::Dispose();
}

std::string UIRedResult::AmountText(int num) {
    // 25 gives "+25", while 0 gives "0" without a sign.
    return num != 0 ? fmt::format("+{}", num) : "0";
}

// Keeps addMoney and the visible amount equal. Layouts that write rewardText themselves leave
// addMoney as it was.
void UIRedResult::ShowGain(int gain) {
    addMoney = gain;
    awardCom->rewardText->set_text(AmountText(gain));
}

// The cast has to come before the division, as 150 / 100 in integers would give 1.
void UIRedResult::SetMultipleText(int diff, int multiple) {
    // The multiplier comes in hundredths and is written as a decimal (150 is 1.5).
    mutipleText->set_text(FormatText(CommonHelper::GetTips(kMultipleTip),
                                     {diff, static_cast<float>(multiple) / 100.0f}));
}

void UIRedResult::SetLabel(const std::string& text) {
    if (get01Btn->btnText) {
        get01Btn->btnText->set_text(text);
    }
}

// ---- live layouts ----------------------------------------------------------------

void UIRedResult::SetKorvaneEvent(std::shared_ptr<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO> proto) {
    if (NodeGO == nullptr || proto == nullptr) {
        return;
    }
    // On page 1 the button leads to ExitCall(2). This layout stores no callback, so unless one was
    // set before, the tap just closes the card.
    ctrl->set_selectedIndex(1);
    moneyType = 2;
    viewType = 1;
    ShowGain(proto->add_diamond());
    SetMultipleText(proto->diamond_diff(), proto->multiple());
}

void UIRedResult::SetTaskVideo(std::shared_ptr<TASK_SC_VIDEO_REWARD_PROTO> data) {
    if (NodeGO == nullptr || data == nullptr) {
        return;
    }
    // Kept for OnTaskVideoClick, which takes the new balance from it.
    taskVideo_ = data;
    ctrl->set_selectedIndex(1);
    title->ctrl2->set_selectedIndex(0);
    awardCom->prizeIcon->set_url("ui://Icon/1");
    awardCom->rewardText->set_text(fmt::format("+{}", data->add_diamond()));
    mutipleText->set_text("");
    // Replaces the default handler, so that the tap sets the balance before the card is left.
    get01Btn->self->onClick.Set(Click::Of<&UIRedResult::OnTaskVideoClick>(this));
}

void UIRedResult::OnTaskVideoClick() {
    auto keep = shared_from_this();
    const auto data = taskVideo_;
    // The message carries the new total: the balance is set to it, not raised by the gain.
    if (const auto& player = PlayerManager::Instance().Data; player && data) {
        player->SetDiamond(data->diamond(), 0);
    }
    OnClick();
    // The task window may be closed by now, or its mask may be of another class, so each step is
    // checked before the matte goes back to page 0.
    if (auto task = PanelManager::Instance().GetFUI("Task")) {
        if (auto matte = std::dynamic_pointer_cast<Common::FUIBlackMatte>(task->maskNode);
            matte && matte->ctrl) {
            matte->ctrl->set_selectedIndex(0);
        }
    }
}

// ---- updates while open -------------------------------------------------------------

void UIRedResult::OnMultipleDiam(std::shared_ptr<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO> proto) {
    // Only the amount and the multiplier text change; the page stays, unlike in OnDiamondBack,
    // which switches to the refund page.
    ShowGain(proto->add_diamond());
    SetMultipleText(proto->diamond_diff(), proto->multiple());
}

void UIRedResult::OnDiamondBack(std::shared_ptr<PLAYERINFO_SC_DIAMOND_BACK_PROTO> proto) {
    ShowGain(proto->add_diamond());
    backText->set_text(
        FormatText(CommonHelper::GetTips(kRefundTip), {proto->diamond_diff(), proto->multiple()}));
    ctrl->set_selectedIndex(3);
}

void UIRedResult::OnMultipleGold(std::shared_ptr<PLAYERINFO_SC_GOLD_DOUBLE_PROTO> proto) {
    // The fields play the opposite parts to the diamond message: here the difference is the large
    // amount and add_gold goes into the text. With gold_diff 200 and add_gold 100 the card shows
    // +200, and the tip receives 100 and 2.
    ShowGain(proto->gold_diff());
    mutipleText->set_text(
        FormatText(CommonHelper::GetTips(kDoubleGoldTip), {proto->add_gold(), 2}));
}

// ---- further layouts ---------------------------------------------------------------

void UIRedResult::SetData(int type, int /*dataType*/, std::function<void(int)> _callback) {
    // These fields are stored before the layout check, so they hold even without a layout. A
    // viewType of 0 is what lets a tap on page 2 start a video instead of closing the card.
    callback = std::move(_callback);
    moneyType = type;
    viewType = 0;
    if (NodeGO == nullptr) {
        return;
    }
    if (type == 3) {
        ctrl->set_selectedIndex(4);
    } else if (type == 2) {
        // The amount starts at 0 and is replaced when one of the server's gain messages arrives.
        awardCom->prizeIcon->set_url("ui://Icon/1");
        awardCom->rewardText->set_text("0");
        ctrl->set_selectedIndex(2);
    }
}

void UIRedResult::SetAttack(bool isWin, std::function<void(int)> action) {
    callback = std::move(action);
    moneyType = 1;
    viewType = 1;
    if (NodeGO == nullptr) {
        return;
    }
    // A win opens the page whose button plays a video chosen by fromType. A loss opens page 2,
    // where viewType 1 makes the tap simply leave the card.
    ctrl->set_selectedIndex(isWin ? 0 : 2);
    if (!isWin) {
        title->ctrl2->set_selectedIndex(7);
    }
    awardCom->prizeIcon->set_url("ui://Icon/2");
    // The manager's data or the result itself may be absent; the amount then reads "+0".
    const auto& result =
        KorvanManager::Instance().Data ? KorvanManager::Instance().Data->AtkResult : nullptr;
    awardCom->rewardText->set_text(fmt::format("+{}", result ? result->add_gold() : 0));
    descText->set_text(CommonHelper::GetTips(isWin ? 20 : 24));
    SetLabel(CommonHelper::GetTips(isWin ? 21 : 25));
    loseMark->self->set_visible(false);
    loseDescText->set_visible(false);
    mark->self->set_visible(false);
}

void UIRedResult::SetSteal(bool isWin, std::function<void(int)> action) {
    callback = std::move(action);
    moneyType = 2;
    viewType = 1;
    if (NodeGO == nullptr) {
        return;
    }
    ctrl->set_selectedIndex(isWin ? 0 : 2);
    awardCom->prizeIcon->set_url("ui://Icon/1");
    const auto& result =
        KorvanManager::Instance().Data ? KorvanManager::Instance().Data->StealResult : nullptr;
    awardCom->rewardText->set_text(fmt::format("+{}", result ? result->add_gold() : 0));
    // Set for both outcomes, whereas SetAttack changes the title only on a loss.
    title->ctrl2->set_selectedIndex(5);
    if (isWin) {
        mutipleText->set_text(CommonHelper::GetTips(43));
        descText->set_text(CommonHelper::GetTips(45));
    } else {
        descText->set_text(CommonHelper::GetTips(24));
    }
    SetLabel(CommonHelper::GetTips(isWin ? 28 : 25));
    loseMark->self->set_visible(false);
    loseDescText->set_visible(false);
    mark->self->set_visible(true);
}

void UIRedResult::SetTurnReward(std::shared_ptr<KORVAN_SC_TURN_REWARD_PROTO> data,
                                std::function<void(int)> _callback) {
    callback = std::move(_callback);
    if (NodeGO == nullptr || data == nullptr) {
        return;
    }
    ctrl->set_selectedIndex(1);
    title->ctrl2->set_selectedIndex(6);
    SetLabel("Collect");
    awardCom->prizeIcon->set_url(data->prop_id() == 1 ? "ui://Icon/1" : "ui://Icon/3");
    awardCom->rewardText->set_text(fmt::format("+{}", data->add_num()));
    // Page 1 is shared with the multiplied diamonds, so their line is emptied here.
    mutipleText->set_text("");
    // The tap now goes straight to OnClick, and the callback receives 0 instead of the 2 that page
    // 1 would otherwise give.
    get01Btn->self->onClick.Set(Click::Of<&UIRedResult::OnClick>(this));
}

// ---- leaving the card ---------------------------------------------------------------

void UIRedResult::OnDoubleClickFun() {
    auto keep = shared_from_this();
    switch (ctrl->selectedIndex()) {
        case 0: {
            // The video numbers do not simply follow the sources: source 3 plays video 4 and
            // source 5 video 7. A source outside 1 to 5 is logged and the card stays open.
            int video = 0;
            switch (fromType) {
                case 1:
                    video = 1;
                    break;
                case 2:
                    video = 2;
                    break;
                case 3:
                    video = 4;
                    break;
                case 4:
                    video = 5;
                    break;
                case 5:
                    video = 7;
                    break;
                default:
                    platform::Log::Error("多倍领取 要看视频的，能走到这里，一定是个错误 ");
                    return;
            }
            // The video may outlast the card. A weak reference neither keeps the card alive nor
            // touches it once it is gone.
            std::weak_ptr<UIRedResult> weak = std::static_pointer_cast<UIRedResult>(keep);
            VideoManager::Instance().ShowAD(video, [weak] {
                if (auto card = weak.lock()) {
                    card->LookVideoCall();
                }
            });
            break;
        }
        case 1:
        case 3:
            ExitCall(2);
            break;
        case 2:
            // Results of an attack or theft have viewType 1 and leave at once. An offer from
            // SetData plays video 3, for diamonds from source 2 only, and the card stays open
            // meanwhile.
            if (viewType != 0) {
                ExitCall(2);
            } else if (moneyType == 2 && fromType == 2) {
                VideoManager::Instance().ShowAD(3, nullptr);
            }
            break;
        default:
            break;
    }
}

void UIRedResult::OnNormalClickFun() {
    auto keep = shared_from_this();
    // Only page 0 has something to claim, and moneyType picks the message. Other pages send
    // nothing, yet the callback still gets 1.
    if (ctrl->selectedIndex() == 0) {
        if (moneyType == 2) {
            CommonHelper::SendData(PLAYERINFO_CS_DIAMOND_COMMON_PROTO{});
        } else if (moneyType == 1) {
            if (fromType == 4) {
                // The card is gone when the claim leaves, so the delay is not its own.
                Timers::Instance().Add(
                    2, 1, Timers::Callback::Lambda([](const std::any&) {
                        CommonHelper::SendData(PLAYERINFO_CS_GOLD_COMMON_PROTO{});
                    }));
            } else {
                CommonHelper::SendData(PLAYERINFO_CS_GOLD_COMMON_PROTO{});
            }
        }
    }
    ExitCall(1);
}

void UIRedResult::LookVideoCall() {
    ExitCall(1);
}

void UIRedResult::ExitCall(int getType) {
    auto keep = shared_from_this();
    if (callback) {
        // Called through a copy, because the callee may replace or clear the member, which would
        // destroy the function while it runs. The card is still open at this point.
        auto call = callback;
        call(getType);
    }
    CloseWindow(keep);
}

void UIRedResult::OnClick() {
    auto keep = shared_from_this();
    if (callback) {
        auto call = callback;
        call(0);
    }
    ctrl->set_selectedIndex(0);
    platform::uikit::UIRoot::Instance()->onClick.Remove(Click::Of<&UIRedResult::OnClick>(this));
    CloseWindow(keep);
}

void UIRedResult::EventCall(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/,
                            std::string name) {
    // Other animation events are ignored. On "icon" the prize appears and the light changes to
    // "spin", with looping turned on first because Awake had turned it off.
    if (name != "icon" || awardCom == nullptr) {
        return;
    }
    awardCom->prizeIcon->set_visible(true);
    awardCom->rewardText->set_visible(true);
    awardCom->lightAni->set_loop(true);
    awardCom->lightAni->set_animationName("spin");
}

}  // namespace diceboard
