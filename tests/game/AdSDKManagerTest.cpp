// The advert facade over the phone implementation of the bridge and a recording plug-in
// transport: which advert a request asks for, when the requester hears of the result,
// and what the plug-in's callbacks do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerWorld.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the facade from the request side and the plug-in side at once. A test sets the plug-in's
// replies with transport->Answer, makes a request, plays the callbacks by name and steps frames,
// since a grant reaches the requester on a later frame. What happened is then read from the
// transport's recorded calls, the log and `results`.
class AdSDKManagerTest : public PlayerWorld {
  protected:
    AdSDKManagerTest() : PlayerWorld(true) {}

    struct Result {
        bool rewarded;
        bool pairs;
        int type;
        friend bool operator==(const Result&, const Result&) = default;
    };

    AdSDKManager& facade() { return AdSDKManager::Instance(); }
    // A request whose results land in `results`.
    void Request(int adId, int skipType) {
        facade().ShowVideoAD(
            this,
            [this](bool rewarded, AdSDKManager::Pairs pairs, int type) {
                // Only the presence of pairs is kept, so that whole results can be compared by
                // value; every Result expected here has none.
                results.push_back({rewarded, pairs != nullptr, type});
            },
            adId, skipType);
    }
    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const auto& call : transport->Calls()) {
            out.push_back(call.method);
        }
        return out;
    }
    std::vector<std::string> TextArgs(const std::string& method) const {
        std::vector<std::string> out;
        for (const auto& call : transport->CallsOf(method)) {
            // std::get throws unless the first argument is text, so this helper does not suit
            // showBannerAd, whose first argument is a number.
            out.push_back(std::get<std::string>(call.args.at(0)));
        }
        return out;
    }

    std::vector<Result> results;
};

TEST_F(AdSDKManagerTest, ARequestGrantedWithoutAnAdvertIsDeliveredOnTheNextFrame) {
    for (int skipType : {1, 2}) {
        SCOPED_TRACE(skipType);
        results.clear();
        // Both passes share one transport and log, so what the first left must go before the
        // second is checked for silence.
        transport->Clear();
        log.Clear();
        Request(7, skipType);
        EXPECT_THAT(results, IsEmpty());  // never from inside the request
        Frames(1);
        EXPECT_THAT(results, ElementsAre(Result{true, false, 0}));
        EXPECT_THAT(Methods(), IsEmpty());
        EXPECT_FALSE(log.Contains("[Stat] OnCharge"));
        EXPECT_TRUE(log.Contains("[AD] video  ----------7 "));
        Frames(3);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(AdSDKManagerTest, AVideoIsDeliveredOnlyAfterThePluginReportsTheReward) {
    transport->Answer("hasRewardedVideoAd", true);
    // Skip type 3 goes to the plug-in, unlike 1 and 2 above, and a ready video is shown within the
    // request itself.
    Request(5, 3);
    EXPECT_THAT(TextArgs("hasRewardedVideoAd"), ElementsAre(""));
    EXPECT_THAT(TextArgs("showRewardedVideoAd"), ElementsAre(""));
    EXPECT_EQ(log.Count("[Stat] OnChargeRequest: video_1234_"), 1);
    Frames(5);
    EXPECT_THAT(results, IsEmpty());

    PluginCallback("onRewardedVideoAdPlayStart", "");
    EXPECT_THAT(results, IsEmpty());
    // The receiver calls the listener on the main thread; the result waits for a frame.
    VostrelCallbackManager::rewardedVideoAdListener->onReward("");
    EXPECT_THAT(results, IsEmpty());
    Frames(1);
    EXPECT_THAT(results, ElementsAre(Result{true, false, 1}));
    PluginCallback("onReward", "");  // a second report finds nothing outstanding
    PluginCallback("onRewardedVideoAdClosed", "");
    Frames(3);
    EXPECT_EQ(results.size(), 1u);
    // Exactly one success pairs with the one request logged above, although onReward arrived
    // twice.
    EXPECT_EQ(log.Count("[Stat] OnChargeSuccess: video_1234_"), 1);
}

TEST_F(AdSDKManagerTest, AnInterstitialStandsInWhenNoVideoIsReadyAndGrantsWhenItCloses) {
    transport->Answer("hasInterstitialAd", true);
    Request(5, 3);
    EXPECT_THAT(TextArgs("showInterstitialAd"), ElementsAre("VIDEO_AD"));
    EXPECT_TRUE(log.Contains("[Stat] OnChargeRequest: video_1234_"));
    PluginCallback("onInterstitialAdShow", "VIDEO_AD");
    Frames(2);
    EXPECT_THAT(results, IsEmpty());
    PluginCallback("onInterstitialAdClose", "VIDEO_AD");
    Frames(1);
    EXPECT_THAT(results, ElementsAre(Result{true, false, 2}));
}

TEST_F(AdSDKManagerTest, WithoutAnyAdvertTheRequestEndsWithAToast) {
    Record(EventEnum::OnVideoLoading);
    Request(5, 3);
    EXPECT_THAT(TextArgs("showRewardedVideoAd"), IsEmpty());
    EXPECT_THAT(TextArgs("showInterstitialAd"), IsEmpty());
    Frames(2);
    EXPECT_EQ(ToastText(), "No video right now. Please try again later.");
    EXPECT_TRUE(log.Contains("Event:  Ad_NoAd"));
    // The loading event fires once even though no advert is found, so its listeners also see
    // requests that end in the toast.
    EXPECT_THAT(TakeEvents(), ElementsAre("OnVideoLoading"));
    PluginCallback("onReward", "");  // nothing is outstanding
    Frames(2);
    EXPECT_THAT(results, IsEmpty());
}

TEST_F(AdSDKManagerTest, OfTwoRequestsBeforeAnyRewardOnlyTheSecondCanBeDelivered) {
    transport->Answer("hasRewardedVideoAd", true);
    std::vector<int> delivered;
    // adId is captured by value, so each callback records its own request. The facade keeps one
    // outstanding request and the second replaces the first: two rewards yield a single 5 and no
    // 1.
    for (int adId : {1, 5}) {
        facade().ShowVideoAD(
            this, [&delivered, adId](bool, AdSDKManager::Pairs, int) { delivered.push_back(adId); },
            adId, 3);
    }
    PluginCallback("onReward", "");
    PluginCallback("onReward", "");  // the first request is gone for good
    Frames(3);
    EXPECT_THAT(delivered, ElementsAre(5));
}

TEST_F(AdSDKManagerTest, PacingInterstitialsUseTheirOwnEntryAndGrantNothing) {
    Request(5, 3);  // no advert: nothing outstanding
    facade().ShowInterstitialAD("");
    EXPECT_THAT(TextArgs("hasInterstitialAd"), ElementsAre("VIDEO_AD", "Interstitial_AD"));
    EXPECT_THAT(TextArgs("showInterstitialAd"), ElementsAre("Interstitial_AD"));
    facade().ShowInterstitialAD("elsewhere");
    EXPECT_THAT(TextArgs("showInterstitialAd"), ElementsAre("Interstitial_AD", "elsewhere"));
    PluginCallback("onInterstitialAdClose", "Interstitial_AD");
    Frames(2);
    EXPECT_THAT(results, IsEmpty());
}

TEST_F(AdSDKManagerTest, TheSkipSwitchSilencesBannersAndInterstitials) {
    facade().ShowBannerADBottom();
    facade().RemoveBannerAD();
    // ASSERT, because the next line indexes the first showBannerAd call and needs it to exist.
    ASSERT_THAT(Methods(), ElementsAre("showBannerAd", "dismissBannerAd"));
    EXPECT_EQ(std::get<std::int32_t>(transport->CallsOf("showBannerAd")[0].args.at(0)), 1);

    transport->Clear();
    VideoManager::Instance().JumpAD = true;
    facade().ShowBannerADBottom();
    facade().RemoveBannerAD();
    facade().ShowInterstitialAD("");
    EXPECT_THAT(Methods(), IsEmpty());
    // The switch sits on a shared manager, so it is put back for whatever runs next in the
    // process.
    VideoManager::Instance().JumpAD = false;
}

TEST_F(AdSDKManagerTest, TheListenersAreRegisteredOnce) {
    auto video = facade().videoCallbackListener;
    auto interstitial = facade().interstitialCallBackListener;
    ASSERT_NE(video, nullptr);
    ASSERT_NE(interstitial, nullptr);
    EXPECT_EQ(VostrelCallbackManager::rewardedVideoAdListener, video);
    EXPECT_EQ(VostrelCallbackManager::interstitialAdListener, interstitial);
    // Emptying the registered pointer makes a second registration visible: had Init() run its body
    // again, the pointer would no longer be null.
    VostrelCallbackManager::rewardedVideoAdListener = nullptr;
    facade().Init();  // once only
    EXPECT_EQ(VostrelCallbackManager::rewardedVideoAdListener, nullptr);
    EXPECT_EQ(facade().videoCallbackListener, video);
}

}  // namespace
}  // namespace diceboard::gametest
