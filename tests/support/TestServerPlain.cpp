// The test server over plain TCP; TLS has its own translation unit.
#include "support/TestServerSession.h"

namespace diceboard::testing {

void ServePlain(TestServer::State& state, ServerConnection& connection,
                boost::asio::ip::tcp::socket socket) {
    session::ServeHttp(state, connection, socket, socket);
    connection.Close(socket);
}

}  // namespace diceboard::testing
