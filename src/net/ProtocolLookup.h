#pragma once

namespace diceboard {

// Lets the event bus key listeners by message class (AddProtoListener<T>): the
// bus sits below the protocol table, so the table is handed to it at start-up.
void InstallProtocolLookup();

}  // namespace diceboard
