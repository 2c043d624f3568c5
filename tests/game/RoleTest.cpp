// The pawn: its place and face on a cell, its drawing against the cell, the role it
// loads, and its way through map changes, pawn changes and the map preview.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardWorld.h"

namespace diceboard::gametest {
namespace {

using platform::LogCapture;
using platform::scene::Vector3;

// Checks the pawn through its scene nodes, so a test sees where it stands and what is drawn, not
// just what the managers record.
class RoleTest : public BoardWorld {
  protected:
    // May be null: there is no pawn until both the role layer and a map record exist.
    static std::shared_ptr<Role> Pawn() { return RoleManager::Instance().selfRole; }
    // The faces shown, as their numbers.
    static std::vector<int> ShownFaces() {
        // An empty result is a valid state, since a step between cells of the same height shows no
        // face. More than one number would mean that an old face was not hidden.
        std::vector<int> shown;
        for (const auto& [face, image] : Pawn()->faceDict) {
            if (image->node()->activeSelf()) {
                shown.push_back(face);
            }
        }
        return shown;
    }
    // The pawn stands 0.925 above the cell's own position, with the same x and z. The small
    // tolerance covers float rounding from the parent nodes' offsets.
    static void ExpectOnCell(int n) {
        Vector3 cell = Cell(n)->SelfTF->position();
        Vector3 pawn = Pawn()->RoleObj->position();
        EXPECT_NEAR(pawn.x, cell.x, 1e-4f);
        EXPECT_NEAR(pawn.y, cell.y + 0.925f, 1e-4f);
        EXPECT_NEAR(pawn.z, cell.z, 1e-4f);
    }
};

TEST_F(RoleTest, ThePawnStandsOnItsCellFacingAlongTheLoopInFrontOfTheCell) {
    SendMap(1, 4, 2);
    BuildBoard();
    ASSERT_NE(Pawn(), nullptr);
    auto& role = *Pawn();
    EXPECT_EQ(role.roleId, 2);
    EXPECT_EQ(role.RoleObj->name(), "Role02");
    EXPECT_EQ(role.RoleObj->parent(), RoleManager::Instance().RootNode);
    EXPECT_EQ(RoleManager::Instance().RootNode->name(), "RoleLayer");
    EXPECT_EQ(RoleManager::Instance().RootNode->localPosition, (Vector3{-10, 0, 0}));
    ExpectOnCell(4);
    EXPECT_EQ(ShownFaces(), (std::vector<int>{2}));  // cell 4 (3,2) to cell 5 (3,3): up-left
    EXPECT_EQ(role.curShowImg, role.faceDict.at(2));
    // Drawing order is the cell's order plus a fixed offset: 197 + 703 = 900 for the face and 197
    // + 701 = 898 for the shadow, so the face is drawn over its shadow.
    EXPECT_EQ(role.curShowImg->sortingOrder, 197 + 703);
    EXPECT_EQ(role.shadow->sortingOrder, 197 + 701);

    role.GoTo(8);  // the last cell faces cell 1
    ExpectOnCell(8);
    EXPECT_EQ(ShownFaces(), (std::vector<int>{4}));
    EXPECT_EQ(role.curShowImg->sortingOrder, 199 + 703);

    // The board is a loop of 8 cells, so 9 is one step past the end: 9 - 8 = 1.
    role.GoTo(9);  // wraps onto cell 1
    ExpectOnCell(1);
    EXPECT_EQ(ShownFaces(), (std::vector<int>{3}));
}

TEST_F(RoleTest, ALevelStepShowsNoFaceButKeepsTheOrderUpToDate) {
    SendMap(3, 2);
    BuildBoard();
    auto& role = *Pawn();
    // Puts a known face on first, so that there is one for the level step to hide. The hidden face
    // stays current and must still get the new cell's order, or it would come back with a stale
    // one.
    role.ShowFace(3, 3);
    role.GoTo(1);  // cell 1 (1,1) to cell 2 (2,0): the same height
    EXPECT_TRUE(ShownFaces().empty());
    EXPECT_EQ(role.curShowImg, role.faceDict.at(3));  // the last face, hidden
    EXPECT_EQ(role.curShowImg->sortingOrder, Cell(1)->GetOrder() + 703);
    EXPECT_EQ(role.shadow->sortingOrder, Cell(1)->GetOrder() + 701);
}

// Each case breaks one value and expects the other to survive: actor 4 with cell 0 gives Role04 on
// cell 1, and actor 0 with cell 2 gives Role01 on cell 2.
TEST_F(RoleTest, TheRoleAndCellFallBackWhenTheRecordHasNone) {
    struct Case {
        const char* what;
        bool review;
        int actor, grid;
        const char* role;
        int cell;
        // Null when the case expects no message; the loop then skips the log check.
        const char* log;
    };
    const Case cases[] = {
        {"review mode always shows role 3", true, 5, 2, "Role03", 2, nullptr},
        {"no actor", false, 0, 2, "Role01", 2, "False role id error!"},
        {"no cell", false, 4, 0, "Role04", 1, "grid id error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager::Instance().serverType = c.review ? 1 : 0;
        // Drops the pawn of the case before, so that each case loads its own instead of reusing
        // one that is already right.
        RoleManager::Instance().Dispose();
        LogCapture log;
        SendMap(1, c.grid, c.actor);
        BuildBoard();
        ASSERT_NE(Pawn(), nullptr);
        EXPECT_EQ(Pawn()->RoleObj->name(), c.role);
        ExpectOnCell(c.cell);
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.log));
        }
    }
}

// The first record comes before the board and makes no pawn. Init then clears it, so building the
// board has no map to place one from. Only the second record meets both conditions.
TEST_F(RoleTest, NoPawnBeforeTheLayerOrBeforeTheFirstRecord) {
    SendMap(1, 3);
    EXPECT_EQ(Pawn(), nullptr);        // no layer yet
    KorvanManager::Instance().Init();  // a fresh record without a map
    BuildBoard();
    EXPECT_EQ(Pawn(), nullptr);
    SendMap(1, 3);
    ASSERT_NE(Pawn(), nullptr);
    ExpectOnCell(3);
}

// The cell must come from the new record, 3, and its position from the new board. Reusing the old
// cell 7 or a node of the old board would fail the position check.
TEST_F(RoleTest, AMapChangeEndsWithThePawnOnItsCellOfTheNewBoard) {
    SendMap(1, 7);
    BuildBoard();
    auto before = Pawn();
    SendMap(2, 3);
    EXPECT_EQ(Pawn(), before);  // the same pawn, its node loaded again
    ExpectOnCell(3);
    EXPECT_EQ(Cell(3)->SelfTF->name(), "3_(2,2)_2");
    EXPECT_EQ(ShownFaces(), (std::vector<int>{1}));  // (2,2) to (1,2): down-left
}

TEST_F(RoleTest, ChoosingAnotherPawnReloadsItWhereItStands) {
    SendMap(1, 5);
    BuildBoard();
    // Keeps the old node alive past the change, so the test can ask whether it was destroyed.
    auto oldNode = Pawn()->RoleObj;
    KorvanManager::Instance().set_RoleId(4);
    EXPECT_TRUE(oldNode->IsDestroyed());
    EXPECT_EQ(Pawn()->RoleObj->name(), "Role04");
    EXPECT_EQ(Pawn()->roleId, 4);
    ExpectOnCell(5);
}

// State 3 is the preview and 0 the return from it. The pawn is only made inactive, so it must be
// back on cell 6 without a new record.
TEST_F(RoleTest, ThePreviewHidesThePawnInPlace) {
    SendMap(1, 6);
    BuildBoard();
    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 3);
    EXPECT_FALSE(Pawn()->RoleObj->activeSelf());
    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 0);
    EXPECT_TRUE(Pawn()->RoleObj->activeSelf());
    ExpectOnCell(6);
}

// The pawn object exists even when its node could not be loaded, so code that uses it has to allow
// for a null RoleObj. Choosing role 1 afterwards must recover.
TEST_F(RoleTest, ARoleWithoutItsTemplateIsLoggedAndLeavesNoPawnNode) {
    LogCapture log;
    SendMap(1, 2, 9);
    BuildBoard();
    ASSERT_NE(Pawn(), nullptr);
    EXPECT_EQ(Pawn()->RoleObj, nullptr);
    EXPECT_TRUE(log.Contains("Assets/Res/Prefabs/Role/Role09: no such object template"));
    Pawn()->GoTo(3);  // nothing to move, nothing breaks
    KorvanManager::Instance().set_RoleId(1);
    ASSERT_NE(Pawn()->RoleObj, nullptr);
    // Cell 2 is the one in the map record. The GoTo(3) made without a node does not change where
    // the reloaded pawn is placed.
    ExpectOnCell(2);
}

}  // namespace
}  // namespace diceboard::gametest
