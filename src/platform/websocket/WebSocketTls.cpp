// wss:// connections: the server's certificate chain and host name are always verified.
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "platform/http/TlsContext.h"
#include "platform/websocket/WebSocketStream.h"

namespace diceboard::platform::websocket {

namespace {

// Passed to BeastSession as its template argument by MakeTlsSession; it supplies the layer under
// the websocket stream and the steps that differ for TLS.
struct TlsKind {
    using Next = boost::beast::ssl_stream<boost::beast::tcp_stream>;

    explicit TlsKind(const WebSocketOptions& options)
        : context(http::ClientTlsContext(options.ca_file)) {}

    std::unique_ptr<boost::beast::websocket::stream<Next>> MakeStream(boost::asio::io_context& io) {
        return std::make_unique<boost::beast::websocket::stream<Next>>(io, *context);
    }

    // Reports through done: an empty string means success, other text is the reason for failure.
    // The handler keeps stream by reference, so the stream must stay alive until the handshake has
    // finished.
    void Handshake(Next& stream, const http::Url& url, std::function<void(std::string)> done) {
        // The expected peer must be set before the handshake, because the certificate is checked
        // during it. On failure done runs before this method returns and no handshake starts.
        if (!http::SetExpectedPeer(stream.native_handle(), url.host, url.HostIsAddress())) {
            done("cannot check the host name " + url.host);
            return;
        }
        stream.async_handshake(
            boost::asio::ssl::stream_base::client,
            [&stream, done = std::move(done)](boost::system::error_code ec) {
                done(ec ? http::DescribeTlsFailure(stream.native_handle(), ec.message()) : "");
            });
    }

    // True when the peer dropped the connection without the closing message of TLS.
    static bool IsTruncation(boost::system::error_code ec) {
        return ec == boost::asio::ssl::error::stream_truncated;
    }

    std::shared_ptr<boost::asio::ssl::context> context;
};

}  // namespace

std::shared_ptr<WebSocketClient::Session> MakeTlsSession(
    const http::Url& url, const WebSocketOptions& options,
    std::shared_ptr<WebSocketClient::Shared> shared) {
    return std::make_shared<BeastSession<TlsKind>>(url, options, std::move(shared));
}

}  // namespace diceboard::platform::websocket
