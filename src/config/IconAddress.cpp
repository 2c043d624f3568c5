/*
 * Formats picture addresses from numbers without checking that the picture exists. Building, pawn,
 * skill and slot addresses pad the number through TwoDigits; the others write it as it is.
 */
#include "config/IconAddress.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>

namespace diceboard {

std::string IconAddress::TwoDigits(int value) {
    // Widened first because the lowest int has no positive counterpart. The sign is written
    // separately, since "{:02}" would count it as part of the width and leave -7 unpadded.
    std::int64_t v = value;
    return fmt::format("{}{:02}", v < 0 ? "-" : "", std::llabs(v));
}

std::string IconAddress::Reward(int kind) {
    return fmt::format("ui://Icon/{}", kind);
}

std::string IconAddress::Event(int eventId) {
    return fmt::format("ui://Icon/Event{}", eventId);
}

std::string IconAddress::Building(int icon) {
    return "ui://Icon/box" + TwoDigits(icon);
}

std::string IconAddress::RoleBody(int roleId) {
    return "ui://Icon/body_" + TwoDigits(roleId);
}

std::string IconAddress::RoleHead(int roleId) {
    return "ui://Icon/head_" + TwoDigits(roleId);
}

std::string IconAddress::Skill(int skillId) {
    return "ui://Icon/Skill_" + TwoDigits(skillId);
}

std::string IconAddress::Privilege(int privilegeId) {
    return fmt::format("ui://Icon/privilege{}", privilegeId);
}

std::string IconAddress::SlotItem(int symbol) {
    return "ui://Slot/SlotItem_" + TwoDigits(symbol);
}

}  // namespace diceboard
