// The test server over TLS.
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "support/TestServerSession.h"

namespace diceboard::testing {

void ServeTls(TestServer::State& state, ServerConnection& connection,
              boost::asio::ip::tcp::socket socket) {
    boost::asio::ssl::stream<boost::asio::ip::tcp::socket> tls(std::move(socket), *state.ssl);
    boost::system::error_code ec;
    tls.handshake(boost::asio::ssl::stream_base::server, ec);
    // A client that rejects the certificate ends here; that is its test's point.
    if (!ec) {
        session::ServeHttp(state, connection, tls, tls.next_layer());
    }
    connection.Close(tls.next_layer());
}

}  // namespace diceboard::testing
