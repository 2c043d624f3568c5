/*
 * Places an arrow over the last grid of the current move path and hides it again, driven by two
 * events. The grid's world position becomes UI coordinates, which set the arrow's place and both
 * ends of its drop; when the drop ends, its callback starts the arrow's own animation. The
 * listeners hold the raw object pointer, so Dispose has to run before the object is destroyed.
 */
#include "windows/main/ArrowFlagComponent.h"

#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "platform/core/Delegate.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"
#include "windows/main/UIMain.h"

namespace diceboard {

using Listener0 = platform::Delegate<void()>;

std::shared_ptr<ArrowFlagComponent> ArrowFlagComponent::Create(UIMain& owner) {
    auto com = std::make_shared<ArrowFlagComponent>();
    com->arrowFlag = owner.arrowFlag;
    com->arrowTran = owner.arrowAni;
    if (com->arrowFlag) {
        com->arrowFlag->set_visible(false);
    }
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnArrowTag,
                         Listener0::Of<&ArrowFlagComponent::ShowArrowFlag>(com.get()));
    bus.AddEventListener(EventEnum::OnArrowHide,
                         Listener0::Of<&ArrowFlagComponent::HideArrowFlag>(com.get()));
    return com;
}

void ArrowFlagComponent::Dispose() {
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnArrowTag,
                            Listener0::Of<&ArrowFlagComponent::ShowArrowFlag>(this));
    bus.RemoveEventListener(EventEnum::OnArrowHide,
                            Listener0::Of<&ArrowFlagComponent::HideArrowFlag>(this));
}

void ArrowFlagComponent::ShowArrowFlag() {
    auto& korvan = KorvanManager::Instance();
    // Nothing is shown while frozen or without a path; back() on an empty GridList would be
    // undefined.
    if (korvan.isFrozen || korvan.GridList.empty() || arrowFlag == nullptr) {
        return;
    }
    auto grid = MapManager::Instance().GetGrid(korvan.GridList.back(), true);
    if (grid == nullptr || grid->SelfTF == nullptr) {
        return;
    }
    auto point = CommonHelper::W2F(grid->SelfTF->position());
    tagPos = {static_cast<float>(point.x), static_cast<float>(point.y), 0.0F};
    // For a point at (500, 400) the arrow rests at (430, 300) and its drop starts at (430, 150).
    const double x = tagPos[0] - 70;
    const double y = tagPos[1] - 100;
    arrowFlag->SetXY(x, y);
    arrowFlag->set_visible(true);
    // Without a transition there is no end callback, so the animation starts at once.
    if (arrowTran == nullptr) {
        PlayArrowEff();
        return;
    }
    arrowTran->SetValue("startPos", {x, y - 150});
    arrowTran->SetValue("endPos", {x, y});
    arrowTran->Play(
        platform::uikit::Transition::Callback::Of<&ArrowFlagComponent::PlayArrowEff>(this));
}

void ArrowFlagComponent::HideArrowFlag() {
    if (arrowFlag) {
        arrowFlag->set_visible(false);
    }
}

void ArrowFlagComponent::PlayArrowEff() {
    // The arrow may have been disposed while the drop was still playing.
    if (arrowFlag == nullptr || arrowFlag->isDisposed()) {
        return;
    }
    arrowFlag->set_visible(true);
    arrowFlag->set_animationName("animation");
    arrowFlag->set_playing(true);
}

}  // namespace diceboard
