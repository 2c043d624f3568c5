#include "support/TestServer.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "support/TestCertificates.h"
#include "support/TestServerState.h"

namespace diceboard::testing {

namespace {

// Compares without regard to ASCII case. The casts matter because std::tolower is undefined for
// negative char values.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes form encoding: "a%2Bb+c" becomes "a+b c". A '%' without two hex digits after it is kept
// as it stands, so "50%" comes through unchanged.
std::string DecodeComponent(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

const TestCertificate& CertificateFor(TestServer::Tls tls) {
    const TestCertificates& all = TestCertificates::Get();
    switch (tls) {
        case TestServer::Tls::Untrusted:
            return all.untrusted;
        case TestServer::Tls::WrongHost:
            return all.wrong_host;
        default:
            return all.server;
    }
}

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Body of the accept thread. It ends when accept() fails or `stopping` is set, which is how the
// destructor gets it to finish.
void AcceptLoop(TestServer::State& state) {
    for (;;) {
        boost::asio::ip::tcp::socket socket(state.io);
        boost::system::error_code ec;
        state.acceptor.accept(socket, ec);
        if (ec || state.stopping) {
            return;
        }
        auto connection = std::make_shared<ServerConnection>();
        // Read before the socket is moved into the thread's lambda, after which this local no
        // longer has the handle.
        connection->fd = socket.native_handle();
        connection->last_received = state.Now();
        // Held until the thread is assigned below, so whoever copies the list under the mutex
        // never finds an entry whose thread has not been started.
        std::lock_guard lock(state.mutex);
        // The threads of connections that have ended are joined here, so that a server
        // that runs for long holds only the connections that are open.
        std::erase_if(state.connections, [](const std::shared_ptr<ServerConnection>& c) {
            if (!c->done) {
                return false;
            }
            // `done` is the last thing a connection thread sets, so it needs the mutex no more and
            // joining it with the mutex held cannot deadlock.
            c->thread.join();
            return true;
        });
        state.connections.push_back(connection);
        connection->thread = std::thread(
            [&state, connection = connection.get(), socket = std::move(socket)]() mutable {
                if (state.tls == TestServer::Tls::None) {
                    ServePlain(state, *connection, std::move(socket));
                } else {
                    ServeTls(state, *connection, std::move(socket));
                }
                connection->done = true;
            });
    }
}

void CutIdle(TestServer::State& state) {
    if (state.options.idle_timeout.count() <= 0) {
        return;
    }
    const auto now = state.Now();
    // Works on a copy, so the mutex is free while connections are cut. The shared pointers keep an
    // entry valid even if the accept loop erases it meanwhile.
    std::vector<std::shared_ptr<ServerConnection>> connections;
    {
        std::lock_guard lock(state.mutex);
        connections = state.connections;
    }
    for (const auto& connection : connections) {
        if (connection->CutIfIdle(now, state.options.idle_timeout)) {
            state.Log("cut a connection idle for more than " +
                      std::to_string(state.options.idle_timeout.count()) + " ms");
        }
    }
}

void IdleLoop(TestServer::State& state) {
    // Checks four times per timeout: with 1000 ms it looks every 250 ms, so a silent connection is
    // cut after roughly 1000 to 1250 ms. The minimum of 1 ms keeps a timeout below 4 ms from
    // dividing to zero and spinning.
    const auto period = std::max(state.options.idle_timeout / 4, std::chrono::milliseconds(1));
    std::unique_lock lock(state.mutex);
    while (!state.stopping) {
        state.idle_wake.wait_for(lock, period, [&] { return state.stopping.load(); });
        if (state.stopping) {
            return;
        }
        // Released because CutIdle locks the same mutex, which is not recursive.
        lock.unlock();
        CutIdle(state);
        lock.lock();
    }
}

}  // namespace

// Tells whether a "host[:port]" text names this server by a loopback name. For port 8080,
// "localhost:8080" passes, while "localhost" alone passes only if the default port is 8080 too. An
// empty port, as in "localhost:", is rejected.
bool LoopbackAuthority(std::string_view authority, std::uint16_t port, std::uint16_t default_port) {
    std::string_view host = authority;
    std::string_view port_text;
    bool has_port = false;
    // An IPv6 address contains colons, so the port is looked for after the bracket: "[::1]:8080"
    // splits into "[::1]" and "8080".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        host = authority.substr(0, close + 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return false;
            }
            has_port = true;
            port_text = rest.substr(1);
        }
    } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        has_port = true;
        port_text = authority.substr(colon + 1);
    }
    if (!SameText(host, "127.0.0.1") && !SameText(host, "localhost") && host != "[::1]") {
        return false;
    }
    if (!has_port) {
        return port == default_port;
    }
    // Digits only, and few enough that the number cannot wrap round to the port.
    if (!IsDigits(port_text) || port_text.size() > 5) {
        return false;
    }
    return std::stoul(std::string(port_text)) == port;
}

bool LoopbackOrigin(std::string_view origin, bool present, std::uint16_t port) {
    if (!present) {
        return true;
    }
    for (const auto& [scheme, default_port] :
         {std::pair<std::string_view, std::uint16_t>{"http://", 80}, {"https://", 443}}) {
        if (origin.size() > scheme.size() && SameText(origin.substr(0, scheme.size()), scheme)) {
            return LoopbackAuthority(origin.substr(scheme.size()), port, default_port);
        }
    }
    return false;  // "null", another scheme, or nothing
}

// Splits a form body into decoded pairs, in order and with duplicates kept: "a=1&&b&c=x=y" gives
// a="1", b="" and c="x=y". Splitting comes before decoding, so an encoded '&' or '=' stays part of
// its value.
std::vector<std::pair<std::string, std::string>> ParseForm(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> fields;
    while (!body.empty()) {
        std::size_t amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        std::size_t eq = pair.find('=');
        fields.emplace_back(
            DecodeComponent(pair.substr(0, eq)),
            eq == std::string_view::npos ? std::string() : DecodeComponent(pair.substr(eq + 1)));
    }
    return fields;
}

// Ignores case in the name and returns the first match. A missing header and an empty one both
// give an empty string.
std::string TestHttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameText(key, name)) {
            return value;
        }
    }
    return {};
}

// Unlike Header, this is case-sensitive and tells a missing field from an empty one. The first of
// several equal names wins.
std::optional<std::string> TestHttpRequest::Field(std::string_view name) const {
    for (const auto& [key, value] : form) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

WsScript& WsScript::Expect(ByteString bytes) {
    steps_.push_back(Step{Step::Kind::Expect, std::move(bytes), {}, {}, 0});
    return *this;
}

// The description goes into the step's text slot, which SendText uses for its payload and Close
// for its reason.
WsScript& WsScript::Expect(std::string description, Predicate matches) {
    steps_.push_back(Step{Step::Kind::Expect, {}, std::move(description), std::move(matches), 0});
    return *this;
}

WsScript& WsScript::Send(ByteString bytes) {
    steps_.push_back(Step{Step::Kind::Send, std::move(bytes), {}, {}, 0});
    return *this;
}

WsScript& WsScript::SendRaw(ByteString bytes) {
    steps_.push_back(Step{Step::Kind::SendRaw, std::move(bytes), {}, {}, 0});
    return *this;
}

WsScript& WsScript::SendText(std::string text) {
    steps_.push_back(Step{Step::Kind::SendText, {}, std::move(text), {}, 0});
    return *this;
}

WsScript& WsScript::Drop() {
    steps_.push_back(Step{Step::Kind::Drop, {}, {}, {}, 0});
    return *this;
}

WsScript& WsScript::Freeze() {
    steps_.push_back(Step{Step::Kind::Freeze, {}, {}, {}, 0});
    return *this;
}

WsScript& WsScript::Close(std::uint16_t code, std::string reason) {
    steps_.push_back(Step{Step::Kind::Close, {}, std::move(reason), {}, code});
    return *this;
}

WsScript& WsScript::ThenAnswer(Answerer answer) {
    answer_ = std::move(answer);
    return *this;
}

namespace {
// One flag per thread is one flag per connection, since each connection has its own thread. It
// must therefore be set and taken on the same thread.
thread_local bool dropAfterAnswer = false;
}  // namespace

void WsScript::DropAfterAnswer() {
    dropAfterAnswer = true;
}

// Reads and clears the flag together, so one request to drop counts once.
bool WsScript::TakeDropAfterAnswer() {
    return std::exchange(dropAfterAnswer, false);
}

WsScript& WsScript::StallHandshake() {
    stall_ = true;
    return *this;
}

TestServer::TestServer(Tls tls, std::uint16_t port, TestServerOptions options)
    : state_(std::make_shared<State>(tls, std::move(options))) {
    if (tls != Tls::None) {
        namespace ssl = boost::asio::ssl;
        const TestCertificate& certificate = CertificateFor(tls);
        state_->ssl = std::make_unique<ssl::context>(ssl::context::tls_server);
        state_->ssl->use_certificate_chain(boost::asio::buffer(certificate.cert_pem));
        state_->ssl->use_private_key(boost::asio::buffer(certificate.key_pem), ssl::context::pem);
    }
    boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), port);
    state_->acceptor.open(endpoint.protocol());
    // Lets a fixed port be bound again while old connections to it are still in TIME_WAIT.
    state_->acceptor.set_option(boost::asio::socket_base::reuse_address(true));
    state_->acceptor.bind(endpoint);
    state_->acceptor.listen();
    // Read back from the socket because with port 0 the system picks a free one.
    state_->port = state_->acceptor.local_endpoint().port();
    // Started once the socket listens and the port is stored. The thread uses a plain pointer to
    // the State, which is valid because the destructor joins it first.
    state_->accept_thread = std::thread([state = state_.get()] { AcceptLoop(*state); });
    if (state_->options.idle_timeout.count() > 0) {
        state_->idle_thread = std::thread([state = state_.get()] { IdleLoop(*state); });
    }
}

TestServer::~TestServer() {
    {
        // Setting the flag under the mutex keeps the idle thread from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->idle_wake.notify_all();
    if (state_->idle_thread.joinable()) {
        state_->idle_thread.join();
    }
    // Wakes the blocking accept(); the listening socket is closed once its thread is gone.
    ::shutdown(state_->acceptor.native_handle(), SHUT_RDWR);
    state_->accept_thread.join();
    // With the accept thread gone nothing adds to the list, so this copy is complete.
    std::vector<std::shared_ptr<ServerConnection>> connections;
    {
        std::lock_guard lock(state_->mutex);
        connections = state_->connections;
    }
    // All are cut before the first join. The mutex is not held during the joins, so a thread that
    // needs it to finish can still take it.
    for (const auto& connection : connections) {
        connection->Cut();
    }
    for (const auto& connection : connections) {
        connection->thread.join();
    }
    boost::system::error_code ignored;
    state_->acceptor.close(ignored);
}

std::uint16_t TestServer::Port() const {
    return state_->port;
}

// The path is appended as it is, so it must bring its own leading slash.
std::string TestServer::HttpUrl(std::string_view path) const {
    return std::string(state_->tls == Tls::None ? "http" : "https") +
           "://127.0.0.1:" + std::to_string(state_->port) + std::string(path);
}

std::string TestServer::WsUrl(std::string_view path) const {
    return std::string(state_->tls == Tls::None ? "ws" : "wss") +
           "://127.0.0.1:" + std::to_string(state_->port) + std::string(path);
}

const std::string& TestServer::TrustedCaFile() {
    return TestCertificates::Get().ca_file;
}

void TestServer::Route(std::string method, std::string path, TestHttpHandler handler) {
    std::lock_guard lock(state_->mutex);
    // A second handler for the same method and path replaces the first.
    state_->routes[{std::move(method), std::move(path)}] = std::move(handler);
}

void TestServer::SetScript(WsScript script) {
    std::lock_guard lock(state_->mutex);
    // Puts a new constant script in place and leaves the old object untouched, so a thread still
    // holding that one can go on reading it.
    state_->script = std::make_shared<const WsScript>(std::move(script));
}

// Returns a copy made under the mutex, so the test can examine it while connection threads add
// more.
std::vector<TestHttpRequest> TestServer::Requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::vector<ByteString> TestServer::ClientMessages() const {
    std::lock_guard lock(state_->mutex);
    return state_->messages;
}

std::vector<std::string> TestServer::Failures() const {
    std::lock_guard lock(state_->mutex);
    return state_->failures;
}

int TestServer::WebSocketConnections() const {
    std::lock_guard lock(state_->mutex);
    return state_->ws_connections;
}

void TestServer::KeepClientMessages(bool keep) {
    std::lock_guard lock(state_->mutex);
    state_->keep_messages = keep;
}

// Does not wait for the connection threads to end; they are joined later, on the next accept or in
// the destructor.
void TestServer::CutConnections() {
    std::vector<std::shared_ptr<ServerConnection>> connections;
    {
        std::lock_guard lock(state_->mutex);
        connections = state_->connections;
    }
    for (const auto& connection : connections) {
        connection->Cut();
    }
}

// Runs the idle thread's check at once on the caller's thread. Without an idle timeout it does
// nothing.
void TestServer::CutIdleConnections() {
    CutIdle(*state_);
}

int TestServer::EndedConnections() const {
    std::lock_guard lock(state_->mutex);
    return state_->ended;
}

}  // namespace diceboard::testing
