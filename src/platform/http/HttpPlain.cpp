// HTTP over plain TCP; the TLS kind has its own translation unit.
#include "platform/http/HttpTransfer.h"

namespace diceboard::platform::http {

namespace {

struct PlainKind {
    using Stream = boost::beast::tcp_stream;

    explicit PlainKind(const HttpOptions&) {}

    Stream MakeStream(boost::asio::io_context& io) { return Stream(io); }

    void Handshake(Stream&, const Url&, const std::function<void(std::string)>& done) { done({}); }
};

}  // namespace

void StartPlainExchange(const Url& url, HttpRequest request, HttpClient::Callback callback,
                        const HttpOptions& options) {
    StartExchange<PlainKind>(url, std::move(request), std::move(callback), options);
}

}  // namespace diceboard::platform::http
