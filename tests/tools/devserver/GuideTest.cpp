// The dev server's tutorial: a new player gets the first step with the login, each
// reported step brings the next (a step shown by another row's target is reported with
// that row's key), the last one a step without a row, and the next login no step; and
// the cross-promotion page: the web host's replies and the client's reports of it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServerFixture.h"
#include "WebHostReplies.h"
#include "messages/PLAYERINFO.h"

namespace diceboard::devserver {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// `mainId` names the row whose target the step shows. Row(5, 3) is step 5 pointing at step 3's
// target, and so it is reported with key 3.
GuideDB Row(int key, int mainId) {
    GuideDB row;
    row.set_id(key);
    row.set_key(key);
    row.set_mainId(mainId);
    return row;
}

// The server starts in the constructor, once the tables are filled, so a test begins directly with
// NewPlayer.
class GuideServerTest : public DevServerTest {
  protected:
    GuideServerTest() {
        tables.maps = MapRows(1, {kStartCell, kGoldCell, kGoldCell});
        // As the sample table: step 5 shows step 3's target.
        tables.guides = {Row(1, 1), Row(2, 2), Row(3, 3), Row(5, 3), Row(6, 6)};
        Start();
    }
    // Reports on the fixture's own connection, so the player has to be logged in there first.
    Answers Done(int key) {
        KORVAN_CS_GUIDE_PROTO done;
        done.set_guide(key);
        return Send(done);
    }
    // The step numbers in the order sent; an empty list means that the answer held no tutorial
    // message.
    static std::vector<int> Steps(const Answers& answers) {
        std::vector<int> steps;
        for (const auto& m : answers.All<KORVAN_SC_GUIDE_PROTO>()) {
            steps.push_back(m.guide());
        }
        return steps;
    }
    // Logs in the default account of NewPlayer again, on the same connection.
    Answers Login() {
        LOGIN_CS_PROTO login;
        login.set_openid("p1");
        return Send(login);
    }
};

TEST_F(GuideServerTest, ASeasonedAccountStartsPastTheTutorial) {
    EXPECT_THAT(Steps(NewPlayer("p1")), ElementsAre(1));
    GameServer::Connection other;
    // The prefix is taken from the rules, so the test follows a change of its value.
    EXPECT_THAT(Steps(NewPlayer(other, std::string(rules.seasonedPrefix) + "ann")), IsEmpty());
}

TEST_F(GuideServerTest, ANewPlayerGetsTheFirstStepAndEachReportBringsTheNext) {
    EXPECT_THAT(Steps(NewPlayer()), ElementsAre(1));
    EXPECT_THAT(Steps(Done(1)), ElementsAre(2));
    EXPECT_THAT(Steps(Done(2)), ElementsAre(3));
    // There is no row 4, so the step after 3 is 5.
    EXPECT_THAT(Steps(Done(3)), ElementsAre(5));
    logLines.clear();
    EXPECT_THAT(Steps(Done(3)), ElementsAre(6)) << "step 5 is reported with its target's key";
    EXPECT_THAT(logLines, ElementsAre("p1 finishes tutorial step 5"));
    // The last key is 6, so the closing step is 7, one past it. It is sent once, to end the
    // tutorial; after that neither a login nor a report of 7 brings a step.
    EXPECT_THAT(Steps(Done(6)), ElementsAre(7)) << "past the last row: the tutorial ends";
    EXPECT_EQ(Player().guideStep, 7);
    EXPECT_THAT(Steps(Login()), IsEmpty());
    EXPECT_THAT(Steps(Done(7)), IsEmpty());
}

TEST_F(GuideServerTest, AReportOfAnotherStepIsLoggedAndChangesNothing) {
    NewPlayer();
    logLines.clear();
    Done(1);
    EXPECT_THAT(logLines, ElementsAre("p1 finishes tutorial step 1"));
    // The player is on step 2, so key 4 matches neither that step nor its target.
    EXPECT_THAT(Steps(Done(4)), IsEmpty());
    EXPECT_EQ(Player().guideStep, 2);
    EXPECT_THAT(Steps(Login()), ElementsAre(2)) << "a login sends the step the player is on";
    EXPECT_THAT(logLines, ElementsAre("p1 finishes tutorial step 1",
                                      "tutorial step 4 reported while on step 2", "p1 logs in"));
}

TEST(WebHostRepliesTest, TheFlagAndThePromotionHaveTheShapesTheClientReads) {
    // parse throws on malformed text, and a key that is absent reads as null, so either one fails
    // the test.
    auto flag = nlohmann::json::parse(WebHostReplies::IconAdFlag());
    EXPECT_EQ(flag["data"]["first_order"], 1);
    EXPECT_EQ(flag["data"]["video_limit"], 20);
    auto page = nlohmann::json::parse(WebHostReplies::LogoPage("http://127.0.0.1:9"));
    // Asserted rather than expected, because looking up a key in a JSON string or array would
    // throw.
    ASSERT_TRUE(page["logo"].is_object());
    EXPECT_EQ(page["logo"]["logo"], "http://127.0.0.1:9/promo.png");
    EXPECT_TRUE(page["logo"]["link"].is_string());
    EXPECT_EQ(page["logo"]["id"], "1");
}

TEST_F(DevServerTest, TheCrossPromotionPageReportsAreLoggedAndNotAnswered) {
    struct Case {
        const char* openid;
        int type;
        const char* line;
    };
    Start();
    // Types 1 and 2 are accepted and 3 is refused. The last case has a valid type but an account
    // without the "promo-" start, so there the account alone is the reason for the refusal.
    for (const Case& c : {
             Case{"promo-ann", 1, "promo-ann is shown promotion 1"},
             Case{"promo-bob", 2, "promo-bob taps promotion 1"},
             Case{"promo-cat", 3, "promotion report of type 3 refused"},
             Case{"ann", 1, "promotion report of ann, who is not shown promotions, refused"},
         }) {
        GameServer::Connection on;
        NewPlayer(on, c.openid);
        // Creating the player writes log lines too; clearing them leaves just the report's line to
        // compare.
        logLines.clear();
        PLAYERINFO_CS_LOGO_COUNT_PROTO report;
        report.set_ad_id(1);
        report.set_imei("device-1");
        report.set_type(c.type);
        EXPECT_THAT(Send(on, report).frames, IsEmpty()) << c.line;
        EXPECT_THAT(logLines, ElementsAre(c.line));
    }
}

}  // namespace
}  // namespace diceboard::devserver
