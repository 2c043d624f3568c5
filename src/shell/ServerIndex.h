#pragma once

#include <string>

namespace diceboard {

// The names of the two entries of the "servers" table that a run may use. The update
// scene fills them from the server configuration; the login window sets both to the
// server key it receives.
class ServerIndex {
  public:
    ServerIndex() = delete;

    inline static std::string Release;
    inline static std::string Preview;
};

}  // namespace diceboard
