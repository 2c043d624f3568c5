/*
 * Runs start-up as a coroutine, so waiting for assetOver between Init() and EnterLogin() does not
 * hold up the frames.
 */
#include "game/GameInit.h"

#include "game/GameManager.h"

namespace diceboard {

void GameInit::Start() {
    StartCoroutine(Run());
}

platform::scene::Routine GameInit::Run() {
    co_await platform::scene::WaitFrame();
    GameManager::Instance().Init();
    co_await platform::scene::WaitUntil([] { return GameManager::Instance().assetOver; });
    GameManager::Instance().EnterLogin();
}

}  // namespace diceboard
