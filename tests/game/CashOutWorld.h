#pragma once

// The cash-out windows over a real connection to the loopback test server: the main
// screen of MainWorld with the ENAddition package, stored settings of the test's own,
// and a server that answers each request kind with the messages queued for it.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackLink.h"
#include "MainWorld.h"
#include "QueuedAnswers.h"
#include "messages/FRAME.h"
#include "messages/KORVAN.h"
#include "messages/ORDER.h"
#include "net/Frame.h"
#include "net/WebSocket.h"
#include "platform/core/Log.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Transition.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "ui/PanelManager.h"
#include "ui/UIPackageManager.h"
#include "windows/cashout/UICashMore.h"
#include "windows/cashout/UICashStep.h"
#include "windows/common/UIBox.h"
#include "windows/common/UITips.h"

namespace diceboard::gametest {

class CashOutWorld : public MainWorld {
  protected:
    static constexpr const char* kAccountKey = "Address-s201";

    CashOutWorld() {
        auto file = std::filesystem::path(DICEBOARD_ASSET_ROOT) /
                    "Assets/Res/UI/ENAddition/ENAddition_fui.bytes";
        auto loaded = platform::uikit::UIPackage::AddPackageFile(file);
        EXPECT_NE(loaded, nullptr);
        UIPackageManager::Instance().packages["ENAddition"] = loaded;
        platform::settings::StoredSettings::Instance().Open(root_ / "settings.dat");

        server.SetScript(diceboard::testing::WsScript().ThenAnswer(
            [answers = answers](std::span<const std::uint8_t> bytes) {
                return answers->Answer(bytes);
            }));
        auto& gm = GameManager::Instance();
        gm.socket = std::make_shared<WebSocket>(server.WsUrl());
        gm.socket->Connect();
        EXPECT_TRUE(
            diceboard::testing::PollUntil([&] { return gm.socket->state() == WebSocket::Open; }));

        SendMap(1, 1, 2, 1, 12);
        PlayerManager::Instance().Data->PP = 1000;
        OpenMain();
        Sent();  // the main screen's own requests
    }
    ~CashOutWorld() override {
        GameManager::Instance().CloseSocket();
        diceboard::testing::PollUntil([&] { return server.EndedConnections() == 1; });
        GameManager::Instance().socket = nullptr;
        UIPackageManager::Instance().packages.erase("ENAddition");
    }

    // The client messages the server has received since the last call, once a marker
    // sent after the steps under test has arrived.
    std::vector<std::pair<std::int64_t, sproto::Bytes>> Sent() {
        CommonHelper::SendData(KORVAN_CS_GUIDE_PROTO{});
        const auto marker = IdOf<KORVAN_CS_GUIDE_PROTO>();
        std::vector<std::pair<std::int64_t, sproto::Bytes>> out;
        EXPECT_TRUE(diceboard::testing::PollUntil([&] {
            out.clear();
            const auto messages = server.ClientMessages();
            for (std::size_t i = seen_; i < messages.size(); ++i) {
                out.push_back(LoopbackLink::Decode(messages[i]));
            }
            return !out.empty() && out.back().first == marker;
        }));
        seen_ += out.size();
        std::erase_if(out, [](const auto& m) {
            return m.first == IdOf<KORVAN_CS_GUIDE_PROTO>() ||
                   m.first == IdOf<FRAME_CS_HEART_BEAT_PROTO>();
        });
        return out;
    }
    std::vector<std::int64_t> SentIds() {
        std::vector<std::int64_t> ids;
        for (const auto& [id, body] : Sent()) {
            ids.push_back(id);
        }
        return ids;
    }
    template <class T>
    static std::vector<T> Only(const std::vector<std::pair<std::int64_t, sproto::Bytes>>& sent) {
        std::vector<T> out;
        for (const auto& [id, body] : sent) {
            if (id == IdOf<T>()) {
                out.emplace_back(std::span<const std::uint8_t>(body));
            }
        }
        return out;
    }

    // Whole seconds of quarter-second frames; the connection's answers are handled in
    // between, so what the server sends on a request is in before the next second.
    void Tick(int seconds) {
        for (int i = 0; i < 4 * seconds; ++i) {
            diceboard::testing::PollIdle();
            platform::app::StepFrames(app(), *clock, 1, 0.25);
        }
        diceboard::testing::PollIdle();
    }
    // Quarter-second frames until `done` holds after one; false past `seconds`.
    bool FramesUntil(const std::function<bool()>& done, int seconds = 10) {
        for (int i = 0; i < 4 * seconds; ++i) {
            diceboard::testing::PollIdle();
            platform::app::StepFrames(app(), *clock, 1, 0.25);
            if (done()) {
                return true;
            }
        }
        return done();
    }
    // Waits, without game time passing, for the server's answers to be handled.
    static bool Until(const std::function<bool()>& done) {
        return diceboard::testing::PollUntil(done);
    }

    template <class T>
    static std::shared_ptr<T> Window(std::string_view name) {
        return std::dynamic_pointer_cast<T>(PanelManager::Instance().GetFUI(name));
    }
    static std::shared_ptr<UICashStep> Step() { return Window<UICashStep>("CashStep"); }
    static int StepPage() {
        auto step = Step();
        return step && step->stepCom ? step->stepCom->ctrl->selectedIndex() : -1;
    }
    static std::shared_ptr<UIBox> Box() { return Window<UIBox>("Box"); }
    static std::string Toast() {
        auto toasts = Toasts();
        return toasts.empty() ? std::string() : toasts.back();
    }
    // No toast on screen or waiting, without game time passing.
    static void DropToasts() {
        auto tips = UITips::Instance();
        tips->tipsData.clear();
        if (tips->curAni) {
            tips->curAni->Stop();
        }
    }
    static std::string Stored(std::string_view key) {
        return platform::settings::StoredSettings::Instance().GetString(key);
    }

    static ORDER_SC_GET_PROTO Order(int mold, int money, int status, int expire, int expireStatus,
                                    int video = 0, int videoAsk = 0) {
        ORDER_SC_GET_PROTO order;
        order.set_mold(mold);
        order.set_money(money);
        order.set_status(status);
        order.set_expire(expire);
        order.set_queue(7);
        order.set_video(video);
        order.set_video_ask(videoAsk);
        order.set_expire_status(expireStatus);
        order.set_ask_day(3);
        return order;
    }

    platform::LogCapture log;
    std::shared_ptr<QueuedAnswers> answers = std::make_shared<QueuedAnswers>();
    diceboard::testing::TestServer server;

  private:
    std::size_t seen_ = 0;
};

}  // namespace diceboard::gametest
