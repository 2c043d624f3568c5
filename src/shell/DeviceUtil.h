#pragma once

#include <string>

namespace diceboard {

// The device's identity as the platform reports it (set from the executable's flags).
class DeviceUtil {
  public:
    DeviceUtil() = delete;

    // Sent as "imei".
    static std::string DeviceIdentifier();
    // Sent as "model".
    static std::string DeviceModel();
};

}  // namespace diceboard
