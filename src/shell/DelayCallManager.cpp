/*
 * Runs callbacks after a number of Update passes. Adding wraps the callback in a handler and
 * appends it to one list; Update counts each handler down, runs those that are due and then erases
 * the finished ones. Removal only sets the handler's state to Remove, so the list keeps its
 * positions while Update walks it. The component is enabled when a call is added and disabled once
 * Update finds the list empty.
 */
#include "shell/DelayCallManager.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"

namespace diceboard {

using platform::Log;

// The static pointer is weak, so it does not keep the component alive. After the component is
// destroyed, the next call builds a new node with an empty list; calls pending on the old one are
// not carried over.
DelayCallManager& DelayCallManager::Instance() {
    static std::weak_ptr<DelayCallManager> instance;
    auto current = instance.lock();
    if (current == nullptr || current->IsDestroyed()) {
        auto node = platform::scene::Node::Create("DelayCallManager");
        current = node->AddComponent<DelayCallManager>();
        current->set_enabled(false);  // nothing pending yet
        node->DontDestroyOnLoad();
        instance = current;
    }
    return *current;
}

void DelayCallManager::AddDelay(DelayCallback callback, std::any msgArg, int delayFrame,
                                bool isSameFunctionCallOnce, bool isSameFunctionChangeArg,
                                bool isResetDelay) {
    // A handler with neither callback set would be taken for a repeating one in Run, so an empty
    // callback is refused here.
    if (!callback) {
        Log::Error("You can not add a null Delay Callback , check your args!");
        return;
    }
    auto handler = std::make_shared<DelayMsgHandler>();
    handler->callback = std::move(callback);
    handler->msgArg = std::move(msgArg);
    Add(std::move(handler), delayFrame, isSameFunctionCallOnce, isSameFunctionChangeArg,
        isResetDelay);
}

void DelayCallManager::AddDelayRepeat(DelayCallbackRepeat callbackRepeat, std::any msgArg,
                                      int delayFrame, bool isSameFunctionCallOnce,
                                      bool isSameFunctionChangeArg, bool isResetDelay) {
    if (!callbackRepeat) {
        Log::Error("You can not add a null Delay Callback , check your args!");
        return;
    }
    auto handler = std::make_shared<DelayMsgHandler>();
    handler->callbackRepeat = std::move(callbackRepeat);
    handler->msgArg = std::move(msgArg);
    Add(std::move(handler), delayFrame, isSameFunctionCallOnce, isSameFunctionChangeArg,
        isResetDelay);
}

// A plain callback never equals a repeating one, so call-once replaces entries of the same sort
// only.
bool DelayCallManager::SameCallback(const DelayMsgHandler& a, const DelayMsgHandler& b) const {
    if (a.callback && b.callback) {
        return a.callback == b.callback;
    }
    if (a.callbackRepeat && b.callbackRepeat) {
        return a.callbackRepeat == b.callbackRepeat;
    }
    return false;
}

void DelayCallManager::Add(std::shared_ptr<DelayMsgHandler> handler, int delayFrame,
                           bool isSameFunctionCallOnce, bool isSameFunctionChangeArg,
                           bool isResetDelay) {
    // Zero and negative delays become 1, the next pass that reaches the handler. A delay of 3
    // counts 3 to 2, then 2 to 1, and runs on the third pass.
    int frames = std::max(1, delayFrame);
    handler->delayframe = frames;
    handler->maxframe = frames;
    // Call-once replaces the first live match and appends the new handler at the end. With reset
    // off, only the remaining count is inherited: if 2 frames are left and the new delay is 10,
    // the call runs on the second pass, and a repeating one then runs every 10.
    if (isSameFunctionCallOnce) {
        for (auto& pending : handlers_) {
            if (pending->state != OperateState::Remove && SameCallback(*pending, *handler)) {
                pending->state = OperateState::Remove;
                if (!isSameFunctionChangeArg) {
                    handler->msgArg = pending->msgArg;
                }
                if (!isResetDelay) {
                    handler->delayframe = pending->delayframe;
                }
                break;
            }
        }
    }
    handler->state = OperateState::None;
    handlers_.push_back(std::move(handler));
    set_enabled(true);
}

// The handler stays in the list until the end of the next Update, but a marked one is no longer
// run.
void DelayCallManager::RemoveDelay(const DelayCallback& callback) {
    for (auto& pending : handlers_) {
        if (pending->callback && pending->callback == callback) {
            pending->state = OperateState::Remove;
        }
    }
}

void DelayCallManager::RemoveDelayRepeat(const DelayCallbackRepeat& callbackRepeat) {
    for (auto& pending : handlers_) {
        if (pending->callbackRepeat && pending->callbackRepeat == callbackRepeat) {
            pending->state = OperateState::Remove;
        }
    }
}

void DelayCallManager::Run(DelayMsgHandler& handler) {
    // Handle marks the call as running, so a removal made inside the callback shows up as a
    // changed state afterwards.
    handler.state = OperateState::Handle;
    // The count is restored before the call, so a repeating callback with maxframe 3 runs on every
    // third pass.
    handler.delayframe = handler.maxframe;
    bool alive = handler.callback ? handler.callback.IsAlive() : handler.callbackRepeat.IsAlive();
    // With the check on, a call whose delegate is no longer alive is dropped without being run.
    if (handler.isNeedCheckTarget && !alive) {
        handler.state = OperateState::Remove;
        return;
    }
    try {
        if (handler.callback) {
            handler.callback(handler.msgArg);
            handler.state = OperateState::Remove;
        } else {
            Repeat answer = handler.callbackRepeat(handler.msgArg);
            // A call removed from inside its own callback stays removed.
            if (handler.state == OperateState::Handle) {
                handler.state =
                    answer == Repeat::Continue ? OperateState::None : OperateState::Remove;
            }
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("CallBack Exception : ") + e.what());
        handler.state = OperateState::Remove;
    } catch (...) {
        Log::Error("CallBack Exception : unknown exception");
        handler.state = OperateState::Remove;
    }
}

void DelayCallManager::Update() {
    // Calls added by a callback wait for the next frame.
    std::size_t count = handlers_.size();
    // The second bound matters when a callback empties the list, as OnApplicationQuit does.
    for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
        // This copy keeps the handler alive if its callback makes the list reallocate or clears
        // it.
        std::shared_ptr<DelayMsgHandler> handler = handlers_[i];
        if (handler->state != OperateState::None) {
            continue;
        }
        if (handler->delayframe > 1) {
            --handler->delayframe;
            continue;
        }
        Run(*handler);
    }
    std::erase_if(handlers_, [](const auto& h) { return h->state == OperateState::Remove; });
    if (handlers_.empty()) {
        set_enabled(false);
    }
}

void DelayCallManager::OnApplicationQuit() {
    handlers_.clear();
}

// Adding the same callback again while it is pending restarts the countdown with the new delay but
// keeps the earlier argument.
void SimpleDelayCall::AddDelay(DelayCallback callback, std::any args, int delayFrame) {
    DelayCallManager::Instance().AddDelay(std::move(callback), std::move(args), delayFrame, true,
                                          false, true);
}

}  // namespace diceboard
