/*
 * Checks a request's URL, picks the plain or TLS exchange for it and builds form bodies. Get and
 * PostForm only fill in an HttpRequest and hand it to Send, which is the one place an exchange
 * starts. Results come back through DeliverResponse, which the exchange code calls as well, so
 * callbacks are guarded in the same way on each path.
 */
#include "platform/http/HttpClient.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <cctype>
#include <exception>
#include <optional>

#include "platform/app/IoAsio.h"
#include "platform/core/Log.h"
#include "platform/http/HttpExchange.h"
#include "platform/http/Url.h"

namespace diceboard::platform::http {

// Returns the first match when a reply carries the header more than once.
std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                // The casts matter: std::tolower is undefined for a negative char, which a byte
                // from 0x80 up can be.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return value;
        }
    }
    return {};
}

void DeliverResponse(const HttpClient::Callback& callback, const HttpRequest& request,
                     const HttpResponse& response) {
    // An empty callback is allowed and means that the caller does not want the result; calling it
    // would throw std::bad_function_call.
    if (!callback) {
        return;
    }
    try {
        callback(request, response);
    } catch (const std::exception& e) {
        Log::Errorf("HTTP reply handler for {0} failed: {1}", request.url, e.what());
    }
}

void HttpClient::Send(HttpRequest request, Callback callback, HttpOptions options) {
    std::optional<Url> url = Url::Parse(request.url);
    // A ws or wss URL can parse well, yet it is refused here, since otherwise it would go on as an
    // HTTP exchange.
    if (!url || url->scheme == "ws" || url->scheme == "wss") {
        HttpResponse response;
        response.error = "invalid HTTP URL: " + request.url;
        // Posted rather than called directly, so that a bad URL too is reported after Send has
        // returned. The lambda owns the request and response, because the locals are gone by the
        // time it runs.
        boost::asio::post(
            app::AsioContext(),
            [callback = std::move(callback), request = std::move(request),
             response = std::move(response)] { DeliverResponse(callback, request, response); });
        return;
    }
    if (url->Secure()) {
        StartTlsExchange(*url, std::move(request), std::move(callback), options);
    } else {
        StartPlainExchange(*url, std::move(request), std::move(callback), options);
    }
}

void HttpClient::Get(std::string url, std::vector<HttpHeader> headers, Callback callback,
                     HttpOptions options) {
    HttpRequest request;
    request.method = "GET";
    request.url = std::move(url);
    request.headers = std::move(headers);
    Send(std::move(request), std::move(callback), std::move(options));
}

void HttpClient::PostForm(std::string url, const HttpFields& fields,
                          std::vector<HttpHeader> headers, Callback callback, HttpOptions options) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers = std::move(headers);
    // Added after the caller's headers: the exchange sets headers in order and a later one
    // replaces an earlier one of the same name, so this type wins over a Content-Type from the
    // caller.
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.body = EncodeForm(fields);
    Send(std::move(request), std::move(callback), std::move(options));
}

std::string HttpClient::EncodeFormComponent(std::string_view text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so that the shift below gives an index from 0 to 15 for bytes from 0x80 up
        // too. For example '&' is 0x26 and becomes "%26".
        auto byte = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 15]);
        }
    }
    return out;
}

std::string HttpClient::EncodeForm(const HttpFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each pair writes at least its '=', so `out` is empty only before the first pair, even
        // when names and values are empty.
        if (!out.empty()) {
            out.push_back('&');
        }
        out += EncodeFormComponent(name);
        out.push_back('=');
        out += EncodeFormComponent(value);
    }
    return out;
}

}  // namespace diceboard::platform::http
