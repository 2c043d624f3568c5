/*
 * Runs the loaded scenes, their components and the routines from hooks on the application's frame.
 * Each phase works on a snapshot of the components and checks their flags just before a call, so
 * callbacks may create or destroy nodes during the loop. Routines advance after the Update
 * callbacks: StepRoutines polls each wait, and Resume runs the innermost coroutine until it waits
 * again or the root ends. A routine stopped while running is only marked, and is erased once it
 * has suspended.
 */
#include "platform/scene/SceneManager.h"

#include <exception>
#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/Guarded.h"

namespace diceboard::platform::scene {
SceneManager& SceneManager::Instance() {
    static SceneManager* manager = new SceneManager();  // lives for the whole process
    return *manager;
}

SceneManager::SceneManager()
    : active_(std::make_shared<Scene>("")),
      persistent_(std::make_shared<Scene>("DontDestroyOnLoad")) {
    scenes_.push_back(active_);
    auto& app = app::Application::Instance();
    // The hooks capture this, which stays valid because Instance never deletes the manager.
    app.AddFrameHook(app::FramePhase::FixedUpdate, [this] { RunFixedUpdate(); });
    app.AddFrameHook(app::FramePhase::Update, [this] { RunUpdate(); });
    app.AddFrameHook(app::FramePhase::LateUpdate, [this] { RunLateUpdate(); });
    app.AddPauseHook([this](bool paused) {
        Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
    });
    app.AddFocusHook([this](bool focused) {
        Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
    });
    app.AddQuitHook([this] { Broadcast([](Component& c) { c.OnApplicationQuit(); }); });
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return builders_.contains(name);
}

std::shared_ptr<Scene> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Errorf("[scene] no scene named \"{}\"", name);
        return nullptr;
    }
    SceneBuilder builder = it->second;  // a builder may register scenes
    if (mode == LoadSceneMode::Single) {
        // The loop runs over a copy, so a change to scenes_ during EndScene cannot invalidate it.
        auto ending = scenes_;
        for (const auto& scene : ending) {
            EndScene(scene);
        }
        scenes_.clear();
    }
    auto scene = std::make_shared<Scene>(std::string(name));
    // The scene is listed, and in Single mode active, before its builder runs, so the builder's
    // code can already find it.
    scenes_.push_back(scene);
    if (mode == LoadSceneMode::Single) {
        active_ = scene;
    }
    // creationScene returns building_ while it is set. Restoring the previous value lets builders
    // nest: when A's builder loads B, new nodes go to B until B is built, then to A again.
    auto outer = std::exchange(building_, scene);
    Guarded("scene builder", [&] { builder(*scene); });
    building_ = outer;
    return scene;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                                 LoadSceneMode mode,
                                                                 LoadedCallback onLoaded) {
    auto op = std::make_shared<SceneLoadOperation>(std::string(name));
    // The lambda shares op, so the operation outlives a caller that drops it. The scene is set
    // before Complete, so whoever waits for the end finds it there. An unknown name completes too,
    // with a null scene and without onLoaded.
    app::Application::Instance().PostCompletion([this, op, mode, onLoaded = std::move(onLoaded)] {
        op->scene = LoadScene(op->name(), mode);
        op->Complete();
        if (op->scene && onLoaded) {
            onLoaded(op->scene);
        }
    });
    return op;
}

bool SceneManager::UnloadScene(std::string_view name) {
    auto scene = GetSceneByName(name);
    if (!scene) {
        return false;
    }
    EndScene(scene);
    std::erase(scenes_, scene);
    // The active role passes to the first scene in the list, or to a new unnamed one when none is
    // left, so active_ is never null.
    if (active_ == scene) {
        if (scenes_.empty()) {
            scenes_.push_back(std::make_shared<Scene>(""));
        }
        active_ = scenes_.front();
    }
    return true;
}

std::shared_ptr<Scene> SceneManager::GetSceneByName(std::string_view name) const {
    // Loading a name twice additively gives two scenes; the one loaded first is returned, and so
    // is the one UnloadScene ends.
    for (const auto& scene : scenes_) {
        if (scene->name() == name) {
            return scene;
        }
    }
    return nullptr;
}

std::shared_ptr<Node> SceneManager::FindNode(std::string_view name) const {
    for (const auto& scene : scenes_) {
        if (auto node = scene->FindRoot(name)) {
            return node;
        }
    }
    // The kept nodes come last, so a root in a loaded scene wins over a kept one of the same name.
    return persistent_->FindRoot(name);
}

void SceneManager::EndScene(const std::shared_ptr<Scene>& scene) {
    // The copy keeps the loop valid and the nodes alive should Destroy change roots_.
    auto roots = scene->roots_;
    for (const auto& root : roots) {
        root->Destroy();
    }
    scene->roots_.clear();
    scene->loaded_ = false;
}

void SceneManager::DestroyAll() {
    auto scenes = scenes_;
    scenes.push_back(persistent_);
    for (const auto& scene : scenes) {
        EndScene(scene);
    }
    // EndScene has cleared this flag, but the persistent scene stays in use.
    persistent_->loaded_ = true;
    for (const auto& task : routines_) {
        task->cancelled = true;
    }
    // Erasing a task destroys its coroutine, which is only allowed while it is suspended. A
    // routine that itself called DestroyAll is therefore left for StartRoutine or StepRoutines to
    // erase.
    std::erase_if(routines_, [](const auto& t) { return !t->running; });
    active_ = std::make_shared<Scene>("");
    scenes_ = {active_};
}

std::vector<std::shared_ptr<Component>> SceneManager::AllComponents() const {
    std::vector<std::shared_ptr<Component>> out;
    for (const auto& root : persistent_->roots()) {
        root->Collect(out);
    }
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots()) {
            root->Collect(out);
        }
    }
    return out;
}

void SceneManager::RunStarts(const std::vector<std::shared_ptr<Component>>& components) {
    for (const auto& c : components) {
        if (c->live_ && !c->started_ && !c->destroyed_) {
            // Set before the call, so a Start that throws is not tried again.
            c->started_ = true;
            Guarded("Start", [&] { c->Start(); });
        }
    }
}

void SceneManager::RunFixedUpdate() {
    // A component starts before its first fixed step too.
    RunStarts(AllComponents());
    // Components that a Start has just created are in this second list too, but are skipped until
    // a later RunStarts has started them.
    for (const auto& c : AllComponents()) {
        if (c->live_ && c->started_ && !c->destroyed_) {
            Guarded("FixedUpdate", [&] { c->FixedUpdate(); });
        }
    }
}

void SceneManager::RunUpdate() {
    // One snapshot serves both loops, so a component created during them gets its first Update on
    // a later frame.
    auto components = AllComponents();
    RunStarts(components);
    for (const auto& c : components) {
        if (c->live_ && c->started_ && !c->destroyed_) {
            Guarded("Update", [&] { c->Update(); });
        }
    }
    StepRoutines();
}

void SceneManager::RunLateUpdate() {
    for (const auto& c : AllComponents()) {
        if (c->live_ && c->started_ && !c->destroyed_) {
            Guarded("LateUpdate", [&] { c->LateUpdate(); });
        }
    }
}

void SceneManager::Broadcast(const std::function<void(Component&)>& call) {
    for (const auto& c : AllComponents()) {
        // Unlike the frame calls, this does not ask for started_, so a live component may be
        // notified before its Start.
        if (c->live_ && !c->destroyed_) {
            Guarded("application notification", [&] { call(*c); });
        }
    }
}

void SceneManager::StartRoutine(Routine routine, std::weak_ptr<Component> owner) {
    if (!routine) {
        return;
    }
    auto task = std::make_shared<RoutineTask>();
    task->root = routine.Release();
    // Each awaited child copies this pointer from its parent, and the waits use it to store their
    // condition in the task.
    task->root.promise().task = task.get();
    task->leaf = task->root;
    // hasOwner tells a routine that never had an owner from one whose owner has died since. A
    // weak_ptr that is empty at this point counts as no owner.
    task->hasOwner = !owner.expired();
    task->owner = std::move(owner);
    routines_.push_back(task);
    // The first step runs inside this call. The task is listed beforehand, so a StopRoutines made
    // during that step can find it.
    Resume(task);
    if (task->cancelled) {
        std::erase(routines_, task);
    }
}

void SceneManager::StopRoutines(const Component* owner) {
    for (const auto& task : routines_) {
        // Routines without an owner are left alone, even when the argument is null.
        if (task->hasOwner && task->owner.lock().get() == owner) {
            task->cancelled = true;
        }
    }
    // A running routine is taken out once it has suspended.
    std::erase_if(routines_, [](const auto& t) { return t->cancelled && !t->running; });
}

void SceneManager::Resume(const std::shared_ptr<RoutineTask>& task) {
    // The old condition goes before the coroutine runs, as the wait it reaches next stores a new
    // one in the same place.
    task->ready = nullptr;
    task->running = true;
    task->leaf.resume();
    task->running = false;
    if (task->root.done()) {
        // An error in an awaited child is rethrown into its parent, so what arrives here is what
        // no routine in the chain caught.
        if (auto error = task->root.promise().exception) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Errorf("[scene] routine failed: {}", e.what());
            } catch (...) {
                Log::Error("[scene] routine failed");
            }
        }
        // Resuming a finished coroutine is undefined, so the end is marked like a stop and the
        // same erase removes both.
        task->cancelled = true;
    }
}

void SceneManager::StepRoutines() {
    // Routines started while stepping are not in this copy and are first polled by the next call.
    // The copy also keeps a task alive if it is erased meanwhile.
    auto tasks = routines_;
    for (const auto& task : tasks) {
        if (task->cancelled) {
            continue;
        }
        if (task->hasOwner) {
            auto owner = task->owner.lock();
            if (owner == nullptr || owner->IsDestroyed()) {
                task->cancelled = true;
                continue;
            }
        }
        bool ready = false;
        // An empty condition counts as not ready, so a running routine is not resumed from inside
        // its own step.
        Guarded("routine wait", [&] { ready = task->ready && task->ready(); });
        if (ready) {
            Resume(task);
        }
    }
    std::erase_if(routines_, [](const auto& t) { return t->cancelled && !t->running; });
}

}  // namespace diceboard::platform::scene
