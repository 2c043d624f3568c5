// The URL opener opens web links only: the addresses it is given come from the web host
// and the server configuration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"

namespace diceboard::platform::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Asks both OpenURL, which records what it opened, and Opens, which gives the same answer for an
// address; the ElementsAre check shows that Opens adds no second record.
TEST(UrlOpenerTest, OpensHttpAndHttpsLinksAndRefusesEveryOtherWithALogLine) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=a.b", true},
        {"http://example.org/p", true},
        {"HTTPS://Example.org", true},
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=x;end", false},
        {"content://contacts/people", false},
        {"ftp://example.org/", false},
        {"data:text/html,hi", false},
        {"https:/example.org", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"example.org/p", false},
        {"", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"https://example.org/\x7f", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The record is static and would carry over from the round before. The log capture is made
        // anew too, so a refusal line found below belongs to this address.
        UrlOpener::Clear();
        LogCapture log;
        EXPECT_EQ(UrlOpener::OpenURL(c.url), c.opens);
        EXPECT_EQ(UrlOpener::Opens(c.url), c.opens);
        if (c.opens) {
            EXPECT_THAT(UrlOpener::opened(), ElementsAre(c.url));
            EXPECT_FALSE(log.Contains("refused"));
        } else {
            EXPECT_THAT(UrlOpener::opened(), IsEmpty());
            EXPECT_TRUE(log.Contains("[app] refused to open"));
        }
    }
    // The last case is refused, but clearing here keeps the shared record empty for later tests
    // whatever the order of the cases.
    UrlOpener::Clear();
}

}  // namespace
}  // namespace diceboard::platform::app
