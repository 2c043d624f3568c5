/*
 * Finds cameras by node name, keeps the board camera and copies cameras onto new nodes.
 * InitMainCamera must have found its camera before CloneCamera can return a copy, while
 * CloneFUICamera looks its source up on each call. Both end in Clone, and a missing camera is
 * logged and comes back as null.
 */
#include "ui/CameraManager.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace diceboard {

using platform::Log;
using platform::scene::Camera;
using platform::scene::Node;
using platform::scene::SceneManager;

namespace {

std::shared_ptr<Camera> CameraOfNode(std::string_view name) {
    auto node = SceneManager::Instance().FindNode(name);
    auto camera = node ? node->GetComponent<Camera>() : nullptr;
    if (camera == nullptr) {
        Log::Errorf("[CameraManager] no camera on a node named \"{}\"", name);
    }
    return camera;
}

}  // namespace

void CameraManager::InitMainCamera() {
    auto camera = CameraOfNode("Main Camera");
    if (camera == nullptr) {
        return;
    }
    // Reached only when the camera was found, so a failed call leaves an earlier one in place.
    MainCamrea = camera;
    camera->node()->localPosition = {-10, 0, -5};
    // Every render layer but layer 2.
    camera->cullingMask = -5;
}

std::shared_ptr<Camera> CameraManager::CloneCamera() {
    if (MainCamrea == nullptr) {
        Log::Error("[CameraManager] no board camera to copy");
        return nullptr;
    }
    return Clone(MainCamrea);
}

std::shared_ptr<Camera> CameraManager::CloneFUICamera() {
    auto stage = CameraOfNode("Stage Camera");
    return stage ? Clone(stage) : nullptr;
}

std::shared_ptr<Camera> CameraManager::Clone(const std::shared_ptr<Camera>& source) {
    auto original = source->node();
    if (original == nullptr) {
        Log::Error("[CameraManager] the camera to copy has no node");
        return nullptr;
    }
    // A source outside any scene gets a copy outside any scene too.
    auto scene = original->scene();
    auto copy = scene ? scene->CreateNode(original->name() + "(Clone)")
                      : Node::Create(original->name() + "(Clone)");
    if (auto parent = original->parent()) {
        copy->SetParent(parent);
    }
    // Set under the same parent, so equal local values give the copy the original's scale and
    // rotation.
    copy->localScale = original->localScale;
    copy->localEulerAngles = original->localEulerAngles;
    auto camera = copy->AddComponent<Camera>();
    camera->CopyFrom(*source);
    copy->localPosition = {-10, 0, -5};
    // Set after CopyFrom, so these values hold whatever the source had.
    camera->orthographicSize = 3.75f;
    camera->set_enabled(false);
    return camera;
}

}  // namespace diceboard
