/*
 * Fills the reward card from the player's stored preview record and ends it in one of two ways.
 * SetData has to follow Open, because the mold it keeps decides which adverts RemoveAdverts takes
 * down later. OnClick asks for the video and leaves closing to its callback. OnClickClose runs the
 * stored action instead, then drops the preview and lowers isShowGet, the flag that SetData and
 * OnClick raise.
 */
#include "windows/board/NewUIMoneyEvent.h"

#include <fmt/format.h>

#include <utility>

#include "game/ads/AdSDKManager.h"
#include "game/ads/VideoManager.h"
#include "game/player/PlayerManager.h"
#include "platform/core/Log.h"
#include "sdk/VostrelSDKUtils.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"

namespace diceboard {

std::shared_ptr<NewUIMoneyEvent> NewUIMoneyEvent::Open() {
    return PanelManager::Instance().ShowPanel<NewUIMoneyEvent>(
        Common::FUIMoneyEvent::CreateGObject(), LayerEnum::Top, 3);
}

int NewUIMoneyEvent::IconAdOf(int mold) {
    return mold == 1 ? 8085 : mold == 2 ? 8086 : 0;
}

void NewUIMoneyEvent::SetData(int vid, std::function<void()> _clickCall, std::vector<int> _args) {
    SetData(vid, std::move(_clickCall), std::move(_args), {});
}

void NewUIMoneyEvent::SetData(int vid, std::function<void()> _clickCall, std::vector<int> _args,
                              std::string askedBy) {
    asker = std::move(askedBy);
    auto& players = PlayerManager::Instance();
    const auto preview = players.Data ? players.Data->preViewData : nullptr;
    if (preview == nullptr) {
        platform::Log::Errorf("[NewUIMoneyEvent] no reward preview for {0} (video {1}); closed",
                              asker.empty() ? "the board" : asker, vid);
        Close();
        return;
    }
    mold_ = preview->mold();
    players.isShowGet = true;
    const KorvanEvent kind = KindOf(mold_);
    UIMoneyEvent::SetData(kind, vid, std::move(_args));
    clickCall = std::move(_clickCall);
    // The mold, the flag and the action are already stored by now; only the widgets below need a
    // live node.
    if (NodeGO == nullptr) {
        return;
    }
    // Puzzle pieces and dice are plain counts, so they skip the money formatting that the other
    // kinds get.
    if (kind == KorvanEvent::Puzzles || kind == KorvanEvent::Dice) {
        cardCom->numText->set_text(fmt::format("{}", preview->add()));
    } else {
        cardCom->numText->set_text(CommonHelper::MoneyNormal(preview->add(), false));
    }
    if (kind == KorvanEvent::Dice) {
        cardCom->prizeIcon->set_url("ui://Icon/3");
    }
    // Mold 1 gives slot 8085 and shows both adverts; mold 3 gives 0 and shows none. A refill asks
    // for the banner again, but isFirst holds back the icon advert.
    if (const int slot = IconAdOf(mold_); slot != 0) {
        AdSDKManager::Instance().ShowBannerADBottom();
        if (isFirst) {
            isFirst = false;
            VideoManager::Instance().ShowIconAd(slot, iconAd7787, false);
        }
    }
}

void NewUIMoneyEvent::OnClick() {
    auto keep = shared_from_this();
    RemoveAdverts();
    if (eventType == KorvanEvent::PP) {
        VostrelSDKUtils::getInstance().stuffRewardPageRewardBtnClick();
    }
    PlayerManager::Instance().isShowGet = true;
    // The card stays until the video is granted; the preview stays for the reward.
    std::weak_ptr<NewUIMoneyEvent> weak = std::static_pointer_cast<NewUIMoneyEvent>(keep);
    // The callback holds only a weak pointer, so a pending video does not keep the card alive, and
    // a card that is already gone is skipped.
    VideoManager::Instance().ShowAD(
        videoId,
        [weak] {
            if (auto card = weak.lock()) {
                card->Close();
            }
        },
        args);
}

void NewUIMoneyEvent::OnClickClose() {
    auto keep = shared_from_this();
    if (clickCall) {
        // Calling a copy keeps the running function intact if the action replaces or clears
        // clickCall.
        auto call = clickCall;
        call();
    }
    UIMoneyEvent::OnClickClose();
    auto& players = PlayerManager::Instance();
    if (players.Data) {
        players.Data->preViewData = nullptr;
    }
    players.isShowGet = false;
}

void NewUIMoneyEvent::Dispose() {
    // The mold is a plain member, so it can still be read after the base has disposed of the view.
    UIMoneyEvent::Dispose();
    RemoveAdverts();
}

void NewUIMoneyEvent::RemoveAdverts() {
    if (const int slot = IconAdOf(mold_); slot != 0) {
        AdSDKManager::Instance().RemoveBannerAD();
        VideoManager::Instance().CloseIconAd(slot);
    }
}

}  // namespace diceboard
