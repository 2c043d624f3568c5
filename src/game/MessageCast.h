#pragma once

#include <memory>
#include <string>

#include "platform/uikit/InvalidCastError.h"
#include "sproto/SprotoRecord.h"

namespace diceboard {

// A server message as the class its handler was registered for. Another class throws
// InvalidCastError, which the event bus logs; the handler then stores nothing.
template <class T>
std::shared_ptr<T> MessageAs(const std::shared_ptr<sproto::SprotoRecord>& message) {
    auto typed = std::dynamic_pointer_cast<T>(message);
    if (typed == nullptr) {
        throw platform::uikit::InvalidCastError(
            std::string(message ? message->TypeName() : "null") + " is not " +
            std::string(T::kTypeName));
    }
    return typed;
}

}  // namespace diceboard
