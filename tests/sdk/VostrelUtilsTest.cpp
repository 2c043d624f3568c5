/*
 * Drives the SDK's page events, configuration lookups and order calls, then checks what reached a
 * recording transport: method name, argument position and exact JSON text. Replies are fed in by
 * calling the callback manager directly, so a test controls when a configuration arrives. The
 * record grows until it is cleared, so tests clear it between steps whose calls must be told
 * apart.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sdk/SdkWorld.h"
#include "sdk/VostrelSDKUtils.h"

namespace diceboard {
namespace {

class VostrelUtilsTest : public testing::SdkWorld {
  protected:
    VostrelUtilsTest() : SdkWorld(true) {}

    // Takes the first argument of each recorded call of one method, so calls of other methods
    // since the last Clear do not disturb the comparison.
    std::vector<std::string> Sent(const std::string& method) {
        std::vector<std::string> out;
        for (auto& c : transport->CallsOf(method)) {
            out.push_back(testing::Text(c.args[0]));
        }
        return out;
    }

    VostrelPMaxUtils& pmax = VostrelPMaxUtils::getInstance();
};

TEST_F(VostrelUtilsTest, PageEventsAreImportantEvents) {
    auto& u = VostrelSDKUtils::getInstance();
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { u.stuffHomePageImpression(); }, "stuff_homepage"},
        {[&] { u.stuffRewardPageImpression(); }, "stuff_impression"},
        {[&] { u.stuffRewardPageRewardBtnClick(); }, "stuff_click"},
        {[&] { u.stuffRewardPageRewardSuccess(); }, "stuff_get_success"},
        {[&] { u.stuffRewardPageImpressionFree(); }, "stuff_impression_free"},
        {[&] { u.stuffRewardPageRewardBtnClickFree(); }, "stuff_click_free"},
        {[&] { u.stuffRewardPageRewardSuccessFree(); }, "stuff_get_success_free"},
    };
    for (auto& [call, name] : cases) {
        SCOPED_TRACE(name);
        // Without this, the count of 1 below would include the calls of earlier cases.
        transport->Clear();
        call();
        auto calls = transport->Calls();
        // Stops here on a wrong count, because the lines below index the first call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, "logEvent");
        EXPECT_EQ(testing::Text(calls[0].args[0]), name);
        // std::get throws if the argument holds another type, so this pins the type as well as the
        // value.
        EXPECT_EQ(std::get<bool>(calls[0].args[1]), true);
    }
}

TEST_F(VostrelUtilsTest, EmptyConfigListSendsNothingAndForgetsTheIds) {
    pmax.getAllConfig({1});
    transport->Clear();
    pmax.getAllConfig({});
    EXPECT_TRUE(transport->Calls().empty());
    EXPECT_TRUE(pmax.cashConfigIds.empty());
    // Nothing to ask for again either.
    EXPECT_EQ(pmax.getPMaxConfigById(1), nullptr);
    EXPECT_TRUE(transport->Calls().empty());
}

TEST_F(VostrelUtilsTest, MissingConfigurationIsAskedForAgainUntilItArrives) {
    pmax.init({3, 4});
    EXPECT_EQ(Sent("pMaxGetConfig"), std::vector<std::string>{R"({"conf_ids":[3,4]})"});
    transport->Clear();
    EXPECT_EQ(pmax.getPMaxConfigById(3), nullptr);
    // Looking up id 3 alone repeats the request for the whole remembered list, 3 and 4.
    EXPECT_EQ(Sent("pMaxGetConfig"), std::vector<std::string>{R"({"conf_ids":[3,4]})"});

    VostrelCallbackManager::getInstance().onPMaxConfig(
        R"([{"id":3,"condition":{"video":2,"online_time":60}},{"id":4}])");
    transport->Clear();
    auto item = pmax.getPMaxConfigById(3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->id, 3);
    EXPECT_EQ(pmax.getPMaxConditionVideo(3), 2);
    EXPECT_EQ(pmax.getPMaxConditionVideo(4), 0);  // no condition
    EXPECT_EQ(pmax.getPMaxCondition(4), nullptr);
    EXPECT_TRUE(transport->Calls().empty());
    EXPECT_EQ(pmax.getPMaxAllConfig().size(), 2u);
}

TEST_F(VostrelUtilsTest, OrderTextsAreExact) {
    pmax.getPMaxHistory();
    pmax.getPMaxHistoryByType("PIX");
    EXPECT_EQ(
        Sent("orderHistory"),
        (std::vector<std::string>{R"({"id":0,"type":null,"statue":null,"config_id":0,"all":1})",
                                  R"({"id":0,"type":"PIX","statue":null,"config_id":0,"all":0})"}));

    pmax.updateOrderState(12, "PIX");
    pmax.updateOrderListState({});
    pmax.updateOrderListState({{1, "a", std::nullopt}, {2, std::nullopt, "done"}});
    // Three updates, two messages: the empty list sends nothing. A single order still goes out as
    // an array of one, and absent texts become JSON null.
    EXPECT_EQ(Sent("updateOrderState"),
              (std::vector<std::string>{
                  R"([{"id":12,"type":"PIX","state":null}])",
                  R"([{"id":1,"type":"a","state":null},{"id":2,"type":null,"state":"done"}])"}));

    pmax.pMaxCreate(124, "5511999999999", "Ana");
    pmax.awsCreate(130, "a@example.com");
    auto create = transport->CallsOf("pMaxCreate");
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(std::get<std::int32_t>(create[0].args[0]), 124);
    // awsCreate goes out under the method name stuffCreate, with the mail text as its second
    // argument.
    auto stuff = transport->CallsOf("stuffCreate");
    ASSERT_EQ(stuff.size(), 1u);
    EXPECT_EQ(testing::Text(stuff[0].args[1]), "a@example.com");
}

}  // namespace
}  // namespace diceboard
