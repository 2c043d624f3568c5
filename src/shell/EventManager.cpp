/*
 * Delivers client events by name and server messages by protocol id, each from its own table. The
 * templates in the header wrap typed listeners and check their kinds, while the functions here
 * store, find and remove them. A trigger works on a copy of the list and calls each listener
 * through Guarded, so listeners may add or remove others while it runs.
 */
#include "shell/EventManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace diceboard {

using platform::Log;

void EventManager::AddListener(std::string_view name, std::shared_ptr<const Listener> listener) {
    auto it = mEventDic.find(name);
    if (it == mEventDic.end()) {
        it = mEventDic.emplace(std::string(name), EventEntry{}).first;
    }
    EventEntry& entry = it->second;
    // The first listener stands for the whole entry, since this check keeps every entry to one
    // kind. A mismatch throws before the list is changed.
    if (!entry.empty() && entry.listeners.front()->kind() != listener->kind()) {
        throw ListenerKindError(fmt::format(
            "try to add incorrect eventtype {0}. needed listener type is {1}, given listener type "
            "is {2}.",
            name, entry.listeners.front()->kindName(), listener->kindName()));
    }
    entry.listeners.push_back(std::move(listener));
}

void EventManager::RemoveListener(std::string_view name, const Listener& listener) {
    auto it = mEventDic.find(name);
    if (it == mEventDic.end()) {
        return;
    }
    EventEntry& entry = it->second;
    if (!entry.empty() && entry.listeners.front()->kind() != listener.kind()) {
        throw ListenerKindError(fmt::format(
            "try to remove incorrect eventtype {0}. needed listener type is {1}, given listener "
            "type is {2}.",
            name, entry.listeners.front()->kindName(), listener.kindName()));
    }
    auto& list = entry.listeners;
    // The search runs from the back, so of two equal listeners the later one goes and the earlier
    // keeps its place. The emptied entry stays in the table and accepts any kind again.
    for (auto rit = list.rbegin(); rit != list.rend(); ++rit) {
        if ((*rit)->Equals(listener)) {
            // A reverse iterator's base is one place past its element. For a match at index 1,
            // base() is index 2 and std::next(rit).base() is index 1, the one to erase.
            list.erase(std::next(rit).base());
            break;
        }
    }
}

// The copied pointers keep the listeners alive. One removed during a trigger is still called in
// that round, and one added waits for the next trigger.
std::vector<std::shared_ptr<const EventManager::Listener>> EventManager::Snapshot(
    std::string_view name) const {
    auto it = mEventDic.find(name);
    if (it == mEventDic.end()) {
        return {};
    }
    return it->second.listeners;
}

void EventManager::ThrowTriggerMismatch(std::string_view name, const Listener& held,
                                        std::vector<std::string> given) {
    switch (given.size()) {
        case 0:
            throw ListenerKindError(
                fmt::format("triggerEvnet {0} error : types of parameters are not match.", name));
        case 1:
            throw ListenerKindError(fmt::format(
                "triggerEvnet {0} error : types of parameters are not match. Needed type {1}, "
                "given p1 type {2}.",
                name, held.kindName(), given[0]));
        // Reads two entries of given; TriggerEvent's limit of two arguments guarantees that they
        // exist.
        default:
            throw ListenerKindError(fmt::format(
                "triggerEvnet {0} error : types of parameters are not match. Needed type{1}, "
                "given p1 p2 type [{2}], [type{3}].",
                name, held.kindName(), given[0], given[1]));
    }
}

// Covers only the listener's own call. TriggerEvent throws a kind mismatch outside it, so that
// error reaches the caller, unless the trigger was itself made inside a listener, where the outer
// guard logs it.
void EventManager::Guarded(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Errorf("{}: {}", DemangleTypeName(typeid(e)), e.what());
    } catch (...) {
        Log::Error("unknown exception thrown by an event listener");
    }
}

// Duplicates are kept, so a listener added twice is called twice per message and needs two
// removals.
void EventManager::AddProtoListener(std::int64_t protoId, ProtoListener listener) {
    mProtoDic[protoId].push_back(std::move(listener));
}

void EventManager::RemoveProtoListener(std::int64_t protoId, const ProtoListener& listener) {
    auto it = mProtoDic.find(protoId);
    if (it == mProtoDic.end()) {
        return;
    }
    auto& list = it->second;
    for (auto rit = list.rbegin(); rit != list.rend(); ++rit) {
        if (*rit == listener) {
            list.erase(std::next(rit).base());
            break;
        }
    }
}

bool EventManager::ContainsProtoListener(std::int64_t protoId) const {
    return mProtoDic.contains(protoId);
}

void EventManager::TriggerProto(std::int64_t protoId,
                                std::shared_ptr<sproto::SprotoRecord> message) {
    auto it = mProtoDic.find(protoId);
    if (it == mProtoDic.end() || it->second.empty()) {
        return;
    }
    // Iterating the copy stays valid when a listener changes the list for this id.
    std::vector<ProtoListener> copy = it->second;
    for (const ProtoListener& listener : copy) {
        Guarded([&] { listener(message); });
    }
}

// Gives 0 when no lookup is installed; the typed add and remove then log an error and change
// nothing.
std::int64_t EventManager::LookupProtoId(const std::type_info& type) const {
    return protoIdLookup_ ? protoIdLookup_(std::type_index(type)) : 0;
}

void EventManager::LogNoProtoId(std::string_view operation, const std::string& className) {
    Log::Errorf("EventManager.{} Error: [{}] has no proto id", operation, className);
}

// The installed id lookup is kept, so typed proto listeners can be added again afterwards.
void EventManager::Dispose() {
    mProtoDic.clear();
    mEventDic.clear();
}

}  // namespace diceboard
