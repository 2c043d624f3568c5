// The phone-puzzle redeem over the loopback test server: the puzzle page, the style
// window, the address form, the payout request with the stored address and the style,
// then the step page of the puzzle order. And the stored address itself: its structured
// form, the older comma-joined one, and what a redeem does with an address stored in part.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CashOutWorld.h"
#include "game/activity/OpenManager.h"
#include "game/activity/ActivityManager.h"
#include "game/player/PostalAddress.h"
#include "messages/ACTIVE.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UITextInput.h"
#include "shell/TextFormat.h"
#include "windows/cashout/UIAddressPage.h"
#include "windows/cashout/UIHourglass.h"
#include "windows/cashout/UIPhonePuzzles.h"
#include "windows/cashout/UIPhoneStyle.h"
#include "windows/main/MainBottomComponent.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using platform::settings::StoredSettings;

// Builds the server's answer both to the puzzle request and to the payout. Status 0 leads to the
// puzzle page and status 1 to the step page: Puzzle(0, 0, 0, 6, 10) is six of ten pieces held,
// Puzzle(1, 2, 0, 0, 10) an order under way with 2 left on its stage.
ORDER_SC_PUZZLE_PROTO Puzzle(int status, int expire, int expireStatus, int held, int needed) {
    ORDER_SC_PUZZLE_PROTO order;
    order.set_status(status);
    order.set_expire(expire);
    order.set_queue(3);
    order.set_video(0);
    order.set_video_ask(0);
    order.set_expire_status(expireStatus);
    order.set_ask_day(1);
    order.set_puzzle(held);
    order.set_puzzle_ask(needed);
    return order;
}

// The comma in the street matters: the older comma-joined form would split it in two and push the
// email into the phone's place, so a test that gets the street back whole has gone through the
// structured form.
PostalAddress Ann() {
    PostalAddress a;
    a.firstName = "Ann";
    a.lastName = "Lee";
    a.streetAddress = "12 Main St, Apt 4";
    a.email = "ann@example.com";
    a.phone = "+1 555 0100";
    return a;
}

TEST(PostalAddressTest, APartWithACommaOrQuotesComesBackUnchanged) {
    PostalAddress a = Ann();
    a.lastName = "Lee \"Jr\" \\ \x01";
    const PostalAddress back = PostalAddress::Decode(a.Encode());
    EXPECT_EQ(back.firstName, "Ann");
    EXPECT_EQ(back.lastName, a.lastName);
    EXPECT_EQ(back.streetAddress, "12 Main St, Apt 4");
    EXPECT_EQ(back.email, "ann@example.com");
    EXPECT_EQ(back.phone, "+1 555 0100");
    EXPECT_TRUE(back.Complete());
}

TEST(PostalAddressTest, TheOlderCommaJoinedFormIsStillRead) {
    struct Case {
        const char* stored;
        std::vector<std::string> parts;
        bool complete;
    };
    // Pieces fill the parts in order. Three pieces leave email and phone empty, an empty piece
    // between two commas keeps its place, and one empty part is enough to make the address
    // incomplete. The last text opens with a brace but is not JSON, so it must fall back to the
    // comma form and not be dropped.
    const Case cases[] = {
        {"Ann,Lee,12 Main St,ann@example.com,555", {"Ann", "Lee", "12 Main St", "ann@example.com", "555"}, true},
        {"Ann,Lee,Main St", {"Ann", "Lee", "Main St", "", ""}, false},
        {"Ann,,Main St,a@b,1", {"Ann", "", "Main St", "a@b", "1"}, false},
        {"{not json,Lee,St,e,p", {"{not json", "Lee", "St", "e", "p"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const PostalAddress a = PostalAddress::Decode(c.stored);
        EXPECT_THAT((std::vector<std::string>{a.firstName, a.lastName, a.streetAddress, a.email,
                                              a.phone}),
                    ::testing::ElementsAreArray(c.parts));
        EXPECT_EQ(a.Complete(), c.complete);
    }
}

TEST(PostalAddressTest, ThePayoutTextCarriesThePartsAndTheStyle) {
    const std::string text = Ann().PayoutText(2);
    EXPECT_EQ(PostalAddress::Decode(text).streetAddress, "12 Main St, Apt 4");
    // The closing brace right after the 2 pins the style as a number and as the last member;
    // Decode still reads the same text as an ordinary address and passes over the style.
    EXPECT_NE(text.find("\"style\":2}"), std::string::npos) << text;
}

// The flow under test runs from the main screen's button to the puzzle page, the style window, the
// address form if no complete address is stored, and the payout request. The tests drive it by
// clicks and read the requests back through Sent, which hands over what arrived since its last
// call.
class PhonePuzzlesTest : public CashOutWorld {
  protected:
    // The spin record has all ten pieces, and 25 watched videos is the figure the video task rows
    // are measured against. Both are in place before a test opens a page.
    PhonePuzzlesTest() {
        auto spin = std::make_shared<ACTIVE_SC_ROTARY_PROTO>();
        spin->set_puzzle(10);
        spin->set_max_puzzle(10);
        ActivityManager::Instance().Data->SpinData = spin;
        auto base = std::make_shared<ACTIVITY_SC_DATA_PROTO>();
        base->set_total_video(25);
        ActivityManager::Instance().Data->baseData = base;
    }
    // The main screen's puzzle button asks for the puzzle order; at status 0 the answer
    // opens the puzzle page.
    std::shared_ptr<UIPhonePuzzles> OpenPuzzles(int held) {
        // The answer is registered before the click because the click sets off the request; the
        // page appears only after the reply has come back over the loopback server, hence the
        // wait.
        answers->On<ORDER_CS_PUZZLE_PROTO>(Puzzle(0, 0, 0, held, 10));
        EXPECT_TRUE(Click(main->bottomCom->owner->lotteryBtn->self));
        EXPECT_TRUE(Until([] { return Window<UIPhonePuzzles>("PhonePuzzles2") != nullptr; }));
        Sent();
        return Window<UIPhonePuzzles>("PhonePuzzles2");
    }
    std::shared_ptr<UIPhoneStyle> OpenStyle(const std::shared_ptr<UIPhonePuzzles>& puzzles) {
        EXPECT_TRUE(Click(puzzles->s001->self));
        // Unlike the puzzle page, this window is there as soon as the click returns, so nothing is
        // waited for. The result is null if it did not open, and callers must check it.
        return Window<UIPhoneStyle>("PhoneStyle");
    }
    static void Fill(UIAddressPage& page, const PostalAddress& a) {
        auto& form = *page.viewNode;
        form.firstNameText->set_text(a.firstName);
        form.lastNameText->set_text(a.lastName);
        form.streetAddressText->set_text(a.streetAddress);
        form.emailText->set_text(a.email);
        form.phoneText->set_text(a.phone);
    }
};

TEST_F(PhonePuzzlesTest, TheRedeemSendsOnePayoutWithTheStoredAddressAndStyle) {
    auto puzzles = OpenPuzzles(10);
    ASSERT_NE(puzzles, nullptr);
    EXPECT_EQ(puzzles->ctrl->selectedIndex(), 0);
    EXPECT_EQ(puzzles->puzzlesBar->self->value(), 10);
    EXPECT_EQ(puzzles->addressBtn->ctrl->selectedIndex(), 0) << "no address stored";

    // The style window: a chosen style is kept on the device.
    auto style = OpenStyle(puzzles);
    ASSERT_NE(style, nullptr);
    style->ctrl->set_selectedIndex(2);
    EXPECT_EQ(StoredSettings::Instance().GetInt("PhoneStyle", -1), 2);

    // Without an address the redeem opens the form; the style window closes.
    ASSERT_TRUE(Click(style->redeemBtn->self));
    EXPECT_EQ(Window<UIPhoneStyle>("PhoneStyle"), nullptr);
    auto page = Window<UIAddressPage>("Address");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->viewNode->ctrl->selectedIndex(), 0) << "writing mode";

    // An empty part is refused and nothing is stored.
    PostalAddress partial = Ann();
    partial.email.clear();
    Fill(*page, partial);
    ASSERT_TRUE(Click(page->viewNode->confirmBtn->self));
    EXPECT_EQ(Toast(), CommonHelper::GetTips(176));
    EXPECT_FALSE(StoredSettings::Instance().HasKey("Address1231"));
    DropToasts();

    // A complete one is stored, shown back unchanged after the hourglass, and the one
    // payout request carries it with the style.
    Fill(*page, Ann());
    // Confirming the form carries the waiting redeem on: the payout goes out without a second
    // press of the redeem button. The hourglass covers this step, so the checks wait until it has
    // closed.
    ASSERT_TRUE(Click(page->viewNode->confirmBtn->self));
    ASSERT_TRUE(FramesUntil([] { return Window<UIHourglass>("Hourglass") == nullptr; }));
    EXPECT_EQ(page->viewNode->ctrl->selectedIndex(), 1) << "viewing mode";
    EXPECT_FALSE(page->viewNode->confirmBtn->self->enabled());
    EXPECT_EQ(page->viewNode->streetAddressText->text(), "12 Main St, Apt 4");
    EXPECT_EQ(page->viewNode->phoneText->text(), "+1 555 0100");
    EXPECT_EQ(puzzles->addressBtn->ctrl->selectedIndex(), 1);
    auto outs = Only<ORDER_CS_PUZZLE_OUT_PROTO>(Sent());
    ASSERT_EQ(outs.size(), 1u);
    const PostalAddress sent = PostalAddress::Decode(outs[0].address());
    EXPECT_EQ(sent.streetAddress, "12 Main St, Apt 4");
    EXPECT_EQ(sent.email, "ann@example.com");
    EXPECT_NE(outs[0].address().find("\"style\":2"), std::string::npos);
    EXPECT_EQ(PlayerManager::Instance().IconAdFlag, 1);

    // Later refreshes of the form send nothing more.
    page->RefreshData();
    // The first confirmation used up the redeem, so changing and confirming the address again
    // keeps it stored without a second payout request.
    ASSERT_TRUE(Click(page->viewNode->changeBtn->self));
    EXPECT_TRUE(page->viewNode->confirmBtn->self->enabled());
    ASSERT_TRUE(Click(page->viewNode->confirmBtn->self));
    ASSERT_TRUE(FramesUntil([] { return Window<UIHourglass>("Hourglass") == nullptr; }));
    EXPECT_TRUE(Only<ORDER_CS_PUZZLE_OUT_PROTO>(Sent()).empty());
    EXPECT_EQ(PostalAddress::Load()->streetAddress, "12 Main St, Apt 4");
    EXPECT_EQ(log.Count("12 Main St"), 0) << "the address is never logged";
}

TEST_F(PhonePuzzlesTest, EachShortcutOpensItsFeatureInPlaceOfThePageOrToastsWhenClosed) {
    struct Case {
        const char* button;
        int key;
        const char* window;
    };
    const Case cases[] = {
        {"goBtn01", 4, "SevenDaySign"},
        {"goBtn02", 11, "LuckSpin"},
        {"goBtn03", 3, "Task"},
    };
    auto& features = OpenManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The closed pass comes first and must leave the page standing with tip 166; the open pass
        // must replace the page by the feature's window. dataDict is written directly in place of
        // gathering table rows.
        for (const bool open : {false, true}) {
            features.dataDict = {{c.key, open}, {99, false}};
            auto puzzles = OpenPuzzles(3);
            ASSERT_NE(puzzles, nullptr);
            auto button = puzzles->self->GetChild(c.button);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(Click(button));
            if (open) {
                EXPECT_NE(PanelManager::Instance().GetFUI(c.window), nullptr);
                EXPECT_EQ(Window<UIPhonePuzzles>("PhonePuzzles2"), nullptr);
                PanelManager::Instance().Remove(c.window);
            } else {
                EXPECT_EQ(Toast(), CommonHelper::GetTips(166));
                DropToasts();
                EXPECT_EQ(PanelManager::Instance().GetFUI(c.window), nullptr);
                EXPECT_NE(Window<UIPhonePuzzles>("PhonePuzzles2"), nullptr);
                // Has to go before the next pass: OpenPuzzles waits for a window of this name and
                // would take the old page for the new one.
                PanelManager::Instance().Remove("PhonePuzzles2");
            }
        }
    }
}

TEST_F(PhonePuzzlesTest, TheOrderUnderWayShowsItsStepPageOfKindFour) {
    Ann().Save();
    auto puzzles = OpenPuzzles(10);
    ASSERT_NE(puzzles, nullptr);
    auto style = OpenStyle(puzzles);
    ASSERT_NE(style, nullptr);
    // Registered before the redeem click because the answer to the payout is itself a puzzle
    // order: status 1 with 2 left on the stage, which swaps the puzzle page for the step page.
    answers->On<ORDER_CS_PUZZLE_OUT_PROTO>(Puzzle(1, 2, 0, 0, 10));
    ASSERT_TRUE(Click(style->redeemBtn->self));
    EXPECT_EQ(Window<UIAddressPage>("Address"), nullptr) << "a stored address goes on at once";
    ASSERT_TRUE(FramesUntil([] { return Window<UIHourglass>("Hourglass") == nullptr; }));
    ASSERT_TRUE(Until([] { return Step() != nullptr; }));
    EXPECT_EQ(Window<UIPhonePuzzles>("PhonePuzzles2"), nullptr);
    auto outs = Only<ORDER_CS_PUZZLE_OUT_PROTO>(Sent());
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(PostalAddress::Decode(outs[0].address()).firstName, "Ann");
    EXPECT_NE(outs[0].address().find("\"style\":0"), std::string::npos);

    auto step = Step();
    EXPECT_EQ(step->otherId, 4);
    EXPECT_EQ(step->stepCom->cardCom->skin->selectedIndex(), 2);
    EXPECT_EQ(StepPage(), 3);

    // The stage runs out: the puzzle order is asked for again, once; the done stage's
    // box moves it on with kind 4 and no amount.
    answers->On<ORDER_CS_PUZZLE_PROTO>(Puzzle(1, 0, 2, 0, 10));
    Tick(3);
    ASSERT_TRUE(Until([] { return Box() != nullptr; }));
    EXPECT_EQ(Only<ORDER_CS_PUZZLE_PROTO>(Sent()).size(), 1u);
    ASSERT_TRUE(Click(Box()->box->confirmBtn->self));
    ASSERT_TRUE(FramesUntil([] { return Window<UIHourglass>("Hourglass") == nullptr; }));
    auto ups = Only<ORDER_CS_UP_ORDER_PROTO>(Sent());
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].type(), 4);
    // A value of 0 alone could also mean an unset field; the presence check shows that mold was
    // really sent as 0.
    EXPECT_TRUE(ups[0].HasMold());
    EXPECT_EQ(ups[0].mold(), 0);
    EXPECT_EQ(ups[0].money(), 0);
}

TEST_F(PhonePuzzlesTest, AnAddressStoredInPartIsRefusedAndTheFormOpens) {
    // Written in the older form with three parts of five, the text loads but is not complete. The
    // redeem must therefore refuse it with the same tip as an unfinished form, and open the form
    // with the known parts already filled in.
    StoredSettings::Instance().SetString("Address1231", "Ann,Lee,Main St");
    auto puzzles = OpenPuzzles(10);
    auto style = OpenStyle(puzzles);
    ASSERT_NE(style, nullptr);
    ASSERT_TRUE(Click(style->redeemBtn->self));
    EXPECT_EQ(Toast(), CommonHelper::GetTips(176));
    auto page = Window<UIAddressPage>("Address");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->viewNode->streetAddressText->text(), "Main St");
    EXPECT_EQ(page->viewNode->emailText->text(), "");
    Tick(3);
    EXPECT_TRUE(Only<ORDER_CS_PUZZLE_OUT_PROTO>(Sent()).empty());
}

TEST_F(PhonePuzzlesTest, PiecesShortGiveTip145AndKeepTheStyleWindow) {
    auto puzzles = OpenPuzzles(9);
    auto style = OpenStyle(puzzles);
    ASSERT_NE(style, nullptr);
    // No address is stored either, yet the form stays closed: the pieces are checked before the
    // address.
    ASSERT_TRUE(Click(style->redeemBtn->self));
    // The tip is filled in: the pieces the order asks for, never a bare placeholder.
    EXPECT_EQ(Toast(), FormatText(CommonHelper::GetTips(145), {10}));
    // The comparison above would also hold if FormatText left the placeholder on both sides, so
    // the brace and the number are checked on their own. The 10 is the number asked for, not the
    // one piece missing from 9.
    EXPECT_EQ(Toast().find('{'), std::string::npos) << Toast();
    EXPECT_NE(Toast().find("10"), std::string::npos) << Toast();
    EXPECT_NE(Window<UIPhoneStyle>("PhoneStyle"), nullptr);
    EXPECT_EQ(Window<UIAddressPage>("Address"), nullptr);
}

TEST_F(PhonePuzzlesTest, ThePieceTextNamesThePiecesOfAPhoneNotThoseStillMissing) {
    // Six of ten held: the page's text is about the ten a phone takes, and does not
    // claim that ten are still missing.
    auto spin = std::make_shared<ACTIVE_SC_ROTARY_PROTO>();
    spin->set_puzzle(6);
    spin->set_max_puzzle(10);
    ActivityManager::Instance().Data->SpinData = spin;
    auto puzzles = OpenPuzzles(6);
    ASSERT_NE(puzzles, nullptr);
    const std::string text = puzzles->puzzleMax1->text();
    EXPECT_EQ(text, FormatText(CommonHelper::GetTips(145), {10}));
    EXPECT_EQ(text.find("more"), std::string::npos) << text;
    EXPECT_EQ(puzzles->puzzlesBar->self->value(), 6);
}

TEST_F(PhonePuzzlesTest, TheAddressFormOpensAboveThePageOnWhicheverLayerItSits) {
    // From the main screen the page sits on Panel; opened over the task window it sits on
    // Top. Either way the form the address button opens lies on the page's layer, above it.
    OpenManager::Instance().dataDict = {{3, true}, {99, false}};
    for (const bool overTask : {false, true}) {
        SCOPED_TRACE(overTask ? "over the task window" : "from the main screen");
        auto puzzles = OpenPuzzles(3);
        ASSERT_NE(puzzles, nullptr);
        if (overTask) {
            // The shortcut closes the page and opens the task window; the order pushed next has
            // status 0 and opens a new page above it. The old pointer refers to the closed page,
            // so it is fetched again.
            ASSERT_TRUE(Click(puzzles->goBtn03->self));
            ASSERT_NE(PanelManager::Instance().GetFUI("Task"), nullptr);
            Send<ORDER_SC_PUZZLE_PROTO>([](auto& m) { m = Puzzle(0, 0, 0, 3, 10); });
            ASSERT_TRUE(Until([] { return Window<UIPhonePuzzles>("PhonePuzzles2") != nullptr; }));
            puzzles = Window<UIPhonePuzzles>("PhonePuzzles2");
        }
        const LayerEnum expected = overTask ? LayerEnum::Top : LayerEnum::Panel;
        EXPECT_EQ(puzzles->layer, expected);
        ASSERT_TRUE(Click(puzzles->addressBtn->self));
        auto page = Window<UIAddressPage>("Address");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->layer, expected);
        auto parent = page->NodeGO->parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_GT(parent->GetChildIndex(page->NodeGO), parent->GetChildIndex(puzzles->NodeGO))
            << "the form draws above the page";
        // The form's hourglass, too, opens on that layer, above the form.
        if (!page->viewNode->confirmBtn->self->enabled()) {
            // On the second pass the address from the first is stored, so the form opens in
            // viewing mode with its confirm button disabled; the change button makes it editable.
            ASSERT_TRUE(Click(page->viewNode->changeBtn->self));
        }
        Fill(*page, Ann());
        ASSERT_TRUE(Click(page->viewNode->confirmBtn->self));
        // Looked up straight after the click, because the hourglass closes by itself in the frames
        // that follow.
        auto glass = Window<UIHourglass>("Hourglass");
        ASSERT_NE(glass, nullptr);
        EXPECT_EQ(glass->layer, expected);
        EXPECT_GT(parent->GetChildIndex(glass->NodeGO), parent->GetChildIndex(page->NodeGO));
        ASSERT_TRUE(FramesUntil([] { return Window<UIHourglass>("Hourglass") == nullptr; }));
        for (const char* window : {"Address", "PhonePuzzles2", "Task"}) {
            PanelManager::Instance().Remove(window);
        }
    }
}

TEST_F(PhonePuzzlesTest, TheVideoTaskRowsShowTheirStateAndClaim) {
    ACTIVE_SC_PUZZLE_VIDEO_PROTO tasks;
    std::vector<ACTIVE_SC_PUZZLE_VIDEO_LIST> rows;
    // With 25 videos watched, the rows cover three states: 10 asked is reached and can be claimed
    // (1), 30 is not reached (0), and the third is already claimed (2), which outweighs its 5
    // being reached.
    for (auto [id, ask, claimed] : {std::tuple{1, 10, 0}, std::tuple{2, 30, 0}, std::tuple{3, 5, 1}}) {
        ACTIVE_SC_PUZZLE_VIDEO_LIST row;
        row.set_id(id);
        row.set_video_ask(ask);
        row.set_puzzle_video(claimed);
        row.set_puzzle(2);
        rows.push_back(row);
    }
    tasks.set_list(rows);
    Send<ACTIVE_SC_PUZZLE_VIDEO_PROTO>([&](auto& m) { m = tasks; });
    auto puzzles = OpenPuzzles(3);
    ASSERT_NE(puzzles, nullptr);
    ASSERT_EQ(puzzles->taskList->numItems(), 3);
    auto state = [&](int index) {
        return puzzles->taskList->GetChildAt(index)->asCom()->GetChild("getBtn")->asCom()
            ->GetController("ctrl")->selectedIndex();
    };
    auto bar = [&](int index) {
        return puzzles->taskList->GetChildAt(index)->asCom()->GetChild("puzzlesBar")
            ->TryAs<platform::uikit::UIProgressBar>();
    };
    EXPECT_EQ(state(0), 1) << "10 of 25 watched";
    // The bar stops at the number asked, so 25 watched shows as 10 here and as 25 of 30 in the
    // second row.
    EXPECT_EQ(bar(0)->value(), 10);
    EXPECT_EQ(state(1), 0);
    EXPECT_EQ(bar(1)->value(), 25);
    EXPECT_EQ(state(2), 2) << "claimed";

    ASSERT_TRUE(Click(puzzles->taskList->GetChildAt(1)->asCom()->GetChild("getBtn")));
    EXPECT_EQ(Toast(), CommonHelper::GetTips(135));
    DropToasts();
    ASSERT_TRUE(Click(puzzles->taskList->GetChildAt(0)->asCom()->GetChild("getBtn")));
    EXPECT_TRUE(PlayerManager::Instance().isShowGet);
    // Sent was not read after the first click, so this one claim covers both clicks: the refused
    // row sent nothing.
    auto claims = Only<ACTIVE_CS_PUZZLE_VIDEO_PROTO>(Sent());
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].id(), 1);
}

}  // namespace
}  // namespace diceboard::gametest
