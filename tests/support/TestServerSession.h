/*
 * Serves one accepted connection from first byte to last, with blocking calls on the calling
 * thread. ServeHttp reads requests in a loop, checks that they name a loopback host, then answers
 * from the route table or hands an upgrade to RunScript, which plays the script over the same
 * stream. Routes, script, counters and kept messages sit in the shared State and are touched here
 * under its mutex, while buffers and parsers belong to the connection. Returning from ServeHttp
 * means that the connection is finished, and the caller then closes the socket.
 */
#pragma once

// Internal to the test server: HTTP and the WebSocket script over any
// blocking stream. Included by one translation unit per stream kind.
#include <algorithm>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <cctype>
#include <exception>
#include <optional>
#include <sstream>
#include <string>

#include "common/Hex.h"
#include "support/TestServerState.h"

namespace diceboard::testing {

std::vector<std::pair<std::string, std::string>> ParseForm(std::string_view body);

namespace session {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;

// Reads until the peer goes or the server is stopped.
template <class Stream>
void Hold(Stream& stream) {
    char scratch[512];
    boost::system::error_code ec;
    // The bytes are discarded, so only an error (end of stream, or the socket closed from
    // elsewhere) ends the loop.
    while (!ec) {
        stream.read_some(boost::asio::buffer(scratch), ec);
    }
}

// `stream` carries the data and `socket` is the TCP socket beneath it; over plain TCP both are the
// same object. Each return ends the connection, since after an upgrade there is no way back to
// HTTP.
template <class Stream>
void RunScript(TestServer::State& state, ServerConnection& connection, Stream& stream,
               boost::asio::ip::tcp::socket& socket, http::request<http::string_body> upgrade) {
    std::shared_ptr<const WsScript> script;
    {
        // Only the pointer is copied under the lock. This connection keeps its script alive and
        // unchanged even when state.script is set to another one meanwhile.
        std::lock_guard lock(state.mutex);
        script = state.script;
    }
    if (script->StallsHandshake()) {
        Hold(stream);
        return;
    }
    websocket::stream<Stream&> ws(stream);
    ws.read_message_max(state.options.message_limit);
    boost::system::error_code ec;
    ws.accept(upgrade, ec);
    if (ec) {
        state.Fail("WebSocket upgrade failed: " + ec.message());
        return;
    }
    {
        std::lock_guard lock(state.mutex);
        ++state.ws_connections;
    }
    // Counts the end on every path out of the function from here on. A stalled or failed handshake
    // returns earlier and so appears in neither ws_connections nor ended.
    struct Ended {
        TestServer::State& state;
        ~Ended() {
            std::lock_guard lock(state.mutex);
            ++state.ended;
        }
    } ended{state};
    beast::flat_buffer buffer;
    // One client message: binary bytes, or nullopt (and a failure) otherwise.
    auto read = [&](const std::string& waiting_for) -> std::optional<ByteString> {
        // ws.read appends to the buffer, so without this the previous message's bytes would come
        // before the new ones.
        buffer.clear();
        ws.read(buffer, ec);
        if (ec) {
            // An empty `waiting_for` marks the reads after the last step, where the client going
            // away is the normal end and no failure.
            if (!waiting_for.empty()) {
                state.Fail("connection ended (" + ec.message() + ") while expecting " +
                           waiting_for);
            }
            return std::nullopt;
        }
        connection.Received(state.Now());
        auto data = buffer.data();
        const auto* begin = static_cast<const std::uint8_t*>(data.data());
        ByteString bytes(begin, begin + data.size());
        if (ws.got_text()) {
            // What was expected first: the message itself may be cut from a log line.
            state.Fail("a text message where binary was expected: '" +
                       std::string(bytes.begin(), bytes.end()) + "'");
            // Empty bytes rather than nullopt: the failure is noted, but the connection goes on.
            return ByteString{};
        }
        std::lock_guard lock(state.mutex);
        if (state.keep_messages && state.options.keep_records) {
            state.messages.push_back(bytes);
        }
        return bytes;
    };
    auto write = [&](const ByteString& bytes, bool text) {
        // The text or binary choice stays set on the stream, so it is made anew for each message.
        ws.text(text);
        ws.write(boost::asio::buffer(bytes), ec);
        return !ec;
    };

    for (const WsScript::Step& step : script->Steps()) {
        using Kind = WsScript::Step::Kind;
        switch (step.kind) {
            case Kind::Expect: {
                std::string what = step.matches ? step.text : ToHex(step.bytes);
                std::optional<ByteString> got = read(what);
                if (!got) {
                    return;
                }
                // Stays false when the predicate throws, so that case records two failures: the
                // exception and the unmet expectation. A mismatch doesn't stop the script; the
                // next step still runs.
                bool ok = false;
                try {
                    ok = step.matches ? step.matches(*got) : *got == step.bytes;
                } catch (const std::exception& e) {
                    state.Fail("expectation " + what + " threw: " + e.what());
                }
                if (!ok) {
                    state.Fail("expected " + what + ", got " + ToHex(*got));
                }
                break;
            }
            case Kind::Send:
                if (!write(step.bytes, false)) {
                    return;
                }
                break;
            case Kind::SendText:
                if (!write(ByteString(step.text.begin(), step.text.end()), true)) {
                    return;
                }
                break;
            case Kind::SendRaw:
                // Goes to the stream below `ws`, which adds no frame header. The earlier ws.write
                // calls have already returned, so these bytes can't land in the middle of a frame.
                boost::asio::write(stream, boost::asio::buffer(step.bytes), ec);
                if (ec) {
                    return;
                }
                break;
            case Kind::Drop:
                connection.Close(socket);
                return;
            case Kind::Freeze:
                // Reads beneath `ws`, so frames are never parsed and no pong goes out.
                Hold(stream);
                return;
            case Kind::Close: {
                websocket::close_reason reason(step.code);
                // A close frame has room for 123 bytes of reason after its two-byte code. A text
                // of 200 bytes is cut to its first 123 instead of overflowing the fixed-size
                // string.
                reason.reason.assign(step.text.data(),
                                     std::min(step.text.size(), reason.reason.max_size()));
                ws.close(reason, ec);
                return;
            }
        }
    }
    // Reading goes on even without an answerer: it is within these reads that Beast answers pings
    // and the client's close frame.
    for (;;) {
        std::optional<ByteString> got = read("");
        if (!got) {
            return;
        }
        if (script->Answer()) {
            std::vector<ByteString> replies;
            try {
                replies = script->Answer()(*got);
            } catch (const std::exception& e) {
                state.Fail(std::string("answerer threw: ") + e.what());
            }
            for (const ByteString& reply : replies) {
                if (!write(reply, false)) {
                    return;
                }
            }
            // Asked on the thread that just ran the answerer, and only after its replies are
            // written, so the client can still receive them before the cut.
            if (WsScript::TakeDropAfterAnswer()) {
                connection.Close(socket);
                return;
            }
        }
    }
}

inline std::string_view View(beast::string_view text) {
    return {text.data(), text.size()};
}

// Answers 403 and ends the connection: the request named this server by a name that is
// not its own, or came from a page that is not its own.
template <class Stream>
void Refuse(TestServer::State& state, Stream& stream,
            const http::request<http::string_body>& message, const std::string& why) {
    state.Log("refused " + std::string(message.method_string()) + " " +
              std::string(message.target()) + ": " + why);
    http::response<http::string_body> response;
    response.version(message.version());
    response.result(http::status::forbidden);
    response.set(http::field::content_type, "text/plain");
    response.keep_alive(false);
    response.body() = "forbidden: " + why + "\n";
    response.prepare_payload();
    boost::system::error_code ec;
    http::write(stream, response, ec);
}

// A reply written by hand, piece by piece, then the connection ends.
template <class Stream>
void WriteFramed(Stream& stream, unsigned version, const TestHttpReply& reply) {
    using Framing = TestHttpReply::Framing;
    // Beast gives the version as one number: 11 becomes "HTTP/1.1".
    std::string head = "HTTP/" + std::to_string(version / 10) + "." +
                       std::to_string(version % 10) + " " + std::to_string(reply.status) +
                       " OK\r\nContent-Type: " + reply.content_type + "\r\nConnection: close\r\n";
    if (reply.framing == Framing::Chunked) {
        head += "Transfer-Encoding: chunked\r\n";
    } else if (reply.framing == Framing::Length) {
        // A body of 10 bytes and 3 copies of a 4-byte filler declare 22, unless `declared_length`
        // replaces the sum.
        head += "Content-Length: " +
                std::to_string(reply.declared_length.value_or(
                    reply.body.size() + reply.filler.size() * reply.filler_count)) +
                "\r\n";
    }
    head += "\r\n";
    // A chunk is its size in hex, CRLF, the data, CRLF: 26 bytes go out after "1a". An empty piece
    // stays empty, because a chunk of size 0 would end the body early.
    auto framed = [&](const std::string& piece) {
        if (reply.framing != Framing::Chunked || piece.empty()) {
            return piece;
        }
        std::ostringstream size;
        size << std::hex << piece.size();
        return size.str() + "\r\n" + piece + "\r\n";
    };
    boost::system::error_code ec;
    boost::asio::write(stream, boost::asio::buffer(head + framed(reply.body)), ec);
    // Framed once and written again for each copy, so memory use doesn't grow with `filler_count`.
    const std::string filler = framed(reply.filler);
    for (std::uint64_t i = 0; i < reply.filler_count && !ec && !filler.empty(); ++i) {
        boost::asio::write(stream, boost::asio::buffer(filler), ec);
    }
    if (!ec && reply.framing == Framing::Chunked) {
        boost::asio::write(stream, boost::asio::buffer(std::string_view("0\r\n\r\n")), ec);
    }
}

template <class Stream>
void ServeHttp(TestServer::State& state, ServerConnection& connection, Stream& stream,
               boost::asio::ip::tcp::socket& socket) {
    const std::uint16_t default_port = state.tls == TestServer::Tls::None ? 80 : 443;
    // Outlives the loop because a read may take in the start of the next request. The parser, by
    // contrast, handles a single message and is made anew each time.
    beast::flat_buffer buffer;
    for (;;) {
        http::request_parser<http::string_body> parser;
        parser.body_limit(state.options.message_limit);
        boost::system::error_code ec;
        http::read(stream, buffer, parser, ec);
        // Covers a client that closed between requests as well as a malformed request or a body
        // over the limit; all end the connection without a reply.
        if (ec) {
            return;
        }
        connection.Received(state.Now());
        http::request<http::string_body> message = parser.release();
        const auto host = message.find(http::field::host);
        // Checked before anything is recorded or run, so a refused request reaches neither a
        // handler nor the script.
        if (host == message.end() ||
            !LoopbackAuthority(View(host->value()), state.port, default_port)) {
            Refuse(state, stream, message, "not a loopback host name");
            return;
        }
        if (websocket::is_upgrade(message)) {
            const auto origin = message.find(http::field::origin);
            if (!LoopbackOrigin(
                    origin == message.end() ? std::string_view() : View(origin->value()),
                    origin != message.end(), state.port)) {
                Refuse(state, stream, message, "not a loopback origin");
                return;
            }
            RunScript(state, connection, stream, socket, std::move(message));
            return;
        }
        TestHttpRequest request;
        request.method = std::string(message.method_string());
        request.target = std::string(message.target());
        // "/a?x=1" gives "/a"; without a '?' find returns npos and the whole target is taken.
        request.path = request.target.substr(0, request.target.find('?'));
        for (const auto& field : message) {
            std::string name(field.name_string());
            for (char& c : name) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            request.headers.emplace_back(std::move(name), std::string(field.value()));
        }
        request.body = message.body();
        // A prefix test, so that a parameter such as "; charset=utf-8" may follow.
        if (request.Header("content-type").starts_with("application/x-www-form-urlencoded")) {
            request.form = ParseForm(request.body);
        }
        state.Record(request);
        TestHttpHandler handler;
        {
            // The handler is copied out and called after the lock is released, so a slow one
            // doesn't hold up other connections and it may itself call functions that take this
            // mutex.
            std::lock_guard lock(state.mutex);
            auto found = state.routes.find({request.method, request.path});
            if (found != state.routes.end()) {
                handler = found->second;
            }
        }
        TestHttpReply reply{404, "no route for " + request.method + " " + request.path};
        if (handler) {
            try {
                reply = handler(request);
            } catch (const std::exception& e) {
                state.Fail("route " + request.method + " " + request.path + " threw: " + e.what());
                reply = TestHttpReply{500, e.what()};
            }
        }
        if (reply.no_reply) {
            Hold(stream);
            return;
        }
        // Beast's string response always declares the true body length, so every other framing is
        // written by hand, and the connection ends after it.
        if (reply.framing != TestHttpReply::Framing::Length || reply.filler_count != 0 ||
            reply.declared_length) {
            WriteFramed(stream, message.version(), reply);
            return;
        }
        http::response<http::string_body> response;
        response.version(message.version());
        response.result(static_cast<unsigned>(reply.status));
        response.set(http::field::content_type, reply.content_type);
        response.keep_alive(message.keep_alive());
        response.body() = std::move(reply.body);
        // Sets Content-Length from the body, so it must come after the body is assigned.
        response.prepare_payload();
        http::write(stream, response, ec);
        if (ec || !message.keep_alive()) {
            return;
        }
    }
}

}  // namespace session

}  // namespace diceboard::testing
