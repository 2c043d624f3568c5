#include "game/board/RewardFlow.h"

#include <utility>

#include "game/player/PlayerManager.h"
#include "platform/core/Log.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"

namespace diceboard {

using platform::Log;

// The flow lives for the whole process, so the bus may hold it by a plain call.
RewardFlow::RewardFlow()
    : onPreview_(platform::Delegate<void()>::Lambda([this] { OnPreview(); })) {}

void RewardFlow::Init() {
    pending_.clear();
    handlers_.clear();
    previews_.clear();
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnPreviewAward, onPreview_);
    bus.AddEventListener(EventEnum::OnPreviewAward, onPreview_);
}

bool RewardFlow::Ask(const RewardSource& source, int mold) {
    ACTIVE_CS_EXPECT_MONEY_PROTO request;
    request.set_way(source.way);
    if (mold != 0) {
        request.set_mold(mold);
    }
    return Ask(source.window, request);
}

bool RewardFlow::Ask(std::string_view asker, const ACTIVE_CS_EXPECT_MONEY_PROTO& request) {
    // A request that did not go out gets no preview: remembered, its asker would take
    // the preview of the next request.
    if (!GameManager::Instance().SendData(request, GameManager::ExpectMoneyKey{})) {
        return false;
    }
    pending_.emplace_back(asker);
    return true;
}

void RewardFlow::Listen(std::string_view window, platform::Delegate<void()> onPreview) {
    handlers_.insert_or_assign(std::string(window), std::move(onPreview));
}

void RewardFlow::Forget(std::string_view window, const platform::Delegate<void()>& onPreview) {
    if (auto it = handlers_.find(window); it != handlers_.end() && it->second == onPreview) {
        handlers_.erase(it);
    }
}

void RewardFlow::OnPreview() {
    if (pending_.empty()) {
        Log::Warning("[RewardFlow] a reward preview nobody asked for; ignored");
        return;
    }
    const std::string asker = std::move(pending_.front());
    pending_.pop_front();
    const auto& player = PlayerManager::Instance().Data;
    auto preview = player ? player->preViewData : nullptr;
    if (asker.empty()) {
        // The board's cells open their card when the pawn's last cell plays.
        previews_.insert_or_assign(asker, std::move(preview));
        return;
    }
    auto it = handlers_.find(asker);
    if (it == handlers_.end() || !it->second.IsAlive()) {
        Log::Warningf("[RewardFlow] the reward preview for {0} came after it closed; ignored",
                      asker);
        return;
    }
    previews_.insert_or_assign(asker, std::move(preview));
    const platform::Delegate<void()> handler = it->second;
    handler();
}

std::shared_ptr<ACTIVE_SC_EXPECT_MONEY_PROTO> RewardFlow::TakePreview(std::string_view window) {
    auto it = previews_.find(window);
    if (it == previews_.end()) {
        return nullptr;
    }
    auto preview = std::move(it->second);
    previews_.erase(it);
    return preview;
}

}  // namespace diceboard
