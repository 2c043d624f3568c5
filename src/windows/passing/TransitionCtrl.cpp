/*
 * Changes scenes behind a curtain panel. LoadScene shows the panel and hands it a callback, which
 * starts the AsyncLoadScene coroutine; that waits for the load and then tells the same curtain to
 * go on with BestPlay.
 */
#include "windows/passing/TransitionCtrl.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "ui/PanelManager.h"

namespace diceboard {

using platform::Log;
using platform::scene::LoadSceneMode;
using platform::scene::Routine;
using platform::scene::SceneManager;
using platform::scene::WaitFor;

void TransitionCtrl::LoadScene(const std::string& path, SceneCallback callback) {
    this->path = path;
    this->callback = callback;
    pass = PanelManager::Instance().ShowPanel<UIMapPassing>(MapPassing::FUIPassing::CreateGObject(),
                                                            LayerEnum::TopSlefDispose, 0);
    if (pass->NodeGO == nullptr) {
        Log::Error("[TransitionCtrl] no curtain: the scene loads without it");
        StartCoroutine(AsyncLoadScene(path, std::move(callback), nullptr));
        return;
    }
    // Weak references keep the waiting callback from prolonging the life of the controller or the
    // curtain. If the curtain is gone by then, the scene still loads and BestPlay is skipped.
    std::weak_ptr<TransitionCtrl> weak =
        std::static_pointer_cast<TransitionCtrl>(shared_from_this());
    std::weak_ptr<UIMapPassing> curtain = pass;
    pass->BestWait([weak, curtain, path, callback = std::move(callback)] {
        if (auto self = weak.lock()) {
            self->StartCoroutine(self->AsyncLoadScene(path, callback, curtain.lock()));
        }
    });
}

// Parameters are taken by value because the coroutine outlives the call that started it.
Routine TransitionCtrl::AsyncLoadScene(std::string scenePath, SceneCallback done,
                                       std::shared_ptr<UIMapPassing> curtain) {
    auto load =
        SceneManager::Instance().LoadSceneAsync(scenePath, LoadSceneMode::Single, std::move(done));
    co_await WaitFor(load);
    if (curtain) {
        curtain->BestPlay();
    }
}

}  // namespace diceboard
