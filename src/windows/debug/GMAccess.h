#pragma once

namespace diceboard {

// Who may use the debug tools: the chosen server entry's "is_gm" read as an integer is 1.
// The console, the debug panel's entry and its advert skip hand out free rewards, so each
// asks here at the moment it acts; an entry without "is_gm", or with a value that is not
// an integer, allows nothing.
class GMAccess {
  public:
    GMAccess() = delete;

    static bool IsGm();
};

}  // namespace diceboard
