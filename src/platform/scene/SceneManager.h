#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/Application.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoadOperation.h"

namespace diceboard::platform::scene {

enum class LoadSceneMode { Single, Additive };

// Scenes by name, the nodes that survive scene loads, and the per-frame calls
// of every component and routine, driven by Application frames. A scene is
// what its registered builder creates.
class SceneManager {
  public:
    using SceneBuilder = std::function<void(Scene&)>;
    using LoadedCallback = std::function<void(const std::shared_ptr<Scene>&)>;

    static SceneManager& Instance();

    void RegisterScene(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;

    // Single: every loaded scene ends (its nodes are destroyed, those marked
    // DontDestroyOnLoad excepted), then the new scene is built and becomes the
    // active one. Additive: the new scene is built beside the others. An
    // unknown name is logged and changes nothing (returns none).
    std::shared_ptr<Scene> LoadScene(std::string_view name,
                                     LoadSceneMode mode = LoadSceneMode::Single);
    // The same, done on a later frame; `onLoaded` runs when the scene is up.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                       LoadSceneMode mode = LoadSceneMode::Single,
                                                       LoadedCallback onLoaded = {});
    // Ends one loaded scene; false when none of that name is loaded.
    bool UnloadScene(std::string_view name);

    std::shared_ptr<Scene> GetActiveScene() const { return active_; }
    // Where Node::Create puts new nodes: the scene being built, else the active one.
    std::shared_ptr<Scene> creationScene() const { return building_ ? building_ : active_; }
    std::shared_ptr<Scene> GetSceneByName(std::string_view name) const;
    const std::vector<std::shared_ptr<Scene>>& loadedScenes() const { return scenes_; }
    // The scene that holds the nodes kept across loads.
    std::shared_ptr<Scene> persistentScene() const { return persistent_; }

    // A root node by name in any loaded scene, the kept nodes included.
    std::shared_ptr<Node> FindNode(std::string_view name) const;

    // A routine without an owner component, or owned by `owner`.
    void StartRoutine(Routine routine, std::weak_ptr<Component> owner = {});
    void StopRoutines(const Component* owner);
    std::size_t routineCount() const { return routines_.size(); }

    // Destroys every node of every scene, the kept ones too, and every routine;
    // leaves one empty active scene. For shutdown and tests.
    void DestroyAll();

  private:
    SceneManager();

    void EndScene(const std::shared_ptr<Scene>& scene);
    std::vector<std::shared_ptr<Component>> AllComponents() const;
    void RunStarts(const std::vector<std::shared_ptr<Component>>& components);
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void StepRoutines();
    void Resume(const std::shared_ptr<RoutineTask>& task);
    void Broadcast(const std::function<void(Component&)>& call);

    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<std::shared_ptr<Scene>> scenes_;
    std::shared_ptr<Scene> active_;
    std::shared_ptr<Scene> persistent_;
    std::shared_ptr<Scene> building_;
    std::vector<std::shared_ptr<RoutineTask>> routines_;
};

}  // namespace diceboard::platform::scene
