#pragma once

#include <functional>

#include "sdk/InitFailedResult.h"
#include "sdk/InitSuccessResult.h"

namespace diceboard {

// The start-up result callbacks of the bridge; either may be empty.
using InitSuccessCallback = std::function<void(const InitSuccessResult&)>;
using InitFailedCallback = std::function<void(const InitFailedResult&)>;

}  // namespace diceboard
