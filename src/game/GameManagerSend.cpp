// The members of the game manager that need the connection.
#include "game/GameManager.h"

#include "net/WebSocket.h"
#include "sproto/SprotoRecord.h"

namespace diceboard {

void GameManager::SendData(const sproto::SprotoRecord& message) {
    // Without a connection nothing is sent; one that is not open drops it itself.
    if (socket != nullptr) {
        socket->SendProto(message);
    }
}

}  // namespace diceboard
