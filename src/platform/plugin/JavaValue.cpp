/*
 * Maps the alternatives of the argument and result variants to Java types and builds JNI method
 * descriptors from them. TypeOf goes by the variant's index, so the order of alternatives in
 * JavaArg and JavaResult must stay in step with the case numbers here.
 */
#include "platform/plugin/JavaValue.h"

namespace diceboard::platform::plugin {
namespace {

const char* Descriptor(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return "V";
        case JavaType::Boolean:
            return "Z";
        case JavaType::Int:
            return "I";
        case JavaType::Long:
            return "J";
        case JavaType::Float:
            return "F";
        case JavaType::String:
            return "Ljava/lang/String;";
    }
    return "V";
}

}  // namespace

JavaType TypeOf(const JavaArg& arg) {
    switch (arg.index()) {
        case 0:
            return JavaType::Boolean;
        case 1:
            return JavaType::Int;
        default:
            return JavaType::String;
    }
}

JavaType TypeOf(const JavaResult& result) {
    switch (result.index()) {
        case 1:
            return JavaType::Boolean;
        case 2:
            return JavaType::Long;
        case 3:
            return JavaType::Float;
        case 4:
            return JavaType::String;
        // Index 0, the monostate, means void.
        default:
            return JavaType::Void;
    }
}

// An int and a string with a boolean result give "(ILjava/lang/String;)Z"; no arguments and no
// result give "()V".
std::string JniSignature(std::span<const JavaArg> args, JavaType result) {
    std::string signature = "(";
    for (const JavaArg& arg : args) {
        signature += Descriptor(TypeOf(arg));
    }
    signature += ")";
    signature += Descriptor(result);
    return signature;
}

}  // namespace diceboard::platform::plugin
