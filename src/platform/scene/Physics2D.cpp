/*
 * Casts a ray against axis-aligned boxes and reports the nearest hit. Each call gathers the
 * colliders afresh from the loaded scenes and then the persistent one, so no index has to follow
 * changes in the tree. The ray is brought to unit length, and each box is then tested on its own
 * against the closest hit so far.
 */
#include "platform/scene/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/scene/BoxCollider2D.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace diceboard::platform::scene {
namespace {

void CollectColliders(const Node& node, std::vector<std::shared_ptr<BoxCollider2D>>& out) {
    // Returning here skips the children too, as none of them can be active below an inactive node.
    if (!node.activeInHierarchy()) {
        return;
    }
    for (const auto& c : node.components()) {
        auto box = std::dynamic_pointer_cast<BoxCollider2D>(c);
        if (box && box->enabled() && !box->IsDestroyed()) {
            out.push_back(box);
        }
    }
    for (const auto& child : node.children()) {
        CollectColliders(*child, out);
    }
}

// Where along the ray (origin + t * direction, t from 0 to length) it enters the box.
bool Enter(Vector2 o, Vector2 d, float length, Vector2 min, Vector2 max, float& t) {
    // The range of t still inside the box, narrowed by each axis; it is empty once lo passes hi.
    // From (0, 0) along (1, 0) with length 10, a box from (2, -1) to (4, 1) narrows 0..10 to 2..4,
    // so t is 2. An origin inside the box gives 0.
    float lo = 0;
    float hi = length;
    const float origin[2] = {o.x, o.y};
    const float dir[2] = {d.x, d.y};
    const float bmin[2] = {min.x, min.y};
    const float bmax[2] = {max.x, max.y};
    for (int axis = 0; axis < 2; ++axis) {
        // Along this axis the ray does not move, so dividing is impossible and the origin must
        // already lie between the bounds; the edges count as inside.
        if (dir[axis] == 0) {
            if (origin[axis] < bmin[axis] || origin[axis] > bmax[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (bmin[axis] - origin[axis]) / dir[axis];
        float t1 = (bmax[axis] - origin[axis]) / dir[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) {
            return false;
        }
    }
    t = lo;
    return true;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
    std::vector<std::shared_ptr<BoxCollider2D>> colliders;
    auto& scenes = SceneManager::Instance();
    std::vector<std::shared_ptr<Scene>> all = scenes.loadedScenes();
    if (auto kept = scenes.persistentScene()) {
        all.push_back(kept);
    }
    for (const auto& scene : all) {
        for (const auto& root : scene->roots()) {
            CollectColliders(*root, colliders);
        }
    }
    const float length = std::hypot(direction.x, direction.y);
    Vector2 unit{};
    float reach = 0;
    // With unit length, t is a distance: (3, 4) becomes (0.6, 0.8). A zero direction keeps unit
    // and reach at 0, so Enter tests the origin point alone.
    if (length > 0) {
        unit = {direction.x / length, direction.y / length};
        reach = std::max(0.0f, distance);
    }
    RaycastHit2D best;
    float bestT = std::numeric_limits<float>::infinity();
    for (const auto& box : colliders) {
        Vector2 min, max;
        box->WorldBounds(min, max);
        float t = 0;
        // The strict comparison keeps the earlier collider when two are hit at the same distance.
        if (Enter(origin, unit, reach, min, max, t) && t < bestT) {
            bestT = t;
            best.collider = box;
            best.point = {origin.x + unit.x * t, origin.y + unit.y * t};
            best.distance = t;
        }
    }
    return best;
}

}  // namespace diceboard::platform::scene
