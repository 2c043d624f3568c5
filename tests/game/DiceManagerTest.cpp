// The dice relay between the dice animation and the point display, and the physics dice
// that the board turn keeps by skin.
#include <gtest/gtest.h>

#include "BoardWorld.h"
#include "game/board/DiceManager.h"

namespace diceboard::gametest {
namespace {

// Checks the event that lets the rolled points be shown, both when the manager relays the end of
// the animation and when a physics dice comes to rest. The manager is initialised first and the
// recorder then listens for OnShowPoint. TakeEvents hands over what was recorded and empties the
// list, so each check sees just the events since the one before.
class DiceManagerTest : public BoardWorld {
  protected:
    DiceManagerTest() {
        DiceManager::Instance().Init();
        Record(EventEnum::OnShowPoint);
    }
};

TEST_F(DiceManagerTest, EachEndOfTheDiceAnimationGivesOnePointDisplay) {
    auto& bus = EventManager::Instance();
    bus.TriggerEvent(EventEnum::OnKORVAN_DICE_UPDATA);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"OnShowPoint"});
    bus.TriggerEvent(EventEnum::OnKORVAN_DICE_UPDATA);
    bus.TriggerEvent(EventEnum::OnKORVAN_DICE_UPDATA);
    // Two ends in a row give two displays; they are not merged into one.
    EXPECT_EQ(TakeEvents().size(), 2u);
}

TEST_F(DiceManagerTest, TheMainSceneRecordsSkinOneAndARestartForgetsIt) {
    auto& dice = DiceManager::Instance();
    EXPECT_TRUE(dice.diceDict.empty());
    SendMap(1, 1);
    {
        platform::LogCapture quiet;
        BuildBoard();
    }
    ASSERT_EQ(dice.diceDict.size(), 1u);
    auto first = dice.diceDict.at(1);
    EXPECT_EQ(first->skinId, 1);
    EXPECT_EQ(first->selfTf, nullptr) << "recorded, not built";
    dice.AddDice(1);
    // Adding a skin that is already recorded keeps the existing object and does not replace it.
    EXPECT_EQ(dice.diceDict.at(1), first);
    dice.Init();
    EXPECT_TRUE(dice.diceDict.empty());
}

TEST_F(DiceManagerTest, AThrownDiceComesBackToRestOnceWithARandomTurn) {
    for (int throwNo = 0; throwNo < 3; ++throwNo) {
        SCOPED_TRACE(throwNo);
        auto dice = std::make_shared<Dice>(1);
        dice->Init();
        ASSERT_NE(dice->selfTf, nullptr);
        ASSERT_NE(dice->Body, nullptr);
        ASSERT_NE(dice->Skin, nullptr);
        EXPECT_FALSE(dice->Active());
        EXPECT_FLOAT_EQ(dice->selfTf->localScale.x, 0.1f);

        dice->OnHurlDice();
        EXPECT_TRUE(dice->Active());
        EXPECT_TRUE(dice->Body->useGravity);
        // Read before the first frame, while the throw's force is still waiting to be applied.
        EXPECT_EQ(dice->Body->accumulatedForce(), (platform::scene::Vector3{0, 60, 350}));
        // Nothing after 179 frames and one event after two more, so the dice comes to rest on
        // frame 180 or 181.
        Frames(179);
        EXPECT_TRUE(TakeEvents().empty());
        Frames(2);
        EXPECT_EQ(TakeEvents(), std::vector<std::string>{"OnShowPoint"});
        EXPECT_EQ(dice->selfTf->position(), (platform::scene::Vector3{-20, 0.1f, -2}));
        for (float angle : {dice->selfTf->localEulerAngles.x, dice->selfTf->localEulerAngles.y,
                            dice->selfTf->localEulerAngles.z}) {
            // The turn is random, so only its range can be checked, on each axis.
            EXPECT_GE(angle, 0);
            EXPECT_LE(angle, 89);
        }
        EXPECT_FALSE(dice->Body->useGravity);
        EXPECT_EQ(dice->Body->centerOfMass, (platform::scene::Vector3{0, 10, 0}));
        EXPECT_TRUE(dice->Body->IsSleeping());
        // Waits twice as long again, so a reset that repeated itself would show up.
        Frames(6 * 60);
        EXPECT_TRUE(TakeEvents().empty()) << "one reset per throw";
    }
}

}  // namespace
}  // namespace diceboard::gametest
