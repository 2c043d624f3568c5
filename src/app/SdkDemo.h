#pragma once

#include <string>

#include "app/Boot.h"

namespace diceboard::app {

// The SDK test screen instead of the game: a scene of its own whose buttons call the SDK
// bridge with fixed test values and log what comes back. Only the identity, the data
// directory and the SDK substitute's switch of the options apply.
inline constexpr const char* kSdkDemoScene = "SDKDemo";

// Empty when the options are usable for the test screen (the SDK switch setting), else
// one message naming the option.
std::string CheckSdkDemoOptions(const BootOptions& options);

// Applies those options, registers the scene and loads it. False (logged) when the SDK
// switch setting is not readable.
bool BootSdkDemo(const BootOptions& options);

}  // namespace diceboard::app
