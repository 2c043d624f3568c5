#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/NodeTemplate.h"
#include "shell/SingletonTemplate.h"
#include "ui/SkeletonAnimation.h"

namespace diceboard {

// The target highlights of a prop card: markers on the board cells a card could target,
// and the choice of one of them by touch. Idle markers wait, hidden, under an inactive
// node of their own.
class TagGridEffect : public SingletonTemplate<TagGridEffect> {
  public:
    // Every marker made so far; grown on demand, never shrunk.
    std::vector<std::shared_ptr<SkeletonAnimation>> aniList;
    // Cell number to the marker shown there and choosable.
    std::map<int, std::shared_ptr<SkeletonAnimation>> aniDict;
    std::shared_ptr<platform::scene::Node> rootNode;
    // The marker's collider template.
    std::shared_ptr<platform::scene::NodeTemplate> collider;
    // The chosen cell; 0 for none.
    int gridId = 0;

    // Marks the `count` cells after the pawn; with `limited` only empty cells without an
    // event, never the pawn's own.
    void Show(int count, bool limited);
    // Marks the cells 1 to `count` that hold a prop and no event; clearing mode on.
    void SetClaerCard(int count);
    // A marked cell was touched: the earlier choice goes back to "Choice", this one
    // plays "Confirm".
    void OnClickGrid(int cell);
    // `count` markers playing "Choice", nothing chosen.
    void GetTagEff(int count);
    // Every marker back under the hidden node.
    void ResetData();

    // Where the assets are.
    static constexpr const char* kColliderTemplate = "Map/TagGrid";
    static constexpr const char* kChoiceSkeleton = "Assets/Res/Effect/choice_SkeletonData.asset";

  private:
    friend class SingletonTemplate<TagGridEffect>;
    TagGridEffect();
    // The board scene is built anew by each main-scene load: a marker root that went
    // with the old scene is made again, under the current main layer.
    void EnsureRoot();
    void Place(int index, int cell, bool active);
};

}  // namespace diceboard
