#pragma once

#include <memory>
#include <string>
#include <vector>

namespace diceboard::platform::scene {

class Node;

// A loaded scene: a name and its root nodes.
class Scene : public std::enable_shared_from_this<Scene> {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }

    // A new root node of this scene.
    std::shared_ptr<Node> CreateNode(std::string name);
    const std::vector<std::shared_ptr<Node>>& roots() const { return roots_; }
    std::shared_ptr<Node> FindRoot(std::string_view name) const;

  private:
    friend class Node;
    friend class SceneManager;

    void AddRoot(const std::shared_ptr<Node>& node);
    void RemoveRoot(const Node* node);

    std::string name_;
    bool loaded_ = true;
    std::vector<std::shared_ptr<Node>> roots_;
};

}  // namespace diceboard::platform::scene
