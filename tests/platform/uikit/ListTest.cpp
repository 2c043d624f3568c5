/*
 * Runs the UI list against a test window, first as a plain list that creates a child for each
 * item, then as a virtual list that creates children just for the rows in view, and last as a
 * looping carousel. Setting the item count makes the list call the renderer, which records the
 * item index and writes it into the child's label, so the tests can tell which item a child shows.
 * The virtual tests call SetVirtual before they set the count. Item indexes and child indexes part
 * ways once a virtual list scrolls.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UITextField.h"

namespace diceboard::platform::uikit::testing {
namespace {

// Delegate binds a raw this, and shared_from_this works only on an object owned by a shared_ptr,
// so SetUp creates the renderer with make_shared and the fixture holds on to it.
struct Renderer : std::enable_shared_from_this<Renderer> {
    std::vector<int> indices;
    void Render(int index, std::shared_ptr<UIObject> item) {
        indices.push_back(index);
        item->asCom()->GetChild("label")->asTextField()->set_text(std::to_string(index));
    }
    UIList::ItemRenderer Delegate() { return UIList::ItemRenderer::Of<&Renderer::Render>(this); }
};

class Lists : public UikitTest {
  protected:
    void SetUp() override {
        UikitTest::SetUp();
        window = Show();
        list = window->GetChild("list")->asList();  // 300 x 250, items 300 x 40, gap 10
        renderer = std::make_shared<Renderer>();
        list->itemRenderer = renderer->Delegate();
    }
    // Takes a child index, not an item index; in a scrolled virtual list child 0 can show item 50.
    std::string Label(int child) {
        return list->GetChildAt(child)->asCom()->GetChild("label")->asTextField()->text();
    }
    std::shared_ptr<UIComponent> window;
    std::shared_ptr<UIList> list;
    std::shared_ptr<Renderer> renderer;
};

TEST_F(Lists, PlainListMakesEveryItemAndReusesThemThroughThePool) {
    EXPECT_EQ(list->defaultItem, "ui://Test/Item");
    list->set_numItems(8);
    EXPECT_EQ(list->numChildren(), 8);
    EXPECT_EQ(renderer->indices, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(list->GetChildAt(3)->y(), 150);
    EXPECT_EQ(Label(7), "7");
    // Eight rows with a pitch of 50 (40 high plus a gap of 10), less the gap that does not follow
    // the last row: 390.
    EXPECT_DOUBLE_EQ(list->scrollPane().contentHeight(), 8 * 50 - 10);

    auto third = list->GetChildAt(2);
    list->set_numItems(2);
    EXPECT_EQ(list->numChildren(), 2);
    // Going from 8 items to 2 pools the 6 removed children without disposing of them.
    EXPECT_EQ(list->poolSize(), 6);
    EXPECT_FALSE(third->isDisposed());
    renderer->indices.clear();
    list->set_numItems(4);
    EXPECT_EQ(list->poolSize(), 4);  // two came back from the pool
    // The renderer runs again for all four items, not just for the two taken from the pool.
    EXPECT_EQ(renderer->indices, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Lists, VirtualListMakesOnlyTheItemsInView) {
    list->SetVirtual();
    // Going virtual sets the scroll step to the item height, without the gap.
    EXPECT_DOUBLE_EQ(list->scrollPane().scrollStep, 40);
    list->set_numItems(100);
    // 250 / 50 -> five rows in view, one more for the partly shown row.
    EXPECT_EQ(list->numChildren(), 6);
    EXPECT_EQ(renderer->indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_DOUBLE_EQ(list->scrollPane().contentHeight(), 100 * 50 - 10);

    renderer->indices.clear();
    list->ScrollToView(50, false, true);
    // With the third argument true the item goes to the top of the view: 50 * 50 = 2500, still
    // below the largest position, 4740.
    EXPECT_DOUBLE_EQ(list->scrollPane().posY(), 2500);
    EXPECT_EQ(list->ChildIndexToItemIndex(0), 50);
    EXPECT_EQ(Label(0), "50");
    EXPECT_EQ(list->ItemIndexToChildIndex(52), 2);
    // An item that has no child at the moment maps to -1.
    EXPECT_EQ(list->ItemIndexToChildIndex(10), -1);

    // Near the end fewer items remain and the position stops at the last full view.
    list->ScrollToView(99);
    // Without the third argument the list scrolls just until the item's bottom edge shows: 4950 +
    // 40 - 250 = 4740.
    EXPECT_DOUBLE_EQ(list->scrollPane().posY(), 99 * 50 + 40 - 250);
    list->scrollPane().set_posY(100000);
    EXPECT_DOUBLE_EQ(list->scrollPane().posY(), 4990 - 250);
    EXPECT_EQ(list->ChildIndexToItemIndex(list->numChildren() - 1), 99);

    list->set_numItems(3);
    EXPECT_EQ(list->numChildren(), 3);
    // Three items are 140 high and fit into the 250 of the view, so the old position falls back to
    // 0.
    EXPECT_DOUBLE_EQ(list->scrollPane().posY(), 0);
}

TEST_F(Lists, LoopingListWrapsItsItemsAndPosition) {
    auto carousel = std::make_shared<UIList>();
    carousel->defaultItem = "ui://Test/Row";  // 90 x 90
    carousel->layout = ListLayout::SingleRow;
    carousel->columnGap = 10;
    carousel->SetSize(400, 90);
    window->AddChild(carousel);
    std::vector<int> shown;
    carousel->itemRenderer = UIList::ItemRenderer::Lambda(
        [&](int index, std::shared_ptr<UIObject>) { shown.push_back(index); });
    carousel->SetVirtualAndLoop();
    carousel->set_numItems(18);
    auto& pane = carousel->scrollPane();
    EXPECT_DOUBLE_EQ(pane.scrollStep, 90);
    // The pitch is 100, so four rows fill the width of 400 and one more covers a partly shown one.
    EXPECT_EQ(carousel->numChildren(), 5);

    // One step left of the first item shows the last one.
    pane.ScrollLeft(1, false);
    // A loop is 18 * 100 = 1800 long, because the last item is also followed by a gap. One step of
    // 90 left of 0 wraps to 1710, which lies inside item 17 (1700 to 1790).
    EXPECT_DOUBLE_EQ(pane.posX(), 18 * 100 - 90);
    EXPECT_EQ(carousel->ChildIndexToItemIndex(0), 17);
    EXPECT_EQ(carousel->ChildIndexToItemIndex(1), 0);  // and then the first again

    carousel->ScrollToView(20, false, true);  // wraps to item 2
    // 20 modulo 18 is item 2, which starts at 2 * 100.
    EXPECT_DOUBLE_EQ(pane.posX(), 200);
    EXPECT_EQ(static_cast<int>(pane.posX() / (pane.scrollStep + 10)), 2);
}

TEST_F(Lists, AnimatedScrollEndsWithOnScrollEnd) {
    struct End : std::enable_shared_from_this<End> {
        int calls = 0;
        void OnEnd() { ++calls; }
    };
    auto end = std::make_shared<End>();
    list->SetVirtual();
    list->set_numItems(40);
    list->scrollPane().onScrollEnd.Add(EventListener::Callback0::Of<&End::OnEnd>(end.get()));
    list->ScrollToView(10, true, true);
    EXPECT_EQ(end->calls, 0);
    Tick(0.1);
    // After 0.1 s the animated scroll is somewhere between 0 and its target of 10 * 50 = 500; at
    // 0.35 s it has arrived, and the end event has fired once.
    EXPECT_GT(list->scrollPane().posY(), 0);
    EXPECT_LT(list->scrollPane().posY(), 500);
    Tick(0.25);
    EXPECT_DOUBLE_EQ(list->scrollPane().posY(), 500);
    EXPECT_EQ(end->calls, 1);
    EXPECT_EQ(list->ChildIndexToItemIndex(0), 10);

    // A list disposed mid-scroll ends quietly.
    list->ScrollToView(0, true, true);
    window->Dispose();
    Tick(1);
    // The count stays at 1: disposing of the window drops the running scroll without a second end
    // event.
    EXPECT_EQ(end->calls, 1);
}

TEST_F(Lists, ItemsInViewConvertToTheScreenWithTheScroll) {
    list->SetVirtual();
    list->set_numItems(100);
    list->ScrollToView(50, false, true);
    auto item = list->GetChildAt(0);
    ASSERT_EQ(list->ChildIndexToItemIndex(0), 50);
    // The item sits at the list's top edge however far the list has scrolled.
    Vector2 g = item->LocalToGlobal({0, 0});
    Vector2 top = list->LocalToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(g.x, top.x);
    EXPECT_DOUBLE_EQ(g.y, top.y);
    Vector2 back = item->GlobalToLocal(g);
    EXPECT_DOUBLE_EQ(back.y, 0);
}

TEST_F(Lists, ItemsKeepTheirNamedParts) {
    list->set_numItems(1);
    auto item = list->GetChildAt(0)->asCom();
    EXPECT_NE(item->GetController("ctrl"), nullptr);
    EXPECT_EQ(item->resourceURL(), "ui://Test/Item");
}

}  // namespace
}  // namespace diceboard::platform::uikit::testing
