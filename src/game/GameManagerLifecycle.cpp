// The game manager's engine hooks, the input lock and the activation steps: the parts of
// the run lifecycle that need only the shell and the platform.
#include <fmt/format.h>

#include <charconv>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/UIRoot.h"
#include "shell/DeviceUtil.h"
#include "game/GameManager.h"
#include "shell/ServerDefine.h"

namespace diceboard {

void GameManager::OnInstanceCreate() {
    // This check is repeated in each engine hook: without an installed run the hook does nothing.
    if (run_) {
        run_->Create(*this);
    }
}

void GameManager::OnEnable() {
    if (run_) {
        run_->Enabled(*this);
    }
}

void GameManager::Start() {
    if (run_) {
        // FirstFrame() returns a routine, so it is handed to StartCoroutine() and can spread its
        // loading over several frames.
        StartCoroutine(run_->FirstFrame(*this));
    }
}

void GameManager::Update() {
    if (run_) {
        run_->Frame(*this);
    }
}

void GameManager::OnInstanceDestroy() {
    if (run_) {
        run_->Destroyed(*this);
    }
}

void GameManager::OnApplicationQuit() {
    if (run_) {
        run_->ApplicationQuit(*this);
    }
}

bool GameManager::IsOpen() const {
    auto root = platform::uikit::UIRoot::Instance();
    // The root's own flag wins while a root exists; isOpen_ answers only when there is none.
    return root ? root->touchable() : isOpen_;
}

void GameManager::set_IsOpen(bool value) {
    // Stored even without a root, so that IsOpen() still returns the last value set.
    isOpen_ = value;
    if (auto root = platform::uikit::UIRoot::Instance()) {
        root->set_touchable(value);
    }
}

namespace {

// Milliseconds since the stored start time, as a fractional number in its default form.
std::string SinceStart() {
    auto& settings = platform::settings::StoredSettings::Instance();
    std::string flag = settings.GetString("TimeFlag", "");
    std::int64_t start = 0;
    // Empty or unreadable text leaves start at 0, since from_chars does not touch the value on
    // failure.
    std::from_chars(flag.data(), flag.data() + flag.size(), start);
    std::int64_t now = platform::app::Application::Instance().LocalNowTicks();
    // With no stored start the elapsed time is reported as 0, not as the whole tick count of the
    // clock.
    if (start == 0) {
        start = now;
    }
    // There are 10000 ticks in a millisecond, and the division is done in double to keep the
    // fraction: 12345 ticks give "1.2345".
    return fmt::format("{}", static_cast<double>(now - start) / 10000.0);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> GameManager::ActiveStepFields(int step) {
    auto& settings = platform::settings::StoredSettings::Instance();
    // These three fields open the form of every step; the switch only appends to them.
    std::vector<std::pair<std::string, std::string>> fields{
        {"step", std::to_string(step)},
        {"imei", DeviceUtil::DeviceIdentifier()},
        {"model", DeviceUtil::DeviceModel()}};
    switch (step) {
        case 2:
            // The time is measured while the form is built, so it is right only if the form is
            // requested at the moment the step is reached.
            fields.emplace_back("loading_used_time", SinceStart());
            break;
        case 3:
            fields.emplace_back("country", settings.GetString("countryCode", ""));
            fields.emplace_back("lang", settings.GetString("countryLang", ""));
            fields.emplace_back("start_used_time", SinceStart());
            break;
        case 4:
            fields.emplace_back("to_main_used_time", SinceStart());
            break;
        // Any other step is reported with the common fields alone.
        default:
            break;
    }
    return fields;
}

void GameManager::SendActiveStep(int step) {
    // The callback is empty, so a failed request is neither retried nor logged here, and the
    // caller learns nothing of it.
    platform::http::HttpClient::PostForm(ServerDefine::ActiveUrl, ActiveStepFields(step),
                                         {{"User-Agent", ServerDefine::UserAgent()}},
                                         [](const auto&, const auto&) {});
}

}  // namespace diceboard
