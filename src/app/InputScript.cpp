#include "app/InputScript.h"

#include <cstdlib>
#include <sstream>

#include "app/WindowDump.h"
#include "platform/core/Log.h"
#include "platform/uikit/UIRuntime.h"
#include "platform/uikit/UITextInput.h"
#include "ui/CommonHelperUI.h"

namespace diceboard::app {
namespace {

using platform::Log;

std::string Trim(const std::string& s) {
    std::size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) {
        return {};
    }
    std::size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

}  // namespace

InputScript::InputScript(Output print, std::function<void()> quit)
    : print_(std::move(print)), quit_(std::move(quit)) {}

void InputScript::Feed(std::string line) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') {
        return;
    }
    pending_.push_back(std::move(line));
}

void InputScript::Update(double now) {
    now_ = now;
    while (!pending_.empty() && now_ >= waitUntil_) {
        std::string line = std::move(pending_.front());
        pending_.pop_front();
        Run(line);
    }
}

void InputScript::Run(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::string rest;
    std::getline(in, rest);
    rest = Trim(rest);

    if (command == "wait") {
        char* end = nullptr;
        double seconds = std::strtod(rest.c_str(), &end);
        if (rest.empty() || end == nullptr || *end != '\0' || !(seconds >= 0)) {
            Log::Errorf("[Input] bad wait: {}", line);
            return;
        }
        waitUntil_ = now_ + seconds;
    } else if (command == "tap") {
        auto target = CommonHelperUI::GetTag(rest);
        if (target == nullptr) {
            Log::Errorf("[Input] tap: nothing at {}", rest);
        } else if (!platform::uikit::UIRuntime::Get().Click(target)) {
            Log::Errorf("[Input] tap refused at {} (hidden, untouchable or input locked)", rest);
        }
    } else if (command == "type") {
        std::size_t space = rest.find(' ');
        std::string path = rest.substr(0, space);
        std::string text = space == std::string::npos ? std::string() : rest.substr(space + 1);
        auto target = path.empty() ? nullptr : CommonHelperUI::GetTag(path);
        auto input = target ? target->TryAs<platform::uikit::UITextInput>() : nullptr;
        if (input == nullptr) {
            Log::Errorf("[Input] type: no text input at {}", path);
        } else {
            input->SimulateTyping(text);
        }
    } else if (command == "dump") {
        print_(DumpWindowTree());
    } else if (command == "quit") {
        pending_.clear();
        quit_();
    } else {
        Log::Errorf("[Input] unknown command: {}", line);
    }
}

}  // namespace diceboard::app
