#pragma once

namespace diceboard {

// The plug-in started.
struct InitSuccessResult {};

}  // namespace diceboard
