/*
 * Shows one granted reward at a time and claims it on confirmation. Show returns the tracked
 * window or opens one, and a show operation then picks the card page, fills it and sets the
 * button's handler. ShowGet also starts a light animation whose "icon" event reveals the prize. A
 * confirmed cash or puzzle reward first plays its effect through FlyEff, then Claim sends the
 * request, runs the stored action and closes the window. The piggy bank amounts skip the effect
 * and go straight to Claim.
 */
#include "windows/board/ResultView.h"

#include <fmt/format.h>

#include <any>
#include <utility>

#include "game/ServerValue.h"
#include "game/activity/ActivityManager.h"
#include "game/activity/OpenManager.h"
#include "game/board/MapManager.h"
#include "game/player/PlayerManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/uikit/Timers.h"
#include "sdk/VostrelSDKUtils.h"
#include "game/SoundManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/Main/FUIMainUI.h"
#include "windows/board/UIGetEffect.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/UITips.h"

namespace diceboard {

using platform::uikit::EventListener;
using platform::uikit::Timers;
using platform::uikit::UIObject;
using platform::uikit::Vector2;
using AnimEvent = platform::skeleton::AnimationState::EventCallback;

namespace {

constexpr int kFlySound = 25;
constexpr int kPuzzleTip = 152;

std::string IconUrl(int kind) {
    return fmt::format("ui://Icon/{}", kind);
}

// Null both without player data and without a stored preview; ShowGet then counts the preview
// amount as 0.
std::shared_ptr<ACTIVE_SC_EXPECT_MONEY_PROTO> Preview() {
    const auto& player = PlayerManager::Instance().Data;
    return player ? player->preViewData : nullptr;
}

std::shared_ptr<ActivityData> Activities() {
    return ActivityManager::Instance().Data;
}

}  // namespace

std::shared_ptr<ResultView> ResultView::Show() {
    // The weak pointer alone is not enough: a window object may outlive its node, and such a
    // window must not be handed out again.
    if (auto open = open_.lock(); open && open->NodeGO && !open->NodeGO->isDisposed()) {
        return open;
    }
    return PanelManager::Instance().ShowPanel<ResultView>(Common::FUIRedResult::CreateGObject(),
                                                          LayerEnum::Tips, 2);
}

void ResultView::Awake(std::shared_ptr<UIObject> go) {
    Common::FUIRedResult::Awake(std::move(go));
    // Registering here makes the window visible to the next Show as soon as it is awake.
    open_ = std::static_pointer_cast<ResultView>(shared_from_this());
    SetMaskFullScreen(true);
    if (PlayerManager::Instance().IsShock) {
        // Not tied to the window: the pulses run to their third after it has closed.
        static const Timers::Callback pulse = Timers::Callback::Lambda(
            [](const std::any&) { platform::haptics::Haptics::PlayTransient(0.85f, 0.7f); });
        Timers::Instance().Add(0.3, 3, pulse);
    }
}

void ResultView::Dispose() {
    // Only the registered window clears the entry, so a late Dispose of an older window cannot
    // unregister its successor.
    if (open_.lock().get() == this) {
        open_.reset();
    }
    // Either light may carry a handler, depending on the page StartLight was called for, so both
    // handlers are taken off both lights. They are bound to this object and must not fire after it
    // is gone. This comes before the base Dispose because the card members are read here.
    for (const auto& card :
         {awardCom ? awardCom->lightAni : nullptr, cardCom ? cardCom->lightAni : nullptr}) {
        if (card) {
            card->animationState().RemoveEvent(AnimEvent::Of<&ResultView::CardEventCall>(this));
            card->animationState().RemoveEvent(AnimEvent::Of<&ResultView::AwardEventCall>(this));
        }
    }
    Common::FUIRedResult::Dispose();
}

void ResultView::ShowGet(int _propId, int num, std::function<void()> _clickFunc, bool isGoal) {
    clickFunc = std::move(_clickFunc);
    // The server's money kinds 1 and 2 are the cash kinds 4 and 5 of the icons.
    propId = _propId <= 2 ? (_propId == 1 ? 4 : 5) : _propId;
    if (NodeGO == nullptr) {
        return;
    }
    const bool cash = propId == 4 || propId == 5;
    awardCom->prizeIcon->set_visible(true);
    awardCom->prizeIcon->set_url(IconUrl(propId));
    ctrl->set_selectedIndex(1);
    // Page 0 is the award card and page 1 the card with the progress bar. The branches below set
    // the page again for dice and puzzle pieces, which are not cash.
    card->set_selectedIndex(cash ? 1 : 0);

    const auto preview = Preview();
    const int previewAdd = preview ? preview->add() : 0;
    if (propId == 3) {
        card->set_selectedIndex(0);
        awardCom->receive_icon->set_selectedIndex(0);
        // An amount of 0 means the caller has none of its own: with num 0 and a preview of 5 the
        // card shows 5.
        const int amount = num != 0 ? num : previewAdd;
        awardCom->rewardText->set_text(fmt::format("{}", amount));
    } else if (propId == 7) {
        card->set_selectedIndex(1);
        cardCom->receive_icon->set_selectedIndex(2);
        descText->set_text("");
        int amount = num;
        // A lap goal shows num as it is, even 0, and leaves rewareNum at its earlier value.
        if (!isGoal) {
            amount = num != 0 ? num : previewAdd;
            rewareNum = amount;
        }
        cardCom->numText->set_text(fmt::format("{}", amount));
        const auto activities = Activities();
        const auto spin = activities ? activities->SpinData : nullptr;
        // Without spin data both numbers are 0 and the bar reads "0/0".
        const int held = spin ? spin->puzzle() : 0;
        const int needed = spin ? spin->max_puzzle() : 0;
        moneyBar->self->set_max(needed);
        moneyBar->self->set_value(held);
        moneyBar->progText->set_text(fmt::format("{}/{}", held, needed));
    } else if (cash) {
        cardCom->receive_icon->set_selectedIndex(propId == 4 ? 0 : 1);
        // A zero amount leaves the text blank here; unlike dice and puzzle pieces, cash does not
        // fall back on the preview.
        cardCom->numText->set_text(num != 0 ? CommonHelper::MoneyNormal(num, false) : "");
        const auto& player = PlayerManager::Instance().Data;
        const int balance = player ? (propId == 4 ? player->PP : player->AMZ) : 0;
        // The balance is in hundredths and the ceiling in whole units. A balance of 1250 sets the
        // bar to 12, the remainder being cut off, while a ceiling of 50 goes into the text as 5000
        // so that both halves are formatted from the same unit.
        const int ceiling = CommonHelper::RewardMax(balance);
        moneyBar->self->set_max(ceiling);
        moneyBar->self->set_value(balance / 100);
        moneyBar->progText->set_text(CommonHelper::MoneyNormal(balance, false) + "/" +
                                     CommonHelper::MoneyNormal(SaturatingMul(ceiling, 100), false));
    } else {
        awardCom->rewardText->set_text(num != 0 ? fmt::format("{}", num) : "");
    }

    mutipleText->set_text("");
    get01Btn->btn_nane2->set_selectedIndex(1);
    // The window may be reused after ShowDoubleMoney, so each show operation sets its own handler
    // on the shared button.
    get01Btn->self->onClick.Set(EventListener::Callback0::Of<&ResultView::OnClick>(this));
    if (propId == 4 && !MapManager::Instance().IsFreePP()) {
        VostrelSDKUtils::getInstance().stuffRewardPageImpression();
    }
    // Read after the branches have settled the page: dice light the award card, while cash and
    // puzzle pieces light the other one.
    StartLight(card->selectedIndex() != 0);
}

void ResultView::ShowAtkSteal(int _propId, int num, std::function<void()> _clickFunc) {
    clickFunc = std::move(_clickFunc);
    // The kind is taken unmapped here, so 2 keeps its own icon instead of turning into cash kind 5
    // as it would in ShowGet.
    propId = _propId;
    if (NodeGO == nullptr) {
        return;
    }
    // The gold shows on the award card, also when this window showed cash before.
    card->set_selectedIndex(0);
    awardCom->prizeIcon->set_visible(propId != 0);
    if (propId != 0) {
        awardCom->prizeIcon->set_url(IconUrl(propId));
    }
    ctrl->set_selectedIndex(1);
    // An earlier ShowGet may have hidden this text until its light event. No light is started
    // here, so nothing else would bring it back.
    awardCom->rewardText->set_visible(true);
    awardCom->rewardText->set_text(num != 0 ? fmt::format("{}", num) : "");
    mutipleText->set_text("");
    get01Btn->btn_nane2->set_selectedIndex(1);
    get01Btn->self->onClick.Set(EventListener::Callback0::Of<&ResultView::OnClick>(this));
}

void ResultView::ShowDoubleMoney(const ACTIVITY_SC_PIGGY_GET_PROTO& data) {
    if (NodeGO == nullptr) {
        return;
    }
    // The withdrawal runs no action: an earlier ShowGet's would run a second time.
    clickFunc = nullptr;
    card->set_selectedIndex(2);
    moneyCom->numText01->set_text(CommonHelper::MoneyNormal(data.pp(), false));
    moneyCom->numText02->set_text(CommonHelper::MoneyNormal(data.amz(), false));
    // This handler leaves out FlyEff, which goes by propId, and propId may still hold the kind of
    // an earlier reward.
    get01Btn->self->onClick.Set(EventListener::Callback0::Of<&ResultView::OnClickDoubleGet>(this));
}

void ResultView::OnClick() {
    auto keep = shared_from_this();
    // The effect comes first because it takes its start point and its text from widgets of this
    // window, which Claim closes.
    FlyEff();
    Claim();
}

void ResultView::OnClickDoubleGet() {
    auto keep = shared_from_this();
    Claim();
}

void ResultView::Claim() {
    CommonHelper::SendData(sendProto);
    if (clickFunc) {
        // The action may call Show and reconfigure this same window, which replaces clickFunc; the
        // copy keeps the running function alive.
        auto call = clickFunc;
        call();
    }
    CloseWindow(shared_from_this());
}

void ResultView::FlyEff() {
    if (propId == 4 || propId == 5) {
        const Vector2 start = CreateMoneyAni(awardCom ? awardCom->prizeIcon : nullptr, propId);
        ShowPiggyEff(start);
    } else if (propId == 7) {
        // The number comes from the card's text and not from rewareNum, so a lap goal's amount is
        // reported correctly too.
        const std::string pieces = cardCom && cardCom->numText ? cardCom->numText->text() : "";
        UITips::Instance()->ClickTips(FormatText(CommonHelper::GetTips(kPuzzleTip), {pieces}), 1);
    }
}

Vector2 ResultView::CreateMoneyAni(const std::shared_ptr<UIObject>& start, int kind) {
    SoundManager::Instance().PlaySound(kFlySound);
    Vector2 from;
    for (int i = 0; i < kVolley; ++i) {
        auto icon = PanelManager::Instance().ShowPanel<UIGetEffect>(
            Main::FUIGetEffect::CreateGObject(), LayerEnum::Tips, 1);
        // The start point is worked out once, with the first icon's node as the reference, and
        // shared by the whole volley. The offset is added after the conversion: (100, 200) becomes
        // (155, 260).
        if (i == 0) {
            from = CommonHelper::T2F(icon->NodeGO, start);
            from.x += 55;
            from.y += 60;
        }
        icon->SetData(i, from, kind, nullptr);
    }
    return from;
}

void ResultView::ShowPiggyEff(Vector2 start) {
    const auto activities = Activities();
    const auto deposit = activities ? activities->PiggyAddData : nullptr;
    // Nothing flies unless entry 15 is visible and the pending deposit is above zero.
    if (!OpenManager::Instance().GetVisible(15) || deposit == nullptr || deposit->add() <= 0) {
        return;
    }
    auto main = PanelManager::Instance().GetPanel<Main::FUIMainUI>("MainUI");
    // Leaving here keeps PiggyAddData, so the deposit still waits for a later cash reward.
    if (main == nullptr || main->topNode == nullptr || main->topNode->moneyNode == nullptr) {
        return;
    }
    SoundManager::Instance().PlaySound(kFlySound);
    const auto& bar = main->topNode->moneyNode;
    // The bar's controller decides where the piggy bank is: any page but 0 means its icon on the
    // bar, page 0 the button at the bottom. If the chosen widget is missing, the target stays null
    // and the icons are still created.
    const bool onBar = bar->ctrl && bar->ctrl->selectedIndex() != 0;
    std::shared_ptr<UIObject> target;
    if (onBar) {
        target = bar->piggyIcon ? bar->piggyIcon->self : nullptr;
    } else if (main->mainBottom && main->mainBottom->bottomNode &&
               main->mainBottom->bottomNode->piggyBtn) {
        target = main->mainBottom->bottomNode->piggyBtn->self;
    }
    for (int i = 0; i < kVolley; ++i) {
        auto icon = PanelManager::Instance().ShowPanel<UIGetEffect>(
            Main::FUIGetEffect::CreateGObject(), LayerEnum::Tips, 1);
        icon->SetData(i, start, deposit->mold(), target);
    }
    if (onBar && bar->piggyIcon && bar->piggyIcon->t1) {
        bar->piggyIcon->t1->Play(10, 1.0, {});
    }
    // The deposit is used up once its icons are on their way; otherwise the next cash reward would
    // fly it again.
    activities->PiggyAddData = nullptr;
}

void ResultView::StartLight(bool onCard) {
    const auto& light = onCard ? cardCom->lightAni : awardCom->lightAni;
    if (light == nullptr) {
        return;
    }
    auto& state = light->animationState();
    if (onCard) {
        // The handler is added before the animation starts, so that the "icon" event finds it in
        // place. The prize stays hidden until then.
        state.AddEvent(AnimEvent::Of<&ResultView::CardEventCall>(this));
        cardCom->prizeIcon->set_visible(false);
    } else {
        state.AddEvent(AnimEvent::Of<&ResultView::AwardEventCall>(this));
        awardCom->prizeIcon->set_visible(false);
        // The award card hides its amount along with the prize; the other card keeps its number
        // visible throughout.
        awardCom->rewardText->set_visible(false);
    }
    light->set_loop(false);
    light->set_animationName("animation");
    light->set_playing(true);
}

void ResultView::CardEventCall(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/,
                               std::string name) {
    // Other events of the animation are ignored. At "icon" the prize appears and the light changes
    // from its single reveal to the looping "spin".
    if (name != "icon" || cardCom == nullptr) {
        return;
    }
    cardCom->prizeIcon->set_visible(true);
    cardCom->lightAni->set_loop(true);
    cardCom->lightAni->set_animationName("spin");
}

void ResultView::AwardEventCall(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/,
                                std::string name) {
    if (name != "icon" || awardCom == nullptr) {
        return;
    }
    awardCom->prizeIcon->set_visible(true);
    awardCom->rewardText->set_visible(true);
    awardCom->lightAni->set_loop(true);
    awardCom->lightAni->set_animationName("spin");
}

}  // namespace diceboard
