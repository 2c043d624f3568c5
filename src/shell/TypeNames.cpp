/*
 * Turns compiler type information into readable names; the short form is cut from the demangled
 * one.
 */
#include "shell/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace diceboard {

std::string DemangleTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status != 0 || name == nullptr) {
        return type.name();
    }
    return name.get();
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangleTypeName(type);
    // Cut at the last "::" outside template brackets.
    int depth = 0;
    // Stays 0 without a namespace, returning the whole name. "a::Box<b::C>" gives "Box<b::C>".
    std::size_t cut = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            cut = i + 2;
            ++i;
        }
    }
    return full.substr(cut);
}

}  // namespace diceboard
