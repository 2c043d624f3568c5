// The server's side of the cash-out orders, as far as the client asks for them.
#include "BoardGame.h"
#include "messages/ORDER.h"
#include "net/Frame.h"

namespace diceboard::devserver {

BoardGame::Frames BoardGame::ActiveOrderInfo() const {
    // No activity order has been placed here: nothing runs, nothing is queued.
    ORDER_SC_ACTIVE_INFO_PROTO info;
    info.set_status(0);
    info.set_expire(0);
    info.set_queue(0);
    info.set_video(0);
    info.set_video_ask(0);
    info.set_expire_status(0);
    info.set_ask_day(0);
    return {PackSproto(info)};
}

}  // namespace diceboard::devserver
