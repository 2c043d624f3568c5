/*
 * Gives the event bus a callback that reaches the protocol table only when invoked.
 */
#include "net/ProtocolLookup.h"

#include "messages/Protocols.h"
#include "shell/EventManager.h"

namespace diceboard {

void InstallProtocolLookup() {
    EventManager::Instance().SetProtoIdLookup(
        [](std::type_index type) { return Protocols::Instance().GetProtoId(type); });
}

}  // namespace diceboard
