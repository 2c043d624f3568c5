/*
 * Creates a node under the same CLASS_NAME and adds the desktop receiver, whose start and teardown
 * come from VostrelCallbackBase.
 */
#include "sdk/VostrelCallbackEditor.h"

#include "platform/scene/Node.h"
#include "sdk/VostrelApiAndroid2Game.h"

namespace diceboard {

std::shared_ptr<VostrelCallbackEditor> VostrelCallbackEditor::getCallbackComponent() {
    auto node = platform::scene::Node::Create(VostrelApiAndroid2Game::CLASS_NAME);
    return node->AddComponent<VostrelCallbackEditor>();
}

}  // namespace diceboard
