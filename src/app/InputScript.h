#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace diceboard::app {

// The stand-in for the touch screen: lines of commands, run one after another on
// the main thread, once per frame through Update():
//   wait SECONDS            pause the script for that many real seconds
//   waitfor PATH [SECONDS]  pause until the object at PATH is on screen, at most
//                           SECONDS (default 30); past that an error names the path
//   tap PATH                tap the object at PATH ("LoginUI,loginBtn", or a button of
//                           the engine's own boxes, "MessageBox,Buttons,Ok"); on a
//                           scene node with an enabled 2D collider (the board's
//                           "MainLayer,MapLayer,Map01,Safebox", a cell's event icon
//                           "MainLayer,MapLayer,Map01,gridRoot,1002,EventIcon,Icon"),
//                           a touch of the screen where the main camera shows the
//                           node's box: the engine's pointer goes down there for the
//                           next frame and the game's own touch handling takes it.
//                           Refused when the node is not active, off screen, or under
//                           a window where the finger would land
//   type PATH TEXT          type TEXT into the text input at PATH
//   dump                    print the visible windows and engine boxes, then the
//                           shown scene nodes with an enabled 2D collider, each by
//                           the path that taps it ("PATH collider")
//   quit                    end the run
// SECONDS is a plain decimal number from 0 to 3600 ("2", "0.5"). Paths are read by
// ScreenObject::Find. Blank lines and lines starting with '#' are skipped. A bad line
// or a path that finds nothing is logged (the line made terminal-safe) and the script
// goes on. Once the input has ended and every line has run, the script quits as
// "quit" does.
class InputScript {
  public:
    using Output = std::function<void(const std::string&)>;

    static constexpr double kMaxSeconds = 3600;
    static constexpr double kWaitForSeconds = 30;

    // `print` receives the dumps; `quit` runs on "quit" and at the end of the input.
    InputScript(Output print, std::function<void()> quit);

    // A line of the input; `number` (from 1) names it in messages, 0 for none.
    void Feed(std::string line, std::size_t number = 0);
    // A line too long to read: refused by its number, its bytes never shown; the
    // reader stops there.
    void FeedTooLong(std::size_t number, std::size_t limit);
    // The input has ended: once everything fed has run, the script quits.
    void EndOfInput();
    // Runs what is due; `now` is the real time in seconds.
    void Update(double now);
    // Nothing to run and nothing waited for: the script can take the next line.
    bool Idle() const;
    // "quit" has run, or the input ended and everything ran.
    bool ended() const { return ended_; }

    // A SECONDS value: a finite decimal from 0 to kMaxSeconds, nothing otherwise
    // (signs, exponents, hexadecimal, inf and nan are refused).
    static std::optional<double> ParseSeconds(std::string_view text);

  private:
    struct Pending {
        std::string line;
        std::size_t number = 0;
        bool tooLong = false;
        std::size_t limit = 0;
    };

    void Run(const Pending& pending);
    void Quit();
    bool Waiting() const;

    Output print_;
    std::function<void()> quit_;
    std::deque<Pending> pending_;
    double now_ = 0;
    double waitUntil_ = 0;
    // The path a waitfor waits on, empty when none.
    std::string waitForPath_;
    double waitForLimit_ = 0;
    double waitForUntil_ = 0;
    bool inputEnded_ = false;
    bool ended_ = false;
};

}  // namespace diceboard::app
