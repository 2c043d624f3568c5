/*
 * Spins a column of icons downwards and brings a drawn symbol to rest, as a small state machine
 * stepped by Update. SetData builds the column, OnStartUp lays it out again and enters state 0,
 * and the reel then spins until OnTigerDataBack has noted which icon has to win. When that icon
 * wraps to the top, Calculation re-lays the column around it and state 1 brakes it; state 2 starts
 * a tween that lifts the whole container. Results and progress travel over the event bus, and
 * resultTag indexes gridList and iconList alike.
 */
#include "windows/minigames/BeltComponent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "game/board/MiniGameMotion.h"
#include "game/board/PlayEventManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/uikit/EaseType.h"
#include "platform/uikit/Tweener.h"
#include "platform/uikit/Tweens.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIRuntime.h"
#include "shell/EventManager.h"
#include "views/Slot/FUIGridList.h"

namespace diceboard {

using platform::uikit::UIComponent;
using platform::uikit::UILoader;
using Listener = platform::Delegate<void()>;

void BeltComponent::Awake() {
    gridList.clear();
    owner = GetOwner<Slot::FUIBelt>();
    isData = false;
    // With the default offHeight of 49 this gives 272 for the lowest icon and 106 for the place
    // where the result settles. SetData stacks its icons from initY, so it has to run after Awake.
    initY = 321 - offHeight;
    tagPos = 155 - offHeight;
    // The layout's placeholder icons go; the strip brings its own.
    if (auto container = Container()) {
        container->RemoveChildren(true);
    }
    EventManager::Instance().AddEventListener(EventEnum::OnTigerDataBack,
                                              Listener::Of<&BeltComponent::OnTigerDataBack>(this));
    data = PlayEventManager::Instance().TigerData;
}

void BeltComponent::Dispose() {
    EventManager::Instance().RemoveEventListener(
        EventEnum::OnTigerDataBack, Listener::Of<&BeltComponent::OnTigerDataBack>(this));
    isRun = false;
    if (auto container = Container()) {
        platform::uikit::Tweens::Instance().Kill(container.get());
    }
}

std::shared_ptr<UIComponent> BeltComponent::Container() const {
    return owner && owner->gridNode ? owner->gridNode->self : nullptr;
}

void BeltComponent::SetData(const std::shared_ptr<MachineComponent>& /*machine*/, int i,
                            const std::vector<int>& strip) {
    idx = i;
    iconList = strip;
    gridList.clear();
    for (std::size_t b = 0; b < strip.size(); ++b) {
        auto icon = CretateGrid(strip[b]);
        icon->name = fmt::format("Grid{:02}", b + 1);
        icon->SetXY(kIconX, initY - kSpacing * static_cast<int>(b));
        gridList.push_back(icon);
    }
}

std::shared_ptr<UILoader> BeltComponent::CretateGrid(int id) {
    auto icon = platform::uikit::UIRuntime::Get().CreateLoader();
    icon->SetSize(kIconSize, kIconSize);
    icon->set_url(fmt::format("ui://Slot/SlotItem_{:02}", id));
    if (auto container = Container()) {
        container->AddChild(icon);
    }
    return icon;
}

void BeltComponent::OnStartUp() {
    if (auto container = Container()) {
        // The settling tween of the last spin left the container at -81.
        container->set_y(0);
    }
    state = 0;
    speed = MiniGameMotion::kReelSpeed;
    reduce = MiniGameMotion::kReelReduce;
    isRun = true;
    minTime = 1.0f + 0.5f * static_cast<float>(idx);
    for (std::size_t b = 0; b < gridList.size(); ++b) {
        gridList[b]->SetXY(kIconX, initY - kSpacing * static_cast<int>(b));
    }
    // One spacing above the top icon: eight icons rest from 272 up to -505, so minY is -616. maxY
    // is read after the icons are back at rest, which makes it 272.
    minY = static_cast<float>(initY - kSpacing * static_cast<int>(gridList.size()));
    maxY = gridList.empty() ? static_cast<float>(initY) : IconY(0);
}

float BeltComponent::IconY(int index) const {
    return static_cast<float>(gridList[static_cast<std::size_t>(index)]->y());
}

void BeltComponent::OnTigerDataBack() {
    const auto& result = data ? data->resultData : nullptr;
    if (result == nullptr) {
        return;
    }
    const int symbol = idx == 0 ? result->one() : idx == 1 ? result->two() : result->three();
    // Where a symbol occurs twice on the strip, the first place wins.
    auto it = std::find(iconList.begin(), iconList.end(), symbol);
    if (it == iconList.end()) {
        // Braking onto no icon would spin the reel for ever: it stops at its first one.
        platform::Log::Errorf("[Slot] reel {0} has no symbol {1}; it stops at its first symbol",
                              idx + 1, symbol);
        resultTag = 0;
    } else {
        resultTag = static_cast<int>(it - iconList.begin());
    }
    isData = true;
}

void BeltComponent::Update() {
    if (!isRun || gridList.empty()) {
        return;
    }
    switch (state) {
        case 0:
            minTime -= static_cast<float>(platform::app::Application::Instance().deltaTime());
            Move();
            // Exact equality works because Move assigns minY itself to a wrapped icon. Waiting for
            // that moment means the result icon is at the top when Calculation re-lays the column.
            if (isData && IconY(resultTag) == minY) {
                state = 1;
                Calculation();
            }
            break;
        case 1:
            if (IconY(resultTag) > reduceDis) {
                speed -= reduce;
            }
            if (speed <= 0) {
                state = 2;
                if (idx == 0) {
                    EventManager::Instance().TriggerEvent(EventEnum::OnTigerReduce);
                }
            }
            Move();
            break;
        case 2: {
            // Set before anything else, so that the tween starts once and later frames fall
            // through to default.
            state = 3;
            auto container = Container();
            if (container == nullptr) {
                break;
            }
            std::weak_ptr<BeltComponent> weak =
                std::static_pointer_cast<BeltComponent>(shared_from_this());
            container->TweenMoveY(-backDis, 0.5)
                ->SetEase(platform::uikit::EaseType::QuartIn)
                ->OnComplete([weak] {
                    auto self = weak.lock();
                    if (self && self->idx == 2) {
                        EventManager::Instance().TriggerEvent(EventEnum::OnTigerStop);
                    }
                });
            // The result is used up; the next spin has to wait for its own.
            isData = false;
            break;
        }
        default:
            break;
    }
}

// The step is computed once, so the icons move alike. One that passes maxY lands on minY itself,
// and its overshoot is dropped.
void BeltComponent::Move() {
    const int step = MiniGameMotion::ReelStep(speed);
    for (const auto& icon : gridList) {
        const float y = static_cast<float>(icon->y()) + static_cast<float>(step);
        icon->set_y(y > maxY ? minY : y);
    }
}

// Example with four icons and resultTag 1: the order 1, 2, 3, 0 is reversed to 0, 3, 2, 1 and laid
// at y 223, 112, 1 and -110, so icon 1 has the longest way down.
void BeltComponent::Calculation() {
    const int n = static_cast<int>(gridList.size());
    // From the result to the end, then the start up to it; reversed, the icon before the
    // result lies lowest and the result icon highest.
    std::vector<std::shared_ptr<UILoader>> order;
    order.reserve(gridList.size());
    for (int i = 0; i < n; ++i) {
        order.push_back(gridList[static_cast<std::size_t>((resultTag + i) % n)]);
    }
    std::reverse(order.begin(), order.end());
    for (int i = 0; i < n; ++i) {
        order[static_cast<std::size_t>(i)]->set_y(initY - offHeight - kSpacing * i);
    }
    // The target passed is 106 + 81 = 187, since the closing tween takes the container to -81 and
    // so shows the icon at 106.
    reduceDis = MiniGameMotion::BrakingLine(static_cast<float>(tagPos + backDis), speed, reduce);
}

}  // namespace diceboard
