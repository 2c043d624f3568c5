/*
 * Creates a scene component that takes the plug-in's messages and passes them to
 * VostrelCallbackManager::Dispatch with the payout handlers switched off. The base Awake must run
 * first, because it decides whether this component becomes the live receiver.
 */
#include "sdk/VostrelCallbackAndroid.h"

#include "platform/plugin/MessageChannel.h"
#include "platform/scene/Node.h"
#include "sdk/VostrelApiAndroid2Game.h"
#include "sdk/VostrelCallbackManager.h"

namespace diceboard {

using platform::plugin::MessageChannel;

std::shared_ptr<VostrelCallbackAndroid> VostrelCallbackAndroid::getCallbackComponent() {
    auto node = platform::scene::Node::Create(VostrelApiAndroid2Game::CLASS_NAME);
    return node->AddComponent<VostrelCallbackAndroid>();
}

bool VostrelCallbackAndroid::ReceiveMessage(std::string_view method, const std::string& arg) {
    return VostrelCallbackManager::Dispatch(method, arg, false);
}

void VostrelCallbackAndroid::Awake() {
    VostrelCallbackBase::Awake();
    // A duplicate has just asked for its own node to be destroyed, so only the live receiver is
    // bound to the channel.
    if (instance().get() == this) {
        MessageChannel::Main().Bind(
            VostrelApiAndroid2Game::CLASS_NAME,
            std::static_pointer_cast<VostrelCallbackAndroid>(shared_from_this()));
    }
}

void VostrelCallbackAndroid::OnDestroy() {
    MessageChannel::Main().Unbind(VostrelApiAndroid2Game::CLASS_NAME, this);
    VostrelCallbackBase::OnDestroy();
}

}  // namespace diceboard
