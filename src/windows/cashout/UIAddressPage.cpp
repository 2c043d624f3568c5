/*
 * Switches an address form between writing and showing, with PostalAddress as the store behind it.
 * RefreshData loads the stored address and picks the mode. Confirming checks and saves the fields,
 * then opens an hourglass window with RefreshData as its callback, so the form is filled again
 * from the store. The change button only turns writing on and leaves the texts as they are.
 */
#include "windows/cashout/UIAddressPage.h"

#include <array>
#include <string>

#include "game/player/PostalAddress.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITextInput.h"
#include "ui/OwnLayer.h"
#include "ui/PanelManager.h"
#include "views/ENAddition/FUIHourglass.h"
#include "windows/cashout/UIHourglass.h"
#include "windows/common/UITips.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback0;

namespace {

// The order matters: RefreshData pairs these inputs by position with the parts of the stored
// address, so a field added or moved here must change there too. Entries may be null.
std::array<std::shared_ptr<platform::uikit::UITextInput>, 5> Inputs(
    const ENAddition::FUIAddressCom& form) {
    return {form.firstNameText, form.lastNameText, form.streetAddressText, form.emailText,
            form.phoneText};
}

// An input absent from the view reads as an empty string, so Complete sees it like a field left
// blank.
std::string TextOf(const std::shared_ptr<platform::uikit::UITextInput>& input) {
    return input ? input->text() : std::string();
}

}  // namespace

void UIAddressPage::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUIAddress::Awake(std::move(go));
    if (viewNode == nullptr) {
        return;
    }
    if (viewNode->closeBtn) {
        viewNode->closeBtn->self->onClick.Add(Click::Of<&UIAddressPage::OnClose>(this));
    }
    if (viewNode->confirmBtn) {
        viewNode->confirmBtn->self->onClick.Add(Click::Of<&UIAddressPage::OnClickConfirm>(this));
    }
    if (viewNode->changeBtn) {
        viewNode->changeBtn->self->onClick.Add(Click::Of<&UIAddressPage::OnClickChange>(this));
    }
    RefreshData();
}

void UIAddressPage::OnClose() {
    RemoveSelf();
}

// Page 0 is the writing view and page 1 the showing view. The confirm button and the inputs follow
// the same flag, so a shown address can be neither edited nor confirmed.
void UIAddressPage::SetWrite(bool write) {
    if (viewNode == nullptr) {
        return;
    }
    if (viewNode->ctrl) {
        viewNode->ctrl->set_selectedIndex(write ? 0 : 1);
    }
    if (viewNode->confirmBtn) {
        viewNode->confirmBtn->self->set_enabled(write);
    }
    for (const auto& input : Inputs(*viewNode)) {
        if (input) {
            input->set_touchable(write);
        }
    }
}

void UIAddressPage::RefreshData() {
    // Holds the page while the opener's callback runs, since that could release it and the code
    // below still uses its members.
    auto keep = shared_from_this();
    if (RefreshStateCall) {
        // Runs a copy, so the delegate being called stays intact even if the callback replaces the
        // member.
        auto call = RefreshStateCall;
        call();
    }
    if (viewNode == nullptr) {
        return;
    }
    auto stored = PostalAddress::Load();
    if (!stored) {
        // With nothing stored the form opens for writing, and the inputs keep whatever they hold.
        SetWrite(true);
        return;
    }
    SetWrite(false);
    // These point into the stored address instead of copying it, so it has to live until the loop
    // is done.
    const std::array<const std::string*, 5> parts{&stored->firstName, &stored->lastName,
                                                  &stored->streetAddress, &stored->email,
                                                  &stored->phone};
    const auto inputs = Inputs(*viewNode);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i]) {
            inputs[i]->set_text(*parts[i]);
        }
    }
}

void UIAddressPage::OnClickChange() {
    SetWrite(true);
}

void UIAddressPage::OnClickConfirm() {
    if (viewNode == nullptr) {
        return;
    }
    PostalAddress address;
    address.firstName = TextOf(viewNode->firstNameText);
    address.lastName = TextOf(viewNode->lastNameText);
    address.streetAddress = TextOf(viewNode->streetAddressText);
    address.email = TextOf(viewNode->emailText);
    address.phone = TextOf(viewNode->phoneText);
    // An incomplete address brings up a tip and is not saved; the form stays in writing mode with
    // its texts.
    if (!address.Complete()) {
        UITips::Instance()->ClickTips(176);
        return;
    }
    // Saved before the hourglass opens, because its callback RefreshData reads the address back
    // through Load.
    address.Save();
    UIHourglass::Open(OwnLayer(*this), 3,
                      platform::Delegate<void()>::Of<&UIAddressPage::RefreshData>(this));
}

}  // namespace diceboard
