// Every message class of the building module with a fully set record and its
// encoding worked out by hand from the sproto wire format.

#include <gtest/gtest.h>

#include "messages/BUILD.h"
#include "messages/CatalogueCase.h"

namespace diceboard::testing {
namespace {

// Lists the module's messages with hand-made bytes, from empty requests to records with nine
// fields. The values sit on both sides of the header limit: up to 32766 a number is stored in its
// header word as (value + 1) * 2, beyond that or below zero the word is 0 and a 4-byte block
// follows the header. A record without set fields is just the count, 00 00.
ModuleTable CollectBuildTable() {
    ModuleTable t;
    t.module = "BUILD";
    // Sixteen ids, both ends included, matching the sixteen message rows below.
    t.ids = IdRange(5000, 5015);
    t.messages = {
        Message<BUILD_SC_PROTO>(
            5000, 5,
            [](auto& m) {
                // 32767 is one past the header limit, so it takes a zero word and the block ff 7f
                // 00 00, while shield_num and remould_all stay in the header as 0e 00 and f8 ff.
                m.set_build_level(32767);
                m.set_remould(2147483646);
                m.set_shield_num(6);
                m.set_remould_all(32763);
                m.set_status(-5);
            },
            "05 00 00 00 00 00 0e 00 f8 ff 00 00 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f "
            "04 00 00 00 fb ff ff ff"),
        Message<BUILD_SC_UP_INFO_PROTO>(
            5001, 9,
            [](auto& m) {
                m.set_money_protect_now(32766);
                m.set_money_protect_last(-2);
                m.set_money_base_now(32769);
                m.set_money_base_last(2147483644);
                // The two header values, 11 and 32761, lie in the middle of the record. Their
                // words 18 00 and f4 ff keep their places among the zero words, and the seven data
                // blocks close up without a gap for them.
                m.set_up_remould(11);
                m.set_up_gold(32761);
                m.set_no_protact(-7);
                m.set_grid_min(32774);
                m.set_grid_max(2147483639);
            },
            "09 00 fe ff 00 00 00 00 00 00 18 00 f4 ff 00 00 00 00 00 00 04 00 00 00 fe ff ff ff "
            "04 00 00 00 01 80 00 00 04 00 00 00 fc ff ff 7f 04 00 00 00 f9 ff ff ff 04 00 00 00 "
            "06 80 00 00 04 00 00 00 f7 ff ff 7f"),
        Message<BUILD_SC_REPAIR_INFO_PROTO>(
            5002, 5,
            [](auto& m) {
                m.set_money_protect_cut(2147483647);
                m.set_money_protect_break(11);
                m.set_gold_base_cut(32764);
                m.set_gold_base_break(-4);
                m.set_repair_gold(32771);
            },
            "05 00 00 00 18 00 fa ff 00 00 00 00 04 00 00 00 ff ff ff 7f 04 00 00 00 fc ff ff ff "
            "04 00 00 00 03 80 00 00"),
        Message<BUILD_CS_REFORM_PROTO>(
            5003, 0, [](auto&) {}, "00 00"),
        Message<BUILD_SC_REFORM_PROTO>(
            5004, 1, [](auto& m) { m.set_errCode(16); }, "01 00 22 00"),
        Message<BUILD_CS_UP_PROTO>(
            5005, 0, [](auto&) {}, "00 00"),
        Message<BUILD_SC_UP_PROTO>(
            5006, 1, [](auto& m) { m.set_errCode(32766); }, "01 00 fe ff"),
        Message<BUILD_SC_UP_RESULT_PROTO>(
            5007, 2,
            [](auto& m) {
                m.set_diff_money_protect(2147483647);
                m.set_diff_money_base(26);
            },
            "02 00 00 00 36 00 04 00 00 00 ff ff ff 7f"),
        Message<BUILD_CS_REPAIR_PROTO>(
            5008, 0, [](auto&) {}, "00 00"),
        Message<BUILD_SC_REPAIR_PROTO>(
            5009, 1, [](auto& m) { m.set_errCode(31); }, "01 00 40 00"),
        Message<BUILD_SC_GOLD_GET_PROTO>(
            5010, 5,
            [](auto& m) {
                m.set_free_gold(32767);
                m.set_free_times(2147483646);
                m.set_change_diamond(36);
                m.set_change_gold(32763);
                m.set_change_times(-5);
            },
            "05 00 00 00 00 00 4a 00 f8 ff 00 00 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f "
            "04 00 00 00 fb ff ff ff"),
        Message<BUILD_SC_FREE_GOLD_PROTO>(
            5011, 1, [](auto& m) { m.set_errCode(32766); }, "01 00 fe ff"),
        Message<BUILD_CS_CHANGE_GOLD_PROTO>(
            5012, 0, [](auto&) {}, "00 00"),
        Message<BUILD_SC_CHANGE_GOLD_PROTO>(
            5013, 1, [](auto& m) { m.set_errCode(-1); }, "01 00 00 00 04 00 00 00 ff ff ff ff"),
        Message<BUILD_SC_GOLD_INFO_PROTO>(
            5014, 2,
            [](auto& m) {
                // Both values fit the header, 46 as 94 or 5e hex and 32765 as fc ff, so the record
                // ends there with no data part.
                m.set_add_gold(46);
                m.set_gold(32765);
            },
            "02 00 5e 00 fc ff"),
        Message<BUILD_CS_GOLD_GET_PROTO>(
            5015, 0, [](auto&) {}, "00 00"),
    };
    // An empty list means that no ListRowClass tests are created for this module.
    t.rows = {};
    t.byteForms = {
        ByteForm<BUILD_SC_GOLD_INFO_PROTO>(
            "extremes",
            [](auto& m) {
                m.set_add_gold(-1);
                // Lowest 32-bit integer, with only the sign bit set: 00 00 00 80 in little-endian
                // order.
                m.set_gold(-2147483648);
            },
            "02 00 00 00 00 00 04 00 00 00 ff ff ff ff 04 00 00 00 00 00 00 80"),
        ByteForm<BUILD_SC_PROTO>(
            "status_only", [](auto& m) { m.set_status(1); }, "02 00 07 00 04 00"),
    };
    t.received = {};
    return t;
}

}  // namespace

// Builds the table on the first call only; the reference stays valid until the program ends.
const ModuleTable& BuildTable() {
    static const ModuleTable table = CollectBuildTable();
    return table;
}

namespace {
// The first argument becomes the prefix of the test names, which keeps this module's cases apart
// from those of other modules using the same fixtures.
DICEBOARD_CATALOGUE_MODULE(BUILD, BuildTable());
}  // namespace

}  // namespace diceboard::testing
