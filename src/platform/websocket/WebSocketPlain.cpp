// ws:// connections; wss:// has its own translation unit.
#include "platform/websocket/WebSocketStream.h"

namespace diceboard::platform::websocket {

namespace {

// Runs the WebSocket straight over TCP, so it has no options to keep and no security layer to set
// up.
struct PlainKind {
    using Next = boost::beast::tcp_stream;

    explicit PlainKind(const WebSocketOptions&) {}

    std::unique_ptr<boost::beast::websocket::stream<Next>> MakeStream(boost::asio::io_context& io) {
        return std::make_unique<boost::beast::websocket::stream<Next>>(io);
    }

    // Calls done before returning, with an empty string for success, so the upgrade starts within
    // the same call.
    void Handshake(Next&, const http::Url&, const std::function<void(std::string)>& done) {
        done({});
    }

    // Nothing counts as truncation here; an ended TCP stream is already covered by the error codes
    // DescribeOpenError tests.
    static bool IsTruncation(boost::system::error_code) { return false; }
};

}  // namespace

std::shared_ptr<WebSocketClient::Session> MakePlainSession(
    const http::Url& url, const WebSocketOptions& options,
    std::shared_ptr<WebSocketClient::Shared> shared) {
    return std::make_shared<BeastSession<PlainKind>>(url, options, std::move(shared));
}

}  // namespace diceboard::platform::websocket
