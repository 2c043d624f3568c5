#pragma once

#include <memory>
#include <vector>

#include "game/board/KorvanManager.h"
#include "platform/core/Log.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/TrackEntry.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "shell/EventManager.h"

namespace diceboard {

// The dice-roll window over one of the two dice views, which differ only in their art:
// six face loaders (index = face - 1) and the controller `ctrl` whose page shows a face.
// It plays the face of the last roll once, then fires OnKORVAN_DICE_UPDATA and closes.
template <class View>
class DiceRoll : public View {
  public:
    using Loader = platform::uikit::UIAnimationLoader;
    using Complete = platform::skeleton::AnimationState::CompleteCallback;

    // The face loaders ani0 to ani5.
    std::vector<std::shared_ptr<Loader>> aniList;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override {
        View::Awake(std::move(go));
        if (this->NodeGO == nullptr) {
            return;
        }
        aniList = {this->ani0, this->ani1, this->ani2, this->ani3, this->ani4, this->ani5};
        for (const auto& ani : aniList) {
            if (ani != nullptr) {
                ani->animationState().AddComplete(
                    Complete::template Of<&DiceRoll::AniComplete>(this));
            }
        }
    }

    void Dispose() override {
        for (const auto& ani : aniList) {
            if (ani != nullptr) {
                ani->animationState().RemoveComplete(
                    Complete::template Of<&DiceRoll::AniComplete>(this));
            }
        }
        aniList.clear();
        View::Dispose();
    }

    // Plays the face of KorvanManager.Data.PointInfo.point once. A point without a face
    // (or no dice art) shows nothing and hands the turn on at once.
    void RefreshData() {
        const auto& data = KorvanManager::Instance().Data;
        const int point = data && data->PointInfo ? data->PointInfo->point() : 0;
        const int index = point - 1;
        if (this->NodeGO == nullptr || index < 0 || index >= static_cast<int>(aniList.size()) ||
            aniList[index] == nullptr) {
            platform::Log::Errorf("[DiceAni] no face to show for point {0}", point);
            Finish();
            return;
        }
        if (this->ctrl) {
            this->ctrl->set_selectedIndex(index);
        }
        const auto& ani = aniList[index];
        ani->set_loop(false);
        ani->set_animationName("animation");
        ani->set_playing(true);
    }

  private:
    void AniComplete(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/) { Finish(); }

    void Finish() {
        auto keep = this->shared_from_this();
        EventManager::Instance().TriggerEvent(EventEnum::OnKORVAN_DICE_UPDATA);
        if (this->NodeGO != nullptr && !this->NodeGO->isDisposed()) {
            this->RemoveSelf();
        }
    }
};

}  // namespace diceboard
