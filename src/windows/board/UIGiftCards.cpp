/*
 * Lets the player turn four cards, each for a rewarded video, and claim a final reward once all
 * four are open. The cards come in, an opening animation follows, and only then can they be
 * clicked; `stateCode` counts these stages from 0 to 2. A click only asks for a video. The
 * server's messages then name the card and bring the gain, which is shown on an award card before
 * the card itself turns. `openDict` records what has been opened and decides when the final button
 * is ready, while `isAction` blocks both cards and button for a short time after a request.
 */
#include "windows/board/UIGiftCards.h"

#include <fmt/format.h>

#include <utility>

#include "game/ServerValue.h"
#include "config/IconAddress.h"
#include "game/activity/ActivityManager.h"
#include "game/ads/VideoManager.h"
#include "game/board/RewardFlow.h"
#include "game/player/PlayerManager.h"
#include "messages/KORVAN.h"
#include "platform/core/Log.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/Transition.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "shell/RandomHelper.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "windows/board/ResultView.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/UITips.h"
#include "windows/main/UIMain.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::Timers;
using platform::uikit::Transition;
using platform::uikit::UIObject;
using Listener = platform::Delegate<void()>;

namespace {

// Null when the main window isn't open or is of another type, so callers test the result.
std::shared_ptr<UIMain> MainWindow() {
    return std::dynamic_pointer_cast<UIMain>(PanelManager::Instance().GetFUI("MainUI"));
}

}  // namespace

std::shared_ptr<UIGiftCards> UIGiftCards::Open() {
    return PanelManager::Instance().ShowPanel<UIGiftCards>(ENAddition::FUIGiftCards::CreateGObject(),
                                                           LayerEnum::Panel, 3);
}

// Builds the four faces the cards show before they are turned: the goal's prop twice, kind 3, and
// whichever of 4 and 5 isn't the prop. Prop 4 gives 3, 4, 5, 4; prop 5 gives 3, 5, 4, 5; any other
// prop, such as 7, gives 3, 7, 4, 7.
std::vector<int> UIGiftCards::FacesOf(int prop) {
    return {3, prop, prop == 4 ? 5 : 4, prop};
}

void UIGiftCards::Awake(std::shared_ptr<UIObject> go) {
    ENAddition::FUIGiftCards::Awake(std::move(go));
    if (NodeGO == nullptr) {
        platform::Log::Error("[GiftCard] no window: the ENAddition package is not loaded");
        return;
    }
    if (auto main = MainWindow()) {
        // Raises the money display while the cards are open; Dispose lowers it again.
        main->SetMoneyTopLayer(true);
    }
    auto& com = *viewCom;
    com.closeBtn->self->onClick.Add(EventListener::Callback0::Of<&UIGiftCards::OnClickClose>(this));
    // The order matters: a card's position here is its index in `openDict` and, plus one, the
    // number sent with the video.
    cardList = {com.card01, com.card02, com.card03, com.card04};
    stateCode = 0;
    for (int i = 0; i < static_cast<int>(cardList.size()); ++i) {
        auto& card = *cardList[i];
        // All four cards report the end of their entrance to BeginBlend, which acts on the first
        // report only.
        card.t0->Play(Transition::Callback::Of<&UIGiftCards::BeginBlend>(this));
        card.self->onClick.Add(EventListener::Callback::Of<&UIGiftCards::OnClickCard>(this));
        card.self->set_touchable(false);
        // Stored as an int so that OnClickCard can tell from the sender which card was clicked.
        card.self->data = i;
        openDict[i] = false;
    }
    com.rewardBtn->self->onClick.Add(EventListener::Callback0::Of<&UIGiftCards::OnLastReward>(this));
    openDict[lastIdx] = false;
    openNum = 0;
    RefreshData();

    auto& bus = EventManager::Instance();
    RewardFlow::Instance().Listen(RewardFlow::kGiftBox.window,
                                  Listener::Of<&UIGiftCards::OnPreviewAward>(this));
    bus.AddEventListener(EventEnum::OnMoneyAdd, Listener::Of<&UIGiftCards::ShowBoxResult>(this));
    bus.AddEventListener(EventEnum::OnVideoLoading, Listener::Of<&UIGiftCards::Ignore>(this));
    bus.AddEventListener(EventEnum::OnMoneyEventClose,
                         platform::Delegate<void(std::string)>::Of<&UIGiftCards::OnCardClose>(this));
    bus.AddProtoListener<KORVAN_SC_BOX_SORT_PROTO>(
        ProtoListener::Of<&UIGiftCards::CardConfirmCall>(this));

    if (GameManager::Instance().IsReview()) {
        com.progressBar->self->set_visible(false);
        com.rewardBtn->self->set_visible(false);
        com.propName->set_visible(false);
    }
    VideoManager::Instance().ShowIconAd(kIconAd, iconAd7789, false);
}

void UIGiftCards::Dispose() {
    // Awake registers nothing without a view, so there is nothing to undo then. Listeners added
    // there must be removed here with the same delegate.
    if (NodeGO != nullptr) {
        auto& bus = EventManager::Instance();
        RewardFlow::Instance().Forget(RewardFlow::kGiftBox.window,
                                      Listener::Of<&UIGiftCards::OnPreviewAward>(this));
        bus.RemoveEventListener(EventEnum::OnMoneyAdd,
                                Listener::Of<&UIGiftCards::ShowBoxResult>(this));
        bus.RemoveEventListener(EventEnum::OnVideoLoading, Listener::Of<&UIGiftCards::Ignore>(this));
        bus.RemoveEventListener(
            EventEnum::OnMoneyEventClose,
            platform::Delegate<void(std::string)>::Of<&UIGiftCards::OnCardClose>(this));
        bus.RemoveProtoListener<KORVAN_SC_BOX_SORT_PROTO>(
            ProtoListener::Of<&UIGiftCards::CardConfirmCall>(this));
        // The hold timer is bound to this window and could otherwise fire after it has gone.
        Timers::Instance().Remove(Timers::Callback::Of<&UIGiftCards::ResetState>(this));
        if (auto main = MainWindow()) {
            main->SetMoneyTopLayer(false);
        }
        VideoManager::Instance().CloseIconAd(kIconAd);
    }
    ENAddition::FUIGiftCards::Dispose();
}

void UIGiftCards::SetData(std::optional<GoalDB> data, std::function<void()> _overCall) {
    if (!data) {
        data.emplace();
        // Without a goal, a default record with prop 5 supplies the faces.
        data->set_prop(5);
    }
    overCall = std::move(_overCall);
    if (NodeGO == nullptr) {
        // Nothing to show: what waits for the window goes on at once.
        if (overCall) {
            // Called through a copy, so the function stays intact even if the call replaces
            // `overCall` or releases the window.
            auto call = overCall;
            call();
        }
        return;
    }
    std::vector<int> faces = FacesOf(data->prop());
    for (int i = static_cast<int>(faces.size()) - 1; i > 0; --i) {
        // Shuffles from the back, swapping each place with a random one at or before it. For i = 3
        // the draw must lie in 0 to 3, so RandomNumber has to exclude its upper bound i + 1.
        std::swap(faces[i], faces[RandomHelper::RandomNumber(0, i + 1)]);
    }
    for (std::size_t i = 0; i < cardList.size() && i < faces.size(); ++i) {
        auto& reward = *cardList[i]->rewardCom;
        reward.icon->set_url(IconAddress::Reward(faces[i]));
        // The amount stays blank until PlayCardAni fills in the real gain.
        reward.numText->set_text("");
    }
}

// ---- cards coming in -------------------------------------------------------------------

void UIGiftCards::BeginBlend() {
    // The other cards' entrances find the stage already moved on and must not restart the
    // animation.
    if (stateCode != 0) {
        return;
    }
    stateCode = 1;
    viewCom->actionAni->Play(Transition::Callback::Of<&UIGiftCards::ShowCall>(this));
}

// Opens the cards for clicks and starts their idle animation, which repeats until the card is
// turned or the window goes.
void UIGiftCards::ShowCall() {
    stateCode = 2;
    for (const auto& card : cardList) {
        card->self->set_touchable(true);
        card->t2->Play(-1, 0, {});
    }
}

// ---- turning a card --------------------------------------------------------------------

void UIGiftCards::OnClickCard(EventContext& context) {
    VideoManager::Instance().CloseIconAd(kIconAd);
    if (isAction || stateCode != 2 || context.sender == nullptr) {
        return;
    }
    // The pointer form of any_cast gives null instead of throwing when the sender holds no int, so
    // such a click is ignored.
    const int* index = std::any_cast<int>(&context.sender->data);
    if (index == nullptr || openDict[*index]) {
        return;
    }
    isAction = true;
    // Frees the controls after the hold time whatever becomes of the video, so a failed or
    // cancelled one doesn't lock the window.
    Timers::Instance().Add(kActionHold, 1, Timers::Callback::Of<&UIGiftCards::ResetState>(this));
    // No claim pending: the coming money gain reaches this window at once.
    PlayerManager::Instance().isShowGet = false;
    // The card number is sent counting from 1. Card index 2 goes out as 3, and CardConfirmCall
    // turns a 3 back into index 2.
    VideoManager::Instance().ShowAD(kVideo, [] {}, {*index + 1});
}

void UIGiftCards::ResetState(const std::any& /*param*/) {
    isAction = false;
}

void UIGiftCards::CardConfirmCall(std::shared_ptr<sproto::SprotoRecord> message) {
    auto choice = std::dynamic_pointer_cast<KORVAN_SC_BOX_SORT_PROTO>(message);
    if (choice == nullptr) {
        return;
    }
    // Remembers which card the coming gain belongs to. This must arrive before the gain, because
    // ShowBoxResult marks whatever `curIdx` holds. The saturating subtraction keeps an extreme
    // value from overflowing.
    curIdx = SaturatingAdd(choice->sort(), -1);
    platform::Log::Infof("[GiftCard] box choice {0} {1}", curIdx, Flags());
}

void UIGiftCards::ShowBoxResult() {
    auto keep = shared_from_this();
    const auto& player = PlayerManager::Instance().Data;
    // Kept in the window because PlayCardAni needs it later, once the award card has been closed.
    curAward = player ? player->AddMoneyInfo : nullptr;
    if (curAward == nullptr) {
        platform::Log::Error("[GiftCard] a money gain without its record");
        return;
    }
    openDict[curIdx] = true;
    platform::Log::Infof("[GiftCard] money gain {0} {1}", curIdx, Flags());
    // The final reward has an entry of its own in `openDict` and no card to turn, so it only
    // changes the button.
    if (curIdx == lastIdx) {
        OnLastComplete();
        return;
    }
    // The award card may outlast this window; its callback then finds nothing to turn.
    std::weak_ptr<UIGiftCards> weak = std::static_pointer_cast<UIGiftCards>(keep);
    ResultView::Show()->ShowGet(
        curAward->mold(), curAward->add(),
        [weak] {
            if (auto self = weak.lock()) {
                self->PlayCardAni();
            }
        },
        false);
}

void UIGiftCards::PlayCardAni() {
    // Protects the access below: a choice of 0 from the server, for example, gives index -1.
    if (curIdx < 0 || curIdx >= static_cast<int>(cardList.size()) || curAward == nullptr) {
        platform::Log::Errorf("[GiftCard] no card {0} to turn", curIdx);
        return;
    }
    auto& card = *cardList[curIdx];
    card.t2->Stop();
    int kind = curAward->mold();
    // Translates the gain's money kinds into icon kinds: 1 becomes 4, 2 becomes 5, and others stay
    // as they are.
    kind = kind == 1 ? 4 : kind == 2 ? 5 : kind;
    auto& reward = *card.rewardCom;
    reward.icon->set_url(IconAddress::Reward(kind));
    reward.icon->set_visible(true);
    if (kind == 4 || kind == 5) {
        reward.numText->set_text(CommonHelper::MoneyNormal(curAward->add(), false));
    } else {
        reward.numText->set_text(fmt::format("{}", curAward->add()));
    }
    platform::Log::Infof("[GiftCard] card turned {0} {1}", curIdx, Flags());
    card.t3->Play(Transition::Callback::Of<&UIGiftCards::ChagerTag>(this));
    // The card is already marked open, so the final button can become ready now. The progress bar
    // waits for ChagerTag at the end of the turn.
    SetLastState();
}

void UIGiftCards::ChagerTag() {
    ++openNum;
    RefreshData();
}

void UIGiftCards::RefreshData() {
    auto& bar = *viewCom->progressBar->self;
    bar.set_max(4);
    // The bar counts finished turns from `openNum`, not the entries of `openDict`, so it moves
    // only after the card has been seen turning.
    bar.TweenValue(openNum, 0.2);
    SetLastState();
}

// Makes the final button ready once all four cards are open, and returns at the first closed one.
// It's called both when a turn starts and when it ends, hence the test below that avoids
// restarting a running animation.
void UIGiftCards::SetLastState() {
    for (int i = 0; i < 4; ++i) {
        if (!openDict[i]) {
            return;
        }
    }
    auto& button = *viewCom->rewardBtn;
    button.ctrl->set_selectedIndex(2);
    if (!viewCom->lastAni->playing()) {
        viewCom->lastAni->Play(-1, 0, {});
    }
}

// ---- the final reward ------------------------------------------------------------------

void UIGiftCards::OnLastReward() {
    VideoManager::Instance().CloseIconAd(kIconAd);
    if (isAction) {
        return;
    }
    platform::Log::Infof("[GiftCard] reward button {0}", Flags());
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        all = all && openDict[i];
    }
    if (!all) {
        // Until all cards are open, the button repeats the window's own `propName` text as a tip.
        UITips::Instance()->ClickTips(viewCom->propName->text(), 1);
        return;
    }
    ACTIVE_CS_EXPECT_MONEY_PROTO ask;
    ask.set_way(RewardFlow::kGiftBox.way);
    // The controls are held only if the request was accepted. A refused one leaves the button
    // usable and starts no timer.
    isAction = ActivityManager::Instance().SendPuzzle(ask, RewardFlow::kGiftBox.window);
    if (isAction) {
        Timers::Instance().Add(kActionHold, 1,
                               Timers::Callback::Of<&UIGiftCards::ResetState>(this));
    }
}

void UIGiftCards::OnPreviewAward() {
    const auto& player = PlayerManager::Instance().Data;
    const auto preview = player ? player->preViewData : nullptr;
    // Only a preview of kind 7 belongs to this window; others, or none at all, are ignored.
    if (preview == nullptr || preview->mold() != 7) {
        return;
    }
    RewardFlow::OpenCard(RewardFlow::kGiftBox, nullptr, {});
}

// Locks the button after the final gain and stops its animation, so the reward can't be asked for
// again from here.
void UIGiftCards::OnLastComplete() {
    auto& button = *viewCom->rewardBtn;
    button.self->set_touchable(false);
    button.ctrl->set_selectedIndex(1);
    viewCom->lastAni->Stop();
}

// ---- closing ---------------------------------------------------------------------------

void UIGiftCards::OnClickClose() {
    auto keep = shared_from_this();
    // The action outlives the window: it runs after the window is gone.
    if (overCall) {
        // The lambda owns a copy of the action and doesn't refer to the window, and Dispose
        // removes only the ResetState timer, so this one still runs.
        Timers::Instance().Add(kCloseDelay, 1,
                               Timers::Callback::Lambda([call = overCall](const std::any&) {
                                   call();
                               }));
    }
    CloseWindow(keep);
}

// Writes the four cards' state for the log: "1010" means that the first and third are open. It
// searches with find because operator[] would insert missing entries and can't be used in a const
// method.
std::string UIGiftCards::Flags() const {
    std::string out;
    for (int i = 0; i < 4; ++i) {
        auto it = openDict.find(i);
        out += (it != openDict.end() && it->second) ? "1" : "0";
    }
    return out;
}

}  // namespace diceboard
