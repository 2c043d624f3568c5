/*
 * Drives a request through resolve, connect, handshake, write, reply header and reply body as a
 * chain of steps, each started once the one before has completed. StartExchange builds the
 * transfer and calls Start; from there Stopped ends the chain on a timeout or an error, and Finish
 * closes the socket and delivers the response. One timer spans the whole chain and talks to the
 * steps through timed_out_, while done_ marks that the response has been delivered. The kind
 * decides only how the stream is made and how its handshake runs.
 */
#pragma once

// Platform-internal (Beast): one HTTP exchange over the stream kind `Kind`.
// Included by exactly one translation unit per kind, which instantiates it.
//
// A Kind provides:
//   using Stream;                                       the byte stream
//   explicit Kind(const HttpOptions&);                  may throw std::exception
//   Stream MakeStream(boost::asio::io_context&);
//   void Handshake(Stream&, const Url&, std::function<void(std::string error)>);

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "platform/app/IoAsio.h"
#include "platform/core/Log.h"
#include "platform/http/HttpExchange.h"

namespace diceboard::platform::http {

// Kept alive by its own handlers: each pending operation captures a shared_ptr to the transfer, so
// no outside owner is needed. It must already be held by a shared_ptr when Start is called, since
// shared_from_this throws otherwise.
template <class Kind>
class HttpTransfer : public std::enable_shared_from_this<HttpTransfer<Kind>> {
  public:
    using Stream = typename Kind::Stream;

    HttpTransfer(const Url& url, HttpRequest request, HttpClient::Callback callback,
                 const HttpOptions& options)
        : url_(url),
          request_(std::move(request)),
          callback_(std::move(callback)),
          options_(options),
          kind_(options),
          resolver_(app::AsioContext()),
          timer_(app::AsioContext()),
          stream_(kind_.MakeStream(app::AsioContext())) {}

    void Start() {
        auto self = this->shared_from_this();
        timer_.expires_after(options_.timeout);
        timer_.async_wait([self](boost::system::error_code ec) {
            // `ec` is set when Finish cancelled the timer. done_ is tested as well because a timer
            // that has already expired may have its handler queued, and cancelling no longer stops
            // that one.
            if (ec || self->done_) {
                return;
            }
            // Nothing is delivered from here. The flag is set, then the pending operation is
            // broken off by cancelling the resolver and closing the socket; its handler runs, sees
            // the flag and reports the timeout. A step that had just succeeded also ends there,
            // since Stopped looks at the flag before `ec`.
            self->timed_out_ = true;
            self->resolver_.cancel();
            boost::system::error_code ignored;
            boost::beast::get_lowest_layer(self->stream_).socket().close(ignored);
        });
        resolver_.async_resolve(
            url_.host, std::to_string(url_.port),
            [self](boost::system::error_code ec, boost::asio::ip::tcp::resolver::results_type r) {
                self->OnResolve(ec, std::move(r));
            });
    }

  private:
    void OnResolve(boost::system::error_code ec,
                   boost::asio::ip::tcp::resolver::results_type results) {
        if (Stopped(ec, "could not resolve host " + url_.host)) {
            return;
        }
        auto self = this->shared_from_this();
        boost::beast::get_lowest_layer(stream_).async_connect(
            results, [self](boost::system::error_code ec, const auto&) { self->OnConnect(ec); });
    }

    void OnConnect(boost::system::error_code ec) {
        if (Stopped(ec, "could not connect to " + url_.HostHeader())) {
            return;
        }
        auto self = this->shared_from_this();
        kind_.Handshake(stream_, url_, [self](std::string error) {
            // The handshake reports text instead of an error code, so the timeout is tested first;
            // otherwise the closed socket would be reported as a TLS failure. Stopped uses neither
            // argument when timed_out_ is set.
            if (self->timed_out_) {
                self->Stopped(boost::asio::error::operation_aborted, "");
                return;
            }
            if (!error.empty()) {
                self->Finish(0, "TLS handshake with " + self->url_.host + " failed: " + error);
                return;
            }
            self->WriteRequest();
        });
    }

    void WriteRequest() {
        namespace beast_http = boost::beast::http;
        message_.method_string(request_.method);
        message_.target(url_.target);
        // 11 is Beast's way of writing HTTP/1.1.
        message_.version(11);
        message_.set(beast_http::field::host, url_.HostHeader());
        for (const auto& [name, value] : request_.headers) {
            // set replaces a field of the same name, so the last of several equal names is the one
            // sent, and a Host header from the caller takes the place of the one above.
            message_.set(name, value);
        }
        // Done after the caller's headers so that they cannot ask for a lasting connection: the
        // socket is closed after one reply.
        message_.keep_alive(false);
        // prepare_payload writes the Content-Length. A POST gets one even with an empty body, as
        // "Content-Length: 0", while a GET without a body goes out with none.
        if (!request_.body.empty() || request_.method == "POST") {
            message_.body() = request_.body;
            message_.prepare_payload();
        }
        auto self = this->shared_from_this();
        beast_http::async_write(stream_, message_,
                                [self](boost::system::error_code ec, std::size_t) {
                                    if (self->Stopped(ec, "could not send the request")) {
                                        return;
                                    }
                                    self->ReadReply();
                                });
    }

    // The header first, with its declared length checked here: the parser checks a
    // declared length only against the limit in force when the header ends, and never
    // again while that body arrives. The body is then read under the parser's limit,
    // which bounds the chunked and the read-to-close forms as they arrive.
    void ReadReply() {
        // No limit while the header is read (an empty limit would refuse every length).
        parser_.body_limit(std::numeric_limits<std::uint64_t>::max());
        auto self = this->shared_from_this();
        boost::beast::http::async_read_header(
            stream_, buffer_, parser_, [self](boost::system::error_code ec, std::size_t) {
                // TooLarge comes first, because Stopped would report the limit error as "no valid
                // reply".
                if (self->TooLarge(ec) || self->Stopped(ec, "no valid reply")) {
                    return;
                }
                // A length equal to the bound passes: with the default of 65536, a reply declaring
                // 65536 bytes is read and one declaring 65537 is refused before its body is read.
                // A reply without a declared length goes on to the parser's limit.
                if (auto declared = self->parser_.content_length();
                    declared && *declared > self->options_.max_body) {
                    self->Refuse("declares " + std::to_string(*declared) + " bytes");
                    return;
                }
                self->parser_.body_limit(static_cast<std::uint64_t>(self->options_.max_body));
                self->ReadBody();
            });
    }

    void ReadBody() {
        auto self = this->shared_from_this();
        // Uses the same buffer_ and parser_ as the header read, since buffer_ may already hold the
        // first bytes of the body.
        boost::beast::http::async_read(
            stream_, buffer_, parser_, [self](boost::system::error_code ec, std::size_t) {
                if (self->TooLarge(ec) || self->Stopped(ec, "no valid reply")) {
                    return;
                }
                // Checks the size actually stored, so that an oversized body is refused even if
                // the read ended without a limit error.
                if (self->parser_.get().body().size() > self->options_.max_body) {
                    self->Refuse("runs past its bound");
                    return;
                }
                self->OnReply();
            });
    }

    // Handles only the parser's limit error and leaves the rest to Stopped. After a timeout it
    // returns false, so that the timeout is what gets reported.
    bool TooLarge(boost::system::error_code ec) {
        if (done_ || timed_out_ || ec != boost::beast::http::error::body_limit) {
            return false;
        }
        Refuse("runs past its bound");
        return true;
    }

    void Refuse(const std::string& what) {
        std::string error = "the reply from " + url_.HostHeader() + " " + what +
                            ", more than the " + std::to_string(options_.max_body) +
                            " bytes this request takes";
        Log::Warning("[http] refused: " + error);
        Finish(0, std::move(error));
    }

    void OnReply() {
        auto& reply = parser_.get();
        response_.body = std::move(reply.body());
        // A header sent twice gives two entries here; they are not merged.
        for (const auto& field : reply) {
            response_.headers.emplace_back(std::string(field.name_string()),
                                           std::string(field.value()));
        }
        Finish(static_cast<int>(reply.result_int()), "");
    }

    // True when the exchange ends here: timed out, or `ec` is an error.
    bool Stopped(boost::system::error_code ec, const std::string& what) {
        // Tells a late handler to stop without delivering a second response.
        if (done_) {
            return true;
        }
        if (timed_out_) {
            Finish(0, "HTTP request to " + url_.HostHeader() + " timed out after " +
                          std::to_string(options_.timeout.count()) + " ms");
            return true;
        }
        if (ec) {
            Finish(0, what + ": " + ec.message());
            return true;
        }
        return false;
    }

    // Each ending of a started exchange comes through here. Failures pass status 0 and a text;
    // OnReply passes the server's status and an empty error, so a 404 counts as a reply.
    void Finish(int status, std::string error) {
        if (done_) {
            return;
        }
        // Set before the callback runs, so that nothing reached afterwards can deliver again.
        done_ = true;
        timer_.cancel();
        boost::system::error_code ignored;
        boost::beast::get_lowest_layer(stream_).socket().close(ignored);
        response_.status = status;
        response_.error = std::move(error);
        if (!response_.error.empty()) {
            response_.body.clear();
            response_.headers.clear();
        }
        DeliverResponse(callback_, request_, response_);
    }

    Url url_;
    HttpRequest request_;
    HttpClient::Callback callback_;
    HttpOptions options_;
    // Must stay declared before stream_: members are built in declaration order, and stream_ is
    // made by calling kind_.MakeStream.
    Kind kind_;
    boost::asio::ip::tcp::resolver resolver_;
    boost::asio::steady_timer timer_;
    Stream stream_;
    boost::beast::flat_buffer buffer_;
    boost::beast::http::request<boost::beast::http::string_body> message_;
    boost::beast::http::response_parser<boost::beast::http::string_body> parser_;
    HttpResponse response_;
    bool timed_out_ = false;
    bool done_ = false;
};

// Builds and starts an exchange; a Kind that cannot be made (a bad CA file) is
// reported through the callback like any other failure.
template <class Kind>
void StartExchange(const Url& url, HttpRequest request, HttpClient::Callback callback,
                   const HttpOptions& options) {
    std::shared_ptr<HttpTransfer<Kind>> transfer;
    try {
        // `request` and `callback` are copied, not moved, because the handler below still needs
        // them if the constructor throws.
        transfer = std::make_shared<HttpTransfer<Kind>>(url, request, callback, options);
    } catch (const std::exception& e) {
        HttpResponse response;
        response.error = e.what();
        // Posted so that this failure also reaches the callback from the event loop, after the
        // starting call has returned.
        boost::asio::post(
            app::AsioContext(),
            [callback = std::move(callback), request = std::move(request),
             response = std::move(response)] { DeliverResponse(callback, request, response); });
        return;
    }
    transfer->Start();
}

}  // namespace diceboard::platform::http
