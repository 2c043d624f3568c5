/*
 * Adds, finds and removes the root nodes of a scene.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace diceboard::platform::scene {

std::shared_ptr<Node> Scene::CreateNode(std::string name) {
    std::shared_ptr<Node> node(new Node(std::move(name)));
    AddRoot(node);
    return node;
}

std::shared_ptr<Node> Scene::FindRoot(std::string_view name) const {
    for (const auto& root : roots_) {
        // A destroyed root may still be listed; skipping it lets a later one of that name be
        // found.
        if (root->name() == name && !root->IsDestroyed()) {
            return root;
        }
    }
    return nullptr;
}

void Scene::AddRoot(const std::shared_ptr<Node>& node) {
    // shared_from_this throws unless a shared_ptr already owns the scene.
    node->SetSceneRecursive(shared_from_this());
    roots_.push_back(node);
}

void Scene::RemoveRoot(const Node* node) {
    std::erase_if(roots_, [node](const std::shared_ptr<Node>& n) { return n.get() == node; });
}

}  // namespace diceboard::platform::scene
