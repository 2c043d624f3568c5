// Every message class and list row of the task module with a fully set record
// and its encoding worked out by hand from the sproto wire format.

#include <gtest/gtest.h>

#include "messages/CatalogueCase.h"
#include "messages/TASK.h"

namespace diceboard::testing {
namespace {

ModuleTable CollectTaskTable() {
    ModuleTable t;
    t.module = "TASK";
    t.ids = IdRange(5500, 5506);
    t.messages = {
        Message<TASK_SC_DAILY_PROTO>(
            5500, 1,
            [](auto& m) {
                // Lengths nest here. Row one has three data parts: 8 bytes of count and words plus
                // 3 * 8 makes 32 (20 in hex). Row two keeps is_reward inline as 18 00 and takes 8
                // + 2 * 8 = 24 (18 in hex). With a 4-byte length before each row, the list takes 4
                // + 32 + 4 + 24 = 64, or 40 in hex.
                m.set_list({
                    Make<TASK_SC_DAILY_LIST>([](auto& r) {
                        r.set_task_id(-1);
                        r.set_num(32768);
                        r.set_is_reward(2147483645);
                    }),
                    Make<TASK_SC_DAILY_LIST>([](auto& r) {
                        r.set_task_id(32767);
                        r.set_num(2147483646);
                        r.set_is_reward(11);
                    }),
                });
            },
            "01 00 00 00 40 00 00 00 20 00 00 00 03 00 00 00 00 00 00 00 04 00 00 00 ff ff ff ff "
            "04 00 00 00 00 80 00 00 04 00 00 00 fd ff ff 7f 18 00 00 00 03 00 00 00 00 00 18 00 "
            "04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
        Message<TASK_SC_ACHIEVE_PROTO>(
            5501, 1,
            [](auto& m) {
                // Rows of one class can differ in size, so a reader has to step by each row's
                // length. The first takes 24 bytes with two data parts, the second 16 with one,
                // and the list 4 + 24 + 4 + 16 = 48, or 30 in hex.
                m.set_list({
                    Make<TASK_SC_ACHIEVE_LIST>([](auto& r) {
                        r.set_task_id(32767);
                        r.set_num(2147483646);
                        r.set_is_reward(16);
                    }),
                    Make<TASK_SC_ACHIEVE_LIST>([](auto& r) {
                        r.set_task_id(2147483647);
                        r.set_num(16);
                        r.set_is_reward(32764);
                    }),
                });
            },
            "01 00 00 00 30 00 00 00 18 00 00 00 03 00 00 00 00 00 22 00 04 00 00 00 ff 7f 00 00 "
            "04 00 00 00 fe ff ff 7f 10 00 00 00 03 00 00 00 22 00 fa ff 04 00 00 00 ff ff ff 7f"),
        Message<TASK_SC_ACTIVE_PROTO>(
            5502, 2,
            [](auto& m) {
                // Each row spends 16 bytes on its count and seven words. Four data parts bring the
                // first to 48 bytes and three bring the second to 40, so the list's length is 4 +
                // 48 + 4 + 40 = 96, or 60 in hex.
                m.set_list({
                    Make<TASK_SC_ACTIVE_LIST>([](auto& r) {
                        r.set_id(2147483647);
                        r.set_num(21);
                        r.set_is_reward(32764);
                        r.set_reward_id_1(-4);
                        r.set_reward_num_1(32771);
                        r.set_reward_id_2(2147483642);
                        r.set_reward_num_2(26);
                    }),
                    Make<TASK_SC_ACTIVE_LIST>([](auto& r) {
                        r.set_id(21);
                        r.set_num(32765);
                        r.set_is_reward(-3);
                        r.set_reward_id_1(32770);
                        r.set_reward_num_1(2147483643);
                        r.set_reward_id_2(26);
                        r.set_reward_num_2(32760);
                    }),
                });
                // Too large for a word, so active has its own data part, which starts only after
                // the whole list. The list's length is what leads a reader to it.
                m.set_active(2147483646);
            },
            "02 00 00 00 00 00 60 00 00 00 30 00 00 00 07 00 00 00 2c 00 fa ff 00 00 00 00 00 00 "
            "36 00 04 00 00 00 ff ff ff 7f 04 00 00 00 fc ff ff ff 04 00 00 00 03 80 00 00 04 00 "
            "00 00 fa ff ff 7f 28 00 00 00 07 00 2c 00 fc ff 00 00 00 00 00 00 36 00 f2 ff 04 00 "
            "00 00 fd ff ff ff 04 00 00 00 02 80 00 00 04 00 00 00 fb ff ff 7f 04 00 00 00 fe ff "
            "ff 7f"),
        Message<TASK_CS_ACTIVE_REWARD_PROTO>(
            5503, 1, [](auto& m) { m.set_id(32766); }, "01 00 fe ff"),
        Message<TASK_SC_GET_REWARD_PROTO>(
            5504, 1, [](auto& m) { m.set_errCode(2147483647); },
            "01 00 00 00 04 00 00 00 ff ff ff 7f"),
        Message<TASK_SC_VIDEO_REWARD_PROTO>(
            5505, 2,
            [](auto& m) {
                // The two values next to the inline range, one on each side, so both words are 0.
                m.set_add_diamond(-1);
                m.set_diamond(32768);
            },
            "02 00 00 00 00 00 04 00 00 00 ff ff ff ff 04 00 00 00 00 80 00 00"),
        Message<TASK_SC_FIRST_LOGIN_PROTO>(
            5506, 1, [](auto& m) { m.set_type(31); }, "01 00 40 00"),
    };
    // The row classes are also checked outside a list. The bytes start directly with the field
    // count, as the length before a row belongs to the list and not to the row.
    t.rows = {
        ListRow<TASK_SC_DAILY_LIST>(
            3,
            [](auto& m) {
                // 6 is inline as 0e 00 in the last word, and the two data parts belong to the
                // words before it.
                m.set_task_id(32767);
                m.set_num(2147483646);
                m.set_is_reward(6);
            },
            "03 00 00 00 00 00 0e 00 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
        ListRow<TASK_SC_ACHIEVE_LIST>(
            3,
            [](auto& m) {
                // One data part, for task_id; 11 becomes 18 00 and 32764 becomes fa ff.
                m.set_task_id(2147483647);
                m.set_num(11);
                m.set_is_reward(32764);
            },
            "03 00 00 00 18 00 fa ff 04 00 00 00 ff ff ff 7f"),
        ListRow<TASK_SC_ACTIVE_LIST>(
            7,
            [](auto& m) {
                // Three neighbouring fields, is_reward to reward_num_1, go to data parts, with
                // inline words on both sides: 22 00 and fc ff before, 2c 00 and f2 ff after.
                m.set_id(16);
                m.set_num(32765);
                m.set_is_reward(-3);
                m.set_reward_id_1(32770);
                m.set_reward_num_1(2147483643);
                m.set_reward_id_2(21);
                m.set_reward_num_2(32760);
            },
            "07 00 22 00 fc ff 00 00 00 00 00 00 2c 00 f2 ff 04 00 00 00 fd ff ff ff 04 00 00 00 "
            "02 80 00 00 04 00 00 00 fb ff ff 7f"),
    };
    // In "points_only" the unset list comes before active, so a skip word of 1 stands in for it
    // and active keeps its tag; 40 follows as (40 + 1) * 2 = 0x52. A list set to no rows would be
    // a different, present field.
    t.byteForms = {
        ByteForm<TASK_SC_ACTIVE_PROTO>(
            "points_only", [](auto& m) { m.set_active(40); }, "02 00 01 00 52 00"),
        ByteForm<TASK_SC_DAILY_PROTO>(
            "one_entry",
            [](auto& m) {
                m.set_list({
                    Make<TASK_SC_DAILY_LIST>([](auto& r) {
                        // A row of small values is just 8 bytes: the count 3, then cc 00 for 101,
                        // 08 00 for 3 and 02 00 for the zero that was set. With its own 4-byte
                        // length the list takes 12, or 0c.
                        r.set_task_id(101);
                        r.set_num(3);
                        r.set_is_reward(0);
                    }),
                });
            },
            "01 00 00 00 0c 00 00 00 08 00 00 00 03 00 cc 00 08 00 02 00"),
    };
    t.received = {};
    return t;
}

}  // namespace

const ModuleTable& TaskTable() {
    // The table is made once and then shared by reference, so callers must not expect a fresh
    // copy.
    static const ModuleTable table = CollectTaskTable();
    return table;
}

namespace {
DICEBOARD_CATALOGUE_MODULE(TASK, TaskTable());
}  // namespace

}  // namespace diceboard::testing
