/*
 * Shows the player's orders as cards and sends the server a request for the one tapped.
 * RefreshData takes the order list from PlayerManager, fills the header and works out
 * isExistActive, which adds a card for the active order at index 0 and shifts the list rows by
 * one; ItemRenderer and OnClickCard both have to undo that shift. The OnOrderList and
 * OnOrderActive events run RefreshData again until Dispose removes the listeners. The icon ad
 * opened with the first list is closed by a card tap or the close button.
 */
#include "windows/cashout/UICashMore.h"

#include "game/ServerValue.h"
#include "game/ads/VideoManager.h"
#include "game/player/PlayerManager.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UITextField.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::UIList;
using Listener0 = platform::Delegate<void()>;

namespace {

// The component must not be null; a controller it does not have is skipped.
void Select(const std::shared_ptr<platform::uikit::UIComponent>& com, const char* name,
            int page) {
    if (auto ctrl = com->GetController(name)) {
        ctrl->set_selectedIndex(page);
    }
}

}  // namespace

void UICashMore::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUICashMore::Awake(std::move(go));
    // One request object is kept and refilled at each tap. It is made before the early return, so
    // sendGetProto can count on it.
    sendProto = std::make_shared<ORDER_CS_GET_PROTO>();
    if (NodeGO == nullptr) {
        return;
    }
    if (closeBtn && closeBtn->self) {
        closeBtn->self->onClick.Add(EventListener::Callback0::Of<&UICashMore::OnClickClose>(this));
    }
    if (cardList) {
        cardList->itemRenderer = UIList::ItemRenderer::Of<&UICashMore::ItemRenderer>(this);
    }
    // Comes after the renderer is set, because it sets the card count and the list then draws its
    // cards.
    RefreshData();
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnOrderList, Listener0::Of<&UICashMore::RefreshData>(this));
    bus.AddEventListener(EventEnum::OnOrderActive, Listener0::Of<&UICashMore::RefreshData>(this));
}

void UICashMore::Dispose() {
    ENAddition::FUICashMore::Dispose();
    // Both listeners are bound to this object, so they have to leave the bus when it goes.
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnOrderList, Listener0::Of<&UICashMore::RefreshData>(this));
    bus.RemoveEventListener(EventEnum::OnOrderActive,
                            Listener0::Of<&UICashMore::RefreshData>(this));
}

void UICashMore::RefreshData() {
    const auto& player = PlayerManager::Instance().Data;
    if (player == nullptr || player->OrderList == nullptr || NodeGO == nullptr) {
        return;
    }
    data = player->OrderList;
    ShowIcon();
    if (topCom) {
        if (topCom->skin) {
            // The header follows one test: mold 1 takes skin page 0 and the PP balance, any other
            // value takes page 1 and AMZ.
            topCom->skin->set_selectedIndex(data->mold() == 1 ? 0 : 1);
        }
        if (topCom->moneyText) {
            topCom->moneyText->set_text(
                CommonHelper::MoneyNormal(data->mold() == 1 ? player->PP : player->AMZ, false));
        }
    }
    if (const auto& info = player->OrderActiveInfo) {
        // The extra card needs both mold 1 and an active order whose status lies in 1 to 7.
        isExistActive = data->mold() == 1 && info->status() >= 1 && info->status() <= 7;
    }
    if (cardList) {
        const int rows = static_cast<int>(data->list().size());
        // With 5 rows and an active order there are 6 cards: index 0 is the active order and
        // indexes 1 to 5 are rows 0 to 4.
        cardList->set_numItems(isExistActive ? rows + 1 : rows);
    }
}

void UICashMore::ShowIcon() {
    // The flag drops only once an order list is there, so the ad is requested a single time and
    // not again at each refresh.
    if (!isFirst || data == nullptr) {
        return;
    }
    isFirst = false;
    VideoManager::Instance().ShowIconAd(data->mold() == 1 ? kIconSlotPP : kIconSlotAMZ,
                                        iconAd7785, false);
}

void UICashMore::ItemRenderer(int index, std::shared_ptr<platform::uikit::UIObject> item) {
    auto com = item ? item->asCom() : nullptr;
    if (com == nullptr || data == nullptr) {
        return;
    }
    // Kept as an int for OnClickCard, which reads the card's index back from the sender.
    item->data = index;
    const auto& player = PlayerManager::Instance().Data;
    ORDER_SC_PAGE_LIST row;
    // The active order is copied into a row of the list's own type, so the code below draws both
    // kinds of card the same way. Without order data the status and the amount are 0.
    if (isExistActive && index == 0) {
        const auto& active = player ? player->OrderActive : nullptr;
        row.set_status(active ? active->status() : 0);
        row.set_money(active ? active->active_money() : 0);
    } else {
        const int at = isExistActive ? index - 1 : index;
        if (at < 0 || at >= static_cast<int>(data->list().size())) {
            return;
        }
        row = data->list()[static_cast<std::size_t>(at)];
    }
    Select(com, "ctrl", row.status());
    // Mold 1 picks skin page 0. The saturating add keeps the lowest possible value from
    // overflowing.
    Select(com, "skin", SaturatingAdd(data->mold(), -1));
    if (auto money = com->GetChild("moneyText")) {
        if (auto text = money->TryAs<platform::uikit::UITextField>()) {
            // An amount of 50 goes to MoneyNormal as 5000; the saturating product caps a very
            // large amount instead of overflowing.
            text->set_text(CommonHelper::MoneyNormal(SaturatingMul(row.money(), 100), false));
        }
    }
    Select(com, "text", row.status() < 3 ? 1 : 6);
    item->onClick.Add(EventListener::Callback::Of<&UICashMore::OnClickCard>(this));
}

void UICashMore::CloseIcon() {
    const auto& player = PlayerManager::Instance().Data;
    const auto& list = player ? player->OrderList : nullptr;
    // Chooses the slot by the same mold test as ShowIcon, so the two must change together or the
    // ad opened there would not be the one closed.
    VideoManager::Instance().CloseIconAd(list && list->mold() == 1 ? kIconSlotPP : kIconSlotAMZ);
}

void UICashMore::OnClickCard(EventContext& context) {
    CloseIcon();
    const int* index = context.sender ? std::any_cast<int>(&context.sender->data) : nullptr;
    if (index == nullptr) {
        return;
    }
    // The active order has no row in the list, so its card asks for the active order's info
    // instead of sending a mold and an amount.
    if (isExistActive && *index == 0) {
        CommonHelper::SendData(ORDER_CS_ACTIVE_INFO_PROTO{});
        return;
    }
    const auto& player = PlayerManager::Instance().Data;
    const auto& list = player ? player->OrderList : nullptr;
    // Undoes the shift: with an active card, index 3 is row 2. The list is fetched afresh, so the
    // range check below covers one that got shorter after the card was drawn.
    const int at = isExistActive ? *index - 1 : *index;
    if (list == nullptr || at < 0 || at >= static_cast<int>(list->list().size())) {
        return;
    }
    sendGetProto(list->list()[static_cast<std::size_t>(at)]);
}

void UICashMore::sendGetProto(const ORDER_SC_PAGE_LIST& row) {
    // The request names the order by mold and amount alone; the row's status is not sent.
    sendProto->set_mold(data ? data->mold() : 0);
    sendProto->set_money(row.money());
    CommonHelper::SendData(*sendProto);
}

void UICashMore::OnClickClose() {
    CloseIcon();
    RemoveSelf();
}

}  // namespace diceboard
