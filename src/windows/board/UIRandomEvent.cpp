/*
 * Fills one window in two ways: with a random event looked up by key, or with the text of a placed
 * prop. SetRandom and SetData load the event row into data, while ShowPlaceResult stores a prop id
 * instead, and the tap handlers read these fields to choose the request to send. The fill-ins
 * leave the layout alone while NodeGO is null, so Awake has to run first. Handlers that send a
 * request do so before they close the window.
 */
#include "windows/board/UIRandomEvent.h"

#include <fmt/format.h>

#include <utility>

#include "config/DBManager.h"
#include "config/IconAddress.h"
#include "config/TableLookup.h"
#include "game/ads/VideoManager.h"
#include "game/board/PropManager.h"
#include "platform/core/Log.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "windows/board/UIRedResult.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/UITips.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::Timers;
using platform::uikit::UIObject;
using MultipleListener =
    platform::Delegate<void(std::shared_ptr<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO>)>;

namespace {

constexpr int kPlacedPropPage = 4;
constexpr int kGoldTip = 112;
constexpr int kDiamondTip = 113;
constexpr int kSavedTip = 49;

void Toast(const std::string& text) {
    UITips::Instance()->AddTipsData(text, 1);
}

// The sign becomes part of the pattern: "+" gives "{0}+{1}", so an amount of 50 reads as the tip's
// text followed by +50.
std::string Gain(int tip, const char* sign, int num) {
    return FormatText(std::string("{0}") + sign + "{1}", {CommonHelper::GetTips(tip), num});
}

// One timer for every placement: a later one restarts it.
const Timers::Callback& PlaceCallback() {
    // Static, so that each placement passes the same callback object; a lambda built per call
    // would be a different one and could not share the timer. It captures nothing and can
    // therefore fire after the window has closed.
    static const Timers::Callback callback = Timers::Callback::Lambda(
        [](const std::any&) { EventManager::Instance().TriggerEvent(EventEnum::OnUpGridProp); });
    return callback;
}

}  // namespace

void UIRandomEvent::Awake(std::shared_ptr<UIObject> go) {
    Common::FUIRandomEvent::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    // This handler sends the choice request. It serves until SetRandom sets OnClickGet on the same
    // button.
    rootNode->doubleBtn->self->onClick.Add(
        EventListener::Callback::Of<&UIRandomEvent::OnClick>(this));
    EventManager::Instance().AddEventListener(
        EventEnum::OnMultipleDiam, MultipleListener::Of<&UIRandomEvent::OnMultipleDiam>(this));
}

void UIRandomEvent::Dispose() {
    if (NodeGO != nullptr) {
        // The delegate must name the same method and object as the one added in Awake, or the
        // removal finds no match and the event would still call a disposed window.
        EventManager::Instance().RemoveEventListener(
            EventEnum::OnMultipleDiam, MultipleListener::Of<&UIRandomEvent::OnMultipleDiam>(this));
    }
    Common::FUIRandomEvent::Dispose();
}

void UIRandomEvent::Close() {
    CloseWindow(shared_from_this());
}

// ---- the random event ----------------------------------------------------------------

void UIRandomEvent::SetRandom(int eventId, int otherID) {
    // The field is overwritten before the check, so a failed lookup leaves it empty and OnClick
    // then treats the window as one without an event.
    data = TableLookup::RandomEvent(DBManager::Instance().GetRandomEventDB(), eventId);
    if (!data) {
        platform::Log::Errorf("[UIRandomEvent] no random event {0}", eventId);
        return;
    }
    if (NodeGO == nullptr) {
        return;
    }
    auto& award = *rootNode->awardCom;
    // Types count from 1 and controller pages from 0, so type 1 shows page 0.
    rootNode->ctrl->set_selectedIndex(data->type() - 1);
    award.titleText->set_text(data->name());
    // A zero prop id means the row names no fixed prize and otherID decides it. ShowEventProp then
    // replaces the title set above, which is why the event's name has to be written first; it
    // stays if the prop is not found.
    if (data->prop_id() != 0) {
        award.prizeIcon->set_url(IconAddress::Reward(data->prop_id()));
    } else {
        ShowEventProp(otherID);
    }
    // Type 1 is a gain and other types a loss: an amount of 20 reads "+20" or "-20". Zero clears
    // the text.
    if (data->num() != 0) {
        award.rewardText->set_text(fmt::format("{}{}", data->type() == 1 ? "+" : "-", data->num()));
    } else {
        award.rewardText->set_text("");
    }
    award.descText->set_text(data->text());

    auto& button = *rootNode->doubleBtn;
    button.ctrl->set_selectedIndex(0);
    // Set rather than Add: a tap should send only the claim, not the choice request of OnClick as
    // well.
    button.self->onClick.Set(EventListener::Callback0::Of<&UIRandomEvent::OnClickGet>(this));
    if (data->prop_id() == 3) {
        getProto.set_mold(1);
    }
    button.btnText->set_text(data->button_1_text());
}

// Used by both fill-ins. The row stays in propData because OnClick names the prop in its message
// for event 7.
void UIRandomEvent::ShowEventProp(int otherID) {
    propData = TableLookup::Prop(DBManager::Instance().GetPropDB(), otherID);
    if (!propData) {
        platform::Log::Errorf("事件{0} {1} error!", data ? data->name() : "", otherID);
        return;
    }
    auto& award = *rootNode->awardCom;
    award.titleText->set_text(propData->name());
    award.prizeIcon->set_url(IconAddress::Reward(propData->prop_id()));
    // The flag is raised before the event is triggered, so listeners of OnNewProp already find it
    // set.
    if (PropManager::Instance().Data) {
        PropManager::Instance().Data->isRandomNewProp = true;
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnNewProp);
}

void UIRandomEvent::OnClickGet() {
    // Closing may release the last other reference to the window while this method still runs, so
    // it holds one of its own.
    auto keep = shared_from_this();
    CommonHelper::SendData(getProto);
    Close();
}

// ---- the placed prop -------------------------------------------------------------------

void UIRandomEvent::ShowPlaceResult(int propId, const std::string& content) {
    // Stored even without a layout: PropSend sends this id, and in OnClick a value other than 0
    // tells a placed prop from a missing event.
    placePropId = propId;
    if (NodeGO == nullptr) {
        return;
    }
    rootNode->ctrl->set_selectedIndex(kPlacedPropPage);
    rootNode->awardCom->descText->set_text(content);
    // A tap anywhere confirms: the choice button and its badge offer nothing here, and
    // their layout caption would promise a doubling the placement does not give.
    rootNode->doubleBtn->self->set_visible(false);
    rootNode->mark->self->set_visible(false);
    NodeGO->onClick.Add(EventListener::Callback0::Of<&UIRandomEvent::PropSend>(this));
}

void UIRandomEvent::PropSend() {
    auto keep = shared_from_this();
    KORVAN_CS_PROP_PLACE_PROTO place;
    place.set_prop_id(placePropId);
    CommonHelper::SendData(place);
    Close();
    // Once: the board's props come again with the server's prop map in any case.
    Timers::Instance().Add(kPlaceDelay, 1, PlaceCallback());
}

// ---- the choice request ----------------------------------------------------------------

void UIRandomEvent::OnClick(EventContext& context) {
    auto keep = shared_from_this();
    if (!data) {
        if (placePropId == 0) {
            Close();
        }
        // On a placed prop the tap goes on to the window, which confirms the placement.
        return;
    }
    // Only a tap on the button itself counts as the doubled choice, sent as mold 0; another sender
    // gives mold 1.
    const bool doubled = context.sender == rootNode->doubleBtn->self;
    sendProto.set_mold(doubled ? 0 : 1);
    CommonHelper::SendData(sendProto);
    // Copied out of the row because the video callback of event 4 needs the amount after the
    // window has closed.
    const int num = data->num();
    switch (data->key()) {
        case 1:
        case 2:
            if (doubled) {
                // Stays open: the multiplied diamonds close it.
                VideoManager::Instance().ShowAD(data->key() == 1 ? 8 : 9, nullptr, {0});
                return;
            }
            Toast(Gain(kDiamondTip, "+", num));
            break;
        case 3:
            if (doubled) {
                Toast(Gain(kGoldTip, "+", num));
            }
            break;
        case 4:
            if (doubled) {
                // The window closes without waiting for this video, so the callback captures the
                // amount by value and not the window.
                VideoManager::Instance().ShowAD(
                    10, [num] { Toast(FormatText(CommonHelper::GetTips(kSavedTip), {num})); }, {0});
            } else {
                Toast(Gain(kDiamondTip, "-", num));
            }
            break;
        case 5:
            if (doubled) {
                Toast(Gain(kGoldTip, "-", num));
            }
            break;
        case 6:
            GameManager::Instance().set_IsOpen(false);
            break;
        case 7:
            if (propData) {
                Toast(propData->name() + " +1");
            }
            break;
        default:
            break;
    }
    Close();
}

// Ends the wait begun by events 1 and 2 in OnClick: the record moves to a new result card, with 6
// as its source, and this window closes.
void UIRandomEvent::OnMultipleDiam(std::shared_ptr<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO> record) {
    auto keep = shared_from_this();
    UIRedResult::Show(6)->SetKorvaneEvent(std::move(record));
    Close();
}

// ---- the second fill-in ----------------------------------------------------------------

void UIRandomEvent::SetData(int eventId, int otherID) {
    data = TableLookup::RandomEvent(DBManager::Instance().GetRandomEventDB(), eventId);
    if (!data || NodeGO == nullptr) {
        return;
    }
    auto& award = *rootNode->awardCom;
    auto& button = *rootNode->doubleBtn;
    const int id = data->id();
    button.ctrl->set_selectedIndex(id == 1 || id == 2 || id == 4 ? 1 : 0);
    if (data->prop_id() != 0) {
        rootNode->ctrl->set_selectedIndex(data->type() - 1);
        switch (data->prop_id()) {
            case 1:
                award.titleText->set_text(CommonHelper::GetTips(kDiamondTip));
                award.prizeIcon->set_url(IconAddress::Reward(1));
                break;
            case 2:
                award.titleText->set_text(CommonHelper::GetTips(kGoldTip));
                award.prizeIcon->set_url(IconAddress::Reward(2));
                break;
            case 3:
                ShowEventProp(otherID);
                break;
            default:
                break;
        }
    } else {
        // Without a prize the page depends on the sign alone: 2 for a gain, 3 for a loss.
        rootNode->ctrl->set_selectedIndex(data->type() == 1 ? 2 : 3);
    }
    award.rewardText->set_text(fmt::format("{}{}", data->type() == 1 ? "+" : "-", data->num()));
    award.descText->set_text(data->text());

    // The table writes "0" for a caption that is not wanted. The badge is set only along with a
    // visible button, and an empty badge text keeps the caption it already has.
    const bool shown = data->button_1_text() != "0";
    button.self->set_visible(shown);
    if (shown) {
        button.btnText->set_text(data->button_1_text());
        const bool badge = data->button_add_text() != "0";
        rootNode->mark->self->set_visible(badge);
        if (badge && !data->button_add_text().empty()) {
            rootNode->mark->markText->set_text(data->button_add_text());
        }
    }
}

}  // namespace diceboard
