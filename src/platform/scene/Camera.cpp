/*
 * Converts between world units and screen pixels for an orthographic camera, with the camera's
 * position at the screen's centre. Both directions use one factor for x and y, taken from the
 * screen height, so the width only shifts the centre.
 */
#include "platform/scene/Camera.h"

#include "platform/scene/Screen.h"

namespace diceboard::platform::scene {

Vector3 Camera::position() const {
    auto n = node();
    // Without a node the camera counts as standing at the world origin.
    return n ? n->position() : Vector3{};
}

float Camera::pixelWidth() const {
    return static_cast<float>(Screen::width());
}

float Camera::pixelHeight() const {
    return static_cast<float>(Screen::height());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 cam = position();
    const float w = pixelWidth();
    const float h = pixelHeight();
    // Half the view's height in world units maps to half the screen's height.
    const float unitsToPixels = orthographicSize > 0 ? (h * 0.5f) / orthographicSize : 0.0f;
    // With orthographicSize 5 and a height of 1000 the factor is 100, so a point 2 units right of
    // the camera lands 200 pixels right of the centre.
    return Vector3{(world.x - cam.x) * unitsToPixels + w * 0.5f,
                   (world.y - cam.y) * unitsToPixels + h * 0.5f, world.z - cam.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 cam = position();
    const float w = pixelWidth();
    const float h = pixelHeight();
    // The inverse factor: 2 * 5 / 1000 is 0.01 units per pixel. A zero height gives 0, which puts
    // each point at the camera's x and y.
    const float pixelsToUnits = h > 0 ? (2.0f * orthographicSize) / h : 0.0f;
    return Vector3{(screen.x - w * 0.5f) * pixelsToUnits + cam.x,
                   (screen.y - h * 0.5f) * pixelsToUnits + cam.y, screen.z + cam.z};
}

void Camera::CopyFrom(const Camera& other) {
    orthographicSize = other.orthographicSize;
    cullingMask = other.cullingMask;
}

}  // namespace diceboard::platform::scene
