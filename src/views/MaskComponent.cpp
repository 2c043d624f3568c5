/*
 * Opens the matte through the panel manager as a plain type 0 window and runs its show and hide
 * transitions. Hiding ends in OnHide, either when the transition completes or at once when there
 * is none, and only there does the matte close itself.
 */
#include "views/MaskComponent.h"

#include "ui/PanelManager.h"

namespace diceboard {
namespace {

std::shared_ptr<FUI> OpenMatte() {
    return PanelManager::Instance().ShowPanel<MaskComponent>(Common::FUIBlackMatte::CreateGObject(),
                                                             LayerEnum::None, 0);
}

}  // namespace

void MaskComponent::Install() {
    FUI::SetMatteFactory(&OpenMatte);
}

void MaskComponent::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Common::FUIBlackMatte::Awake(std::move(go));
    // The matte always has the root's size and follows its resizing.
    SetMaskFullScreen(false);
}

void MaskComponent::ShowMatteFun(int maskLv) {
    if (maskLv != 1) {
        return;
    }
    if (blackPic) {
        blackPic->set_visible(true);
    }
    if (showMatte) {
        showMatte->Play();
    }
}

void MaskComponent::HideMatteFun() {
    if (NodeGO == nullptr) {
        return;
    }
    if (blackPic) {
        // The picture has to be visible for hideMatte to be seen; OnHide turns it off afterwards.
        blackPic->set_visible(true);
    }
    if (hideMatte) {
        hideMatte->Play(platform::uikit::Transition::Callback::Of<&MaskComponent::OnHide>(this));
    } else {
        OnHide();
    }
}

void MaskComponent::OnHide() {
    if (blackPic) {
        blackPic->set_visible(false);
    }
    RemoveSelf();
}

}  // namespace diceboard
