// The settings panel and what it leads to: its texts and version, the sound switches the
// server keeps, the quit box, the pawn choice (review mode refuses it), the contact,
// agreement and policy windows and the hidden debug entry; the pawn picker's order,
// pages and change request; the rating prompt's pages, delay and score request; the map
// list's order, claims and preview.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "MainWorld.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UITextInput.h"
#include "shell/ServerIndex.h"
#include "shell/Startup.h"
#include "sdk/UpdateScene.h"
#include "ui/UIPackageManager.h"
#include "views/Common/FUIScore.h"
#include "windows/common/UIBox.h"
#include "windows/debug/UIGMView.h"
#include "windows/main/MainBottomComponent.h"
#include "windows/main/MainLeftComponent.h"
#include "windows/main/MainTopComponent.h"
#include "windows/main/UIContactView.h"
#include "windows/main/UILicense.h"
#include "windows/main/UIMapView.h"
#include "windows/main/UIPrivacy.h"
#include "windows/main/UIRole.h"
#include "windows/main/UIScore.h"

namespace diceboard::gametest {
namespace {

using platform::uikit::Timers;
using platform::uikit::UIObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Decodes the payload half of a sent message as T. The id in sent.first is not compared with T
// here, so a caller that cares about the message type checks the id itself before decoding.
template <class T>
T Body(const std::pair<std::int64_t, sproto::Bytes>& sent) {
    return T(std::span<const std::uint8_t>(sent.second));
}

// The common ground of the settings, pawn, rating and map tests: two extra UI packages, a version
// text and one server entry. It writes to singletons and static fields, so whatever it sets must
// be undone in the destructor or it leaks into the next test.
class SettingsWorld : public MainWorld {
  protected:
    SettingsWorld() {
        for (const char* package : {"Policy", "ENAddition"}) {
            auto file = std::filesystem::path(DICEBOARD_ASSET_ROOT) / "Assets/Res/UI" / package /
                        (std::string(package) + "_fui.bytes");
            auto loaded = platform::uikit::UIPackage::AddPackageFile(file);
            // A constructor cannot use the ASSERT macros, since they return from the function, so
            // a package that fails to load is reported here and the setup goes on.
            EXPECT_NE(loaded, nullptr) << package;
            UIPackageManager::Instance().packages[package] = loaded;
        }
        Startup::packageVersion = "1.4.2";
        // Debug entry and rating prompt both start switched off; a test or a derived fixture that
        // needs one calls SetServerEntry again.
        SetServerEntry("0", "0");
    }
    ~SettingsWorld() override {
        UIPackageManager::Instance().packages.erase("Policy");
        UIPackageManager::Instance().packages.erase("ENAddition");
        UpdateScene::ServerInfo = nullptr;
        UpdateScene::loginFlag = 0;
        ServerIndex::Release.clear();
        PlayerManager::Instance().isScoreWait = false;
        GameManager::Instance().isExited = false;
    }

    // The chosen server entry with its "is_gm" and "score" texts.
    static void SetServerEntry(const std::string& isGm, const std::string& score) {
        // Builds a new table on each call and points ServerInfo at it, so a later call replaces
        // the whole configuration instead of editing it. Flag 1 together with Release "rel" makes
        // this the entry that gets picked.
        auto entry = std::make_shared<ServerTable>();
        entry->Set("host", "ws://127.0.0.1:1");
        entry->Set("is_check", "0");
        entry->Set("is_gm", isGm);
        entry->Set("score", score);
        auto servers = std::make_shared<ServerTable>();
        servers->Set("rel", std::shared_ptr<const ServerTable>(entry));
        UpdateScene::ServerInfo = servers;
        UpdateScene::loginFlag = 1;
        ServerIndex::Release = "rel";
    }

    // Yields null both when no window has this name and when the open one is of another type. A
    // non-null result therefore proves the type as well, but a null result does not prove that the
    // name is free.
    template <class T>
    static std::shared_ptr<T> Window(std::string_view name) {
        return std::dynamic_pointer_cast<T>(PanelManager::Instance().GetFUI(name));
    }
    static std::shared_ptr<MainLeftComponent> Panel() {
        return Window<MainLeftComponent>("MainLeft");
    }
    // Clicks the top bar's button as a player would, then looks the panel up by name. A failed
    // click is only recorded, and the result can be null, so callers that depend on the panel
    // check it.
    std::shared_ptr<MainLeftComponent> OpenPanel() {
        EXPECT_TRUE(Click(main->topNode->settingBtn->self));
        return Panel();
    }
};

// ---- the settings panel ------------------------------------------------------------------

class SettingsPanelTest : public SettingsWorld {
  protected:
    SettingsPanelTest() {
        // The last argument, 12, is the number the panel's head later shows as its star count.
        SendMap(1, 1, 2, 1, 12);
        auto& player = *PlayerManager::Instance().Data;
        player.name = "acc1";
        player.gold = 4200;
        player.PP = 1234;
        player.AMZ = 560;
        Server();
        OpenMain();
        // Received hands over the messages sent so far and empties the record. Calling it here
        // discards the traffic of opening the main screen, so each test counts only the requests
        // it causes itself.
        Received();
    }
};

TEST_F(SettingsPanelTest, BothSettingsButtonsOpenThePanelWithThePlayerAndTheVersion) {
    auto panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->layer, LayerEnum::Panel);
    EXPECT_EQ(panel->panelType, 3);
    EXPECT_EQ(panel->vertionText->text(), "vertion:1.4.2");
    auto& head = *panel->topCom;
    EXPECT_EQ(head.nameText->text(), "acc1");
    EXPECT_EQ(head.goldText->text(), CommonHelper::GoldText(4200));
    EXPECT_EQ(head.ppText->text(), CommonHelper::MoneyNormal(1234, false));
    EXPECT_EQ(head.amzText->text(), CommonHelper::MoneyNormal(560, false));
    EXPECT_EQ(head.starNumText->text(), "12");
    EXPECT_NE(RedPointManager::Instance().GetRedItem(RedType::More), nullptr);
    ASSERT_TRUE(Click(panel->closeBtn->self));
    EXPECT_EQ(Panel(), nullptr);

    // The panel has just been closed, so finding it again can only be the work of the second
    // button.
    ASSERT_TRUE(Click(main->bottomCom->owner->settingBtn->self));
    ASSERT_NE(Panel(), nullptr) << "the bottom bar's button opens it too";
}

TEST_F(SettingsPanelTest, WithoutABoardRecordTheHeadKeepsItsLayoutTexts) {
    // The record has to go before the panel opens, because the head is filled on opening. Without
    // it even the known name "acc1" is not shown, and the layout's own "Player" and "0" remain.
    KorvanManager::Instance().Data->map = nullptr;
    auto panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->topCom->nameText->text(), "Player");
    EXPECT_EQ(panel->topCom->starNumText->text(), "0");
}

// The two switch states as the server sends them, where 1 means on and shows as a selected button.
struct SoundCase {
    int bgm;
    int volume;
};

class SoundSwitchTest : public SettingsPanelTest,
                        public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundSwitchTest, TheSwitchesShowTheServersSettingsAndEachTapAsksTheServerToFlipOne) {
    const auto c = GetParam();
    Send<KORVAN_SC_MUSIC_PROTO>([&](KORVAN_SC_MUSIC_PROTO& m) {
        m.set_bgm(c.bgm);
        m.set_volume(c.volume);
    });
    auto panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    auto bgm = panel->topCom->bgmBtn->self;
    auto volume = panel->topCom->volumeBtn->self;
    EXPECT_EQ(bgm->selected(), c.bgm == 1);
    EXPECT_EQ(volume->selected(), c.volume == 1);
    // The volume switch is tapped twice with no answer in between. Each tap must send its own
    // request, giving one BGM and two volume messages in tap order; a panel that merged taps or
    // waited for the answer would send fewer.
    ASSERT_TRUE(Click(bgm));
    ASSERT_TRUE(Click(volume));
    ASSERT_TRUE(Click(volume));
    auto sent = Received();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].first, IdOf<KORVAN_CS_BGM_PROTO>());
    EXPECT_EQ(sent[1].first, IdOf<KORVAN_CS_VOLUME_PROTO>());
    EXPECT_EQ(sent[2].first, IdOf<KORVAN_CS_VOLUME_PROTO>());
    EXPECT_EQ(PlayerManager::Instance().Bgm, c.bgm) << "nothing changes before the answer";
}

// The two mixed cases matter most: with {0, 1} and {1, 0} a panel that swapped the switches would
// fail, while {1, 1} and {0, 0} alone would let it pass.
INSTANTIATE_TEST_SUITE_P(Settings, SoundSwitchTest,
                         ::testing::Values(SoundCase{1, 1}, SoundCase{0, 1}, SoundCase{1, 0},
                                           SoundCase{0, 0}));

TEST_F(SettingsPanelTest, TheQuitBoxCancelsOrRestartsTheGame) {
    auto panel = OpenPanel();
    ASSERT_TRUE(Click(panel->quitBtn->self));
    auto box = Window<UIBox>("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->box->descText->text(), CommonHelper::GetTips(111));
    EXPECT_EQ(box->box->ctrl->selectedIndex(), 1) << "the cancel button shows";
    EXPECT_TRUE(box->box->cancelBtn->self->visible());
    // Cancelling closes just the box: the game is not marked as exited and the settings panel
    // stays open, which the second half of the test relies on to press quit again.
    ASSERT_TRUE(Click(box->box->cancelBtn->self));
    EXPECT_EQ(Window<UIBox>("Box"), nullptr);
    EXPECT_FALSE(GameManager::Instance().isExited);
    EXPECT_NE(Panel(), nullptr);

    ASSERT_TRUE(Click(panel->quitBtn->self));
    box = Window<UIBox>("Box");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(Click(box->box->confirmBtn->self));
    EXPECT_TRUE(GameManager::Instance().isExited);
    // A timer callback is identified by its method and its object, so an equal one built here
    // finds, and later removes, the timer that the confirm button started.
    const auto restart =
        Timers::Callback::Of<&GameManager::QuitGameTimer>(&GameManager::Instance());
    EXPECT_TRUE(Timers::Instance().Exists(restart)) << "the restart follows 0.1 s later";
    Timers::Instance().Remove(restart);  // the whole restart runs in the client's own test
}

TEST_F(SettingsPanelTest, TheRoleButtonOpensThePawnPickerOutsideReviewMode) {
    Record(EventEnum::OnBuildState);
    Record(EventEnum::OnShowLeft);
    auto panel = OpenPanel();
    // The mode is set directly on the manager, after the panel is open, so the button must look at
    // it when tapped and not when the panel was built.
    GameManager::Instance().serverType = 1;
    ASSERT_TRUE(Click(panel->roleBtn->self));
    // Both events are raised even when the picker is refused; only the toast and the absent window
    // tell the two outcomes apart.
    EXPECT_THAT(TakeEvents(), ElementsAre("OnBuildState", "OnShowLeft"));
    EXPECT_EQ(Window<UIRole>("RoleUI"), nullptr);
    EXPECT_THAT(Toasts(), ElementsAre(CommonHelper::GetTips(54)));
    ClearToasts();

    GameManager::Instance().serverType = 0;
    ASSERT_TRUE(Click(panel->roleBtn->self));
    EXPECT_THAT(TakeEvents(), ElementsAre("OnBuildState", "OnShowLeft"));
    auto role = Window<UIRole>("RoleUI");
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->panelType, 3);
    EXPECT_EQ(role->layer, LayerEnum::Panel);
}

TEST_F(SettingsPanelTest, ContactAgreementAndPolicyOpenAndCloseByTheirButtons) {
    auto panel = OpenPanel();
    ASSERT_TRUE(Click(panel->msgBtn->self));
    auto contact = Window<UIContactView>("ContactView");
    ASSERT_NE(contact, nullptr);
    ASSERT_TRUE(Click(contact->closeBtn->self));
    EXPECT_EQ(Window<UIContactView>("ContactView"), nullptr);

    // The agreement and the policy are two window types under the one name "Policy". Each is
    // closed before the next opens, and the typed lookup shows which of the two is up.
    ASSERT_TRUE(Click(panel->licenceBtn->self));
    auto license = Window<UILicense>("Policy");
    ASSERT_NE(license, nullptr);
    EXPECT_EQ(license->layer, LayerEnum::Tips);
    EXPECT_EQ(license->titleText->text(), "用户协议");
    EXPECT_EQ(license->descCom->descText->text(), license->license);
    EXPECT_GT(license->license.size(), 200u);
    ASSERT_TRUE(Click(license->confirmBtn->self));
    // Asks the manager without a type, because the typed lookup would also return null if the
    // other window held the name.
    EXPECT_EQ(PanelManager::Instance().GetFUI("Policy"), nullptr);

    ASSERT_TRUE(Click(panel->privacyBtn->self));
    auto privacy = Window<UIPrivacy>("Policy");
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->descCom->descText->text(), privacy->license);
    // The local pointer keeps the closed agreement window alive, so its text can still be compared
    // with the policy's.
    EXPECT_NE(privacy->license, license->license);
    ASSERT_TRUE(Click(privacy->confirmBtn->self));
    EXPECT_EQ(PanelManager::Instance().GetFUI("Policy"), nullptr);
}

// ---- the hidden debug entry --------------------------------------------------------------

class HiddenEntryTest : public SettingsPanelTest {
  protected:
    // Looks the panel up on each call, so it follows a panel that was closed and opened again. The
    // panel must be open, as a null result is dereferenced.
    std::shared_ptr<UIObject> Head() { return Panel()->topCom->gmEnterBtn; }
    // The results of the clicks are ignored on purpose: some tests tap a picture that is expected
    // to take no taps.
    void Taps(int n) {
        for (int i = 0; i < n; ++i) {
            Click(Head());
        }
    }
    static bool GmOpen() { return PanelManager::Instance().GetFUI("GMView") != nullptr; }
};

TEST_F(HiddenEntryTest, FiveTapsWithinThreeSecondsOpenTheDebugPanel) {
    SetServerEntry("1", "0");
    OpenPanel();
    Taps(4);
    // Two seconds stay inside the three-second window, so the four taps still count and one more
    // makes five.
    Seconds(2);
    EXPECT_FALSE(GmOpen());
    Taps(1);
    EXPECT_TRUE(GmOpen()) << "the fifth tap opens it at once";
    EXPECT_EQ(Panel()->clickTime, 0);
    PanelManager::Instance().Remove(std::string("GMView"));
    // The counter went back to 0 when the panel opened, so this tap reads as 1 and does not open
    // the panel again.
    Taps(1);
    EXPECT_EQ(Panel()->clickTime, 1) << "a sixth tap starts a new count";
}

TEST_F(HiddenEntryTest, FourTapsAreForgottenWhenTheThreeSecondsEnd) {
    SetServerEntry("1", "0");
    OpenPanel();
    Taps(4);
    // At the full three seconds the count is dropped. If it were kept, the first tap of the next
    // group would already be the fifth; instead four more taps do nothing and it takes a fifth of
    // the new group.
    Seconds(3);
    EXPECT_EQ(Panel()->clickTime, 0);
    Taps(4);
    EXPECT_FALSE(GmOpen());
    Taps(1);
    EXPECT_TRUE(GmOpen());
}

TEST_F(HiddenEntryTest, WithoutTheDebugFlagTheHeadPictureTakesNoTaps) {
    // The flag counts as off for "0", for text that is no number and for an empty text alike.
    for (const char* isGm : {"0", "yes", ""}) {
        SetServerEntry(isGm, "0");
        OpenPanel();
        Taps(5);
        Seconds(3);
        EXPECT_FALSE(GmOpen()) << isGm;
        EXPECT_EQ(Panel()->clickTime, 0) << isGm;
        // Closing the panel lets the next round open a new one under its own flag.
        PanelManager::Instance().Remove(std::string("MainLeft"));
    }
}

TEST_F(HiddenEntryTest, ClosingThePanelMidCountLeavesNoTimer) {
    SetServerEntry("1", "0");
    // Holding the pointer keeps the panel object alive after it is removed, so its address is
    // still valid for the timer lookup below. The two taps make sure a count is running when the
    // panel closes.
    auto panel = OpenPanel();
    Taps(2);
    PanelManager::Instance().Remove(std::string("MainLeft"));
    EXPECT_FALSE(Timers::Instance().Exists(
        Timers::Callback::Of<&MainLeftComponent::JudgeOpen>(panel.get())));
}

// ---- the pawn picker -----------------------------------------------------------------------

class RolePickerTest : public SettingsWorld {
  protected:
    // Order matters here: the role table is written and reloaded before the messages that refer to
    // its ids arrive, and the traffic is discarded last, once the main screen is open.
    RolePickerTest() {
        std::vector<RoleDB> rows;
        // Skill ids follow from the role id: role 3 gets 31 and 32, which is where the icon name
        // "Skill_31" comes from. The second skill's description is left unset so that the window
        // has an absent text to show.
        for (int id : {1, 2, 3, 4}) {
            RoleDB row;
            row.set_id(id);
            row.set_name("role" + std::to_string(id));
            row.set_skill_1_id(id * 10 + 1);
            row.set_skill_name_1("skill" + std::to_string(id) + "a");
            row.set_skill_1_describe("does " + std::to_string(id) + "a");
            row.set_skill_2_id(id * 10 + 2);
            row.set_skill_name_2("skill" + std::to_string(id) + "b");
            rows.push_back(row);
        }
        test::WriteBytes(root_ / "Assets/Res/DB/RoleDB.bytes", test::TableFile<RoleDBWrap>(rows));
        ReloadTables();
        // The third argument makes role 3 the current pawn, so the picker has to move it ahead of
        // 1 and 2.
        SendMap(1, 1, 3);
        Roster({{1, 0}, {2, 0}, {3, 0}, {4, 1}});
        Server();
        OpenMain();
        Received();
    }
    // Delivers the pawn list as a server message of id and status pairs, where status 0 marks a
    // usable role and 1 a locked one.
    static void Roster(const std::vector<std::pair<int, int>>& entries) {
        Send<KORVAN_SC_ACTOR_LIST_PROTO>([&](KORVAN_SC_ACTOR_LIST_PROTO& m) {
            std::vector<KORVAN_SC_LIST_ACTOR> list;
            for (auto [id, status] : entries) {
                KORVAN_SC_LIST_ACTOR entry;
                entry.set_id(id);
                entry.set_status(status);
                list.push_back(entry);
            }
            m.set_list(list);
        });
    }
    // Opens the picker directly, without going through the settings panel, and stores it in role.
    // Item, Pages and Order read that member, so they work only after this call.
    std::shared_ptr<UIRole> Open() {
        role = PanelManager::Instance().ShowPanel<UIRole>(Main::FUIRoleUI::CreateGObject(),
                                                          LayerEnum::Panel, 3);
        return role;
    }
    std::shared_ptr<platform::uikit::UIComponent> Item(int i) const {
        return role->roleTop->list->GetChildAt(i)->asCom();
    }
    // Reads each item's controller page in list order: 0 is the pawn in use, 1 a usable role and 2
    // a locked one.
    std::vector<int> Pages() const {
        std::vector<int> pages;
        for (int i = 0; i < role->roleTop->list->numItems(); ++i) {
            pages.push_back(Item(i)->GetController("ctrl")->selectedIndex());
        }
        return pages;
    }
    std::vector<int> Order() const {
        std::vector<int> ids;
        for (const auto& row : role->roleList) {
            ids.push_back(row.id());
        }
        return ids;
    }
    // Shared ownership keeps the last opened window readable even after the manager has closed it.
    std::shared_ptr<UIRole> role;
};

TEST_F(RolePickerTest, TheCurrentPawnComesFirstWithItsDetailAndTheLockedOneIgnoresTaps) {
    Open();
    // Role 3 leads because it is in use; the others follow by id. The pages 0, 1, 1, 2 line up
    // with this order, so the last item is the locked role 4.
    EXPECT_THAT(Order(), ElementsAre(3, 1, 2, 4));
    EXPECT_EQ(role->ShowIdx(), 0);
    EXPECT_EQ(role->nameText->text(), "role3");
    EXPECT_EQ(role->roleBody->url(), "ui://Icon/body_03");
    EXPECT_EQ(role->skill01->skillIcon->url(), "ui://Icon/Skill_31");
    EXPECT_EQ(role->skill01->skillName->text(), "skill3a");
    EXPECT_EQ(role->skill01->skillDesc->text(), "does 3a");
    EXPECT_EQ(role->skill02->skillName->text(), "skill3b");
    EXPECT_EQ(role->skill02->skillDesc->text(), "") << "an absent text shows empty";
    EXPECT_EQ(role->roleTop->list->numItems(), 4);
    EXPECT_THAT(Pages(), ElementsAre(0, 1, 1, 2));
    EXPECT_EQ(Item(1)->GetChild("head")->asLoader()->url(), "ui://Icon/head_01");

    // Both targets of the locked item are tried, since viewing a role and using it are separate
    // taps. Neither may move the selection or send a request.
    Click(Item(3)->GetChild("head"));
    Click(Item(3)->GetChild("useBtn"));
    EXPECT_EQ(role->ShowIdx(), 0);
    EXPECT_THAT(Received(), IsEmpty());

    // A tap on the head only changes which role is shown: index 2 is role 2 in the order 3, 1, 2,
    // 4.
    ASSERT_TRUE(Click(Item(2)->GetChild("head")));
    EXPECT_EQ(role->ShowIdx(), 2);
    EXPECT_EQ(role->nameText->text(), "role2");
}

TEST_F(RolePickerTest, UsingARoleSwitchesThePawnAndTellsTheServerOnce) {
    Open();
    Record(EventEnum::OnRoleChange);
    ASSERT_TRUE(Click(Item(1)->GetChild("useBtn")));
    // The pawn changes at once on the client, without waiting for an answer to the request checked
    // below.
    EXPECT_EQ(KorvanManager::Instance().RoleId(), 1);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnRoleChange"));
    EXPECT_EQ(role->ShowIdx(), 1);
    EXPECT_THAT(Order(), ElementsAre(3, 1, 2, 4)) << "the order stays while the window is open";
    // Page 0 moves from the first item to the second, while the items themselves keep their
    // places.
    EXPECT_THAT(Pages(), ElementsAre(1, 0, 1, 2));
    auto sent = Received();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].first, IdOf<KORVAN_CS_CHANGE_ACTOR_PROTO>());
    EXPECT_EQ(Body<KORVAN_CS_CHANGE_ACTOR_PROTO>(sent[0]).actor_id(), 1);

    ASSERT_TRUE(Click(role->roleTop->backBtn->self));
    EXPECT_EQ(Window<UIRole>("RoleUI"), nullptr);
    // A new window sorts afresh, so role 1, now in use, moves to the front and 3 falls back to its
    // place by id.
    Open();
    EXPECT_THAT(Order(), ElementsAre(1, 2, 3, 4));
}

TEST_F(RolePickerTest, ALockedItemThatCameBackFromThePoolTakesNoTaps) {
    Open();
    // The item at index 1 showed a usable role 1 before the redraw, so it may still carry a tap
    // handler from then. Locking the role must take that handler away, or the tap below would
    // switch the pawn from 3 to 1.
    Roster({{1, 1}, {2, 0}, {3, 0}, {4, 0}});  // role 1 locked now
    role->RefreshData();
    EXPECT_THAT(Pages(), ElementsAre(0, 2, 1, 1));
    Click(Item(1)->GetChild("useBtn"));
    EXPECT_EQ(KorvanManager::Instance().RoleId(), 3);
    EXPECT_THAT(Received(), IsEmpty());
}

// ---- the rating prompt ---------------------------------------------------------------------

class ScoreTest : public SettingsWorld {
  protected:
    ScoreTest() {
        // The entry's score switch replaces the "0" of the base class before the main screen
        // opens.
        SetServerEntry("0", "1");
        Server();
        OpenMain();
        Received();
    }
    // A feature asks for the prompt, the server allows it, and a window closes over the
    // main screen.
    std::shared_ptr<UIScore> Prompt() {
        // The value runs against its name: 0 allows the prompt and 1 refuses it.
        Send<PLAYERINFO_SC_SCORE_PROTO>([](PLAYERINFO_SC_SCORE_PROTO& m) { m.set_is_score(0); });
        PlayerManager::Instance().set_IsScoreWait(true);
        // These tests open no window of this name; the call to Remove is what makes the manager
        // look for a waiting prompt.
        PanelManager::Instance().Remove(std::string("Anything"));
        score = Window<UIScore>("Score");
        return score;
    }
    // Reads the stars from left to right, with true for a lit one.
    std::vector<bool> Stars() const {
        std::vector<bool> out;
        for (const auto& star : score->starList) {
            out.push_back(star->As<platform::uikit::UIButton>()->selected());
        }
        return out;
    }
    std::shared_ptr<UIScore> score;
};

TEST_F(ScoreTest, AWindowClosingOverTheMainScreenOpensThePromptOnce) {
    ASSERT_NE(Prompt(), nullptr);
    EXPECT_EQ(score->layer, LayerEnum::Panel);
    EXPECT_EQ(score->panelType, 3);
    ASSERT_TRUE(Click(score->scoreCom->closeBtn->self));
    EXPECT_EQ(Window<UIScore>("Score"), nullptr);
    EXPECT_THAT(Received(), IsEmpty()) << "closing the stars page sends nothing";
    // Runs the same trigger a second time. A request that was still pending would bring the prompt
    // back here.
    PanelManager::Instance().Remove(std::string("Anything"));
    EXPECT_EQ(Window<UIScore>("Score"), nullptr) << "opening cleared the request";
}

TEST_F(ScoreTest, WithoutTheServersLeaveOrTheEntrysSwitchNoPromptOpens) {
    // The switch in the entry is on and a request is waiting, so the server's refusal alone keeps
    // the prompt away.
    Send<PLAYERINFO_SC_SCORE_PROTO>([](PLAYERINFO_SC_SCORE_PROTO& m) { m.set_is_score(1); });
    PlayerManager::Instance().set_IsScoreWait(true);
    PanelManager::Instance().Remove(std::string("Anything"));
    EXPECT_EQ(Window<UIScore>("Score"), nullptr);
}

TEST_F(ScoreTest, OkWithoutAStarShowsTheHintAndStaysOnTheStars) {
    Prompt();
    ASSERT_TRUE(Click(score->scoreCom->okBtn->self));
    EXPECT_EQ(score->ctrl->selectedIndex(), 0);
    EXPECT_THAT(Toasts(), ElementsAre(CommonHelper::GetTips(168)));
}

// A number of stars and the feedback page it leads to: page 0 up to three stars, page 1 from four.
struct StarCase {
    int stars;
    int feedbackPage;
};

class StarTest : public ScoreTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarTest, TheFeedbackPageFollowsTheStarsAndItsCloseSendsTheScoreAfterTwoSeconds) {
    const auto c = GetParam();
    Prompt();
    // Lighting all five first proves that a lower choice also puts stars out. For a count of 3 the
    // second tap hits index 2, and the result must be three lit and two dark.
    ASSERT_TRUE(Click(score->starList[4]));  // five, then the chosen count
    ASSERT_TRUE(Click(score->starList[static_cast<std::size_t>(c.stars - 1)]));
    std::vector<bool> expected(5, false);
    for (int i = 0; i < c.stars; ++i) {
        expected[static_cast<std::size_t>(i)] = true;
    }
    EXPECT_EQ(Stars(), expected);
    EXPECT_FALSE(score->scoreCom->guide->visible());
    ASSERT_TRUE(Click(score->scoreCom->okBtn->self));
    EXPECT_EQ(score->ctrl->selectedIndex(), 1);
    EXPECT_EQ(score->feedbackCom->ctrl->selectedIndex(), c.feedbackPage);
    auto close = score->feedbackCom->closeBtn->self;
    // The close button is held back for two seconds: hidden at 0 and at 1, visible at 2.
    EXPECT_FALSE(close->visible());
    Seconds(1);
    EXPECT_FALSE(close->visible());
    Seconds(1);
    EXPECT_TRUE(close->visible());
    score->feedbackCom->inputText->set_text("more maps");
    ASSERT_TRUE(Click(close));
    EXPECT_EQ(Window<UIScore>("Score"), nullptr);
    // No time passes after the tap, so the request must go out with the close itself, carrying
    // both the stars and the typed text.
    auto sent = Received();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].first, IdOf<PLAYERINFO_CS_SCORE_PROTO>());
    auto body = Body<PLAYERINFO_CS_SCORE_PROTO>(sent[0]);
    EXPECT_EQ(body.score(), c.stars);
    EXPECT_EQ(body.suggest(), "more maps");
}

// The counts 3 and 4 sit on either side of the page change, and 1 and 5 are the ends of the range.
INSTANTIATE_TEST_SUITE_P(Stars, StarTest,
                         ::testing::Values(StarCase{1, 0}, StarCase{3, 0}, StarCase{4, 1},
                                           StarCase{5, 1}));

TEST_F(ScoreTest, ThanksAndRateEachSendTheScoreOnce) {
    // The thanks round picks index 1 for two stars and the rating round index 4 for five, so each
    // button is used on the feedback page its score leads to. Prompt renews both the leave and the
    // request, which lets it open a second time.
    for (bool rate : {false, true}) {
        Prompt();
        Click(score->starList[rate ? 4 : 1]);
        Click(score->scoreCom->okBtn->self);
        ASSERT_TRUE(Click(rate ? score->feedbackCom->goScoreBtn->self
                               : score->feedbackCom->thankBtn->self));
        EXPECT_EQ(Window<UIScore>("Score"), nullptr);
        auto sent = Received();
        ASSERT_EQ(sent.size(), 1u) << rate;
        EXPECT_EQ(Body<PLAYERINFO_CS_SCORE_PROTO>(sent[0]).score(), rate ? 5 : 2);
    }
}

// ---- the map list --------------------------------------------------------------------------

class MapViewTest : public SettingsWorld {
  protected:
    MapViewTest() {
        // The lap goals 5, 10, 15 and 20 are set against the 12 laps sent below: maps 1 and 2 are
        // reached, maps 3 and 4 are not.
        std::vector<MapsOpenDB> rows;
        // id, map, laps, reward
        for (auto [id, map, group, num] : std::vector<std::array<int, 4>>{
                 {1, 1, 5, 100}, {2, 2, 10, 200}, {3, 3, 15, 300}, {4, 4, 20, 400}}) {
            MapsOpenDB row;
            row.set_id(id);
            row.set_map(map);
            row.set_group(group);
            row.set_num(num);
            rows.push_back(row);
        }
        test::WriteBytes(root_ / "Assets/Res/DB/MapsOpenDB.bytes",
                         test::TableFile<MapsOpenDBWrap>(rows));
        ReloadTables();
        SendMap(1, 1, 1, 1, 12);
        BuildBoard();
        Server();
        OpenMain();
        Received();
    }
    // Hands the reward record straight to the player's data instead of sending it as a message.
    // The second number of a pair is 1 for a claimed reward, and an open map window redraws itself
    // on the change.
    static void Awards(const std::vector<std::pair<int, int>>& entries) {
        auto message = std::make_shared<KORVAN_SC_MAP_REWARD_PROTO>();
        std::vector<KORVAN_SC_MAP_REWARD_LIST> list;
        for (auto [id, claimed] : entries) {
            KORVAN_SC_MAP_REWARD_LIST entry;
            entry.set_id(id);
            entry.set_is_reward(claimed);
            list.push_back(entry);
        }
        message->set_list(list);
        KorvanManager::Instance().Data->SetMapAward(message);
    }
    std::shared_ptr<UIMapView> Open() {
        view = PanelManager::Instance().ShowPanel<UIMapView>(Main::FUIMapView::CreateGObject(),
                                                             LayerEnum::Panel, 3);
        return view;
    }
    // The index is a position in the sorted list, not a map id, so the same number can mean
    // another map after a claim.
    std::shared_ptr<platform::uikit::UIComponent> Get(int i) const {
        return view->listNode->GetChildAt(i)->asCom()->GetChild("getBtn")->asCom();
    }
    std::vector<int> Maps() const {
        std::vector<int> out;
        for (const auto& row : view->configList) {
            out.push_back(row.map());
        }
        return out;
    }
    // Page 0 is a goal not yet reached, 1 a reward ready to claim and 2 one already claimed.
    std::vector<int> Pages() const {
        std::vector<int> out;
        for (int i = 0; i < view->listNode->numItems(); ++i) {
            out.push_back(Get(i)->GetController("ctrl")->selectedIndex());
        }
        return out;
    }
    std::shared_ptr<UIMapView> view;
};

TEST_F(MapViewTest, ClaimedMapsGoLastAndEachRewardShowsWhetherTheLapsReachIt) {
    Awards({{2, 1}, {1, 0}});
    Open();
    EXPECT_EQ(view->turnText->text(), "12");
    // Map 2 is claimed and moves behind the rest, so index 3 is now map 2 and index 1 is map 3
    // with its 15 laps and reward of 300.
    EXPECT_THAT(Maps(), ElementsAre(1, 3, 4, 2));
    EXPECT_THAT(Pages(), ElementsAre(1, 0, 0, 2));
    EXPECT_FALSE(Get(3)->touchable());
    EXPECT_TRUE(Get(0)->touchable());
    auto item = view->listNode->GetChildAt(1)->asCom();
    EXPECT_EQ(item->GetChild("turnText")->asTextField()->text(), "15圈");
    EXPECT_EQ(Get(1)->GetChild("numText")->asTextField()->text(), "300");

    Awards({{2, 1}, {1, 1}});  // the record's change redraws the list
    // Claimed maps are ordered by id among themselves: the record lists 2 before 1, yet the list
    // ends in 1, 2.
    EXPECT_THAT(Maps(), ElementsAre(3, 4, 1, 2));
    EXPECT_THAT(Pages(), ElementsAre(0, 0, 2, 2));
}

TEST_F(MapViewTest, AClaimableRewardIsClaimedAndALockedOneShowsItsHint) {
    Open();
    ASSERT_TRUE(Click(Get(1)));  // map 2, 10 laps: claimable at 12
    EXPECT_EQ(KorvanManager::Instance().previewAwardmapid, 2);
    auto sent = Received();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].first, IdOf<KORVAN_CS_MAP_REWARD_PROTO>());
    EXPECT_EQ(Body<KORVAN_CS_MAP_REWARD_PROTO>(sent[0]).id(), 2);

    // A reward out of reach still takes the tap, but answers with a hint and sends nothing.
    ASSERT_TRUE(Click(Get(2)));  // map 3, 15 laps
    EXPECT_THAT(Received(), IsEmpty());
    EXPECT_THAT(Toasts(), ElementsAre(CommonHelper::GetTips(104)));
}

TEST_F(MapViewTest, ARewardOfAnUnknownMapIsLoggedAndChangesNothing) {
    Open();
    platform::LogCapture log;
    // No row has map id 9. The entry is logged and skipped, leaving the order as it was and the
    // pages following from the laps alone: 12 reaches 5 and 10 but not 15 or 20.
    Awards({{9, 1}});
    EXPECT_TRUE(log.Contains("map id error"));
    EXPECT_THAT(Maps(), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(Pages(), ElementsAre(1, 1, 0, 0));
}

TEST_F(MapViewTest, ThePreviewShowsTheBoardUntilATapAndHoldsTheCloseButton) {
    Open();
    RecordInt(EventEnum::OnMainState);
    auto preview = view->listNode->GetChildAt(0)->asCom()->GetChild("previewBtn");
    ASSERT_TRUE(Click(preview));
    EXPECT_EQ(view->ctrl->selectedIndex(), 1);
    EXPECT_EQ(KorvanManager::Instance().TargetData, view->tempMap);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnMainState 3"));
    ASSERT_NE(view->renderImage, nullptr);
    ASSERT_NE(view->mapCamera, nullptr);
    // The counter is read first because opening the preview may already have rendered; only the
    // three frames that follow are measured.
    const int renders = view->renderImage->renders();
    Frames(3);
    EXPECT_EQ(view->renderImage->renders(), renders + 3) << "one render a frame on the stage";

    // The result is not asserted, because this tap ends the preview instead of reaching the close
    // button's own action. It takes a second tap to close the window, and that one raises no
    // further state event.
    Click(view->closeBtn->self);
    EXPECT_NE(Window<UIMapView>("MapView"), nullptr) << "no closing during a preview";
    EXPECT_THAT(TakeEvents(), ElementsAre("OnMainState 0")) << "the tap ends the preview first";
    EXPECT_EQ(view->ctrl->selectedIndex(), 0);
    EXPECT_EQ(KorvanManager::Instance().TargetData, nullptr);

    ASSERT_TRUE(Click(view->closeBtn->self));
    EXPECT_EQ(Window<UIMapView>("MapView"), nullptr);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

}  // namespace
}  // namespace diceboard::gametest
