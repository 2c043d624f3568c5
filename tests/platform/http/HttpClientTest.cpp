/*
 * Checks URL splitting, form encoding and the HTTP client, the last against a real server started
 * inside the test. A client test usually sets its routes, starts a request with the callback of an
 * Outcome, polls the event loop until that callback has stored the reply, and then checks both the
 * stored response and what the server saw. Nothing arrives without the polling, so checks on the
 * response must come after it. Timeouts, refused URLs, oversized replies and certificate errors
 * take the same path as good replies and show up as error text in the response.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/http/Url.h"
#include "support/Poll.h"
#include "support/TestServer.h"

namespace diceboard::platform::http {
namespace {

using diceboard::testing::PollUntil;
using diceboard::testing::TestHttpReply;
using diceboard::testing::TestHttpRequest;
using diceboard::testing::TestServer;
using ::testing::HasSubstr;

// A row for a refused URL gives just the text and false. Its other fields are then null pointers
// and 0, so they must not be compared with anything.
struct UrlCase {
    const char* text;
    bool valid;
    const char* scheme;
    const char* host;
    std::uint16_t port;
    const char* target;
    const char* host_header;
};

TEST(UrlTest, SplitsWhatAConnectionNeeds) {
    const UrlCase cases[] = {
        {"http://example.com", true, "http", "example.com", 80, "/", "example.com"},
        {"HTTPS://Example.com/a/b?x=1#frag", true, "https", "Example.com", 443, "/a/b?x=1",
         "Example.com"},
        {"ws://127.0.0.1:8080/game", true, "ws", "127.0.0.1", 8080, "/game", "127.0.0.1:8080"},
        {"wss://h:443", true, "wss", "h", 443, "/", "h"},
        {"http://h?q=1", true, "http", "h", 80, "/?q=1", "h"},
        {"ws://[::1]:9000/x", true, "ws", "::1", 9000, "/x", "[::1]:9000"},
        {"ftp://example.com/", false},
        {"example.com/path", false},
        {"http://", false},
        {"http://user:pw@example.com/", false},
        {"http://h:0/", false},
        {"http://h:65536/", false},
        {"http://h:12ab/", false},
        {"http://[::1/", false},
        {"http://game_1.local:81", true, "http", "game_1.local", 81, "/", "game_1.local:81"},
        {"http://exa mple.com/", false},
        {"http://example.com/a b", false},
        {"ws://example.com\r\nX: y/", false},
        {"ws://example.com/\x7f", false},
        {"http://ex%41mple.com/", false},
        {"http://ex\xc3\xa4mple.com/", false},
        {"http://exa<mple>.com/", false},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Url> url = Url::Parse(c.text);
        // This has to be an assertion that stops the test, because the checks below read through
        // the optional.
        ASSERT_EQ(url.has_value(), c.valid);
        if (!c.valid) {
            continue;
        }
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->target, c.target);
        EXPECT_EQ(url->HostHeader(), c.host_header);
    }
}

TEST(FormEncodingTest, PercentEncodesEverythingButUnreservedBytes) {
    // A space becomes "+", so a real plus sign must become "%2B"; otherwise the two could not be
    // told apart when decoded.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a+b"},
        {"x&y=z", "x%26y%3Dz"},
        {"1+1", "1%2B1"},
        {"a/b?c#d%", "a%2Fb%3Fc%23d%25"},
        {"\xc3\xb1", "%C3%B1"},  // UTF-8 bytes one by one
        {"line\nbreak", "line%0Abreak"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(HttpClient::EncodeFormComponent(plain), encoded) << plain;
    }
    // Names are encoded as well as values, the fields keep their order, and an empty value still
    // keeps its "=" sign.
    EXPECT_EQ(HttpClient::EncodeForm({{"step", "2"}, {"lang", "pt BR"}, {"a&b", ""}}),
              "step=2&lang=pt+BR&a%26b=");
}

// One reply, taken on the main thread.
struct Outcome {
    // Empty until the callback has run. A failed request fills it too, so Arrived() means that the
    // request has ended, not that it went well.
    std::optional<HttpResponse> response;
    HttpRequest request;

    // The returned function holds a pointer to this object, so the Outcome must stay where it is
    // until the reply has come. A second reply would overwrite the first.
    HttpClient::Callback Callback() {
        return [this](const HttpRequest& req, const HttpResponse& res) {
            // Both arguments are references, so they are copied here for the checks that run after
            // the callback has returned.
            request = req;
            response = res;
        };
    }
    bool Arrived() const { return response.has_value(); }
};

TEST(HttpClientTest, GetDeliversStatusBodyAndHeadersOnThePoll) {
    TestServer server;
    // The route is set by path alone, while the request below adds "?t=1"; the target the server
    // records must still carry the query. The reply repeats the user agent, so the check on the
    // body also proves that the header was sent.
    server.Route("GET", "/jump_version.json", [](const TestHttpRequest& request) {
        return TestHttpReply{200, "version " + request.Header("user-agent"), "application/json"};
    });
    Outcome outcome;
    HttpClient::Get(server.HttpUrl("/jump_version.json?t=1"), {{"User-Agent", "app_v1.0.2"}},
                    outcome.Callback());
    EXPECT_FALSE(outcome.Arrived()) << "the reply must come from the event loop";
    ASSERT_TRUE(PollUntil([&] { return outcome.Arrived(); }));
    EXPECT_TRUE(outcome.response->Replied());
    EXPECT_EQ(outcome.response->status, 200);
    EXPECT_EQ(outcome.response->body, "version app_v1.0.2");
    // The name is asked for in capitals on purpose: header lookup must not depend on case.
    EXPECT_EQ(outcome.response->Header("CONTENT-TYPE"), "application/json");
    EXPECT_EQ(outcome.request.url, server.HttpUrl("/jump_version.json?t=1"));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/jump_version.json?t=1");
}

TEST(HttpClientTest, PostFormSendsFieldsInOrderWithTheirHeaders) {
    TestServer server;
    server.Route("POST", "/api/jump_server", [](const TestHttpRequest&) {
        return TestHttpReply{200, "s201_Review"};
    });
    // The values hold what a form encoding can spoil: an ampersand, a space, an equals sign, a
    // plus, a percent sign and a letter outside ASCII.
    const HttpFields fields = {{"system", "android"}, {"isOpen", "1"},       {"country", "BR"},
                               {"version", "1.0.2"},  {"packName", "a.b&c"}, {"lang", "pt BR"},
                               {"imei", "ü=+%"}};
    Outcome outcome;
    HttpClient::PostForm(server.HttpUrl("/api/jump_server"), fields,
                         {{"User-Agent", "diceboard_v1.0.2"}}, outcome.Callback());
    ASSERT_TRUE(PollUntil([&] { return outcome.Arrived(); }));
    EXPECT_EQ(outcome.response->status, 200);
    EXPECT_EQ(outcome.response->body, "s201_Review");
    ASSERT_EQ(server.Requests().size(), 1u);
    TestHttpRequest seen = server.Requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.Header("user-agent"), "diceboard_v1.0.2");
    EXPECT_EQ(seen.Header("content-type"), "application/x-www-form-urlencoded");
    // Comparing the whole list checks names, decoded values and order at once.
    EXPECT_EQ(seen.form, fields);
}

TEST(HttpClientTest, PostWithoutHeadersSendsNoUserAgent) {
    TestServer server;
    server.Route("POST", "/api/logo_page", [](const TestHttpRequest& request) {
        // The body is built from the posted field, so the body check below shows that the value
        // reached the server.
        return TestHttpReply{200, "{\"logo\":{\"id\":\"" + *request.Field("packName") + "\"}}"};
    });
    Outcome outcome;
    HttpClient::PostForm(server.HttpUrl("/api/logo_page"), {{"packName", "p"}}, {},
                         outcome.Callback());
    ASSERT_TRUE(PollUntil([&] { return outcome.Arrived(); }));
    EXPECT_EQ(outcome.response->body, "{\"logo\":{\"id\":\"p\"}}");
    // With no headers given, the client must not add an agent name of its own.
    EXPECT_EQ(server.Requests()[0].Header("user-agent"), "");
}

TEST(HttpClientTest, BodiesAreBytesNotText) {
    // The length is given because the text holds zero bytes. Without it the string would end after
    // the 4 bytes in front of the first zero instead of holding all 13.
    const std::string picture("\x89PNG\0\0\xff\r\n\0end", 13);
    TestServer server;
    server.Route("GET", "/head.png", [&](const TestHttpRequest&) {
        return TestHttpReply{200, picture, "image/png"};
    });
    Outcome outcome;
    HttpClient::Get(server.HttpUrl("/head.png"), {}, outcome.Callback());
    ASSERT_TRUE(PollUntil([&] { return outcome.Arrived(); }));
    EXPECT_EQ(outcome.response->body, picture);
}

// Replied() tells that a server answered, whatever it said. Callers that need success must look at
// the status as well.
TEST(HttpClientTest, AnErrorStatusIsAReplyNotAFailure) {
    TestServer server;  // no routes: 404
    Outcome outcome;
    HttpClient::Get(server.HttpUrl("/missing"), {}, outcome.Callback());
    ASSERT_TRUE(PollUntil([&] { return outcome.Arrived(); }));
    EXPECT_TRUE(outcome.response->Replied());
    EXPECT_EQ(outcome.response->status, 404);
}

TEST(HttpClientTest, FailuresCarryAClearErrorAndNoStatus) {
    TestServer server;
    server.Route("GET", "/hang", [](const TestHttpRequest&) { return TestHttpReply::NoReply(); });
    std::string refused_url;
    {
        // Starting a server and letting it go yields an address where nothing listens any more, so
        // the connection is refused at once instead of running into the timeout.
        TestServer gone;
        refused_url = gone.HttpUrl("/");
    }
    struct Case {
        std::string url;
        std::chrono::milliseconds timeout;
        const char* error;
    };
    // The hanging route alone gets a short timeout, and its error must name that same 300 ms. The
    // other rows get 20 seconds, so that a timeout is not what ends them. The ws row is a URL that
    // Url::Parse accepts, which shows that the client checks the scheme for itself.
    const Case cases[] = {
        {server.HttpUrl("/hang"), std::chrono::milliseconds(300), "timed out after 300 ms"},
        {refused_url, std::chrono::seconds(20), "Connection refused"},
        {"http://nonexistent.invalid/", std::chrono::seconds(20), "could not resolve host"},
        {"ftp://example.com/", std::chrono::seconds(20), "invalid HTTP URL"},
        {"ws://127.0.0.1/", std::chrono::seconds(20), "invalid HTTP URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Outcome outcome;
        HttpOptions options;
        options.timeout = c.timeout;
        HttpClient::Get(c.url, {}, outcome.Callback(), options);
        // Even a URL that can be refused on sight must not call back from inside Get, so a caller
        // never has to expect its callback before Get returns.
        EXPECT_FALSE(outcome.Arrived());
        ASSERT_TRUE(PollUntil([&] { return outcome.Arrived(); }));
        EXPECT_FALSE(outcome.response->Replied());
        EXPECT_THAT(outcome.response->error, HasSubstr(c.error));
        // A failure leaves no trace of a reply: status 0 and an empty body next to the error text.
        EXPECT_EQ(outcome.response->status, 0);
        EXPECT_EQ(outcome.response->body, "");
    }
}

TEST(HttpClientTest, AThrowingCallbackIsLoggedNotPropagated) {
    TestServer server;
    platform::LogCapture log;
    bool called = false;
    HttpClient::Get(server.HttpUrl("/"), {}, [&](const HttpRequest&, const HttpResponse&) {
        // Set before the throw, since the wait below has no other sign that the handler ran. The
        // server has no route here; its 404 is a reply and reaches the handler all the same.
        called = true;
        throw std::runtime_error("handler broke");
    });
    // The handler runs inside this polling, so an exception that got out of the client would end
    // the test here.
    ASSERT_TRUE(PollUntil([&] { return called; }));
    EXPECT_TRUE(log.Contains("handler broke"));
}

// Each request takes replies up to its own bound, however the reply is framed; past it
// the reply is refused at its header when it declares its length, else as soon as the
// bound is passed, and the refusal is logged. None of the server's 64 MiB is kept.
TEST(HttpClientTest, AReplyPastTheRequestsBoundIsRefusedHoweverItIsFramed) {
    using Framing = TestHttpReply::Framing;
    // Four copies of the 1024-byte block fill this exactly, and the "!" in front of them makes the
    // 4097 bytes of the row that is one past.
    constexpr std::size_t kBound = 4096;
    // 65536 copies of 1024 bytes make 67108864, the number the refusal must name.
    constexpr std::uint64_t kHuge = 64 * 1024;  // copies of 1 KiB: 64 MiB
    const std::string kilobyte(1024, 'x');
    struct Case {
        const char* name;
        TestHttpReply reply;
        const char* refusal;  // nullptr: the reply is taken whole
    };
    // Declares any length but sends the 5 bytes of "short", so a refusal that names the declared
    // length can come from the header alone. The row below uses 2^40, which does not fit in 32
    // bits.
    auto declaring = [](std::uint64_t length) {
        TestHttpReply reply{200, "short"};
        reply.declared_length = length;
        return reply;
    };
    const Case cases[] = {
        {"declared, at the bound", TestHttpReply::Padded("", kilobyte, 4), nullptr},
        {"chunked, at the bound", TestHttpReply::Padded("", kilobyte, 4, Framing::Chunked),
         nullptr},
        {"to the close, at the bound", TestHttpReply::Padded("", kilobyte, 4, Framing::ToClose),
         nullptr},
        {"declared, one byte past", TestHttpReply::Padded("!", kilobyte, 4), "declares 4097 bytes"},
        {"declared, huge", TestHttpReply::Padded("", kilobyte, kHuge), "declares 67108864 bytes"},
        {"declared huge, nothing sent", declaring(std::uint64_t{1} << 40),
         "declares 1099511627776 bytes"},
        {"chunked, huge", TestHttpReply::Padded("", kilobyte, kHuge, Framing::Chunked),
         "runs past its bound"},
        {"to the close, huge", TestHttpReply::Padded("", kilobyte, kHuge, Framing::ToClose),
         "runs past its bound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server;
        server.Route("GET", "/big", [&](const TestHttpRequest&) { return c.reply; });
        // Made anew for each row, so the check that nothing was refused looks at this row's
        // request.
        platform::LogCapture log;
        Outcome outcome;
        HttpOptions options;
        options.max_body = kBound;
        HttpClient::Get(server.HttpUrl("/big"), {}, outcome.Callback(), options);
        ASSERT_TRUE(PollUntil([&] { return outcome.Arrived(); }));
        if (c.refusal == nullptr) {
            EXPECT_TRUE(outcome.response->Replied()) << outcome.response->error;
            // A reply of exactly the bound is still taken, in each of the three framings.
            EXPECT_EQ(outcome.response->body.size(), kBound);
            EXPECT_FALSE(log.Contains("refused"));
            continue;
        }
        // The server did answer with 200, yet a refused reply counts as a failure, and its status
        // is not passed on.
        EXPECT_FALSE(outcome.response->Replied());
        EXPECT_EQ(outcome.response->status, 0);
        EXPECT_EQ(outcome.response->body, "");
        EXPECT_THAT(outcome.response->error, HasSubstr(c.refusal));
        EXPECT_THAT(outcome.response->error, HasSubstr("4096 bytes this request takes"));
        EXPECT_TRUE(log.Contains("[http] refused"));
    }
}

TEST(HttpClientTest, WithoutABoundOfItsOwnARequestTakesTheDefault) {
    TestServer server;
    const std::string kilobyte(1024, 'x');
    server.Route("GET", "/at", [&](const TestHttpRequest&) {
        // This fills the default bound exactly as long as that is a multiple of 1024; the size
        // check below would fail if it were not.
        return TestHttpReply::Padded("", kilobyte, HttpOptions::kDefaultMaxBody / 1024);
    });
    server.Route("GET", "/past", [&](const TestHttpRequest&) {
        return TestHttpReply::Padded("!", kilobyte, HttpOptions::kDefaultMaxBody / 1024);
    });
    Outcome at;
    Outcome past;
    HttpClient::Get(server.HttpUrl("/at"), {}, at.Callback());
    HttpClient::Get(server.HttpUrl("/past"), {}, past.Callback());
    // Both requests are under way together, so the wait ends when the slower one is done.
    ASSERT_TRUE(PollUntil([&] { return at.Arrived() && past.Arrived(); }));
    EXPECT_EQ(at.response->body.size(), HttpOptions::kDefaultMaxBody);
    EXPECT_THAT(past.response->error, HasSubstr("declares"));
}

struct TlsCase {
    TestServer::Tls tls;
    // When false, the CA file option is left unset and the certificate's issuer is unknown to the
    // client.
    bool trust_test_ca;
    const char* error;  // nullptr: the request must succeed
};

TEST(HttpClientTest, HttpsVerifiesTheCertificateAndTheHostName) {
    // The first two rows use the same certificate and differ in the trusted CA, which shows that
    // trust comes from the option. The last row has a known issuer but a certificate for another
    // host, so the name check alone must stop it.
    const TlsCase cases[] = {
        {TestServer::Tls::Trusted, true, nullptr},
        {TestServer::Tls::Trusted, false, "unable to get local issuer certificate"},
        {TestServer::Tls::Untrusted, true, "unable to get local issuer certificate"},
        {TestServer::Tls::WrongHost, true, "IP address mismatch"},
    };
    for (const TlsCase& c : cases) {
        // Puts both inputs in one number: the last digit is the CA flag and the digits before it
        // are the certificate kind, so kind 2 with the CA trusted prints 21.
        SCOPED_TRACE(static_cast<int>(c.tls) * 10 + c.trust_test_ca);
        TestServer server(c.tls);
        server.Route("GET", "/", [](const TestHttpRequest&) { return TestHttpReply{200, "ok"}; });
        HttpOptions options;
        if (c.trust_test_ca) {
            options.ca_file = TestServer::TrustedCaFile();
        }
        Outcome outcome;
        HttpClient::Get(server.HttpUrl("/"), {}, outcome.Callback(), options);
        ASSERT_TRUE(PollUntil([&] { return outcome.Arrived(); }));
        if (c.error == nullptr) {
            EXPECT_TRUE(outcome.response->Replied()) << outcome.response->error;
            EXPECT_EQ(outcome.response->body, "ok");
        } else {
            EXPECT_THAT(outcome.response->error, HasSubstr(c.error));
            EXPECT_TRUE(server.Requests().empty()) << "no request may reach an unverified peer";
        }
    }
}

TEST(HttpClientTest, HttpsByNameChecksTheNameToo) {
    for (TestServer::Tls tls : {TestServer::Tls::Trusted, TestServer::Tls::WrongHost}) {
        TestServer server(tls);
        server.Route("GET", "/", [](const TestHttpRequest&) { return TestHttpReply{200, "ok"}; });
        HttpOptions options;
        options.ca_file = TestServer::TrustedCaFile();
        Outcome outcome;
        // The URL is built by hand to connect by name. The server's own URL led to an IP address
        // check in the test above, while this one must go through the host name check, as the
        // different error text shows.
        HttpClient::Get("https://localhost:" + std::to_string(server.Port()) + "/", {},
                        outcome.Callback(), options);
        ASSERT_TRUE(PollUntil([&] { return outcome.Arrived(); }));
        if (tls == TestServer::Tls::Trusted) {
            EXPECT_EQ(outcome.response->body, "ok") << outcome.response->error;
        } else {
            EXPECT_THAT(outcome.response->error, HasSubstr("hostname mismatch"));
        }
    }
}

}  // namespace
}  // namespace diceboard::platform::http
