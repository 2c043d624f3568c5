#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/uikit/InvalidCastError.h"
#include "platform/uikit/ObjectKind.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIObject.h"

// What the generated views use to bind their fields; a kind that does not fit throws
// InvalidCastError with the view and the name in the message.
namespace diceboard::views {

// The view object as the view's root kind (or a specialisation of it).
template <class T>
std::shared_ptr<T> BindRoot(const std::shared_ptr<platform::uikit::UIObject>& go,
                            std::string_view view) {
    auto typed = go->TryAs<T>();
    if (!typed) {
        throw platform::uikit::InvalidCastError(
            std::string(view) + ": the view object \"" + go->resourceURL() + "\" is a " +
            std::string(platform::uikit::ObjectKindName(go->kind())) +
            ", not of the view's root kind");
    }
    return typed;
}

// The component's first child of the name as T; nullptr when there is none.
template <class T>
std::shared_ptr<T> BindChild(const platform::uikit::UIComponent& com, std::string_view name,
                             std::string_view view) {
    std::shared_ptr<platform::uikit::UIObject> child = com.GetChild(name);
    if (!child) {
        return nullptr;
    }
    auto typed = child->TryAs<T>();
    if (!typed) {
        throw platform::uikit::InvalidCastError(
            std::string(view) + ": child \"" + std::string(name) + "\" is a " +
            std::string(platform::uikit::ObjectKindName(child->kind())) +
            ", not of the field's kind");
    }
    return typed;
}

}  // namespace diceboard::views
