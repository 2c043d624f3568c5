/*
 * Receives the plug-in's text messages on a scene node and passes them to
 * VostrelCallbackManager::Dispatch. Awake binds the receiver to the main message channel under
 * CLASS_NAME, and OnDestroy unbinds it.
 */
#include "sdk/VostrelApiAndroid2Game.h"

#include "platform/plugin/MessageChannel.h"
#include "platform/scene/Node.h"
#include "sdk/VostrelCallbackManager.h"

namespace diceboard {

using platform::plugin::MessageChannel;

std::shared_ptr<VostrelApiAndroid2Game> VostrelApiAndroid2Game::getCallbackComponent() {
    auto node = platform::scene::Node::Create(CLASS_NAME);
    return node->AddComponent<VostrelApiAndroid2Game>();
}

bool VostrelApiAndroid2Game::ReceiveMessage(std::string_view method, const std::string& arg) {
    return VostrelCallbackManager::Dispatch(method, arg, true);
}

void VostrelApiAndroid2Game::Awake() {
    VostrelCallbackBase::Awake();
    // Checked after the base Awake; a component that is not the current instance must not take
    // over the channel name.
    if (instance().get() == this) {
        MessageChannel::Main().Bind(
            CLASS_NAME, std::static_pointer_cast<VostrelApiAndroid2Game>(shared_from_this()));
    }
}

void VostrelApiAndroid2Game::OnDestroy() {
    MessageChannel::Main().Unbind(CLASS_NAME, this);
    VostrelCallbackBase::OnDestroy();
}

}  // namespace diceboard
