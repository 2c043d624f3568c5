#pragma once

// The client booted as the executable boots it, against a loopback test server that is
// the web host and the game server, logged in and brought to the main screen with the
// board drawn; frames run on a manual clock. Shared by the benchmarks and by the child
// program whose peak memory they report. The client's log is dropped; with
// DICEBOARD_BENCH_LOG set in the environment it goes to standard error.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/ManualClock.h"
#include "sproto/Writer.h"
#include "support/TestServer.h"

namespace diceboard::bench {

class MainScreen {
  public:
    static constexpr double kFrame = 1.0 / 60;

    MainScreen();
    ~MainScreen();
    MainScreen(const MainScreen&) = delete;
    MainScreen& operator=(const MainScreen&) = delete;

    // Boots, logs in and waits until the main screen takes input; false (with `error`
    // saying where it stopped) when it does not get there.
    bool Reach();
    const std::string& error() const { return error_; }
    // Stops the loopback server's threads; the client's connection is left as it is.
    void StopServer() { server_.reset(); }

    // Frames of `seconds` of game time each.
    void Frames(int n, double seconds = kFrame);
    // Frames until `done` holds; false after a wall-time safety limit.
    bool RunUntil(const std::function<bool()>& done, double seconds = kFrame);

    // The main screen takes taps: the game's input flag and the UI root both open.
    static bool InputOpen();

    // One board turn as the server answers a roll of `point`: a gold message for each
    // cell passed, then the dice result, handed to the connection; then frames of
    // `seconds` until the input is released. False when the turn does not end on its
    // cell with the input released; `frames` counts the frames it took.
    bool PlayTurn(int point, double seconds = kFrame, std::int64_t* frames = nullptr);
    // The server's answer to a roll of `point` from the pawn's cell: a gold message for
    // each cell passed, then the dice result; `cell` is set to the cell it ends on.
    // Needs the main screen reached.
    std::vector<sproto::Bytes> RollAnswer(int point, int& cell);
    // The loopback server keeps no more client messages (for long runs).
    void ForgetClientMessages() { server_->KeepClientMessages(false); }

  private:
    bool Fail(std::string where);

    std::shared_ptr<platform::app::ManualClock> clock_;
    std::filesystem::path dir_;
    std::unique_ptr<diceboard::testing::TestServer> server_;
    std::mutex logMutex_;  // the log may be written from the network threads
    std::string lastError_;  // the last error line logged, for `error`
    std::string error_;
    int gold_ = 5000;
};

}  // namespace diceboard::bench
