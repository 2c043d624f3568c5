/*
 * Builds the world the reward window tests run in, on top of the player world. The constructor
 * loads UI packages, writes small tables to disk and has the database manager read them, then
 * gives the activity manager a fresh record. The tests then set single values through the static
 * helpers, which write straight into the shared managers. Those managers outlive a test, so the
 * destructor resets what the constructor touched.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlayerWorld.h"
#include "game/activity/ActivityManager.h"
#include "game/activity/OpenManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRoot.h"
#include "ui/IMainWindow.h"
#include "views/Main/FUIMainUI.h"
#include "windows/board/ResultView.h"
#include "windows/board/UIGetEffect.h"

namespace diceboard::gametest {

// The main window as the reward windows see it: the Main package's view, with the page
// of its bottom bar for the window manager.
class RewardMain : public Main::FUIMainUI, public IMainWindow {
  public:
    // Page 0 is the answer while the bottom bar or its controller has not been built, so the
    // window manager can ask at any time.
    int MainBottomPage() const override {
        return mainBottom && mainBottom->ctrl ? mainBottom->ctrl->selectedIndex() : 0;
    }
};

// Fills id and key with the same number, so a row is found by either. The default button text and
// badge let the table below spell out only the rows where they matter.
inline RandomEventDB RandomRow(int key, std::string name, int type, int propId, int num,
                               std::string button = "Collect", std::string badge = "0") {
    RandomEventDB row;
    row.set_id(key);
    row.set_key(key);
    row.set_name(std::move(name));
    row.set_type(type);
    // Reads the name back from the row, because the argument was moved from above; the name must
    // be set first. "Storm" gives "text of Storm".
    row.set_text("text of " + row.name());
    row.set_prop_id(propId);
    row.set_num(num);
    row.set_button_1_text(std::move(button));
    row.set_button_add_text(std::move(badge));
    return row;
}

inline PropDB PropRow(int propId, std::string name, std::string happen = "") {
    PropDB row;
    // The row id is the last two digits of the prop id: 100002 gives 2.
    row.set_id(propId % 100);
    row.set_prop_id(propId);
    row.set_name(std::move(name));
    row.set_text("what " + row.name() + " does");
    row.set_happen_text(std::move(happen));
    return row;
}

// The player and advert world with what the reward windows read: the Main and
// GetShield packages beside Common, their texts, random events, props, reward steps
// and video placements, an activity record, and a stand-in for the main window.
class RewardWorld : public PlayerWorld {
  protected:
    explicit RewardWorld(bool withTransport = false) : PlayerWorld(withTransport) {
        for (const char* package : {"Main", "GetShield"}) {
            auto file = std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / package /
                        (std::string(package) + "_fui.bytes");
            // An EXPECT, because the fatal ASSERT macros return from the function and can't be
            // used in a constructor. A missing package is reported by name and the setup goes on.
            EXPECT_NE(platform::uikit::UIPackage::AddPackageFile(file), nullptr) << package;
        }
        // The placeholders {0} and {1} are kept in the texts, since the windows fill them in;
        // tests compare against the filled result.
        Tips({{5, "Reward {0}  x{1}"},
              {6, "+{0} gold  x{1}"},
              {7, "{0}  x{1}"},
              {49, "Saved! You kept {0}."},
              {112, "Gold"},
              {113, "Diamonds"},
              {128, "No video right now. Please try again later."},
              {152, "+{0}"},
              {175, "Reach {0} to cash out"}});
        // The cards' video ids have to be listed here; 44 and 51 are the ones the card tests use.
        Places({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0},
                {40, 0}, {43, 0}, {44, 0}, {45, 0}, {47, 0}, {48, 0}, {51, 0}, {53, 0}});
        // Covers both event types and prop ids 0 to 3, so a test picks its case by key alone.
        Write<RandomEventDBWrap>(
            "RandomEventDB",
            std::vector{RandomRow(1, "Lucky Find", 1, 1, 50, "Double it", "x2"),
                        RandomRow(3, "Gold Rain", 1, 2, 500),
                        RandomRow(4, "Pickpocket", 2, 1, 30, "Get them back", "Free"),
                        RandomRow(5, "Storm", 2, 2, 300, "OK"),
                        RandomRow(6, "Tailwind", 1, 3, 3),
                        RandomRow(7, "Mystery Card", 1, 0, 0, "Take it")});
        Write<PropDBWrap>("PropDB",
                          std::vector{PropRow(100001, "Double Dice"),
                                      PropRow(100002, "Bomb", "Boom! The bomb took {0} gold.")});
        std::vector<OrderAdNumDB> steps;
        for (int condition : {10, 20, 50, 100, 200}) {
            OrderAdNumDB row;
            // The size is read before the row is added, so ids run from 1 without gaps: the step
            // with condition 50 gets id 3.
            row.set_id(static_cast<int>(steps.size()) + 1);
            row.set_condition(condition);
            steps.push_back(row);
        }
        Write<OrderAdNumDBWrap>("OrderAdNumDB", std::move(steps));

        auto& activity = ActivityManager::Instance();
        // Stops the countdown of a record left by an earlier test before that record is replaced,
        // so it can't run on into this one. There may be none, as the destructor leaves the
        // pointer null.
        if (activity.Data) {
            activity.Data->StopCountdown();
        }
        activity.Data = std::make_shared<ActivityData>();
        OpenManager::Instance().isCMD = false;
        platform::haptics::Haptics::Clear();
        PlayerManager::Instance().IsShock = false;
    }

    // Undoes the changes to the shared managers. Dropping the activity record here also means that
    // a later test can't read this one's spin data by accident.
    ~RewardWorld() override {
        ActivityManager::Instance().Data = nullptr;
        OpenManager::Instance().isCMD = false;
        PlayerManager::Instance().IsShock = false;
        platform::haptics::Haptics::Clear();
    }

    // Writes one table file and then reloads the whole database, so rows can be used as soon as it
    // returns. A test may call it again with the same table name to replace the constructor's
    // rows.
    template <class Wrap, class Row>
    void Write(const std::string& table, std::vector<Row> rows) {
        test::WriteBytes(root_ / "Assets/Res/DB" / (table + ".bytes"),
                         test::TableFile<Wrap>(std::move(rows)));
        // Holds back what the reload logs until this function returns.
        platform::LogCapture quiet;
        DBManager::Instance().Init();
    }

    // The stand-in main window on the background layer.
    static std::shared_ptr<RewardMain> OpenRewardMain() {
        return PanelManager::Instance().ShowPanel<RewardMain>(Main::FUIMainUI::CreateGObject(),
                                                              LayerEnum::BackGround, 0);
    }

    // The flying icons on screen, in the order they were opened.
    static std::vector<std::shared_ptr<UIGetEffect>> Icons() {
        std::vector<std::shared_ptr<UIGetEffect>> out;
        auto& list = PanelManager::Instance().panelList;
        // The list has no entry until such a window has opened, so the result is then empty.
        // Looking it up with find avoids adding an empty entry to the manager's own list.
        if (auto it = list.find("GetEffect"); it != list.end()) {
            for (const auto& window : it->second) {
                out.push_back(std::dynamic_pointer_cast<UIGetEffect>(window));
            }
        }
        return out;
    }

    static bool Click(const std::shared_ptr<platform::uikit::UIObject>& target) {
        return platform::uikit::UIRuntime::Get().Click(target);
    }

    // A stored reward preview of that kind and amount.
    static std::shared_ptr<ACTIVE_SC_EXPECT_MONEY_PROTO> Preview(int mold, int add) {
        // The returned pointer is the stored record itself, so a test that changes it afterwards
        // changes what the windows read.
        auto preview = std::make_shared<ACTIVE_SC_EXPECT_MONEY_PROTO>();
        preview->set_mold(mold);
        preview->set_add(add);
        PlayerManager::Instance().Data->preViewData = preview;
        return preview;
    }

    static void Balances(int pp, int amz) {
        PlayerManager::Instance().Data->PP = pp;
        PlayerManager::Instance().Data->AMZ = amz;
    }

    static void Puzzles(int held, int needed) {
        // Replaces the whole spin record, so values set on an earlier one are lost. It needs the
        // activity record that the constructor makes.
        auto spin = std::make_shared<ACTIVE_SC_ROTARY_PROTO>();
        spin->set_puzzle(held);
        spin->set_max_puzzle(needed);
        ActivityManager::Instance().Data->SpinData = spin;
    }
};

}  // namespace diceboard::gametest
