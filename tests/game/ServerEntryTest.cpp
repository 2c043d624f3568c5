/*
 * Checks how GameManager turns the chosen server entry and the language into an address, a review
 * state, a UI branch and a currency format, and how ServerTable parses and stores values. The
 * inputs are static fields, so a test sets them first and then calls FormatServerInfo,
 * FormatNumInfo or ResetLang to make them take effect. Because that state outlives a test, the
 * fixture fills it before each case and clears it afterwards. The language tests extend the
 * fixture with a temporary asset root holding small XML files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRuntime.h"
#include "game/GameManager.h"
#include "shell/ServerIndex.h"
#include "shell/ServerTable.h"
#include "sdk/UpdateScene.h"

namespace diceboard {
namespace {

namespace fs = std::filesystem;
using platform::uikit::UIPackage;
using platform::uikit::UIRuntime;

// An empty argument leaves the field out of the table, so Entry("", "1") has no host key at all
// rather than a host with empty text.
std::shared_ptr<ServerTable> Entry(std::string host, std::string isCheck) {
    auto entry = std::make_shared<ServerTable>();
    if (!host.empty()) {
        entry->Set("host", std::move(host));
    }
    if (!isCheck.empty()) {
        entry->Set("is_check", std::move(isCheck));
    }
    return entry;
}

// A server configuration with a release and a review entry; everything the game manager
// reads is put back afterwards.
class ServerEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto servers = std::make_shared<ServerTable>();
        servers->Set("s1", Entry("ws://release:1", "0"));
        servers->Set("s1_Review", Entry("ws://review:2", "1"));
        UpdateScene::ServerInfo = servers;
        ServerIndex::Release = "s1";
        ServerIndex::Preview = "s1_Review";
        UpdateScene::loginFlag = 1;
        GameManager::LangCode = LangEnum::EN;
    }
    void TearDown() override {
        UpdateScene::ServerInfo = nullptr;
        ServerIndex::Release.clear();
        ServerIndex::Preview.clear();
        UpdateScene::loginFlag = 0;
        GameManager::LangCode = LangEnum::EN;
        gm().serverType = 0;
        gm().ServerAddress.clear();
        // The number format is stored apart from LangCode, so it is rebuilt after the language is
        // back at EN; otherwise a test that ran with RU would leave its currency behind.
        gm().FormatNumInfo();
        UIRuntime::Reset();
        platform::AssetManager::Instance().Reset();
    }
    static GameManager& gm() { return GameManager::Instance(); }
};

TEST_F(ServerEntryTest, TheSwitchSelectsTheReleaseOrTheReviewEntry) {
    UpdateScene::loginFlag = 1;
    gm().FormatServerInfo();
    EXPECT_EQ(gm().ServerAddress, "ws://release:1");
    EXPECT_FALSE(gm().IsReview());

    for (int flag : {0, 2}) {
        UpdateScene::loginFlag = flag;
        gm().FormatServerInfo();
        EXPECT_EQ(gm().ServerAddress, "ws://review:2") << "loginFlag " << flag;
        EXPECT_TRUE(gm().IsReview());
    }
    ASSERT_NE(gm().ServerInfo(true), nullptr);
    EXPECT_EQ(gm().ServerInfo(true)->Count(), 2);
}

TEST_F(ServerEntryTest, AMissingEntryOrFieldLeavesNoAddressAndNoReview) {
    struct Case {
        const char* name;
        std::shared_ptr<ServerTable> entry;
        std::string address;
        int serverType;
    };
    // is_check sets serverType only when it parses as an int: " 1 " gives 1 after its blanks are
    // dropped, while "yes" and 99999999999, which exceeds the int range, fall back to 0. A missing
    // host does not stop the review state from being set.
    const Case cases[] = {
        {"no host", Entry("", "1"), "", 1},
        {"no is_check", Entry("ws://a:1", ""), "ws://a:1", 0},
        {"is_check not a number", Entry("ws://a:1", "yes"), "ws://a:1", 0},
        {"is_check with blanks", Entry("ws://a:1", " 1 "), "ws://a:1", 1},
        {"is_check out of range", Entry("ws://a:1", "99999999999"), "ws://a:1", 0},
        {"no entry", nullptr, "", 0},
    };
    platform::LogCapture log;
    for (const auto& c : cases) {
        auto servers = std::make_shared<ServerTable>();
        if (c.entry) {
            servers->Set("s1", c.entry);
        }
        UpdateScene::ServerInfo = servers;
        // With these leftovers in place, an empty address or a serverType of 0 can only come from
        // FormatServerInfo resetting them.
        gm().ServerAddress = "ws://left:9";
        gm().serverType = 1;
        gm().FormatServerInfo();
        EXPECT_EQ(gm().ServerAddress, c.address) << c.name;
        EXPECT_EQ(gm().serverType, c.serverType) << c.name;
    }
    // One capture spans all six cases and only the last lacks the "s1" entry, so a missing field
    // must not log this message.
    EXPECT_EQ(log.Count("the selected server entry does not exist"), 1);

    UpdateScene::ServerInfo = nullptr;
    EXPECT_EQ(gm().ServerInfo(false), nullptr);
    gm().FormatServerInfo();
    EXPECT_EQ(gm().ServerAddress, "");
}

TEST_F(ServerEntryTest, BranchFollowsLanguageAndReviewMode) {
    struct Case {
        LangEnum lang;
        int loginFlag;  // 1 release entry, 2 review entry
        std::string branch;
    };
    // Review mode changes the branch only for EN, from empty to "safe"; BR gives "BR" under flag 1
    // and flag 2 alike.
    const Case cases[] = {
        {LangEnum::EN, 1, ""},   {LangEnum::EN, 2, "safe"}, {LangEnum::BR, 2, "BR"},
        {LangEnum::BR, 1, "BR"}, {LangEnum::RU, 1, "RU"},   {LangEnum::MX, 2, "MX"},
    };
    for (const auto& c : cases) {
        GameManager::LangCode = c.lang;
        UpdateScene::loginFlag = c.loginFlag;
        gm().FormatServerInfo();
        EXPECT_EQ(UIPackage::branch(), c.branch) << ToString(c.lang) << " flag " << c.loginFlag;
    }
}

TEST_F(ServerEntryTest, FormatServerInfoInstallsTheLanguagesCurrency) {
    GameManager::LangCode = LangEnum::RU;
    gm().FormatServerInfo();
    EXPECT_EQ(GameManager::NumberFormat(), CurrencyFormatFor(LangEnum::RU));
    EXPECT_EQ(GameManager::NumberFormat().symbol, " ₽");
    GameManager::LangCode = LangEnum::EN;
    gm().FormatNumInfo();
    EXPECT_EQ(GameManager::NumberFormat().symbol, "$");
}

TEST(ServerTableTest, ValuesReadAsIntegersTheWayTheRuntimeParsesThem) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // The int limits are tested at both ends: 2147483648 is one too many and gives no value, while
    // -2147483648 still fits. The latter is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit an int before the minus applies.
    const Case cases[] = {
        {"1", 1},
        {" 7\t", 7},
        {"+5", 5},
        {"-3", -3},
        {"", std::nullopt},
        {"+-3", std::nullopt},
        {"1.0", std::nullopt},
        {"0x1", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483648", -2147483647 - 1},
        {"1 2", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ServerTable::ParseInt(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(ServerTableTest, SettingAKeyAgainReplacesItInPlace) {
    ServerTable table;
    table.Set("b", "1");
    table.Set("a", "2");
    table.Set("b", std::make_shared<ServerTable>());
    ASSERT_EQ(table.Count(), 2);
    // Replacing the text "1" with a table keeps "b" in slot 0 and drops the text. Text("b") then
    // holds an empty string, whereas the absent key "c" yields no value.
    EXPECT_EQ(table.members()[0].key, "b");
    EXPECT_NE(table.Table("b"), nullptr);
    EXPECT_EQ(table.Text("b"), "");
    EXPECT_EQ(table.Table("a"), nullptr);
    EXPECT_EQ(table.Int("a"), 2);
    EXPECT_FALSE(table.Text("c").has_value());
    EXPECT_FALSE(table.Int("c").has_value());
}

class LanguageFileTest : public ServerEntryTest {
  protected:
    void SetUp() override {
        ServerEntryTest::SetUp();
        // The process id keeps test processes running side by side out of each other's directory.
        root_ = fs::temp_directory_path() / ("lang-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Assets/Res/Language");
        platform::AssetManager::Instance().SetRoot(root_);
    }
    void TearDown() override {
        // The base class goes first so that the asset manager is reset before the directory it was
        // pointed at is deleted.
        ServerEntryTest::TearDown();
        fs::remove_all(root_);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before ResetLang reads it.
        std::ofstream(root_ / "Assets/Res/Language" / name) << text;
    }
    static std::string Text() {
        const auto& strings = UIRuntime::Get().strings();
        return strings ? strings->Get("Login/LoginUI/loginText").value_or("") : "";
    }
    fs::path root_;
};

TEST_F(LanguageFileTest, ALanguageOtherThanEnglishLoadsItsStrings) {
    Write("lang_br.xml",
          R"(<resources><string name="Login/LoginUI/loginText">Entrar</string></resources>)");
    GameManager::LangCode = LangEnum::BR;
    gm().ResetLang();
    EXPECT_EQ(Text(), "Entrar");

    // English keeps what is loaded.
    GameManager::LangCode = LangEnum::EN;
    gm().ResetLang();
    EXPECT_EQ(Text(), "Entrar");
}

TEST_F(LanguageFileTest, AMissingOrBrokenFileIsLoggedAndTheStringsStay) {
    Write("lang_br.xml",
          R"(<resources><string name="Login/LoginUI/loginText">Entrar</string></resources>)");
    Write("lang_ru.xml", "<resources><string name=");
    // The BR strings are loaded first so there is something to lose: neither the cut-off RU file
    // nor the absent JP file may replace "Entrar".
    GameManager::LangCode = LangEnum::BR;
    gm().ResetLang();

    platform::LogCapture log;
    GameManager::LangCode = LangEnum::RU;
    gm().ResetLang();
    EXPECT_TRUE(log.Contains("lang_ru.xml: the language file cannot be read"));
    GameManager::LangCode = LangEnum::JP;
    gm().ResetLang();
    EXPECT_TRUE(log.Contains("lang_jp.xml: the language file is missing"));
    EXPECT_EQ(Text(), "Entrar");
}

}  // namespace
}  // namespace diceboard
