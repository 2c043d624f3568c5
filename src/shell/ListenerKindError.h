#pragma once

#include <stdexcept>
#include <string>

namespace diceboard {

// A listener whose parameter list does not match the kind already held under
// its event name, or a trigger whose arguments do not match a listener. The
// only error the event bus raises to its caller.
class ListenerKindError : public std::runtime_error {
  public:
    explicit ListenerKindError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace diceboard
