#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace diceboard {

// The readable name of a type as the compiler knows it ("diceboard::UIMain").
std::string DemangleTypeName(const std::type_info& type);

// The name without its namespaces ("UIMain").
std::string ShortTypeName(const std::type_info& type);

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// The name used in the event bus's error texts: records give their schema
// name, common argument types a short one.
template <class T>
std::string KindTypeName() {
    using U = std::remove_cvref_t<T>;
    if constexpr (requires { U::kTypeName; }) {
        return std::string(U::kTypeName);
    } else if constexpr (IsSharedPtr<U>::value) {
        return KindTypeName<typename U::element_type>();
    } else if constexpr (std::is_same_v<U, std::string>) {
        return "string";
    } else if constexpr (std::is_same_v<U, std::int32_t>) {
        return "int";
    } else if constexpr (std::is_same_v<U, std::int64_t>) {
        return "long";
    } else if constexpr (std::is_same_v<U, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<U, float>) {
        return "float";
    } else if constexpr (std::is_same_v<U, double>) {
        return "double";
    } else {
        return DemangleTypeName(typeid(U));
    }
}

}  // namespace diceboard
