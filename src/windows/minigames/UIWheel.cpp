/*
 * Takes a bet play from the start press to the reward card. OnClickStart clears the last draw and
 * asks RewardFlow for a preview, whose arrival makes StartRotate register OnUpdate; that steps the
 * brake until the wheel rests, and ShowResult then shows the number and opens the card. The draw
 * comes separately through RefreshData, and StartRotate leaves the target alone, so a draw that
 * arrives before the turn is kept. InitData readies the window for the next play once money is
 * added or the card closes.
 */
#include "windows/minigames/UIWheel.h"

#include <algorithm>
#include <utility>

#include "config/DBManager.h"
#include "game/board/PlayEventManager.h"
#include "game/board/RewardFlow.h"
#include "platform/app/Application.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/uikit/Timers.h"
#include "shell/EventManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "windows/common/UIExplain.h"
#include "windows/common/UITips.h"
#include "windows/main/UIMain.h"

namespace diceboard {

namespace {

using Plain = platform::Delegate<void()>;
using Text = platform::Delegate<void(std::string)>;
using Click = platform::uikit::EventListener::Callback0;
using Timers = platform::uikit::Timers;

constexpr int kNoStakeTip = 2;
constexpr int kExplainTitle = 33;
constexpr int kExplainText = 34;

std::shared_ptr<UIMain> MainWindow() {
    return PanelManager::Instance().GetPanel<UIMain>("MainUI");
}

}  // namespace

// With numbers {5, 8, 2}, 8 sits at position 1 and gives 360 - 15 = 345. The first entry gives 360
// and not 0, and a number listed twice takes its first position.
int UIWheel::AngleOf(const std::vector<int>& numbers, int number) {
    auto found = std::find(numbers.begin(), numbers.end(), number);
    if (found == numbers.end()) {
        return SpinBrake::kNoTarget;
    }
    return 360 - kSectorAngle * static_cast<int>(found - numbers.begin());
}

void UIWheel::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Wheel::FUIWheel::Awake(std::move(go));
    // The other methods use viewNode without a check, so without a view no handler or listener is
    // registered that could call them.
    if (NodeGO == nullptr || viewNode == nullptr) {
        return;
    }
    if (auto main = MainWindow()) {
        main->SetMoneyTopLayer(true);
    }
    SetMaskFullScreen(true);
    viewNode->startBtn->self->onClick.Add(Click::Of<&UIWheel::OnClickStart>(this));
    viewNode->closeBtn->self->onClick.Add(Click::Of<&UIWheel::OnClose>(this));
    viewNode->explainBtn->self->onClick.Add(Click::Of<&UIWheel::OnClickExplain>(this));
    seleCtrls = {viewNode->betTable01->ctrl, viewNode->betTable02->ctrl};
    // Rebuilt in table order without gaps, because a position in this list serves both as the
    // sector for AngleOf and as the table row in ShowResult.
    numList.clear();
    for (const TurntableDB& row : DBManager::Instance().GetTurntableDB()) {
        numList.push_back(row.number());
    }
    // Needs seleCtrls filled, since it puts both tables back to no stake.
    InitData();
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnWheelData, Plain::Of<&UIWheel::RefreshData>(this));
    bus.AddEventListener(EventEnum::OnMoneyAdd, Plain::Of<&UIWheel::OnMoneyAdd>(this));
    bus.AddEventListener(EventEnum::OnMoneyEventClose, Text::Of<&UIWheel::OnCardClose>(this));
    RewardFlow::Instance().Listen(kName, Plain::Of<&UIWheel::StartRotate>(this));
}

void UIWheel::Dispose() {
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnWheelData, Plain::Of<&UIWheel::RefreshData>(this));
    bus.RemoveEventListener(EventEnum::OnMoneyAdd, Plain::Of<&UIWheel::OnMoneyAdd>(this));
    bus.RemoveEventListener(EventEnum::OnMoneyEventClose, Text::Of<&UIWheel::OnCardClose>(this));
    RewardFlow::Instance().Forget(kName, Plain::Of<&UIWheel::StartRotate>(this));
    // The window may close while the wheel turns. The update has to go before the base Dispose,
    // because OnUpdate reaches into the view.
    Timers::Instance().Remove(Timers::Callback::Of<&UIWheel::OnUpdate>(this));
    if (auto main = MainWindow()) {
        main->SetMoneyTopLayer(false);
    }
    Wheel::FUIWheel::Dispose();
}

// Stakes are cleared too, so the player has to choose again before the next play.
void UIWheel::InitData() {
    viewNode->startBtn->self->set_touchable(true);
    LockOp(false);
    for (const auto& ctrl : seleCtrls) {
        if (ctrl) {
            ctrl->set_selectedIndex(0);
        }
    }
    viewNode->ctrl->set_selectedIndex(0);
    brake.state = RunState::Normal;
    brake.Reset();
}

void UIWheel::OnClickStart() {
    // Refuses a press during a turn. Between the press and the preview the state is still Normal,
    // and there the untouchable button prevents a second request.
    if (static_cast<int>(brake.state) > static_cast<int>(RunState::Normal)) {
        return;
    }
    // A stake on one table is enough; a missing controller counts as no stake.
    const bool staked = std::any_of(seleCtrls.begin(), seleCtrls.end(), [](const auto& ctrl) {
        return ctrl && ctrl->selectedIndex() != 0;
    });
    if (!staked) {
        UITips::Instance()->ClickTips(kNoStakeTip);
        return;
    }
    // A new play has no target until its own draw comes: the last play's draw must
    // never stop this one.
    brake.ClearTarget();
    resultData = nullptr;
    RewardFlow::Instance().Ask(RewardFlow::kTurntable);
    viewNode->startBtn->self->set_touchable(false);
}

void UIWheel::OnClickExplain() {
    UIExplain::Show(CommonHelper::GetTips(kExplainTitle), CommonHelper::GetTips(kExplainText),
                    nullptr);
}

// Locked from the start of the turn until InitData, so the stakes cannot change under a turning
// wheel.
void UIWheel::LockOp(bool lock) {
    viewNode->betTable01->self->set_touchable(!lock);
    viewNode->betTable02->self->set_touchable(!lock);
}

void UIWheel::RefreshData() {
    // Without a result the brake's target is left as it is.
    const auto& wheel = PlayEventManager::Instance().WheelData;
    resultData = wheel ? wheel->resultData : nullptr;
    if (resultData == nullptr) {
        return;
    }
    const int angle = AngleOf(numList, resultData->id());
    if (angle == SpinBrake::kNoTarget) {
        platform::Log::Errorf("[UIWheel] drawn number {0} is not on the wheel", resultData->id());
        // The number has no sector to stop on, so the brake is given any angle and the turn can
        // still end; ShowResult then skips the flag.
        brake.SetAnyAngle();
        return;
    }
    brake.SetTarget(angle);
}

void UIWheel::StartRotate() {
    Timers::Instance().AddUpdate(Timers::Callback::Of<&UIWheel::OnUpdate>(this));
    brake.state = RunState::Runing;
    LockOp(true);
}

float UIWheel::Rotation() const {
    return static_cast<float>(viewNode->wheelImg->rotation());
}

void UIWheel::OnUpdate(const std::any& /*param*/) {
    // Step changes this copy of the rotation, which is then written back to the picture. The last
    // angle is set before ShowResult runs.
    float rotation = Rotation();
    const bool rested = brake.Step(
        static_cast<float>(platform::app::Application::Instance().deltaTime()), rotation);
    viewNode->wheelImg->set_rotation(rotation);
    if (rested) {
        ShowResult();
    }
}

void UIWheel::ShowResult() {
    // Removed first, so that a turn which has come to rest shows its result once.
    Timers::Instance().Remove(Timers::Callback::Of<&UIWheel::OnUpdate>(this));
    viewNode->ctrl->set_selectedIndex(1);
    // The 0 only stands in for the search; a missing draw is caught by the null check below, even
    // if the table has a number 0.
    const int number = resultData ? resultData->id() : 0;
    auto found = std::find(numList.begin(), numList.end(), number);
    if (resultData == nullptr || found == numList.end()) {
        // No sector to show; the reward was previewed all the same.
        ResultFlagAniCall();
        return;
    }
    // The position in numList is the table row: a number found at position 3 reads row 3.
    const auto& row =
        DBManager::Instance().GetTurntableDB()[static_cast<std::size_t>(found - numList.begin())];
    viewNode->resultFlag->tagNum->set_text(FormatText("{0}", {row.number()}));
    // The card waits for the flag's animation to end; the branch without a sector calls the same
    // method directly.
    viewNode->resultFlagAni->Play(
        platform::uikit::Transition::Callback::Of<&UIWheel::ResultFlagAniCall>(this));
}

void UIWheel::ResultFlagAniCall() {
    RewardFlow::OpenCard(RewardFlow::kTurntable, nullptr, {});
}

void UIWheel::OnMoneyAdd() {
    InitData();
}

void UIWheel::OnCardClose(std::string asker) {
    // The event names the window that asked for the card, so closing another window's card does
    // not reset this play.
    if (asker == kName) {
        InitData();
    }
}

void UIWheel::OnClose() {
    RemoveSelf();
}

}  // namespace diceboard
