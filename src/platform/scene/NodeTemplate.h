#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace diceboard::platform::scene {

class Node;

// A template of nodes addressed by an asset path, as the asset manager hands out object
// templates: Load gives a handle, Instantiate builds a new copy of the tree as a root of
// the active scene. Headless, a template is the code that builds the tree, registered
// under its path.
class NodeTemplate {
  public:
    using Builder = std::function<void(Node& root)>;

    NodeTemplate(std::string path, Builder builder)
        : path_(std::move(path)), builder_(std::move(builder)) {}

    // Registers (or replaces) the template at the path.
    static void Register(std::string path, Builder builder);
    static bool IsRegistered(std::string_view path);
    static void Unregister(std::string_view path);
    // The handle on the template; nullptr (logged) when no template has that path.
    static std::shared_ptr<NodeTemplate> Load(std::string_view path);

    const std::string& path() const { return path_; }
    // A new root node named after the template's file name, built by the template.
    std::shared_ptr<Node> Instantiate() const;

  private:
    std::string path_;
    Builder builder_;
};

}  // namespace diceboard::platform::scene
