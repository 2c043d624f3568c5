/*
 * Runs a stop-the-needle game and turns the angle it stops at into a reward request. Presses on
 * the start button take state from Normal to Runing to Reduce; OnUpdate, hooked to the frame timer
 * by StartRotate, acts on that state until ShowResult unhooks it and asks RewardFlow. The answer
 * returns through RefreshData, which opens the card. After the second press the button stays
 * locked until OnMoneyAdd frees it or OnMoneyEventClose leads back to Init.
 */
#include "windows/minigames/UIGameroom.h"

#include <utility>

#include "game/board/MiniGameMotion.h"
#include "game/board/RewardFlow.h"
#include "game/player/PlayerManager.h"
#include "platform/app/Application.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "shell/EventManager.h"
#include "ui/PanelManager.h"
#include "windows/board/NewUIMoneyEvent.h"
#include "windows/main/UIMain.h"

namespace diceboard {

using platform::uikit::Timers;
using Click = platform::uikit::EventListener::Callback0;
using Listener = platform::Delegate<void()>;
using NamedListener = platform::Delegate<void(std::string)>;

namespace {

// With the main window open, the money bar stays above the window's matte.
void MoneyOnTop(bool isTop) {
    // The cast gives null when the main window is not there, and the call then does nothing.
    if (auto main = std::dynamic_pointer_cast<UIMain>(PanelManager::Instance().GetFUI("MainUI"))) {
        main->SetMoneyTopLayer(isTop);
    }
}

float FrameTime() {
    return static_cast<float>(platform::app::Application::Instance().deltaTime());
}

}  // namespace

void UIGameroom::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Gameroom::FUIGameroom::Awake(std::move(go));
    // Both delegates are built before Init, which already removes onUpdate_, and are kept so that
    // the same ones can be taken off again.
    onUpdate_ = Timers::Callback::Of<&UIGameroom::OnUpdate>(this);
    onPreview_ = Listener::Of<&UIGameroom::RefreshData>(this);
    MoneyOnTop(true);
    SetMaskFullScreen(true);
    // Only the room's own previews: one that another window or a cell asked for is theirs.
    RewardFlow::Instance().Listen(RewardFlow::kGameroom.window, onPreview_);
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnMoneyAdd, Listener::Of<&UIGameroom::OnMoneyAdd>(this));
    bus.AddEventListener(EventEnum::OnMoneyEventClose,
                         NamedListener::Of<&UIGameroom::OnMoneyEventClose>(this));
    Init();
}

void UIGameroom::Init() {
    if (viewNode && viewNode->startBtn) {
        // Set replaces the handler where Add would stack another. Init runs again after each card
        // of this room, and with stacked handlers one press would both start and stop the needle.
        viewNode->startBtn->self->onClick.Set(Click::Of<&UIGameroom::OnTouchBegin>(this));
    }
    if (viewNode && viewNode->closeBtn) {
        viewNode->closeBtn->self->onClick.Set(Click::Of<&UIGameroom::OnCloseClick>(this));
    }
    state = RunState::Normal;
    Timers::Instance().Remove(onUpdate_);
    if (viewNode && viewNode->startBtn) {
        viewNode->startBtn->ctrl->set_selectedIndex(0);
        viewNode->startBtn->self->set_touchable(true);
    }
}

void UIGameroom::Dispose() {
    // Holds a reference to the window, so that its members stay valid below even if the base
    // Dispose drops the last other one.
    auto keep = shared_from_this();
    Gameroom::FUIGameroom::Dispose();
    RewardFlow::Instance().Forget(RewardFlow::kGameroom.window, onPreview_);
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnMoneyAdd, Listener::Of<&UIGameroom::OnMoneyAdd>(this));
    bus.RemoveEventListener(EventEnum::OnMoneyEventClose,
                            NamedListener::Of<&UIGameroom::OnMoneyEventClose>(this));
    Timers::Instance().Remove(onUpdate_);
    MoneyOnTop(false);
}

void UIGameroom::OnCloseClick() {
    RemoveSelf();
}

void UIGameroom::OnTouchBegin() {
    if (viewNode == nullptr || viewNode->startBtn == nullptr) {
        return;
    }
    auto& button = *viewNode->startBtn;
    // Page 0 of the button means ready to start, page 1 means swinging. ShowResult puts it back to
    // 0 while the button is still locked.
    if (button.ctrl->selectedIndex() == 0) {
        button.ctrl->set_selectedIndex(1);
        StartRotate();
        return;
    }
    if (state >= RunState::Runing) {
        state = RunState::Reduce;
    }
    button.self->set_touchable(false);
}

void UIGameroom::StartRotate() {
    Timers::Instance().AddUpdate(onUpdate_);
    // Each swing starts from 0 degrees, but leftRight is left as the last swing had it.
    SetRotation(0);
    minTime = kSwingTime;
    speed = MiniGameMotion::kNeedleSpeed;
    state = RunState::Runing;
}

void UIGameroom::OnUpdate(const std::any& /*parameter*/) {
    switch (state) {
        case RunState::Runing:
            if (minTime > 0) {
                minTime -= FrameTime();
            }
            Rotate();
            break;
        case RunState::Reduce:
            // Speed doubles as the phase marker. The first frame after the press finds it above 0,
            // zeroes it and starts the one-second wait; later frames find 0 and count the wait
            // down until the result is due.
            if (speed > 0) {
                speed = 0;
                Rotate();
                minTime = kStopWait;
            } else if (minTime > 0) {
                minTime -= FrameTime();
                if (minTime <= 0) {
                    state = RunState::Result;
                    ShowResult();
                }
            }
            break;
        default:
            break;
    }
}

void UIGameroom::Rotate() {
    SetRotation(MiniGameMotion::NeedleStep(Rotation(), speed, leftRight));
}

float UIGameroom::Rotation() const {
    if (viewNode == nullptr || viewNode->pointer == nullptr || !viewNode->pointer->needle) {
        return 0;
    }
    return static_cast<float>(viewNode->pointer->needle->rotation());
}

void UIGameroom::SetRotation(float degrees) {
    if (viewNode && viewNode->pointer && viewNode->pointer->needle) {
        viewNode->pointer->needle->set_rotation(degrees);
    }
}

void UIGameroom::ShowResult() {
    // Unhooked first, so the result is asked for once per swing.
    Timers::Instance().Remove(onUpdate_);
    PlayerManager::Instance().isShowGet = true;
    if (viewNode && viewNode->startBtn) {
        viewNode->startBtn->ctrl->set_selectedIndex(0);
    }
    // The needle has had no speed since the wait began, so this is the angle the player saw it
    // stop at. Without a needle, Rotation gives 0 and the request is made for that angle.
    proto.set_mold(MiniGameMotion::NeedleMold(Rotation()));
    proto.set_way(RewardFlow::kGameroom.way);
    RewardFlow::Instance().Ask(RewardFlow::kGameroom.window, proto);
}

void UIGameroom::RefreshData() {
    // No click callback is passed, because the reset comes from the close event instead.
    RewardFlow::OpenCard(RewardFlow::kGameroom, nullptr, {});
}

// The event does not say whose money it was. It merely unlocks the button; the timer and the state
// are left alone, and the next press starts a swing because the page is 0.
void UIGameroom::OnMoneyAdd() {
    if (viewNode && viewNode->startBtn) {
        viewNode->startBtn->self->set_touchable(true);
    }
}

void UIGameroom::OnMoneyEventClose(std::string asker) {
    // Without this check, another window's card closing in mid-swing would reset the needle game.
    if (asker == RewardFlow::kGameroom.window) {
        Init();
    }
}

}  // namespace diceboard
