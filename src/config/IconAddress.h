#pragma once

#include <string>

namespace diceboard {

// Addresses of the pictures that table rows name by number.
class IconAddress {
  public:
    // A reward kind (1 diamonds, 2 gold, 3 dice, 4 PP, 5 AMZ, 7 puzzle pieces)
    // or a prop card id: "ui://Icon/{0}".
    static std::string Reward(int kind);
    // "ui://Icon/Event{0}" with an event id.
    static std::string Event(int eventId);
    // "ui://Icon/box{0:D2}" with a building row's icon.
    static std::string Building(int icon);
    // "ui://Icon/body_{0:D2}" and "ui://Icon/head_{0:D2}" with a pawn id.
    static std::string RoleBody(int roleId);
    static std::string RoleHead(int roleId);
    // "ui://Icon/Skill_{0:D2}" with a skill number.
    static std::string Skill(int skillId);
    // "ui://Icon/privilege{0}" with a privilege id.
    static std::string Privilege(int privilegeId);
    // "ui://Slot/SlotItem_{0:D2}" with a reel symbol.
    static std::string SlotItem(int symbol);

    // A number with at least two digits, zero-padded after the sign (7 -> "07", -7 -> "-07").
    static std::string TwoDigits(int value);
};

}  // namespace diceboard
