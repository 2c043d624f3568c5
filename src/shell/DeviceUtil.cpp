/*
 * Reads the device's identifier and model from the platform's Application object on each call,
 * without caching them.
 */
#include "shell/DeviceUtil.h"

#include "platform/app/Application.h"

namespace diceboard {

std::string DeviceUtil::DeviceIdentifier() {
    return platform::app::Application::Instance().deviceUniqueIdentifier();
}

std::string DeviceUtil::DeviceModel() {
    return platform::app::Application::Instance().deviceModel();
}

}  // namespace diceboard
