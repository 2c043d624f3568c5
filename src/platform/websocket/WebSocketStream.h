/*
 * Runs one WebSocket connection as a chain of asynchronous steps: resolve, connect, the Kind's
 * handshake, upgrade, then a read loop beside a write queue. Each opening step passes through
 * ConnectStopped, which decides whether the attempt goes on. Every ending goes through Fail or
 * Finish, which stop everything first and notify the client last. Completion handlers hold a
 * shared_ptr to the session, so it lives as long as work is pending, even without its client.
 */
#pragma once

// Platform-internal (Beast): a connection over the stream kind `Kind`, included
// by exactly one translation unit per kind.
//
// A Kind provides:
//   using Next;                                          the stream under the WebSocket
//   explicit Kind(const WebSocketOptions&);              may throw std::exception
//   std::unique_ptr<boost::beast::websocket::stream<Next>> MakeStream(boost::asio::io_context&);
//   void Handshake(Next&, const http::Url&, std::function<void(std::string error)>);
//
// Beast allows one outstanding write per stream, and a close while a write is
// pending asserts, so messages and the close frame leave through one queue.

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/IoAsio.h"
#include "platform/websocket/WebSocketSession.h"

namespace diceboard::platform::websocket {

inline constexpr const char* kClosedUnexpectedly =
    "The connection was closed unexpectedly by the remote server";
inline constexpr const char* kTimedOut = "Connection Timed Out";

template <class Kind>
class BeastSession final : public WebSocketClient::Session,
                           public std::enable_shared_from_this<BeastSession<Kind>> {
  public:
    using Next = typename Kind::Next;

    BeastSession(const http::Url& url, const WebSocketOptions& options,
                 std::shared_ptr<WebSocketClient::Shared> shared)
        : url_(url),
          options_(options),
          shared_(std::move(shared)),
          kind_(options),
          resolver_(app::AsioContext()),
          timer_(app::AsioContext()),
          ws_(kind_.MakeStream(app::AsioContext())) {}

    void Start() override {
        shared_->state = Connecting;
        // The session must already be owned by a shared_ptr, which is why opening starts here and
        // not in the constructor.
        auto self = this->shared_from_this();
        // One timer covers all the opening steps together, so a slow lookup leaves less time for
        // the handshakes.
        timer_.expires_after(options_.connect_timeout);
        timer_.async_wait([self](boost::system::error_code ec) {
            // Cancelling sets ec. The flags cover a timer that had already expired, with its
            // handler queued, when it was cancelled.
            if (ec || self->connected_ || self->finished_) {
                return;
            }
            // Set before the cancellation, so that the interrupted step is reported as a time-out
            // and not as a cancelled operation.
            self->timed_out_ = true;
            self->resolver_.cancel();
            self->CloseSocket();
        });
        resolver_.async_resolve(
            url_.host, std::to_string(url_.port),
            [self](boost::system::error_code ec, boost::asio::ip::tcp::resolver::results_type r) {
                if (self->ConnectStopped(ec, "could not resolve host " + self->url_.host)) {
                    return;
                }
                boost::beast::get_lowest_layer(*self->ws_)
                    .async_connect(r, [self](boost::system::error_code ec, const auto&) {
                        self->OnConnect(ec);
                    });
            });
    }

    void Send(std::vector<std::uint8_t> bytes) override {
        if (finished_ || shared_->state != Open) {
            return;
        }
        // Queued even when nothing is being written; Pump alone decides when a write may start,
        // which keeps the messages in order.
        queue_.push_back(Outgoing{false, std::move(bytes), 0, {}});
        Pump();
    }

    void Close(std::uint16_t code, std::string reason) override {
        if (finished_ || close_requested_) {
            return;
        }
        // Recorded first, because the steps that end later read the flag, code and reason to
        // report a requested close instead of an error.
        close_requested_ = true;
        close_code_ = code;
        close_reason_ = std::move(reason);
        shared_->state = Closing;
        if (!connected_) {
            // Still opening: abandon the attempt; the pending step reports the close.
            resolver_.cancel();
            // Closing the socket makes a pending connect or handshake complete with an error;
            // ConnectStopped then sees close_requested_ and calls Finish.
            CloseSocket();
            return;
        }
        // The close frame goes behind messages already queued, so they leave first. Send drops
        // later ones, as the state is no longer Open.
        queue_.push_back(Outgoing{true, {}, close_code_, close_reason_});
        Pump();
    }

    // The client has cleared its owner pointer by now, so this is an ordinary close that notifies
    // nobody.
    void Abandon() override { Close(1000, {}); }

  private:
    // One entry of the write queue: a message uses bytes, a close frame uses code and reason.
    struct Outgoing {
        bool close = false;
        std::vector<std::uint8_t> bytes;
        std::uint16_t code = 0;
        std::string reason;
    };

    void OnConnect(boost::system::error_code ec) {
        if (ConnectStopped(ec, "could not connect to " + url_.HostHeader())) {
            return;
        }
        // Frames are small and latency matters more than packet count.
        boost::system::error_code ignored;
        boost::beast::get_lowest_layer(*ws_).socket().set_option(
            boost::asio::ip::tcp::no_delay(true), ignored);
        auto self = this->shared_from_this();
        kind_.Handshake(ws_->next_layer(), url_, [self](std::string error) {
            // Only the flags matter in this check, for a time-out or close during the handshake;
            // the handshake's own error arrives as a string and is handled next.
            if (self->ConnectStopped({}, "")) {
                return;
            }
            if (!error.empty()) {
                self->Fail("TLS handshake with " + self->url_.host + " failed: " + error);
                return;
            }
            self->Upgrade();
        });
    }

    void Upgrade() {
        namespace ws = boost::beast::websocket;
        ws::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = options_.connect_timeout;
        // With an idle_timeout of 30 s, Beast pings a quiet peer and fails the connection if
        // nothing arrives in that time. With zero, both the limit and the pings are off.
        if (options_.idle_timeout.count() > 0) {
            timeouts.idle_timeout = options_.idle_timeout;
            timeouts.keep_alive_pings = true;
        } else {
            timeouts.idle_timeout = ws::stream_base::none();
            timeouts.keep_alive_pings = false;
        }
        ws_->set_option(timeouts);
        // Beast fails the read of a longer message, which reaches OnRead as an error.
        ws_->read_message_max(options_.max_message_size);
        auto self = this->shared_from_this();
        ws_->async_handshake(url_.HostHeader(), url_.target, [self](boost::system::error_code ec) {
            if (self->ConnectStopped(ec, "WebSocket upgrade failed")) {
                return;
            }
            // Set before the timer is cancelled, so a time-out handler already queued finds it and
            // leaves the open connection alone.
            self->connected_ = true;
            self->timer_.cancel();
            self->shared_->state = Open;
            // The read cannot complete inside this call, so on_open still runs before the first
            // message is delivered.
            self->Read();
            self->shared_->Opened();
        });
    }

    void Read() {
        auto self = this->shared_from_this();
        // Only one read is outstanding at a time: OnRead starts the next after the message was
        // handled.
        ws_->async_read(buffer_,
                        [self](boost::system::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(boost::system::error_code ec) {
        // Stop closes the socket, so a pending read still completes afterwards; the end was
        // already reported.
        if (finished_) {
            return;
        }
        // The closing handshake is complete, and the code and reason reported are those from the
        // peer's close frame.
        if (ec == boost::beast::websocket::error::closed) {
            const auto& reason = ws_->reason();
            Finish(static_cast<std::uint16_t>(reason.code), std::string(reason.reason.c_str()));
            return;
        }
        if (ec) {
            if (close_requested_) {
                // The peer went away while we were closing: closed all the same.
                Finish(close_code_, close_reason_);
            } else {
                Fail(DescribeOpenError(ec));
            }
            return;
        }
        if (ws_->got_text()) {
            std::string text = boost::beast::buffers_to_string(buffer_.data());
            // Beast appends to the buffer, so a message left in it would become the start of the
            // next one. The text was copied out first, which lets the handler work on its own
            // copy.
            buffer_.consume(buffer_.size());
            shared_->Text(text);
        } else {
            auto data = buffer_.data();
            std::vector<std::uint8_t> bytes(
                static_cast<const std::uint8_t*>(data.data()),
                static_cast<const std::uint8_t*>(data.data()) + data.size());
            buffer_.consume(buffer_.size());
            shared_->Binary(bytes);
        }
        // A handler that called Close leaves finished_ false, so reading goes on and can take the
        // peer's close frame.
        if (!finished_) {
            Read();
        }
    }

    void Pump() {
        // writing_ keeps a second write from starting; the completion of the running one calls
        // Pump again.
        if (writing_ || finished_ || queue_.empty()) {
            return;
        }
        // The write refers to these bytes without copying them, so they move into a member that
        // stays untouched until it completes.
        current_ = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        auto self = this->shared_from_this();
        if (current_.close) {
            boost::beast::websocket::close_reason reason(current_.code);
            // A close frame carries at most 123 bytes of reason.
            reason.reason.assign(current_.reason.data(),
                                 std::min(current_.reason.size(), reason.reason.max_size()));
            // The error is not looked at: once a close was asked for, the connection ends as
            // closed either way.
            ws_->async_close(reason, [self](boost::system::error_code) {
                self->writing_ = false;
                if (!self->finished_) {
                    // The read loop normally reports the peer's answer first.
                    self->Finish(self->close_code_, self->close_reason_);
                }
            });
            return;
        }
        ws_->binary(true);
        ws_->async_write(boost::asio::buffer(current_.bytes),
                         [self](boost::system::error_code ec, std::size_t) {
                             self->writing_ = false;
                             // Stop may have run while the write was pending, for example after a
                             // read error; the client has had its notification.
                             if (self->finished_) {
                                 return;
                             }
                             if (ec) {
                                 if (self->close_requested_) {
                                     self->Finish(self->close_code_, self->close_reason_);
                                 } else {
                                     self->Fail(self->DescribeOpenError(ec));
                                 }
                                 return;
                             }
                             self->Pump();
                         });
    }

    // True when opening ends here: finished, timed out, closed by the owner, or failed.
    bool ConnectStopped(boost::system::error_code ec, const std::string& what) {
        if (finished_) {
            return true;
        }
        // Tested ahead of the close request and of ec: when the timer closed the socket, ec only
        // says that the step was interrupted.
        if (timed_out_ || ec == boost::beast::error::timeout ||
            ec == boost::asio::error::timed_out) {
            Fail(std::string(kTimedOut) + " (connecting to " + url_.HostHeader() + ")");
            return true;
        }
        // Close interrupts the pending step, so ec is usually set here too; testing it first would
        // turn a requested close into an error.
        if (close_requested_) {
            Finish(close_code_, close_reason_);
            return true;
        }
        if (ec) {
            Fail(what + ": " + ec.message());
            return true;
        }
        return false;
    }

    std::string DescribeOpenError(boost::system::error_code ec) const {
        namespace error = boost::asio::error;
        // Sorts errors into the three texts clients are told to expect: time-out, connection lost,
        // anything else. An end of stream, for example, gives the "closed unexpectedly" text with
        // the system's message in brackets.
        if (ec == boost::beast::error::timeout || ec == error::timed_out) {
            return std::string(kTimedOut) + " (nothing received from " + url_.HostHeader() + ")";
        }
        if (ec == error::eof || ec == error::connection_reset || ec == error::connection_aborted ||
            ec == error::broken_pipe || ec == error::not_connected || Kind::IsTruncation(ec)) {
            return std::string(kClosedUnexpectedly) + " (" + ec.message() + ")";
        }
        return "WebSocket error: " + ec.message();
    }

    void CloseSocket() {
        // The socket may be closed already, and a failure here changes nothing for the caller, so
        // the error is dropped.
        boost::system::error_code ignored;
        boost::beast::get_lowest_layer(*ws_).socket().close(ignored);
    }

    void Stop() {
        // Set before the cancellations, so the handlers they trigger return early and no second
        // outcome is reported.
        finished_ = true;
        shared_->state = Closed;
        queue_.clear();
        timer_.cancel();
        resolver_.cancel();
        CloseSocket();
    }

    void Fail(const std::string& error) {
        // Stopping first lets the handler see the state Closed. The handler may also destroy the
        // client: the running completion still holds the session.
        Stop();
        shared_->Failed(error);
    }

    void Finish(std::uint16_t code, const std::string& reason) {
        // Same order as in Fail, but this ending reaches on_close instead of on_error.
        Stop();
        shared_->Closed(code, reason);
    }

    http::Url url_;
    WebSocketOptions options_;
    std::shared_ptr<WebSocketClient::Shared> shared_;
    // Declared before ws_, which is built from it: members are initialized in declaration order,
    // and ws_ is destroyed before it.
    Kind kind_;
    boost::asio::ip::tcp::resolver resolver_;
    boost::asio::steady_timer timer_;
    std::unique_ptr<boost::beast::websocket::stream<Next>> ws_;
    boost::beast::flat_buffer buffer_;
    std::deque<Outgoing> queue_;
    Outgoing current_;
    std::uint16_t close_code_ = 1000;
    std::string close_reason_;
    // Means that the upgrade once succeeded; it stays true after the end, so use finished_ to ask
    // whether the session is over.
    bool connected_ = false;
    bool timed_out_ = false;
    bool close_requested_ = false;
    bool writing_ = false;
    bool finished_ = false;
};

}  // namespace diceboard::platform::websocket
