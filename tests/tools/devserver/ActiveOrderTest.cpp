// The cash-out order requests the main screen sends: the activity order's details are
// answered for a player, and only after the login.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "messages/ORDER.h"

namespace diceboard::devserver {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class ActiveOrderTest : public DevServerTest {};

TEST_F(ActiveOrderTest, TheActivityOrderIsAnsweredWithNoOrderRunning) {
    Start();
    NewPlayer();
    logLines.clear();
    Answers answer = Send(ORDER_CS_ACTIVE_INFO_PROTO{});
    ASSERT_EQ(answer.frames.size(), 1u);
    auto info = answer.One<ORDER_SC_ACTIVE_INFO_PROTO>();
    EXPECT_TRUE(info.HasStatus());
    EXPECT_EQ(info.status(), 0);
    EXPECT_EQ(info.expire(), 0);
    EXPECT_EQ(info.expire_status(), 0);
    EXPECT_THAT(logLines, IsEmpty());

    // Asked again, the same answer: nothing was placed in between.
    EXPECT_EQ(Send(ORDER_CS_ACTIVE_INFO_PROTO{}).One<ORDER_SC_ACTIVE_INFO_PROTO>().status(), 0);
}

TEST_F(ActiveOrderTest, BeforeALoginTheRequestIsNotServed) {
    Start();
    EXPECT_THAT(Send(ORDER_CS_ACTIVE_INFO_PROTO{}).frames, IsEmpty());
    EXPECT_THAT(logLines, ElementsAre(HasSubstr("message 8001 before a login is not served")));
}

}  // namespace
}  // namespace diceboard::devserver
