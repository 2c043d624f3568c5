#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace diceboard::platform::plugin {

// The Java types a static call of the plug-in takes and gives back.
enum class JavaType { Void, Boolean, Int, Long, Float, String };

// One argument: a Java boolean, int or String.
using JavaArg = std::variant<bool, std::int32_t, std::string>;

// A result: nothing (void), boolean, long, float or String.
using JavaResult = std::variant<std::monostate, bool, std::int64_t, float, std::string>;

JavaType TypeOf(const JavaArg& arg);
JavaType TypeOf(const JavaResult& result);

// The JNI method descriptor of a call with these arguments and this result,
// for example "(Ljava/lang/String;IZ)V".
std::string JniSignature(std::span<const JavaArg> args, JavaType result);

}  // namespace diceboard::platform::plugin
