/*
 * Fills the shared policy text box with the user agreement: the constructor holds the whole text,
 * Awake writes title and body into the layout's fields, and the confirm button takes the window
 * away.
 */
#include "windows/main/UILicense.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback0;

UILicense::UILicense()
    : license(
          "Welcome to diceboard. By installing or playing the game you accept this user "
          "agreement.\n\n"
          "1. The account. You may hold one account per device. You are responsible for what "
          "is done with it and keep your login to yourself.\n\n"
          "2. Play and rewards. Every balance, roll and reward is kept by the game server. "
          "Rewards shown in the game are granted only as the server confirms them; payouts "
          "follow the steps shown in the cash-out pages and may be refused where a rule of "
          "this agreement is broken.\n\n"
          "3. Fair play. Cheating, automated play, exploiting faults or selling accounts ends "
          "the account and forfeits its balances.\n\n"
          "4. Adverts. The game shows adverts of third parties; what they offer is theirs.\n\n"
          "5. Changes. We may change the game and this agreement; the version in the game "
          "holds. If you do not accept a change, stop playing and remove the game.\n\n"
          "6. Contact. Questions go to the address shown in the contact window.") {}

void UILicense::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Policy::FUIPolicy::Awake(std::move(go));
    // The title is set in code because the privacy window uses the same base layout; the check
    // lets a layout without a title field still open.
    if (titleText) {
        titleText->set_text("用户协议");
    }
    // The body field sits one component deeper, so both levels are tested before the write.
    if (descCom && descCom->descText) {
        descCom->descText->set_text(license);
    }
    // The button only closes the window; no acceptance is stored or sent from here.
    if (confirmBtn && confirmBtn->self) {
        confirmBtn->self->onClick.Add(Click::Of<&UILicense::OnClose>(this));
    }
}

void UILicense::OnClose() {
    RemoveSelf();
}

}  // namespace diceboard
