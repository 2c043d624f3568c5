/*
 * Lays the guide over the screen: a finger and text bubble at the current step's target, and a
 * mask with a hole over it. RefreshData takes the step's row from GuideManager, and PlayerId finds
 * the target and places everything around it. The real target does not get the tap directly:
 * clickArea lies over the hole, and OnMaskClick passes the matching event on to the target, then
 * tells the manager.
 */
#include "windows/features/UIGuide.h"

#include <string>

#include "game/activity/GuideManager.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIRichText.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UIRuntime.h"
#include "platform/uikit/UIShape.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::UIObject;
using platform::uikit::Vector2;
using Plain = platform::Delegate<void()>;

namespace {

// The bubble keeps this far from the screen's sides.
constexpr double kEdge = 30;
constexpr double kBubbleGap = 20;

// Having no guide data counts as the condition being met.
bool Condition() {
    const auto& data = GuideManager::Instance().Data;
    return data == nullptr || data->GetCondition();
}

}  // namespace

void UIGuide::Awake(std::shared_ptr<UIObject> go) {
    Guide::FUIGuide::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    SetMaskFullScreen(false);
    if (fingerFlag && fingerFlag->fingerFlag) {
        fingerFlag->fingerFlag->set_loop(true);
        fingerFlag->fingerFlag->set_animationName("animation");
    }
    EventManager::Instance().AddEventListener(EventEnum::OnGuideStep,
                                              Plain::Of<&UIGuide::OnGuideStep>(this));
}

void UIGuide::Dispose() {
    Guide::FUIGuide::Dispose();
    EventManager::Instance().RemoveEventListener(EventEnum::OnGuideStep,
                                                 Plain::Of<&UIGuide::OnGuideStep>(this));
}

void UIGuide::OnGuideStep() {
    // The event comes before the manager takes the new step's row, so a hidden overlay
    // would look for the finished step's target, whose window may be gone; the manager
    // places the overlay for the new row once it shows.
    if (NodeGO == nullptr || !NodeGO->visible()) {
        return;
    }
    RefreshData();
}

void UIGuide::SetVisible(bool isShow) {
    if (NodeGO != nullptr) {
        // A request to show is refused while the condition is not met; a request to hide goes
        // through in either case.
        NodeGO->set_visible(isShow && Condition());
    }
}

void UIGuide::RefreshData() {
    itemData = GuideManager::Instance().cfgData;
    if (NodeGO == nullptr) {
        return;
    }
    if (!Condition()) {
        NodeGO->set_visible(false);
        return;
    }
    if (mask && mask->bg && itemData) {
        // A step without shade keeps the background at 0.01, all but invisible, instead of the
        // dark 0.7.
        mask->bg->set_alpha(itemData->shade() != 0 ? 0.7 : 0.01);
    }
    PlayerId(itemData);
}

void UIGuide::PlayerId(const std::optional<GuideDB>& row) {
    if (!row) {
        return;
    }
    // Replaces the target of the previous step even when nothing is found; OnMaskClick then has no
    // target to pass a tap to.
    tagCom = CommonHelper::GetTag(row->tagPath());
    if (tagCom == nullptr) {
        return;  // the target stays unmarked
    }
    if (fingerFlag && fingerFlag->guideTips) {
        const bool hasText = !row->text().empty();
        // Visibility and text are set before SetFlagPos, because SetTextPos skips a hidden bubble
        // and works from the size of a shown one.
        fingerFlag->guideTips->self->set_visible(hasText);
        if (hasText && fingerFlag->guideTips->descText) {
            fingerFlag->guideTips->descText->set_text(row->text());
        }
    }
    SetFlagPos(tagCom);
    // Only a step that insists keeps taps off the screen around the hole.
    if (mask) {
        mask->self->set_touchable(row->must() == 1);
    }
    if (clickArea) {
        clickArea->onClick.Set(EventListener::Callback::Of<&UIGuide::OnMaskClick>(this));
    }
}

// Moves moveObj as well as returning the point. Centring adds half the difference of the scaled
// sizes: a target 100 wide at x 200 and a finger 40 wide give 200 + 30 = 230. Without isCenter the
// two corners coincide.
Vector2 UIGuide::GetCenter(const std::shared_ptr<UIObject>& tagObj,
                           const std::shared_ptr<UIObject>& moveObj, bool isCenter) {
    if (tagObj == nullptr || moveObj == nullptr) {
        return {};
    }
    Vector2 p = CommonHelper::T2F(NodeGO, tagObj);
    if (isCenter) {
        p.x += (tagObj->width() * tagObj->scaleX() - moveObj->width() * moveObj->scaleX()) * 0.5;
        p.y += (tagObj->height() * tagObj->scaleY() - moveObj->height() * moveObj->scaleY()) * 0.5;
    }
    moveObj->SetXY(p.x, p.y);
    return p;
}

void UIGuide::SetFlagPos(const std::shared_ptr<UIObject>& tagObj) {
    if (fingerFlag) {
        GetCenter(tagObj, fingerFlag->self, true);
    }
    if (mask && mask->areaNode) {
        // The hole takes the target's size as scaled on screen, and must have it before GetCenter,
        // which reckons with that size.
        mask->areaNode->SetSize(tagObj->width() * tagObj->scaleX(),
                                tagObj->height() * tagObj->scaleY());
        GetCenter(tagObj, mask->areaNode, true);
        if (clickArea) {
            // The tap area copies the hole, so it has to follow once the hole has been sized and
            // moved.
            clickArea->SetSize(mask->areaNode->width(), mask->areaNode->height());
            clickArea->SetXY(mask->areaNode->x(), mask->areaNode->y());
        }
    }
    // Comes last, since the bubble's place depends on where the finger now stands.
    SetTextPos();
}

// Expects the finger, its animation and the bubble to exist. Positions are relative to the finger:
// a bubble 80 high goes to y -100 when up; when down under an animation 100 high it goes to y 80,
// overlapping it by 20.
void UIGuide::SetUnDown(bool isUp) {
    auto& tips = *fingerFlag->guideTips;
    if (isUp) {
        tips.ctrl->set_selectedIndex(0);
        tips.self->set_y(-kBubbleGap - tips.self->height());
    } else {
        tips.ctrl->set_selectedIndex(1);
        tips.self->set_y(fingerFlag->fingerFlag->height() - kBubbleGap);
    }
}

void UIGuide::SetTextPos() {
    if (!fingerFlag || !fingerFlag->guideTips || !fingerFlag->guideTips->self->visible()) {
        return;
    }
    auto finger = fingerFlag->self;
    auto& tips = *fingerFlag->guideTips;
    auto bubble = tips.self;
    const double screenWidth = platform::uikit::UIRoot::Instance()->width();
    const double screenHeight = platform::uikit::UIRoot::Instance()->height();

    // A finger in the lower half of the screen gets its bubble above, one in the upper half below.
    SetUnDown(finger->y() > screenHeight * 0.5);
    bubble->set_x((finger->width() - bubble->width()) * 0.5);

    // Read only after the bubble is centred on the finger, as the shifts below correct that
    // position.
    const double screenX = bubble->LocalToGlobal({0, 0}).x;
    if (finger->x() < screenWidth * 0.5) {
        // With the bubble's left side at 10, d is -20: the bubble moves 20 to the right and the
        // arrow sits 20 left of its middle, so it still points at the finger.
        const double d = screenX - kEdge;
        if (d < 0) {
            bubble->set_x(bubble->x() - d);
            for (const auto& arrow : {tips.arrowFlag1, tips.arrowFlag2}) {
                if (arrow) {
                    arrow->set_x(d + bubble->width() * 0.5);
                }
            }
        }
    } else {
        // The mirror case: on a screen 750 wide, a bubble 300 wide at 500 gives 750 - 830 = -80,
        // so it moves 80 left and its arrow 80 right of the middle.
        const double d = screenWidth - (screenX + bubble->width() + kEdge);
        if (d < 0) {
            bubble->set_x(bubble->x() + d);
            for (const auto& arrow : {tips.arrowFlag1, tips.arrowFlag2}) {
                if (arrow) {
                    arrow->set_x(bubble->width() * 0.5 - d);
                }
            }
        }
    }

    // The row can overrule the half-screen choice: 2 forces the bubble up, 3 down. Only height and
    // arrow page change, so the sideways shift made above stays.
    switch (itemData ? itemData->textOff() : 1) {
        case 2:
            SetUnDown(true);
            break;
        case 3:
            SetUnDown(false);
            break;
        default:
            break;
    }
}

void UIGuide::OnMaskClick(EventContext& context) {
    context.StopPropagation();
    // Target and row are copied first, because the events sent below can run code that moves the
    // guide to another step and replaces both members.
    auto target = tagCom;
    const auto row = itemData;
    if (target != nullptr && row) {
        switch (row->opCode()) {
            case 2:
                if (auto button = target->TryAs<platform::uikit::UIButton>()) {
                    // Selected before the event goes out, so that listeners to onChanged find the
                    // new state.
                    button->set_selected(true);
                }
                target->DispatchEvent("onChanged");
                break;
            case 3:
                target->DispatchEvent("onTouchEnd");
                break;
            default:
                target->DispatchEvent("onClick");
                if (row->tagPath().find("diceBtn") != std::string::npos) {
                    platform::uikit::UIRuntime::Get().PlayOneShotSound("ui://Sound/dice", 1);
                }
                break;
        }
    }
    // Reached even when the target was not found, so a tap on the hole still reports to the
    // manager.
    GuideManager::Instance().SendCall();
}

}  // namespace diceboard
