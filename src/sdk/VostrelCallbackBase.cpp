/*
 * Keeps one receiver component alive across scenes and turns error lines of the log into reports
 * to the plug-in. Awake claims the shared weak pointer and adds the log observer; OnDestroy and
 * the destructor take the observer away again.
 */
#include "sdk/VostrelCallbackBase.h"

#include "platform/scene/Node.h"
#include "sdk/VostrelApiAndroid2Game.h"
#include "sdk/VostrelSDK.h"

namespace diceboard {

using platform::Log;
using platform::LogLevel;

std::shared_ptr<VostrelCallbackBase> VostrelCallbackBase::instance() {
    auto live = instance_.lock();
    // Someone may still hold a reference to a destroyed component, so a successful lock alone does
    // not prove that the receiver is usable.
    if (live && live->IsDestroyed()) {
        return nullptr;
    }
    return live;
}

void VostrelCallbackBase::initCallback() {
    auto component = VostrelApiAndroid2Game::getCallbackComponent();
    auto current = instance();
    // If an earlier receiver kept its place, the current instance differs from the component just
    // made, and the warning names the earlier one's node.
    if (current != component && current) {
        auto node = current->node();
        Log::Warningf(
            "[VostrelCallbackManager] a receiver component already sits on the node \"{}\"; "
            "remove it from the scene",
            node ? node->name() : std::string());
    }
}

VostrelCallbackBase::~VostrelCallbackBase() {
    // Repeats the cleanup for a component freed without OnDestroy; after OnDestroy it does
    // nothing, since the id is already 0.
    Unsubscribe();
}

void VostrelCallbackBase::Awake() {
    if (instance() == nullptr) {
        instance_ = std::static_pointer_cast<VostrelCallbackBase>(shared_from_this());
        if (auto n = node()) {
            n->DontDestroyOnLoad();
        }
    } else {
        // A second receiver removes itself (with the node made for it).
        if (auto n = node()) {
            n->Destroy();
        }
        return;
    }
    // The hook captures a bare this, so it must be removed before the object goes away. A
    // duplicate returns above and never adds one.
    logHook_ = Log::AddObserver([this](LogLevel level, std::string_view text) {
        VostrelLogType type = level == LogLevel::Error     ? VostrelLogType::Error
                              : level == LogLevel::Warning ? VostrelLogType::Warning
                                                           : VostrelLogType::Log;
        if (type == VostrelLogType::Error) {
            // The platform log carries no stack traces.
            onLogReceivedCallback(std::string(text), std::string(), type);
        }
    });
}

void VostrelCallbackBase::OnDestroy() {
    Unsubscribe();
    // Only the registered receiver clears the pointer; a duplicate being destroyed must leave the
    // live one in place.
    if (instance_.lock().get() == this) {
        instance_.reset();
    }
}

void VostrelCallbackBase::Unsubscribe() {
    // Once RemoveObserver returns no log call is still inside the hook.
    if (logHook_ != 0) {
        Log::RemoveObserver(logHook_);
        logHook_ = 0;
    }
}

void VostrelCallbackBase::onLogReceivedCallback(const std::string& condition,
                                                const std::string& stackTrace,
                                                VostrelLogType type) {
    VostrelSDK* sdk = VostrelSDK::Instance();
    if (sdk == nullptr) {
        return;
    }
    const char* prefix = nullptr;
    const char* title = nullptr;
    if (type == VostrelLogType::Error) {
        prefix = "ERROR: ";
        title = "ERROR";
    } else if (type == VostrelLogType::Exception) {
        prefix = "EXCEPTION: ";
        title = "EXCEPTION";
    } else {
        return;
    }
    // With condition "disk full" and an empty trace the text is "ERROR: disk full", a line break,
    // then "|->EndReportError".
    std::string message = prefix + condition + "\n" + stackTrace + "|->EndReportError";
    try {
        sdk->reportError(message, title);
    } catch (...) {
        // Nowhere to tell: logging here would come straight back to this hook.
    }
}

}  // namespace diceboard
