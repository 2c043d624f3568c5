/*
 * Runs the client against a loopback server whose replies each test scripts, and gives the tests
 * helpers to step time, read what was sent and look into lists. A test stores packed replies by
 * request id; when the client sends a request, the server's thread unpacks it, looks up its id and
 * sends the stored frames back. The reply table is shared by the test's thread and the server's,
 * so a mutex guards it. Replies arrive in their own time, so a test has to wait for their effect
 * before checking it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "RewardWorld.h"
#include "game/activity/ActivityManager.h"
#include "game/activity/TaskManager.h"
#include "game/board/RewardFlow.h"
#include "messages/ACTIVITY.h"
#include "messages/MsgHeader.h"
#include "messages/TASK.h"
#include "net/Frame.h"
#include "net/WebSocket.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIList.h"
#include "sproto/Pack.h"
#include "support/Poll.h"
#include "support/TestServer.h"

namespace diceboard::gametest {

// The server's side as a test plays it: what to answer to each kind of client message,
// read on the server's thread.
class ScriptedAnswers {
  public:
    // A second call for the same request replaces the first set. The replies are not used up: each
    // later request of that kind gets the same frames again, in the order given here. Packing
    // happens before the lock is taken, so the server's thread waits only for the move into the
    // map.
    template <class Request>
    void On(std::vector<std::shared_ptr<sproto::SprotoRecord>> replies) {
        std::vector<::diceboard::testing::ByteString> frames;
        for (const auto& reply : replies) {
            frames.push_back(PackSproto(*reply));
        }
        std::lock_guard lock(mutex_);
        answers_[IdOf<Request>()] = std::move(frames);
    }
    // A request with no script gets an empty list, so the server stays silent. The frames are
    // returned as a copy, so they stay valid after the lock is released even if On() replaces the
    // entry.
    std::vector<::diceboard::testing::ByteString> Answer(std::span<const std::uint8_t> bytes) {
        // The header reads through a span, so the unpacked bytes need a named variable that
        // outlives it.
        sproto::Bytes plain = sproto::Unpack(bytes);
        const auto id = MsgHeader{std::span<const std::uint8_t>(plain)}.msgId();
        std::lock_guard lock(mutex_);
        auto found = answers_.find(id);
        return found == answers_.end() ? std::vector<::diceboard::testing::ByteString>{}
                                       : found->second;
    }

  private:
    std::mutex mutex_;
    std::map<std::int64_t, std::vector<::diceboard::testing::ByteString>> answers_;
};

// Returns the base record type, so replies of different message types fit into one list for On().
template <class T, class Fill>
std::shared_ptr<sproto::SprotoRecord> Reply(Fill fill) {
    auto message = std::make_shared<T>();
    fill(*message);
    return message;
}

// Without a name the row is called after its id, so TaskRow(7, ...) gives "task 7" and rows stay
// distinct on screen.
inline TaskDB TaskRow(int id, int type, int num, int reward, std::string name = "") {
    TaskDB row;
    row.set_id(id);
    row.set_type(type);
    row.set_num(num);
    row.set_reward(reward);
    row.set_name(name.empty() ? "task " + std::to_string(id) : std::move(name));
    return row;
}

inline ActivityTaskDB AimRow(int id, int day, int type, int num, int fraction, int money) {
    ActivityTaskDB row;
    row.set_id(id);
    row.set_day(day);
    row.set_type(type);
    row.set_num(num);
    row.set_fraction(fraction);
    row.set_money(money);
    row.set_name("aim " + std::to_string(id));
    return row;
}

// The reward world with the feature windows' packages, texts and video placements, the
// task and activity managers started, and the game manager's connection open to a test
// server that answers what the test scripts.
class FeatureWorld : public RewardWorld {
  protected:
    FeatureWorld() {
        auto cash = std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / "Cash" / "Cash_fui.bytes";
        EXPECT_NE(platform::uikit::UIPackage::AddPackageFile(cash), nullptr);
        Tips({{5, "Reward {0}  x{1}"},
              {6, "+{0} gold  x{1}"},
              {7, "{0}  x{1}"},
              {71, "Finish tasks to fill the cash bar"},
              {79, "Opens on day {0}"},
              {80, "+{0} points"},
              {89, "Come back tomorrow for day {0}"},
              {128, "No video right now. Please try again later."},
              {144, "Claim more daily tasks to open this box"},
              {152, "+{0}"},
              {175, "Reach {0} to cash out"},
              {178, "Cash is on its way"}});
        std::vector<std::pair<int, int>> places;
        for (int id : {1, 25, 27, 28, 29, 47, 48, 50, 51, 53}) {
            places.emplace_back(id, 0);
        }
        Places(places);
        // The managers are singletons and live on between tests, so the last test's activity data
        // is dropped before Init() runs.
        ActivityManager::Instance().Data = nullptr;
        TaskManager::Instance().Init();
        ActivityManager::Instance().Init();
        RewardFlow::Instance().Init();  // as the mini-game manager starts it

        server = std::make_unique<::diceboard::testing::TestServer>();
        // The lambda captures its own shared pointer to the answers and not the fixture, so the
        // table lives as long as the server's script does. The member has its initial value before
        // this body starts, so it is never null here.
        server->SetScript(::diceboard::testing::WsScript().ThenAnswer(
            [answers = answers](std::span<const std::uint8_t> bytes) {
                return answers->Answer(bytes);
            }));
        auto socket = std::make_shared<WebSocket>(server->WsUrl("/"));
        GameManager::Instance().socket = socket;
        socket->Connect();
        // Connecting takes place in the background; without this wait a test could send before the
        // socket is open. It is an EXPECT because an ASSERT cannot be used in a constructor.
        EXPECT_TRUE(
            ::diceboard::testing::PollUntil([&] { return socket->state() == WebSocket::Open; }));
    }

    // This body runs before the members and the base world are destroyed, so the countdown stops
    // while what it may use still exists. Data may be null when a test has cleared it.
    ~FeatureWorld() override {
        if (ActivityManager::Instance().Data) {
            ActivityManager::Instance().Data->StopCountdown();
        }
    }

    // Whole seconds of frames of a quarter second, so the timers tick exactly.
    void Seconds(int n) { platform::app::StepFrames(app(), *clock, 4 * n, 0.25); }

    // What the server received since the last call.
    std::vector<SentFrame> Fresh() {
        // `seen_` is the number of frames handed out before. With 3 seen and 5 received, the last
        // two are returned and `seen_` becomes 5; with nothing new the result is empty.
        auto all = ReceivedSoFar();
        std::vector<SentFrame> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    static std::vector<std::int64_t> Ids(const std::vector<SentFrame>& frames) {
        std::vector<std::int64_t> ids;
        for (const auto& f : frames) {
            ids.push_back(f.id);
        }
        return ids;
    }
    // Lets the server's answers in until the condition holds.
    static bool Until(const std::function<bool()>& done) {
        return ::diceboard::testing::PollUntil(done);
    }

    // Item `i` of a list and a child of it by name.
    static std::shared_ptr<platform::uikit::UIComponent> Item(
        const std::shared_ptr<platform::uikit::UIList>& list, int i) {
        // A missing child gives null, so a caller can test for it instead of crashing.
        auto child = list->GetChildAt(i);
        return child ? child->asCom() : nullptr;
    }
    // Null at any step, whether no item, no "getBtn" or a child that is no button, comes out as
    // null.
    static std::shared_ptr<platform::uikit::UIButton> ItemButton(
        const std::shared_ptr<platform::uikit::UIList>& list, int i) {
        auto item = Item(list, i);
        auto button = item ? item->GetChild("getBtn") : nullptr;
        return button ? button->asButton() : nullptr;
    }
    static int Page(const std::shared_ptr<platform::uikit::UIComponent>& com,
                    const char* controller = "ctrl") {
        // A missing component or controller gives -1, so a check for page 0 fails visibly and does
        // not pass by accident.
        auto ctrl = com ? com->GetController(controller) : nullptr;
        return ctrl ? ctrl->selectedIndex() : -1;
    }
    static bool IsOpen(const char* name) {
        return PanelManager::Instance().GetFUI(name) != nullptr;
    }

    // Shared with the server's script, so replies can still be added or replaced once the
    // connection is open.
    std::shared_ptr<ScriptedAnswers> answers = std::make_shared<ScriptedAnswers>();

  private:
    std::size_t seen_ = 0;
};

}  // namespace diceboard::gametest
