// The waits of the order step page over a real connection, with a feature window open so
// that the step page sits on the Top layer: each wait opens above the page that asked for
// it, a finger's second tap on the button meets the wait, and a second tap that reaches
// the button all the same leaves one wait, which goes with its one request.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CashOutWorld.h"
#include "app/ScreenObject.h"
#include "platform/uikit/UITextInput.h"
#include "ui/LayerManager.h"
#include "windows/features/UITask.h"

namespace diceboard::gametest {
namespace {

using SentList = std::vector<std::pair<std::int64_t, sproto::Bytes>>;

ORDER_SC_ACTIVE_INFO_PROTO ActiveInfo(int status) {
    ORDER_SC_ACTIVE_INFO_PROTO info;
    info.set_status(status);
    info.set_video(0);
    info.set_video_ask(0);
    info.set_ask_day(2);
    return info;
}

class CashWaitTest : public CashOutWorld {
  protected:
    CashWaitTest() {
        ORDER_SC_ACTIVE_PROTO active;
        active.set_status(2);
        active.set_active_money(10);
        Send<ORDER_SC_ACTIVE_PROTO>([&](auto& m) { m = active; });
        // The first activity record of a run is only stored.
        Send<ORDER_SC_ACTIVE_INFO_PROTO>([](auto& m) { m = ActiveInfo(1); });
    }

    static std::string CoveringWindow(const std::shared_ptr<platform::uikit::UIObject>& object) {
        app::ScreenObject target;
        target.ui = object;
        return target.CoveringWindow();
    }
    // A finger's tap: refused when another window lies over the object's centre.
    static bool FingerTap(const std::shared_ptr<platform::uikit::UIObject>& object) {
        return CoveringWindow(object).empty() && Click(object);
    }

    // The windows of that name on any layer, recorded or not.
    static std::vector<std::shared_ptr<platform::uikit::UIObject>> OnScreen(const std::string& name) {
        std::vector<std::shared_ptr<platform::uikit::UIObject>> out;
        for (LayerEnum layer : {LayerEnum::BackGround, LayerEnum::Panel, LayerEnum::Tips,
                                LayerEnum::Top, LayerEnum::TopSlefDispose}) {
            auto container = LayerManager::Instance().GetLayer(layer);
            for (int i = 0; container && i < container->numChildren(); ++i) {
                auto child = container->GetChildAt(i);
                if (child->resourceName() == name && !child->isDisposed()) {
                    out.push_back(child);
                }
            }
        }
        return out;
    }
    // Drawn above: later among the layer's children.
    static int IndexOn(LayerEnum layer, const std::shared_ptr<platform::uikit::UIObject>& object) {
        auto container = LayerManager::Instance().GetLayer(layer);
        for (int i = 0; container && i < container->numChildren(); ++i) {
            if (container->GetChildAt(i) == object) {
                return i;
            }
        }
        return -1;
    }

  public:
    // The step page of an order, as the server's answer to the request for it opens it.
    std::shared_ptr<UICashStep> RegularOrder(const ORDER_SC_GET_PROTO& order) {
        answers->On<ORDER_CS_GET_PROTO>(order);
        ORDER_CS_GET_PROTO get;
        get.set_mold(order.mold());
        get.set_money(order.money());
        CommonHelper::SendData(get);
        EXPECT_TRUE(Until([] { return Step() != nullptr; }));
        return Step();
    }
    std::shared_ptr<UICashStep> CashTenOrder() {
        answers->On<ORDER_CS_ACTIVE_INFO_PROTO>(ActiveInfo(0));
        CommonHelper::SendData(ORDER_CS_ACTIVE_INFO_PROTO{});
        EXPECT_TRUE(Until([] { return Step() != nullptr; }));
        return Step();
    }
};

TEST_F(CashWaitTest, EachWaitOpensAboveTheStepPageAndASecondTapLeavesOneWaitAndOneRequest) {
    using Button = std::shared_ptr<platform::uikit::UIObject>;
    struct Case {
        const char* what;
        std::function<std::shared_ptr<UICashStep>(CashWaitTest&)> open;
        // Up to the button that starts the wait; returns that button.
        std::function<Button(UICashStep&)> ready;
        const char* wait;
        std::function<void(const SentList&)> check;
    };
    const Case cases[] = {
        {"the account confirmed for the order's placing",
         [](CashWaitTest& t) { return t.RegularOrder(Order(1, 1, 0, 0, 0, 2, 2)); },
         [](UICashStep& step) -> Button {
             auto& page = *step.stepCom;
             EXPECT_TRUE(Click(page.s003->self));
             page.s201->set_text("ann@example.com");
             page.s202->set_text("ann@example.com");
             return page.s203->self;
         },
         "RedeemLoading",
         [](const SentList& sent) { EXPECT_EQ(Only<ORDER_CS_PLACE_PROTO>(sent).size(), 1u); }},
        {"stage 1 lapsed, redeemed again",
         [](CashWaitTest& t) { return t.RegularOrder(Order(1, 10, 1, 0, 1)); },
         [](UICashStep& step) -> Button { return step.stepCom->s402->self; },
         "Hourglass",
         [](const SentList& sent) {
             EXPECT_EQ(Only<ORDER_CS_REDEEM_AGAIN_PROTO>(sent).size(), 1u);
         }},
        {"stage 2 lapsed, redeemed again",
         [](CashWaitTest& t) { return t.RegularOrder(Order(2, 10, 2, 0, 1)); },
         [](UICashStep& step) -> Button { return step.stepCom->s602->self; },
         "Hourglass",
         [](const SentList& sent) {
             EXPECT_EQ(Only<ORDER_CS_REDEEM_AGAIN_PROTO>(sent).size(), 1u);
         }},
        {"the cash-ten order redeemed",
         [](CashWaitTest& t) { return t.CashTenOrder(); },
         [](UICashStep& step) -> Button { return step.stepCom->s003->self; },
         "RedeemLoading",
         [](const SentList& sent) {
             EXPECT_EQ(Only<ORDER_CS_ACTIVE_REDEEM_PROTO>(sent).size(), 1u);
             EXPECT_EQ(Only<ORDER_CS_LIST_PROTO>(sent).size(), 1u);
         }},
    };
    auto task = UITask::Open();
    ASSERT_NE(task, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto step = c.open(*this);
        ASSERT_NE(step, nullptr);
        ASSERT_EQ(step->layer, LayerEnum::Top) << "the step page opens over the task window";
        Sent();
        auto button = c.ready(*step);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(CoveringWindow(button), "");

        ASSERT_TRUE(FingerTap(button));
        auto wait = PanelManager::Instance().GetFUI(c.wait);
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->layer, LayerEnum::Top);
        EXPECT_GT(IndexOn(LayerEnum::Top, wait->NodeGO), IndexOn(LayerEnum::Top, step->NodeGO));
        EXPECT_EQ(CoveringWindow(button), c.wait) << "the wait lies over the button";
        EXPECT_FALSE(FingerTap(button));
        // A tap that reached the button before the wait was drawn.
        EXPECT_TRUE(Click(button));
        EXPECT_EQ(OnScreen(c.wait).size(), 1u);
        EXPECT_NE(PanelManager::Instance().GetFUI(c.wait), nullptr);

        ASSERT_TRUE(FramesUntil([&] { return PanelManager::Instance().GetFUI(c.wait) == nullptr; }));
        Tick(3);
        EXPECT_TRUE(OnScreen(c.wait).empty()) << "no wait stays behind";
        c.check(Sent());
        if (auto left = Step()) {
            left->RemoveSelf();
        }
        if (auto box = Box()) {
            box->RemoveSelf();
        }
        DropToasts();
    }
    EXPECT_EQ(PanelManager::Instance().GetFUI("Task"), task);
}

// The success box sits above every layer; the hourglass its confirm opens belongs to the
// step page and opens above it.
TEST_F(CashWaitTest, TheSuccessBoxsHourglassOpensAboveTheStepPageOverTheTaskWindow) {
    ASSERT_NE(UITask::Open(), nullptr);
    auto step = RegularOrder(Order(1, 5, 1, 0, 2));
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->layer, LayerEnum::Top);
    auto box = Box();
    ASSERT_NE(box, nullptr);
    Sent();
    ASSERT_TRUE(Click(box->box->confirmBtn->self));
    auto glass = PanelManager::Instance().GetFUI("Hourglass");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->layer, LayerEnum::Top);
    EXPECT_GT(IndexOn(LayerEnum::Top, glass->NodeGO), IndexOn(LayerEnum::Top, step->NodeGO));
    EXPECT_EQ(CoveringWindow(step->stepCom->closeBtn->self), "Hourglass");
    ASSERT_TRUE(FramesUntil([] { return PanelManager::Instance().GetFUI("Hourglass") == nullptr; }));
    EXPECT_TRUE(OnScreen("Hourglass").empty());
    EXPECT_EQ(Only<ORDER_CS_UP_ORDER_PROTO>(Sent()).size(), 1u);
}

}  // namespace
}  // namespace diceboard::gametest
