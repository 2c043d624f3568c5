/*
 * Checks the start of the SDK and what its client listener does with the plug-in's answers. Init
 * registers the listener and then starts the plug-in; the switch becomes a login flag and the
 * invite code is stored together with the phone's language and country codes. The tests call the
 * handlers of VostrelCallbackManager directly, so results are there at once, without a frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "sdk/SdkWorld.h"

namespace diceboard {
namespace {

class VostrelInitTest : public testing::SdkWorld {
  protected:
    VostrelInitTest() : SdkWorld(true) {}
};

// The listener must be registered before the plug-in starts, so that an early answer finds it.
TEST_F(VostrelInitTest, RegistersTheListenerThenStartsThePlugin) {
    VostrelInit::Init(nullptr, nullptr);
    ASSERT_NE(VostrelInit::Listener, nullptr);
    EXPECT_EQ(VostrelCallbackManager::clientListener, VostrelInit::Listener);
    ASSERT_FALSE(transport->Calls().empty());
    EXPECT_EQ(transport->Calls()[0].method, "init");
}

// On is stored as 1 and off as 2. Each change goes both to the setLoginFlag callback and to the
// settings.
TEST_F(VostrelInitTest, SwitchSetsTheLoginFlagAndStoresIt) {
    std::vector<int> flags;
    MyVostrelClientListener::setLoginFlag = [&](int flag) { flags.push_back(flag); };
    VostrelInit::Init(nullptr, nullptr);
    platform::LogCapture log;
    VostrelCallbackManager::getInstance().onStuffTurnChanged("true");
    EXPECT_EQ(settings().GetInt("loginFlag"), 1);
    VostrelCallbackManager::getInstance().onStuffTurnChanged("false");
    EXPECT_EQ(settings().GetInt("loginFlag"), 2);
    EXPECT_EQ(flags, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains("[SDK] isOpen: True"));
    EXPECT_TRUE(log.Contains("[SDK] isOpen: False"));
}

TEST_F(VostrelInitTest, InviteCodeStoresThePhonesCodesAsTheyAre) {
    transport->Answer("countryLanguageCode", std::string("pt"));
    transport->Answer("countryCode", std::string(""));
    VostrelInit::Init(nullptr, nullptr);
    // Removes the calls made during Init, so that what remains are the two questions the invite
    // code triggers.
    transport->Clear();
    VostrelCallbackManager::getInstance().onInviteCode("ABC");
    EXPECT_EQ(settings().GetString("inviteCode"), "ABC");
    EXPECT_EQ(settings().GetString("countryLang"), "pt");
    EXPECT_TRUE(settings().HasKey("countryCode"));
    EXPECT_EQ(settings().GetString("countryCode", "none"), "");
    auto calls = transport->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "countryLanguageCode");
    EXPECT_EQ(calls[1].method, "countryCode");

    // Stored where the next run finds it.
    platform::settings::StoredSettings reread(dir / "settings.dat");
    // A second reader of the same file sees the code, so it was written to disk during the call
    // and not just held in memory.
    EXPECT_EQ(reread.GetString("inviteCode"), "ABC");
}

TEST_F(VostrelInitTest, TheLogNeverHoldsAWholeInviteCode) {
    // An account of an earlier client is the prefix and the code: the code is as good as
    // a password for it.
    struct Case {
        std::string code;
        std::string shown;
    };
    // Codes of four and eight letters show nothing but the ellipsis, since four visible letters
    // would give away half or more. Nine letters show the first four.
    const Case cases[] = {
        {"0123456789abcdef0123456789abcdef", "0123…"},
        {"K9X2", "…"},
        {"ABCDEFGH", "…"},
        {"ABCDEFGHI", "ABCD…"},
        {"éèêëàâäôö", "éè…"},  // whole characters only: two of them are four bytes
        {"", ""},
    };
    VostrelInit::Init(nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        platform::LogCapture log;
        VostrelCallbackManager::getInstance().onInviteCode(c.code);
        EXPECT_EQ(settings().GetString("inviteCode"), c.code) << "stored as it came";
        EXPECT_TRUE(log.Contains("[SDK] 邀请码: " + c.shown));
        // An empty text is found at position 0 of every string, so the search below would fail for
        // an empty code.
        if (!c.code.empty()) {
            for (const auto& line : log.Lines()) {
                EXPECT_EQ(line.text.find(c.code), std::string::npos) << line.text;
            }
        }
    }
}

TEST_F(VostrelInitTest, SwitchCachedBeforeStartIsReplayedToTheListener) {
    VostrelSDK::getInstance();
    // The facade exists but has no client listener yet, so the value is kept until Init registers
    // one and replays it.
    VostrelCallbackManager::getInstance().onStuffTurnChanged("TRUE");
    int flag = 0;
    MyVostrelClientListener::setLoginFlag = [&](int f) { flag = f; };
    VostrelInit::Init(nullptr, nullptr);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(settings().GetInt("loginFlag"), 1);
}

TEST_F(VostrelInitTest, PluginThatFailsToStartIsLoggedAndTheCallerGoesOn) {
    transport->Fail("init");
    platform::LogCapture log;
    // A failed start is logged and swallowed, so the game can go on without the plug-in.
    EXPECT_NO_THROW(VostrelInit::Init(nullptr, nullptr));
    EXPECT_TRUE(log.Contains("[SDK] plug-in start failed"));
    // The listener is in place: a late switch still lands.
    int flag = 0;
    MyVostrelClientListener::setLoginFlag = [&](int f) { flag = f; };
    VostrelCallbackManager::getInstance().onStuffTurnChanged("true");
    EXPECT_EQ(flag, 1);

    // A missing plug-in class is the same.
    Reset();
    // The transport is set again after the reset and told to fail at the class itself, an earlier
    // step than the init call.
    platform::plugin::PluginHost::SetTransport(transport);
    transport->FailClass();
    EXPECT_NO_THROW(VostrelInit::Init(nullptr, nullptr));
    EXPECT_NE(VostrelInit::Listener, nullptr);
}

}  // namespace
}  // namespace diceboard
