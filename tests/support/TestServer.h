#pragma once

// The test server: HTTP routes and a scripted WebSocket endpoint on one
// ephemeral port of 127.0.0.1, served from threads of its own, optionally over
// TLS. Tests talk to it through the real clients over loopback.
//
//   TestServer server;                                   // or TestServer(TestServer::Tls::Trusted)
//   server.Route("POST", "/api/jump_server", [](const TestHttpRequest& r) {
//       return TestHttpReply{200, r.Field("lang")};      // form fields, headers, body
//   });
//   server.SetScript(WsScript()
//       .Expect(FromHex("0d 01 a2 0f"))                  // next client message, exact bytes
//       .Send(FromHex("5d 01 a4 0f 01 10"))              // a binary server message, raw bytes
//       .Drop());                                        // cut TCP without a close frame
//   client connects to server.WsUrl() ... then PollUntil(...) (support/Poll.h)
//   EXPECT_THAT(server.Failures(), IsEmpty());           // script mismatches
//
// Requests with "Upgrade: websocket" (any path) go to the WebSocket endpoint;
// every other request to the route of its method and path (query ignored), or
// 404. Each WebSocket connection plays a copy of the script set last; after its
// steps the server keeps reading (and answers through ThenAnswer, if set) until
// the client closes. Handlers, predicates and answerers run on server threads;
// one that throws is recorded in Failures(). Every getter is safe from the
// test's thread.
//
// Only loopback names are served: a request whose Host header is not 127.0.0.1,
// localhost or [::1] with the server's port gets 403, and so does an upgrade whose
// Origin, when it has one, is not such a name over http(s); a web page that reaches
// the port by another name (DNS rebinding) gets nothing.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace diceboard::testing {

using ByteString = std::vector<std::uint8_t>;

struct TestHttpRequest {
    std::string method;
    std::string target;                                        // as sent: path and query
    std::string path;                                          // without the query
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;
    // Decoded fields of an application/x-www-form-urlencoded body, in order.
    std::vector<std::pair<std::string, std::string>> form;

    // Empty when absent; `name` without regard to case.
    std::string Header(std::string_view name) const;
    std::optional<std::string> Field(std::string_view name) const;
};

struct TestHttpReply {
    int status = 200;
    std::string body;
    std::string content_type = "text/plain";
    // Read the request, never answer (for time-outs).
    bool no_reply = false;
    // How the body is framed: a declared Content-Length, chunked (`body` one chunk, each
    // copy of the filler another), or neither, the body running to the end of the
    // connection.
    enum class Framing { Length, Chunked, ToClose };
    Framing framing = Framing::Length;
    // After `body`, `filler` written this many times over, copy by copy, so that a huge
    // reply costs the server no memory; the server stops when the client goes away.
    std::string filler;
    std::uint64_t filler_count = 0;
    // With Framing::Length: the length declared, when not the body's (a header that
    // promises more than follows).
    std::optional<std::uint64_t> declared_length;

    // `body` followed by `count` copies of `filler`, framed so.
    static TestHttpReply Padded(std::string body, std::string filler, std::uint64_t count,
                                Framing framing = Framing::Length) {
        TestHttpReply reply{200, std::move(body), "application/json"};
        reply.filler = std::move(filler);
        reply.filler_count = count;
        reply.framing = framing;
        return reply;
    }

    static TestHttpReply NoReply() {
        TestHttpReply reply;
        reply.no_reply = true;
        return reply;
    }
};

using TestHttpHandler = std::function<TestHttpReply(const TestHttpRequest&)>;

// What one WebSocket connection does, step by step.
class WsScript {
  public:
    using Predicate = std::function<bool(std::span<const std::uint8_t>)>;
    using Answerer = std::function<std::vector<ByteString>(std::span<const std::uint8_t>)>;

    // Wait for the next client message; it must be binary with exactly these bytes.
    WsScript& Expect(ByteString bytes);
    // Wait for the next client message; it must be binary and satisfy `matches`.
    WsScript& Expect(std::string description, Predicate matches);
    // Send one binary message (any bytes, garbage included).
    WsScript& Send(ByteString bytes);
    // Send one text message.
    WsScript& SendText(std::string text);
    // Write these bytes on the connection as they are, outside the WebSocket framing:
    // hand-made frames that break the protocol ("c2 01 00": a frame with a reserved
    // bit set; "81 02 ff fe": a text frame that is not UTF-8).
    WsScript& SendRaw(ByteString bytes);
    // Cut the TCP connection without a close frame (for TLS: without close_notify).
    WsScript& Drop();
    // Stop answering: discard whatever arrives (pings go unanswered) until the
    // connection ends; the script ends.
    WsScript& Freeze();
    // Closing handshake from the server; the script ends.
    WsScript& Close(std::uint16_t code = 1000, std::string reason = {});
    // After the steps, answer every further client message with these messages.
    WsScript& ThenAnswer(Answerer answer);
    // Called by an answerer, on the thread that serves its connection: once this answer's
    // messages are written, that connection is cut as Drop() cuts it (the others go on).
    static void DropAfterAnswer();
    // Whether the answerer of this thread asked for it; the request is taken.
    static bool TakeDropAfterAnswer();
    // Read the upgrade request and never answer it (for connect time-outs).
    WsScript& StallHandshake();

    struct Step {
        enum class Kind { Expect, Send, SendText, SendRaw, Drop, Freeze, Close } kind;
        ByteString bytes;
        std::string text;  // expectation's description, text message or close reason
        Predicate matches;
        std::uint16_t code = 1000;
    };
    const std::vector<Step>& Steps() const { return steps_; }
    const Answerer& Answer() const { return answer_; }
    bool StallsHandshake() const { return stall_; }

  private:
    std::vector<Step> steps_;
    Answerer answer_;
    bool stall_ = false;
};

// How a server is to hold up over a long run. The defaults suit a test: everything is kept
// for the getters and nothing is timed out.
struct TestServerOptions {
    // Keep every request, client message and script failure for Requests(),
    // ClientMessages() and Failures(). Without, they are dropped as they come and each
    // failure line goes to `log`: a server that runs for hours keeps nothing per request.
    bool keep_records = true;
    std::function<void(const std::string&)> log;
    // A connection that has received no complete request or message for this long is
    // cut; zero never cuts one.
    std::chrono::milliseconds idle_timeout{0};
    // The clock the idle time-out is measured on; the steady clock when empty.
    std::function<std::chrono::steady_clock::time_point()> clock;
    // The largest request body or WebSocket message read; a larger one ends its connection.
    std::size_t message_limit = 16u * 1024u * 1024u;
};

class TestServer {
  public:
    enum class Tls {
        None,       // http:// and ws://
        Trusted,    // certificate for 127.0.0.1/localhost from the test CA
        Untrusted,  // certificate for 127.0.0.1/localhost from an unknown CA
        WrongHost,  // certificate from the test CA for another host name
    };

    // Listens on `port` of 127.0.0.1, a free one for 0; throws
    // boost::system::system_error when the port cannot be bound.
    explicit TestServer(Tls tls = Tls::None, std::uint16_t port = 0,
                        TestServerOptions options = {});
    ~TestServer();  // cuts every connection and joins the threads
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::uint16_t Port() const;
    // "http(s)://127.0.0.1:<port>" + path, and "ws(s)://127.0.0.1:<port>" + path.
    std::string HttpUrl(std::string_view path = "/") const;
    std::string WsUrl(std::string_view path = "/") const;
    // The PEM file of the test CA, for the clients' CA setting.
    static const std::string& TrustedCaFile();

    void Route(std::string method, std::string path, TestHttpHandler handler);
    void SetScript(WsScript script);

    // Every HTTP request received so far (upgrade requests excluded), in order.
    std::vector<TestHttpRequest> Requests() const;
    // Every binary client message received on WebSocket connections, in order, while
    // they are kept (from the start until KeepClientMessages(false)); a long run that
    // measures its own memory keeps none.
    std::vector<ByteString> ClientMessages() const;
    void KeepClientMessages(bool keep);
    // Script steps that did not go as written, as readable lines.
    std::vector<std::string> Failures() const;
    // WebSocket connections accepted (upgraded) so far.
    int WebSocketConnections() const;
    // WebSocket connections that have ended (client closed, dropped, or cut).
    int EndedConnections() const;
    // Cuts every open connection's TCP stream at once, without a close frame, as a network
    // that goes away would; the script of each ends there.
    void CutConnections();
    // Cuts, now, every connection idle for longer than the options' time-out, as the
    // server itself does every quarter of that time; for a test on a manual clock.
    void CutIdleConnections();

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace diceboard::testing
