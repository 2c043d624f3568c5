// The input script's touch on the board: `tap` on a scene node with a 2D collider puts
// the engine's pointer down where the main camera shows the node, beneath the main
// window, and the board's own touch handling opens what a finger would; a node the
// finger cannot reach is refused by name. The dump lists the touch boxes by their paths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MainWorld.h"
#include "app/InputScript.h"
#include "app/WindowDump.h"
#include "messages/BUILD.h"
#include "platform/scene/BoxCollider2D.h"
#include "windows/board/UIBuildUpdate.h"
#include "windows/board/UIEventDesc.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Cell 3 (the third child of the cell root; its name "3_(3,1)_1" holds a comma) has
// event 2, so its event icon shows; cell 2 is plain and bare.
constexpr const char* kEventIcon = "MainLayer,MapLayer,Map01,gridRoot,1002,EventIcon,Icon";
constexpr const char* kSafebox = "MainLayer,MapLayer,Map01,Safebox";

class BoardTouchScriptTest : public MainWorld {
  protected:
    BoardTouchScriptTest() {
        {
            platform::LogCapture quiet;  // the board's pictures are not needed
            SendMap(1, 5);
            BuildBoard();
        }
        OpenMain();
        // A sound building at home: the safe box opens its window.
        Send<BUILD_SC_PROTO>([](BUILD_SC_PROTO& m) {
            m.set_build_level(2);
            m.set_remould(1);
            m.set_remould_all(11);
            m.set_status(0);
        });
        Record(EventEnum::OnClickScreen);
    }

    // Runs one script line, then the frame in which a press counts.
    void Run(const std::string& line) {
        app::InputScript script([this](const std::string& text) { printed += text; }, [] {});
        script.Feed(line);
        script.Update(0);
        Frames(1);
    }
    static bool IsOpen(const char* window) {
        return PanelManager::Instance().GetFUI(window) != nullptr;
    }

    std::string printed;
};

TEST_F(BoardTouchScriptTest, ATapOnABoardColliderTouchesTheBoardBeneathTheMainWindow) {
    platform::LogCapture log;
    Run(std::string("tap ") + kEventIcon);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnClickScreen"));
    auto bubble = PanelManager::Instance().GetPanel<UIEventDesc>("EventDesc");
    ASSERT_NE(bubble, nullptr) << "the cell's bubble, opened by the board's hit test";
    EXPECT_EQ(bubble->layer, LayerEnum::Tips);

    // A press anywhere closes the bubble; the safe box opens the building window.
    Run(std::string("tap ") + kSafebox);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnClickScreen"));
    EXPECT_FALSE(IsOpen("EventDesc"));
    EXPECT_TRUE(IsOpen("BuildUpdate"));
    EXPECT_FALSE(log.Contains("[Input]"));
}

TEST_F(BoardTouchScriptTest, ATapTheFingerCouldNotMakeIsRefusedAndTouchesNothing) {
    auto node = [](const std::string& path) {
        return MapManager::Instance().rootNode->FindChild(path);
    };
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> setUp;
        std::function<void()> tearDown;
        std::string why;
    };
    const Case cases[] = {
        {"a hidden event icon", kEventIcon,
         [&] { node("Map01/gridRoot")->children()[2]->SetActive(false); },
         [&] { node("Map01/gridRoot")->children()[2]->SetActive(true); }, "not active"},
        {"a bare plain cell's icon", "MainLayer,MapLayer,Map01,gridRoot,1001,EventIcon,Icon", [] {},
         [] {}, "neither a button nor an enabled 2D collider"},
        {"a picture of the board", "MainLayer,MapLayer,Map01,BG", [] {}, [] {},
         "neither a button nor an enabled 2D collider"},
        {"a switched-off collider", kSafebox,
         [&] {
             node("Map01/Safebox")
                 ->GetComponent<platform::scene::BoxCollider2D>()
                 ->set_enabled(false);
         },
         [&] {
             node("Map01/Safebox")
                 ->GetComponent<platform::scene::BoxCollider2D>()
                 ->set_enabled(true);
         },
         "neither a button nor an enabled 2D collider"},
        {"off the screen", kSafebox,
         [&] {
             node("Map01/Safebox")->localPosition = {40, 0, 0};
         },
         [&] {
             node("Map01/Safebox")->localPosition = {1.65f, 1.22f, 0};
         },
         "off screen at "},
        {"the bottom list open over the board", kEventIcon, [&] { main->BottomCtrl(1, 0); },
         [&] { main->BottomCtrl(2, 0); }, "covered by MainUI"},
        {"a modal window's matte", kEventIcon, [] { BuildManager::Instance().OnShowBuildUp(); },
         [] { PanelManager::Instance().Remove(std::string("BuildUpdate")); },
         "covered by BuildUpdate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        platform::LogCapture log;
        Run("tap " + c.path);
        EXPECT_TRUE(log.Contains("[Input] tap refused at " + c.path + " (" + c.why))
            << (log.Lines().empty() ? std::string() : log.Lines().back().text);
        EXPECT_THAT(TakeEvents(), IsEmpty()) << "no press reached the board";
        EXPECT_FALSE(IsOpen("EventDesc"));
        c.tearDown();
    }
    // With everything put back, the same touches go through.
    Run(std::string("tap ") + kEventIcon);
    EXPECT_TRUE(IsOpen("EventDesc"));
    EXPECT_THAT(TakeEvents(), ElementsAre("OnClickScreen"));
}

TEST_F(BoardTouchScriptTest, TheDumpListsEachShownTouchBoxByThePathThatTapsIt) {
    Run("dump");
    EXPECT_NE(printed.find(std::string(kSafebox) + " collider\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find(std::string(kEventIcon) + " collider\n"), std::string::npos) << printed;
    // Cell 2 shows no icon.
    EXPECT_EQ(printed.find("gridRoot,1001,"), std::string::npos) << printed;
    // The main window is the main screen, not the bottom list it keeps closed.
    EXPECT_NE(printed.find("[Main/MainUI]"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("bottomList"), std::string::npos) << printed;
}

}  // namespace
}  // namespace diceboard::gametest
