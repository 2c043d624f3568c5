/*
 * Pins down the helpers that turn table rows, amounts and times into display text, and the one
 * that sends a message. The tests run in the AppWorld fixture, which supplies fresh tables, a
 * manual clock and English outside review mode. Tests that need something else change the shared
 * GameManager or the clock, so the order of the steps inside a test matters. The last test uses a
 * real local server and polls for its results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AppWorld.h"
#include "common/Hex.h"
#include "messages/FRAME.h"
#include "net/WebSocket.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "game/CommonHelper.h"

namespace diceboard {
namespace {

using apptest::AppWorld;

TipsTableDB Tip(int key, std::string text) {
    TipsTableDB row;
    row.set_key(key);
    row.set_text(std::move(text));
    return row;
}

OrderAdNumDB Step(int condition) {
    OrderAdNumDB row;
    row.set_condition(condition);
    return row;
}

class CommonHelperTest : public AppWorld {};

TEST_F(CommonHelperTest, GetTipsTakesTheFirstRowOfTheKey) {
    // Key 5 stands twice and after key 7, so the test shows both that the first match in table
    // order wins and that the rows need not be sorted. An unknown key gives an empty text.
    Table<TipsTableDBWrap>("TipsTableDB",
                           std::vector{Tip(7, "other"), Tip(5, "first"), Tip(5, "second")});
    EXPECT_EQ(CommonHelper::GetTips(5), "first");
    EXPECT_EQ(CommonHelper::GetTips(7), "other");
    EXPECT_EQ(CommonHelper::GetTips(6), "");
}

TEST_F(CommonHelperTest, MoneyIsPlainInReviewModeAndCurrencyOtherwise) {
    // Review mode prints the stored integer as it is, sign included; otherwise the amount is in
    // hundredths, so 250 becomes 2.50.
    SetReview(true);
    EXPECT_EQ(CommonHelper::MoneyNormal(250, false), "250");
    EXPECT_EQ(CommonHelper::MoneyNormal(-7, false), "-7");
    SetReview(false);
    EXPECT_EQ(CommonHelper::MoneyNormal(250, false), "$ 2.50");
    EXPECT_EQ(CommonHelper::MoneyNormal(250, true), "$ 2.50");
    EXPECT_EQ(CommonHelper::MoneyNormal(0, false), "$ 0.00");

    struct Case {
        LangEnum lang;
        int cents;
        std::string text;
    };
    // Languages differ in symbol, side, separators and decimals. RU and PH show whole units, so
    // 250 is 2.50 and is rounded up to 3, while ID groups with points: 12345600 is 123456 units,
    // shown as 123.456. The MX amount is 123456.78, which seven digits turn into 123456.8.
    const Case cases[] = {
        {LangEnum::RU, 123400, "1 234 ₽"},
        {LangEnum::PH, 123400, "₱ 1,234"},
        {LangEnum::PH, 250, "₱ 3"},
        {LangEnum::ID, 12345600, "Rp 123.456"},
        {LangEnum::BR, 250, "R$ 2.50"},
        {LangEnum::JP, 99, "￥ 0.99"},
        {LangEnum::MX, 12345678, "$ 123,456.80"},  // single precision keeps 7 digits
    };
    for (const auto& c : cases) {
        GameManager::LangCode = c.lang;
        // The format is set up again after each change of LangCode, as the fixture does, so that
        // the texts follow the new language.
        GameManager::Instance().FormatNumInfo();
        EXPECT_EQ(CommonHelper::MoneyNormal(c.cents, false), c.text) << ToString(c.lang);
    }
}

TEST_F(CommonHelperTest, DiamondsAndGold) {
    // One shown unit is 10000 stored ones, rounded to two decimals: 12345 is 1.2345 and gives
    // 1.23, 12355 is 1.2355 and gives 1.24. Negative amounts show as zero, in review mode as well.
    EXPECT_EQ(CommonHelper::DiamText(-5, false), "0.00");
    EXPECT_EQ(CommonHelper::DiamText(12345, false), "1.23");
    EXPECT_EQ(CommonHelper::DiamText(12355, false), "1.24");
    EXPECT_EQ(CommonHelper::DiamText(12345, true), "1.23元");
    SetReview(true);
    EXPECT_EQ(CommonHelper::DiamText(12345, false), "12345");
    EXPECT_EQ(CommonHelper::DiamText(-5, false), "0");

    struct Case {
        int gold;
        std::string text;
    };
    // From 1000 on the amount is cut to whole thousands and the decimal is a fixed 0: 1999 gives
    // 1.0K, not 2.0K. There is no larger unit, so a million reads 1000.0K.
    const Case cases[] = {{-3, "0"},      {0, "0"},           {999, "999"},
                          {1000, "1.0K"}, {1500, "1.0K"},     {1999, "1.0K"},
                          {2000, "2.0K"}, {999999, "999.0K"}, {1000000, "1000.0K"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CommonHelper::GoldText(c.gold), c.text) << c.gold;
    }
    EXPECT_EQ(CommonHelper::N2S(-42), "-42");
}

TEST_F(CommonHelperTest, RewardMaxTakesTheCeilingOfTheAmount) {
    EXPECT_EQ(CommonHelper::RewardMax(500), 0);  // no rows
    Table<OrderAdNumDBWrap>("OrderAdNumDB", std::vector{Step(1), Step(5), Step(10), Step(50)});
    struct Case {
        int cents;
        int ceiling;
    };
    // The result is the first step above the whole units of the amount. 499 cents is 4 units and
    // gives 5; 500 cents is 5 units, which is not below 5, and gives 10. From 50 units on no step
    // is higher and the last one stays.
    const Case cases[] = {{0, 1},    {99, 1},    {100, 5},   {300, 5},    {499, 5},
                          {500, 10}, {4999, 50}, {5000, 50}, {99999, 50}, {-500, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(CommonHelper::RewardMax(c.cents), c.ceiling) << c.cents;
    }
}

TEST_F(CommonHelperTest, CountdownsInEveryStyle) {
    struct Case {
        int seconds;
        const char* style;
        std::string text;
    };
    // 90061 seconds is one day, one hour, one minute and one second. Without a day field the day
    // goes into the hours, 24 + 1 = 25, and the hours may grow to three digits, as 360000 seconds
    // shows.
    const Case cases[] = {
        {90061, "dhms", "01d 01h 01m 01s"}, {90061, "hms", "25h 01m 01s"},
        {90061, "hm", "25h 01m"},           {90061, "", "25:01:01"},
        {90061, "DHMS", "25:01:01"},  // styles are compared exactly
        {59, "hms", "00h 00m 59s"},         {360000, "", "100:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonHelper::Int2Time(c.seconds, c.style, "Completed"), c.text)
            << c.seconds << " " << c.style;
    }
    // At zero or below, each style returns the given end text instead of a time.
    for (const char* style : {"dhms", "hms", "hm", ""}) {
        EXPECT_EQ(CommonHelper::Int2Time(0, style, "Completed"), "Completed") << style;
        EXPECT_EQ(CommonHelper::Int2Time(-1, style, "failed"), "failed") << style;
    }
    // 3700 seconds is 1 h 1 min 40 s. The short form drops the hour rather than counting it as 61
    // minutes.
    EXPECT_EQ(CommonHelper::SecondToHMS(3700, true), "01:40");
    EXPECT_EQ(CommonHelper::SecondToHMS(3700, false), "01:01:40");
    EXPECT_EQ(CommonHelper::SecondToHMS(0, false), "00:00:00");
}

TEST_F(CommonHelperTest, TimesReadThePlatformClock) {
    using namespace std::chrono;
    clock->SetUtcNow(system_clock::time_point{seconds{1700000000}});
    EXPECT_EQ(CommonHelper::TimeStamp(), 1700000000);

    // Zero counts as no time and gives an empty text, not a date in 1970.
    EXPECT_EQ(CommonHelper::ToTime(0, "yyyy-MM-dd"), "");
    const std::int64_t moment = 86400 + 13 * 3600 + 2 * 60 + 3;  // 1970-01-02 13:02:03 UTC
    EXPECT_EQ(CommonHelper::ToTime(moment, "yyyy-MM-dd HH:mm:ss"), "1970-01-02 13:02:03");
    // Single letters print without a leading zero, and h with tt uses the 12-hour clock, so 13:02
    // becomes 1:2 PM. In the next format the quoted word and the letter after the backslash are
    // copied as they stand.
    EXPECT_EQ(CommonHelper::ToTime(moment, "d/M/yy h:m tt"), "2/1/70 1:2 PM");
    EXPECT_EQ(CommonHelper::ToTime(moment, "dddd, MMMM dd 'at' HH\\h"),
              "Friday, January 02 at 13h");
    // ToTime adds the clock's offset: 13:02 UTC plus 8 hours is 21:02 on the same day.
    clock->SetUtcOffset(hours{8});
    EXPECT_EQ(CommonHelper::ToTime(moment, "MM-dd HH:mm"), "01-02 21:02");
}

TEST_F(CommonHelperTest, SendDataWithoutAConnectionSendsNothing) {
    GameManager::Instance().socket = nullptr;
    FRAME_CS_HEART_BEAT_PROTO beat;
    EXPECT_NO_THROW(CommonHelper::SendData(beat));
}

TEST_F(CommonHelperTest, SendDataGoesOutOnTheGameManagersConnection) {
    testing::TestServer server;
    server.SetScript(testing::WsScript().Expect(testing::FromHex("0d 01 a2 0f")));
    auto socket = std::make_shared<WebSocket>(server.WsUrl("/"));
    bool open = false;
    socket->OnOpen = [&] { open = true; };
    GameManager::Instance().socket = socket;
    socket->Connect();
    // The connection opens some time after Connect returns, so the test waits for OnOpen before it
    // sends.
    ASSERT_TRUE(testing::PollUntil([&] { return open; }));

    CommonHelper::SendData(FRAME_CS_HEART_BEAT_PROTO{});
    EXPECT_TRUE(testing::PollUntil([&] { return server.ClientMessages().size() == 1; }));
    EXPECT_TRUE(server.Failures().empty());
    // OnOpen refers to a local variable and GameManager outlives the test, so the socket is closed
    // and the shared pointer cleared before the locals go.
    socket->Close();
    GameManager::Instance().socket = nullptr;
}

}  // namespace
}  // namespace diceboard
