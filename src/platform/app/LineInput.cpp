#include "platform/app/LineInput.h"

#include <fstream>
#include <iostream>

namespace diceboard::platform::app {
namespace {

void ReadAll(std::istream& in, std::mutex& mutex, std::deque<std::string>& lines, bool& ended) {
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::lock_guard lock(mutex);
        lines.push_back(line);
    }
    std::lock_guard lock(mutex);
    ended = true;
}

}  // namespace

LineInput::LineInput(const std::string& source) {
    auto shared = shared_;
    if (source == "-") {
        // Standard input may never end; the thread is detached at destruction.
        reader_ = std::thread(
            [shared] { ReadAll(std::cin, shared->mutex, shared->lines, shared->ended); });
        return;
    }
    auto file = std::make_shared<std::ifstream>(source);
    if (!*file) {
        error_ = "cannot open " + source;
        shared_->ended = true;
        return;
    }
    reader_ = std::thread(
        [shared, file] { ReadAll(*file, shared->mutex, shared->lines, shared->ended); });
}

LineInput::~LineInput() {
    if (!reader_.joinable()) {
        return;
    }
    bool ended;
    {
        std::lock_guard lock(shared_->mutex);
        ended = shared_->ended;
    }
    if (ended) {
        reader_.join();
    } else {
        // Still blocked on a read: the thread holds the shared queue alive by itself.
        reader_.detach();
    }
}

std::optional<std::string> LineInput::Next() {
    std::lock_guard lock(shared_->mutex);
    if (shared_->lines.empty()) {
        return std::nullopt;
    }
    std::string line = std::move(shared_->lines.front());
    shared_->lines.pop_front();
    return line;
}

bool LineInput::AtEnd() {
    std::lock_guard lock(shared_->mutex);
    return shared_->ended && shared_->lines.empty();
}

}  // namespace diceboard::platform::app
