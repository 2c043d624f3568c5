/*
 * Receives the on/off switch and the invite code, either live or replayed from
 * VostrelCallbackManager's cache.
 */
#pragma once

#include <string>

namespace diceboard {

class VostrelClientListener {
  public:
    virtual ~VostrelClientListener() = default;
    virtual void onStuffTurnChanged(bool isOpen) = 0;
    virtual void onInviteCode(const std::string& inviteCode) = 0;
};

}  // namespace diceboard
