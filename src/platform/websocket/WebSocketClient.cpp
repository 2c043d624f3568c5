/*
 * Gives the application a connection object whose real work happens in a session chosen by URL
 * scheme. Client and session share a Shared block: the session writes the state and reports events
 * there, and the block passes them to the client's handlers while its owner pointer is set.
 * Connect creates the session, Send and Close forward to it, and outcomes known without a session
 * are posted to the event loop.
 */
#include "platform/websocket/WebSocketClient.h"

#include <boost/asio/post.hpp>
#include <exception>

#include "platform/app/IoAsio.h"
#include "platform/core/Log.h"
#include "platform/websocket/WebSocketSession.h"

namespace diceboard::platform::websocket {

namespace {

// Copies the handler first: it may destroy the client that holds it.
template <class Fn, class... Args>
void Run(const char* what, const Fn& handler, Args&&... args) {
    if (!handler) {
        return;
    }
    Fn copy = handler;
    // An exception derived from std::exception stops here and is logged, so it does not unwind
    // into the event loop that delivered the event.
    try {
        copy(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        Log::Errorf("WebSocket {0} handler failed: {1}", what, e.what());
    }
}

}  // namespace

void WebSocketClient::Shared::Opened() {
    if (owner != nullptr) {
        Run("open", owner->on_open);
    }
}

void WebSocketClient::Shared::Closed(std::uint16_t code, const std::string& reason) {
    if (owner != nullptr) {
        Run("close", owner->on_close, code, reason);
    }
}

void WebSocketClient::Shared::Failed(const std::string& error) {
    if (owner != nullptr) {
        Run("error", owner->on_error, error);
    }
}

void WebSocketClient::Shared::Binary(std::span<const std::uint8_t> bytes) {
    if (owner != nullptr) {
        Run("message", owner->on_binary, bytes);
    }
}

void WebSocketClient::Shared::Text(const std::string& text) {
    if (owner != nullptr) {
        Run("text message", owner->on_text, text);
    }
}

WebSocketClient::WebSocketClient(std::string url, WebSocketOptions options)
    : url_(std::move(url)), options_(std::move(options)), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

WebSocketClient::~WebSocketClient() {
    // Cleared before Abandon, so nothing the session reports from now on reaches the destroyed
    // client. The session holds its own reference to the shared block.
    shared_->owner = nullptr;
    if (session_) {
        session_->Abandon();
    }
}

void WebSocketClient::Connect() {
    // The state check also refuses a client that was closed before it ever connected, when there
    // is no session to test for.
    if (session_ || shared_->state != Connecting) {
        Log::Warningf("WebSocket {0}: Connect() on a client already used", url_);
        return;
    }
    std::optional<http::Url> url = http::Url::Parse(url_);
    std::string error;
    if (!url || (url->scheme != "ws" && url->scheme != "wss")) {
        error = "invalid WebSocket URL: " + url_;
    } else {
        try {
            session_ = url->Secure() ? MakeTlsSession(*url, options_, shared_)
                                     : MakePlainSession(*url, options_, shared_);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (!session_) {
        shared_->state = Closed;
        // Posted so that on_error does not run inside Connect. The lambda holds the shared block
        // rather than the client, which may be gone by then.
        boost::asio::post(app::AsioContext(), [shared = shared_, error] { shared->Failed(error); });
        return;
    }
    session_->Start();
}

void WebSocketClient::Send(std::vector<std::uint8_t> bytes) {
    if (session_) {
        session_->Send(std::move(bytes));
    }
}

void WebSocketClient::Close(std::uint16_t code, std::string reason) {
    if (shared_->state == Closed) {
        return;
    }
    // The session sets the state and reports the close itself, once its pending step completes.
    if (session_) {
        session_->Close(code, std::move(reason));
        return;
    }
    // Never connected: nothing to shut down, but the owner still hears of the close.
    shared_->state = Closed;
    boost::asio::post(app::AsioContext(), [shared = shared_, code, reason = std::move(reason)] {
        shared->Closed(code, reason);
    });
}

ReadyState WebSocketClient::State() const {
    return shared_->state;
}

}  // namespace diceboard::platform::websocket
