#pragma once

#include <any>

#include "platform/core/Delegate.h"

namespace diceboard {

enum class OperateState { None = 0, Handle = 1, Remove = 2 };

enum class Repeat { Continue = 0, Exit = 1 };

using DelayCallback = platform::Delegate<void(std::any)>;
using DelayCallbackRepeat = platform::Delegate<Repeat(std::any)>;

// One pending call of the delayed-call scheduler: a plain callback or a
// repeating one (exactly one of the two is set).
struct DelayMsgHandler {
    OperateState state = OperateState::None;
    DelayCallback callback;
    DelayCallbackRepeat callbackRepeat;
    std::any msgArg;
    int delayframe = 1;
    int maxframe = 1;
    bool isNeedCheckTarget = true;
};

}  // namespace diceboard
