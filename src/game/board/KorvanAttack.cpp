// The trips to another player's board: the attack and the steal, from the package load
// and the transition to the target, the server's answers with their windows, and the
// way home.
#include "game/MessageCast.h"
#include "game/board/KorvanManager.h"
#include "messages/KORVAN.h"
#include "shell/EventManager.h"
#include "shell/Logger.h"
#include "ui/PanelManager.h"
#include "ui/UIPackageManager.h"
#include "views/AttackEffect/FUIAttack.h"
#include "views/MapPassing/FUIPassing.h"
#include "views/Thief/FUIThief.h"
#include "windows/board/ResultView.h"
#include "windows/board/UIAttack.h"
#include "windows/board/UIStealEffect.h"
#include "windows/common/UITips.h"
#include "windows/passing/UIMapPassing.h"

namespace diceboard {

using Timers = platform::uikit::Timers;

namespace {

void MainState(int state) {
    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, state);
}

}  // namespace

void KorvanManager::StartTrip(KorvanEvent key) {
    const bool attack = key == KorvanEvent::ATK;
    tripPending_ = true;
    UIPackageManager::Instance().AddPackage(attack ? "AttackEffect" : "Thief", [this, attack] {
        UIMapPassing::Goto([this, attack] { attack ? TriggerAtk() : TriggerSteal(); });
    });
}

// From here on the board's state tells where the player is.
void KorvanManager::TriggerAtk() {
    tripPending_ = false;
    MainState(1);
}

void KorvanManager::TriggerSteal() {
    tripPending_ = false;
    MainState(2);
}

void KorvanManager::GoHome() {
    tripPending_ = false;
    MainState(0);
}

void KorvanManager::AtkResponse(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_ATTACK_PROTO>(message);
    if (msg->errCode() != 0) {
        // No result follows a refusal: waiting for one would strand the player there.
        Logger::E("KORVAN_SC_ATTACK_PROTO error code" + std::to_string(msg->errCode()));
        UITips::Instance()->ClickTips(kTargetRefusedTip);
        GoHome();
    }
}

void KorvanManager::AtkResult(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetAckResultData(MessageAs<KORVAN_SC_ATTACK_RESULT_PROTO>(message));
    auto& panels = PanelManager::Instance();
    auto window = panels.GetPanel<UIAttack>("Attack");
    if (window == nullptr) {
        window = panels.ShowPanel<UIAttack>(AttackEffect::FUIAttack::CreateGObject(),
                                            LayerEnum::Panel, 2);
    }
    window->PlayResult();
}

void KorvanManager::OnAttackNotice(std::shared_ptr<sproto::SprotoRecord> message) {
    MessageAs<KORVAN_SC_ATTACK_LOSS_PROTO>(message);  // the attack on this player shows nothing
}

void KorvanManager::OnStealReponse(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_STEAL_PROTO>(message);
    if (msg->errCode() != 0) {
        Logger::E("KORVAN_SC_STEAL_PROTO error code" + std::to_string(msg->errCode()));
        UITips::Instance()->ClickTips(kTargetRefusedTip);
        GoHome();
    }
}

void KorvanManager::OnStealResult(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetStealResultData(MessageAs<KORVAN_SC_STEAL_RESULT_PROTO>(message));
    auto& panels = PanelManager::Instance();
    if (panels.GetPanel<UIStealEffect>("Thief") == nullptr) {
        panels.ShowPanel<UIStealEffect>(Thief::FUIThief::CreateGObject(), LayerEnum::Panel, 2);
    }
}

void KorvanManager::OnStealNotice(std::shared_ptr<sproto::SprotoRecord> message) {
    MessageAs<KORVAN_SC_STEAL_LOSS_PROTO>(message);
    Logger::E("KORVAN_SC_STEAL_LOSS_PROTO  暂未处理");
}

void KorvanManager::ShowResult(int type) {
    if (type != 2) {
        return;
    }
    const int gold = Data->StealResult ? Data->StealResult->add_gold() : 0;
    ResultView::Show()->ShowAtkSteal(2, gold, [this] { ShowMapPassing(); });
}

void KorvanManager::ShowMapPassing() {
    auto pass = PanelManager::Instance().ShowPanel<UIMapPassing>(
        MapPassing::FUIPassing::CreateGObject(), LayerEnum::Top, 0);
    // The curtain's package plays nothing by itself: closed and opened again, it ends
    // itself at "a123" instead of covering the own board for good.
    if (pass->NodeGO != nullptr) {
        std::weak_ptr<UIMapPassing> weak = pass;
        pass->BestWait([weak] {
            if (auto curtain = weak.lock()) {
                curtain->BestPlay();
            }
        });
    }
    Timers::Instance().Add(0.75, 1, timeOver_);
}

void KorvanManager::TimeOver(const std::any& /*param*/) {
    GoHome();
}

}  // namespace diceboard
