// The debug console on the main window: which lines are kept, which are sent, which do
// nothing, and that none of them does anything unless the server entry allows it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DebugWorld.h"
#include "messages/PLAYERINFO.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIRuntime.h"
#include "views/Main/FUIGMBtn.h"
#include "windows/debug/CMDComponent.h"

namespace diceboard::debugtest {
namespace {

class CMDComponentTest : public DebugWorld {
  protected:
    void SetUp() override {
        DebugWorld::SetUp();
        main = ShowMain();
        console().Init();
        EventManager::Instance().AddEventListener(
            EventEnum::OnCmdCall,
            platform::Delegate<void(int)>::Lambda([this](int type) { calls.push_back(type); }));
    }
    void TearDown() override {
        console().Dispose();
        console().Data.clear();
        DebugWorld::TearDown();
    }

    static CMDComponent& console() { return CMDComponent::Instance(); }

    // How a line reaches the console: typed with its line end, or typed and sent with the
    // button.
    void Enter(const std::string& line, bool withButton) {
        if (withButton) {
            main->gmText->SimulateTyping(line);
            ASSERT_TRUE(Tap(main->gmBtn->self));
        } else {
            main->gmText->SimulateTyping(line + "\n");
        }
    }

    std::shared_ptr<MainWindow> main;
    std::vector<int> calls;
};

struct LineCase {
    const char* line;
    bool withButton;
    // Kept under type 2, or -1.
    int kept;
    // Sent as {type, num}, or type -1 for nothing sent.
    int sentType;
    int sentNum;
    // OnCmdCall's type, or -1 for none.
    int event;
};

TEST_F(CMDComponentTest, LinesAreKeptSentOrIgnored) {
    const LineCase cases[] = {
        {"2 1", true, 1, -1, 0, 2},
        {"4 50000", false, -1, 4, 50000, 4},
        {"4 50000", true, -1, 4, 50000, 4},
        {"hello", true, -1, -1, 0, -1},
        {"abc 5", false, -1, 0, 5, 0},
        {"6  7", false, -1, 6, 0, 6},  // the empty part between the blanks reads 0
        {"7 12 99", false, -1, 7, 12, 7},
        {" 9 -3 ", false, -1, 0, 9, 0},  // split at every blank: "", "9", "-3", ""
        {"", true, -1, -1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.withButton ? " + button" : " + line end"));
        console().Data.clear();
        calls.clear();
        Enter(c.line, c.withButton);

        EXPECT_EQ(main->gmText->text(), "");
        EXPECT_EQ(console().GetCode(2), c.kept == -1 ? 0 : c.kept);
        auto sent = TakeSent();
        if (c.sentType == -1) {
            EXPECT_THAT(sent, ::testing::IsEmpty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            ASSERT_EQ(sent[0].id, IdOf<PLAYERINFO_CS_GM_PROTO>());
            auto gm = sent[0].As<PLAYERINFO_CS_GM_PROTO>();
            EXPECT_EQ(gm.type(), c.sentType);
            EXPECT_EQ(gm.num(), c.sentNum);
        }
        EXPECT_EQ(calls, c.event == -1 ? std::vector<int>{} : std::vector<int>{c.event});
    }
}

TEST_F(CMDComponentTest, UnfinishedLineWaitsAndUnknownCodeReadsZero) {
    main->gmText->SimulateTyping("4 50000");
    EXPECT_EQ(main->gmText->text(), "4 50000");
    EXPECT_THAT(TakeSent(), ::testing::IsEmpty());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(console().GetCode(7), 0);

    // Only the text before the first line end is a line; the rest goes with it.
    main->gmText->SimulateTyping("2 8\n4 1\n");
    EXPECT_EQ(console().GetCode(2), 8);
    EXPECT_THAT(TakeSent(), ::testing::IsEmpty());
    EXPECT_EQ(main->gmText->text(), "");
}

TEST_F(CMDComponentTest, WithoutTheGmEntryNoLineDoesAnything) {
    const std::optional<std::string> entries[] = {"0", std::nullopt, "yes", "2", ""};
    for (const auto& isGm : entries) {
        SCOPED_TRACE(isGm.value_or("(missing)"));
        SetGm(isGm);
        for (const char* line : {"2 1", "4 50000", "abc 5", "9 20"}) {
            for (bool withButton : {false, true}) {
                platform::LogCapture log;
                Enter(line, withButton);
                EXPECT_EQ(main->gmText->text(), "") << line;
                EXPECT_TRUE(log.Contains(std::string("dropped: ") + line)) << line;
            }
        }
        EXPECT_THAT(TakeSent(), ::testing::IsEmpty());
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(console().GetCode(2), 0);
    }
    // The entry decides at the moment of the line, not when the console was bound.
    SetGm("1");
    Enter("4 50000", false);
    EXPECT_EQ(TakeSent().size(), 1u);
}

TEST_F(CMDComponentTest, KeyPressFocusesTheInputAndInitEmptiesTheKeptCodes) {
    main->gmText->SimulateTyping("2 5\n");
    ASSERT_EQ(console().GetCode(2), 5);
    platform::uikit::UIRuntime::Get().SetFocus(nullptr);
    platform::uikit::UIRuntime::Get().KeyDown(65);
    EXPECT_TRUE(main->gmText->focused());

    console().Init();
    EXPECT_EQ(console().GetCode(2), 0);
}

TEST_F(CMDComponentTest, ARestartBindsTheNewMainWindowAndTeardownLetsTheOldOneGo) {
    auto first = main;
    console().Dispose();
    first->gmText->SimulateTyping("4 1\n");
    EXPECT_THAT(TakeSent(), ::testing::IsEmpty());
    EXPECT_EQ(first->gmText->text(), "4 1\n");

    PanelManager::Instance().Remove(std::string("MainUI"));
    main = ShowMain();
    console().Init();
    EXPECT_EQ(console().gmText, main->gmText);
    EXPECT_TRUE(main->gmText->focused());
    Enter("5 300", true);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].As<PLAYERINFO_CS_GM_PROTO>().num(), 300);
}

TEST_F(CMDComponentTest, WithoutAMainWindowTheConsoleStaysUnbound) {
    console().Dispose();
    PanelManager::Instance().Remove(std::string("MainUI"));
    console().Init();
    EXPECT_EQ(console().gmText, nullptr);
    console().OnClickSendBtn();  // nothing to read
    platform::uikit::UIRuntime::Get().KeyDown(65);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace diceboard::debugtest
