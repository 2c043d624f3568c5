/*
 * Shows a message by activating the component's node and hides it by deactivating that node from a
 * coroutine, so each new message cancels the pending hide before starting its own full wait.
 */
#include "windows/debug/ToastTools.h"

#include "platform/scene/Node.h"

namespace diceboard {

void ToastTools::Awake() {
    if (auto n = node()) {
        text = n->GetComponent<platform::scene::Text>();
    }
}

void ToastTools::Toast(const std::string& str) {
    if (text) {
        text->text = str;
    }
    if (auto n = node()) {
        n->SetActive(true);
    }
    // The hide routine is the only one this component runs.
    StopAllCoroutines();
    timer = true;
    StartCoroutine(HideLater());
}

platform::scene::Routine ToastTools::HideLater() {
    co_await platform::scene::WaitSeconds(kShowSeconds);
    timer = false;
    if (auto n = node()) {
        n->SetActive(false);
    }
}

}  // namespace diceboard
