/*
 * Binds the clicks of a settings panel, draws its figures and turns each click into a request, an
 * event or another panel. Awake does the whole set-up once, and the refresh methods it calls read
 * the managers' records afresh, so they can be called again whenever those records change. The
 * sound switches send a request and leave the stored setting alone. The one piece of state kept
 * here is the tap count, raised by OnClickHead and both judged and cleared by JudgeOpen, which
 * runs from a timer or from the last tap.
 */
#include "windows/main/MainLeftComponent.h"

#include "game/activity/RedPointManager.h"
#include "game/board/KorvanManager.h"
#include "game/player/PlayerManager.h"
#include "messages/KORVAN.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "shell/Startup.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "ui/UIPackageManager.h"
#include "views/ENAddition/FUIGMView.h"
#include "views/Main/FUIContactView.h"
#include "views/Main/FUIRoleUI.h"
#include "views/Policy/FUIPolicy.h"
#include "windows/common/UIBox.h"
#include "windows/common/UITips.h"
#include "windows/debug/UIGMView.h"
#include "windows/main/UIContactView.h"
#include "windows/main/UILicense.h"
#include "windows/main/UIPrivacy.h"
#include "windows/main/UIRole.h"

namespace diceboard {

using platform::uikit::Timers;
using Click = platform::uikit::EventListener::Callback0;

namespace {

// Tolerates a null object, so a caller may pass a view part without checking it first.
void OnClick(const std::shared_ptr<platform::uikit::UIObject>& object, Click handler) {
    if (object != nullptr) {
        object->onClick.Add(std::move(handler));
    }
}

}  // namespace

// The base class comes first because it fills the view parts used below. Each part is checked on
// its own, so a view lacking one button still gets the handlers of the others.
void MainLeftComponent::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIMainLeft::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    if (closeBtn) {
        OnClick(closeBtn->self, Click::Of<&MainLeftComponent::OnClose>(this));
    }
    if (vertionText) {
        vertionText->set_text("vertion:" + Startup::packageVersion);
    }
    if (moreBtn) {
        OnClick(moreBtn->self, Click::Of<&MainLeftComponent::OnClickMore>(this));
    }
    if (roleBtn) {
        OnClick(roleBtn->self, Click::Of<&MainLeftComponent::OnRoleClick>(this));
    }
    if (msgBtn) {
        OnClick(msgBtn->self, Click::Of<&MainLeftComponent::OnMsgClick>(this));
    }
    if (quitBtn) {
        OnClick(quitBtn->self, Click::Of<&MainLeftComponent::OnClickQuit>(this));
    }
    if (licenceBtn) {
        OnClick(licenceBtn->self, Click::Of<&MainLeftComponent::OnClickLicence>(this));
    }
    if (privacyBtn) {
        OnClick(privacyBtn->self, Click::Of<&MainLeftComponent::OnClickPrivacy>(this));
    }
    if (topCom) {
        if (topCom->bgmBtn) {
            OnClick(topCom->bgmBtn->self, Click::Of<&MainLeftComponent::OnClickBgm>(this));
        }
        if (topCom->volumeBtn) {
            OnClick(topCom->volumeBtn->self, Click::Of<&MainLeftComponent::OnClickVolume>(this));
        }
        auto entry = GameManager::Instance().ServerInfo(false);
        // A missing "is_gm" counts as 0. The entry is looked at here and not again, so without the
        // value 1 at set-up the head picture gets no handler and the tap count cannot start.
        if (entry != nullptr && entry->Int("is_gm").value_or(0) == 1) {
            OnClick(topCom->gmEnterBtn, Click::Of<&MainLeftComponent::OnClickHead>(this));
        }
    }
    RefreshData();
    RefreshSound();
    OnTurnNum();
    if (moreBtn) {
        RedPointManager::Instance().RegisterNode(moreBtn->self, RedType::More, RedType::None);
    }
    clickTime = 0;
}

void MainLeftComponent::Dispose() {
    // A count under way must not fire into a closed panel.
    Timers::Instance().Remove(Timers::Callback::Of<&MainLeftComponent::JudgeOpen>(this));
    Main::FUIMainLeft::Dispose();
}

void MainLeftComponent::OnClose() {
    RemoveSelf();
}

// Draws nothing until both the player record and the board's map are there, although the texts
// come from the player alone. An early call leaves the texts as they were, and a later one fills
// them.
void MainLeftComponent::RefreshData() {
    const auto& player = PlayerManager::Instance().Data;
    const auto& board = KorvanManager::Instance().Data;
    if (player == nullptr || board == nullptr || board->map == nullptr || topCom == nullptr) {
        return;
    }
    topCom->nameText->set_text(player->name);
    topCom->goldText->set_text(CommonHelper::GoldText(player->gold));
    topCom->ppText->set_text(CommonHelper::MoneyNormal(player->PP, false));
    topCom->amzText->set_text(CommonHelper::MoneyNormal(player->AMZ, false));
}

// Bgm is a number and counts as on at exactly 1, while IsShock is used as a plain flag.
void MainLeftComponent::RefreshSound() {
    if (topCom == nullptr) {
        return;
    }
    const auto& players = PlayerManager::Instance();
    if (topCom->bgmBtn) {
        topCom->bgmBtn->self->set_selected(players.Bgm == 1);
    }
    if (topCom->volumeBtn) {
        topCom->volumeBtn->self->set_selected(players.IsShock);
    }
}

// Without a board record the old text stays; it is not set to 0.
void MainLeftComponent::OnTurnNum() {
    const auto& board = KorvanManager::Instance().Data;
    if (board != nullptr && board->map != nullptr && topCom != nullptr) {
        topCom->starNumText->set_text(std::to_string(board->map->map_turn_num()));
    }
}

void MainLeftComponent::OnClickBgm() {
    // The server flips the setting and answers with the sound settings; the button has
    // already changed its own look.
    CommonHelper::SendData(KORVAN_CS_BGM_PROTO{});
}

// Like the music switch, this sends an empty request and changes no local setting; RefreshSound
// brings the button in line with the stored value.
void MainLeftComponent::OnClickVolume() {
    CommonHelper::SendData(KORVAN_CS_VOLUME_PROTO{});
}

void MainLeftComponent::OnClickMore() {
    auto& bus = EventManager::Instance();
    bus.TriggerEvent(EventEnum::OnBuildState);
    bus.TriggerEvent(EventEnum::OnShowLeft);
}

// OnClickMore runs before the review check, so its two events go out in review mode too, where a
// tip takes the place of the pawn choice.
void MainLeftComponent::OnRoleClick() {
    OnClickMore();
    if (GameManager::Instance().IsReview()) {
        UITips::Instance()->ClickTips(54);
        return;
    }
    PanelManager::Instance().ShowPanel<UIRole>(Main::FUIRoleUI::CreateGObject(), LayerEnum::Panel,
                                               3);
}

void MainLeftComponent::OnMsgClick() {
    PanelManager::Instance().ShowPanel<UIContactView>(Main::FUIContactView::CreateGObject(),
                                                      LayerEnum::Panel, 3);
}

void MainLeftComponent::OnClickQuit() {
    // The first callback quits the game; the second is empty, so that answer has no effect on the
    // game.
    UIBox::Instance()->Show(
        111, [] { GameManager::Instance().QuitGame(); }, [] {});
}

void MainLeftComponent::OnClickLicence() {
    // The view is created inside the callback because it belongs to the "Policy" package, which
    // has to be loaded before its objects can be made. The agreement and the privacy policy share
    // this one view and differ in the panel class put on it.
    UIPackageManager::Instance().AddPackage("Policy", [] {
        PanelManager::Instance().ShowPanel<UILicense>(Policy::FUIPolicy::CreateGObject(),
                                                      LayerEnum::Tips, 3);
    });
}

void MainLeftComponent::OnClickPrivacy() {
    UIPackageManager::Instance().AddPackage("Policy", [] {
        PanelManager::Instance().ShowPanel<UIPrivacy>(Policy::FUIPolicy::CreateGObject(),
                                                      LayerEnum::Tips, 3);
    });
}

// The first tap of a count starts the timer and later taps do not restart it, so the window runs
// from the first tap. With four taps in three seconds the timer calls JudgeOpen, which finds 4
// below 5 and sets the count to 0; the next tap then opens a new window. A fifth tap in time calls
// JudgeOpen at once.
void MainLeftComponent::OnClickHead() {
    const auto judge = Timers::Callback::Of<&MainLeftComponent::JudgeOpen>(this);
    if (clickTime == 0) {
        Timers::Instance().Add(kTapSeconds, 1, judge);
    }
    ++clickTime;
    if (clickTime >= kTaps) {
        JudgeOpen({});
    }
}

void MainLeftComponent::JudgeOpen(const std::any& /*param*/) {
    // When the fifth tap calls this, the timer is still pending. Left in place, it would fire
    // later and cut short a count started in the meantime.
    Timers::Instance().Remove(Timers::Callback::Of<&MainLeftComponent::JudgeOpen>(this));
    if (clickTime >= kTaps) {
        UIPackageManager::Instance().AddPackage("ENAddition", [] {
            PanelManager::Instance().ShowPanel<UIGMView>(ENAddition::FUIGMView::CreateGObject(),
                                                         LayerEnum::Panel, 3);
        });
    }
    // Clearing the count on both outcomes is what lets the next tap start a timer, since
    // OnClickHead adds one at 0 alone.
    clickTime = 0;
}

}  // namespace diceboard
