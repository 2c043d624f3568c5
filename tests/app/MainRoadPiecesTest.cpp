// The pieces of start-up and login that are clumsy to reach end to end: the server
// configuration reader, version comparison, the activation form, the server key's tags
// and the server-key request's "isOpen" and "lang" fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/ServerConfig.h"
#include "platform/app/Application.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/Controller.h"
#include "game/GameManager.h"
#include "shell/ServerDefine.h"
#include "shell/ServerIndex.h"
#include "shell/Startup.h"
#include "sdk/UpdateScene.h"
#include "windows/login/UILogin.h"

namespace diceboard {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using Settings = platform::settings::StoredSettings;

// Gives a test its own settings file, in a temporary directory named after the running test, so
// values stored under one test name do not turn up under another. Tests that store or read
// settings derive from it.
class SettingsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("mainroad-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off never reached TearDown, so its directory may still be there.
        // It is removed first, and created again before Open gets a path inside it.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Settings::Instance().Open(dir_ / "settings.dat");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

// Parse gets the running version as its second argument. For "1.2.3" the key "release_1.2.3"
// exists and wins over the plain "release", so the entry is "b" and not "a". The values are mixed
// on purpose: numbers, texts, a boolean and a null all have to be readable through Int or Text.
TEST(ServerConfigTest, ReadsServersKeysAndPackageThroughTheirTextForms) {
    auto config = ServerConfig::Parse(R"({
        "servers": {"b": {"host": "ws://b", "is_check": 1, "logo": "2", "is_gm": true},
                    "a": {"host": "ws://a", "is_check": "0", "score": null}},
        "release_1.2.3": "b", "release": "a", "review": 7,
        "package": {"com.x": {"version": "1.2.10", "url": "u"}}})",
                                      "1.2.3");
    EXPECT_EQ(config.release, "b");
    // The number 7 in the text is read as the text "7".
    EXPECT_EQ(config.review, "7");
    ASSERT_NE(config.servers, nullptr);
    ASSERT_EQ(config.servers->Count(), 2);
    EXPECT_EQ(config.servers->members()[0].key, "b") << "the configuration's order stays";
    auto b = config.servers->Table("b");
    // The other direction of the same rule: a number written as text and a text written as number
    // can both be asked for, here 1 through Int and "2" through Text.
    EXPECT_EQ(b->Int("is_check"), 1);
    EXPECT_EQ(b->Text("logo"), "2");
    // A JSON true turns into "True" with a capital letter, so code comparing with "true" would not
    // match.
    EXPECT_EQ(b->Text("is_gm"), "True");
    // A null member reads as empty text instead of raising an error.
    EXPECT_EQ(config.servers->Table("a")->Text("score"), "");
    ASSERT_NE(config.package, nullptr);
    EXPECT_EQ(config.package->Table("com.x")->Text("version"), "1.2.10");

    // With version "1.2.4" there is no key of its own, so the plain "release" decides.
    EXPECT_EQ(
        ServerConfig::Parse(R"({"servers": {}, "release_1.2.3": "b", "release": "a"})", "1.2.4")
            .release,
        "a");
}

// The refused texts are, in order: empty, no JSON, an array at the top, no "servers", "servers"
// that is no object, neither release nor review, and a release key meant for another version only.
// Each must end in ServerConfigError, the one type a caller has to catch.
TEST(ServerConfigTest, RefusesWhatCannotBeUsed) {
    for (const char* text :
         {"", "not json", "[1, 2]", R"({"release": "a"})", R"({"servers": 3, "release": "a"})",
          R"({"servers": {}})", R"({"servers": {}, "release_9": "a"})"}) {
        EXPECT_THROW(ServerConfig::Parse(text, "1.0.0"), ServerConfigError) << text;
    }
    // A "review" entry alone is enough; the release may then be absent.
    EXPECT_NO_THROW(ServerConfig::Parse(R"({"servers": {}, "review": "r"})", "1.0.0"));
}

// Nesting is built by recursion and members are found among the ones before them, so a
// hostile text could exhaust the stack or the time; past the bounds it is refused.
TEST(ServerConfigTest, RefusesTextNestedTooDeepOrHoldingTooManyValues) {
    // Wraps a single 0 in the given number of brackets: nested(2, "[", "]") gives "[[0]]". The
    // outer object of the configuration adds one more level to that.
    auto nested = [](int levels, const char* open, const char* close) {
        std::string inner;
        for (int i = 0; i < levels; ++i) {
            inner += open;
        }
        inner += "0";
        for (int i = 0; i < levels; ++i) {
            inner += close;
        }
        return inner;
    };
    // 32 levels with the outer object; a value as deep as that is still read.
    auto config = ServerConfig::Parse(
        R"({"servers": {}, "release": "a", "package": )" + nested(31, R"({"a": )", "}") + "}",
        "1.0.0");
    EXPECT_NE(config.package, nullptr);
    // The first two texts reach 33 levels, one too many, with objects and with arrays, so both
    // kinds count. The third has 100000 levels and shows that the refusal comes as an exception
    // before the recursion uses up the stack.
    for (const std::string& deep :
         {R"({"servers": {}, "release": "a", "package": )" + nested(32, R"({"a": )", "}") + "}",
          R"({"servers": {}, "release": )" + nested(32, "[", "]") + "}",
          R"({"release": "a", "servers": )" + nested(100000, R"({"a": )", "}") + "}"}) {
        // Just the start of the text goes into the failure message, because the last one is
        // hundreds of kilobytes long.
        EXPECT_THROW(ServerConfig::Parse(deep, "1.0.0"), ServerConfigError) << deep.substr(0, 60);
    }

    // The outer object, "servers", "release" and 4093 members make 4096 values.
    auto withMembers = [](int count) {
        std::string text = R"({"release": "a", "servers": {)";
        for (int i = 0; i < count; ++i) {
            text += i > 0 ? ",\"k" : "\"k";
            text += std::to_string(i);
            text += "\": 0";
        }
        return text + "}}";
    };
    EXPECT_EQ(ServerConfig::Parse(withMembers(4093), "1.0.0").servers->Count(), 4093);
    // One member more makes 4097 values, which is past the bound.
    EXPECT_THROW(ServerConfig::Parse(withMembers(4094), "1.0.0"), ServerConfigError);
}

TEST(VersionTest, OnlyAStrictlyGreaterDottedVersionIsNewer) {
    struct Case {
        const char* version;
        const char* current;
        bool newer;
    };
    for (const Case& c :
         {Case{"1.2.10", "1.2.9", true}, Case{"1.2.9", "1.2.9", false},
          Case{"1.2", "1.2.0.0", false}, Case{"2", "1.9.9.9", true}, Case{"1.2.9", "1.2.10", false},
          Case{"1.x", "1.0", false}, Case{"1..2", "1.0", false}, Case{"", "1.0", false},
          Case{"1.2.3.4.5", "1.0", false}}) {
        EXPECT_EQ(UpdateScene::IsNewerVersion(c.version, c.current), c.newer)
            << c.version << " against " << c.current;
    }
}

// UpdateScene keeps the offer in static fields, and the check compares against the application's
// identifier and version. Both are set before each test, so an offer left from an earlier one
// cannot be taken for a result.
class PackageOfferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UpdateScene::newPackageVersion.clear();
        UpdateScene::newPackageUrl.clear();
        platform::app::Application::Instance().set_identifier("com.x");
        platform::app::Application::Instance().set_version("1.2.9");
    }
    // Running SetUp again empties the offer for the tests that follow; the application keeps
    // "com.x" and "1.2.9".
    void TearDown() override { SetUp(); }
    // The assertion keeps a null package from being dereferenced. A failure there leaves only this
    // helper, and the calling test goes on to its own checks.
    static void Offer(const char* json) {
        auto config = ServerConfig::Parse(json, "1.2.9");
        ASSERT_NE(config.package, nullptr);
        UpdateScene::CheckNewPackage(*config.package);
    }
};

// The refusals come first, while the fields are still empty: an equal version, a newer one without
// a url, and a newer one for another identifier. Nothing is cleared between the calls, so the
// accepted offer has to be the last.
TEST_F(PackageOfferTest, NeedsANewerVersionAndAUrlForTheApplication) {
    Offer(
        R"({"servers": {}, "release": "a", "package": {"com.x": {"version": "1.2.9", "url": "u"}}})");
    EXPECT_EQ(UpdateScene::newPackageVersion, "");
    Offer(R"({"servers": {}, "release": "a", "package": {"com.x": {"version": "1.3"}}})");
    EXPECT_EQ(UpdateScene::newPackageVersion, "");
    Offer(R"({"servers": {}, "release": "a", "package": {"com.y": {"version": "9", "url": "u"}}})");
    EXPECT_EQ(UpdateScene::newPackageVersion, "");
    Offer(
        R"({"servers": {}, "release": "a", "package": {"com.x": {"version": "1.2.10", "url": "u"}}})");
    EXPECT_EQ(UpdateScene::newPackageVersion, "1.2.10");
    EXPECT_EQ(UpdateScene::newPackageUrl, "u");
}

// The slash at the end of the host is not doubled in the paths, and the port is kept.
TEST(ServerDefineTest, TheHostSetsTheThreePathsAndMustBeHttp) {
    ASSERT_TRUE(ServerDefine::SetHost("https://web.example:8443/"));
    EXPECT_EQ(ServerDefine::ServerList, "https://web.example:8443/api/jump_server");
    EXPECT_EQ(ServerDefine::AreaList, "https://web.example:8443/jump_version.json");
    EXPECT_EQ(ServerDefine::ActiveUrl, "https://web.example:8443/api/jump_active");
    EXPECT_FALSE(ServerDefine::SetHost("ftp://web.example"));
    EXPECT_FALSE(ServerDefine::SetHost("web.example"));
    // Both refused hosts, one with another scheme and one with none, leave the earlier paths as
    // they were.
    EXPECT_EQ(ServerDefine::AreaList, "https://web.example:8443/jump_version.json");
}

// The suffix stays whole at the end of the key, so changing its last letter changes the key. A
// short identifier is repeated to fill the length: "ab" without a suffix appears eight times. Even
// two empty arguments give the full sixteen characters.
TEST(BundleKeyTest, SixteenCharactersThatDependOnTheSuffix) {
    auto key = Startup::BuildBundleKey("com.bramil.diceboard", "abc");
    EXPECT_EQ(key.size(), 16u);
    EXPECT_TRUE(key.ends_with("abc"));
    EXPECT_NE(key, Startup::BuildBundleKey("com.bramil.diceboard", "abd"));
    EXPECT_EQ(Startup::BuildBundleKey("ab", ""), "abababababababab");
    EXPECT_EQ(Startup::BuildBundleKey("", "").size(), 16u);
}

class ActiveStepTest : public SettingsFixture {};

TEST_F(ActiveStepTest, EachStepCarriesItsFields) {
    auto& app = platform::app::Application::Instance();
    app.set_deviceUniqueIdentifier("dev");
    app.set_deviceModel("mod");
    // The start time is stored as text, 25000 ticks in the past. At 10000 ticks a millisecond that
    // is 2.5 ms, the lower bound checked below; the upper one leaves room for a slow run.
    Settings::Instance().SetString("TimeFlag", std::to_string(app.LocalNowTicks() - 25000));
    // Collects the names in the order they are sent, which ElementsAre checks too. The indexes
    // used on the third step below rely on that order.
    auto names = [](int step) {
        std::vector<std::string> out;
        for (const auto& [name, value] : GameManager::ActiveStepFields(step)) {
            out.push_back(name);
        }
        return out;
    };
    EXPECT_THAT(names(1), ElementsAre("step", "imei", "model"));
    EXPECT_THAT(names(2), ElementsAre("step", "imei", "model", "loading_used_time"));
    EXPECT_THAT(names(3),
                ElementsAre("step", "imei", "model", "country", "lang", "start_used_time"));
    EXPECT_THAT(names(4), ElementsAre("step", "imei", "model", "to_main_used_time"));

    auto three = GameManager::ActiveStepFields(3);
    EXPECT_THAT(three[0], Pair("step", "3"));
    EXPECT_THAT(three[1], Pair("imei", "dev"));
    EXPECT_THAT(three[2], Pair("model", "mod"));
    EXPECT_THAT(three[3], Pair("country", "")) << "nothing stored: empty";
    EXPECT_THAT(three[4], Pair("lang", ""));
    double ms = std::stod(three[5].second);
    EXPECT_GE(ms, 2.5);
    EXPECT_LT(ms, 1000.0);

    // The fields are built anew on each call, so values stored now show up in the next one.
    Settings::Instance().SetString("countryCode", "BR");
    Settings::Instance().SetString("countryLang", "pt");
    three = GameManager::ActiveStepFields(3);
    EXPECT_THAT(three[3], Pair("country", "BR"));
    EXPECT_THAT(three[4], Pair("lang", "pt"));
}

// SetSevKey writes static fields that outlive a test, so TearDown puts them back. It must also
// call the base version, or the settings directory would remain.
class ServerKeyTest : public SettingsFixture {
  protected:
    void TearDown() override {
        GameManager::LangCode = LangEnum::EN;
        UpdateScene::loginFlag = 0;
        ServerIndex::Release.clear();
        ServerIndex::Preview.clear();
        SettingsFixture::TearDown();
    }
};

// "Review" in the key sets the flag to 2 wherever it stands, but lower-case "review" leaves it at
// 1. Where a key carries both PH and BR, BR decides; a key without a language tag gives EN.
TEST_F(ServerKeyTest, TheKeyNamesTheEntryTheReviewFlagAndTheLanguage) {
    struct Case {
        const char* key;
        int loginFlag;
        LangEnum lang;
    };
    auto login = std::make_shared<UILogin>();
    for (const Case& c :
         {Case{"s1", 1, LangEnum::EN}, Case{"s_Review_JP", 2, LangEnum::JP},
          Case{"s_PH_BR", 1, LangEnum::BR}, Case{"s_MX", 1, LangEnum::MX},
          Case{"s_ID_Review", 2, LangEnum::ID}, Case{"s_review", 1, LangEnum::EN}}) {
        // No case expects RU, so a language left untouched by the call shows up as a failure, also
        // where EN is due.
        GameManager::LangCode = LangEnum::RU;
        login->SetSevKey(c.key);
        EXPECT_EQ(ServerIndex::Release, c.key);
        EXPECT_EQ(ServerIndex::Preview, c.key);
        EXPECT_EQ(UpdateScene::loginFlag, c.loginFlag) << c.key;
        EXPECT_EQ(GameManager::LangCode, c.lang) << c.key;
    }
}

// Stored values 1 to 6 each force a fixed language. 0 and the unknown 7 fall back to the stored
// "countryLang".
TEST_F(ServerKeyTest, LangFieldFollowsTheStoredOverride) {
    Settings::Instance().SetString("countryLang", "de-DE");
    const std::pair<int, const char*> cases[] = {{0, "de-DE"}, {1, "pt-BR"}, {2, "tl-PH"},
                                                 {3, "ru-RU"}, {4, "ja-JP"}, {5, "id-ID"},
                                                 {6, "es-MX"}, {7, "de-DE"}};
    for (const auto& [stored, lang] : cases) {
        Settings::Instance().SetInt("LangBR", stored);
        EXPECT_EQ(UILogin::LangField(), lang) << stored;
    }
}

// A stored "loginFlag" of 2 gives "0", other values give "1", and an inversion of 1 swaps the
// result: 2/1 ends as "1" and 1/1 as "0". The flag comes from the settings here, not from
// UpdateScene.
TEST_F(ServerKeyTest, IsOpenFollowsTheStoredSwitchAndItsInversion) {
    auto login = std::make_shared<UILogin>();
    // The login object is made without its window, so the test supplies the controller itself and
    // selects index 1.
    login->ctrl = std::make_shared<platform::uikit::Controller>(
        "ctrl", std::vector<std::string>{"servers", "account"});
    login->ctrl->set_selectedIndex(1);
    struct Case {
        int loginFlag;
        int invert;
        const char* isOpen;
    };
    for (const Case& c :
         {Case{0, 0, "1"}, Case{1, 0, "1"}, Case{2, 0, "0"}, Case{2, 1, "1"}, Case{1, 1, "0"}}) {
        Settings::Instance().SetInt("loginFlag", c.loginFlag);
        Settings::Instance().SetInt("Review20220118", c.invert);
        EXPECT_EQ(login->IsOpenField(), c.isOpen) << c.loginFlag << "/" << c.invert;
    }
}

}  // namespace
}  // namespace diceboard
