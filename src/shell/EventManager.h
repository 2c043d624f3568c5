#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Delegate.h"
#include "shell/EventEnum.h"
#include "shell/ListenerKindError.h"
#include "shell/SingletonTemplate.h"
#include "shell/TypeNames.h"
#include "sproto/SprotoRecord.h"

namespace diceboard {

// The payload of a parameter list; Unlisted for a list that no event carries.
template <class... Args>
constexpr EventPayload PayloadOfArgs() {
    using List = std::tuple<Args...>;
    if constexpr (sizeof...(Args) == 0) {
        return EventPayload::None;
    } else if constexpr (std::is_same_v<List, std::tuple<int>>) {
        return EventPayload::Int;
    } else if constexpr (std::is_same_v<List, std::tuple<int, int>>) {
        return EventPayload::TwoInts;
    } else if constexpr (std::is_same_v<List, std::tuple<std::string>>) {
        return EventPayload::Text;
    } else if constexpr (std::is_same_v<List,
                                        std::tuple<std::shared_ptr<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO>>>) {
        return EventPayload::DiamondMultiple;
    } else if constexpr (std::is_same_v<List, std::tuple<std::shared_ptr<PLAYERINFO_SC_GOLD_DOUBLE_PROTO>>>) {
        return EventPayload::GoldDouble;
    } else if constexpr (std::is_same_v<List, std::tuple<std::shared_ptr<PLAYERINFO_SC_DIAMOND_BACK_PROTO>>>) {
        return EventPayload::DiamondBack;
    } else {
        return EventPayload::Unlisted;
    }
}

// Reached only when an event is used with a parameter list other than its payload; it
// is not constexpr, so such a use does not compile.
inline void EventUsedWithAnotherPayload() {}

// An EventEnum value written in the code, checked where it is written against the
// parameter list (Args) it is used with. A value only known at run time does not convert:
// pass its name (ToString) to the by-name operations, which check when they run.
template <class... Args>
class EventName {
  public:
    consteval EventName(EventEnum value) : value_(value) {  // NOLINT: converts on purpose
        if (PayloadOf(value) != PayloadOfArgs<Args...>()) {
            EventUsedWithAnotherPayload();
        }
    }
    constexpr EventEnum value() const { return value_; }

  private:
    EventEnum value_;
};

// A listener of server messages: takes the decoded message as the base record;
// the handler converts it to the class it registered for.
using ProtoListener = platform::Delegate<void(std::shared_ptr<sproto::SprotoRecord>)>;

// The event bus. Client events are keyed by name (an EventEnum value's name)
// and carry no, one or two arguments; server messages are keyed by protocol id.
// Every trigger calls the listeners at once, in registration order, over a
// copy of the list taken when it starts; a listener's failure is logged and
// the next one runs. Main thread only.
class EventManager : public SingletonTemplate<EventManager> {
    // A trigger's argument as its listeners take it: text literals as std::string.
    template <class T>
    using EventArg = std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> ||
                                            std::is_same_v<std::decay_t<T>, char*>,
                                        std::string, std::remove_cvref_t<T>>;

  public:
    // One registered client-event listener; its kind is its parameter list.
    class Listener {
      public:
        virtual ~Listener() = default;
        std::type_index kind() const { return kind_; }
        const std::string& kindName() const { return kindName_; }
        virtual bool Equals(const Listener& other) const = 0;

      protected:
        Listener(std::type_index kind, std::string kindName)
            : kind_(kind), kindName_(std::move(kindName)) {}

      private:
        std::type_index kind_;
        std::string kindName_;
    };

    // The listeners under one name, all of one kind; empty once the last was removed.
    struct EventEntry {
        std::vector<std::shared_ptr<const Listener>> listeners;
        bool empty() const { return listeners.empty(); }
        std::size_t size() const { return listeners.size(); }
    };

    using EventTable = std::map<std::string, EventEntry, std::less<>>;
    using ProtoTable = std::map<std::int64_t, std::vector<ProtoListener>>;
    // Maps a message class to its protocol id (0 when unknown); installed by
    // whoever owns the protocol id table.
    using ProtoIdLookup = std::function<std::int64_t(std::type_index)>;

    EventManager() = default;

    const EventTable& EventDic() const { return mEventDic; }
    const ProtoTable& ProtoDic() const { return mProtoDic; }

    // ---- client events -----------------------------------------------------

    // Appends the listener; throws ListenerKindError when the name holds
    // listeners of another kind (an empty entry accepts any kind).
    template <class... Args>
    void AddEventListener(std::string_view name, platform::Delegate<void(Args...)> listener) {
        static_assert(sizeof...(Args) <= 2, "event listeners take at most two arguments");
        AddListener(name, std::make_shared<TypedListener<Args...>>(std::move(listener)));
    }
    // Under an EventEnum value, the listener's kind is checked against the value's
    // payload when the call is compiled.
    template <class... Args>
    void AddEventListener(std::type_identity_t<EventName<Args...>> name,
                          platform::Delegate<void(Args...)> listener) {
        AddEventListener<Args...>(ToString(name.value()), std::move(listener));
    }

    // Takes out the last equal listener; throws ListenerKindError when the
    // name holds listeners of another kind. An unknown name does nothing.
    template <class... Args>
    void RemoveEventListener(std::string_view name, platform::Delegate<void(Args...)> listener) {
        static_assert(sizeof...(Args) <= 2, "event listeners take at most two arguments");
        RemoveListener(name, TypedListener<Args...>(std::move(listener)));
    }
    template <class... Args>
    void RemoveEventListener(std::type_identity_t<EventName<Args...>> name,
                             platform::Delegate<void(Args...)> listener) {
        RemoveEventListener<Args...>(ToString(name.value()), std::move(listener));
    }

    // Calls every listener of the name with the arguments. A listener of
    // another kind stops the trigger with ListenerKindError (those before it
    // have run). Text literals are passed as std::string.
    template <class... Args>
    void TriggerEvent(std::string_view name, const Args&... args) {
        static_assert(sizeof...(Args) <= 2, "events carry at most two arguments");
        using Kind = void(EventArg<Args>...);
        std::vector<std::shared_ptr<const Listener>> copy = Snapshot(name);
        for (const auto& listener : copy) {
            if (listener->kind() != std::type_index(typeid(Kind))) {
                ThrowTriggerMismatch(name, *listener, {KindTypeName<EventArg<Args>>()...});
            }
            const auto& typed = static_cast<const TypedListener<EventArg<Args>...>&>(*listener);
            Guarded([&] { typed.fn(EventArg<Args>(args)...); });
        }
    }
    template <class... Args>
    void TriggerEvent(std::type_identity_t<EventName<EventArg<Args>...>> name,
                      const Args&... args) {
        TriggerEvent<Args...>(ToString(name.value()), args...);
    }

    // ---- server messages ---------------------------------------------------

    void AddProtoListener(std::int64_t protoId, ProtoListener listener);
    void RemoveProtoListener(std::int64_t protoId, const ProtoListener& listener);

    // Keyed by the protocol id of message class T; a class without an id is
    // logged as an error and changes nothing.
    template <class T>
    void AddProtoListener(ProtoListener listener) {
        std::int64_t id = LookupProtoId(typeid(T));
        if (id == 0) {
            LogNoProtoId("AddProtoListener", KindTypeName<T>());
            return;
        }
        AddProtoListener(id, std::move(listener));
    }
    template <class T>
    void RemoveProtoListener(const ProtoListener& listener) {
        std::int64_t id = LookupProtoId(typeid(T));
        if (id == 0) {
            LogNoProtoId("RemoveProtoListener", KindTypeName<T>());
            return;
        }
        RemoveProtoListener(id, listener);
    }

    // True when the id has an entry, also an empty one.
    bool ContainsProtoListener(std::int64_t protoId) const;

    // Calls every listener of the id with the message, each guarded.
    void TriggerProto(std::int64_t protoId, std::shared_ptr<sproto::SprotoRecord> message);

    void SetProtoIdLookup(ProtoIdLookup lookup) { protoIdLookup_ = std::move(lookup); }

    // ---- whole bus ---------------------------------------------------------

    // Empties the protocol table, then the event table.
    void Dispose();

  private:

    template <class... Args>
    class TypedListener final : public Listener {
      public:
        explicit TypedListener(platform::Delegate<void(Args...)> f)
            : Listener(typeid(void(Args...)), KindName()), fn(std::move(f)) {}

        bool Equals(const Listener& other) const override {
            return other.kind() == kind() && static_cast<const TypedListener&>(other).fn == fn;
        }

        static std::string KindName() {
            std::string name = "void(";
            bool first = true;
            ((name += (first ? "" : ", ") + KindTypeName<Args>(), first = false), ...);
            return name + ")";
        }

        platform::Delegate<void(Args...)> fn;
    };

    void AddListener(std::string_view name, std::shared_ptr<const Listener> listener);
    void RemoveListener(std::string_view name, const Listener& listener);
    std::vector<std::shared_ptr<const Listener>> Snapshot(std::string_view name) const;
    [[noreturn]] static void ThrowTriggerMismatch(std::string_view name, const Listener& held,
                                                  std::vector<std::string> given);
    static void Guarded(const std::function<void()>& call);
    std::int64_t LookupProtoId(const std::type_info& type) const;
    static void LogNoProtoId(std::string_view operation, const std::string& className);

    EventTable mEventDic;
    ProtoTable mProtoDic;
    ProtoIdLookup protoIdLookup_;
};

}  // namespace diceboard
