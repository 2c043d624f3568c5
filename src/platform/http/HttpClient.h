#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace diceboard::platform::http {

using HttpHeader = std::pair<std::string, std::string>;
// Form fields in the order they are sent.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;
};

struct HttpResponse {
    int status = 0;    // the server's status code; 0 when no reply arrived
    std::string body;  // the reply's bytes
    std::vector<HttpHeader> headers;
    std::string error;  // why no reply arrived; empty when one did (whatever its status)

    bool Replied() const { return error.empty(); }
    // The value of a reply header, compared without case; empty when absent.
    std::string Header(std::string_view name) const;
};

struct HttpOptions {
    // For the whole exchange: resolve, connect, TLS handshake, request and reply.
    std::chrono::milliseconds timeout{30000};
    // A CA trusted besides the system store; empty for TlsSettings::ExtraCaFile().
    std::string ca_file;
    // The largest reply body taken, in bytes: a reply that declares a longer one is
    // refused at its header, and one that runs past it (chunked, or read to the end of
    // the connection) when it does. Either is logged and delivered as a failure, so no
    // more than this is ever held. Each request states what it expects.
    std::size_t max_body = kDefaultMaxBody;

    static constexpr std::size_t kDefaultMaxBody = 64 * 1024;
};

// HTTP/1.1 client on the main event loop: http:// and https:// (certificate and
// host name always verified). One connection per request. The callback runs
// exactly once, on the main thread, from IoContext::Main().Poll(); never from
// inside the call that starts the request. A request cannot be cancelled, so a
// callback whose owner may be gone by then should hold it weakly.
class HttpClient {
  public:
    using Callback = std::function<void(const HttpRequest&, const HttpResponse&)>;

    static void Send(HttpRequest request, Callback callback, HttpOptions options = {});
    static void Get(std::string url, std::vector<HttpHeader> headers, Callback callback,
                    HttpOptions options = {});
    // POST with an application/x-www-form-urlencoded body built from `fields`.
    static void PostForm(std::string url, const HttpFields& fields, std::vector<HttpHeader> headers,
                         Callback callback, HttpOptions options = {});

    // name=value pairs joined with '&'; every byte outside A-Z a-z 0-9 - . _ ~
    // is %XX-encoded, spaces as '+'.
    static std::string EncodeForm(const HttpFields& fields);
    static std::string EncodeFormComponent(std::string_view text);
};

}  // namespace diceboard::platform::http
