#pragma once

#include <map>
#include <memory>
#include <string>

#include "sdk/PMaxConfigItem.h"

namespace diceboard {

// What the plug-in last reported, kept for listeners set later.
struct ClientData {
    bool stuffTurn = false;
    std::string inviteCode;
    // By the decimal text of the configuration id.
    std::map<std::string, std::shared_ptr<PMaxConfigItem>> pMaxConfigItems;
    // The switch, or the invite code, arrived while no client listener was set.
    bool needCallStuffTurn = false;
    bool needCallInviteCode = false;
};

}  // namespace diceboard
