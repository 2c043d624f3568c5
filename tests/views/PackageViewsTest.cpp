#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ViewCatalogue.h"
#include "ViewsFixture.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/ObjectKind.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIComponent.h"
#include "views/Common/FUIBox.h"
#include "views/FUIPackage.h"

namespace diceboard::views::testing {
namespace {

using platform::uikit::Controller;
using platform::uikit::ObjectKind;
using platform::uikit::ObjectKindName;
using platform::uikit::Transition;
using platform::uikit::UIComponent;

// The bindings every view must have: "Package.Component|root kind|fields after self", each
// field "name:kind" with kind c (controller), t (transition), >Comp (nested view of Comp)
// or a layout kind name. Packages in item order.
const char* const kBindings[] = {
    // Common
    "Common.Tips|component|ctrl:c style01:>NormalTips aniEff01:t",
    "Common.NormalTips|component|n0:image descText:richtext",
    "Common.Box|component|box:>BoxCom showAni:t propAni:t",
    "Common.BoxCom|component|ctrl:c n6:shape n5:shape n0:image descText:text "
    "cancelBtn:>CancelBtn confirmBtn:>ConfirmBtn",
    "Common.CancelBtn|button|button:c n0:image text:text",
    "Common.ConfirmBtn|button|button:c n0:image text:text",
    "Common.Explain|component|viewNode:>ExplainCom",
    "Common.ExplainCom|component|n6:image titleText:text n3:shape n4:text descText:richtext",
    "Common.BlackMatte|component|ctrl:c blackPic:shape n3:shape showMatte:t hideMatte:t t2:t "
    "t3:t",
    "Common.RedResult|component|ctrl:c card:c backText:text mark:>Mark cardCom:>AwardCom2 "
    "descText:text mutipleText:text loseDescText:text n15:text awardCom:>AwardCom "
    "loseMark:>LoseMark moneyBar:>ProgressBar3 title:>Title get01Btn:>Get01Btn "
    "moneyCom:>AwardCom3 xuanfu:t effect:t",
    "Common.MoneyEvent|component|cardCom:>AwardCom2 getBtn:>Get01Btn mark:>Mark title:>Title "
    "loseMark:>LoseMark moneyBar:>ProgressBar3 closeBtn:>CloseBtn descText:>MoneyEventText "
    "iconAd7787:loader xuanfu:t effect:t",
    "Common.AwardCom|component|receive_icon:c lightAni:animloader prizeIcon:loader "
    "rewardText:text",
    "Common.AwardCom2|component|receive_icon:c lightAni:animloader prizeIcon:loader n14:loader "
    "n15:image numText:text",
    "Common.AwardCom3|component|lightAni1:animloader lightAni2:animloader prizeIcon01:loader "
    "numText01:text prizeIcon02:loader numText02:text",
    "Common.Mark|component|mark:image markText:text",
    "Common.LoseMark|component|mark:image n3:text",
    "Common.Title|component|ctrl2:c n31:image n32:image n10:image n20:image n22:image n27:image "
    "n29:image",
    "Common.ProgressBar3|progress|n0:image bar:image progText:text",
    "Common.Get01Btn|button|button:c btn_nane2:c n7:image btnText:text n6:>ADbubbleCom",
    "Common.ADbubbleCom|component|n11:>ADbubble showAni:t",
    "Common.ADbubble|component|n8:image n9:image n10:image t0:t",
    "Common.CloseBtn|button|button:c n0:image",
    "Common.MoneyEventText|component|descText:text",
    "Common.RandomEvent|component|rootNode:>RandomCom showAni:t",
    "Common.RandomCom|component|ctrl:c mark:>Mark title:>RandomeventTitle "
    "awardCom:>RandomeventAwardCom doubleBtn:>RandomGetBtn",
    "Common.RandomeventTitle|component|ctrl2:c n10:image n6:image titleText:text",
    "Common.RandomeventAwardCom|component|ctrl:c n7:image receive:image n8:image "
    "titleText:text rewardText:text prizeIcon:loader descText:text",
    "Common.RandomGetBtn|button|button:c ctrl:c n7:image btnText:text n6:>ADbubbleCom",
    "Common.EventDesc|component|n0:image nameText:text descText:text n4:shape icon:loader",
    "Common.CardEffect|component|aniCom:>godCom t0:t",
    "Common.godCom|component|cardAni:animloader",
    "Common.Score|component|ctrl:c scoreCom:>Scorebox feedbackCom:>ScoreBox2 showAni:t t1:t "
    "t2:t",
    "Common.Scorebox|component|n0:image n9:text okBtn:>OkBtn closeBtn:>CloseBtn "
    "starBtn01:>StarBtn starBtn02:>StarBtn starBtn03:>StarBtn starBtn04:>StarBtn "
    "starBtn05:>StarBtn guide:image n14:image t0:t",
    "Common.ScoreBox2|component|ctrl:c n13:image n16:text thankBtn:>ThxBtn "
    "goScoreBtn:>RateBtn closeBtn:>CloseBtn n20:image inputText:input",
    "Common.StarBtn|button|button:c n0:image n1:image",
    "Common.OkBtn|button|button:c n0:image title:text",
    "Common.ThxBtn|button|button:c n0:image title:text",
    "Common.RateBtn|button|button:c n0:image title:text n2:image",
    "Common.Task|component|ctrl:c n32:image n44:image taskList:list n40:image "
    "taskButtom:>GiftBar getTip:>GiftTips closeBtn:>CloseBtn n39:image n26:>DailyBtn "
    "n27:>AchieveBtn",
    "Common.GiftBar|component|giftBar:>ProgressBar2 gift01:>PuzzleBtn gift02:>PuzzleBtn "
    "gift03:>PuzzleBtn n21:image",
    "Common.ProgressBar2|progress|n0:image bar:image",
    "Common.PuzzleBtn|button|button:c ctrl:c boxBtn:>BoxNode n9:image n10:>Reddot boxAni:t",
    "Common.BoxNode|component|n8:image n9:image",
    "Common.Reddot|component|ctrl:c n38:image numText:text showAni:t",
    "Common.GiftTips|component|n11:image arrowFlag:image n2:text numText02:text icon01:loader "
    "n5:text numText03:text icon02:loader n10:text n14:text numText01:text n16:text",
    "Common.DailyBtn|button|button:c n3:image n4:image n1:text n5:text",
    "Common.AchieveBtn|button|button:c n3:image n4:image n1:text n5:text",
    "Common.MissionListitem|component|n0:image getBtn:>TaskGetBtn progressBar:>ProgressBar0 "
    "descText:text n7:image iconLoader:loader",
    "Common.TaskGetBtn|button|button:c ctrl:c n5:image n6:image n7:image n3:text",
    "Common.ProgressBar0|progress|n0:image bar:image title:text",
    "Common.VideoRed|component|ctrl:c n3:image n10:image n12:image n13:image n14:image "
    "n15:image n2:image n6:image n7:image titleText:>VideoRedTitle closeBtn:>vidioRedClose "
    "openBtn:>vidioRedBtn t0:t t1:t t2:t",
    "Common.VideoRedTitle|component|titleText:text",
    "Common.vidioRedClose|button|button:c n1:image",
    "Common.vidioRedBtn|button|button:c n3:image",
    "Common.EnemyListitem|component|ctrl:c n6:image n21:image headIcon:>Touxiang "
    "revengeBtn:>RevengeBtn descText:richtext visitBtn:>VisitBtn dateText:text n19:image "
    "lvText:text n20:image",
    "Common.Touxiang|component|head:loader mask:shape",
    "Common.RevengeBtn|button|button:c n0:image n1:text",
    "Common.VisitBtn|button|button:c n0:image n1:text",
    "Common.News|component|ctrl:c n41:image n38:image n39:image n33:>newsBtn "
    "n34:>AchieveBtn1 listNode:list closeBtn:>CloseBtn",
    "Common.newsBtn|button|button:c n3:image n4:image n1:text",
    "Common.AchieveBtn1|button|button:c n3:image n4:image n1:text",
    "Common.PropEff|component|ctrl:c n0:animloader n1:animloader n2:animloader",
    // Login
    "Login.LoginBtn3|button|button:c n0:image title:text",
    "Login.LoginUI|component|ctrl:c bgIos:image loginBtn:>LoginBtn n28:image "
    "servComboBox:>ServComboBox accounts:>Accect versionNode:>Version loginBtn3:>LoginBtn3 "
    "n26:image t0:t",
    "Login.Accect|component|n3:image openIdText:input",
    "Login.Version|component|n2:shape n4:text packText:text n5:text resText:text",
    "Login.LoginBtn|button|button:c n0:image n1:text",
    "Login.ServComboBox_item|button|button:c n0:shape n1:shape title:text icon:loader",
    "Login.ServComboBox_popup|component|n0:image list:list",
    "Login.ServComboBox|combobox|button:c n0:image title:text",
    // MapPassing
    "MapPassing.Passing|component|effCom:animloader",
    // Policy
    "Policy.Policy|component|n0:image n4:image descCom:>DescCom titleText:text "
    "confirmBtn:>Button66",
    "Policy.DescCom|component|descText:richtext",
    "Policy.Button66|button|button:c n4:image title:text",
    // Diversion
    "Diversion.Diversion|component|ctrl:c iconLoader:loader installBtn:>InstallBtn "
    "timeBtn:>TimeBtn closeBtn:>CloseBtn t0:t",
    "Diversion.CloseBtn|button|button:c n0:image n2:image",
    "Diversion.InstallBtn|button|button:c n0:image",
    "Diversion.TimeBtn|button|button:c n0:image leftTime:text",
};

std::string Describe(const ViewProbe& probe, FUI& view) {
    std::ostringstream o;
    o << probe.package << "." << probe.component << "|" << probe.rootKind << "|";
    bool first = true;
    for (const FieldValue& f : probe.fields(view)) {
        if (f.kind == "self") {
            continue;
        }
        o << (first ? "" : " ") << f.name << ":";
        first = false;
        if (f.kind == "controller") {
            o << "c";
        } else if (f.kind == "transition") {
            o << "t";
        } else {
            o << f.kind;
        }
    }
    return o.str();
}

class PackageViews : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        LoadShipped({"Common", "Login", "MapPassing", "Policy", "Diversion"});
    }
};

// The layouts and the generated classes give exactly the bindings above, class by class and
// in the packages' item order; the Common package has its 40 components, 19 buttons and 3
// progress bars.
TEST_F(PackageViews, EveryViewBindsTheNamesKindsAndOrderOfItsComponent) {
    const auto& catalogue = ViewCatalogue();
    ASSERT_EQ(catalogue.size(), std::size(kBindings));
    std::map<std::string, int> commonRoots;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const ViewProbe& probe = catalogue[i];
        std::shared_ptr<FUI> view = probe.create();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Describe(probe, *view), kBindings[i]);
        if (probe.package == "Common") {
            ++commonRoots[probe.rootKind];
        }
        view->Dispose();
    }
    EXPECT_EQ(commonRoots,
              (std::map<std::string, int>{{"component", 40}, {"button", 19}, {"progress", 3}}));
}

// Every view built from its own package: no field is empty, every field holds the first
// object of its name with the kind its class declares, and nested views wrap the child.
TEST_F(PackageViews, EveryFieldOfEveryViewIsBoundToItsObject) {
    for (const ViewProbe& probe : ViewCatalogue()) {
        SCOPED_TRACE(probe.package + "." + probe.component);
        FUI::children.clear();
        std::shared_ptr<FUI> view = probe.create();
        ASSERT_NE(view->NodeGO, nullptr);
        EXPECT_EQ(view->NodeGO->resourceURL(), "ui://" + probe.package + "/" + probe.component);
        auto fields = probe.fields(*view);
        ASSERT_FALSE(fields.empty());
        ASSERT_EQ(fields[0].object, view->NodeGO);
        EXPECT_EQ(ObjectKindName(view->NodeGO->kind()), probe.rootKind);
        auto com = view->NodeGO->TryAs<UIComponent>();
        ASSERT_NE(com, nullptr);
        for (const FieldValue& f : fields) {
            SCOPED_TRACE(f.name);
            ASSERT_NE(f.value, nullptr);
            if (f.kind == "self") {
                continue;
            }
            if (f.kind == "controller") {
                EXPECT_EQ(f.value, com->GetController(f.lookup));
            } else if (f.kind == "transition") {
                EXPECT_EQ(f.value, com->GetTransition(f.lookup));
            } else if (f.kind[0] == '>') {
                ASSERT_NE(f.view, nullptr);
                EXPECT_EQ(f.view->NodeGO, com->GetChild(f.lookup));
                EXPECT_EQ(f.view->NodeGO->resourceName(), f.kind.substr(1));
                EXPECT_EQ(f.view->layer, LayerEnum::None);
            } else {
                ASSERT_NE(f.object, nullptr);
                EXPECT_EQ(f.object, com->GetChild(f.lookup));
                EXPECT_EQ(ObjectKindName(f.object->kind()), f.kind);
            }
        }
        view->Dispose();
        for (const FieldValue& f : probe.fields(*view)) {
            EXPECT_EQ(f.value, nullptr) << f.name << " after Dispose";
        }
        EXPECT_TRUE(FUI::children.empty());
    }
}

// The address table: a constant per package of the game (also those without a layout here)
// and one per component that has a view class.
TEST_F(PackageViews, PackageTableNamesEveryPackageAndComponentAddress) {
    EXPECT_EQ(FUIPackage::AttackEffect, "AttackEffect");
    EXPECT_EQ(FUIPackage::Icon, "Icon");
    EXPECT_EQ(FUIPackage::Sound, "Sound");
    EXPECT_EQ(FUIPackage::Wheel, "Wheel");
    EXPECT_EQ(FUIPackage::Common, "Common");
    EXPECT_EQ(FUIPackage::Common_Box, "ui://Common/Box");
    EXPECT_EQ(FUIPackage::Common_vidioRedBtn, "ui://Common/vidioRedBtn");
    EXPECT_EQ(FUIPackage::Login_ServComboBox_item, "ui://Login/ServComboBox_item");
    EXPECT_EQ(FUIPackage::MapPassing_Passing, "ui://MapPassing/Passing");
    EXPECT_EQ(FUIPackage::Policy_Button66, "ui://Policy/Button66");
    EXPECT_EQ(FUIPackage::Diversion_TimeBtn, "ui://Diversion/TimeBtn");
    EXPECT_EQ(Common::FUIBox::UIPackageName, FUIPackage::Common);
    EXPECT_EQ(std::string("ui://Common/") + std::string(Common::FUIBox::UIResName),
              FUIPackage::Common_Box);
}

}  // namespace
}  // namespace diceboard::views::testing
