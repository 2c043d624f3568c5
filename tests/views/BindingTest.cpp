/*
 * Checks how views bind to layout objects, record themselves in the shared registry FUI::children
 * and let go again. A test loads a package, takes an object from CreateGObject or UIPackage, and
 * hands it to FUI::Create, which builds the view, binds its fields by child name and builds the
 * nested views the same way. The load has to come first, since without the package there is no
 * object to bind. Each view that gets an object is entered under that object's name unless the
 * name is taken, nested views before their holder. Dispose walks the same tree, empties the fields
 * and removes the entries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/InvalidCastError.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRuntime.h"
#include "views/Common/FUIBox.h"
#include "views/Common/FUIRedResult.h"
#include "views/Common/FUIScore.h"
#include "views/Common/FUITask.h"
#include "views/Common/FUITips.h"
#include "views/Login/FUIAccect.h"
#include "views/Login/FUILoginUI.h"
#include "views_test/ViewTest/FUITwins.h"

namespace diceboard::views::testing {
namespace {

using platform::uikit::InvalidCastError;
using platform::uikit::UIComponent;
using platform::uikit::UIObject;
using platform::uikit::UIPackage;
using platform::uikit::UIRuntime;

// Copies only the keys into an ordered set, so a test can compare the whole registry in one step
// whatever order it is kept in. A name held by several views shows once, so this tells which names
// are taken, not how many views exist.
std::set<std::string> RegistryNames() {
    std::set<std::string> names;
    for (const auto& [name, view] : FUI::children) {
        names.insert(name);
    }
    return names;
}

using Binding = ViewsTest;

TEST_F(Binding, RepeatedChildNamesAllHoldTheFirstChildOfTheName) {
    LoadTest("ViewTest", "ViewTest");
    auto twins = FUI::Create<ViewTest::FUITwins>(ViewTest::FUITwins::CreateGObject());
    auto com = twins->self;
    ASSERT_NE(twins->title, nullptr);
    EXPECT_EQ(twins->title, com->GetChildAt(0));
    // Compares the pointers, not the texts: the suffixed fields must hold the very same object as
    // the plain one, so a later child of that name is reachable only by index.
    EXPECT_EQ(twins->title_2, twins->title);
    EXPECT_EQ(twins->title_3, twins->title);
    EXPECT_EQ(twins->title_2->text(), "first");
    // Nested views of a repeated name: two views, both on the first "box"; the registry
    // keeps the first.
    ASSERT_NE(twins->box, nullptr);
    ASSERT_NE(twins->box_2, nullptr);
    EXPECT_NE(twins->box, twins->box_2);
    EXPECT_EQ(twins->box->NodeGO, com->GetChildAt(1));
    EXPECT_EQ(twins->box_2->NodeGO, com->GetChildAt(1));
    EXPECT_EQ(FUI::Get<ViewTest::FUIInner>("box"), twins->box);
}

TEST_F(Binding, AwakeWithNothingBindsAndRecordsNothing) {
    LoadShipped({"Common"});
    // A null object is not an error: Create still returns a view, with every field checked here
    // null and no entry in the registry, not even under an empty name.
    auto box = FUI::Create<Common::FUIBox>(nullptr);
    EXPECT_EQ(box->NodeGO, nullptr);
    EXPECT_EQ(box->self, nullptr);
    EXPECT_EQ(box->box, nullptr);
    EXPECT_EQ(box->showAni, nullptr);
    EXPECT_TRUE(FUI::children.empty());
    // A view that never woke and one that woke with nothing both release quietly.
    Common::FUIBox never;
    EXPECT_EQ(never.box, nullptr);
    never.Dispose();
    box->Dispose();
    EXPECT_EQ(box->box, nullptr);
}

TEST_F(Binding, CreateGObjectGivesNothingWhileThePackageIsNotLoaded) {
    // Has to run before the package is loaded below; the call then answers null instead of
    // raising, so callers can test the result.
    EXPECT_EQ(Common::FUITips::CreateGObject(), nullptr);
    LoadShipped({"Common"});
    auto a = Common::FUITips::CreateGObject();
    auto b = Common::FUITips::CreateGObject();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);  // a fresh object each time
    EXPECT_EQ(a->resourceURL(), "ui://Common/Tips");
}

TEST_F(Binding, CreateGObjectAsyncDeliversANewObjectOnTheNextTick) {
    LoadShipped({"Common"});
    std::vector<std::shared_ptr<UIObject>> got;
    // The callback holds "got" by reference, so the vector must live until the tick that delivers;
    // here both happen inside the test body.
    Common::FUIBox::CreateGObjectAsync(UIPackage::CreateCallback::Lambda(
        [&](std::shared_ptr<UIObject> go) { got.push_back(std::move(go)); }));
    // Even with the package already loaded the callback does not run inside the call, so code
    // after the request can't count on the object yet.
    EXPECT_TRUE(got.empty());
    UIRuntime::Get().Update(0.016);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0]->resourceURL(), "ui://Common/Box");
    auto box = FUI::Create<Common::FUIBox>(got[0]);
    // Reaches a child two levels down, which works only if the delivered object came with its
    // whole tree.
    EXPECT_NE(box->box->confirmBtn, nullptr);
}

TEST_F(Binding, RootOfAnotherKindRaisesInvalidCastAndBindsNothing) {
    LoadShipped({"Login"});
    // "Accect" is a plain component; the login button's view wants a button.
    auto go = UIPackage::CreateObject("Login", "Accect");
    ASSERT_NE(go, nullptr);
    Login::FUILoginBtn view;
    EXPECT_THROW(view.Awake(go), InvalidCastError);
    // Awake stores the object before it checks the kind, so NodeGO is set although the cast
    // failed, while self and the fields were never reached. A non-null NodeGO therefore does not
    // prove that a view is bound.
    EXPECT_EQ(view.NodeGO, go);
    EXPECT_EQ(view.self, nullptr);
    EXPECT_EQ(view.button, nullptr);
    EXPECT_EQ(view.n0, nullptr);
    // Create lets the exception through, so the caller gets no view at all, and the registry stays
    // empty because a view is entered only after its binding succeeds.
    EXPECT_THROW(FUI::Create<Login::FUILoginBtn>(go), InvalidCastError);
    EXPECT_TRUE(FUI::children.empty());
}

TEST_F(Binding, ASpecialisedRootPassesAsAComponent) {
    LoadShipped({"Login"});
    // A button object under a component view: it binds what it finds.
    auto go = UIPackage::CreateObject("Login", "LoginBtn3");
    auto view = FUI::Create<Login::FUIAccect>(go);
    EXPECT_EQ(view->self, go);
    EXPECT_EQ(view->n3, nullptr);
}

TEST_F(Binding, ChildOfAnotherKindRaisesAtItsFieldWithEarlierFieldsBound) {
    LoadTest("WrongKinds", "Login");
    auto go = Login::FUILoginUI::CreateGObject();
    ASSERT_NE(go, nullptr);
    // Awake is called on a view made by hand because Create would throw and leave nothing to
    // inspect.
    auto view = std::make_shared<Login::FUILoginUI>();
    // "servComboBox" is a plain component: its view checks for a combo box.
    EXPECT_THROW(view->Awake(go), InvalidCastError);
    EXPECT_NE(view->self, nullptr);
    EXPECT_NE(view->ctrl, nullptr);
    EXPECT_NE(view->bgIos, nullptr);
    ASSERT_NE(view->loginBtn, nullptr);
    EXPECT_NE(view->loginBtn->n1, nullptr);
    EXPECT_NE(view->n28, nullptr);
    // The nested view raised while it was being built, so its field was never assigned, and the
    // fields bound after it stay null too.
    EXPECT_EQ(view->servComboBox, nullptr);
    EXPECT_EQ(view->accounts, nullptr);
    EXPECT_EQ(view->versionNode, nullptr);
    EXPECT_EQ(view->loginBtn3, nullptr);
    EXPECT_EQ(view->n26, nullptr);
    EXPECT_EQ(view->t0, nullptr);
    // The nested view made before the failure is recorded; the failing ones are not.
    EXPECT_EQ(RegistryNames(), (std::set<std::string>{"loginBtn"}));

    // The account field must be a text input; a plain text field raises.
    Login::FUIAccect accounts;
    // Within this view n3 is bound first and openIdText raises, the same partial state one level
    // down.
    EXPECT_THROW(accounts.Awake(UIPackage::CreateObject("Login", "Accect")), InvalidCastError);
    EXPECT_NE(accounts.n3, nullptr);
    EXPECT_EQ(accounts.openIdText, nullptr);
}

TEST_F(Binding, MissingNamesLeaveEmptyFieldsAndAnUnboundUnrecordedNestedView) {
    LoadTest("Sparse", "Login");
    auto view = FUI::Create<Login::FUILoginUI>(Login::FUILoginUI::CreateGObject());
    EXPECT_EQ(view->n28, nullptr);
    EXPECT_EQ(view->t0, nullptr);
    // A nested view is made even when its child is missing, so the field itself is not null.
    // Whether the child exists shows only in the nested view's NodeGO.
    ASSERT_NE(view->versionNode, nullptr);
    EXPECT_EQ(view->versionNode->NodeGO, nullptr);
    EXPECT_EQ(view->versionNode->self, nullptr);
    EXPECT_EQ(view->versionNode->packText, nullptr);
    // Fields after the missing ones are still bound; a rich text and a text input pass
    // where the views bind text fields.
    ASSERT_NE(view->loginBtn3, nullptr);
    ASSERT_NE(view->loginBtn3->title, nullptr);
    EXPECT_EQ(view->loginBtn3->title->kind(), platform::uikit::ObjectKind::TextInput);
    ASSERT_NE(view->loginBtn->n1, nullptr);
    EXPECT_EQ(view->loginBtn->n1->kind(), platform::uikit::ObjectKind::RichText);
    EXPECT_NE(view->n26, nullptr);
    // Of the five nested views versionNode is left out, since it has no object and so no name to
    // be entered under; "" is the window itself.
    EXPECT_EQ(RegistryNames(),
              (std::set<std::string>{"", "loginBtn", "servComboBox", "accounts", "loginBtn3"}));
    // Release must also cope with the unbound nested view, which has neither an object nor a
    // registry entry.
    view->Dispose();
    EXPECT_EQ(view->versionNode, nullptr);
    EXPECT_TRUE(FUI::children.empty());
}

TEST_F(Binding, TipsStyleIsInTheRegistryRightAfterBuilding) {
    LoadShipped({"Common"});
    auto tips = FUI::Create<Common::FUITips>(Common::FUITips::CreateGObject());
    auto style = FUI::Get<Common::FUINormalTips>("style01");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style, tips->style01);
    EXPECT_NE(style->descText, nullptr);
    EXPECT_NE(tips->ctrl, nullptr);
    // Pages count from 0, so selecting page 1 needs at least two of them.
    EXPECT_GE(tips->ctrl->pageCount(), 2);  // page 1 shows style 1
    EXPECT_NE(tips->aniEff01, nullptr);
    tips->Dispose();
    // The entry goes with Dispose, although the tips view itself is still alive here.
    EXPECT_EQ(FUI::Get<Common::FUINormalTips>("style01"), nullptr);
}

TEST_F(Binding, RedResultBuildsItsWholeNestedTreeOfTenViews) {
    LoadShipped({"Common"});
    auto a = FUI::Create<Common::FUIRedResult>(Common::FUIRedResult::CreateGObject());
    // Eleven names: the window under "" and its ten nested views, with n6 inside get01Btn and n11
    // inside n6.
    EXPECT_EQ(RegistryNames(),
              (std::set<std::string>{"", "mark", "cardCom", "awardCom", "loseMark", "moneyBar",
                                     "title", "get01Btn", "n6", "n11", "moneyCom"}));
    // A second window on the same view class builds a tree of its own.
    auto b = FUI::Create<Common::FUIRedResult>(Common::FUIRedResult::CreateGObject());
    // Both lists must name the fields in the same order, as the loop compares them index by index.
    // They hold the eight direct nested views; n6 and n11 are checked after the loop.
    std::vector<std::shared_ptr<FUI>> nested = {a->mark,     a->cardCom, a->awardCom, a->loseMark,
                                                a->moneyBar, a->title,   a->get01Btn, a->moneyCom};
    std::vector<std::shared_ptr<FUI>> other = {b->mark,     b->cardCom, b->awardCom, b->loseMark,
                                               b->moneyBar, b->title,   b->get01Btn, b->moneyCom};
    for (std::size_t i = 0; i < nested.size(); ++i) {
        ASSERT_NE(nested[i], nullptr);
        EXPECT_NE(nested[i], other[i]);
        EXPECT_NE(nested[i]->NodeGO, other[i]->NodeGO);
    }
    ASSERT_NE(a->get01Btn->n6, nullptr);
    ASSERT_NE(a->get01Btn->n6->n11, nullptr);
    EXPECT_NE(a->get01Btn->n6->n11->NodeGO, nullptr);
    // The registry keeps the views of the first window.
    EXPECT_EQ(FUI::Get<Common::FUIMark>("mark"), a->mark);
}

TEST_F(Binding, NestedViewsAreRecordedBeforeTheirHolderAndTheFirstOfANameStays) {
    LoadShipped({"Common"});
    // The holder's object carries the name of its nested child: the nested view is recorded
    // first and keeps the entry.
    auto go = Common::FUIADbubbleCom::CreateGObject();
    // The name has to be set before Create, because the entry is made under the name the object
    // has at that time.
    go->name = "n11";
    auto holder = FUI::Create<Common::FUIADbubbleCom>(go);
    EXPECT_EQ(FUI::Get<Common::FUIADbubble>("n11"), holder->n11);

    // Two nested close buttons of one name: the one bound first is recorded.
    auto score = FUI::Create<Common::FUIScore>(Common::FUIScore::CreateGObject());
    ASSERT_NE(score->scoreCom->closeBtn, score->feedbackCom->closeBtn);
    EXPECT_EQ(FUI::Get<Common::FUICloseBtn>("closeBtn"), score->scoreCom->closeBtn);
    // The five stars are five views.
    std::set<std::shared_ptr<FUI>> stars = {score->scoreCom->starBtn01, score->scoreCom->starBtn02,
                                            score->scoreCom->starBtn03, score->scoreCom->starBtn04,
                                            score->scoreCom->starBtn05};
    EXPECT_EQ(stars.size(), 5u);
}

TEST_F(Binding, DisposeReleasesNestedViewsDepthFirstInFieldOrderBeforeTheBase) {
    LoadShipped({"Common"});
    auto log = std::make_shared<std::vector<std::string>>();
    auto view = FUI::Create<Common::FUIRedResult>(Common::FUIRedResult::CreateGObject());
    // The window is hooked first but expected last, so the log can only follow the order of
    // release, not the order of these calls. All hooks must be in place before Dispose, which
    // empties the fields they are reached through.
    Record(view, "RedResult", log);
    Record(view->mark, "mark", log);
    Record(view->cardCom, "cardCom", log);
    Record(view->awardCom, "awardCom", log);
    Record(view->loseMark, "loseMark", log);
    Record(view->moneyBar, "moneyBar", log);
    Record(view->title, "title", log);
    Record(view->get01Btn, "get01Btn", log);
    Record(view->get01Btn->n6, "n6", log);
    Record(view->get01Btn->n6->n11, "n11", log);
    Record(view->moneyCom, "moneyCom", log);
    // Copies taken before the release: afterwards view->get01Btn is null and its nested field
    // could no longer be checked.
    auto go = view->NodeGO;
    auto get01Btn = view->get01Btn;

    view->Dispose();
    // Follow get01Btn: after "title" the release goes down to n11, comes back through n6, then
    // logs get01Btn itself, and only then moves on to moneyCom.
    EXPECT_EQ(*log, (std::vector<std::string>{"mark", "cardCom", "awardCom", "loseMark", "moneyBar",
                                              "title", "n11", "n6", "get01Btn", "moneyCom",
                                              "RedResult"}));
    EXPECT_EQ(view->self, nullptr);
    EXPECT_EQ(view->ctrl, nullptr);
    EXPECT_EQ(view->get01Btn, nullptr);
    EXPECT_EQ(view->xuanfu, nullptr);
    EXPECT_EQ(view->NodeGO, go);  // kept
    EXPECT_EQ(get01Btn->n6, nullptr);
    EXPECT_TRUE(FUI::children.empty());
}

TEST_F(Binding, LoginWindowRecordsAndReleasesItsFiveNestedViewsInFieldOrder) {
    LoadShipped({"Login"});
    auto log = std::make_shared<std::vector<std::string>>();
    auto login = FUI::Create<Login::FUILoginUI>(Login::FUILoginUI::CreateGObject());
    EXPECT_EQ(RegistryNames(), (std::set<std::string>{"", "loginBtn", "servComboBox", "accounts",
                                                      "versionNode", "loginBtn3"}));
    EXPECT_EQ(FUI::Get<Login::FUIServComboBox>("servComboBox"), login->servComboBox);
    // The window's object has an empty name, so "" is the key that finds it. A second unnamed
    // window open at the same time would not replace this entry.
    EXPECT_EQ(FUI::Get<Login::FUILoginUI>(""), login);
    Record(login, "LoginUI", log);
    Record(login->loginBtn, "loginBtn", log);
    Record(login->servComboBox, "servComboBox", log);
    Record(login->accounts, "accounts", log);
    Record(login->versionNode, "versionNode", log);
    Record(login->loginBtn3, "loginBtn3", log);
    login->Dispose();
    EXPECT_EQ(*log, (std::vector<std::string>{"loginBtn", "servComboBox", "accounts", "versionNode",
                                              "loginBtn3", "LoginUI"}));
}

TEST_F(Binding, TaskReleasesItsGiftBarTreeBeforeItsOwnBase) {
    LoadShipped({"Common"});
    auto log = std::make_shared<std::vector<std::string>>();
    auto task = FUI::Create<Common::FUITask>(Common::FUITask::CreateGObject());
    // Kept in a local because the task drops its field on Dispose.
    auto bar = task->taskButtom;
    Record(task, "Task", log);
    Record(bar, "taskButtom", log);
    Record(bar->giftBar, "giftBar", log);
    // The first element spells out std::pair and the bare braces after it take their type from it.
    // The names are plain C strings, hence the std::string around them before a suffix is added.
    for (const auto& [gift, name] :
         {std::pair{bar->gift01, "gift01"}, {bar->gift02, "gift02"}, {bar->gift03, "gift03"}}) {
        Record(gift, name, log);
        // Each gift has children of the same names, so the gift's name is put in front to tell the
        // log lines apart.
        Record(gift->boxBtn, std::string(name) + ".boxBtn", log);
        Record(gift->n10, std::string(name) + ".n10", log);
    }
    task->Dispose();
    // Twelve entries: giftBar, three for each of the three gifts with the children before their
    // gift, then the bar and last the task.
    EXPECT_EQ(*log,
              (std::vector<std::string>{"giftBar", "gift01.boxBtn", "gift01.n10", "gift01",
                                        "gift02.boxBtn", "gift02.n10", "gift02", "gift03.boxBtn",
                                        "gift03.n10", "gift03", "taskButtom", "Task"}));
}

}  // namespace
}  // namespace diceboard::views::testing
