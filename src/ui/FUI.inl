#pragma once

#include <string>

#include "platform/uikit/InvalidCastError.h"

namespace diceboard {

template <class T>
std::shared_ptr<T> FUI::CastView(const std::shared_ptr<FUI>& view, std::string_view name) {
    if (!view) {
        return nullptr;
    }
    auto typed = std::dynamic_pointer_cast<T>(view);
    if (!typed) {
        throw platform::uikit::InvalidCastError("view \"" + std::string(name) +
                                                "\" is of another class");
    }
    return typed;
}

template <class T>
std::shared_ptr<T> Component::GetOwner() const {
    auto owner = _owner.lock();
    if (!owner) {
        return nullptr;
    }
    auto typed = std::dynamic_pointer_cast<T>(owner);
    if (!typed) {
        throw platform::uikit::InvalidCastError("component owner is of another class");
    }
    return typed;
}

}  // namespace diceboard
