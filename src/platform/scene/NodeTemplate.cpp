/*
 * Maps asset paths to builders and turns a path into a handle that can create nodes. Load asks the
 * registry first and falls back to a template file, which it parses on the spot; Instantiate then
 * creates a root and lets the builder fill it.
 */
#include "platform/scene/NodeTemplate.h"

#include <map>

#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/NodeFormatError.h"

namespace diceboard::platform::scene {
namespace {

// Created on first use, so code may register templates during static initialization. std::less<>
// lets find take a string_view without building a string.
std::map<std::string, NodeTemplate::Builder, std::less<>>& Registry() {
    static std::map<std::string, NodeTemplate::Builder, std::less<>> templates;
    return templates;
}

}  // namespace

void NodeTemplate::Register(std::string path, Builder builder) {
    Registry()[std::move(path)] = std::move(builder);
}

bool NodeTemplate::IsRegistered(std::string_view path) {
    return Registry().find(path) != Registry().end();
}

void NodeTemplate::Unregister(std::string_view path) {
    if (auto it = Registry().find(path); it != Registry().end()) {
        Registry().erase(it);
    }
}

std::shared_ptr<NodeTemplate> NodeTemplate::Load(std::string_view path) {
    if (auto it = Registry().find(path); it != Registry().end()) {
        // The handle gets its own copy of the builder and keeps working after the path is replaced
        // or unregistered.
        return std::make_shared<NodeTemplate>(std::string(path), it->second);
    }
    std::string file = std::string(path) + ".prefab";
    auto& assets = AssetManager::Instance();
    if (!path.empty() && assets.Contains(file)) {
        if (auto text = assets.LoadText(file)) {
            try {
                return std::make_shared<NodeTemplate>(std::string(path), Parse(*text));
            } catch (const NodeFormatError& e) {
                Log::Errorf("[Assets] {}: {}", file, e.what());
                return nullptr;
            }
        }
    }
    Log::Errorf("[Assets] {}: no such object template", path);
    return nullptr;
}

std::shared_ptr<Node> NodeTemplate::Instantiate() const {
    // "props/Lamp" gives "Lamp". Without a slash, npos + 1 wraps to 0 and the whole path is the
    // name.
    std::string name = path_.substr(path_.find_last_of('/') + 1);
    auto root = Node::Create(name);
    if (builder_) {
        builder_(*root);
    }
    return root;
}

}  // namespace diceboard::platform::scene
