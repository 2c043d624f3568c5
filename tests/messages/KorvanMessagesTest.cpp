// Every message class of the board module with a fully set record and its
// encoding worked out by hand from the sproto wire format, and the byte forms
// of the fields whose tags leave gaps.

#include <gtest/gtest.h>

#include "messages/CatalogueCase.h"
#include "messages/KORVAN.h"
#include "sproto/DecodeError.h"

namespace diceboard::testing {
namespace {

// Builds the board module's table by hand, pairing each class with a setter and the hex its record
// must encode to. A record is a two-byte word count, one little-endian word per field, then a data
// part. An inline value v is stored as (v + 1) * 2, so 11 becomes 18 00. A zero word sends the
// reader to the next block in the data part, which starts with a four-byte length. An odd word w
// skips (w + 1) / 2 tags. KorvanTable() keeps the result for the parameterised checks and the
// whole-catalogue tests.
ModuleTable CollectKorvanTable() {
    ModuleTable t;
    // The whole-catalogue test compares the start of every message's type name with this text plus
    // an underscore, so a class under another prefix fails there.
    t.module = "KORVAN";
    // Both ends count: 3000 to 3057 gives 58 ids, and the catalogue test wants the sorted message
    // ids to equal this list exactly. A new id at the end therefore also changes the totals 58 and
    // 38 in Modules(), and 3058 has to leave the list of ids that decode to nothing.
    t.ids = IdRange(3000, 3057);
    // Arguments are the id, the class's maximum field count, a setter that fills the record, and
    // the expected bytes. The count is that of the class, gap words included, not the number of
    // fields set. Classes without fields have count 0 and encode to the bare word count 00 00.
    t.messages = {
        Message<KORVAN_CS_DICE_PROTO>(
            3000, 0, [](auto&) {}, "00 00"),
        Message<KORVAN_SC_DICE_PROTO>(
            3001, 3,
            [](auto& m) {
                // Covers both sides of the inline limit. 32766 gives 32767 * 2 = 65534, fe ff, the
                // largest even word. 32769 would not fit in 16 bits and -2 has no inline form, so
                // both leave a zero word and take a four-byte block.
                m.set_errCode(32766);
                m.set_point(-2);
                m.set_num(32769);
            },
            "03 00 fe ff 00 00 00 00 04 00 00 00 fe ff ff ff 04 00 00 00 01 80 00 00"),
        Message<KORVAN_SC_MAP_PROTO>(
            3002, 9,
            [](auto& m) {
                // Data blocks carry no tag; they follow the order of the zero words. Here those
                // belong to map_id, brick_id, grid_id, map_turn_num and is_read, so the five
                // blocks come in that order although inline words stand between them.
                m.set_map_id(2147483647);
                m.set_actor_id(11);
                m.set_theme_id(32764);
                m.set_brick_id(-4);
                m.set_grid_id(32771);
                m.set_map_turn_num(2147483642);
                m.set_is_test(16);
                m.set_reward_num(32759);
                m.set_is_read(-9);
            },
            "09 00 00 00 18 00 fa ff 00 00 00 00 00 00 22 00 f0 ff 00 00 04 00 00 00 ff ff ff 7f "
            "04 00 00 00 fc ff ff ff 04 00 00 00 03 80 00 00 04 00 00 00 fa ff ff 7f 04 00 00 00 "
            "f7 ff ff ff"),
        Message<KORVAN_SC_DICEINFO_PROTO>(
            3003, 6,
            [](auto& m) {
                // -1 shows why negatives cannot be inline: (-1 + 1) * 2 is 0, the word that
                // already means "look in the data part". It is written as ff ff ff ff instead.
                // 32768 also goes there, as 00 80 00 00.
                m.set_dice_num(-1);
                m.set_dice_time(32768);
                m.set_dice_recover(2147483645);
                m.set_dice_limit(16);
                m.set_video_dice_num(32762);
                m.set_buy_dice_num(-6);
            },
            "06 00 00 00 00 00 00 00 22 00 f6 ff 00 00 04 00 00 00 ff ff ff ff 04 00 00 00 00 80 "
            "00 00 04 00 00 00 fd ff ff 7f 04 00 00 00 fa ff ff ff"),
        Message<KORVAN_SC_GRID_GOLD_PROTO>(
            3004, 3,
            [](auto& m) {
                // 16 becomes 34, 22 00, and 32765 becomes 65532, fc ff. Only the negative gold
                // needs a block, so one block follows the three words.
                m.set_grid_id(16);
                m.set_add_gold(32765);
                m.set_gold(-3);
            },
            "03 00 22 00 fc ff 00 00 04 00 00 00 fd ff ff ff"),
        Message<KORVAN_SC_GRID_DIAMOND_PROTO>(
            3005, 3,
            [](auto& m) {
                // 32767 is the first value too large to be inline, since (32767 + 1) * 2 is 65536.
                // It moves to the data part as ff 7f 00 00.
                m.set_grid_id(32767);
                m.set_add_diamond(2147483646);
                m.set_diamond(21);
            },
            "03 00 00 00 00 00 2c 00 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
        Message<KORVAN_SC_GRID_GAMEROOM_PROTO>(
            3006, 1, [](auto& m) { m.set_grid_id(32766); }, "01 00 fe ff"),
        Message<KORVAN_SC_GRID_TURNTABLE_PROTO>(
            3007, 1, [](auto& m) { m.set_grid_id(2147483647); },
            "01 00 00 00 04 00 00 00 ff ff ff 7f"),
        Message<KORVAN_SC_GRID_TIGER_PROTO>(
            3008, 1, [](auto& m) { m.set_grid_id(-1); }, "01 00 00 00 04 00 00 00 ff ff ff ff"),
        Message<KORVAN_SC_GRID_TURN_PROTO>(
            3009, 2,
            [](auto& m) {
                m.set_grid_id(31);
                m.set_map_turn_num(32765);
            },
            "02 00 40 00 fc ff"),
        Message<KORVAN_SC_GRID_SHIELD_PROTO>(
            3010, 1, [](auto& m) { m.set_grid_id(32767); }, "01 00 00 00 04 00 00 00 ff 7f 00 00"),
        Message<KORVAN_SC_GRID_ATTACK_PROTO>(
            3011, 1, [](auto& m) { m.set_grid_id(32766); }, "01 00 fe ff"),
        Message<KORVAN_SC_TARGET_PROTO>(
            3012, 3,
            [](auto& m) {
                // A string is always held in the data part, and its length counts UTF-8 bytes, not
                // characters: the five characters here take six bytes because ë is c3 ab. Its
                // block follows that of mold, while map_turn_num stays inline as fa ff.
                m.set_mold(2147483647);
                m.set_name("Zoë 1");
                m.set_map_turn_num(32764);
            },
            "03 00 00 00 00 00 fa ff 04 00 00 00 ff ff ff 7f 06 00 00 00 5a 6f c3 ab 20 31"),
        Message<KORVAN_CS_ATTACK_PROTO>(
            3013, 0, [](auto&) {}, "00 00"),
        Message<KORVAN_SC_ATTACK_PROTO>(
            3014, 1, [](auto& m) { m.set_errCode(46); }, "01 00 5e 00"),
        Message<KORVAN_SC_ATTACK_RESULT_PROTO>(
            3015, 2, [](auto& m) { m.set_add_gold(32767); },
            "02 00 01 00 00 00 04 00 00 00 ff 7f 00 00"),
        Message<KORVAN_SC_ATTACK_LOSS_PROTO>(
            3016, 1, [](auto& m) { m.set_mold(32766); }, "01 00 fe ff"),
        Message<KORVAN_SC_GRID_STEAL_PROTO>(
            3017, 1, [](auto& m) { m.set_grid_id(2147483647); },
            "01 00 00 00 04 00 00 00 ff ff ff 7f"),
        Message<KORVAN_CS_STEAL_PROTO>(
            3018, 0, [](auto&) {}, "00 00"),
        Message<KORVAN_SC_STEAL_PROTO>(
            3019, 1, [](auto& m) { m.set_errCode(11); }, "01 00 18 00"),
        Message<KORVAN_SC_STEAL_RESULT_PROTO>(
            3020, 4,
            [](auto& m) {
                // Two large values followed by two inline ones: the words for gold_3 and add_gold
                // still come before both blocks, because all words precede the data part.
                m.set_gold_1(32767);
                m.set_gold_2(2147483646);
                m.set_gold_3(16);
                m.set_add_gold(32763);
            },
            "04 00 00 00 00 00 22 00 f8 ff 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
        Message<KORVAN_SC_STEAL_LOSS_PROTO>(
            3021, 2,
            [](auto& m) {
                m.set_loss_diamond(32766);
                m.set_diamond(-2);
            },
            "02 00 fe ff 00 00 04 00 00 00 fe ff ff ff"),
        Message<KORVAN_SC_ACTOR_LIST_PROTO>(
            3022, 1,
            [](auto& m) {
                // A list is one block whose rows each have their own four-byte length. The first
                // row takes 22 bytes (two values in data), the second 14 (status 26 is inline as
                // 36 00), so the list length is 4 + 22 + 4 + 14 = 44, or 2c.
                m.set_list({
                    Make<KORVAN_SC_LIST_ACTOR>([](auto& r) {
                        r.set_id(32767);
                        r.set_status(2147483646);
                    }),
                    Make<KORVAN_SC_LIST_ACTOR>([](auto& r) {
                        r.set_id(2147483647);
                        r.set_status(26);
                    }),
                });
            },
            "01 00 00 00 2c 00 00 00 16 00 00 00 02 00 00 00 00 00 04 00 00 00 ff 7f 00 00 04 00 "
            "00 00 fe ff ff 7f 0e 00 00 00 02 00 00 00 36 00 04 00 00 00 ff ff ff 7f"),
        Message<KORVAN_CS_CHANGE_ACTOR_PROTO>(
            3023, 1, [](auto& m) { m.set_actor_id(26); }, "01 00 36 00"),
        Message<KORVAN_CS_CHANGE_THEME_PROTO>(
            3024, 1, [](auto& m) { m.set_theme_id(32767); }, "01 00 00 00 04 00 00 00 ff 7f 00 00"),
        Message<KORVAN_CS_CHANGE_BRICK_PROTO>(
            3025, 1, [](auto& m) { m.set_brick_id(32766); }, "01 00 fe ff"),
        Message<KORVAN_SC_NEW_ACTOR_PROTO>(
            3026, 1, [](auto& m) { m.set_id(2147483647); }, "01 00 00 00 04 00 00 00 ff ff ff 7f"),
        Message<KORVAN_CS_CHANGE_TEST_PROTO>(
            3027, 0, [](auto&) {}, "00 00"),
        Message<KORVAN_SC_GRID_RAND_PROTO>(
            3028, 3,
            [](auto& m) {
                m.set_grid_id(41);
                m.set_rand_id(32765);
                m.set_other(-3);
            },
            "03 00 54 00 fc ff 00 00 04 00 00 00 fd ff ff ff"),
        Message<KORVAN_SC_PROP_PROTO>(
            3029, 1,
            [](auto& m) {
                // All four values fall outside the inline range, so both rows are 22 bytes long
                // and the list length is 2 * (4 + 22) = 52, or 34 in hex.
                m.set_list({
                    Make<KORVAN_SC_PROP_LIST>([](auto& r) {
                        r.set_id(-1);
                        r.set_num(32768);
                    }),
                    Make<KORVAN_SC_PROP_LIST>([](auto& r) {
                        r.set_id(32767);
                        r.set_num(2147483646);
                    }),
                });
            },
            "01 00 00 00 34 00 00 00 16 00 00 00 02 00 00 00 00 00 04 00 00 00 ff ff ff ff 04 00 "
            "00 00 00 80 00 00 16 00 00 00 02 00 00 00 00 00 04 00 00 00 ff 7f 00 00 04 00 00 00 "
            "fe ff ff 7f"),
        Message<KORVAN_CS_USE_PROP_PROTO>(
            3030, 3,
            [](auto& m) {
                // The class has no field under tag 0, so the words start with 01 00, which skips
                // one tag. That word counts too, which is why two fields give a count of 3.
                // prop_id then has a zero word and 51 is inline as 68 00.
                m.set_prop_id(2147483647);
                m.set_grid_id(51);
            },
            "03 00 01 00 00 00 68 00 04 00 00 00 ff ff ff 7f"),
        Message<KORVAN_SC_USE_PROP_PROTO>(
            3031, 1, [](auto& m) { m.set_errCode(-1); }, "01 00 00 00 04 00 00 00 ff ff ff ff"),
        Message<KORVAN_SC_PROP_MAP_PROTO>(
            3032, 1,
            [](auto& m) {
                // The second row has only inline values and no data part, so it is 6 bytes long
                // against 14 for the first: 4 + 14 + 4 + 6 = 28, or 1c.
                m.set_list({
                    Make<KORVAN_SC_PROP_MAP_LIST>([](auto& r) {
                        r.set_grid_id(2147483647);
                        r.set_prop_id(11);
                    }),
                    Make<KORVAN_SC_PROP_MAP_LIST>([](auto& r) {
                        r.set_grid_id(11);
                        r.set_prop_id(32765);
                    }),
                });
            },
            "01 00 00 00 1c 00 00 00 0e 00 00 00 02 00 00 00 18 00 04 00 00 00 ff ff ff 7f 06 00 "
            "00 00 02 00 18 00 fc ff"),
        Message<KORVAN_SC_PROP_PLACE_PROTO>(
            3033, 3,
            [](auto& m) {
                m.set_grid_id(32766);
                m.set_prop_id(-2);
                m.set_other(32769);
            },
            "03 00 fe ff 00 00 00 00 04 00 00 00 fe ff ff ff 04 00 00 00 01 80 00 00"),
        Message<KORVAN_SC_NEW_PROP_PROTO>(
            3034, 2,
            [](auto& m) {
                m.set_grid_id(2147483647);
                m.set_prop_id(16);
            },
            "02 00 00 00 22 00 04 00 00 00 ff ff ff 7f"),
        Message<KORVAN_CS_GRID_RAND_PROTO>(
            3035, 1, [](auto& m) { m.set_mold(-1); }, "01 00 00 00 04 00 00 00 ff ff ff ff"),
        Message<KORVAN_CS_PROP_PLACE_PROTO>(
            3036, 1, [](auto& m) { m.set_prop_id(21); }, "01 00 2c 00"),
        Message<KORVAN_CS_ADD_REWARD_PROTO>(
            3037, 0, [](auto&) {}, "00 00"),
        Message<KORVAN_CS_TURN_REWARD_PROTO>(
            3038, 1, [](auto& m) { m.set_id(32766); }, "01 00 fe ff"),
        Message<KORVAN_SC_TURN_REWARD_PROTO>(
            3039, 2,
            [](auto& m) {
                m.set_prop_id(2147483647);
                m.set_add_num(31);
            },
            "02 00 00 00 40 00 04 00 00 00 ff ff ff 7f"),
        Message<KORVAN_CS_CHANGE_MAP_PROTO>(
            3040, 0, [](auto&) {}, "00 00"),
        Message<KORVAN_SC_MAP_REWARD_PROTO>(
            3041, 1,
            [](auto& m) {
                // The inline value changes place between the rows: 41 is 54 00 as the second word
                // of the first row and as the first word of the second.
                m.set_list({
                    Make<KORVAN_SC_MAP_REWARD_LIST>([](auto& r) {
                        r.set_id(2147483647);
                        r.set_is_reward(41);
                    }),
                    Make<KORVAN_SC_MAP_REWARD_LIST>([](auto& r) {
                        r.set_id(41);
                        r.set_is_reward(32765);
                    }),
                });
            },
            "01 00 00 00 1c 00 00 00 0e 00 00 00 02 00 00 00 54 00 04 00 00 00 ff ff ff 7f 06 00 "
            "00 00 02 00 54 00 fc ff"),
        Message<KORVAN_CS_MAP_REWARD_PROTO>(
            3042, 1, [](auto& m) { m.set_id(32766); }, "01 00 fe ff"),
        Message<KORVAN_SC_GUIDE_PROTO>(
            3043, 1, [](auto& m) { m.set_guide(2147483647); },
            "01 00 00 00 04 00 00 00 ff ff ff 7f"),
        Message<KORVAN_CS_GUIDE_PROTO>(
            3044, 1, [](auto& m) { m.set_guide(-1); }, "01 00 00 00 04 00 00 00 ff ff ff ff"),
        Message<KORVAN_SC_GRID_NIMBRA_PROTO>(
            3045, 2,
            [](auto& m) {
                m.set_grid_id(1);
                m.set_add_diamond(32765);
            },
            "02 00 04 00 fc ff"),
        Message<KORVAN_CS_GRID_NIMBRA_PROTO>(
            3046, 0, [](auto&) {}, "00 00"),
        Message<KORVAN_SC_MUSIC_PROTO>(
            3047, 2,
            [](auto& m) {
                m.set_volume(32766);
                m.set_bgm(-2);
            },
            "02 00 fe ff 00 00 04 00 00 00 fe ff ff ff"),
        Message<KORVAN_CS_BGM_PROTO>(
            3048, 0, [](auto&) {}, "00 00"),
        Message<KORVAN_CS_VOLUME_PROTO>(
            3049, 0, [](auto&) {}, "00 00"),
        Message<KORVAN_CS_BUY_DICE_PROTO>(
            3050, 0, [](auto&) {}, "00 00"),
        Message<KORVAN_CS_TURN_BOX_PROTO>(
            3051, 0, [](auto&) {}, "00 00"),
        Message<KORVAN_SC_TURN_BOX_PROTO>(
            3052, 3,
            [](auto& m) {
                m.set_id(32766);
                m.set_num(-2);
                m.set_balance(32769);
            },
            "03 00 fe ff 00 00 00 00 04 00 00 00 fe ff ff ff 04 00 00 00 01 80 00 00"),
        Message<KORVAN_SC_GRID_PP_PROTO>(
            3053, 1, [](auto& m) { m.set_grid_id(2147483647); },
            "01 00 00 00 04 00 00 00 ff ff ff 7f"),
        Message<KORVAN_SC_GRID_AMZ_PROTO>(
            3054, 1, [](auto& m) { m.set_grid_id(-1); }, "01 00 00 00 04 00 00 00 ff ff ff ff"),
        Message<KORVAN_SC_GRID_GIFT_CARD_PROTO>(
            3055, 1, [](auto& m) { m.set_grid_id(31); }, "01 00 40 00"),
        Message<KORVAN_SC_BOX_SORT_PROTO>(
            3056, 1, [](auto& m) { m.set_sort(32767); }, "01 00 00 00 04 00 00 00 ff 7f 00 00"),
        Message<KORVAN_SC_GRID_PUZZLE_PROTO>(
            3057, 1, [](auto& m) { m.set_grid_id(32766); }, "01 00 fe ff"),
    };
    // Rows occur only inside a message's list and have no protocol id, so the first argument is
    // already the maximum field count. Modules() expects four of them; a fifth row class needs
    // that number raised.
    t.rows = {
        ListRow<KORVAN_SC_LIST_ACTOR>(
            2,
            [](auto& m) {
                m.set_id(2147483647);
                m.set_status(21);
            },
            "02 00 00 00 2c 00 04 00 00 00 ff ff ff 7f"),
        ListRow<KORVAN_SC_PROP_LIST>(
            2,
            [](auto& m) {
                m.set_id(32767);
                m.set_num(2147483646);
            },
            "02 00 00 00 00 00 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
        ListRow<KORVAN_SC_PROP_MAP_LIST>(
            2,
            [](auto& m) {
                // 6 becomes 14, 0e 00, and 32765 is fc ff. With nothing in the data part the
                // record ends right after its words.
                m.set_grid_id(6);
                m.set_prop_id(32765);
            },
            "02 00 0e 00 fc ff"),
        ListRow<KORVAN_SC_MAP_REWARD_LIST>(
            2,
            [](auto& m) {
                m.set_id(36);
                m.set_is_reward(32765);
            },
            "02 00 4a 00 fc ff"),
    };
    // Further encodings with small or unusual values, each under a label of its own, for cases the
    // fully set records above do not show.
    t.byteForms = {
        ByteForm<KORVAN_SC_DICE_PROTO>(
            "point_4_once",
            [](auto& m) {
                // A field set to 0 is still present and is written as 02 00, since (0 + 1) * 2 is
                // 2. It cannot be confused with the zero word that points into the data part.
                m.set_errCode(0);
                m.set_point(4);
                m.set_num(1);
            },
            "03 00 02 00 0a 00 04 00"),
        ByteForm<KORVAN_SC_GRID_GOLD_PROTO>(
            "balance_in_data",
            [](auto& m) {
                // 500 fits inline as 1002, ea 03, while 40000 is above 32766 and is stored as 40
                // 9c 00 00.
                m.set_grid_id(12);
                m.set_add_gold(500);
                m.set_gold(40000);
            },
            "03 00 1a 00 ea 03 00 00 04 00 00 00 40 9c 00 00"),
        ByteForm<KORVAN_CS_CHANGE_THEME_PROTO>(
            "second_theme", [](auto& m) { m.set_theme_id(2); }, "01 00 06 00"),
        ByteForm<KORVAN_SC_ATTACK_RESULT_PROTO>(
            "skips_tag_0", [](auto& m) { m.set_add_gold(5); }, "02 00 01 00 0c 00"),
        ByteForm<KORVAN_CS_USE_PROP_PROTO>(
            "skips_tag_0",
            [](auto& m) {
                // After the skip of tag 0, 7 is 10 00 under tag 1 and 3 is 08 00 under tag 2. With
                // grid_id alone, as in the next case, the skip word grows to 03 00 for two tags
                // and the count drops to 2.
                m.set_prop_id(7);
                m.set_grid_id(3);
            },
            "03 00 01 00 10 00 08 00"),
        ByteForm<KORVAN_CS_USE_PROP_PROTO>(
            "grid_only", [](auto& m) { m.set_grid_id(3); }, "02 00 03 00 08 00"),
        ByteForm<KORVAN_CS_GUIDE_PROTO>(
            "step_12", [](auto& m) { m.set_guide(12); }, "01 00 1a 00"),
        ByteForm<KORVAN_SC_PROP_MAP_PROTO>(
            "empty_list", [](auto& m) { m.set_list({}); }, "01 00 00 00 00 00 00 00"),
        ByteForm<KORVAN_SC_PROP_PROTO>(
            "one_prop",
            [](auto& m) {
                // 100011 is 186ab in hex, stored low byte first as ab 86 01 00. The row is 2 + 4 +
                // 8 = 14 bytes, so the list is 18, or 12 in hex.
                m.set_list({
                    Make<KORVAN_SC_PROP_LIST>([](auto& r) {
                        r.set_id(100011);
                        r.set_num(2);
                    }),
                });
            },
            "01 00 00 00 12 00 00 00 0e 00 00 00 02 00 00 00 06 00 04 00 00 00 ab 86 01 00"),
        ByteForm<KORVAN_SC_ACTOR_LIST_PROTO>(
            "row_without_id",
            [](auto& m) {
                // An unset first field leaves a gap even in a class whose tags have none. The row
                // writes the skip word 01 00 before status, 6 bytes in all, and the list length is
                // 10.
                m.set_list({
                    Make<KORVAN_SC_LIST_ACTOR>([](auto& r) { r.set_status(1); }),
                });
            },
            "01 00 00 00 0a 00 00 00 06 00 00 00 02 00 01 00 04 00"),
        ByteForm<KORVAN_SC_TARGET_PROTO>(
            "empty_name",
            [](auto& m) {
                // An empty string that was set is present: it keeps its zero word and a block of
                // length 0. Leaving it unset would write a skip word and no block.
                m.set_mold(0);
                m.set_name("");
                m.set_map_turn_num(3);
            },
            "03 00 02 00 00 00 08 00 00 00 00 00"),
    };
    // Input the client must read but would not write itself. Encoding any of these expected
    // records gives other bytes; the first, for example, decodes to an empty record, which encodes
    // as 00 00.
    t.received = {
        Received<KORVAN_SC_ATTACK_RESULT_PROTO>(
            "value_under_tag_0_only", [](auto&) {}, "01 00 0c 00"),
        Received<KORVAN_SC_ATTACK_RESULT_PROTO>(
            "values_under_tags_0_and_1", [](auto& m) { m.set_add_gold(5); }, "02 00 14 00 0c 00"),
        Received<KORVAN_CS_USE_PROP_PROTO>(
            "value_under_tag_0",
            [](auto& m) {
                // Tag 0 carries 04 00, an inline 1 that no field of the class claims. It must be
                // passed over without shifting the values under tags 1 and 2.
                m.set_prop_id(7);
                m.set_grid_id(3);
            },
            "03 00 04 00 10 00 08 00"),
        Received<KORVAN_SC_GRID_GOLD_PROTO>(
            "unknown_tag_5",
            [](auto& m) {
                // The word 05 00 skips tags 2, 3 and 4, so the last value lies under tag 5 and is
                // dropped. gold, under tag 2, stays unset.
                m.set_grid_id(12);
                m.set_add_gold(500);
            },
            "04 00 1a 00 ea 03 05 00 0c 00"),
        Received<KORVAN_SC_TARGET_PROTO>(
            "unknown_text_tag_9",
            [](auto& m) {
                // 0d 00 skips seven tags, 2 to 8, and the zero word after it belongs to tag 9. The
                // reader has to step over that tag's one-byte block as well, since ignoring the
                // word alone would leave the data part half read.
                m.set_mold(1);
                m.set_name("Rex");
            },
            "04 00 04 00 00 00 0d 00 00 00 03 00 00 00 52 65 78 01 00 00 00 3f"),
        // A list row with a field under tag 3 that the row does not know.
        Received<KORVAN_SC_PROP_PROTO>(
            "row_with_unknown_tag",
            [](auto& m) {
                // In the row, 01 00 skips tag 2 and 08 00 is an inline 3 under tag 3. Four words
                // make the row 10 bytes and the list 14.
                m.set_list({
                    Make<KORVAN_SC_PROP_LIST>([](auto& r) {
                        r.set_id(1);
                        r.set_num(2);
                    }),
                });
            },
            "01 00 00 00 0e 00 00 00 0a 00 00 00 04 00 04 00 06 00 01 00 08 00"),
    };
    return t;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references to it, such
// as those in ModuleCounts, stay valid. Being a local static, it is also complete for a caller
// that runs during static initialisation. The function stands outside the unnamed namespace
// because other test sources call it.
const ModuleTable& KorvanTable() {
    static const ModuleTable table = CollectKorvanTable();
    return table;
}

namespace {
DICEBOARD_CATALOGUE_MODULE(KORVAN, KorvanTable());

// Lists come from the server; bytes that do not hold one are a typed error.
TEST(BoardLists, MalformedListsThrowDecodeError) {
    // Each entry breaks one rule. In the second, the length says 16 and one byte follows; in the
    // third, a row claims 16 bytes where 4 are left. The fifth declares five words, ten bytes, in
    // a two-byte row. In the last, all lengths agree (2 + 2 + 4 + 3 = 11, plus 4 is 15), so only
    // the integer's width is at fault.
    const char* cases[] = {
        "01 00 04 00",                                      // a list given as an inline value
        "01 00 00 00 10 00 00 00 00",                       // the list runs past the end
        "01 00 00 00 08 00 00 00 10 00 00 00 02 00 02 00",  // a row runs past its list
        "01 00 00 00 03 00 00 00 01 02 03",                 // a row length cut short
        "01 00 00 00 06 00 00 00 02 00 00 00 05 00",        // a row's field words cut short
        // a row whose integer has 3 bytes
        "01 00 00 00 0f 00 00 00 0b 00 00 00 01 00 00 00 03 00 00 00 01 02 03",
    };
    // The constructor does the decoding, so building the temporary is enough to raise the error.
    // An exception of an unrelated type fails the check too, and the hex printed on failure tells
    // which entry it was.
    for (const char* hex : cases) {
        EXPECT_THROW(KORVAN_SC_PROP_PROTO{FromHex(hex)}, sproto::DecodeError) << hex;
    }
}

// The two board messages whose first field is not under tag 0 report it
// through the flag of its declaration position.
TEST(BoardTagGaps, FlagsFollowTheFieldsNotTheTags) {
    // One field plus one word for the gap at tag 0 makes 2.
    EXPECT_EQ(KORVAN_SC_ATTACK_RESULT_PROTO::max_field_count, 2);
    // 0c 00 is an inline 5, but under tag 0, which the class does not know. The field must stay
    // absent, and its getter then returns 0, so only the flag tells "not sent" from a sent zero.
    KORVAN_SC_ATTACK_RESULT_PROTO underTag0(FromHex("01 00 0c 00"));
    EXPECT_FALSE(underTag0.HasAdd_gold());
    EXPECT_EQ(underTag0.add_gold(), 0);
    // The same 0c 00 now follows a skip word, which puts it under tag 1, and it is read as
    // add_gold.
    KORVAN_SC_ATTACK_RESULT_PROTO underTag1(FromHex("02 00 01 00 0c 00"));
    EXPECT_TRUE(underTag1.HasAdd_gold());
    EXPECT_EQ(underTag1.add_gold(), 5);

    EXPECT_EQ(KORVAN_CS_USE_PROP_PROTO::max_field_count, 3);
    // 03 00 passes tags 0 and 1, so the value belongs to tag 2. Reading the flags by tag instead
    // of by field would report the wrong one here.
    KORVAN_CS_USE_PROP_PROTO gridOnly(FromHex("02 00 03 00 08 00"));
    EXPECT_FALSE(gridOnly.HasProp_id());
    EXPECT_TRUE(gridOnly.HasGrid_id());
    EXPECT_EQ(gridOnly.grid_id(), 3);
    // The reverse case: one tag skipped, 10 00 read as 7 under tag 1, and the words end before tag
    // 2, which leaves grid_id absent.
    KORVAN_CS_USE_PROP_PROTO propOnly(FromHex("02 00 01 00 10 00"));
    EXPECT_TRUE(propOnly.HasProp_id());
    EXPECT_FALSE(propOnly.HasGrid_id());
    EXPECT_EQ(propOnly.prop_id(), 7);
}
}  // namespace

}  // namespace diceboard::testing
