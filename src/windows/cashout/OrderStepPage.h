#pragma once

#include <algorithm>
#include <array>

namespace diceboard {

// Which page of the order-step window an order shows, from its status and expire status
// (0 running, 1 lapsed, 2 done). Status 0 is the player's side: the balance decides
// between page 0 (short) and page 1 (videos). The server's statuses 1 to 4 have a
// running and a lapsed page each (kOrderStages); any other status shows the page after
// it, the last page at most, without texts of its own.
struct OrderStepPage {
    static constexpr int kLastPage = 9;

    int page = 0;
    // The page fills its own texts and buttons.
    bool filled = false;

    friend constexpr bool operator==(const OrderStepPage&, const OrderStepPage&) = default;

    // `balanceCents` is the order's balance; `money` its amount in whole units.
    static constexpr OrderStepPage Of(int status, int expireStatus, int balanceCents, int money);
};

struct OrderStageRow {
    int status;
    OrderStepPage running;
    OrderStepPage lapsed;
};

inline constexpr std::array<OrderStageRow, 4> kOrderStages{{
    {1, {3, true}, {4, true}},
    {2, {5, true}, {6, true}},
    {3, {7, true}, {8, true}},
    {4, {8, true}, {9, true}},
}};

constexpr OrderStepPage OrderStepPage::Of(int status, int expireStatus, int balanceCents,
                                          int money) {
    if (status == 0) {
        return {balanceCents / 100 >= money ? 1 : 0, true};
    }
    for (const OrderStageRow& row : kOrderStages) {
        if (row.status == status) {
            return expireStatus == 1 ? row.lapsed : row.running;
        }
    }
    // Clamped before the step, so that the highest status does not overflow.
    return {std::clamp(status, -1, kLastPage - 1) + 1, false};
}

}  // namespace diceboard
