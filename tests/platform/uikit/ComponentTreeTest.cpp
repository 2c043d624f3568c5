/*
 * Exercises the object tree of the UI kit: building components from the Test package, moving them
 * between parents, disposing them, following the root's size and converting coordinates. Trees
 * come from the fixture, either detached through Create or on the stage through Show, and the
 * tests then look at the result from both the parent's and the child's side. The expected counts,
 * positions and sizes mirror the Test package, so a change to its layout has to be carried into
 * these numbers. Refused operations are recognised by a null or false result and an unchanged
 * tree.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UIRichText.h"
#include "platform/uikit/UITextField.h"

namespace diceboard::platform::uikit::testing {
namespace {

using ComponentTree = UikitTest;

TEST_F(ComponentTree, BuildsTheLayoutWithNamesKindsAndSizes) {
    auto window = Create("Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->name, "");  // created on its own
    EXPECT_EQ(window->resourceName(), "Window");
    EXPECT_EQ(window->resourceURL(), "ui://Test/Window");
    EXPECT_EQ(window->width(), 600);
    // Twelve children make 0 to 11 the valid indexes. Later tests build on this count: index 12 is
    // the first one out of range, and one more child makes 13.
    EXPECT_EQ(window->numChildren(), 12);

    auto close = window->GetChild("closeBtn");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->kind(), ObjectKind::Button);
    EXPECT_EQ(close->resourceName(), "CloseBtn");
    EXPECT_EQ(close->x(), 540);
    EXPECT_EQ(close->width(), 50);  // the component's own size
    EXPECT_EQ(close->asButton()->title(), "X");
    // The same title is read twice, through the button and through the text field inside it, to
    // show that the button's title really reaches the child named "title".
    EXPECT_EQ(close->asCom()->GetChild("title")->asTextField()->text(), "X");
    EXPECT_EQ(close->parent(), window);

    // Nested two levels down.
    auto inner = window->GetChild("panel")->asCom()->GetChild("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->resourceName(), "CloseBtn");

    EXPECT_NE(window->GetController("ctrl"), nullptr);
    EXPECT_EQ(window->GetController("ctrl")->pageCount(), 3);
    // Looking up a controller or transition by an unknown name gives null and does not throw, so
    // callers have to check before they dereference.
    EXPECT_EQ(window->GetController("nope"), nullptr);
    EXPECT_NE(window->GetTransition("showAni"), nullptr);
    EXPECT_EQ(window->GetTransition("nope"), nullptr);

    // Each creation is a fresh tree.
    auto other = Create("Window");
    // Both trees are still held here, so two different pointers really mean two objects and not a
    // reused address.
    EXPECT_NE(other->GetChild("closeBtn"), close);
}

TEST_F(ComponentTree, GetChildFindsTheFirstOfANameAndIndexesAreChecked) {
    auto window = Create("Window");
    auto first = window->GetChild("title");
    EXPECT_EQ(first, window->GetChildAt(1));
    EXPECT_EQ(first->kind(), ObjectKind::TextField);
    EXPECT_EQ(window->GetChildAt(3)->kind(), ObjectKind::RichText);
    EXPECT_EQ(window->GetChildAt(-1), nullptr);
    // The index equal to the child count is already out of range. Like -1, it gives null and does
    // not wrap to the other end.
    EXPECT_EQ(window->GetChildAt(12), nullptr);
    EXPECT_EQ(window->GetChild("missing"), nullptr);
}

TEST_F(ComponentTree, AddChildAtZeroPutsItBehindAndReAddingMovesToTop) {
    auto window = Create("Window");
    auto matte = Create("Row");
    matte->name = "matte";
    // Inserting at 0 pushes the twelve existing children up by one, which leaves matte at the
    // bottom of the order.
    window->AddChildAt(matte, 0);
    EXPECT_EQ(window->GetChildAt(0), matte);
    EXPECT_EQ(window->numChildren(), 13);
    window->AddChild(matte);  // already a child: moves to the top
    EXPECT_EQ(window->numChildren(), 13);
    // Re-adding takes matte out of slot 0 before appending it, so the count stays 13 and the top
    // index is 12.
    EXPECT_EQ(window->GetChildAt(12), matte);

    // Adding to another parent takes it out of the first.
    auto other = Create("Row");
    other->AddChild(matte);
    EXPECT_EQ(window->GetChildIndex(matte), -1);
    EXPECT_EQ(matte->parent(), other);

    // Out of range and cycles are refused.
    LogCapture log;
    // The window is back to 12 children, so 99 lies far past the end. The next two calls would
    // close a loop: other already holds matte, and an object cannot hold itself.
    EXPECT_EQ(window->AddChildAt(Create("Row"), 99), nullptr);
    EXPECT_EQ(matte->AddChild(other), nullptr);
    EXPECT_EQ(other->AddChild(other), nullptr);
}

TEST_F(ComponentTree, RemoveChildWithAndWithoutDispose) {
    auto window = Create("Window");
    auto close = window->GetChild("closeBtn");
    // Taken before the removal so that the effect of disposing the button can still be seen on
    // something beneath it.
    auto inner = close->asCom()->GetChild("n0");
    // Without the second argument a removal only detaches: the parent is cleared, but the object
    // lives on and may be added again.
    window->RemoveChild(close);
    EXPECT_FALSE(close->isDisposed());
    EXPECT_EQ(close->parent(), nullptr);
    EXPECT_EQ(window->GetChild("closeBtn"), nullptr);
    window->AddChild(close);  // can come back
    EXPECT_EQ(window->GetChild("closeBtn"), close);

    window->RemoveChild(close, true);
    EXPECT_TRUE(close->isDisposed());
    EXPECT_TRUE(inner->isDisposed());                // everything under it too
    EXPECT_EQ(window->RemoveChild(close), nullptr);  // no longer a child

    window->RemoveChildren(false);
    EXPECT_EQ(window->numChildren(), 0);
}

// All handles are fetched before Dispose because the tree is emptied by it: afterwards the panel
// no longer finds "inner" by name.
TEST_F(ComponentTree, HandlesOfDisposedObjectsStayUsable) {
    auto window = Show();
    auto panel = window->GetChild("panel")->asCom();
    auto inner = panel->GetChild("inner");
    auto ctrl = window->GetController("ctrl");
    auto list = window->GetChild("list")->asList();
    window->Dispose();

    // The handles cover the window, its direct children and one object two levels down, so parent
    // links and stage state must be cleared throughout the subtree and not just at its top.
    for (const auto& o : std::vector<std::shared_ptr<UIObject>>{window, panel, inner, list}) {
        EXPECT_TRUE(o->isDisposed());
        EXPECT_EQ(o->parent(), nullptr);
        EXPECT_FALSE(o->onStage());
    }
    EXPECT_EQ(Root()->numChildren(), 0);
    EXPECT_EQ(panel->numChildren(), 0);
    EXPECT_EQ(panel->GetChild("inner"), nullptr);

    // Using them does nothing harmful.
    LogCapture log;
    // Both directions are refused: a disposed parent takes no live child, and the live root takes
    // no disposed child.
    EXPECT_EQ(panel->AddChild(Create("Row")), nullptr);
    EXPECT_EQ(Root()->AddChild(inner), nullptr);
    EXPECT_FALSE(Runtime().Click(inner));
    EXPECT_FALSE(inner->DispatchEvent("onClick"));
    inner->SetXY(1, 2);
    inner->Dispose();  // twice is fine
    // A disposed list must not build items for the requested count, otherwise new children would
    // hang under a dead parent.
    list->set_numItems(5);
    EXPECT_EQ(list->numChildren(), 0);
    ctrl->set_selectedIndex(2);  // no owner to notify any more
    // The lookup must still return the transition after disposal, since the result is used without
    // a null check. Play then leaves it stopped.
    window->GetTransition("showAni")->Play();
    EXPECT_FALSE(window->GetTransition("showAni")->playing());
    // Lets time run on, so anything still scheduled for the disposed tree would come to light
    // here.
    Tick(0.1, 3);
}

TEST_F(ComponentTree, ResetTakesTheWholeStageDown) {
    auto window = Show();
    auto counter = std::make_shared<Counter>();
    // The timer is registered before the reset to give the later Tick(2) something to catch: the
    // count stays 0 because the reset dropped it. The callback is built from a raw pointer, while
    // the local shared_ptr keeps the counter alive to the end.
    Timers::Instance().Add(1, 0, Timers::Callback::Of<&Counter::OnTimer>(counter.get()));
    // Disposing the root directly has no effect, even on its children. UIRuntime::Reset is what
    // disposes the window and unloads the package.
    Root()->Dispose();  // the root itself stays
    EXPECT_FALSE(Root()->isDisposed());
    EXPECT_FALSE(window->isDisposed());
    UIRuntime::Reset();
    EXPECT_TRUE(window->isDisposed());
    EXPECT_EQ(UIPackage::GetByName("Test"), nullptr);
    EXPECT_EQ(Root()->numChildren(), 0);
    Tick(2);
    EXPECT_EQ(counter->calls, 0);
}

// The casts follow the class hierarchy: going to a base kind works, going to a sibling or a more
// derived kind throws. A plain text field is therefore not a text input, although rich text counts
// as a text field.
TEST_F(ComponentTree, CastsOfTheWrongKindThrow) {
    auto window = Create("Window");
    EXPECT_NO_THROW(window->GetChild("closeBtn")->asCom());  // a button is a component
    EXPECT_NO_THROW(window->GetChild("title")->asTextField());
    EXPECT_NO_THROW(window->GetChildAt(3)->asTextField());  // rich text is a text field
    EXPECT_NO_THROW(window->GetChild("list")->asCom());
    EXPECT_THROW(window->GetChild("panel")->asButton(), InvalidCastError);
    EXPECT_THROW(window->GetChild("title")->asTextInput(), InvalidCastError);
    EXPECT_THROW(window->GetChild("bg")->asImage(), InvalidCastError);
    // TryAs is the variant for callers that expect a mismatch: it returns null where the as-casts
    // throw.
    EXPECT_EQ(window->GetChild("bg")->TryAs<UIButton>(), nullptr);
    // The cast is repeated because EXPECT_THROW above proves the type but cannot show the message,
    // which names the object, its actual kind and the wanted class.
    try {
        window->GetChild("panel")->asButton();
    } catch (const InvalidCastError& e) {
        EXPECT_STREQ(e.what(), "object \"panel\" (component) is not a UIButton");
    }
}

TEST_F(ComponentTree, UnknownPackagesAndComponentsGiveNothing) {
    LogCapture log;
    EXPECT_EQ(UIPackage::CreateObject("Nope", "Window"), nullptr);
    EXPECT_EQ(UIPackage::CreateObject("Test", "Nope"), nullptr);
    // A URL that stops at the package names no component, so it yields null. With "/Row" added it
    // resolves.
    EXPECT_EQ(UIPackage::CreateObjectFromURL("ui://Test"), nullptr);
    EXPECT_NE(UIPackage::CreateObjectFromURL("ui://Test/Row"), nullptr);
    EXPECT_TRUE(log.Contains("Nope"));
}

TEST_F(ComponentTree, AsyncCreationArrivesOnTheNextTick) {
    struct Sink : std::enable_shared_from_this<Sink> {
        std::vector<std::shared_ptr<UIObject>> got;
        void Take(std::shared_ptr<UIObject> o) { got.push_back(std::move(o)); }
    };
    auto sink = std::make_shared<Sink>();
    UIPackage::CreateObjectAsync("Test", "Row",
                                 UIPackage::CreateCallback::Of<&Sink::Take>(sink.get()));
    UIPackage::CreateObjectAsync("Test", "Nope",
                                 UIPackage::CreateCallback::Of<&Sink::Take>(sink.get()));
    // Nothing may be delivered from inside the request itself, so callers can finish their own
    // setup before the callback runs.
    EXPECT_TRUE(sink->got.empty());
    LogCapture log;
    Tick(0.016);
    // Both requests are answered in one tick and in the order they were made. The failed one also
    // calls back, with null, so a waiting caller is not left hanging. The size check is an ASSERT
    // because the lines below index into the vector.
    ASSERT_EQ(sink->got.size(), 2u);
    ASSERT_NE(sink->got[0], nullptr);
    EXPECT_EQ(sink->got[0]->resourceName(), "Row");
    EXPECT_EQ(sink->got[1], nullptr);
}

// A screen that opens and closes windows without end: the objects that followed the root
// and are gone, disposed or only released, are not remembered by it.
TEST_F(ComponentTree, TheRootForgetsTheFollowersThatHaveGone) {
    auto root = Root();
    // Design size and screen size are equal, so the scale is 1 and the heights below read the same
    // in either unit.
    root->SetContentScaleFactor(720, 1280);
    root->SetScreenSize(720, 1280);
    for (int i = 0; i < 50; ++i) {
        auto window = Create("Window");
        window->AddRelation(root, RelationType::Size);
        window->Dispose();
    }
    EXPECT_EQ(root->dependentCount(), 0u);
    for (int i = 0; i < 50; ++i) {
        // The only handle is a temporary that ends with this statement. The window can go away
        // only if the root does not own its followers.
        Create("Window")->AddRelation(root, RelationType::Size);  // released, not disposed
    }
    auto kept = Create("Row");
    kept->MakeFullScreen();
    kept->AddRelation(root, RelationType::Size);
    // A hundred followers came and went before this point, yet only the one still held is counted.
    EXPECT_EQ(root->dependentCount(), 1u);
    root->SetScreenSize(720, 1560);
    EXPECT_EQ(kept->height(), 1560) << "a live follower still follows";
}

TEST_F(ComponentTree, SizesFollowTheRootAndCoordinatesConvert) {
    auto root = Root();
    root->SetContentScaleFactor(720, 1280);
    root->SetScreenSize(1440, 2560);
    EXPECT_DOUBLE_EQ(root->contentScaleFactor(), 2);
    EXPECT_EQ(root->width(), 720);
    EXPECT_EQ(root->height(), 1280);

    auto layer = Create("Row");
    root->AddChild(layer);
    layer->MakeFullScreen();
    // MakeFullScreen sets the starting size, and the relation carries later changes of the root
    // over to the layer.
    layer->AddRelation(root, RelationType::Size);
    EXPECT_EQ(layer->width(), 720);

    // A taller screen: the root grows in design units, the layer with it.
    root->SetScreenSize(1440, 3120);
    EXPECT_EQ(root->width(), 720);
    EXPECT_EQ(root->height(), 1560);
    EXPECT_EQ(layer->height(), 1560);

    auto window = Create("Window");
    layer->AddChild(window);
    window->SetXY(10, 140);
    auto close = window->GetChild("closeBtn");  // at (540, 10) in the window
    // Offsets add up along the parents, 10 + 540 = 550 and 140 + 10 = 150, and global coordinates
    // are in screen pixels, so the scale of 2 gives (1100, 300).
    Vector2 g = close->LocalToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(g.x, (10 + 540) * 2.0);
    EXPECT_DOUBLE_EQ(g.y, (140 + 10) * 2.0);
    Vector2 back = close->GlobalToLocal(g);
    EXPECT_DOUBLE_EQ(back.x, 0);
    EXPECT_DOUBLE_EQ(back.y, 0);
    // Converting to the root stays in design units, so no scale applies: 550 + 5 = 555 and 150 + 5
    // = 155.
    Vector2 inRoot = close->TransformPoint({5, 5}, root);
    EXPECT_DOUBLE_EQ(inRoot.x, 555);
    EXPECT_DOUBLE_EQ(inRoot.y, 155);

    window->SetSize(700, 1000);
    // Centering uses the parent's current size of 720 by 1560: (720 - 700) / 2 = 10 and (1560 -
    // 1000) / 2 = 280.
    window->Center();
    EXPECT_EQ(window->x(), 10);
    EXPECT_EQ(window->y(), 280);
}

TEST_F(ComponentTree, StageEventsFollowAddingAndRemoving) {
    auto counter = std::make_shared<Counter>();
    auto window = Create("Window");
    auto inner = window->GetChild("panel")->asCom()->GetChild("inner");
    // The listener sits two levels below the window, so it is only reached if adding the window
    // notifies the whole subtree.
    inner->onAddedToStage.Add(EventListener::Callback0::Of<&Counter::Hit>(counter.get()));
    EXPECT_FALSE(inner->onStage());
    Root()->AddChild(window);
    EXPECT_TRUE(inner->onStage());
    EXPECT_EQ(counter->calls, 1);
    window->RemoveFromParent();
    EXPECT_FALSE(inner->onStage());
    Root()->AddChild(window);
    // The second hit comes from the second adding. Leaving the stage in between does not count as
    // one.
    EXPECT_EQ(counter->calls, 2);
}

}  // namespace
}  // namespace diceboard::platform::uikit::testing
