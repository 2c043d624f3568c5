#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace diceboard::platform::scene {

class Node;

// A template of nodes addressed by an asset path, as the asset manager hands out object
// templates: Load gives a handle, Instantiate builds a new copy of the tree as a root of
// the active scene. Headless, a template is either code registered under its path, or a
// template file "<path>.prefab" below the asset root (NodeFormat.md), read at every Load.
class NodeTemplate {
  public:
    using Builder = std::function<void(Node& root)>;

    NodeTemplate(std::string path, Builder builder)
        : path_(std::move(path)), builder_(std::move(builder)) {}

    // Registers (or replaces) the template at the path.
    static void Register(std::string path, Builder builder);
    static bool IsRegistered(std::string_view path);
    static void Unregister(std::string_view path);
    // The handle on the template: the one registered under the path, else the template
    // file of the path; nullptr (logged) when there is neither or the file is broken.
    static std::shared_ptr<NodeTemplate> Load(std::string_view path);
    // The builder of a template file's text; throws NodeFormatError when it breaks a rule.
    static Builder Parse(std::string_view text);

    const std::string& path() const { return path_; }
    // A new root node named after the template's file name, built by the template.
    std::shared_ptr<Node> Instantiate() const;

  private:
    std::string path_;
    Builder builder_;
};

}  // namespace diceboard::platform::scene
