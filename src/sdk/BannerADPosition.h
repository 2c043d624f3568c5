#pragma once

namespace diceboard {

// Passed to the plug-in as its integer value.
enum class BannerADPosition { bottomCenter = 1, topCenter = 2 };

}  // namespace diceboard
