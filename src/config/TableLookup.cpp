/*
 * Answers lookups over row lists that the caller passes in, keeping no state and never touching
 * DBManager. Lookups by a key go through First, a linear scan that copies out the first match;
 * others depend on row position or file order, such as EventAtPosition, NextGoals, RewardStep and
 * the reel and turntable functions. An empty list, as a failed load leaves it, gives an empty
 * result and not an error.
 */
#include "config/TableLookup.h"

namespace diceboard {
namespace {

template <class Row, class Pred>
std::optional<Row> First(const std::vector<Row>& rows, Pred matches) {
    for (const Row& row : rows) {
        if (matches(row)) {
            return row;
        }
    }
    return std::nullopt;
}

// Any reel other than 1 or 2 reads the third column, so callers check the range 1 to 3 first.
int Column(const TigerListDB& row, int reel) {
    switch (reel) {
        case 1:
            return row.list_1();
        case 2:
            return row.list_2();
        default:
            return row.list_3();
    }
}

}  // namespace

std::optional<EventDB> TableLookup::EventById(const std::vector<EventDB>& rows, int eventId) {
    // Id 0 means no event, so a row with id 0 is never returned.
    if (eventId == 0) {
        return std::nullopt;
    }
    return First(rows, [&](const EventDB& r) { return r.id() == eventId; });
}

std::optional<EventDB> TableLookup::EventAtPosition(const std::vector<EventDB>& rows, int eventId) {
    // Ids count from 1: with 10 rows, 1 to 10 are accepted and 10 reads index 9. The row's own id
    // is not compared, so the result can differ from EventById.
    if (eventId < 1 || static_cast<std::size_t>(eventId) > rows.size()) {
        return std::nullopt;
    }
    return rows[static_cast<std::size_t>(eventId) - 1];
}

std::optional<RandomEventDB> TableLookup::RandomEvent(const std::vector<RandomEventDB>& rows,
                                                      int randId) {
    return First(rows, [&](const RandomEventDB& r) { return r.key() == randId; });
}

std::optional<GoalDB> TableLookup::GoalOfLap(const std::vector<GoalDB>& rows, int lapCount) {
    return First(rows, [&](const GoalDB& r) { return r.goal() == lapCount; });
}

std::vector<GoalDB> TableLookup::NextGoals(const std::vector<GoalDB>& rows, int lapCount) {
    std::vector<GoalDB> goals;
    std::size_t i = 0;
    for (; i < rows.size(); ++i) {
        if (rows[i].goal() > lapCount) {
            goals.push_back(rows[i]);
            break;
        }
    }
    // Continues after the first hit, and the strict comparison skips repeated goals: 5, 10, 10, 20
    // at lap 5 give 10 and 20. When the first scan found nothing, the empty check ends the loop
    // before front() is read.
    for (++i; !goals.empty() && i < rows.size(); ++i) {
        if (rows[i].goal() > goals.front().goal()) {
            goals.push_back(rows[i]);
            break;
        }
    }
    return goals;
}

std::array<int, 4> TableLookup::GiftCardFaces(int prop) {
    // The third face switches from 4 to 5 for prop 4, so it never equals the prop: prop 1 gives 3,
    // 1, 4, 1 and prop 4 gives 3, 4, 5, 4.
    return {3, prop, prop == 4 ? 5 : 4, prop};
}

std::optional<MapsOpenDB> TableLookup::MapChange(const std::vector<MapsOpenDB>& rows,
                                                 int lapCount) {
    return First(rows, [&](const MapsOpenDB& r) { return r.group() == lapCount; });
}

std::optional<BuildingDB> TableLookup::Building(const std::vector<BuildingDB>& rows, int level) {
    return First(rows, [&](const BuildingDB& r) { return r.id() == level; });
}

std::optional<PropDB> TableLookup::Prop(const std::vector<PropDB>& rows, int propId) {
    return First(rows, [&](const PropDB& r) { return r.prop_id() == propId; });
}

std::optional<RoleDB> TableLookup::Role(const std::vector<RoleDB>& rows, int roleId) {
    return First(rows, [&](const RoleDB& r) { return r.id() == roleId; });
}

std::vector<RoleDB> TableLookup::RoleChoiceOrder(const std::vector<RoleDB>& rows,
                                                 int currentRoleId) {
    std::vector<RoleDB> order = rows;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].id() == currentRoleId) {
            // Copied out before erase shifts the later rows over it. Pawns 1, 2, 3, 4 with current
            // pawn 3 become 3, 1, 2, 4; an unknown pawn leaves the file order.
            RoleDB current = order[i];
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
            order.insert(order.begin(), std::move(current));
            break;
        }
    }
    return order;
}

std::optional<GuideDB> TableLookup::GuideStep(const std::vector<GuideDB>& rows, int step) {
    auto row = First(rows, [&](const GuideDB& r) { return r.key() == step; });
    // With key 7 pointing to mainId 5, step 7 shows the row with key 5, whose own mainId is not
    // followed.
    if (row && row->mainId() != step) {
        int mainId = row->mainId();
        return First(rows, [&](const GuideDB& r) { return r.key() == mainId; });
    }
    return row;
}

std::optional<AddPlaceDB> TableLookup::Placement(const std::vector<AddPlaceDB>& rows, int adId) {
    return First(rows, [&](const AddPlaceDB& r) { return r.id() == adId; });
}

std::optional<int> TableLookup::RewardStep(const std::vector<OrderAdNumDB>& rows,
                                           std::int64_t balanceCents) {
    if (rows.empty()) {
        return std::nullopt;
    }
    // Whole units only, with the cents dropped. For steps 10, 20 and 50, a balance of 1999 cents
    // becomes 19 and gives 20, while 2000 cents gives 50. The checks against the first and last
    // rows rely on ascending steps.
    std::int64_t v = balanceCents / 100;
    if (v < rows.front().condition()) {
        return rows.front().condition();
    }
    if (v >= rows.back().condition()) {
        return rows.back().condition();
    }
    for (const OrderAdNumDB& row : rows) {
        if (row.condition() > v) {
            return row.condition();
        }
    }
    return rows.back().condition();
}

std::optional<std::size_t> TableLookup::SlotStop(const std::vector<TigerListDB>& rows, int reel,
                                                 int symbol) {
    // Needed because Column would treat an invalid reel as reel 3.
    if (reel < 1 || reel > 3) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (Column(rows[i], reel) == symbol) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<int> TableLookup::SlotStrip(const std::vector<TigerListDB>& rows, int reel) {
    std::vector<int> strip;
    if (reel < 1 || reel > 3) {
        return strip;
    }
    strip.reserve(rows.size());
    for (const TigerListDB& row : rows) {
        // Keeps one entry per row, so an index from SlotStop on the same rows points at the
        // matching symbol in this strip.
        strip.push_back(Column(row, reel));
    }
    return strip;
}

std::optional<TurntableStop> TableLookup::TurntableRest(const std::vector<TurntableDB>& rows,
                                                        int resultId) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].number() == resultId) {
            // Each row is 15 degrees further back: row 0 gives 360 and row 3 gives 315. The angle
            // is not normalised, so row 24 would give 0 and later rows negative angles.
            return TurntableStop{i, 360 - 15 * static_cast<int>(i), rows[i].number()};
        }
    }
    return std::nullopt;
}

}  // namespace diceboard
