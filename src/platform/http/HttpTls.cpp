// HTTP over TLS: the peer's certificate chain and host name are always verified.
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include "platform/http/HttpTransfer.h"
#include "platform/http/TlsContext.h"

namespace diceboard::platform::http {

namespace {

// The TLS stream kind for HttpTransfer: it holds the context the stream is made from, and reports
// a handshake result as text, empty on success.
struct TlsKind {
    using Stream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

    explicit TlsKind(const HttpOptions& options) : context(ClientTlsContext(options.ca_file)) {}

    Stream MakeStream(boost::asio::io_context& io) { return Stream(io, *context); }

    // The expected host has to be set on the native handle before the handshake starts, because
    // the peer is checked during it. If that fails, `done` runs at once, inside this call, and no
    // handshake is begun.
    void Handshake(Stream& stream, const Url& url, std::function<void(std::string)> done) {
        if (!SetExpectedPeer(stream.native_handle(), url.host, url.HostIsAddress())) {
            done("cannot check the host name " + url.host);
            return;
        }
        stream.async_handshake(
            boost::asio::ssl::stream_base::client,
            [&stream, done = std::move(done)](boost::system::error_code ec) {
                done(ec ? DescribeTlsFailure(stream.native_handle(), ec.message()) : "");
            });
    }

    std::shared_ptr<boost::asio::ssl::context> context;
};

}  // namespace

void StartTlsExchange(const Url& url, HttpRequest request, HttpClient::Callback callback,
                      const HttpOptions& options) {
    StartExchange<TlsKind>(url, std::move(request), std::move(callback), options);
}

}  // namespace diceboard::platform::http
