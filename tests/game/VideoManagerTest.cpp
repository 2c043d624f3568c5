// Rewarded videos end to end: the request, the advert through the plug-in (the desktop
// substitute, or the phone implementation over a recording transport), the reward report
// to a test server on a later frame; and the icon adverts, banners and interstitial pacing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerWorld.h"
#include "platform/uikit/UILoader.h"
#include "shell/GameLoop.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the server got for one rewarded video.
struct Report {
    // The JSON text exactly as sent, left unparsed so that tests also notice a changed order of
    // keys or an added blank.
    std::string exp;
    // The tests below expect 1 for a skipped advert, 2 for a spent ticket and 3 for a watched one.
    int type = 0;
    // The count report, or none (-1) when none came.
    int countAdId = -1;
    // Stays 0 without a count report; with one, the tests expect 1 for a rewarded video and 2 for
    // an interstitial shown in its place.
    int videoType = 0;
};

class VideoWorld : public PlayerWorld {
  protected:
    // The flag passes straight to PlayerWorld: false runs the manager over the desktop substitute,
    // true over the recording transport.
    explicit VideoWorld(bool withTransport) : PlayerWorld(withTransport) {
        ConnectServer();
        // Recorded for every test from the start, so a list of expected events also proves that no
        // video was announced as played when "VideoPlayOver" is not in it.
        RecordInt(EventEnum::VideoPlayOver);
    }

    // The one shared manager, so a switch such as JumpAD stays as a test leaves it until something
    // sets it again.
    VideoManager& video = VideoManager::Instance();

    // The reward report (and the count report after it) among the first messages.
    Report ReportOf(const std::vector<SentFrame>& sent) {
        // A later message of the same kind overwrites the earlier one's fields, so pass the
        // messages of one video only. The defaults that survive the loop tell which report did not
        // come.
        Report report;
        for (const auto& frame : sent) {
            if (frame.id == IdOf<PLAYERINFO_CS_VIDEO_REWARD_PROTO>()) {
                auto m = frame.As<PLAYERINFO_CS_VIDEO_REWARD_PROTO>();
                report.exp = m.exp();
                report.type = m.type();
            } else if (frame.id == IdOf<PLAYERINFO_CS_VIDEO_COUNT_PROTO>()) {
                auto m = frame.As<PLAYERINFO_CS_VIDEO_COUNT_PROTO>();
                report.countAdId = m.ad_id();
                report.videoType = m.video_type();
                // The device fields are the same for each count report, so they are checked here
                // once for every test that reads one.
                EXPECT_EQ(m.system(), 1);
                EXPECT_EQ(m.imei(), "device-1");
                EXPECT_EQ(m.model(), "model-x");
                EXPECT_EQ(m.net(), 2);
                // Presence is checked apart from the values, because an unset field would read as
                // its default and could pass for a real one.
                EXPECT_TRUE(m.HasAd_id() && m.HasSystem() && m.HasImei() && m.HasModel() &&
                            m.HasNet() && m.HasVideo_type());
            } else {
                // This records a failure without leaving the loop, so the remaining messages are
                // still read and the test goes on.
                ADD_FAILURE() << "unexpected message " << frame.id;
            }
        }
        return report;
    }
};

class VideoSubstituteTest : public VideoWorld {
  protected:
    VideoSubstituteTest() : VideoWorld(false) {}
};

class VideoPhoneTest : public VideoWorld {
  protected:
    VideoPhoneTest() : VideoWorld(true) {}

    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const auto& call : transport->Calls()) {
            out.push_back(call.method);
        }
        return out;
    }
    // Every recorded call as "method(arg, arg, ...)".
    std::vector<std::string> CallLines() const {
        std::vector<std::string> out;
        for (const auto& call : transport->Calls()) {
            std::string line = call.method + "(";
            for (std::size_t i = 0; i < call.args.size(); ++i) {
                // The separator goes before the second and later arguments, so a call without
                // arguments comes out as "name()".
                line += i ? ", " : "";
                std::visit(
                    [&line](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        // The order of the branches matters: std::to_string takes no string, and
                        // it would print a bool as 1 or 0, so both are handled before the numbers.
                        // A mixed call reads "adFlyShowIconAd(2023, 112, 112, 244, 444, false)".
                        if constexpr (std::is_same_v<V, std::string>) {
                            line += v;
                        } else if constexpr (std::is_same_v<V, bool>) {
                            line += v ? "true" : "false";
                        } else {
                            line += std::to_string(v);
                        }
                    },
                    call.args[i]);
            }
            out.push_back(line + ")");
        }
        return out;
    }
    // Icon adverts allowed: the flag, and more videos watched than the limit.
    void Pass(bool pass) {
        auto& player = PlayerManager::Instance();
        player.IconAdFlag = pass ? 1 : 0;
        // With a limit of 20 and 21 videos watched the count condition is met, so the flag alone
        // decides the outcome.
        player.IconAdVideoNum = 20;
        Activity().baseData = std::make_shared<ACTIVITY_SC_DATA_PROTO>();
        Activity().baseData->set_total_video(21);
        // Checks the set-up itself. A failed ASSERT leaves only this helper, not the test that
        // called it.
        ASSERT_EQ(player.IconAdPass(), pass);
    }
    // A loader whose centre is at (x, y) on the screen.
    static std::shared_ptr<platform::uikit::UILoader> LoaderAt(double x, double y) {
        auto node = platform::uikit::UIPackage::CreateObject("PlayerWin", "BottomNode");
        // The cast result is used unchecked on the next lines, so the layout must have a loader
        // under this name.
        auto loader = node->asCom()->GetChild("iconAd7784")->TryAs<platform::uikit::UILoader>();
        // SetXY places the top left corner, and 56 is half of the 112 that the icon calls report
        // as width and height. A centre of (300, 500) puts the corner at (244, 444).
        loader->SetXY(x - 56, y - 56);
        // Gives the loader a picture to lose, which the release build tests look for.
        loader->set_url("ui://PlayerWin/placeholder");
        // Each call replaces the component held before, so only the latest loader can be relied
        // on.
        holder = node;
        return loader;
    }
    // Keeps the loader's component alive for the test.
    inline static std::shared_ptr<platform::uikit::UIObject> holder;
};

// ---- rewarded videos ------------------------------------------------------------------

TEST_F(VideoSubstituteTest, AWatchedVideoIsReportedToTheServerOnALaterFrame) {
    int calls = 0;
    video.ShowAD(5, [&calls] { ++calls; }, {7});
    EXPECT_TRUE(log.Contains("ShowRewardVideoAd"));  // the substitute played it at once
    // Although the substitute has already played the video, neither the callback nor a message may
    // come from within the request itself.
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(ReceivedSoFar(), IsEmpty());

    Frames(1);  // the facade hands the result back
    EXPECT_FALSE(AdSDKManager::Instance()._callback);
    // Either order of the two per-frame steps is accepted. If the manager's step runs after the
    // facade's, it has reported in this same frame; if it runs before, the result waits in
    // needCallback for the next one.
    EXPECT_TRUE(video.needCallback || calls == 1);
    Frames(1);  // the video manager's own step has reported it by now
    EXPECT_EQ(calls, 1);
    // One video gives two messages, the reward report and the count report, so both must be waited
    // for.
    Report report = ReportOf(Received(2));
    EXPECT_EQ(report.exp, R"({"id":5,"player_id":1234,"exp1":7})");
    EXPECT_EQ(report.type, 3);
    EXPECT_EQ(report.countAdId, 5);
    EXPECT_EQ(report.videoType, 1);
    EXPECT_THAT(TakeEvents(), ElementsAre("VideoPlayOver 5"));
    EXPECT_TRUE(log.Contains("Event:  Ad_Show_RewardedVideo"));
    EXPECT_EQ(log.Count("[Stat] OnChargeSuccess: video_1234_"), 1);

    // The extra frames would bring out a second report if the manager kept its result, and the
    // lines below check that placement, callback and arguments are gone as well.
    Frames(5);  // reported once, then forgotten
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ReceivedSoFar().size(), 2u);
    EXPECT_FALSE(video.curData.has_value());
    EXPECT_EQ(video.completeCall, nullptr);
    EXPECT_THAT(video.args, IsEmpty());
}

TEST_F(VideoSubstituteTest, WithoutAnAdvertTheSubstituteShowsNothingAndAToastSaysSo) {
    VostrelSDK::DestroyForTests();
    VostrelEditorOptions none;
    none.advertsReady = false;
    VostrelSDK::SetSubstituteOptions(none);
    Record(EventEnum::OnVideoLoading);
    int calls = 0;
    video.ShowAD(5, [&calls] { ++calls; }, {7});
    Frames(3);
    // Neither kind of advert may be played: the interstitial is not a way out here, since the
    // substitute has none ready.
    EXPECT_FALSE(log.Contains("ShowRewardVideoAd"));
    EXPECT_FALSE(log.Contains("ShowInterstitialAd"));
    EXPECT_EQ(ToastText(), "No video right now. Please try again later.");
    // VideoPlayOver is recorded too, so this exact list shows that the loading event came alone.
    EXPECT_THAT(TakeEvents(), ElementsAre("OnVideoLoading"));
    EXPECT_TRUE(log.Contains("Event:  Ad_NoAd"));
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(ReceivedSoFar(), IsEmpty());

    // With an advert again, the next request is played and reported.
    VostrelSDK::DestroyForTests();
    VostrelSDK::SetSubstituteOptions(VostrelEditorOptions{});
    // The argument changes from 7 to 8 so that the report can be told from one for the refused
    // request. That one must not turn up late.
    video.ShowAD(5, [&calls] { ++calls; }, {8});
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ReportOf(Received(2)).exp, R"({"id":5,"player_id":1234,"exp1":8})");
}

// Map 1 of the small board is in free-cash mode with the pawn on cell 1 in the first lap.
TEST_F(VideoSubstituteTest, TheRouteDecidesTheSkipTypeAndTheCountReport) {
    // SendMap in the loop needs a board to act on.
    BuildBoard();
    struct Case {
        const char* what;
        int adId;
        bool freeCash, jump;
        int type;
        // Says both that a video is played and that a count report follows; the two go together in
        // each case here.
        bool counted;
    };
    const Case cases[] = {
        {"PP cell in free-cash mode", 47, true, false, 1, false},
        {"AMZ cell in free-cash mode", 48, true, false, 1, false},
        {"AMZ cell later", 48, false, false, 3, true},
        {"another placement in free-cash mode", 5, true, false, 3, true},
        {"adverts skipped", 5, false, true, 1, false},
    };
    // The number of messages earlier cases have produced, since the received list keeps growing
    // through the loop.
    std::size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.freeCash ? SendMap(1, 1) : SendMap(1, 8, 1, 1, 1);
        // The rest of the case rests on the mode, so it is confirmed before the request is made.
        ASSERT_EQ(MapManager::Instance().IsFreePP(), c.freeCash);
        video.JumpAD = c.jump;
        // Without this, the advert line of an earlier case would satisfy or break the check below.
        log.Clear();
        video.ShowAD(c.adId, nullptr, {444});
        EXPECT_EQ(log.Contains("ShowRewardVideoAd"), c.counted);
        Frames(2);
        // A skipped advert sends the reward report only, a played one the count report as well.
        // Over the five cases the running total is 1, 2, 4, 6 and 7.
        const std::size_t expected = seen + (c.counted ? 2 : 1);
        auto sent = Received(expected);
        // Only this case's messages are passed on; with the older ones included, a count report
        // from an earlier case would hide that this one has none.
        Report report = ReportOf({sent.begin() + static_cast<std::ptrdiff_t>(seen), sent.end()});
        seen = sent.size();
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(report.exp,
                  "{\"id\":" + std::to_string(c.adId) + ",\"player_id\":1234,\"exp1\":444}");
        EXPECT_EQ(report.type, c.type);
        EXPECT_EQ(report.countAdId, c.counted ? c.adId : -1);
    }
    // The manager outlives the test, so the switch is put back.
    video.JumpAD = false;
}

// With ad-free tickets the player chooses in the ticket box: spending one is reported as
// such, watching as a watched video.
TEST_F(VideoSubstituteTest, WithTicketsTheRequestWaitsForTheBoxChoice) {
    // The pointer is kept so that the number of tickets can be changed later through the same
    // object.
    auto tickets = std::make_shared<ACTIVITY_SC_AD_FREE_PROTO>();
    tickets->set_ad_free_num(2);
    Activity().freeAD = tickets;
    int calls = 0;
    video.ShowAD(5, [&calls] { ++calls; });
    Frames(3);
    // Three frames are more than a played video needs to be reported, so the request really is
    // held back.
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(ReceivedSoFar(), IsEmpty());

    video.FreeVideo(5);  // the box's use button
    Frames(2);
    EXPECT_EQ(calls, 1);
    // Spending a ticket gives a single message of type 2; with no advert watched there is no count
    // report, and countAdId keeps its -1.
    Report spent = ReportOf(Received(1));
    EXPECT_EQ(spent.type, 2);
    EXPECT_EQ(spent.countAdId, -1);

    video.ShowAD(5, [&calls] { ++calls; });
    video.LookVideo(5);  // the box's other button
    Frames(2);
    EXPECT_EQ(calls, 2);
    auto sent = Received(3);
    // The first message is the ticket's report from above, so reading starts at the second.
    Report watched = ReportOf({sent.begin() + 1, sent.end()});
    EXPECT_EQ(watched.type, 3);
    EXPECT_EQ(watched.countAdId, 5);
    EXPECT_EQ(watched.videoType, 1);

    tickets->set_ad_free_num(0);  // no tickets left: straight to the video
    video.ShowAD(5, nullptr);
    EXPECT_TRUE(log.Contains("ShowRewardVideoAd"));
}

TEST_F(VideoSubstituteTest, PlacementsWithoutARowOrWithoutAVideoPlayNothing) {
    int calls = 0;
    // No row exists for 999, so the request ends with an error line and the callback is not kept
    // for later.
    video.ShowAD(999, [&calls] { ++calls; });
    EXPECT_TRUE(log.Contains("not find adId 999 Error!"));
    log.Clear();
    video.ShowAD(60, [&calls] { ++calls; });  // money 1
    // Placement 60 has a row but no video. The empty log shows that it is passed over quietly,
    // without the error an unknown placement gets.
    EXPECT_THAT(log.Lines(), IsEmpty());
    Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(ReceivedSoFar(), IsEmpty());
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

// A result whose placement a later, unknown request has replaced cannot be reported; it is
// dropped with an error instead of reading a placement that is not there.
TEST_F(VideoSubstituteTest, AResultWithoutItsPlacementIsDropped) {
    int first = 0, second = 0;
    video.ShowAD(5, [&first] { ++first; });
    // The first video has already been played by now, but its result is still to be handed back.
    // This request finds no row and leaves the manager without a placement.
    video.ShowAD(999, [&second] { ++second; });
    Frames(3);
    // Both counters can only grow, so a sum of zero means that neither callback ran.
    EXPECT_EQ(first + second, 0);
    EXPECT_TRUE(log.Contains("[VideoManager] a video result without its placement is dropped"));
    EXPECT_THAT(ReceivedSoFar(), IsEmpty());
}

TEST_F(VideoSubstituteTest, ANewRequestReplacesTheWaitingOne) {
    int first = 0, second = 0;
    // The two requests differ in placement and argument, so the report shows plainly which one it
    // belongs to.
    video.ShowAD(1, [&first] { ++first; }, {1});
    video.ShowAD(5, [&second] { ++second; }, {2});
    Frames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    auto sent = Received(2);
    Frames(3);
    // The further frames give the replaced request time to be reported; the total must stay at the
    // two messages of the second one.
    EXPECT_EQ(ReceivedSoFar().size(), 2u);
    EXPECT_EQ(ReportOf(sent).exp, R"({"id":5,"player_id":1234,"exp1":2})");
}

TEST_F(VideoSubstituteTest, TheReportTextListsTheArgumentsInOrderWithoutBlanks) {
    // The keys count up from exp1 in the order given. Negative numbers are written as they are,
    // and a zero is listed rather than left out.
    const std::pair<std::vector<int>, const char*> cases[] = {
        {{}, R"({"id":3,"player_id":1234})"},
        {{9}, R"({"id":3,"player_id":1234,"exp1":9})"},
        {{9, -2, 0}, R"({"id":3,"player_id":1234,"exp1":9,"exp2":-2,"exp3":0})"},
    };
    for (const auto& [args, text] : cases) {
        EXPECT_EQ(VideoManager::FormatParams(3, args), text);
    }
}

TEST_F(VideoSubstituteTest, EveryThirdCardCloseSinceTheLastVideoShowsAnInterstitial) {
    video.ShowInteAd();
    video.ShowInteAd();
    // The first two closes only raise the count; the third shows the advert and starts it again.
    EXPECT_FALSE(log.Contains("ShowInterstitialAd"));
    video.ShowInteAd();
    EXPECT_EQ(log.Count("ShowInterstitialAd"), 1);

    video.ShowInteAd();
    video.ShowInteAd();
    // Two closes are already counted at this point. If the video did not reset them, the very next
    // close would be the third and show an advert, which the unchanged count of 1 below rules out.
    video.ShowAD(5, nullptr);  // a video starts the count again
    Frames(2);
    video.ShowInteAd();
    video.ShowInteAd();
    EXPECT_EQ(log.Count("ShowInterstitialAd"), 1);
    video.ShowInteAd();
    EXPECT_EQ(log.Count("ShowInterstitialAd"), 2);
    Frames(2);  // the pacing interstitial grants nothing
    // The two messages are those of the video above; neither interstitial adds a reward or count
    // report.
    EXPECT_EQ(ReceivedSoFar().size(), 2u);
}

TEST_F(VideoSubstituteTest, BannerWindowsShowTheBottomBannerWhileOpen) {
    Open("Task");
    EXPECT_EQ(log.Count("[AD] Show_BANNER_AD"), 1);
    Open("CashStep");
    Close("CashStep");
    Close("Task");
    // CashStep is no banner window, so opening it over Task brings no second banner, and only one
    // removal is logged once both are closed.
    EXPECT_EQ(log.Count("[AD] Show_BANNER_AD"), 1);
    EXPECT_EQ(log.Count("[AD] Remove_BANNER_AD"), 1);
    for (const char* view : {"GiftCards", "Wheel", "Slot", "Gameroom", "BuildUpdate", "Task",
                             "SevenDaySign", "LuckSpin"}) {
        EXPECT_TRUE(VideoManager::IsBanerView(view)) << view;
    }
    EXPECT_FALSE(VideoManager::IsBanerView("CashStep"));
    // Names are compared with regard to case.
    EXPECT_FALSE(VideoManager::IsBanerView("task"));
}

TEST_F(VideoSubstituteTest, DisposeUnhooksAndASecondStartDoublesNothing) {
    // Other systems may have hooks, listeners and timers too, so the test compares with the counts
    // taken now instead of fixed numbers.
    const auto hooks = GameLoop::onUpdate.Count();
    const auto opens = Listeners(EventEnum::OnOpenView);
    const auto timers = platform::uikit::Timers::Instance().count();
    video.Dispose();
    EXPECT_EQ(GameLoop::onUpdate.Count(), hooks - 1);
    EXPECT_EQ(Listeners(EventEnum::OnOpenView), opens - 1);
    // The request itself still goes through, but with the manager's frame hook gone there is no
    // step to pick up the result.
    video.ShowAD(5, nullptr);
    Frames(3);
    EXPECT_THAT(ReceivedSoFar(), IsEmpty());  // nobody reports while disposed

    // Set before Init to show that a start puts the switch back to off.
    video.JumpAD = true;
    video.Init();
    EXPECT_FALSE(video.JumpAD);
    EXPECT_EQ(GameLoop::onUpdate.Count(), hooks);
    EXPECT_EQ(Listeners(EventEnum::OnOpenView), opens);
    EXPECT_EQ(platform::uikit::Timers::Instance().count(), timers);  // the poll is re-armed
}

TEST_F(VideoPhoneTest, WithoutAnAdvertTheRequesterWaitsAndAToastSaysSo) {
    Record(EventEnum::OnVideoLoading);
    int calls = 0;
    // No answer is scripted for either kind of advert, and the manager has to take that as none
    // being ready.
    video.ShowAD(5, [&calls] { ++calls; });
    Frames(3);
    EXPECT_EQ(ToastText(), "No video right now. Please try again later.");
    EXPECT_THAT(TakeEvents(), ElementsAre("OnVideoLoading"));
    EXPECT_TRUE(transport->CallsOf("showRewardedVideoAd").empty());
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(ReceivedSoFar(), IsEmpty());
}

TEST_F(VideoPhoneTest, AVideoThroughThePluginIsReportedAfterItsReward) {
    transport->Answer("hasRewardedVideoAd", true);
    int calls = 0;
    video.ShowAD(53, [&calls] { ++calls; }, {3});
    // On this route the result depends on the plug-in. However many frames pass, nothing is
    // reported before the reward callback arrives.
    Frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(ReceivedSoFar(), IsEmpty());
    PluginCallback("onReward", "");
    Frames(2);
    EXPECT_EQ(calls, 1);
    Report report = ReportOf(Received(2));
    EXPECT_EQ(report.exp, R"({"id":53,"player_id":1234,"exp1":3})");
    EXPECT_EQ(report.type, 3);
    EXPECT_EQ(report.videoType, 1);
    EXPECT_THAT(TakeEvents(), ElementsAre("VideoPlayOver 53"));
}

TEST_F(VideoPhoneTest, AnInterstitialInPlaceOfTheVideoIsCountedAsOne) {
    // Only the interstitial is ready, so it takes the place of the rewarded video.
    transport->Answer("hasInterstitialAd", true);
    video.ShowAD(5, nullptr);
    // Here the close of the advert yields the result; no reward callback is sent.
    PluginCallback("onInterstitialAdClose", "VIDEO_AD");
    Frames(2);
    Report report = ReportOf(Received(2));
    EXPECT_EQ(report.type, 3);
    // The reward report is the same as for a watched video, with type 3, and only the count report
    // tells the two kinds apart by its 2.
    EXPECT_EQ(report.videoType, 2);
}

// ---- icon adverts ---------------------------------------------------------------------

TEST_F(VideoPhoneTest, AStartPreloadsEverySlotOutsidePh) {
    // The world has already started the manager, so it is stopped and the record cleared to leave
    // the calls of this one start.
    video.Dispose();
    transport->Clear();
    video.Init();
    EXPECT_THAT(CallLines(), ElementsAre("okSpinLoadIconAd(8080)", "okSpinLoadIconAd(8081)",
                                         "okSpinLoadIconAd(8082)", "okSpinLoadIconAd(8083)",
                                         "okSpinLoadIconAd(8084)", "okSpinLoadIconAd(8085)",
                                         "okSpinLoadIconAd(8086)", "okSpinLoadIconAd(8087)"));

    video.Dispose();
    // With no timers left from elsewhere, the zero below shows that a start in PH arms none.
    platform::uikit::Timers::Instance().Clear();
    transport->Clear();
    GameManager::LangCode = LangEnum::PH;
    video.Init();
    EXPECT_THAT(CallLines(), IsEmpty());
    EXPECT_EQ(platform::uikit::Timers::Instance().count(), 0);
    // At 60 frames to the second, as the main screen test counts, this is two seconds, enough for
    // two polls.
    Frames(120);
    EXPECT_THAT(CallLines(), IsEmpty());  // no poll either
}

TEST_F(VideoPhoneTest, AnIconIsShownOnlyWithThePassAndOnceItIsLoaded) {
    auto loader = LoaderAt(300.9, 500.5);
    Pass(false);
    video.ShowIconAd(8082, loader, true);
    video.CloseIconAd(8082);
    // Without the pass even closing reaches no plug-in call.
    EXPECT_THAT(CallLines(), IsEmpty());

    Pass(true);
    video.ShowIconAd(8082, loader, true);
    // An icon that is not ready is asked for again instead of being shown, and no show event is
    // logged.
    EXPECT_THAT(CallLines(), ElementsAre("okSpinIsIconReady(8082)", "okSpinLoadIconAd(8082)"));
    EXPECT_FALSE(log.Contains("ShowIconAD_8082"));

    transport->Clear();
    transport->Answer("okSpinIsIconReady", true);
    video.ShowIconAd(8082, loader, true);
    // The corner is the centre less 56, cut to whole numbers and not rounded: 300.9 gives 244.9
    // and then 244, 500.5 gives 444.5 and then 444.
    EXPECT_THAT(CallLines(), ElementsAre("okSpinIsIconReady(8082)",
                                         "okSpinShowIconAd(8082, 112, 112, 244, 444)"));
    EXPECT_TRUE(log.Contains("Event:  ShowIconAD_8082"));
    EXPECT_TRUE(log.Contains("ShowIconAd  8082   True"));

    transport->Clear();
    video.CloseIconAd(8082);
    // Closing asks for the next icon at once, so that a later show can find it loaded.
    EXPECT_THAT(CallLines(), ElementsAre("okSpinHideIconAd(8082)", "okSpinLoadIconAd(8082)"));
    EXPECT_TRUE(log.Contains("Event:  CloseIconAD_8082"));
}

TEST_F(VideoPhoneTest, AReleaseBuildClearsTheIconPlaceholder) {
    // The flag is static and shared with the other tests, so its value is saved here and put back
    // at the end.
    const bool development = VideoManager::isDevelopmentBuild;
    auto loader = LoaderAt(300, 500);
    VideoManager::isDevelopmentBuild = true;
    video.ShowIconAd(8082, loader, true);
    EXPECT_EQ(loader->url(), "ui://PlayerWin/placeholder");
    VideoManager::isDevelopmentBuild = false;
    video.ShowIconAd(8082, loader, true);
    EXPECT_EQ(loader->url(), "");
    VideoManager::isDevelopmentBuild = development;
}

TEST_F(VideoPhoneTest, InMxNoIconShowsButClosingStillHidesAndReloads) {
    const bool development = VideoManager::isDevelopmentBuild;
    // A release build, so that the emptied url shows the placeholder goes even though no icon
    // follows.
    VideoManager::isDevelopmentBuild = false;
    GameManager::LangCode = LangEnum::MX;
    Pass(true);
    // Pass and readiness are both granted, which leaves the language as the only thing that can
    // stop the icon.
    transport->Answer("okSpinIsIconReady", true);
    auto loader = LoaderAt(300, 500);
    video.ShowIconAd(8083, loader, true);
    EXPECT_EQ(loader->url(), "");
    EXPECT_THAT(CallLines(), IsEmpty());
    video.CloseIconAd(8083);
    // This differs from a missing pass, where closing makes no call at all.
    EXPECT_THAT(CallLines(), ElementsAre("okSpinHideIconAd(8083)", "okSpinLoadIconAd(8083)"));
    VideoManager::isDevelopmentBuild = development;
}

TEST_F(VideoPhoneTest, InPhTheIconsGoToTheOtherNetworkUnderTheirOwnPlacements) {
    GameManager::LangCode = LangEnum::PH;
    Pass(false);  // the other network needs no pass
    auto loader = LoaderAt(300.9, 500.5);
    video.ShowIconAd(8086, loader, true);
    video.CloseIconAd(8086);
    // This network is not asked whether the icon is ready, nor told to load another after hiding.
    // The box is worked out the same way, 112 by 112 at (244, 444).
    EXPECT_THAT(CallLines(), ElementsAre("adFlyShowIconAd(2023, 112, 112, 244, 444, false)",
                                         "adFlyHideIconAd(2023)"));
    EXPECT_TRUE(log.Contains("Event:  ShowIconAD_2023"));
    EXPECT_TRUE(log.Contains("Event:  CloseIconAD_2023"));
    // In each pair the placement is the slot less 6063, so 8080 gives 2017 and 8087 gives 2024.
    const std::pair<int, int> slots[] = {{8080, 2017}, {8081, 2018}, {8085, 2022}, {8087, 2024}};
    for (auto [slot, placement] : slots) {
        EXPECT_EQ(VideoManager::AdflyId(slot), placement);
    }
    // One past the last slot there is no placement, and the mapping says so instead of carrying on
    // to 2025.
    EXPECT_EQ(VideoManager::AdflyId(8088), std::nullopt);
}

// The main screen's icon: polled each second until it is loaded, then shown over the
// bottom node's loader; hidden while a window covers the main screen, shown again after.
TEST_F(VideoPhoneTest, TheMainScreenIconAppearsOnceLoadedAndStepsAsideForWindows) {
    Pass(true);
    OpenMain();
    Frames(60 * 3);
    // Three seconds give exactly three polls, so opening the main screen does not ask by itself.
    EXPECT_EQ(transport->CallsOf("okSpinIsIconReady").size(), 3u);
    EXPECT_TRUE(transport->CallsOf("okSpinShowIconAd").empty());

    transport->Clear();
    transport->Answer("okSpinIsIconReady", true);
    Frames(60);
    // The icon is asked for twice in this second: once by the poll, then by the show call, which
    // makes its own check as in the tests above.
    EXPECT_THAT(CallLines(), ElementsAre("okSpinIsIconReady(8080)", "okSpinIsIconReady(8080)",
                                         "okSpinShowIconAd(8080, 112, 112, 480, 880)"));
    transport->Clear();
    Frames(60 * 3);
    EXPECT_THAT(CallLines(), IsEmpty());  // the poll has stopped

    Open("CashStep", 3);
    // A covering window does the same as closing the icon: hide, then load the next.
    EXPECT_THAT(CallLines(), ElementsAre("okSpinHideIconAd(8080)", "okSpinLoadIconAd(8080)"));
    transport->Clear();
    Close("CashStep");
    // The icon returns as soon as the window closes, with the show call's single check and no wait
    // for a poll.
    EXPECT_THAT(CallLines(), ElementsAre("okSpinIsIconReady(8080)",
                                         "okSpinShowIconAd(8080, 112, 112, 480, 880)"));
}

}  // namespace
}  // namespace diceboard::gametest
