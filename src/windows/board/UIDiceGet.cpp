/*
 * Offers dice for a rewarded video and shows how many videos are left. Each action reads the dice
 * record afresh from the KorvanManager, and no copy is kept in the window. A change of the dice
 * stock or the diamond balance arrives through the bus and leads to a redraw. Clicks only start a
 * video or send a request; they don't lower the counts themselves.
 */
#include "windows/board/UIDiceGet.h"

#include "game/ads/VideoManager.h"
#include "game/board/KorvanManager.h"
#include "messages/KORVAN.h"
#include "platform/core/Delegate.h"
#include "shell/EventManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "windows/common/UITips.h"

namespace diceboard {

namespace {

using Plain = platform::Delegate<void()>;
using Click = platform::uikit::EventListener::Callback0;

// What the offer's label promises, whatever the server grants.
constexpr int kDicePerVideo = 10;
constexpr int kDiceVideo = 39;

// Lends the manager's dice record, or null when the manager has no data or no record yet. The
// pointer isn't owned and shouldn't be kept, which is why each method asks for it again.
KORVAN_SC_DICEINFO_PROTO* Stock() {
    const auto& data = KorvanManager::Instance().Data;
    return data ? data->diceInfo.get() : nullptr;
}

}  // namespace

void UIDiceGet::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIDiceGet::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    if (closeBtn && closeBtn->self) {
        closeBtn->self->onClick.Add(Click::Of<&UIDiceGet::OnClose>(this));
    }
    if (freeBtn && freeBtn->self) {
        freeBtn->self->onClick.Add(Click::Of<&UIDiceGet::OnClickFree>(this));
    }
    auto& bus = EventManager::Instance();
    // Both events use the same redraw; they carry no values, so RefreshData reads the current
    // record itself.
    bus.AddEventListener(EventEnum::OnEnergy, Plain::Of<&UIDiceGet::RefreshData>(this));
    bus.AddEventListener(EventEnum::OnUpdateDiam, Plain::Of<&UIDiceGet::RefreshData>(this));
    // Fills the texts at once, without waiting for the first event.
    RefreshData();
}

void UIDiceGet::Dispose() {
    // Runs even when Awake stopped early for lack of a view and never added these listeners.
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnEnergy, Plain::Of<&UIDiceGet::RefreshData>(this));
    bus.RemoveEventListener(EventEnum::OnUpdateDiam, Plain::Of<&UIDiceGet::RefreshData>(this));
    Main::FUIDiceGet::Dispose();
}

void UIDiceGet::RefreshData() {
    if (getText01) {
        getText01->set_text(FormatText("+{0}", {kDicePerVideo}));
    }
    const auto* stock = Stock();
    if (mark01 && mark01->textNode && mark01->textNode->numText) {
        // Without a record the count shows 0, which agrees with OnClickFree refusing the click in
        // that case.
        mark01->textNode->numText->set_text(
            FormatText("{0}", {stock ? stock->video_dice_num() : 0}));
    }
}

void UIDiceGet::OnClickFree() {
    const auto* stock = Stock();
    if (stock == nullptr || stock->video_dice_num() <= 0) {
        UITips::Instance()->ClickTips(87);
        return;
    }
    // `Data` can't be null here, because a non-null record from Stock was read through it. The
    // flag is set before the video is requested, so it already holds when the video ends.
    KorvanManager::Instance().Data->isShowDiceNum = true;
    // The callback is a static function bound to no window, so it can still run after this one has
    // been closed.
    VideoManager::Instance().ShowAD(kDiceVideo, &UIDiceGet::FreeAddDictTips, {});
}

void UIDiceGet::FreeAddDictTips() {
    UITips::Instance()->ClickTips(164);
}

// The request carries no fields set here. A missing record counts as no purchases left and gives
// the same tip as the video button.
void UIDiceGet::OnClickRed() {
    const auto* stock = Stock();
    if (stock == nullptr || stock->buy_dice_num() <= 0) {
        UITips::Instance()->ClickTips(87);
        return;
    }
    CommonHelper::SendData(KORVAN_CS_BUY_DICE_PROTO{});
}

void UIDiceGet::OnClose() {
    RemoveSelf();
}

}  // namespace diceboard
