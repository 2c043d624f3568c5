/*
 * Exercises packages at run time: registering them, creating component trees from them, and
 * fetching the pictures, skeletons and sounds they name. Creation is where most inputs meet, as
 * the current branch, the language strings and the loader factory are set first and show up in the
 * objects created afterwards. Resources come from a load callback given at registration, while
 * pictures outside any package go through a UILoader subclass. The package registry and the
 * runtime settings are shared state, so tests that need their own callback reset the runtime and
 * register the package again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "UikitFixture.h"
#include "platform/core/Log.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UITextField.h"

namespace diceboard::platform::uikit::testing {
namespace {

using Packages = UikitTest;

TEST_F(Packages, TheBranchPicksTheComponentVersion) {
    // Creates a new component on each call, so every reading reflects the branch set at that
    // moment.
    auto text = [] {
        return UIPackage::CreateObject("Test", "Brand")
            ->asCom()
            ->GetChild("label")
            ->asTextField()
            ->text();
    };
    EXPECT_EQ(text(), "default");
    UIPackage::set_branch("safe");
    EXPECT_EQ(text(), "safe");
    UIPackage::set_branch("BR");  // no such version: the default one
    EXPECT_EQ(text(), "default");
    UIPackage::set_branch("");
    EXPECT_EQ(text(), "default");
}

TEST_F(Packages, LanguageStringsReplaceLayoutTextsById) {
    // Ids have the form package/component/child. When an id occurs twice the first entry counts,
    // so the repeat has no effect on the title.
    UIPackage::SetStringsSource(R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <string name="Test/Window/title">Olá</string>
  <string name="Test/CloseBtn/title">Fechar</string>
  <string name="Test/Window/title">ignored repeat</string>
</resources>)");
    auto window = Create("Window");
    // GetChild returns the first child of that name; the second "title", at index 3, has the same
    // id and gets the same string.
    EXPECT_EQ(window->GetChild("title")->asTextField()->text(), "Olá");
    // The id belongs to the component that declares the text.
    EXPECT_EQ(window->GetChildAt(3)->asTextField()->text(), "Olá");
    auto close = window->GetChild("closeBtn")->asCom();
    // The string for the child, "Fechar", is not what shows: the button has a title of its own,
    // and that is written over the child's text.
    EXPECT_EQ(close->GetChild("title")->asTextField()->text(), "X");  // the button title wins

    UIPackage::ClearStringsSource();
    // A window created after the strings are cleared has the layout's own text again.
    EXPECT_EQ(Create("Window")->GetChild("title")->asTextField()->text(), "Hello");
    // A string entry without a name has no id to apply to and is refused, as is text that is not
    // XML.
    EXPECT_THROW(UIPackage::SetStringsSource("<resources><string>x</string></resources>"),
                 PackageFormatError);
    EXPECT_THROW(UIPackage::SetStringsSource("not xml <"), PackageFormatError);
}

TEST_F(Packages, ResourcesAreAskedOfThePackageLoaderOnce) {
    // Drops the fixture's registration of "Test". Without this the AddPackage below would return
    // that earlier package, and the callback would never be asked for anything.
    UIRuntime::Reset();
    struct Request {
        std::string name, extension;
        ResourceType type;
    };
    std::vector<Request> requests;
    // Stands in for the engine: it records each request and returns a string made of the requested
    // name and extension, so a resource's origin can be read back from the resource itself. None
    // is reported as the way to destroy it, as a plain string needs no engine call.
    auto load = [&](const std::string& name, const std::string& ext, ResourceType type,
                    DestroyMethod& destroy) -> std::any {
        requests.push_back({name, ext, type});
        destroy = DestroyMethod::None;
        return std::string("engine:" + name + ext);
    };
    // The second argument is the prefix of every resource name: "Assets/Res/UI/Test/Test" plus
    // "_atlas0" and ".png" gives the picture's name.
    UIPackage::AddPackage(kTestPackage, "Assets/Res/UI/Test/Test", load);
    std::string played;
    Runtime().set_soundPlayer([&](const std::string& url, const std::any& clip, double) {
        // The cast throws if the clip is anything but the string returned by the load callback, so
        // this also proves that the clip reaches the player unchanged.
        played = url + "=" + std::any_cast<std::string>(clip);
    });

    auto window = UIPackage::CreateObject("Test", "Window")->asCom();
    auto icon = window->GetChild("icon")->asLoader();
    ASSERT_NE(icon->texture(), nullptr);
    // The callback returned nothing but a string, so the width must come from the package
    // description.
    EXPECT_EQ(icon->texture()->width, 96);
    EXPECT_EQ(std::any_cast<std::string>(icon->texture()->native),
              "engine:Assets/Res/UI/Test/Test_atlas0.png");
    EXPECT_TRUE(Runtime().PlayOneShotSound("ui://Test/dice"));
    EXPECT_TRUE(Runtime().PlayOneShotSound("ui://Test/dice"));
    EXPECT_EQ(played, "ui://Test/dice=engine:Assets/Res/UI/Test/Test_dice.wav");
    // A second window and the repeated sound above must be served from what is already loaded,
    // which the request count below confirms.
    UIPackage::CreateObject("Test", "Window");

    ASSERT_EQ(requests.size(), 3u);  // picture, skeleton, sound: each once
    EXPECT_EQ(requests[0].type, ResourceType::Texture);
    EXPECT_EQ(requests[1].name, "Assets/Res/UI/Test/Test_god_SkeletonData");
    EXPECT_EQ(requests[1].extension, ".asset");
    EXPECT_EQ(requests[1].type, ResourceType::Skeleton);
    EXPECT_EQ(requests[2].type, ResourceType::Audio);

    Runtime().soundEnabled = false;
    played.clear();
    // With sound off the call returns false and the player is not run; played was cleared first so
    // that an old value could not hide a call.
    EXPECT_FALSE(Runtime().PlayOneShotSound("ui://Test/dice"));
    EXPECT_TRUE(played.empty());
    // Sound is turned on again so that the last false result is due to the unknown item and not to
    // this switch.
    Runtime().soundEnabled = true;
    LogCapture log;
    EXPECT_FALSE(Runtime().PlayOneShotSound("ui://Test/nosound"));
}

// The application's loader class for external pictures.
class AssetLoader : public UILoader {
  public:
    // The counters are static because the runtime creates the loaders through a factory. They
    // outlive a test, so a test that reads them resets them first.
    static inline std::vector<std::string> freed;
    static inline int loads = 0;

  protected:
    // Reports one of two outcomes before it returns: failure for an address that contains
    // "missing", otherwise a 64 x 64 texture. The address doubles as the texture's name, which
    // lets FreeExternal record what was released.
    void LoadExternal() override {
        ++loads;
        if (url().find("missing") != std::string::npos) {
            onExternalLoadFailed();
            return;
        }
        onExternalLoadSuccess(std::make_shared<Texture>(url(), 64, 64, url()));
    }
    void FreeExternal(const std::shared_ptr<Texture>& texture) override {
        freed.push_back(texture->name);
    }
};

TEST_F(Packages, LoadersTakePackagePicturesAndExternalOnesThroughTheLoaderClass) {
    AssetLoader::freed.clear();
    AssetLoader::loads = 0;
    // The factory has to be set before the window is created, since it supplies the loader object
    // for the "icon" child.
    Runtime().set_loaderFactory([] { return std::make_shared<AssetLoader>(); });
    auto loader = Create("Window")->GetChild("icon")->asLoader();
    ASSERT_NE(std::dynamic_pointer_cast<AssetLoader>(loader), nullptr);
    EXPECT_EQ(AssetLoader::loads, 0);  // a package picture needs no external load

    loader->set_url("Assets/Res/AtlasRes/Map/event/Event3.png");
    EXPECT_EQ(AssetLoader::loads, 1);
    ASSERT_NE(loader->texture(), nullptr);
    EXPECT_EQ(loader->texture()->width, 64);

    // Changing the address releases the external picture shown before, even though the new load
    // fails. The list holds that one entry only, so the package picture shown at first did not go
    // through FreeExternal.
    loader->set_url("Assets/Res/missing.png");
    EXPECT_EQ(AssetLoader::freed,
              (std::vector<std::string>{"Assets/Res/AtlasRes/Map/event/Event3.png"}));
    EXPECT_EQ(loader->texture(), nullptr);
    EXPECT_TRUE(loader->loadFailed());

    LogCapture log;
    loader->set_url("ui://Test/nothing");
    EXPECT_TRUE(loader->loadFailed());
    loader->set_url("Assets/Res/b.png");
    loader->Dispose();  // frees what it shows
    EXPECT_EQ(AssetLoader::freed.back(), "Assets/Res/b.png");

    auto image = Create("CloseBtn")->GetChild("n0")->asImage();
    ASSERT_NE(image->texture, nullptr);
    EXPECT_EQ(image->texture->name, "ui://Test/pic_01");
}

// Writes events and completions into one list, with a prefix on completions, so that their
// relative order can be checked. The callbacks below are bound to a raw pointer, so the shared_ptr
// has to live as long as they may fire.
struct AnimLog : std::enable_shared_from_this<AnimLog> {
    std::vector<std::string> seen;
    void OnEvent(std::shared_ptr<skeleton::TrackEntry>, std::string name) { seen.push_back(name); }
    void OnComplete(std::shared_ptr<skeleton::TrackEntry> e) {
        seen.push_back("complete:" + e->animationName);
    }
};

TEST_F(Packages, AnimationLoadersRunOnTheTickWithEventsAndCompletion) {
    auto window = Create("Window");
    auto ani = window->GetChild("ani")->asAnimationLoader();
    EXPECT_EQ(ani->animationName(), "spin");
    EXPECT_TRUE(ani->loop());
    auto log = std::make_shared<AnimLog>();
    auto& state = ani->animationState();
    state.AddEvent(skeleton::AnimationState::EventCallback::Of<&AnimLog::OnEvent>(log.get()));
    state.AddComplete(
        skeleton::AnimationState::CompleteCallback::Of<&AnimLog::OnComplete>(log.get()));

    Tick(0.25);
    Tick(0.5);  // 0.75: past "a123"
    Tick(0.5);  // 1.25: looped, "best" at 0 again
    EXPECT_EQ(log->seen, (std::vector<std::string>{"best", "a123", "complete:spin", "best"}));

    log->seen.clear();
    // Looping is switched off before the new animation is chosen, so "Open" plays through once and
    // completes.
    ani->set_loop(false);
    ani->set_animationName("Open");
    Tick(0.1, 5);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"boom1", "complete:Open"}));
    EXPECT_TRUE(state.GetCurrent(0)->completed);
    Tick(1);
    // A finished animation that does not loop stays on its track, marked completed, and reports
    // nothing more.
    EXPECT_EQ(log->seen.size(), 2u);

    // Jump to the end in one step, as the card effect does on a tap.
    log->seen.clear();
    ani->set_animationName("spin");
    ani->set_playing(false);
    // Updating the state directly moves it forward even though playing is off, which only stops
    // the frame clock from driving it. Advancing by the whole length passes every event in one
    // step: "best", "a123" and the completion make the three entries counted below.
    state.Update(state.GetCurrent(0)->AnimationEnd);
    EXPECT_EQ(log->seen.back(), "complete:spin");
    Tick(1);  // not playing: time stands still
    EXPECT_EQ(log->seen.size(), 3u);

    LogCapture capture;
    EXPECT_EQ(state.SetAnimation(0, "nope", false), nullptr);
    window->Dispose();
    Tick(1);
}

TEST_F(Packages, SkeletonDataFromTheLoaderReplacesTheLayoutOutline) {
    UIRuntime::Reset();
    auto own = std::make_shared<skeleton::SkeletonData>();
    own->name = "fromAssets";
    // The name must be "spin", the animation the layout asks for; its length of 3 seconds differs
    // from the outline's and shows which data is in use.
    own->AddAnimation({"spin", 3.0, {}});
    UIPackage::AddPackage(
        kTestPackage, "P",
        [&](const std::string&, const std::string&, ResourceType type, DestroyMethod&) -> std::any {
            if (type == ResourceType::Skeleton) {
                return own;
            }
            return {};
        });
    LogCapture log;  // the picture and sound do not load here
    auto ani = UIPackage::CreateObject("Test", "Window")->asCom()->GetChild("ani");
    auto data = ani->asAnimationLoader()->skeletonData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name, "fromAssets");
    // The running track takes its end from the supplied data, not just the skeleton's name.
    EXPECT_DOUBLE_EQ(ani->asAnimationLoader()->animationState().GetCurrent(0)->AnimationEnd, 3.0);
}

TEST_F(Packages, RegistryAddsOnceRemovesAndLoadsFromAFile) {
    EXPECT_EQ(UIPackage::AddPackage(kTestPackage), package);  // the first registration stays
    EXPECT_EQ(UIPackage::GetByName("Test"), package);
    auto kept = Create("Row");
    UIPackage::RemovePackage("Test");
    // Removing a package that was never registered is allowed and does nothing.
    UIPackage::RemovePackage("Never");
    EXPECT_EQ(UIPackage::GetByName("Test"), nullptr);
    LogCapture log;
    EXPECT_EQ(UIPackage::CreateObject("Test", "Row"), nullptr);
    EXPECT_FALSE(kept->isDisposed());  // objects outlive their package

    auto dir = std::filesystem::temp_directory_path() / "uikit_package_test";
    std::filesystem::create_directories(dir / "Test");
    auto file = dir / "Test" / "Test_fui.bytes";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read back.
    std::ofstream(file) << kTestPackage;
    auto loaded = UIPackage::AddPackageFile(file);
    // The resource prefix is the file's path without the "_fui.bytes" ending.
    EXPECT_EQ(loaded->assetNamePrefix(), (dir / "Test" / "Test").string());
    EXPECT_NE(UIPackage::CreateObject("Test", "Window"), nullptr);
    std::filesystem::remove_all(dir);

    // The folder was removed just above, so the file cannot be opened; this raises the same
    // exception type as a malformed package.
    EXPECT_THROW(UIPackage::AddPackageFile(dir / "none_fui.bytes"), PackageFormatError);
    EXPECT_THROW(UIPackage::AddPackage(std::string_view("<package name='Bad'><x/></package>")),
                 PackageFormatError);
    // A package that fails to parse leaves no entry behind in the registry.
    EXPECT_EQ(UIPackage::GetByName("Bad"), nullptr);
}

TEST_F(Packages, CrossPackageChildrenAndCycles) {
    // Three kinds of nested child: one from another package, one whose package does not exist, and
    // one that contains its own parent and would recurse without end if the depth were not
    // limited.
    UIPackage::AddPackage(std::string_view(R"(<package name="Other">
  <component name="Holder">
    <child name="btn" kind="button" component="ui://Test/CloseBtn"/>
    <child name="gone" kind="component" component="ui://Missing/Thing"/>
    <child name="self" kind="component" component="ui://Other/Holder"/>
  </component>
</package>)"));
    LogCapture log;
    auto holder = UIPackage::CreateObject("Other", "Holder")->asCom();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetChild("btn")->asButton()->title(), "X");
    EXPECT_EQ(holder->GetChild("gone")->asCom()->numChildren(), 0);  // stands in, logged
    EXPECT_TRUE(log.Contains("Missing"));
    EXPECT_TRUE(log.Contains("too deep"));
}

// A component that holds itself twice would double its tree at every level: one
// creation builds a bounded number of nested components, and stand-ins fill the rest.
TEST_F(Packages, ACreationBuildsABoundedNumberOfNestedComponents) {
    UIPackage::AddPackage(std::string_view(R"(<package name="Fan">
  <component name="Twice">
    <child name="a" kind="component" component="Twice"/>
    <child name="b" kind="component" component="Twice"/>
  </component>
</package>)"));
    LogCapture log;
    std::function<int(const std::shared_ptr<UIObject>&)> count =
        [&](const std::shared_ptr<UIObject>& object) {
            int n = 1;
            for (const auto& child : object->asCom()->children()) {
                n += count(child);
            }
            return n;
        };
    auto tree = UIPackage::CreateObject("Fan", "Twice");
    ASSERT_NE(tree, nullptr);
    const int objects = count(tree);
    EXPECT_GT(objects, 20000);
    EXPECT_LE(objects, 3 * 20000);
    EXPECT_TRUE(log.Contains("more than 20000 nested components in one creation"));
    // The next creation has the whole bound again.
    EXPECT_EQ(count(UIPackage::CreateObject("Fan", "Twice")), objects);
}

// A button's caption is the layout's title where it gives one; otherwise the button keeps
// what its title child says, and its title reads that text.
TEST_F(Packages, AButtonWithoutALayoutTitleKeepsItsTitleChildsText) {
    // The buttons cover each source of a caption: the child's text, the title of the component, a
    // title given where the component is used, an empty title, and no title child at all.
    UIPackage::AddPackage(std::string_view(R"(<package name="Titles">
  <component name="Holder">
    <child name="plain" kind="button" component="Captioned"/>
    <child name="given" kind="button" component="Named"/>
    <child name="overridden" kind="button" component="Captioned" title="Later"/>
    <child name="blanked" kind="button" component="Blank"/>
    <child name="bare" kind="button" component="Bare"/>
  </component>
  <component name="Captioned" kind="button" width="200" height="80">
    <child name="title" kind="text" text="I agree"/>
  </component>
  <component name="Named" kind="button" title="Go">
    <child name="title" kind="text" text="Cash out"/>
  </component>
  <component name="Blank" kind="button" title="">
    <child name="title" kind="text" text="gone"/>
  </component>
  <component name="Bare" kind="button"/>
</package>)"));
    struct Case {
        const char* child;
        const char* title;  // the button's title, and what its title child shows
    };
    const Case cases[] = {
        {"plain", "I agree"},
        {"given", "Go"},
        {"overridden", "Later"},
        {"blanked", "gone"},  // an empty title is none
    };
    auto holder = UIPackage::CreateObject("Titles", "Holder")->asCom();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        auto button = holder->GetChild(c.child)->asButton();
        EXPECT_EQ(button->title(), c.title);
        EXPECT_EQ(button->GetChild("title")->asTextField()->text(), c.title);
    }
    // Checked outside the table because this button has no title child, which the loop would have
    // to look up.
    EXPECT_EQ(holder->GetChild("bare")->asButton()->title(), "");

    // A translated title child is what the button shows and says.
    UIPackage::SetStringsSource(R"(<resources>
  <string name="Titles/Captioned/title">Concordo</string>
</resources>)");
    auto translated = UIPackage::CreateObject("Titles", "Captioned")->asButton();
    EXPECT_EQ(translated->title(), "Concordo");
    EXPECT_EQ(translated->GetChild("title")->asTextField()->text(), "Concordo");
}

TEST_F(Packages, FontsAreRegisteredByName) {
    // An empty handle still registers the name, which is all that IsFontRegistered looks at here.
    Runtime().RegisterFont(std::any(), "SegoeUI");
    Runtime().RegisterFont(std::string("arial-handle"), "Arial");
    Runtime().defaultFont = "SegoeUI";
    EXPECT_TRUE(Runtime().IsFontRegistered("SegoeUI"));
    EXPECT_EQ(std::any_cast<std::string>(Runtime().GetFont("Arial")), "arial-handle");
    EXPECT_FALSE(Runtime().IsFontRegistered("Comic"));
}

}  // namespace
}  // namespace diceboard::platform::uikit::testing
