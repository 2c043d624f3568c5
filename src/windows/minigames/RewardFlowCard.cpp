// The card of the shared reward flow; it lives with the windows because it opens one.
#include <utility>

#include "game/board/RewardFlow.h"
#include "game/player/PlayerManager.h"
#include "windows/board/NewUIMoneyEvent.h"

namespace diceboard {

std::shared_ptr<NewUIMoneyEvent> RewardFlow::OpenCard(const RewardSource& source,
                                                      std::function<void()> clickCall,
                                                      std::vector<int> args, int videoId) {
    // The card reads the stored preview: the source's own, not one stored for another since.
    if (auto own = Instance().TakePreview(source.window); own != nullptr) {
        if (const auto& player = PlayerManager::Instance().Data) {
            player->preViewData = std::move(own);
        }
    }
    auto card = NewUIMoneyEvent::Open();
    card->SetData(videoId != 0 ? videoId : source.videoId, std::move(clickCall), std::move(args),
                  std::string(source.window));
    return card;
}

}  // namespace diceboard
