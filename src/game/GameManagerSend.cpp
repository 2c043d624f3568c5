// The members of the game manager that need the connection.
#include "game/GameManager.h"

#include <set>
#include <string>

#include "messages/ACTIVE.h"
#include "net/WebSocket.h"
#include "platform/core/Log.h"
#include "sproto/SprotoRecord.h"

namespace diceboard {

namespace {

// The message classes dropped for want of an open connection since the last message
// that went out; each is logged once. Main thread only.
std::set<std::string, std::less<>>& UnsentClasses() {
    static std::set<std::string, std::less<>> classes;
    return classes;
}

}  // namespace

bool GameManager::SendData(const sproto::SprotoRecord& message) {
    // Its previews name no request; sent past the flow, one would reach the wrong window.
    if (dynamic_cast<const ACTIVE_CS_EXPECT_MONEY_PROTO*>(&message) != nullptr) {
        platform::Log::Errorf("[GameManager] {} goes out only through the reward flow; not sent",
                              message.TypeName());
        return false;
    }
    return SendNow(message);
}

bool GameManager::SendData(const ACTIVE_CS_EXPECT_MONEY_PROTO& message, ExpectMoneyKey /*key*/) {
    return SendNow(message);
}

bool GameManager::SendNow(const sproto::SprotoRecord& message) {
    auto& unsent = UnsentClasses();
    if (socket != nullptr && socket->state() == WebSocket::Open) {
        unsent.clear();  // up again: a later outage is told anew
        socket->SendProto(message);
        return true;
    }
    // Without an open connection nothing is sent. Told once per message class, so a
    // screen that keeps asking does not fill the log.
    if (unsent.emplace(message.TypeName()).second) {
        platform::Log::Warningf("[GameManager] no open connection: {} not sent",
                                message.TypeName());
    }
    return false;
}

}  // namespace diceboard
