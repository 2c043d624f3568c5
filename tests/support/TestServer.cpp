#include "support/TestServer.h"

#include <boost/asio/ip/address.hpp>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "support/TestCertificates.h"
#include "support/TestServerState.h"

namespace diceboard::testing {

namespace {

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

void AcceptLoop(TestServer::State& state) {
    for (;;) {
        boost::asio::ip::tcp::socket socket(state.io);
        boost::system::error_code ec;
        state.acceptor.accept(socket, ec);
        if (ec || state.stopping) {
            return;
        }
        auto connection = std::make_shared<ServerConnection>();
        connection->fd = socket.native_handle();
        std::lock_guard lock(state.mutex);
        state.connections.push_back(connection);
        connection->thread = std::thread(
            [&state, connection = connection.get(), socket = std::move(socket)]() mutable {
                if (state.tls == TestServer::Tls::None) {
                    ServePlain(state, *connection, std::move(socket));
                } else {
                    ServeTls(state, *connection, std::move(socket));
                }
            });
    }
}

}  // namespace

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

std::string TestHttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameText(key, name)) {
            return value;
        }
    }
    return {};
}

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
thread_local bool dropAfterAnswer = false;
}  // namespace

void WsScript::DropAfterAnswer() {
    dropAfterAnswer = true;
}

bool WsScript::TakeDropAfterAnswer() {
    return std::exchange(dropAfterAnswer, false);
}

WsScript& WsScript::StallHandshake() {
    stall_ = true;
    return *this;
}

TestServer::TestServer(Tls tls, std::uint16_t port) : state_(std::make_shared<State>(tls)) {
    if (tls != Tls::None) {
        namespace ssl = boost::asio::ssl;
        const TestCertificate& certificate = CertificateFor(tls);
        state_->ssl = std::make_unique<ssl::context>(ssl::context::tls_server);
        state_->ssl->use_certificate_chain(boost::asio::buffer(certificate.cert_pem));
        state_->ssl->use_private_key(boost::asio::buffer(certificate.key_pem), ssl::context::pem);
    }
    boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), port);
    state_->acceptor.open(endpoint.protocol());
    state_->acceptor.set_option(boost::asio::socket_base::reuse_address(true));
    state_->acceptor.bind(endpoint);
    state_->acceptor.listen();
    state_->port = state_->acceptor.local_endpoint().port();
    state_->accept_thread = std::thread([state = state_.get()] { AcceptLoop(*state); });
}

TestServer::~TestServer() {
    state_->stopping = true;
    // Wakes the blocking accept(); the listening socket is closed once its thread is gone.
    ::shutdown(state_->acceptor.native_handle(), SHUT_RDWR);
    state_->accept_thread.join();
    std::vector<std::shared_ptr<ServerConnection>> connections;
    {
        std::lock_guard lock(state_->mutex);
        connections = state_->connections;
    }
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
    state_->routes[{std::move(method), std::move(path)}] = std::move(handler);
}

void TestServer::SetScript(WsScript script) {
    std::lock_guard lock(state_->mutex);
    state_->script = std::make_shared<const WsScript>(std::move(script));
}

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

int TestServer::EndedConnections() const {
    std::lock_guard lock(state_->mutex);
    return state_->ended;
}

}  // namespace diceboard::testing
