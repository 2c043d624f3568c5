/*
 * Forwards the component's engine callbacks to the matching GameLoop notifications. Each goes
 * through one helper, which stops exceptions there so that they do not travel back into the
 * engine.
 */
#include "shell/GameLoopMono.h"

#include <exception>

#include "shell/GameLoop.h"
#include "shell/Logger.h"

namespace diceboard {
namespace {

template <class... Args>
void Fire(const Multicast<Args...>& notification, Args... args) {
    // With no subscribers the call ends here, before the guard is entered.
    if (!notification.HasSubscribers()) {
        return;
    }
    try {
        notification.Invoke(args...);
    } catch (const std::exception& e) {
        Logger::E(std::string(e.what()));
    } catch (...) {
        Logger::E(std::string("unknown exception in a frame callback"));
    }
}

}  // namespace

void GameLoopMono::Start() {
    Fire(GameLoop::onStart);
}
void GameLoopMono::OnEnable() {
    Fire(GameLoop::onEnable);
}
void GameLoopMono::OnDisable() {
    Fire(GameLoop::onDisable);
}
void GameLoopMono::Update() {
    Fire(GameLoop::onUpdate);
}
void GameLoopMono::FixedUpdate() {
    Fire(GameLoop::onFixedUpdate);
}
void GameLoopMono::LateUpdate() {
    Fire(GameLoop::onLateUpdate);
}
void GameLoopMono::OnDestroy() {
    Fire(GameLoop::onDestroy);
}
void GameLoopMono::OnApplicationQuit() {
    Fire(GameLoop::onApplicationQuit);
}
void GameLoopMono::OnApplicationFocus(bool focused) {
    Fire(GameLoop::onApplicationFocus, focused);
}
void GameLoopMono::OnApplicationPause(bool paused) {
    Fire(GameLoop::onApplicationPause, paused);
}

}  // namespace diceboard
