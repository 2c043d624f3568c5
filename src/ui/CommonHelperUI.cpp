/*
 * Gathers helpers for the interface: converting points between the board's world, the screen and
 * UI space, finding UI objects by path, setting up skeleton nodes and fetching pictures over HTTP.
 * Conversions that need the board camera take it from CameraManager and return a default value
 * while there is none. GetTag finds a window through PanelManager and then descends one
 * GetTagChild step per path part. Both skeleton makers reset the node's transform with Normal and
 * finish in SetUpSkeleton.
 */
#include "ui/CommonHelperUI.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Screen.h"
#include "platform/uikit/Texture.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIRoot.h"
#include "ui/CameraManager.h"
#include "ui/PanelManager.h"
#include "ui/SkeletonAsset.h"

namespace diceboard {

using platform::Log;
using platform::scene::Camera;
using platform::scene::Node;
using platform::scene::Screen;
using platform::uikit::UIComponent;
using platform::uikit::UIObject;
using platform::uikit::UIRoot;

namespace {

// Read afresh on each call, since the camera is absent until InitMainCamera has found it; callers
// must handle null.
std::shared_ptr<Camera> BoardCamera() {
    auto camera = CameraManager::Instance().MainCamrea;
    if (camera == nullptr) {
        Log::Error("[CommonHelper] the board camera is not set up");
    }
    return camera;
}

float ScreenHeight() {
    return static_cast<float>(Screen::height());
}

// Empty parts are kept: "a,,b" gives three parts and an empty path gives one empty part. The
// result therefore has at least one element, which GetTag relies on when it reads parts[0].
std::vector<std::string> Split(std::string_view path, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = path.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(path.substr(start));
            return parts;
        }
        parts.emplace_back(path.substr(start, at - start));
        start = at + 1;
    }
}

// Leaves the node inactive, so the caller has to activate it to show the animation. The asset is
// assigned before Initialize, which builds the skeleton from it.
std::shared_ptr<SkeletonAnimation> SetUpSkeleton(const std::shared_ptr<SkeletonAnimation>& ani,
                                                 std::string_view path) {
    ani->loop = true;
    ani->sortingOrder = 10;
    ani->node()->SetActive(false);
    ani->skeletonDataAsset = SkeletonAsset::Load(path);
    ani->Initialize(true);
    ani->node()->localScale = {1, 1, 1};
    return ani;
}

}  // namespace

void CommonHelperUI::ScreenCenter(const std::shared_ptr<FUI>& window) {
    if (window == nullptr || window->NodeGO == nullptr) {
        return;
    }
    auto root = UIRoot::Instance();
    const auto& go = window->NodeGO;
    double x = (root->width() - go->width()) * 0.5;
    double y = (root->height() - go->height()) * 0.5;
    go->SetXY(x, y);
    // The opposite offset cancels the window's own, for a mask placed relative to its window. A
    // 400 wide window in a 1000 wide root sits at x 300, and its mask at -300.
    if (window->isMask && window->maskNode && window->maskNode->NodeGO) {
        window->maskNode->NodeGO->SetXY(-x, -y);
    }
}

CommonHelperUI::Vector2 CommonHelperUI::W2F(Vector3 world) {
    auto camera = BoardCamera();
    if (camera == nullptr) {
        return {};
    }
    Vector3 screen = camera->WorldToScreenPoint(world);
    // Screen y counts up from the bottom, UI y down from the top: on a 1920 high screen, 1900
    // becomes 20.
    Vector2 global{screen.x, ScreenHeight() - screen.y};
    return UIRoot::Instance()->GlobalToLocal(global);
}

// The inverse path of W2F: UI root to global, y flipped, then screen to world with a screen depth
// of 0.
CommonHelperUI::Vector3 CommonHelperUI::F2W(Vector2 point) {
    auto camera = BoardCamera();
    if (camera == nullptr) {
        return {};
    }
    Vector2 global = UIRoot::Instance()->LocalToGlobal(point);
    return camera->ScreenToWorldPoint(
        Vector3{static_cast<float>(global.x), static_cast<float>(ScreenHeight() - global.y), 0});
}

CommonHelperUI::Vector2 CommonHelperUI::T2F(const std::shared_ptr<UIObject>& object,
                                            const std::shared_ptr<UIObject>& target) {
    if (object == nullptr || target == nullptr || target->isDisposed()) {
        return {};
    }
    // Going through global coordinates lets the two objects have different parents; the result is
    // the target's origin in the object's own space.
    return object->GlobalToLocal(target->LocalToGlobal({0, 0}));
}

// Returns a point on the object in screen pixels with y counted down from the top. With `isMain`
// it is the object's global origin plus half its size, and no camera is involved; otherwise the
// point goes through the board camera.
CommonHelperUI::Vector3 CommonHelperUI::F2S(const std::shared_ptr<UIObject>& object, bool isMain) {
    if (object == nullptr) {
        return {};
    }
    if (isMain) {
        Vector2 g = object->LocalToGlobal({0, 0});
        return Vector3{static_cast<float>(g.x + object->width() * 0.5),
                       static_cast<float>(g.y + object->height() * 0.5), 0};
    }
    auto camera = BoardCamera();
    if (camera == nullptr) {
        return {};
    }
    const float height = ScreenHeight();
    // Height over width: 1080 by 1920 gives about 1.7778 and a factor of 0.5, while 1000 by 2000
    // gives 2 and a factor of about 1.21, which lies below the object's lower edge.
    const float aspect = height / static_cast<float>(Screen::width());
    // 1.7777778 is 16:9: on such a screen the point is at half the object's height,
    // lower on taller screens.
    const double factor = (aspect - 1.7777778f) * 3.2f + 0.5f;
    Vector2 p{object->x() + object->width() * 0.5, object->y() + factor * object->height()};
    Vector2 g = UIRoot::Instance()->LocalToGlobal(p);
    Vector3 w = camera->ScreenToWorldPoint(
        Vector3{static_cast<float>(g.x), static_cast<float>(height - g.y), 0});
    // Only x and y of the world point are kept. It is moved to z = -4 and projected again, so the
    // result is the screen position and depth of a point on that plane.
    Vector3 s = camera->WorldToScreenPoint(Vector3{w.x, w.y, -4});
    return Vector3{s.x, height - s.y, s.z};
}

void CommonHelperUI::SafeTopY(const std::shared_ptr<UIObject>& object) {
    if (object == nullptr) {
        return;
    }
    // Added to the current y, so a second call moves the object again. A safe area starting at y =
    // 88 moves it down by 88 * 0.5 + 20 = 64.
    object->set_y(object->y() + Screen::safeArea().y * 0.5 + 20);
}

// The path is a window name followed by one child per comma-separated part, as in
// "Shop,list,1002". A window name alone returns the window's root object. The first part that
// cannot be found ends the search with null.
std::shared_ptr<UIObject> CommonHelperUI::GetTag(std::string_view path) {
    std::vector<std::string> parts = Split(path, ',');
    auto window = PanelManager::Instance().GetFUI(parts[0]);
    if (window == nullptr) {
        Log::Error(parts[0] + "不存在!");
        return nullptr;
    }
    std::shared_ptr<UIObject> current = window->NodeGO;
    for (size_t i = 1; i < parts.size(); ++i) {
        std::shared_ptr<UIObject> child = GetTagChild(current, parts[i]);
        if (child == nullptr) {
            std::string joined;
            for (const std::string& p : parts) {
                joined += p;
            }
            Log::Error(parts[i] + " not exist!   " + joined);
            return nullptr;
        }
        current = std::move(child);
    }
    return current;
}

std::shared_ptr<UIObject> CommonHelperUI::GetTagChild(const std::shared_ptr<UIObject>& current,
                                                      std::string_view part) {
    auto com = current ? current->TryAs<UIComponent>() : nullptr;
    if (com == nullptr || com->numChildren() == 0) {
        return nullptr;
    }
    // "1000" + index selects a child by position.
    if (part.starts_with("100")) {
        // "1003" selects child 3. The whole part must be a number: "100a" gives null and is not
        // tried as a name.
        int value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size()) {
            return nullptr;
        }
        return com->GetChildAt(value - 1000);
    }
    return com->GetChild(part);
}

std::shared_ptr<Node> CommonHelperUI::Normal(const std::shared_ptr<Node>& node,
                                             const std::shared_ptr<Node>& parent) {
    if (node == nullptr) {
        return nullptr;
    }
    // The parent is set before the reset, so the zero position and unit scale hold relative to it.
    // Without a parent argument the node stays where it is in the tree.
    if (parent != nullptr) {
        node->SetParent(parent);
    }
    node->localPosition = {0, 0, 0};
    node->localScale = {1, 1, 1};
    node->localEulerAngles = {0, 0, 0};
    return node;
}

std::shared_ptr<SkeletonAnimation> CommonHelperUI::CreateSkeleton(
    std::string_view path, const std::shared_ptr<Node>& parent) {
    auto node = Node::Create("aniObj");
    auto ani = node->AddComponent<SkeletonAnimation>();
    Normal(node, parent);
    return SetUpSkeleton(ani, path);
}

std::shared_ptr<SkeletonAnimation> CommonHelperUI::AdditionalSkeleton(
    std::string_view path, const std::shared_ptr<Node>& node) {
    if (node == nullptr) {
        return nullptr;
    }
    auto ani = node->AddComponent<SkeletonAnimation>();
    Normal(node);
    return SetUpSkeleton(ani, path);
}

// Advances the animation by the end time of the entry on track 0; with no entry there, nothing
// happens.
void CommonHelperUI::GotoEnd(const std::shared_ptr<SkeletonAnimation>& animation) {
    if (animation == nullptr) {
        return;
    }
    if (auto entry = animation->state().GetCurrent(0)) {
        animation->Update(entry->AnimationEnd);
    }
}

// `done` runs only after a reply: an empty or refused address, or a request without a reply,
// returns without calling it.
void CommonHelperUI::LoadHead(const std::shared_ptr<platform::uikit::UILoader>& loader,
                              const std::string& url, std::function<void()> done) {
    if (url.empty()) {
        return;
    }
    // The address comes from the web host: only a web address is fetched.
    if (!platform::app::UrlOpener::Opens(url)) {
        Log::Warning("LoadHead refused " + url + ": only http and https pictures are fetched");
        return;
    }
    platform::http::HttpOptions options;
    // Bounds how much a remote host can make the client hold in memory.
    options.max_body = kMaxPictureBytes;
    // The request must not keep the loader alive. If it is gone when the reply comes, the texture
    // is dropped, but `done` still runs.
    std::weak_ptr<platform::uikit::UILoader> weak = loader;
    platform::http::HttpClient::Get(
        url, {},
        [weak, done = std::move(done)](const platform::http::HttpRequest&,
                                       const platform::http::HttpResponse& response) {
            if (!response.Replied()) {
                return;
            }
            auto texture = std::make_shared<platform::uikit::Texture>(
                std::make_shared<const std::vector<std::uint8_t>>(response.body.begin(),
                                                                  response.body.end()),
                0, 0, "logoTex");
            if (auto target = weak.lock()) {
                target->set_texture(texture);
            }
            if (done) {
                done();
            }
            Log::Error("LoadHead Success----------------");
        },
        options);
}

std::string CommonHelperUI::AppStoreUrl() {
    return "https://play.google.com/store/apps/details?id=" +
           platform::app::Application::Instance().identifier();
}

void CommonHelperUI::OpenAppStore() {
    std::string url = AppStoreUrl();
    Log::Error(url);
    platform::app::UrlOpener::OpenURL(url);
}

}  // namespace diceboard
