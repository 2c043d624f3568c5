// The input script against the whole client: the quit box is open when the server ends
// the connection, so the lost-connection box opens over a box of the same name. A path
// names the box a finger meets, that box answers, and the script leads the player back to
// the login.
#include <gmock/gmock.h>

#include "ClientWorld.h"
#include "app/InputScript.h"
#include "ui/LayerManager.h"

namespace diceboard::e2e {
namespace {

constexpr const char* kLost = "Connection lost. Please log in again.";

class ScriptOverBoxesTest : public ClientWorld {
  protected:
    // The boxes on screen, bottom to top.
    static std::vector<std::shared_ptr<platform::uikit::UIObject>> Boxes() {
        std::vector<std::shared_ptr<platform::uikit::UIObject>> boxes;
        for (const auto& window :
             LayerManager::Instance().GetLayer(LayerEnum::TopSlefDispose)->children()) {
            if (window->resourceName() == "Box" && window->visible()) {
                boxes.push_back(window);
            }
        }
        return boxes;
    }
};

TEST_F(ScriptOverBoxesTest, AScriptConfirmsTheLostConnectionBoxOverTheQuitBox) {
    ASSERT_NO_FATAL_FAILURE(LogInToAServerThatClosesAfterABeat());
    auto loginScene = platform::scene::SceneManager::Instance().GetActiveScene();

    // The player has asked to quit and not answered yet when the connection goes.
    bool quitConfirmed = false;
    auto quit = UIBox::Instance();
    quit->Show(
        "Quit the game?", [&] { quitConfirmed = true; }, [] {});
    ASSERT_TRUE(RunUntil([] { return Boxes().size() == 2; }));
    auto lost = Boxes().back();
    EXPECT_EQ(lost->asCom()->GetChild("box")->asCom()->GetChild("descText")->asTextField()->text(),
              kLost);
    ASSERT_TRUE(RunUntil([] { return gm().IsOpen(); })) << "the boxes can be answered";

    platform::LogCapture log;
    app::InputScript script([](const std::string&) {}, [] {});
    script.Feed("tap Box,box,confirmBtn", 1);
    script.Update(0);
    EXPECT_FALSE(log.Contains("refused")) << "the box on top takes the tap";
    EXPECT_FALSE(quitConfirmed);
    ASSERT_TRUE(RunUntil(
        [&] { return platform::scene::SceneManager::Instance().GetActiveScene() != loginScene; }));
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    EXPECT_FALSE(quitConfirmed);
    // Both boxes have gone with the run: none is left over the login window.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_THAT(server.Failures(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace diceboard::e2e
