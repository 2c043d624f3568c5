#include "platform/uikit/UIPackage.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComboBox.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UIRichText.h"
#include "platform/uikit/UIRuntime.h"
#include "platform/uikit/UIShape.h"
#include "platform/uikit/UITextInput.h"

namespace diceboard::platform::uikit {

namespace {

// Nested components deeper than this are taken for a cycle in the layout.
constexpr int kMaxDepth = 32;
// Nested components one creation builds at most: a component holding itself twice would
// otherwise double its tree at every level of the depth bound.
constexpr int kMaxNested = 20000;
// Nested components built by the creation under way, and whether it has logged a child
// refused for depth (once is enough: a cycle meets the bound at every branch).
int nestedBuilt = 0;
bool deepLogged = false;

std::shared_ptr<UIComponent> NewComponent(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Button:
            return std::make_shared<UIButton>();
        case ObjectKind::ProgressBar:
            return std::make_shared<UIProgressBar>();
        case ObjectKind::ComboBox:
            return std::make_shared<UIComboBox>();
        default:
            return std::make_shared<UIComponent>();
    }
}

// Kinds not listed fall through to NewComponent. The loader comes from UIRuntime instead of
// make_shared, so the runtime decides which object serves as one.
std::shared_ptr<UIObject> NewLeaf(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Image:
            return std::make_shared<UIImage>();
        case ObjectKind::TextField:
            return std::make_shared<UITextField>();
        case ObjectKind::RichText:
            return std::make_shared<UIRichText>();
        case ObjectKind::TextInput:
            return std::make_shared<UITextInput>();
        case ObjectKind::Loader:
            return UIRuntime::Get().CreateLoader();
        case ObjectKind::AnimationLoader:
            return std::make_shared<UIAnimationLoader>();
        case ObjectKind::Shape:
            return std::make_shared<UIShape>();
        case ObjectKind::List:
            return std::make_shared<UIList>();
        default:
            return NewComponent(kind);
    }
}

// Accepts "#" with six or eight hex digits, the alpha byte coming first in the long form.
// "#FF8000" gives 0xFFFF8000 (opaque), "#80FF8000" gives 0x80FF8000. Other lengths, a missing "#"
// or a bad digit give the fallback, so an empty text keeps the caller's colour.
std::uint32_t ParseColor(const std::string& text, std::uint32_t fallback) {
    if (text.size() != 7 && text.size() != 9) {
        return fallback;
    }
    if (text[0] != '#') {
        return fallback;
    }
    std::uint32_t v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) {
            return fallback;
        }
        // Eight digits of four bits fill the 32 bits exactly, so the length check above also rules
        // out losing high digits.
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return text.size() == 7 ? (0xFF000000u | v) : v;
}

// An unknown or empty mode counts as Common, so a layout may leave it out.
ButtonMode ToButtonMode(const std::string& mode) {
    if (mode == "check") {
        return ButtonMode::Check;
    }
    if (mode == "radio") {
        return ButtonMode::Radio;
    }
    return ButtonMode::Common;
}

ProgressTitleType ToTitleType(const std::string& type) {
    if (type == "valueAndMax") {
        return ProgressTitleType::ValueAndMax;
    }
    if (type == "value") {
        return ProgressTitleType::Value;
    }
    if (type == "max") {
        return ProgressTitleType::Max;
    }
    return ProgressTitleType::Percent;
}

// Looks the text up under the child's textId or, without one, under "package/component/child", for
// instance "Lobby/Main/title". Renaming a child or component therefore changes the key its
// translation is found by. Without a string source or an entry for the id, the layout's own text
// is used.
std::string LocalText(const std::string& package, const ComponentDescription& owner,
                      const ChildDescription& child, const std::string& fallback) {
    const auto& strings = UIRuntime::Get().strings();
    if (!strings) {
        return fallback;
    }
    std::string id =
        child.textId.empty() ? package + "/" + owner.name + "/" + child.name : child.textId;
    return strings->Get(id).value_or(fallback);
}

}  // namespace

UIPackage::UIPackage(PackageDescription description, std::string assetNamePrefix, LoadResource load)
    : description_(std::move(description)),
      assetNamePrefix_(std::move(assetNamePrefix)),
      load_(std::move(load)) {}

// ---- registry ----

std::shared_ptr<UIPackage> UIPackage::AddPackage(std::string_view descBytes,
                                                 std::string assetNamePrefix, LoadResource load) {
    // The name is known only after parsing, so a malformed layout throws before the registry is
    // touched. For a name already registered, the new description, prefix and loader are all
    // dropped.
    PackageDescription description = PackageDescription::Parse(descBytes);
    UIRuntime& rt = UIRuntime::Get();
    if (auto it = rt.packages_.find(description.name); it != rt.packages_.end()) {
        return it->second;
    }
    auto pkg = std::make_shared<UIPackage>(std::move(description), std::move(assetNamePrefix),
                                           std::move(load));
    // The key is read from pkg because description has been moved from by now.
    rt.packages_.emplace(pkg->name(), pkg);
    return pkg;
}

std::shared_ptr<UIPackage> UIPackage::AddPackageFile(const std::filesystem::path& descFile,
                                                     LoadResource load) {
    std::ifstream in(descFile, std::ios::binary);
    if (!in) {
        throw PackageFormatError("cannot read package layout " + descFile.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Turns "ui/Lobby_fui.bytes" (18 characters) into "ui/Lobby" by cutting the 10 of the suffix.
    // A path without the suffix stays whole, extension included, and so becomes the prefix of the
    // resource names as it is.
    std::string prefix = descFile.string();
    constexpr std::string_view kSuffix = "_fui.bytes";
    if (prefix.size() > kSuffix.size() &&
        prefix.compare(prefix.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
        prefix.resize(prefix.size() - kSuffix.size());
    }
    return AddPackage(text.str(), prefix, std::move(load));
}

// Drops only the registry's reference: whoever still holds the shared pointer keeps the package
// alive, though lookups by name no longer find it. An unknown name is ignored.
void UIPackage::RemovePackage(std::string_view name) {
    UIRuntime& rt = UIRuntime::Get();
    if (auto it = rt.packages_.find(name); it != rt.packages_.end()) {
        rt.packages_.erase(it);
    }
}

std::shared_ptr<UIPackage> UIPackage::GetByName(std::string_view name) {
    UIRuntime& rt = UIRuntime::Get();
    auto it = rt.packages_.find(name);
    return it == rt.packages_.end() ? nullptr : it->second;
}

std::shared_ptr<UIObject> UIPackage::CreateObject(std::string_view package,
                                                  std::string_view component) {
    std::shared_ptr<UIPackage> pkg = GetByName(package);
    if (pkg == nullptr) {
        Log::Errorf("CreateObject: package {} is not loaded", package);
        return nullptr;
    }
    return pkg->CreateObject(component);
}

std::shared_ptr<UIObject> UIPackage::CreateObjectFromURL(std::string_view url) {
    std::string package, item;
    if (!SplitPackageUrl(url, package, item)) {
        Log::Errorf("CreateObjectFromURL: not a package address: {}", url);
        return nullptr;
    }
    return CreateObject(package, item);
}

void UIPackage::CreateObjectAsync(std::string_view package, std::string_view component,
                                  CreateCallback callback) {
    // The names are copied into the queue because the caller's views may be gone when the request
    // is carried out. Nothing is looked up here, so an unknown package does not show at this
    // point.
    UIRuntime::Get().pending_.push_back(
        {std::string(package), std::string(component), std::move(callback)});
}

// Returns nullptr without logging for a malformed address, an unknown package or an unknown
// picture, unlike CreateObjectFromURL, which reports an error.
std::shared_ptr<Texture> UIPackage::GetImageByURL(std::string_view url) {
    std::string package, item;
    if (!SplitPackageUrl(url, package, item)) {
        return nullptr;
    }
    std::shared_ptr<UIPackage> pkg = GetByName(package);
    return pkg == nullptr ? nullptr : pkg->GetImage(item);
}

std::shared_ptr<const skeleton::SkeletonData> UIPackage::GetSkeletonByURL(std::string_view url) {
    std::string package, item;
    if (!SplitPackageUrl(url, package, item)) {
        return nullptr;
    }
    std::shared_ptr<UIPackage> pkg = GetByName(package);
    return pkg == nullptr ? nullptr : pkg->GetSkeleton(item);
}

const std::string& UIPackage::branch() {
    return UIRuntime::Get().branch_;
}

void UIPackage::set_branch(std::string branch) {
    UIRuntime::Get().branch_ = std::move(branch);
}

void UIPackage::SetStringsSource(std::string_view xml) {
    // Parse runs before the assignment, so if it throws, the previous texts stay in force.
    UIRuntime::Get().strings_ = StringSource::Parse(xml);
}

void UIPackage::ClearStringsSource() {
    UIRuntime::Get().strings_.reset();
}

// ---- resources ----

std::any UIPackage::LoadFile(const std::string& file, ResourceType type) {
    // An item without a file yields an empty value, and neither the loader nor the cache is
    // involved.
    if (file.empty()) {
        return {};
    }
    // The key is the file name alone, without the type: a file asked for again as another type
    // returns what the first request loaded.
    if (auto it = files_.find(file); it != files_.end()) {
        return it->second.resource;
    }
    Loaded loaded;
    if (load_) {
        // With the prefix "ui/Lobby", the file "atlas0.png" is asked for as "ui/Lobby_atlas0" and
        // ".png"; without a prefix the name is just "atlas0". The stem also drops any directory in
        // front of the file.
        std::filesystem::path path(file);
        std::string stem = path.stem().string();
        std::string name = assetNamePrefix_.empty() ? stem : assetNamePrefix_ + "_" + stem;
        loaded.resource = load_(name, path.extension().string(), type, loaded.destroy);
        if (!loaded.resource.has_value()) {
            Log::Warningf("package {}: resource {} did not load", this->name(), file);
        }
    }
    // Copied before the entry is moved into the cache. An empty result is cached too, so a file
    // that failed to load is not asked for again by this package object.
    std::any out = loaded.resource;
    files_.emplace(file, std::move(loaded));
    return out;
}

std::shared_ptr<Texture> UIPackage::GetImage(std::string_view name) {
    const ImageDescription* img = description_.FindImage(name, branch());
    if (img == nullptr) {
        return nullptr;
    }
    // Keyed by the branch of the picture found, not by the current branch. Branches that resolve
    // to the same description thus share one texture, while a branch's own version gets a separate
    // entry, and switching back and forth mixes nothing up.
    std::string key = img->branch + "|" + img->name;
    if (auto it = images_.find(key); it != images_.end()) {
        return it->second;
    }
    // The texture is made even when the file did not load, with the size given in the layout. A
    // non-null result therefore does not prove that there is a picture behind it.
    auto tex = std::make_shared<Texture>(LoadFile(img->file, ResourceType::Texture), img->width,
                                         img->height, "ui://" + this->name() + "/" + img->name);
    images_.emplace(key, tex);
    return tex;
}

std::shared_ptr<const skeleton::SkeletonData> UIPackage::GetSkeleton(std::string_view name) {
    // The plain name is enough as a key because skeletons are looked up without a branch.
    if (auto it = skeletons_.find(name); it != skeletons_.end()) {
        return it->second;
    }
    const SkeletonDescription* desc = description_.FindSkeleton(name);
    if (desc == nullptr) {
        return nullptr;
    }
    std::shared_ptr<const skeleton::SkeletonData> data;
    // A loader that hands back skeleton data of its own wins over the layout's outline.
    std::any loaded = LoadFile(desc->file, ResourceType::Skeleton);
    // any_cast matches the exact type held, so pointers to const and to non-const data need a test
    // each. The pointer form gives null on a mismatch instead of throwing.
    if (auto* own = std::any_cast<std::shared_ptr<skeleton::SkeletonData>>(&loaded)) {
        data = *own;
    } else if (auto* ownConst =
                   std::any_cast<std::shared_ptr<const skeleton::SkeletonData>>(&loaded)) {
        data = *ownConst;
    }
    // Reached when the loader gave nothing, something of another type, or a null pointer. The
    // outline holds just names, durations and event times, taken from the layout.
    if (data == nullptr) {
        auto built = std::make_shared<skeleton::SkeletonData>();
        built->name = desc->name;
        for (const SkeletonAnimationDescription& a : desc->animations) {
            skeleton::SkeletonData::Animation anim{a.name, a.duration, {}};
            for (const SkeletonEventDescription& e : a.events) {
                anim.events.push_back({e.name, e.time});
            }
            built->AddAnimation(std::move(anim));
        }
        data = built;
    }
    skeletons_.emplace(std::string(name), data);
    return data;
}

std::any UIPackage::GetSound(std::string_view name) {
    // Needs no cache of its own, as LoadFile keeps the clip under its file name.
    const SoundDescription* s = description_.FindSound(name);
    if (s == nullptr) {
        return {};
    }
    return LoadFile(s->file, ResourceType::Audio);
}

// ---- building ----

std::string UIPackage::ItemURL(const std::string& reference) const {
    if (reference.empty() || reference.rfind("ui://", 0) == 0) {
        return reference;
    }
    return "ui://" + name() + "/" + reference;
}

std::shared_ptr<UIObject> UIPackage::CreateObject(std::string_view component) {
    const ComponentDescription* desc = description_.FindComponent(component, branch());
    if (desc == nullptr) {
        Log::Errorf("CreateObject: package {} has no component {}", name(), component);
        return nullptr;
    }
    // The counters are shared by the whole file, so each creation starts them afresh. Nested
    // components go through Build, not through here; otherwise every level would reset the count
    // and the limit would never be met.
    nestedBuilt = 0;
    deepLogged = false;
    return Build(*desc, 0);
}

// Works in a fixed order: controllers, children, links between the two, transitions, then the
// settings of the special kinds. The later steps look up controllers and children by name or
// index, so these must already be in place.
std::shared_ptr<UIObject> UIPackage::Build(const ComponentDescription& d, int depth) {
    std::shared_ptr<UIComponent> com = NewComponent(d.kind);
    com->SetResource(name(), d.name);
    com->SetSize(d.width, d.height);
    com->opaque = d.opaque;
    for (const ControllerDescription& c : d.controllers) {
        auto ctrl = std::make_shared<Controller>(c.name, c.pages);
        // The starting page is chosen before the controller joins the component and before any
        // child is tied to it.
        ctrl->SetSelectedIndexSilently(c.selected);
        com->AddController(ctrl);
    }
    for (const ChildDescription& c : d.children) {
        // BuildChild returns an object even for a child it could not resolve. This keeps child i
        // of the component in step with d.children[i], which the loops below count on.
        com->AddChild(BuildChild(d, c, depth));
    }
    // Buttons tied to a page of a controller of this component.
    for (size_t i = 0; i < d.children.size(); ++i) {
        const ChildDescription& c = d.children[i];
        if (c.relatedController.empty()) {
            continue;
        }
        auto button = com->GetChildAt(static_cast<int>(i))->TryAs<UIButton>();
        auto ctrl = com->GetController(c.relatedController);
        // The child may be something other than a button, or the controller may be missing. The
        // child then stays in the tree, only without the tie.
        if (button == nullptr || ctrl == nullptr) {
            Log::Warningf("package {}: {}/{} cannot be tied to controller {}", name(), d.name,
                          c.name, c.relatedController);
            continue;
        }
        button->SetRelatedController(ctrl, c.relatedPage);
    }
    // A child naming an unknown controller gets no gear, so its visibility stays as BuildChild
    // left it.
    for (size_t i = 0; i < d.children.size(); ++i) {
        const ChildDescription& c = d.children[i];
        if (c.shownController.empty()) {
            continue;
        }
        if (com->GetController(c.shownController) == nullptr) {
            Log::Warningf("package {}: {}/{} is shown by controller {}, which it has not", name(),
                          d.name, c.name, c.shownController);
            continue;
        }
        com->AddDisplayGear(com->GetChildAt(static_cast<int>(i)), c.shownController, c.shownPages);
    }
    for (const TransitionDescription& t : d.transitions) {
        for (const LabelDescription& label : t.labels) {
            const std::optional<PageSetDescription>& set = label.pageSet;
            if (!set) {
                continue;
            }
            auto ctrl = com->GetController(set->controller);
            // Pages count from 0, so a controller with two pages accepts 0 and 1 and page 2 draws
            // the warning. This is only a check: the transition is added below either way.
            if (ctrl == nullptr || set->page >= ctrl->pageCount()) {
                Log::Warningf(
                    "package {}: transition {}/{} sets page {} of controller {}, "
                    "which it has not",
                    name(), d.name, t.name, set->page, set->controller);
            }
        }
        com->AddTransition(std::make_shared<Transition>(t));
    }
    // Runs after the children are added, because the title is read from a child and a progress
    // bar's Setup measures one.
    if (auto button = com->TryAs<UIButton>()) {
        button->mode = ToButtonMode(d.buttonMode);
        // Without a title of its own the button keeps what its title child says.
        if (!d.title.empty()) {
            button->set_title(d.title);
        } else if (auto child = com->GetChild("title")) {
            if (auto text = child->TryAs<UITextField>()) {
                button->set_title(text->text());
            } else if (auto inner = child->TryAs<UIButton>()) {
                button->set_title(inner->title());
            }
        }
        button->set_icon(d.icon);
        button->Setup();
    } else if (auto bar = com->TryAs<UIProgressBar>()) {
        // titleType is a plain field that redraws nothing, so it is set before the calls that do.
        // Setup takes the full width of the bar child as laid out, before the real value scales
        // it.
        bar->titleType = ToTitleType(d.titleType);
        bar->Setup();
        bar->set_min(d.min);
        bar->set_max(d.max);
        bar->set_value(d.value);
    } else if (auto combo = com->TryAs<UIComboBox>()) {
        combo->set_values(d.values);
        combo->set_items(d.items);
        // The first item is selected once the items are there; an empty list leaves the selection
        // untouched.
        if (!d.items.empty()) {
            combo->set_selectedIndex(0);
        }
    }
    return com;
}

std::shared_ptr<UIObject> UIPackage::BuildChild(const ComponentDescription& owner,
                                                const ChildDescription& c, int depth) {
    std::shared_ptr<UIObject> obj;
    // Component kinds are built from a description and may recurse; the other kinds are single
    // objects made by NewLeaf.
    if (IsComponentKind(c.kind)) {
        // shared_from_this needs the package to be owned by a shared_ptr, as AddPackage arranges.
        // Holding pkg also keeps another package alive while its component is being built.
        std::shared_ptr<UIPackage> pkg = shared_from_this();
        std::string item = c.component;
        std::string otherPackage;
        if (SplitPackageUrl(c.component, otherPackage, item)) {
            pkg = GetByName(otherPackage);
        }
        // An unregistered package ends in the same error as an unknown component. The component is
        // chosen by the current branch, also across packages.
        const ComponentDescription* nested =
            pkg ? pkg->description_.FindComponent(item, branch()) : nullptr;
        if (nested == nullptr) {
            Log::Errorf("package {}: {}/{} refers to the unknown component {}", name(), owner.name,
                        c.name, c.component);
        } else if (depth >= kMaxDepth) {
            // The root is built at depth 0, so nested components get depths 1 to 32, and the
            // children of one at depth 32 are refused here.
            if (!deepLogged) {
                deepLogged = true;
                Log::Errorf("package {}: components nested too deep at {}/{} (a cycle?)", name(),
                            owner.name, c.name);
            }
        } else if (++nestedBuilt > kMaxNested) {
            // The count rises only for children that passed the checks above, and the error is
            // logged once, at number 20001. Depth alone would not do: a component holding itself
            // twice could reach 2 + 4 + ... + 2^32 builds, over eight billion.
            if (nestedBuilt == kMaxNested + 1) {
                Log::Errorf(
                    "package {}: more than {} nested components in one creation at "
                    "{}/{} (a cycle?)",
                    name(), kMaxNested, owner.name, c.name);
            }
        } else {
            obj = pkg->Build(*nested, depth + 1);
            // A mismatch is only reported. The object keeps the kind of its component, and the
            // settings below follow its real type, not c.kind.
            if (obj->kind() != c.kind) {
                Log::Warningf("package {}: {}/{} is a {} but {} is a {}", name(), owner.name,
                              c.name, ObjectKindName(c.kind), c.component,
                              ObjectKindName(obj->kind()));
            }
        }
        if (obj == nullptr) {
            // Keep the tree's shape: an empty object of the kind stands in.
            obj = NewComponent(c.kind);
        }
    } else {
        obj = NewLeaf(c.kind);
    }

    obj->name = c.name;
    obj->SetXY(c.x.value_or(0), c.y.value_or(0));
    // A missing side keeps the object's own: a child giving only width 200 to a 100 x 50 component
    // becomes 200 x 50. With neither given, the size is left alone.
    if (c.width || c.height) {
        obj->SetSize(c.width.value_or(obj->width()), c.height.value_or(obj->height()));
    }
    if (c.scaleX || c.scaleY) {
        obj->SetScale(c.scaleX.value_or(1), c.scaleY.value_or(1));
    }
    // From here on an absent value means "leave as it is", so what the object was built with
    // survives.
    if (c.rotation) {
        obj->set_rotation(*c.rotation);
    }
    if (c.alpha) {
        obj->set_alpha(*c.alpha);
    }
    if (c.visible) {
        obj->set_visible(*c.visible);
    }
    if (c.touchable) {
        obj->set_touchable(*c.touchable);
    }
    if (c.grayed) {
        obj->set_grayed(*c.grayed);
    }

    // These settings override what Build has already given a nested component. An input passes
    // through the text field branch as well, since it takes text and font besides its prompt.
    if (auto text = obj->TryAs<UITextField>()) {
        text->set_text(LocalText(name(), owner, c, c.text.value_or("")));
        text->font = c.font;
        if (auto input = obj->TryAs<UITextInput>()) {
            input->promptText = c.prompt;
        }
    } else if (auto loader = obj->TryAs<UILoader>()) {
        // The address goes in as written, without ItemURL, so a bare name is not completed with
        // this package's name here.
        loader->set_url(c.url);
    } else if (auto anim = obj->TryAs<UIAnimationLoader>()) {
        anim->set_loop(c.loop.value_or(false));
        anim->set_playing(c.playing.value_or(true));
        anim->set_url(ItemURL(c.url));
        anim->set_animationName(c.animation);
    } else if (auto shape = obj->TryAs<UIShape>()) {
        // The shape's present colour is the fallback, so a missing or malformed colour changes
        // nothing.
        shape->color = ParseColor(c.color, shape->color);
    } else if (auto image = obj->TryAs<UIImage>()) {
        if (!c.url.empty()) {
            // The texture is looked up at once, under the current branch, and is null if the
            // picture is unknown.
            image->texture = GetImageByURL(ItemURL(c.url));
        }
    } else if (auto list = obj->TryAs<UIList>()) {
        list->defaultItem = ItemURL(c.listItem);
        // Any layout other than "row" gives a single column, an empty one included.
        list->layout = c.layout == "row" ? ListLayout::SingleRow : ListLayout::SingleColumn;
        list->lineGap = c.lineGap;
        list->columnGap = c.columnGap;
    } else if (auto button = obj->TryAs<UIButton>()) {
        // A title given on the child replaces the one Build set, after passing through the string
        // source like other texts.
        if (c.title) {
            button->set_title(LocalText(name(), owner, c, *c.title));
        }
        if (c.icon) {
            button->set_icon(*c.icon);
        }
        if (c.selected) {
            button->set_selected(*c.selected);
        }
    } else if (auto bar = obj->TryAs<UIProgressBar>()) {
        // Only the given numbers replace those of the component. With a component of 0 to 100 at
        // 50, a child giving just max 200 shows a quarter.
        if (c.min) {
            bar->set_min(*c.min);
        }
        if (c.max) {
            bar->set_max(*c.max);
        }
        if (c.value) {
            bar->set_value(*c.value);
        }
    } else if (auto combo = obj->TryAs<UIComboBox>()) {
        if (c.values) {
            combo->set_values(*c.values);
        }
        if (c.items) {
            combo->set_items(*c.items);
            // New items make the old selection meaningless, so it goes to the first one, or to -1
            // when there are none. The explicit index below must come afterwards, or this would
            // overwrite it.
            combo->set_selectedIndex(c.items->empty() ? -1 : 0);
        }
        if (c.selectedIndex) {
            combo->set_selectedIndex(*c.selectedIndex);
        }
    }
    return obj;
}

}  // namespace diceboard::platform::uikit
