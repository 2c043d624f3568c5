/*
 * Runs a small command script against the interface and the scene, on the time its caller passes
 * in. Feed only queues lines; Update takes them off in order and runs them until a wait holds the
 * queue, so one call may run several commands or none. A bad or refused command is logged and the
 * script goes on. The script ends through the quit command, or once the input has ended and both
 * queue and waits are done; after that, further lines and updates are ignored.
 */
#include "app/InputScript.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "app/ScreenObject.h"
#include "app/WindowDump.h"
#include "platform/core/Log.h"
#include "platform/scene/Button.h"
#include "platform/scene/Input.h"
#include "platform/scene/Screen.h"
#include "platform/uikit/UIRuntime.h"
#include "platform/uikit/UITextInput.h"

namespace diceboard::app {
namespace {

using platform::Log;

std::string Trim(const std::string& s) {
    std::size_t begin = s.find_first_not_of(" \t");
    // A blank line has to leave here, since substr would throw when given npos as its start.
    if (begin == std::string::npos) {
        return {};
    }
    std::size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

// Splits at white space, so a waitfor path cannot contain a space, while tap takes the whole rest
// of its line as the path.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(std::move(word));
    }
    return words;
}

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// Compares directly because std::isdigit is undefined for negative char values, which bytes above
// 0x7f can have.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A finger on the scene where the main camera shows the node's touch box: the engine's
// pointer goes down there for one frame and the game's own touch handling does the rest.
void TouchScene(const ScreenObject& target, const std::string& path) {
    auto refuse = [&path](std::string_view why) {
        Log::Errorf("[Input] tap refused at {} ({})", path, why);
    };
    if (target.TouchBox() == nullptr) {
        return refuse("neither a button nor an enabled 2D collider");
    }
    if (!target.node->activeInHierarchy()) {
        return refuse("not active");
    }
    auto screen = target.ScreenPoint();
    if (!screen) {
        return refuse("no main camera");
    }
    const auto width = static_cast<float>(platform::scene::Screen::width());
    const auto height = static_cast<float>(platform::scene::Screen::height());
    // Written as a negated range so that a NaN coordinate is refused too. The far edges are
    // outside: at width 800, x = 799.5 is accepted and 800 is not. A negative depth is refused as
    // well.
    if (!(screen->x >= 0 && screen->x < width && screen->y >= 0 && screen->y < height &&
          screen->z >= 0)) {
        return refuse(fmt::format("off screen at {:.0f},{:.0f}", screen->x, screen->y));
    }
    // A finger lands on the window over that point, not on the scene.
    if (std::string cover = target.CoveringWindow(); !cover.empty()) {
        return refuse("covered by " + cover);
    }
    platform::scene::Input::PressPointer(*screen, false);
}

}  // namespace

InputScript::InputScript(Output print, std::function<void()> quit)
    : print_(std::move(print)), quit_(std::move(quit)) {}

// The characters are checked by hand first because from_chars alone would also take a minus sign,
// "inf" or "nan".
std::optional<double> InputScript::ParseSeconds(std::string_view text) {
    // Digits with at most one '.', and a digit somewhere: "2", "0.5", "1.", ".25".
    std::size_t digits = 0;
    std::size_t dots = 0;
    for (char c : text) {
        if (IsDigit(c)) {
            ++digits;
        } else if (c == '.') {
            ++dots;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || dots > 1) {
        return std::nullopt;
    }
    // Leading zeros aside, more than four whole digits is past the limit; checked
    // first so that a long run of digits is never converted.
    std::size_t whole = text.find('.');
    std::string_view integer = text.substr(0, whole);
    // "007.5" has the integer part "007", which shrinks to "7". For "000" the search finds nothing
    // and returns npos, so min limits the cut to the whole length and leaves it empty.
    integer.remove_prefix(std::min(integer.find_first_not_of('0'), integer.size()));
    if (integer.size() > 4) {
        return std::nullopt;
    }
    double value = 0;
    // The fixed format takes no exponent, and from_chars ignores the locale, so '.' is the decimal
    // point everywhere.
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0) ||
        value > kMaxSeconds) {
        return std::nullopt;
    }
    return value;
}

// Only queues the command; it runs in a later Update or in EndOfInput. Numbers start at 1, which
// is how the first line is recognised.
void InputScript::Feed(std::string line, std::size_t number) {
    if (ended_) {
        return;
    }
    // An editor's byte-order mark at the start of the file is no part of the command.
    if (number == 1 && line.starts_with(kByteOrderMark)) {
        line.erase(0, kByteOrderMark.size());
    }
    line = Trim(line);
    if (line.empty() || line[0] == '#') {
        return;
    }
    pending_.push_back({std::move(line), number, false, 0});
}

void InputScript::FeedTooLong(std::size_t number, std::size_t limit) {
    if (ended_) {
        return;
    }
    // Queued rather than logged at once, so that the error appears after the commands before it
    // have run.
    pending_.push_back({{}, number, true, limit});
}

void InputScript::EndOfInput() {
    inputEnded_ = true;
    // Uses the last known time, so a script with nothing left to do quits right now instead of at
    // the next frame.
    Update(now_);
}

bool InputScript::Waiting() const {
    // The comparison is strict, so "wait 0" holds nothing, and "wait 2" run at time 10 ends with
    // the first Update at 12 or later.
    return now_ < waitUntil_ || !waitForPath_.empty();
}

bool InputScript::Idle() const {
    return pending_.empty() && !Waiting();
}

void InputScript::Update(double now) {
    now_ = now;
    if (ended_) {
        return;
    }
    auto pollWaitFor = [this] {
        if (waitForPath_.empty()) {
            return;
        }
        // Visibility is tested before the deadline, so an object that appears in the very update
        // where time runs out still counts as shown.
        if (ScreenObject::Find(waitForPath_).Visible()) {
            waitForPath_.clear();
        } else if (now_ >= waitForUntil_) {
            Log::Errorf("[Input] waitfor: nothing shown at {} after {} s", waitForPath_,
                        waitForLimit_);
            waitForPath_.clear();
        }
    };
    pollWaitFor();
    while (!pending_.empty() && !Waiting()) {
        // Moved out and removed before it runs, because a quit command clears the queue while Run
        // is still using this entry.
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        Run(next);
        // Without this return, a quit after the end of input could reach the check below and call
        // Quit a second time.
        if (ended_) {
            return;
        }
        // Polled again after the command, so a waitfor whose object is already shown lets the next
        // command run in the same update.
        pollWaitFor();
    }
    if (inputEnded_ && Idle()) {
        Quit();
    }
}

void InputScript::Quit() {
    pending_.clear();
    waitForPath_.clear();
    // Set before the callback, so that a call back into Feed or Update from there does nothing.
    ended_ = true;
    quit_();
}

void InputScript::Run(const Pending& pending) {
    if (pending.tooLong) {
        Log::Errorf("[Input] line {} is longer than {} bytes; it and the rest of the input "
                    "are not read",
                    pending.number, pending.limit);
        return;
    }
    const std::string& line = pending.line;
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::string rest;
    // Takes the remainder of the line whole, with its inner spaces, since tap paths and typed text
    // may need them.
    std::getline(in, rest);
    rest = Trim(rest);

    if (command == "wait") {
        auto seconds = ParseSeconds(rest);
        if (!seconds) {
            Log::Errorf("[Input] bad wait: {} (seconds: a decimal number from 0 to {})", line,
                        kMaxSeconds);
            return;
        }
        waitUntil_ = now_ + *seconds;
    } else if (command == "waitfor") {
        std::vector<std::string> words = Words(rest);
        // One word keeps this default. With two, an unreadable second word empties the value, and
        // the test below refuses the command.
        std::optional<double> seconds = kWaitForSeconds;
        if (words.size() == 2) {
            seconds = ParseSeconds(words[1]);
        }
        if (words.empty() || words.size() > 2 || !seconds) {
            Log::Errorf("[Input] bad waitfor: {} (waitfor PATH [SECONDS], seconds from 0 to {})",
                        line, kMaxSeconds);
            return;
        }
        // Set only once the arguments are valid, as a path here is what makes Waiting hold the
        // queue.
        waitForPath_ = words[0];
        waitForLimit_ = *seconds;
        waitForUntil_ = now_ + *seconds;
    } else if (command == "tap") {
        ScreenObject target = ScreenObject::Find(rest);
        bool tapped = false;
        if (!target.Found()) {
            Log::Errorf("[Input] tap: nothing at {}", rest);
            return;
        }
        // An interface object is clicked, a scene node with a button is pressed, and any other
        // node gets a touch at its place on the screen.
        if (target.ui) {
            // A finger lands on what lies over the object, not on the object.
            if (std::string cover = target.CoveringWindow(); !cover.empty()) {
                Log::Errorf("[Input] tap refused at {} (covered by {})", rest, cover);
                return;
            }
            tapped = platform::uikit::UIRuntime::Get().Click(target.ui);
        } else if (auto button = target.node->GetComponent<platform::scene::Button>()) {
            tapped = button->Press();
        } else {
            TouchScene(target, rest);
            // TouchScene logs its own refusals, so the general message below must not follow.
            return;
        }
        if (!tapped) {
            Log::Errorf("[Input] tap refused at {} (hidden, untouchable or input locked)", rest);
        }
    } else if (command == "type") {
        // Splits at the first space only: "type a/b hi you" types "hi you" into a/b. Without a
        // space the text is empty, and the input is still sent that empty text.
        std::size_t space = rest.find(' ');
        std::string path = rest.substr(0, space);
        std::string text = space == std::string::npos ? std::string() : rest.substr(space + 1);
        ScreenObject target = path.empty() ? ScreenObject() : ScreenObject::Find(path);
        auto input = target.ui ? target.ui->TryAs<platform::uikit::UITextInput>() : nullptr;
        if (input == nullptr) {
            Log::Errorf("[Input] type: no text input at {}", path);
        } else {
            input->SimulateTyping(text);
        }
    } else if (command == "dump") {
        // The log's held counts first, so that what the script caused so far is on the
        // terminal when its dump comes out.
        Log::Flush();
        print_(DumpScreen());
    } else if (command == "quit") {
        Quit();
    } else {
        Log::Errorf("[Input] unknown command: {}", line);
    }
}

}  // namespace diceboard::app
