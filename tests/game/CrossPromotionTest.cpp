// The player manager's requests to the web host (the test web host over loopback): the
// icon-advert flag after each profile, read into the flag and the video limit, and then
// an icon advert placed over a modal window and hidden with it; the cross-promotion page
// asked only when the server entry and the server allow it, its window opened only for a
// whole promotion record, counting down, reporting views and taps, and closed once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <optional>

#include "PlayerWorld.h"
#include "game/ads/VideoManager.h"
#include "messages/PLAYERINFO.h"
#include "platform/app/UrlOpener.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UITextField.h"
#include "shell/ServerDefine.h"
#include "shell/ServerTable.h"
#include "views/Common/FUIScore.h"
#include "windows/features/UIDiversion.h"
#include "windows/main/UIScore.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using diceboard::testing::TestHttpReply;
using diceboard::testing::TestHttpRequest;

// Drives the player manager against a loopback web host whose replies each test sets beforehand. A
// test stores a reply, sends a game message or calls ShowLogoPanel, then polls the log or the
// recorded requests, because the answer arrives some time after the call. The route handlers and
// the test body share the reply fields under one mutex. Several helpers take a count before they
// act and wait for it to grow, since the log and the request list keep what earlier steps left
// there. Host, server entry and opened links are static state, so the order of set-up and closing
// matters from one step to the next.
class WebHostTest : public PlayerWorld {
  protected:
    WebHostTest() : PlayerWorld(true) {
        ConnectServer();
        // The promotion window is built from this package, so it has to be loaded before a test
        // can open the window. The check is an EXPECT because gtest's ASSERT macros cannot return
        // from a constructor.
        auto ui = std::filesystem::path(DICEBOARD_PREFAB_DIR) / "../UI";
        EXPECT_NE(platform::uikit::UIPackage::AddPackageFile(ui / "Diversion/Diversion_fui.bytes"),
                  nullptr);
        // Read before SetHost replaces it, since the destructor puts this value back.
        previousHost_ = ServerDefine::Host();
        ServerDefine::SetHost(server->HttpUrl(""));
        server->Route("POST", "/api/okspin", [this](const TestHttpRequest&) {
            std::lock_guard lock(mutex_);
            // A framed reply wins over the plain text for as long as it is set. It is returned as
            // a copy while the lock is held, so a test can replace it without disturbing an answer
            // already under way.
            if (flagReplyFramed_) {
                return *flagReplyFramed_;
            }
            return TestHttpReply{200, flagReply_, "application/json"};
        });
        server->Route("POST", "/api/logo_page", [this](const TestHttpRequest&) {
            std::lock_guard lock(mutex_);
            return logoReply_;
        });
        server->Route("GET", "/pic.png", [](const TestHttpRequest&) {
            return TestHttpReply{200, "png", "image/png"};
        });
        // A picture of 2 MiB.
        server->Route("GET", "/huge.png", [](const TestHttpRequest&) {
            // 2048 pieces of 1024 bytes make 2,097,152 bytes, twice the 1,048,576 that a picture
            // request takes, so the size alone decides the outcome.
            auto reply = TestHttpReply::Padded("png", std::string(1024, 'p'), 2048);
            reply.content_type = "image/png";
            return reply;
        });
        platform::app::UrlOpener::Clear();
    }
    // The host and the list of opened links outlive the fixture, so both are put back for
    // whichever test runs next.
    ~WebHostTest() override {
        if (!previousHost_.empty()) {
            ServerDefine::SetHost(previousHost_);
        }
        platform::app::UrlOpener::Clear();
    }

    // Steps four frames of a quarter second for each second, so Seconds(1) is 4 frames. Time moves
    // on the test's own clock and nothing sleeps.
    void Seconds(int n) { platform::app::StepFrames(app(), *clock, 4 * n, 0.25); }
    void FlagReply(std::string text) {
        std::lock_guard lock(mutex_);
        flagReply_ = std::move(text);
        // Without this reset a framed reply set earlier would go on hiding the new text.
        flagReplyFramed_.reset();
    }
    void LogoReply(std::string text) {
        LogoReply(TestHttpReply{200, std::move(text), "application/json"});
    }
    void LogoReply(TestHttpReply reply) {
        std::lock_guard lock(mutex_);
        logoReply_ = std::move(reply);
    }
    void FlagReply(TestHttpReply reply) {
        std::lock_guard lock(mutex_);
        flagReplyFramed_ = std::move(reply);
    }
    // Asks for the page and waits until its answer has been dealt with: refused by its
    // size, refused by the reader, or found to hold no promotion.
    void AskForPageAndWaitForItsEnd() {
        // Adds up two kinds of log line because a reply can end in either: refused in the HTTP
        // layer, or reported by the code that reads the record. A reply that opens the window is
        // not what this helper waits for; AskForPage serves that case.
        auto ended = [this] {
            return log.Count("[http] refused") + log.Count("cross-promotion reply");
        };
        const int before = ended();
        PlayerManager::Instance().ShowLogoPanel();
        // ASSERT leaves just this helper, not the test that called it, so after a timeout the
        // caller's own checks still run.
        ASSERT_TRUE(::diceboard::testing::PollUntil([&] { return ended() > before; }));
    }
    // Returns copies in the order the server lists them, so back() is the latest request for that
    // path and the result stays valid while more arrive.
    std::vector<TestHttpRequest> Requests(std::string_view path) const {
        std::vector<TestHttpRequest> out;
        for (auto& request : server->Requests()) {
            if (request.path == path) {
                out.push_back(request);
            }
        }
        return out;
    }
    // A profile message, then the flag request's answer, once the client has read it.
    void Profile() {
        // Counted before sending, because the log still holds the lines of earlier profiles. The
        // wait below is for exactly one more line, so the flag and the limit can be checked as
        // soon as this returns.
        const int read = log.Count("icon advert flag:");
        Send([] {
            PLAYERINFO_SC_PROTO profile;
            profile.set_player_id(kPlayerId);
            profile.set_name("ann");
            return profile;
        }());
        ASSERT_TRUE(::diceboard::testing::PollUntil(
            [&] { return log.Count("icon advert flag:") == read + 1; }));
    }
    // Replaces the whole server table with one entry under "dice_1", the name that the flag
    // request also sends as its server. A null logo leaves the member out altogether, which is a
    // different case from a logo of "0".
    static void Entry(const char* logo) {
        auto entry = std::make_shared<ServerTable>();
        entry->Set("host", "ws://x");
        if (logo != nullptr) {
            entry->Set("logo", logo);
        }
        auto servers = std::make_shared<ServerTable>();
        servers->Set("dice_1", entry);
        UpdateScene::ServerInfo = servers;
    }
    void LogoSwitch(int logo) {
        PLAYERINFO_SC_LOGO_PROTO message;
        message.set_logo(logo);
        Send(message);
    }
    // Asks for the page and waits for the web host's answer (or for nothing to happen).
    void AskForPage() {
        // The count from before the call tells a new request from those of earlier cases. When
        // nothing is asked, the first wait runs its full 300 ms before the helper returns, so each
        // refusal costs that much time.
        const auto before = Requests("/api/logo_page").size();
        PlayerManager::Instance().ShowLogoPanel();
        if (!::diceboard::testing::PollUntil(
                [&] { return Requests("/api/logo_page").size() > before; },
                std::chrono::milliseconds(300))) {
            return;  // not asked
        }
        // The answer opens the window, or nothing at all.
        ::diceboard::testing::PollUntil([] { return Promotion() != nullptr; },
                                        std::chrono::milliseconds(300));
    }
    static std::shared_ptr<UIDiversion> Promotion() {
        return PanelManager::Instance().GetPanel<UIDiversion>("Diversion");
    }
    // Counts the closes of that window from now on (the bus outlives the test's body).
    static std::shared_ptr<int> CountCloses(std::string window) {
        // The count is held by shared pointer and captured by value, so the listener still has a
        // live integer to add to after the test's local variable is gone.
        auto count = std::make_shared<int>(0);
        EventManager::Instance().AddEventListener(
            EventEnum::OnCloseView,
            platform::Delegate<void(std::string)>::Lambda([count, window](std::string name) {
                *count += name == window ? 1 : 0;
            }));
        return count;
    }
    // Every cross-promotion report sent so far, as (type, ad_id).
    std::vector<std::pair<int, int>> LogoReports() {
        // Goes through everything received since the start, so the list grows during a test and
        // later checks repeat the earlier reports. The device id is checked on each report along
        // the way.
        std::vector<std::pair<int, int>> out;
        for (const auto& frame : ReceivedSoFar()) {
            if (frame.id == IdOf<PLAYERINFO_CS_LOGO_COUNT_PROTO>()) {
                auto m = frame.As<PLAYERINFO_CS_LOGO_COUNT_PROTO>();
                EXPECT_EQ(m.imei(), "device-1");
                out.emplace_back(m.type(), m.ad_id());
            }
        }
        return out;
    }

    static constexpr const char* kPromotion =
        R"({"logo": {"logo": "PIC", "link": "https://store.example/app", "id": "42"}})";
    // Puts the picture's address in place of the capital PIC; the search is case-sensitive, so the
    // "logo" keys stay as they are. An empty picture still gives a record with all three members.
    // The id is the text "42" here, yet the reports carry it as the number 42.
    std::string Promotion(const std::string& picture) const {
        std::string text = kPromotion;
        text.replace(text.find("PIC"), 3, picture);
        return text;
    }

  private:
    // Guards the three reply fields below, which the test body writes and the route handlers read.
    std::mutex mutex_;
    // An object with no members, so a test that sets no reply gets valid JSON that holds neither a
    // flag nor a limit.
    std::string flagReply_ = "{}";
    std::optional<TestHttpReply> flagReplyFramed_;
    TestHttpReply logoReply_{200, "{}", "application/json"};
    std::string previousHost_;
};

TEST_F(WebHostTest, EachProfileAsksForTheIconAdvertFlagWithThePlayerAndTheReleaseKey) {
    FlagReply(R"({"data": {"first_order": 1, "video_limit": 30}})");
    Profile();
    Profile();
    auto requests = Requests("/api/okspin");
    // At least two, not exactly two: what matters is that both profiles led to a request, and the
    // last one is then looked at in detail.
    ASSERT_GE(requests.size(), 2U);
    const auto& last = requests.back();
    EXPECT_EQ(last.method, "POST");
    EXPECT_EQ(last.form, (std::vector<std::pair<std::string, std::string>>{
                             {"player_id", std::to_string(kPlayerId)}, {"server", "dice_1"}}));
    EXPECT_EQ(last.Header("User-Agent"), ServerDefine::UserAgent());
    EXPECT_EQ(PlayerManager::Instance().IconAdFlag, 1);
    EXPECT_EQ(PlayerManager::Instance().IconAdVideoNum, 30);
}

TEST_F(WebHostTest, TheFlagReplyIsReadUpToItsFirstMissingOrBadValue) {
    struct Case {
        const char* reply;
        int flag;
        int limit;
    };
    // The values are read in order, first_order and then video_limit, and reading stops at the
    // first one that fails. So {"first_order": 1} gives flag 1 and leaves the limit at 20, while
    // "x" as first_order leaves both alone even though a good limit of 5 follows. Numbers written
    // as text are accepted.
    const Case cases[] = {
        {R"({"data": {"first_order": "1", "video_limit": "5"}})", 1, 5},
        {R"({"data": {"first_order": 1}})", 1, 20},
        {R"({"data": {"first_order": "x", "video_limit": 5}})", 0, 20},
        {R"({"data": 3})", 0, 20},
        {"not json", 0, 20},
        {R"([1, 2])", 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Put back before each case, because a bad reply leaves the old values standing and the
        // case before may have set others. 0 and 20 are therefore what "unchanged" looks like in
        // the table.
        PlayerManager::Instance().IconAdFlag = 0;
        PlayerManager::Instance().IconAdVideoNum = 20;
        FlagReply(c.reply);
        Profile();
        EXPECT_EQ(PlayerManager::Instance().IconAdFlag, c.flag);
        EXPECT_EQ(PlayerManager::Instance().IconAdVideoNum, c.limit);
    }
}

TEST_F(WebHostTest, WithTheFlagAnIconAdvertIsPlacedOverAModalWindowAndHiddenWithIt) {
    FlagReply(R"({"data": {"first_order": 1, "video_limit": 5}})");
    Profile();
    Activity().baseData = std::make_shared<ACTIVITY_SC_DATA_PROTO>();
    Activity().baseData->set_total_video(6);
    // With the limit at 5 from the reply and total_video at 6, the advert is allowed. Both have to
    // be in place first, or the advert calls below would be tested without their precondition.
    ASSERT_TRUE(PlayerManager::Instance().IconAdPass());
    // The readiness answer has to be set before ShowIconAd, which asks for it first and shows the
    // advert after a yes.
    transport->Answer("okSpinIsIconReady", true);
    auto window = Open("CashMore", 3);
    transport->Clear();  // the main screen's own icon closes as the window covers it
    auto anchor = platform::uikit::UIRuntime::Get().CreateLoader();
    anchor->SetSize(112, 112);
    window->NodeGO->asCom()->AddChild(anchor);
    auto& video = VideoManager::Instance();
    video.ShowIconAd(8085, anchor, true);
    std::vector<std::string> methods;
    for (const auto& call : transport->Calls()) {
        methods.push_back(call.method);
    }
    // ElementsAre wants exactly these calls in this order, so a second show or a stray hide would
    // fail as well.
    EXPECT_THAT(methods, ElementsAre("okSpinIsIconReady", "okSpinShowIconAd"));

    transport->Clear();
    video.CloseIconAd(8085);
    Close("CashMore");
    methods.clear();
    for (const auto& call : transport->Calls()) {
        methods.push_back(call.method);
    }
    // The calls are gathered across both closing steps. The advert is hidden once and a load is
    // requested once, and closing the window after CloseIconAd adds no second hide.
    EXPECT_THAT(methods, ElementsAre("okSpinHideIconAd", "okSpinLoadIconAd"));
}

TEST_F(WebHostTest, ThePageIsAskedOnlyWhenTheEntryAndTheServerAllowIt) {
    LogoReply(Promotion(""));
    struct Case {
        const char* name;
        const char* entryLogo;  // nullptr: no "logo" member
        int serverLogo;         // -1: no message yet
        bool asked;
    };
    // The order of the cases matters. The server's switch stays as last sent, so the case without
    // a message has to come first. The last three send 3 again after the 0, which leaves the
    // entry's logo as the sole reason for their refusal. The 3 also shows that a switch other than
    // 1 allows the page.
    const Case cases[] = {
        {"entry 1, no server message yet", "1", -1, false},
        {"entry 1, server 3", "1", 3, true},
        {"entry 1, server back to 0", "1", 0, false},
        {"entry 0", "0", 3, false},
        {"entry without logo", nullptr, 3, false},
        {"entry not a number", "yes", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Entry(c.entryLogo);
        if (c.serverLogo >= 0) {
            LogoSwitch(c.serverLogo);
        }
        const auto before = Requests("/api/logo_page").size();
        AskForPage();
        EXPECT_EQ(Requests("/api/logo_page").size(), before + (c.asked ? 1 : 0));
        // The allowed case opens a window, which is closed here so that the next case starts
        // without one.
        if (auto window = Promotion()) {
            window->OnClickClose();
        }
    }
    auto asked = Requests("/api/logo_page");
    // One request for all six cases together, so none was sent late, after its own case had been
    // checked.
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].form, (std::vector<std::pair<std::string, std::string>>{
                                 {"packName", app().identifier()}}));
    // Unlike the flag request, this one does not carry the client's own user agent.
    EXPECT_NE(asked[0].Header("User-Agent"), ServerDefine::UserAgent());
}

TEST_F(WebHostTest, APromotionCountsDownReportsViewsAndTapsAndClosesOnce) {
    Entry("1");
    LogoSwitch(1);
    LogoReply(Promotion(server->HttpUrl("/pic.png")));
    AskForPage();
    auto window = Promotion();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->layer, LayerEnum::TopSlefDispose);
    EXPECT_EQ(window->panelType, 3);
    EXPECT_EQ(PlayerManager::Instance().logoInfo->Text("link").value_or(""),
              "https://store.example/app");
    // The view is reported by opening the window, before any tap: type 1 with the promotion's id.
    EXPECT_THAT(LogoReports(), ElementsAre(std::pair{1, 42}));

    std::vector<std::string> shown;
    for (int second = 0; second < 5; ++second) {
        // Checked before each step, so the controller must stay on page 0 at 0, 1, 2, 3 and 4
        // seconds and change during the fifth.
        EXPECT_EQ(window->ctrl->selectedIndex(), 0);
        Seconds(1);
        shown.push_back(window->timeBtn->leftTime->text());
    }
    // The text is read after each second. The fifth reading is "1" again: the count never shows 0,
    // and the controller's page is what marks its end.
    EXPECT_THAT(shown, ElementsAre("4", "3", "2", "1", "1"));
    EXPECT_EQ(window->ctrl->selectedIndex(), 1);

    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(window->installBtn->self));
    // The second tap shows that the install button is not used up: each tap opens the link and
    // sends its own report of type 2.
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(window->installBtn->self));
    EXPECT_THAT(platform::app::UrlOpener::opened(),
                ElementsAre("https://store.example/app", "https://store.example/app"));
    EXPECT_THAT(LogoReports(),
                ElementsAre(std::pair{1, 42}, std::pair{2, 42}, std::pair{2, 42}));

    // Starts counting just before the tap, so the single close it finds belongs to the close
    // button.
    auto closes = CountCloses("Diversion");
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(window->closeBtn->self));
    EXPECT_EQ(Promotion(), nullptr);
    EXPECT_EQ(*closes, 1);
}

TEST_F(WebHostTest, OnlyAWholePromotionRecordOpensTheWindow) {
    Entry("1");
    LogoSwitch(1);
    // Each reply breaks the record in one way: the logo as plain text, the id missing, the picture
    // missing, no logo member, a good record wrapped in an array, and text that is not JSON.
    const char* replies[] = {
        R"({"logo": "https://pic"})",
        R"({"logo": {"logo": "a", "link": "b"}})",
        R"({"logo": {"link": "b", "id": 3}})",
        R"({"other": 1})",
        R"([{"logo": {"logo": "a", "link": "b", "id": 3}}])",
        "not json",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        LogoReply(reply);
        AskForPage();
        EXPECT_EQ(Promotion(), nullptr);
    }
    // An incomplete record must not count as a view either, so nothing is reported for any of the
    // six.
    EXPECT_THAT(LogoReports(), IsEmpty());
}

// Puts a single 0 inside the given number of brackets: Nested(2, "[", "]") gives [[0]].
std::string Nested(int levels, const char* open, const char* close) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += open;
    }
    text += "0";
    for (int i = 0; i < levels; ++i) {
        text += close;
    }
    return text;
}

// A reply the web host may send at will: too deep, too large, too many values, or with a
// nested value where a text belongs. None may end the client, and none opens a window.
TEST_F(WebHostTest, AHostileCrossPromotionReplyOpensNothingAndTheClientGoesOn) {
    using Framing = TestHttpReply::Framing;
    Entry("1");
    LogoSwitch(1);
    // A complete record on its own, so in the cases that add to it the extra part is what gets the
    // reply refused.
    const std::string whole = R"("logo": "a", "link": "https://store.example/app", "id": 3)";
    auto json = [](std::string text) { return TestHttpReply{200, std::move(text)}; };
    // One 0 and 300 more make 301 values, past the 256 the reader takes, in a text of about 600
    // bytes that stays well within the size limit.
    std::string values = "[0";
    for (int i = 0; i < 300; ++i) {
        values += ",0";
    }
    values += "]";
    struct Case {
        const char* name;
        TestHttpReply reply;
    };
    // The cases meet different limits. 200,000 levels take over 400,000 bytes and fail on size,
    // while 5,000 levels take about 10,000 bytes, fit within 16,384 and reach the reader's depth
    // limit of 8. Two others put the excess outside the logo object, so the whole reply has to be
    // held to the limits and not just the promotion. The padding is spaces, which JSON allows, so
    // size is all that is wrong there.
    const Case cases[] = {
        {"a member holding arrays 200,000 deep",
         json(R"({"logo": {)" + whole + R"(, "n": )" + Nested(200000, "[", "]") + "}}")},
        {"arrays 5,000 deep, within the reply's size",
         json(R"({"logo": {)" + whole + R"(, "n": )" + Nested(5000, "[", "]") + "}}")},
        {"a member nested past the reader's depth",
         json(R"({"logo": {)" + whole + R"(}, "more": )" + Nested(20, "[", "]") + "}")},
        {"more values than the reader takes",
         json(R"({"logo": {)" + whole + R"(}, "more": )" + values + "}")},
        {"the link as an array", json(R"({"logo": {"logo": "a", "link": ["https://x/"], "id": 3}})")},
        {"the id as an object", json(R"({"logo": {"logo": "a", "link": "https://x/", "id": {"v": 3}}})")},
        {"a whole record padded past the size, declared",
         TestHttpReply::Padded("{" + std::string(R"("logo": {)") + whole + "}}",
                               std::string(1024, ' '), 1024)},
        {"a whole record padded past the size, chunked",
         TestHttpReply::Padded("{" + std::string(R"("logo": {)") + whole + "}}",
                               std::string(1024, ' '), 66 * 1024, Framing::Chunked)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogoReply(c.reply);
        AskForPageAndWaitForItsEnd();
        EXPECT_EQ(Promotion(), nullptr);
        // If a window did open, it is closed so that one failure does not spread to the later
        // cases.
        if (auto window = Promotion()) {
            window->OnClickClose();
        }
    }
    EXPECT_THAT(LogoReports(), IsEmpty());
    EXPECT_THAT(platform::app::UrlOpener::opened(), IsEmpty());
    // The wait in the loop accepts any kind of ending, so these three lines show that the size,
    // depth and count limits were each really reached.
    EXPECT_TRUE(log.Contains("more than the 16384 bytes this request takes"));
    EXPECT_TRUE(log.Contains("the cross-promotion reply cannot be read: nested more than 8 deep"));
    EXPECT_TRUE(log.Contains("the cross-promotion reply cannot be read: more than 256 values"));

    // And the page goes on working.
    LogoReply(Promotion(server->HttpUrl("/pic.png")));
    // Uses the other helper, because a good reply ends with a window and not with a refusal in the
    // log.
    AskForPage();
    EXPECT_NE(Promotion(), nullptr);
}

// The icon-advert flag reply is a record of a few bytes: one of 66 MB, whether its length
// is declared or it comes in chunks, is refused before it is read and changes nothing.
TEST_F(WebHostTest, AnIconAdvertFlagReplyPastItsSizeIsRefusedUnread) {
    using Framing = TestHttpReply::Framing;
    const std::string reply = R"({"data": {"first_order": 1, "video_limit": 7}})";
    const std::string kilobyte(1024, ' ');
    for (Framing framing : {Framing::Length, Framing::Chunked}) {
        SCOPED_TRACE(framing == Framing::Length ? "declared" : "chunked");
        PlayerManager::Instance().IconAdFlag = 0;
        PlayerManager::Instance().IconAdVideoNum = 20;
        // 66 * 1024 pieces of 1 KiB make 66 MiB against a limit of 4096 bytes. The record in front
        // is valid and trailing spaces do not spoil it, so a flag of 1 or a limit of 7 would show
        // that it had been read.
        FlagReply(TestHttpReply::Padded(reply, kilobyte, 66 * 1024, framing));
        const int refused = log.Count("[http] refused");
        const int read = log.Count("icon advert flag:");
        // Sent by hand and not through Profile(), which waits for the "icon advert flag:" line
        // that must not appear here.
        Send([] {
            PLAYERINFO_SC_PROTO profile;
            profile.set_player_id(kPlayerId);
            return profile;
        }());
        ASSERT_TRUE(::diceboard::testing::PollUntil(
            [&] { return log.Count("[http] refused") > refused; }));
        EXPECT_TRUE(log.Contains("more than the 4096 bytes this request takes"));
        EXPECT_EQ(log.Count("icon advert flag:"), read) << "nothing of it is read or logged";
        EXPECT_EQ(PlayerManager::Instance().IconAdFlag, 0);
        EXPECT_EQ(PlayerManager::Instance().IconAdVideoNum, 20);
    }
    // Within its size the same record is read.
    FlagReply(reply);
    // The plain text set above also drops the framed reply, so this profile gets the short record
    // and Profile() can wait for its log line.
    Profile();
    EXPECT_EQ(PlayerManager::Instance().IconAdFlag, 1);
    EXPECT_EQ(PlayerManager::Instance().IconAdVideoNum, 7);
}

// The promotion's link and picture come from the web host: a link is opened, and a picture
// fetched, only over http or https, and a picture only up to its size.
TEST_F(WebHostTest, APromotionOpensOnlyWebLinksAndLoadsOnlyWebPicturesOfTheirSize) {
    Entry("1");
    LogoSwitch(1);
    struct Case {
        const char* name;
        std::string picture;
        std::string link;
        bool pictureLoads;
        bool linkOpens;
        const char* logLine;
    };
    // Each log line marks the end of that case's picture load, good or bad, and is what the loop
    // waits for. Picture and link are judged separately, so each case gives an expected result for
    // both.
    const Case cases[] = {
        {"web picture and link", server->HttpUrl("/pic.png"), "https://store.example/app", true,
         true, "LoadHead Success"},
        {"files", "file:///etc/passwd", "file:///etc/passwd", false, false,
         "LoadHead refused file:///etc/passwd"},
        {"other schemes", "gopher://127.0.0.1/x", "intent://x#Intent;end", false, false,
         "LoadHead refused gopher://"},
        {"a picture past its size", server->HttpUrl("/huge.png"), "javascript:alert(1)", false,
         false, "more than the 1048576 bytes this request takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::app::UrlOpener::Clear();
        // Counts both picture routes, so a request that was sent can be told from a picture that
        // was accepted.
        const auto pictures = Requests("/pic.png").size() + Requests("/huge.png").size();
        std::string text = R"({"logo": {"logo": "PIC", "link": "LINK", "id": 5}})";
        text.replace(text.find("PIC"), 3, c.picture);
        text.replace(text.find("LINK"), 4, c.link);
        LogoReply(text);
        // Taken before asking, because the picture starts to load with the window and its line may
        // be logged before AskForPage returns.
        const int lines = log.Count(c.logLine);
        AskForPage();
        auto window = Promotion();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(::diceboard::testing::PollUntil(
            [&] { return log.Count(c.logLine) > lines; }));
        EXPECT_EQ(window->iconLoader->texture() != nullptr, c.pictureLoads);
        const bool fetched = Requests("/pic.png").size() + Requests("/huge.png").size() > pictures;
        // The oversized picture is the case that separates the two checks: it is requested, since
        // its address is http, but no texture comes of it. For the other schemes no request is
        // sent at all.
        EXPECT_EQ(fetched, c.picture.starts_with("http"));

        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(window->installBtn->self));
        EXPECT_EQ(platform::app::UrlOpener::opened().size(), c.linkOpens ? 1U : 0U);
        // The log is not emptied between cases, but each case has its own link, so an earlier
        // refusal cannot satisfy this check.
        EXPECT_EQ(log.Contains("[app] refused to open " + c.link), !c.linkOpens);
        window->OnClickClose();
    }
}

TEST_F(WebHostTest, TheRatingWindowsStoreButtonClosesItOnce) {
    Entry("1");
    // Registered before the window exists, so a close at any point of its life is counted.
    auto closes = CountCloses("Score");
    auto score = PanelManager::Instance().ShowPanel<UIScore>(Common::FUIScore::CreateGObject(),
                                                             LayerEnum::Panel, 3);
    ASSERT_NE(score->NodeGO, nullptr);
    score->tagIdx = 5;
    score->OnClickGo();
    // OnClickGo takes the window out of the panel manager by itself; the test makes no closing
    // call of its own.
    EXPECT_EQ(PanelManager::Instance().GetFUI("Score"), nullptr);
    EXPECT_EQ(*closes, 1);
}

}  // namespace
}  // namespace diceboard::gametest
