#pragma once

#include <functional>
#include <string>

#include "sdk/VostrelCallbacks.h"
#include "sdk/VostrelClientListener.h"

namespace diceboard {

// The game's client listener: the remote switch becomes the login flag the
// update scene waits for (1 on, 2 off, also stored under "loginFlag"); the
// invite code and the phone's language and country codes go to the stored
// settings.
class MyVostrelClientListener final : public VostrelClientListener {
  public:
    // Stored, never called.
    InitSuccessCallback loginCall;

    // Where the update scene's login flag is written; the update scene points
    // it at its flag. Without it only the stored "loginFlag" changes.
    static inline std::function<void(int)> setLoginFlag;

    void onStuffTurnChanged(bool isOpen) override;
    void onInviteCode(const std::string& inviteCode) override;

    // An invite code as the log shows it: its first four bytes (whole characters), and
    // nothing of a code of eight bytes or fewer. An account
    // made before the installation had a login identity of its own is the prefix and
    // this code, so the whole code is never written to the log.
    static std::string Masked(const std::string& inviteCode);
};

}  // namespace diceboard
