// Every message class and list row of the mini-game and reward module with a
// fully set record and its encoding worked out by hand from the sproto wire
// format, and the byte forms of the reward claim.

#include <gtest/gtest.h>

#include "messages/ACTIVE.h"
#include "messages/CatalogueCase.h"

namespace diceboard::testing {
namespace {

// Builds the module's rows, each pairing a setter lambda with literal bytes, so the expected side
// never passes through the encoder under test. To check a row by hand, read little-endian: a
// 16-bit word count, that many header words, then the data part. An even non-zero word w holds the
// value w / 2 - 1 in place, a zero word sends the field to the data part behind a 32-bit length,
// and an odd word w skips (w + 1) / 2 tags. Data blocks follow in tag order.
ModuleTable CollectActiveTable() {
    ModuleTable t;
    t.module = "ACTIVE";
    // Both ends are included, so this gives sixteen ids, one for each message row below; a new
    // message needs its id here as well as a row.
    t.ids = IdRange(7500, 7515);
    t.messages = {
        Message<ACTIVE_SC_LOTTERY_PROTO>(
            7500, 5,
            [](auto& m) {
                // Largest value that still fits a header word: (32766 + 1) * 2 = 65534, sent as fe
                // ff. One more would need 65536, which overflows 16 bits.
                m.set_lucky_gold(32766);
                // A negative number has no header form, so its word is 0 and the data part carries
                // four two's complement bytes, fe ff ff ff.
                m.set_daily_gold(-2);
                m.set_daily_limit(32769);
                m.set_lottery_time(2147483644);
                // The list block is 34 hex = 52 bytes long: two rows, each a 4-byte length plus 22
                // bytes of record.
                m.set_list({
                    Make<ACTIVE_SC_LOTTERY_LIST>([](auto& r) {
                        r.set_time(-1);
                        r.set_rate(32768);
                    }),
                    Make<ACTIVE_SC_LOTTERY_LIST>([](auto& r) {
                        // First value too large for a header word, hence a zero word and a 4-byte
                        // block.
                        r.set_time(32767);
                        r.set_rate(2147483646);
                    }),
                });
            },
            "05 00 fe ff 00 00 00 00 00 00 00 00 04 00 00 00 fe ff ff ff 04 00 00 00 01 80 00 00 "
            "04 00 00 00 fc ff ff 7f 34 00 00 00 16 00 00 00 02 00 00 00 00 00 04 00 00 00 ff ff "
            "ff ff 04 00 00 00 00 80 00 00 16 00 00 00 02 00 00 00 00 00 04 00 00 00 ff 7f 00 00 "
            "04 00 00 00 fe ff ff 7f"),
        Message<ACTIVE_CS_LOTTERY_PROTO>(
            7501, 1, [](auto& m) { m.set_mold(2147483647); },
            "01 00 00 00 04 00 00 00 ff ff ff 7f"),
        Message<ACTIVE_SC_LOTTERY_ADD_PROTO>(
            7502, 2,
            [](auto& m) {
                m.set_mold(-1);
                m.set_add_rate(32768);
            },
            "02 00 00 00 00 00 04 00 00 00 ff ff ff ff 04 00 00 00 00 80 00 00"),
        Message<ACTIVE_SC_ROTARY_PROTO>(
            7503, 7,
            [](auto& m) {
                m.set_rotary(16);
                m.set_daily_free_rotary(32765);
                m.set_progress_1(-3);
                m.set_progress_2(32770);
                m.set_puzzle(2147483643);
                // Sent in its header word as (21 + 1) * 2 = 44, or 2c hex, although the three
                // fields before it left zero words and went to the data part.
                m.set_max_puzzle(21);
                m.set_max_rand_puzzle(32760);
            },
            "07 00 22 00 fc ff 00 00 00 00 00 00 2c 00 f2 ff 04 00 00 00 fd ff ff ff 04 00 00 00 "
            "02 80 00 00 04 00 00 00 fb ff ff 7f"),
        Message<ACTIVE_CS_ROTARY_REWARD_PROTO>(
            7504, 1, [](auto& m) { m.set_mold(32767); }, "01 00 00 00 04 00 00 00 ff 7f 00 00"),
        Message<ACTIVE_SC_MONEY_ADD_PROTO>(
            7505, 2,
            [](auto& m) {
                m.set_mold(32766);
                m.set_add(-2);
            },
            "02 00 fe ff 00 00 04 00 00 00 fe ff ff ff"),
        Message<ACTIVE_SC_TURNTABLE_PROTO>(
            7506, 1, [](auto& m) { m.set_id(2147483647); }, "01 00 00 00 04 00 00 00 ff ff ff 7f"),
        Message<ACTIVE_CS_GAMEROOM_PROTO>(
            7507, 1, [](auto& m) { m.set_mold(-1); }, "01 00 00 00 04 00 00 00 ff ff ff ff"),
        Message<ACTIVE_SC_TIGER_PROTO>(
            7508, 3,
            [](auto& m) {
                m.set_one(31);
                m.set_two(32765);
                m.set_three(-3);
            },
            "03 00 40 00 fc ff 00 00 04 00 00 00 fd ff ff ff"),
        Message<ACTIVE_SC_TIGER_JACKPOT_PROTO>(
            7509, 1, [](auto& m) { m.set_jackpot(32767); }, "01 00 00 00 04 00 00 00 ff 7f 00 00"),
        Message<ACTIVE_SC_TIGER_MAX_PROTO>(
            7510, 2,
            [](auto& m) {
                // Strings go to the data part whatever their length: 07 00 00 00, then seven
                // characters with no terminator.
                m.set_name("name-36");
                m.set_amz(-2);
            },
            "02 00 00 00 00 00 07 00 00 00 6e 61 6d 65 2d 33 36 04 00 00 00 fe ff ff ff"),
        Message<ACTIVE_CS_EXPECT_MONEY_PROTO>(
            7511, 2,
            [](auto& m) {
                m.set_way(2147483647);
                m.set_mold(41);
            },
            "02 00 00 00 54 00 04 00 00 00 ff ff ff 7f"),
        Message<ACTIVE_SC_EXPECT_MONEY_PROTO>(
            7512, 2,
            [](auto& m) {
                m.set_mold(-1);
                m.set_add(32768);
            },
            "02 00 00 00 00 00 04 00 00 00 ff ff ff ff 04 00 00 00 00 80 00 00"),
        Message<ACTIVE_CS_ROTARY_PROTO>(
            7513, 0, [](auto&) {}, "00 00"),
        Message<ACTIVE_SC_PUZZLE_VIDEO_PROTO>(
            7514, 1,
            [](auto& m) {
                // The rows differ in size: the first keeps one field in its header and takes 34
                // bytes, the second keeps two and takes 26. With two 4-byte lengths that makes 68,
                // the leading 44 hex.
                m.set_list({
                    Make<ACTIVE_SC_PUZZLE_VIDEO_LIST>([](auto& r) {
                        r.set_id(-1);
                        r.set_video_ask(32768);
                        r.set_puzzle_video(2147483645);
                        r.set_puzzle(6);
                    }),
                    Make<ACTIVE_SC_PUZZLE_VIDEO_LIST>([](auto& r) {
                        r.set_id(32767);
                        r.set_video_ask(2147483646);
                        r.set_puzzle_video(6);
                        r.set_puzzle(32763);
                    }),
                });
            },
            "01 00 00 00 44 00 00 00 22 00 00 00 04 00 00 00 00 00 00 00 0e 00 04 00 00 00 ff ff "
            "ff ff 04 00 00 00 00 80 00 00 04 00 00 00 fd ff ff 7f 1a 00 00 00 04 00 00 00 00 00 "
            "0e 00 f8 ff 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
        Message<ACTIVE_CS_PUZZLE_VIDEO_PROTO>(
            7515, 1, [](auto& m) { m.set_id(2147483647); }, "01 00 00 00 04 00 00 00 ff ff ff 7f"),
    };
    // A row on its own has no length prefix. The first one equals the 22 bytes of the second list
    // element in message 7500.
    t.rows = {
        ListRow<ACTIVE_SC_LOTTERY_LIST>(
            2,
            [](auto& m) {
                m.set_time(32767);
                m.set_rate(2147483646);
            },
            "02 00 00 00 00 00 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
        ListRow<ACTIVE_SC_PUZZLE_VIDEO_LIST>(
            4,
            [](auto& m) {
                m.set_id(32767);
                m.set_video_ask(2147483646);
                m.set_puzzle_video(51);
                m.set_puzzle(32763);
            },
            "04 00 00 00 00 00 68 00 f8 ff 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
    };
    // The suffix joins the class name to form the test name, so it must be unique per class and
    // use only letters, digits and underscores.
    t.byteForms = {
        ByteForm<ACTIVE_CS_EXPECT_MONEY_PROTO>(
            "way_1_without_mold", [](auto& m) { m.set_way(1); }, "01 00 04 00"),
        ByteForm<ACTIVE_CS_EXPECT_MONEY_PROTO>(
            "way_7_mold_1",
            [](auto& m) {
                m.set_way(7);
                m.set_mold(1);
            },
            "02 00 10 00 04 00"),
        ByteForm<ACTIVE_SC_EXPECT_MONEY_PROTO>(
            "negative_amount",
            [](auto& m) {
                m.set_mold(1);
                m.set_add(-5);
            },
            "02 00 04 00 00 00 04 00 00 00 fb ff ff ff"),
    };
    // With no decode-only rows, Decodings() returns the same rows as Encodings().
    t.received = {};
    return t;
}

}  // namespace

// Built on the first call and kept until the program ends, so the result does not depend on the
// order in which test files are initialised.
const ModuleTable& ActiveTable() {
    static const ModuleTable table = CollectActiveTable();
    return table;
}

namespace {
DICEBOARD_CATALOGUE_MODULE(ACTIVE, ActiveTable());
}  // namespace

}  // namespace diceboard::testing
