#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "config/Tables.h"

namespace diceboard {

// Where the bet turntable comes to rest for a result.
struct TurntableStop {
    std::size_t index = 0;  // the sector's row
    int angle = 0;          // rotation of the wheel in degrees
    int number = 0;         // shown by the result flag
    friend bool operator==(const TurntableStop&, const TurntableStop&) = default;
};

// The lookups that readers make in the tables. Each walks the rows from the
// first and takes the first that matches; a row found is a copy, so it stays as
// it was when the tables are loaded again.
class TableLookup {
  public:
    // ---- board -------------------------------------------------------------
    // The event row of a cell's event id (none for 0).
    static std::optional<EventDB> EventById(const std::vector<EventDB>& rows, int eventId);
    // The event row that a cell's bubble shows: the row at position event id - 1.
    static std::optional<EventDB> EventAtPosition(const std::vector<EventDB>& rows, int eventId);
    static std::optional<RandomEventDB> RandomEvent(const std::vector<RandomEventDB>& rows,
                                                    int randId);

    // ---- lap goals and map changes ----------------------------------------
    // The goal reached at a new lap count: the first row whose goal equals it.
    static std::optional<GoalDB> GoalOfLap(const std::vector<GoalDB>& rows, int lapCount);
    // The next goals on the lap bar: the first row above the lap count, then the
    // first later row above that one; empty when there is no first such row.
    static std::vector<GoalDB> NextGoals(const std::vector<GoalDB>& rows, int lapCount);
    // The four faces of the gift-card pick of a goal reward, before shuffling.
    static std::array<int, 4> GiftCardFaces(int prop);
    // The map change at a lap count, whatever map the row names.
    static std::optional<MapsOpenDB> MapChange(const std::vector<MapsOpenDB>& rows, int lapCount);

    // ---- buildings, props, pawns ------------------------------------------
    static std::optional<BuildingDB> Building(const std::vector<BuildingDB>& rows, int level);
    static std::optional<PropDB> Prop(const std::vector<PropDB>& rows, int propId);
    static std::optional<RoleDB> Role(const std::vector<RoleDB>& rows, int roleId);
    // The pawn choice order: a copy with the first row of the current pawn first,
    // the others in file order.
    static std::vector<RoleDB> RoleChoiceOrder(const std::vector<RoleDB>& rows, int currentRoleId);

    // ---- tutorial ----------------------------------------------------------
    // The row shown for a tutorial step: the first row whose key is the step,
    // then, when its mainId differs, the first row whose key is that mainId (one
    // redirection; none when that row is missing).
    static std::optional<GuideDB> GuideStep(const std::vector<GuideDB>& rows, int step);

    // ---- adverts and reward steps -----------------------------------------
    static std::optional<AddPlaceDB> Placement(const std::vector<AddPlaceDB>& rows, int adId);
    // The reward step a balance in cents is shown against, in whole units: the
    // first step when the balance is below it, the last when at or above it,
    // else the first step above the balance. None for an empty table.
    static std::optional<int> RewardStep(const std::vector<OrderAdNumDB>& rows,
                                         std::int64_t balanceCents);

    // ---- mini-games --------------------------------------------------------
    // The stop row of a reel (1, 2 or 3) for a result symbol: its first occurrence
    // in that reel's column; none when the reel lacks it.
    static std::optional<std::size_t> SlotStop(const std::vector<TigerListDB>& rows, int reel,
                                               int symbol);
    // A reel's strip: the column of all rows in file order.
    static std::vector<int> SlotStrip(const std::vector<TigerListDB>& rows, int reel);
    // Where the turntable rests for a result id: the first sector of that
    // number at row i, 360 - 15 * i degrees; none when no sector has it.
    static std::optional<TurntableStop> TurntableRest(const std::vector<TurntableDB>& rows,
                                                      int resultId);
};

}  // namespace diceboard
