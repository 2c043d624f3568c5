/*
 * Marks the board cells a prop card may target and tracks which one is chosen. Show and
 * SetClaerCard both have GetTagEff ready enough markers, then let Place move them onto cells and
 * enter the active ones in aniDict. Touches arrive through the event bus at OnClickGrid, which
 * accepts only cells in that map. ResetData brings the markers back under the inactive root, which
 * hides them until the next card.
 */
#include "windows/board/TagGridEffect.h"

#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "game/board/PropManager.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "shell/Logger.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"

namespace diceboard {

using platform::scene::Node;
using SelectListener = platform::Delegate<void(int)>;

namespace {

// One static listener serves both calls in EnsureRoot, so the removal matches what an earlier pass
// added and a touch is not handled twice. It looks the singleton up on each event instead of
// holding a pointer.
const SelectListener& Selected() {
    static const SelectListener listener =
        SelectListener::Lambda([](int cell) { TagGridEffect::Instance().OnClickGrid(cell); });
    return listener;
}

void Play(const std::shared_ptr<SkeletonAnimation>& ani, const char* name) {
    if (ani != nullptr && ani->valid()) {
        ani->state().SetAnimation(0, name, true);
    }
}

}  // namespace

TagGridEffect::TagGridEffect() {
    EnsureRoot();
}

void TagGridEffect::EnsureRoot() {
    const auto& layer = GameManager::Instance().MainLayer;
    // A root that still exists but hangs under a layer other than the current one counts as lost
    // too.
    if (rootNode != nullptr && !rootNode->IsDestroyed() && rootNode->parent() == layer) {
        return;
    }
    rootNode = Node::Create("TagGridEffect");
    CommonHelper::Normal(rootNode, layer);
    rootNode->SetActive(false);
    collider = platform::scene::NodeTemplate::Load(MapManager::TemplatePath(kColliderTemplate));
    // The old markers belonged to the lost scene, so the list, the map and the choice start from
    // nothing.
    aniList.clear();
    aniDict.clear();
    gridId = 0;
    // The bus may have been emptied with the scene as well; listen once.
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnSelectGrid, Selected());
    bus.AddEventListener(EventEnum::OnSelectGrid, Selected());
}

void TagGridEffect::GetTagEff(int count) {
    EnsureRoot();
    gridId = 0;
    for (int i = 0; i < count; ++i) {
        // Markers are reused: with three in the list and a count of five, two are made and all
        // five restart "Choice". If a skeleton cannot be made the list stays short, which is why
        // Place checks its index.
        if (static_cast<std::size_t>(i) >= aniList.size()) {
            std::shared_ptr<Node> node = collider ? collider->Instantiate() : nullptr;
            if (node == nullptr) {
                node = Node::Create("TagGrid");  // without the template: a marker all the same
            }
            CommonHelper::Normal(node, rootNode);
            auto ani = CommonHelper::AdditionalSkeleton(kChoiceSkeleton, node);
            if (ani == nullptr) {
                Logger::E("TagGridEffect: no marker skeleton");
                return;
            }
            ani->sortingOrder = 200;
            aniList.push_back(ani);
        }
        Play(aniList[static_cast<std::size_t>(i)], "Choice");
    }
}

void TagGridEffect::Place(int index, int cell, bool active) {
    if (static_cast<std::size_t>(index) >= aniList.size()) {
        return;
    }
    const auto& ani = aniList[static_cast<std::size_t>(index)];
    auto node = ani->node();
    auto grid = MapManager::Instance().GetGrid(cell, true);
    if (node == nullptr || grid == nullptr || grid->SelfTF == nullptr) {
        return;
    }
    // The marker moves under the cell's own node. An inactive one is moved as well, but without an
    // entry in aniDict it cannot be chosen.
    CommonHelper::Normal(node, grid->SelfTF);
    // The number is padded to two digits, so cell 7 gives "TagGrid_07".
    node->set_name(FormatText("TagGrid_{0:D2}", {grid->GridId}));
    node->SetActive(active);
    if (active) {
        aniDict[grid->GridId] = ani;
    }
}

void TagGridEffect::Show(int count, bool limited) {
    GetTagEff(count);
    aniDict.clear();
    const int pawn = KorvanManager::Instance().GetGridId();
    const auto& props = PropManager::Instance().Data;
    for (int i = 0; i < count; ++i) {
        // The first marker goes to the cell right after the pawn, not to the pawn's own.
        auto grid = MapManager::Instance().GetGridAfter(pawn, 1 + i);
        if (grid == nullptr) {
            continue;
        }
        // Missing prop data counts as an empty cell here, whereas SetClaerCard takes it as nothing
        // held, so no cell is marked there.
        const bool empty = props == nullptr || props->GetGridProp(grid->GridId) == 0;
        const bool active = limited ? grid->EventId <= 1 && empty && grid->GridId != pawn
                                    : grid->EventId < 2;
        Place(i, grid->GridId, active);
    }
}

void TagGridEffect::SetClaerCard(int count) {
    GetTagEff(count);
    aniDict.clear();
    const auto& props = PropManager::Instance().Data;
    for (int i = 0; i < count; ++i) {
        // Cells are counted from 1 and markers from 0.
        auto grid = MapManager::Instance().GetGrid(i + 1, true);
        if (grid == nullptr) {
            continue;
        }
        const bool held = props != nullptr && props->GetGridProp(grid->GridId) != 0;
        Place(i, grid->GridId, grid->EventId <= 1 && held);
    }
    // Clearing mode goes on even when no cell qualified.
    PropManager::Instance().IsClear = true;
}

void TagGridEffect::OnClickGrid(int cell) {
    auto chosen = aniDict.find(cell);
    if (chosen == aniDict.end()) {
        // Only a shown marker can be chosen.
        return;
    }
    // Touching the chosen cell again passes through here too: it goes to "Choice" and at once back
    // to "Confirm", which restarts the animation.
    if (gridId != 0) {
        if (auto it = aniDict.find(gridId); it != aniDict.end()) {
            Play(it->second, "Choice");
        }
    }
    gridId = cell;
    Play(chosen->second, "Confirm");
}

void TagGridEffect::ResetData() {
    // If the root had to be rebuilt, the marker list is now empty and the loop has nothing to
    // move. The chosen cell otherwise stays readable in gridId until the next GetTagEff.
    EnsureRoot();
    for (const auto& ani : aniList) {
        if (auto node = ani->node()) {
            CommonHelper::Normal(node, rootNode);
        }
    }
    aniDict.clear();
}

}  // namespace diceboard
