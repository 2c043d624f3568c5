/*
 * Checks the picture addresses that IconAddress builds from numbers. Boxes, bodies, heads, skills
 * and slot items pad to at least two digits, while rewards, events and privileges use the number
 * as it is.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/IconAddress.h"

namespace diceboard {
namespace {

TEST(IconAddressTest, PicturesByNumber) {
    struct Case {
        std::function<std::string(int)> address;
        int number;
        std::string expected;
    };
    // Padding never cuts a longer number, and a minus sign stands before the padded digits: -7
    // becomes -07.
    const std::vector<Case> cases = {
        {IconAddress::Building, 2, "ui://Icon/box02"},
        {IconAddress::Building, 12, "ui://Icon/box12"},
        {IconAddress::Building, 123, "ui://Icon/box123"},
        {IconAddress::Building, 0, "ui://Icon/box00"},
        {IconAddress::RoleBody, 4, "ui://Icon/body_04"},
        {IconAddress::RoleHead, 10, "ui://Icon/head_10"},
        {IconAddress::Skill, 7, "ui://Icon/Skill_07"},
        {IconAddress::SlotItem, 7, "ui://Slot/SlotItem_07"},
        {IconAddress::SlotItem, -7, "ui://Slot/SlotItem_-07"},
        {IconAddress::Reward, 4, "ui://Icon/4"},
        {IconAddress::Reward, 100002, "ui://Icon/100002"},
        {IconAddress::Event, 9, "ui://Icon/Event9"},
        {IconAddress::Privilege, 3, "ui://Icon/privilege3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.address(c.number), c.expected);
    }
    // The smallest int has no positive counterpart in int, so it is the value that a plain
    // negation would overflow on.
    EXPECT_EQ(IconAddress::TwoDigits(-2147483647 - 1), "-2147483648");
}

}  // namespace
}  // namespace diceboard
