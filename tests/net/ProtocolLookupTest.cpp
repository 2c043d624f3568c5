/*
 * Registers a listener by message class and checks that it fires for that class's numeric id, then
 * stays silent after removal. The lookup is installed before the first class-keyed registration.
 */
#include <gtest/gtest.h>

#include "messages/FRAME.h"
#include "messages/LOGIN.h"
#include "net/ProtocolLookup.h"
#include "shell/EventManager.h"

namespace diceboard {
namespace {

// shared_from_this needs an owning shared_ptr, so the test creates this with make_shared.
class Counter : public std::enable_shared_from_this<Counter> {
  public:
    void OnMessage(std::shared_ptr<sproto::SprotoRecord>) { ++calls; }
    int calls = 0;
};

TEST(ProtocolLookup, ListenersKeyedByClassReachTheirId) {
    InstallProtocolLookup();
    auto counter = std::make_shared<Counter>();
    auto listener = ProtoListener::Of<&Counter::OnMessage>(counter.get());
    EventManager& bus = EventManager::Instance();
    bus.AddProtoListener<FRAME_SC_HEART_BEAT_PROTO>(listener);
    EXPECT_TRUE(bus.ContainsProtoListener(2001));
    bus.TriggerProto(2001, std::make_shared<FRAME_SC_HEART_BEAT_PROTO>());
    EXPECT_EQ(counter->calls, 1);
    bus.RemoveProtoListener<FRAME_SC_HEART_BEAT_PROTO>(listener);
    bus.TriggerProto(2001, std::make_shared<FRAME_SC_HEART_BEAT_PROTO>());
    // Still 1: the second trigger found no listener.
    EXPECT_EQ(counter->calls, 1);
    bus.Dispose();
}

}  // namespace
}  // namespace diceboard
