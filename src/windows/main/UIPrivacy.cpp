/*
 * Shows the privacy policy in the shared policy text box: the constructor holds the text, Awake
 * copies it into the description field, and the confirm button removes the window.
 */
#include "windows/main/UIPrivacy.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback0;

UIPrivacy::UIPrivacy()
    : license(
          "This privacy policy says what diceboard collects and why.\n\n"
          "1. What we collect. A device identifier and model, the country and language of the "
          "device, your account id and name in the game, your play (rolls, rewards, balances) "
          "and, when you ask for a payout, the payout account you type in.\n\n"
          "2. Why. To run your account and its balances, to pay out what you redeem, to keep "
          "play fair, and to count how the game is used so that we can improve it.\n\n"
          "3. Who else sees it. Our payout and advert partners receive what they need for "
          "their part: the payout partner your payout account, advert partners the device "
          "identifier. We sell nothing.\n\n"
          "4. How long. As long as your account exists, and payout records as long as the "
          "law asks.\n\n"
          "5. Your choices. You may ask to see or delete your data through the contact "
          "window; deleting it ends the account.") {}

void UIPrivacy::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Policy::FUIPolicy::Awake(std::move(go));
    // Both the component and its text field must exist before the write; without either the window
    // still opens, just without this text.
    if (descCom && descCom->descText) {
        descCom->descText->set_text(license);
    }
    // The handler only closes the window and reports no consent anywhere.
    if (confirmBtn && confirmBtn->self) {
        confirmBtn->self->onClick.Add(Click::Of<&UIPrivacy::OnClose>(this));
    }
}

void UIPrivacy::OnClose() {
    RemoveSelf();
}

}  // namespace diceboard
