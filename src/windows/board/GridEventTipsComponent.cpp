/*
 * Runs one tip from its data to its end: OpenNimbra, or SetData followed by SetPos, fills data and
 * lastMoney and starts flyEff through Fly. The transition's OnTransPoint hook launches small icons
 * from the tip's place, and its end calls PlayCall, which passes the result to KorvanManager,
 * plays a sound and closes the window. SetData must come before SetPos, because the flight reads
 * the data.
 */
#include "windows/board/GridEventTipsComponent.h"

#include <any>

#include "game/board/KorvanManager.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIRoot.h"
#include "shell/RandomHelper.h"
#include "game/SoundManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/Main/FUIAddEffect.h"
#include "windows/board/UIAddEffect.h"

namespace diceboard {

using platform::uikit::Timers;
using platform::uikit::Transition;
using platform::uikit::Vector2;

namespace {

constexpr int kEndSound = 20;

// One of the small icons; it does not depend on the tip that started it.
void DelayEff(const TyEventData& data, Vector2 from) {
    auto icon = PanelManager::Instance().ShowPanel<UIAddEffect>(Main::FUIAddEffect::CreateGObject(),
                                                                LayerEnum::Tips, 1);
    icon->SetData(data.Key, data.Value);
    icon->SetPos(from);
}

}  // namespace

void GridEventTipsComponent::OpenNimbra(int num) {
    if (NodeGO == nullptr) {
        return;
    }
    if (iconFlag) {
        iconFlag->set_url("ui://Main/Top_5_icon");
    }
    data = TyEventData(KorvanEvent::NimbraEvent, num, 0);
    lastMoney = 2;
    auto root = platform::uikit::UIRoot::Instance();
    // Centred in the root, then shifted by 42 in x: a root 1000 wide and a tip 200 wide give 42 +
    // 400 = 442.
    NodeGO->SetXY(42 + (root->width() - NodeGO->width()) / 2,
                  (root->height() - NodeGO->height()) / 2);
    Fly(0);
}

void GridEventTipsComponent::SetData(const TyEventData& event, int money) {
    data = event;
    lastMoney = money;
    if (iconFlag == nullptr) {
        return;
    }
    if (event.Key == KorvanEvent::DIAMOND) {
        iconFlag->set_url("ui://Icon/1");
    } else if (event.Key == KorvanEvent::GOLD) {
        iconFlag->set_url("ui://Icon/2");
    }
}

void GridEventTipsComponent::SetPos(platform::scene::Vector3 worldPos, int idx) {
    if (NodeGO == nullptr) {
        return;
    }
    const Vector2 point = CommonHelper::W2F(worldPos);
    // Centred on the point in x and set off from it in y: with point.y 500 and height 100, the tip
    // spans 350 to 450.
    NodeGO->SetXY(point.x - 0.5 * NodeGO->width(), point.y - 1.5 * NodeGO->height());
    const int r = RandomHelper::RandomNumber(4, 10);
    // The delay grows with the index, so tips shown together do not all start at once: with r = 5,
    // index 2 waits 1.0, while index 0 never waits.
    Fly(idx * r / 10.0);
}

void GridEventTipsComponent::Fly(double delay) {
    if (flyEff == nullptr) {
        // With no transition the tip finishes at once, whatever the delay, and no small icons are
        // launched.
        PlayCall();
        return;
    }
    flyEff->SetHook("OnTransPoint",
                    Transition::Callback::Of<&GridEventTipsComponent::OnTransPoint>(this));
    flyEff->Play(1, delay, Transition::Callback::Of<&GridEventTipsComponent::PlayCall>(this));
}

void GridEventTipsComponent::OnClickDice() {
    if (flyEff && flyEff->playing()) {
        flyEff->Stop(true, true);
    }
}

void GridEventTipsComponent::OnTransPoint() {
    startPos = iconFlag ? iconFlag->LocalToGlobal({0, 0}) : NodeGO->LocalToGlobal({0, 0});
    // The timer may fire after this window has closed, so the lambda captures copies and not this.
    const TyEventData event = data;
    const Vector2 from = startPos;
    Timers::Instance().Add(0.1, 5, Timers::Callback::Lambda([event, from](const std::any&) {
                               DelayEff(event, from);
                           }));
}

void GridEventTipsComponent::PlayCall() {
    auto keep = shared_from_this();
    if (data.Key == KorvanEvent::NimbraEvent) {
        KorvanManager::Instance().ShowLastMoney(2, data.Value);
    } else {
        KorvanManager::Instance().ShowLastMoney(lastMoney, 0);
    }
    SoundManager::Instance().PlaySound(kEndSound);
    if (NodeGO != nullptr) {
        RemoveSelf();
    }
}

}  // namespace diceboard
