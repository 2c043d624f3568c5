// The server's side of the cash-out orders. An order runs from the player's side
// (status 0: balance and videos) through the server's stages 1 to 4, each on a clock;
// a stage whose time is up is done (expire status 2) and the client's up-order request
// moves the order to the next one; after the last stage the order is paid out and its
// amount is on offer again. Balances are taken when an order is placed; every granted
// video counts toward the orders still on the player's side. The payout
// account and the postal address are kept but never written to the log.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "BoardGame.h"
#include "messages/ACTIVE.h"
#include "messages/ORDER.h"
#include "net/Frame.h"

namespace diceboard::devserver {
namespace {

// The type picks the record in OrderOf and the message in SendOrder; a type other than 3 or 4 is
// handled as a regular order in both.
constexpr int kRegular = 0;
constexpr int kCashTen = 3;
constexpr int kPhonePuzzle = 4;

// stageSeconds is indexed with status - 1, so it needs an entry for each status from 1 up to this
// one.
constexpr int kLastStage = 4;
// Both values lie outside 1 to 4, so ServerStage is false for them: no clock runs and SendOrder
// reports an expire of 0.
constexpr int kCashTenOffered = 8;
constexpr int kCashTenSent = 9;

template <class Message>
void Add(BoardGame::Frames& out, const Message& message) {
    out.push_back(PackSproto(message));
}

// Guards the stageSeconds lookups: a status of 0 would turn into a huge index after the
// subtraction and the cast.
bool ServerStage(int status) {
    return status >= 1 && status <= kLastStage;
}

// Why a phone-prize address cannot be used, or "" when it can: every part filled and a
// style of the four.
std::string AddressProblem(const std::string& text, int& style) {
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object and is refused by the next test.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return "not an address record";
    }
    for (const char* part : {"firstName", "lastName", "streetAddress", "email", "phone"}) {
        const auto found = json.find(part);
        // The order matters: the iterator is read only when the part exists, and get<std::string>
        // would throw on a value of another type.
        if (found == json.end() || !found->is_string() || found->get<std::string>().empty()) {
            // Only the part's name goes into the reason, because PuzzleOut logs it and the address
            // itself must stay out of the log.
            return std::string("no ") + part;
        }
    }
    const auto found = json.find("style");
    if (found == json.end() || !found->is_number_integer() || found->get<int>() < 0 ||
        found->get<int>() > 3) {
        return "no phone style";
    }
    // Written only once every check has passed, so a refused address leaves the caller's value as
    // it was.
    style = found->get<int>();
    return {};
}

}  // namespace

// The cash-ten and puzzle orders have one fixed record each, so mold and money are ignored for
// them and the result is never null. A regular order is null until OrderGet has created it. The
// pointer leads into state_.orders, so changes through it are lasting.
OrderRecord* BoardGame::OrderOf(int mold, int money, int type) {
    auto& orders = state_.orders;
    if (type == kCashTen) {
        return &orders.active;
    }
    if (type == kPhonePuzzle) {
        return &orders.puzzle;
    }
    auto found = orders.regular.find({mold, money});
    return found == orders.regular.end() ? nullptr : &found->second;
}

// No timer ends a stage here; the clock is compared when a request asks for it. Only expireStatus
// changes, while the move to the next stage is left to OrderUp. A stage of 60 seconds started at
// 1000 is done from 1060 on, that second included.
void BoardGame::Advance(OrderRecord& order) const {
    if (!ServerStage(order.status) || order.expireStatus != 0) {
        return;
    }
    const int seconds = orderRules_.stageSeconds[static_cast<std::size_t>(order.status - 1)];
    if (clock_() >= order.stageStart + seconds) {
        order.expireStatus = 2;
    }
}

// expireStatus has to be cleared along with the status: Advance skips an order whose value is not
// 0, and a leftover 2 would let OrderUp pass the new stage at once.
void BoardGame::StartStage(OrderRecord& order, int status) const {
    order.status = status;
    order.expireStatus = 0;
    order.stageStart = clock_();
}

// Reports the record as it stands and does not check the clock, so a caller that wants a finished
// stage to show runs Advance first.
void BoardGame::SendOrder(Frames& out, const OrderRecord& order, int type) const {
    int expire = 0;
    if (ServerStage(order.status) && order.expireStatus == 0) {
        const int seconds = orderRules_.stageSeconds[static_cast<std::size_t>(order.status - 1)];
        // What is left of the stage: started at 1000 with 60 seconds, at clock 1045 it is 15,
        // which then goes through the clock's RealSeconds.
        expire = clock_.RealSeconds(order.stageStart + seconds - clock_());
    }
    const int queue = order.status == 3 ? orderRules_.queue : 0;
    // The three messages are separate types with the same setters, so one generic lambda keeps
    // their common fields alike.
    auto fill = [&](auto& record) {
        record.set_status(order.status);
        record.set_expire(expire);
        record.set_queue(queue);
        record.set_video(order.video);
        record.set_video_ask(order.videoAsk);
        record.set_expire_status(order.expireStatus);
        record.set_ask_day(order.askDay);
    };
    if (type == kCashTen) {
        ORDER_SC_ACTIVE_PROTO summary;
        summary.set_status(order.status);
        summary.set_active_money(order.money);
        Add(out, summary);
        ORDER_SC_ACTIVE_INFO_PROTO info;
        fill(info);
        info.set_address(state_.orders.activeAccount);
        Add(out, info);
    } else if (type == kPhonePuzzle) {
        ORDER_SC_PUZZLE_PROTO puzzle;
        fill(puzzle);
        puzzle.set_puzzle(state_.puzzle);
        puzzle.set_puzzle_ask(rules_.maxPuzzle);
        Add(out, puzzle);
    } else {
        ORDER_SC_GET_PROTO get;
        fill(get);
        get.set_mold(order.mold);
        get.set_money(order.money);
        Add(out, get);
    }
}

// One video counts for every regular order still at status 0, not just for one, and stops at the
// order's videoAsk: orders at 3 of 5 and 5 of 5 become 4 of 5 and 5 of 5.
void BoardGame::CountOrderVideo() {
    for (auto& [key, order] : state_.orders.regular) {
        if (order.status == 0 && order.video < order.videoAsk) {
            ++order.video;
        }
    }
}

BoardGame::Frames BoardGame::OrderList(int mold) {
    if (mold != 1 && mold != 2) {
        log_("order list of balance " + std::to_string(mold) + " refused");
        return {};
    }
    ORDER_SC_LIST_PROTO list;
    list.set_mold(mold);
    std::vector<ORDER_SC_PAGE_LIST> rows;
    for (const auto& offer : orderRules_.offers) {
        ORDER_SC_PAGE_LIST row;
        row.set_money(offer.money);
        // Looking up does not create a record, so an offer that was never opened is listed with
        // status 0, like one still on the player's side.
        const OrderRecord* order = OrderOf(mold, offer.money, kRegular);
        row.set_status(order ? order->status : 0);
        rows.push_back(row);
    }
    list.set_list(std::move(rows));
    Frames out;
    Add(out, list);
    return out;
}

// The first request for an offer creates its record; OrderPlace, OrderUp and OrderAgain refuse a
// regular order that has none, so this call has to come before them.
BoardGame::Frames BoardGame::OrderGet(int mold, int money) {
    const auto offer = std::find_if(orderRules_.offers.begin(), orderRules_.offers.end(),
                                    [&](const OrderRules::Offer& o) { return o.money == money; });
    // Checked before try_emplace, so that an unknown balance or amount leaves no record behind.
    if ((mold != 1 && mold != 2) || offer == orderRules_.offers.end()) {
        log_("order " + std::to_string(mold) + "/" + std::to_string(money) + " is not on offer");
        return {};
    }
    auto [found, created] = state_.orders.regular.try_emplace({mold, money});
    OrderRecord& order = found->second;
    // The offer's terms are copied once. A later request finds the record and keeps its video
    // count, stage and terms.
    if (created) {
        order.mold = mold;
        order.money = money;
        order.videoAsk = offer->videoAsk;
        order.askDay = offer->askDay;
    }
    Advance(order);
    Frames out;
    SendOrder(out, order, kRegular);
    return out;
}

BoardGame::Frames BoardGame::OrderPlace(int mold, int money, const std::string& account) {
    OrderRecord* order = OrderOf(mold, money, kRegular);
    if (order == nullptr) {
        log_("placing an order that was not asked for refused");
        return {};
    }
    // OrderGet creates records for balances 1 and 2 only, so whatever is not 1 here is the amz
    // balance.
    int& balance = mold == 1 ? state_.pp : state_.amz;
    std::string refused;
    if (order->status != 0) {
        refused = "it is placed already";
    } else if (balance / 100 < money) {
        // Balances are in hundredths and order amounts in whole units: 999 / 100 gives 9, too
        // little for an order of 10, while 1000 / 100 is enough.
        refused = "the balance is short";
    } else if (order->video < order->videoAsk) {
        refused = "videos are short";
    } else if (account.empty()) {
        refused = "no payout account";
    }
    Frames out;
    if (!refused.empty()) {
        log_("order " + std::to_string(money) + " refused: " + refused);
        SendOrder(out, *order, kRegular);
        return out;
    }
    // Nothing has been changed before this point, and the balance check keeps the result from
    // going below zero: 1050 less an order of 10 leaves 50.
    balance -= money * 100;
    state_.orders.accounts[{mold, money}] = account;
    StartStage(*order, 1);
    log_("order " + std::to_string(money) + " placed");
    Money(out);
    // The list behind the step window shows the balance and the order's status anew.
    for (auto& frame : OrderList(mold)) {
        out.push_back(std::move(frame));
    }
    SendOrder(out, *order, kRegular);
    return out;
}

BoardGame::Frames BoardGame::OrderUp(int mold, int money, int type) {
    OrderRecord* order = OrderOf(mold, money, type);
    if (order == nullptr) {
        log_("moving on an order that was not asked for refused");
        return {};
    }
    // Brings the stage up to date first, so that a stage whose time ran out since the last request
    // can be left now.
    Advance(*order);
    Frames out;
    if (!ServerStage(order->status) || order->expireStatus != 2) {
        log_("order not moved on: its stage is not done");
        SendOrder(out, *order, type);
        return out;
    }
    if (order->status < kLastStage) {
        // The next stage is timed from this request, not from the end of the previous one, so a
        // late request does not shorten it.
        StartStage(*order, order->status + 1);
        SendOrder(out, *order, type);
        return out;
    }
    log_("order paid out");
    auto& orders = state_.orders;
    if (type == kCashTen) {
        *order = OrderRecord{};
        // ActiveInfo sets up the offer only on its first call, so after the reset it has to be
        // filled in here again. The account is cleared too, and ActiveOut refuses until a new one
        // is given.
        order->status = kCashTenOffered;
        order->mold = 1;
        order->money = orderRules_.activeMoney;
        orders.activeAccount.clear();
        SendOrder(out, *order, type);
    } else if (type == kPhonePuzzle) {
        *order = OrderRecord{};
        orders.postalAddress.clear();
        SendOrder(out, *order, type);
    } else {
        // The record that order points to is gone after this, so the rest works from mold and
        // money alone.
        orders.regular.erase({mold, money});
        orders.accounts.erase({mold, money});
        out = OrderList(mold);
        // The step window follows its order, which starts again from the player's side.
        for (auto& frame : OrderGet(mold, money)) {
            out.push_back(std::move(frame));
        }
    }
    return out;
}

BoardGame::Frames BoardGame::OrderAgain(int mold, int money, int type, bool lastStage) {
    OrderRecord* order = OrderOf(mold, money, type);
    if (order == nullptr) {
        log_("retrying an order that was not asked for refused");
        return {};
    }
    Advance(*order);
    // The last-stage form accepts stage 4 and the other form stages 1 and 2; stage 3 is accepted
    // by neither.
    const bool retried = lastStage ? order->status == kLastStage
                                   : order->status == 1 || order->status == 2;
    Frames out;
    if (order->expireStatus != 1 || !retried) {
        log_("order retry refused: the stage has not lapsed");
    } else {
        StartStage(*order, order->status);
    }
    SendOrder(out, *order, type);
    return out;
}

BoardGame::Frames BoardGame::ActiveInfo() {
    auto& orders = state_.orders;
    // The flag makes the setup happen once; without it a later request would overwrite an order
    // under way with a fresh offer.
    if (!orders.activeAnswered) {
        orders.activeAnswered = true;
        orders.active.status = kCashTenOffered;
        orders.active.mold = 1;
        orders.active.money = orderRules_.activeMoney;
    }
    Advance(orders.active);
    Frames out;
    SendOrder(out, orders.active, kCashTen);
    return out;
}

BoardGame::Frames BoardGame::ActiveAddress(const std::string& account) {
    auto& orders = state_.orders;
    Frames out;
    // The account can be replaced until a stage is running. The record is sent in both cases, so
    // the client sees the account that is in force.
    if (account.empty() || ServerStage(orders.active.status)) {
        log_("cash-ten account refused");
    } else {
        orders.activeAccount = account;
    }
    SendOrder(out, orders.active, kCashTen);
    return out;
}

BoardGame::Frames BoardGame::ActiveOut() {
    auto& orders = state_.orders;
    OrderRecord& active = orders.active;
    std::string refused;
    if (active.status != kCashTenOffered && active.status != 0) {
        refused = "it is under way";
    } else if (orders.activeAccount.empty()) {
        refused = "no payout account";
    } else if (state_.pp / 100 < active.money) {
        refused = "the balance is short";
    }
    Frames out;
    if (!refused.empty()) {
        log_("cash-ten order refused: " + refused);
        SendOrder(out, active, kCashTen);
        return out;
    }
    state_.pp -= active.money * 100;
    Money(out);
    // Sent, then the first stage: the client shows the result card on that change.
    active.status = kCashTenSent;
    SendOrder(out, active, kCashTen);
    // The frame above is already packed with status 9, so the client receives both states, 9 and
    // then 1.
    StartStage(active, 1);
    SendOrder(out, active, kCashTen);
    log_("cash-ten order placed");
    return out;
}

BoardGame::Frames BoardGame::PuzzleOrder() {
    Advance(state_.orders.puzzle);
    Frames out;
    SendOrder(out, state_.orders.puzzle, kPhonePuzzle);
    return out;
}

BoardGame::Frames BoardGame::PuzzleOut(const std::string& address) {
    auto& orders = state_.orders;
    int style = 0;
    std::string refused;
    if (orders.puzzle.status != 0) {
        refused = "it is under way";
    } else if (state_.puzzle < rules_.maxPuzzle) {
        refused = "pieces are short";
    } else {
        // An empty result means the address is usable and leaves refused empty. It is judged last,
        // after the order's state and the pieces.
        refused = AddressProblem(address, style);
    }
    Frames out;
    if (!refused.empty()) {
        log_("phone payout refused: " + refused);
        SendOrder(out, orders.puzzle, kPhonePuzzle);
        return out;
    }
    // Only the price is taken: with a maxPuzzle of 100, 130 pieces leave 30 toward the next phone.
    state_.puzzle -= rules_.maxPuzzle;
    orders.postalAddress = address;
    orders.phoneStyle = style;
    StartStage(orders.puzzle, 1);
    log_("phone payout placed");
    Rotary(out);
    SendOrder(out, orders.puzzle, kPhonePuzzle);
    return out;
}

}  // namespace diceboard::devserver
