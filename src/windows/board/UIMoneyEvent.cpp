/*
 * Runs the reward preview card from its light reveal to its closing. Awake hides the close button
 * and the prize icon and starts the light; a timer brings back the button, and the light's "icon"
 * event brings back the icon. SetData keeps the kind, video and arguments that OnClick reads
 * later, so it has to run before the get button is pressed. Both buttons end in Close, but only
 * the close button raises OnMoneyEventClose.
 */
#include "windows/board/UIMoneyEvent.h"

#include <fmt/format.h>

#include <utility>

#include "game/ServerValue.h"
#include "game/activity/ActivityManager.h"
#include "game/ads/VideoManager.h"
#include "game/player/PlayerManager.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/uikit/Timers.h"
#include "sdk/VostrelSDKUtils.h"
#include "shell/EventManager.h"
#include "game/SoundManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

using platform::uikit::EventListener;
using platform::uikit::Timers;
using platform::uikit::UIObject;
using AnimEvent = platform::skeleton::AnimationState::EventCallback;
using Click = EventListener::Callback0;

namespace {

constexpr int kOpenSound = 24;
constexpr int kCashOutTip = 175;

}  // namespace

// Gives a kind for every int, so a new mold previews as a PP card until it gets a case here.
KorvanEvent UIMoneyEvent::KindOf(int mold) {
    switch (mold) {
        case 2:
            return KorvanEvent::AMZ;
        case 3:
            return KorvanEvent::Dice;
        case 7:
            return KorvanEvent::Puzzles;
        default:
            return KorvanEvent::PP;
    }
}

void UIMoneyEvent::Awake(std::shared_ptr<UIObject> go) {
    Common::FUIMoneyEvent::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    closeBtn->self->onClick.Add(Click::Of<&UIMoneyEvent::OnClickClose>(this));
    closeBtn->self->set_visible(false);
    // ShowClose and Dispose remove this timer by the same method and object, so all three places
    // must name the callback alike.
    Timers::Instance().Add(kCloseDelay, 1, Timers::Callback::Of<&UIMoneyEvent::ShowClose>(this));
    if (auto light = cardCom->lightAni) {
        // Hooked up before the animation starts, so that its "icon" event finds a listener.
        light->animationState().AddEvent(AnimEvent::Of<&UIMoneyEvent::EventCall>(this));
        light->set_loop(false);
        light->set_animationName("animation");
        light->set_playing(true);
    }
    cardCom->prizeIcon->set_visible(false);
    SoundManager::Instance().PlaySound(kOpenSound);
    getBtn->self->onClick.Add(Click::Of<&UIMoneyEvent::OnClick>(this));
}

void UIMoneyEvent::Dispose() {
    // The timer and the animation event are both bound to this object and must not outlive it.
    // They go before the base Dispose, as the light is reached through cardCom.
    Timers::Instance().Remove(Timers::Callback::Of<&UIMoneyEvent::ShowClose>(this));
    if (cardCom && cardCom->lightAni) {
        cardCom->lightAni->animationState().RemoveEvent(
            AnimEvent::Of<&UIMoneyEvent::EventCall>(this));
    }
    Common::FUIMoneyEvent::Dispose();
}

void UIMoneyEvent::ShowClose(const std::any& /*param*/) {
    Timers::Instance().Remove(Timers::Callback::Of<&UIMoneyEvent::ShowClose>(this));
    if (closeBtn && closeBtn->self) {
        closeBtn->self->set_visible(true);
    }
}

void UIMoneyEvent::EventCall(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/,
                             std::string name) {
    // Other events of the animation are passed over; "icon" marks the moment where the one-time
    // reveal gives way to the looping "spin".
    if (name != "icon" || cardCom == nullptr) {
        return;
    }
    cardCom->prizeIcon->set_visible(true);
    cardCom->lightAni->set_loop(true);
    cardCom->lightAni->set_animationName("spin");
}

void UIMoneyEvent::SetData(KorvanEvent type, int vid, std::vector<int> _args) {
    // Kept ahead of the node check, so OnClick has its values even when there is nothing to draw.
    eventType = type;
    videoId = vid != 0 ? vid : (type == KorvanEvent::PP ? 47 : 48);
    args = std::move(_args);
    if (NodeGO == nullptr) {
        return;
    }
    const bool puzzles = type == KorvanEvent::Puzzles;
    const auto& activities = ActivityManager::Instance().Data;
    // Activity or player data may be absent; the numbers then fall back to 0, and a puzzle card
    // reads "0/0".
    const auto spin = activities ? activities->SpinData : nullptr;
    const auto& player = PlayerManager::Instance().Data;
    int value = 0;
    switch (type) {
        case KorvanEvent::Puzzles:
            cardCom->receive_icon->set_selectedIndex(2);
            value = spin ? spin->puzzle() : 0;
            break;
        case KorvanEvent::AMZ:
            cardCom->receive_icon->set_selectedIndex(1);
            value = player ? player->AMZ : 0;
            break;
        case KorvanEvent::PP:
            cardCom->receive_icon->set_selectedIndex(0);
            value = player ? player->PP : 0;
            break;
        default:  // dice: no balance, the page stays
            break;
    }
    const int needed = spin ? spin->max_puzzle() : 0;
    // For PP and AMZ the balance is in hundredths and the ceiling in whole units. With a balance
    // of 1250 and a ceiling of 20, the bar stands at 12 of 20, while the text is made from 1250
    // and 2000.
    const int ceiling = puzzles ? needed : CommonHelper::RewardMax(value);
    moneyBar->self->set_max(ceiling);
    descText->self->set_visible(!puzzles);
    // A dice card skips this and keeps the text its view came with. A plain ceiling * 100 would
    // overflow an int above 21,474,836, hence SaturatingMul.
    if (type == KorvanEvent::PP || type == KorvanEvent::AMZ) {
        descText->descText->set_text(FormatText(CommonHelper::GetTips(kCashOutTip),
                                                {CommonHelper::MoneyNormal(SaturatingMul(ceiling, 100), false)}));
    }
    moneyBar->self->set_value(puzzles ? value : value / 100);
    moneyBar->progText->set_text(puzzles ? fmt::format("{}/{}", value, needed)
                                         : CommonHelper::MoneyNormal(value, false) + "/" +
                                               CommonHelper::MoneyNormal(SaturatingMul(ceiling, 100), false));
    cardCom->numText->set_text("???");
}

void UIMoneyEvent::OnClick() {
    if (eventType == KorvanEvent::PP) {
        VostrelSDKUtils::getInstance().stuffRewardPageRewardBtnClick();
    }
    // Set before the video is asked for, so that whatever the video sets off already finds the
    // flag.
    PlayerManager::Instance().isShowGet = true;
    VideoManager::Instance().ShowAD(videoId, nullptr, args);
    Close();
}

void UIMoneyEvent::OnClickClose() {
    // Close may let go of the last other reference, and asker is still read after it.
    auto keep = shared_from_this();
    VideoManager::Instance().ShowInteAd();
    Close();
    EventManager::Instance().TriggerEvent(EventEnum::OnMoneyEventClose, asker);
}

void UIMoneyEvent::Close() {
    CloseWindow(shared_from_this());
}

}  // namespace diceboard
