/*
 * Checks how the event bus registers, calls and removes listeners, both for named events and for
 * messages keyed by a numeric id. Handlers append to one shared list of strings, so comparing that
 * list proves who ran, in which order and with which arguments. Kind mismatches on named events
 * surface as exceptions whose text is compared, while failures inside a listener are looked for in
 * a log capture. Most tests use a bus owned by the fixture, so listeners do not carry over from
 * one test to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Log.h"
#include "shell/EventManager.h"

namespace diceboard {
namespace {

using platform::Delegate;
using platform::LogCapture;
using platform::LogLevel;

// Stands in for a generated message class.
class FAKE_SC_PROTO final : public sproto::SprotoRecord {
  public:
    static constexpr std::string_view kTypeName = "FAKE_SC_PROTO";
    explicit FAKE_SC_PROTO(int v = 0) : value(v) {}
    // Encoding and decoding are stubs: the tests hand the object itself to the bus through a
    // shared_ptr, so no bytes are needed.
    std::size_t EncodedSize() const override { return 0; }
    std::size_t EncodeInPlace(std::span<std::uint8_t>) const override { return 0; }
    void decode() override {}
    std::string_view TypeName() const override { return kTypeName; }
    int value;
};
// Used as a template argument without being instantiated. The id lookup in the test by class
// answers 0 for it.
class UNKNOWN_SC_PROTO final : public sproto::SprotoRecord {
  public:
    static constexpr std::string_view kTypeName = "UNKNOWN_SC_PROTO";
    std::size_t EncodedSize() const override { return 0; }
    std::size_t EncodeInPlace(std::span<std::uint8_t>) const override { return 0; }
    void decode() override {}
    std::string_view TypeName() const override { return kTypeName; }
};

// A window or manager with handlers of every kind; records each call.
class Handler : public std::enable_shared_from_this<Handler> {
  public:
    // The log pointer is borrowed. It points at the fixture's list, which must outlive any call to
    // the handler.
    explicit Handler(std::string tag, std::vector<std::string>* log)
        : tag(std::move(tag)), log(log) {}
    void OnNone() { log->push_back(tag); }
    void OnInt(int v) { log->push_back(tag + ":" + std::to_string(v)); }
    void OnText(std::string v) { log->push_back(tag + ":" + v); }
    void OnTwo(int a, int b) {
        log->push_back(tag + ":" + std::to_string(a) + "," + std::to_string(b));
    }
    // Records itself before throwing, so a test can tell a listener that failed from one that was
    // not reached.
    void OnFail() {
        log->push_back(tag);
        throw std::runtime_error("handler " + tag + " failed");
    }
    // Logs -1 when the message is null or of another class, because dynamic_cast yields null in
    // both cases.
    void OnProto(std::shared_ptr<sproto::SprotoRecord> m) {
        auto* fake = dynamic_cast<FAKE_SC_PROTO*>(m.get());
        log->push_back(tag + ":" + std::to_string(fake ? fake->value : -1));
    }

    // These helpers build a new delegate on every call. Tests add with one and remove with
    // another, so removal has to compare delegates by content. A delegate does not keep its
    // handler alive, which is why tests hold the handler in a local shared_ptr.
    auto None() { return Delegate<void()>::Of<&Handler::OnNone>(this); }
    auto Int() { return Delegate<void(int)>::Of<&Handler::OnInt>(this); }
    auto Text() { return Delegate<void(std::string)>::Of<&Handler::OnText>(this); }
    auto Two() { return Delegate<void(int, int)>::Of<&Handler::OnTwo>(this); }
    auto Fail() { return Delegate<void()>::Of<&Handler::OnFail>(this); }
    auto Proto() { return ProtoListener::Of<&Handler::OnProto>(this); }

    std::string tag;
    std::vector<std::string>* log;
};

class EventManagerTest : public ::testing::Test {
  protected:
    std::shared_ptr<Handler> Make(const std::string& tag) {
        return std::make_shared<Handler>(tag, &calls);
    }
    // Turns the outcome into text: the message of a kind error, or "no error" if the function
    // returns normally, so a missing exception shows up as a plain text mismatch. Other exception
    // types pass through and fail the test.
    static std::string ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const ListenerKindError& e) {
            return e.what();
        }
        return "no error";
    }

    // GoogleTest builds a new fixture object for each test, so both the bus and the list start
    // empty.
    EventManager bus;
    std::vector<std::string> calls;
};

TEST_F(EventManagerTest, ListenersRunInRegistrationOrderWithTheirArguments) {
    auto a = Make("a");
    auto b = Make("b");
    bus.AddEventListener(EventEnum::OnUpdateGold, a->None());
    bus.AddEventListener(EventEnum::OnUpdateGold, b->None());
    bus.AddEventListener(EventEnum::OnShowGoldAni, a->Int());
    bus.AddEventListener(EventEnum::OnOpenView, b->Text());
    bus.AddEventListener(EventEnum::OnAddMoneyTips, a->Two());

    bus.TriggerEvent(EventEnum::OnUpdateGold);
    bus.TriggerEvent(EventEnum::OnShowGoldAni, 7);
    bus.TriggerEvent(EventEnum::OnOpenView, "LoginUI");  // a literal reaches a text listener
    // Triggers by text name what was registered by enum value; both lead to the same entry.
    bus.TriggerEvent<std::string>("OnOpenView", std::string("UIMain"));
    bus.TriggerEvent(EventEnum::OnAddMoneyTips, 1, 2);

    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a:7", "b:LoginUI", "b:UIMain", "a:1,2"}));
    EXPECT_TRUE(bus.EventDic().contains("OnOpenView"));  // keyed by the value's name
}

TEST_F(EventManagerTest, TriggeringUnknownOrEmptiedNamesDoesNothing) {
    auto a = Make("a");
    EXPECT_NO_THROW(bus.TriggerEvent("OnTaskList"));
    EXPECT_NO_THROW(bus.TriggerEvent("OnTaskList", 5));
    bus.AddEventListener("OnTaskList", a->None());
    // Removing the last listener empties the list but keeps its key, and the checks below depend
    // on that difference.
    bus.RemoveEventListener("OnTaskList", a->None());
    ASSERT_TRUE(bus.EventDic().contains("OnTaskList"));  // the entry stays, empty
    EXPECT_TRUE(bus.EventDic().at("OnTaskList").empty());
    EXPECT_NO_THROW(bus.TriggerEvent("OnTaskList", 1, 2));  // no kind check on nobody
    EXPECT_TRUE(calls.empty());
    // ... and then accepts a listener of another kind.
    EXPECT_NO_THROW(bus.AddEventListener("OnTaskList", a->Int()));
    bus.TriggerEvent("OnTaskList", 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3"}));
}

TEST_F(EventManagerTest, ListenerOfAnotherKindIsRefusedWithItsErrorText) {
    auto a = Make("a");
    bus.AddEventListener("OnOpenRun", a->None());
    // The listener already present fixes the kind of the entry: void() is needed, void(int) is
    // given.
    EXPECT_EQ(ErrorOf([&] { bus.AddEventListener("OnOpenRun", a->Int()); }),
              "try to add incorrect eventtype OnOpenRun. needed listener type is void(), given "
              "listener type is void(int).");
    // Still one listener, so the refused one was not stored before the exception was raised.
    EXPECT_EQ(bus.EventDic().at("OnOpenRun").size(), 1u);
    // Removal checks the kind too, and raises even though this text handler was not registered at
    // all.
    EXPECT_EQ(ErrorOf([&] { bus.RemoveEventListener("OnOpenRun", a->Text()); }),
              "try to remove incorrect eventtype OnOpenRun. needed listener type is void(), given "
              "listener type is void(string).");
    // Neither refusal damaged the entry: the first listener still runs, once.
    bus.TriggerEvent("OnOpenRun");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(EventManagerTest, TriggerWithOtherArgumentsRaisesBeforeCallingAnyone) {
    auto a = Make("a");
    auto b = Make("b");
    bus.AddEventListener(EventEnum::OnOpenView, a->Text());
    bus.AddEventListener(EventEnum::OnOpenView, b->Text());
    bus.AddEventListener(EventEnum::OnAddMoneyTips, a->Two());

    struct Case {
        std::function<void()> trigger;
        std::string error;
    };
    // The texts are compared character for character, spacing included. Their form depends on the
    // number of arguments: none names no types, one names p1, and two name both types in brackets.
    const Case cases[] = {
        {[&] { bus.TriggerEvent("OnOpenView"); },
         "triggerEvnet OnOpenView error : types of parameters are not match."},
        {[&] { bus.TriggerEvent("OnOpenView", 65); },
         "triggerEvnet OnOpenView error : types of parameters are not match. Needed type "
         "void(string), given p1 type int."},
        {[&] { bus.TriggerEvent("OnAddMoneyTips", 1, std::string("x")); },
         "triggerEvnet OnAddMoneyTips error : types of parameters are not match. Needed "
         "typevoid(int, int), given p1 p2 type [int], [typestring]."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf(c.trigger), c.error);
    }
    // Two text listeners were registered and neither ran, so the arguments are checked before the
    // first call and not listener by listener.
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, FailingListenerIsLoggedOnceAndTheOthersStillRun) {
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    bus.AddEventListener(EventEnum::OnNextTurn, a->None());
    // The failing listener stands in the middle, so that "a" shows the calls before it and "c" the
    // calls after it.
    bus.AddEventListener(EventEnum::OnNextTurn, b->Fail());
    bus.AddEventListener(EventEnum::OnNextTurn, c->None());
    LogCapture log;
    EXPECT_NO_THROW(bus.TriggerEvent(EventEnum::OnNextTurn));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    int errors = 0;
    for (const auto& line : log.Lines()) {
        // The comparison adds 1 for an error line and 0 for others. A total of 1 means the failure
        // was not reported again further up.
        errors += line.level == LogLevel::Error;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains("runtime_error: handler b failed"));
}

TEST_F(EventManagerTest, ChangesDuringATriggerApplyFromTheNextTrigger) {
    auto a = Make("a");
    auto late = Make("late");
    auto added = Make("added");
    auto remover = std::make_shared<Handler>("remover", &calls);
    // A listener that changes the list it is being called from: it removes one that is still to
    // come and appends a new one.
    struct Mutator : std::enable_shared_from_this<Mutator> {
        EventManager* bus;
        std::shared_ptr<Handler> late, added;
        bool done = false;
        void Run() {
            if (done) {
                return;
            }
            // Limits the change to the first trigger. A second run would register the added
            // handler again.
            done = true;
            bus->RemoveEventListener(EventEnum::OnBeginMove, late->None());
            bus->AddEventListener(EventEnum::OnBeginMove, added->None());
        }
    };
    auto m = std::make_shared<Mutator>();
    m->bus = &bus;
    m->late = late;
    m->added = added;
    bus.AddEventListener(EventEnum::OnBeginMove, a->None());
    bus.AddEventListener(EventEnum::OnBeginMove, Delegate<void()>::Of<&Mutator::Run>(m.get()));
    // Registered after the mutator, so it has not run yet when it is removed.
    bus.AddEventListener(EventEnum::OnBeginMove, late->None());

    bus.TriggerEvent(EventEnum::OnBeginMove);
    // "late" still runs and "added" does not, so a trigger works through the listeners as they
    // stood when it began.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));
    calls.clear();
    bus.TriggerEvent(EventEnum::OnBeginMove);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "added"}));
}

TEST_F(EventManagerTest, SameListenerTwiceRunsTwiceAndRemovalTakesTheLastOne) {
    auto a = Make("a");
    auto b = Make("b");
    bus.AddEventListener(EventEnum::OnSelectGrid, a->Int());
    bus.AddEventListener(EventEnum::OnSelectGrid, b->Int());
    bus.AddEventListener(EventEnum::OnSelectGrid, a->Int());
    bus.TriggerEvent(EventEnum::OnSelectGrid, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    calls.clear();
    // The list is a, b, a. Taking out the first match would leave b, a and log "b:2" before "a:2";
    // the expected order shows that the last match goes.
    bus.RemoveEventListener(EventEnum::OnSelectGrid, a->Int());
    bus.TriggerEvent(EventEnum::OnSelectGrid, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2"}));
    calls.clear();
    // Equal means same object and method: another object's handler is not removed.
    bus.RemoveEventListener(EventEnum::OnSelectGrid, Make("a")->Int());
    bus.TriggerEvent(EventEnum::OnSelectGrid, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3", "b:3"}));
}

TEST_F(EventManagerTest, ProtoListenersGetTheMessageAndTheirEntryOutlivesThem) {
    auto a = Make("a");
    auto b = Make("b");
    bus.AddProtoListener(2001, a->Proto());
    bus.AddProtoListener(2001, b->Proto());
    // The temporary shared_ptr dies at the end of this statement, so the entry already has no
    // target when the message is triggered.
    bus.AddProtoListener(2001, Make("dead")->Proto());  // target gone: skipped with a warning
    LogCapture log;
    bus.TriggerProto(2001, std::make_shared<FAKE_SC_PROTO>(42));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:42", "b:42"}));
    EXPECT_TRUE(log.Contains("destroyed"));

    EXPECT_FALSE(bus.ContainsProtoListener(1003));
    bus.RemoveProtoListener(2001, a->Proto());
    bus.RemoveProtoListener(2001, b->Proto());
    bus.RemoveProtoListener(1003, a->Proto());  // absent id: nothing
    EXPECT_FALSE(bus.ContainsProtoListener(1003));
    // Three entries were added and two removed, which leaves the one with the dead target. An
    // empty delegate does not match it, hence the size of 1 below.
    bus.RemoveProtoListener(2001, ProtoListener());
    ASSERT_EQ(bus.ProtoDic().at(2001).size(), 1u);
    bus.AddProtoListener(2002, a->Proto());
    bus.RemoveProtoListener(2002, a->Proto());
    EXPECT_TRUE(bus.ContainsProtoListener(2002));  // empty, still present
    calls.clear();
    // An id with an empty list is triggered without error, just like an emptied event name.
    bus.TriggerProto(2002, std::make_shared<FAKE_SC_PROTO>(1));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, FailingProtoListenerIsLoggedAndTheNextRuns) {
    auto a = Make("a");
    struct Thrower : std::enable_shared_from_this<Thrower> {
        void On(std::shared_ptr<sproto::SprotoRecord>) { throw std::logic_error("bad message"); }
    };
    auto t = std::make_shared<Thrower>();
    // The throwing listener goes first, so "a:5" can appear only if the loop continues after the
    // exception.
    bus.AddProtoListener(3000, ProtoListener::Of<&Thrower::On>(t.get()));
    bus.AddProtoListener(3000, a->Proto());
    LogCapture log;
    EXPECT_NO_THROW(bus.TriggerProto(3000, std::make_shared<FAKE_SC_PROTO>(5)));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:5"}));
    EXPECT_TRUE(log.Contains("logic_error: bad message"));
}

TEST_F(EventManagerTest, ProtoListenerByClassUsesTheIdTableAndRefusesUnknownClasses) {
    // Listeners registered by class need this lookup to find their numeric id. It answers 2501 for
    // the fake message and 0 for other classes, which the bus treats as having no id.
    bus.SetProtoIdLookup([](std::type_index t) -> std::int64_t {
        return t == std::type_index(typeid(FAKE_SC_PROTO)) ? 2501 : 0;
    });
    auto a = Make("a");
    bus.AddProtoListener<FAKE_SC_PROTO>(a->Proto());
    EXPECT_TRUE(bus.ContainsProtoListener(2501));
    bus.TriggerProto(2501, std::make_shared<FAKE_SC_PROTO>(9));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:9"}));

    LogCapture log;
    // A class without an id is reported in the log and not by an exception, for adding as well as
    // removing.
    bus.AddProtoListener<UNKNOWN_SC_PROTO>(a->Proto());
    bus.RemoveProtoListener<UNKNOWN_SC_PROTO>(a->Proto());
    EXPECT_TRUE(
        log.Contains("EventManager.AddProtoListener Error: [UNKNOWN_SC_PROTO] has no proto id"));
    EXPECT_TRUE(
        log.Contains("EventManager.RemoveProtoListener Error: [UNKNOWN_SC_PROTO] has no proto id"));
    // The 0 from the lookup was not used as a key, so the refused listener is not stored under it.
    EXPECT_FALSE(bus.ContainsProtoListener(0));
    bus.RemoveProtoListener<FAKE_SC_PROTO>(a->Proto());
    EXPECT_TRUE(bus.ProtoDic().at(2501).empty());
}

TEST_F(EventManagerTest, DisposeDropsEveryListenerAndLaterRemovalsDoNothing) {
    auto a = Make("a");
    bus.AddEventListener(EventEnum::OnUpdateDiam, a->None());
    bus.AddProtoListener(2001, a->Proto());
    bus.Dispose();
    EXPECT_TRUE(bus.EventDic().empty());
    EXPECT_TRUE(bus.ProtoDic().empty());
    // The handler is of another kind than the one registered earlier. It raises nothing here
    // because Dispose removed the entry, leaving no kind to compare with.
    EXPECT_NO_THROW(bus.RemoveEventListener("OnUpdateDiam", a->Int()));
    EXPECT_NO_THROW(bus.RemoveProtoListener(2001, a->Proto()));
    bus.TriggerEvent(EventEnum::OnUpdateDiam);
    bus.TriggerProto(2001, std::make_shared<FAKE_SC_PROTO>());
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(bus.ContainsProtoListener(2001));
}

TEST(EventEnumTest, NamesAndValuesMatch) {
    EXPECT_EQ(ToString(EventEnum::OnAddMoneyTips), "OnAddMoneyTips");
    // Fixed numbers pin the order of the enum: a value inserted before one of these would shift it
    // and fail the test.
    EXPECT_EQ(static_cast<int>(EventEnum::OnKORVAN_DICE_UPDATA), 11);
    EXPECT_EQ(static_cast<int>(EventEnum::OnOpenRun), 18);
    EXPECT_EQ(static_cast<int>(EventEnum::OnOpenView), 65);
    EXPECT_EQ(ToString(EventEnum::OnOpenPuzzle), "OnOpenPuzzle");
    EXPECT_EQ(static_cast<int>(EventEnum::OnOpenPuzzle), kEventEnumCount - 1);
    // Walks the values from 0 to the count and converts each to its name and back, which would
    // fail on a gap or on two values sharing a name.
    for (int i = 0; i < kEventEnumCount; ++i) {
        auto value = static_cast<EventEnum>(i);
        EXPECT_EQ(ParseEventEnum(ToString(value)), value) << i;
    }
    // The first number past the end has an empty name, and an unknown name parses to no value;
    // neither throws.
    EXPECT_EQ(ToString(static_cast<EventEnum>(kEventEnumCount)), "");
    EXPECT_EQ(ParseEventEnum("OnNothing"), std::nullopt);
}

// Both calls must yield the same address, so code that fetches the instance separately shares one
// set of listeners.
TEST(EventManagerInstanceTest, InstanceIsOneObjectForTheProcess) {
    EXPECT_EQ(&EventManager::Instance(), &EventManager::Instance());
}

}  // namespace
}  // namespace diceboard
