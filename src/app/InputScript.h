#pragma once

#include <deque>
#include <functional>
#include <string>

namespace diceboard::app {

// The stand-in for the touch screen: lines of commands, run one after another on
// the main thread, once per frame through Update():
//   wait SECONDS      pause the script for that many real seconds
//   tap PATH          tap the object at a CommonHelper::GetTag path ("LoginUI,loginBtn")
//   type PATH TEXT    type TEXT into the text input at PATH
//   dump              print the visible window tree
//   quit              end the run
// Blank lines and lines starting with '#' are skipped. A bad line or a path that
// finds nothing is logged and the script goes on.
class InputScript {
  public:
    using Output = std::function<void(const std::string&)>;

    // `print` receives the dumps; `quit` runs on "quit".
    InputScript(Output print, std::function<void()> quit);

    void Feed(std::string line);
    // Runs what is due; `now` is the real time in seconds.
    void Update(double now);
    bool Idle() const { return pending_.empty() && now_ >= waitUntil_; }

  private:
    void Run(const std::string& line);

    Output print_;
    std::function<void()> quit_;
    std::deque<std::string> pending_;
    double now_ = 0;
    double waitUntil_ = 0;
};

}  // namespace diceboard::app
