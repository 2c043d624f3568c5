// Every message class of the player module with a fully set record and its
// encoding worked out by hand from the sproto wire format, and the byte forms
// of amounts beyond the field word.

#include <gtest/gtest.h>

#include "messages/CatalogueCase.h"
#include "messages/PLAYERINFO.h"

namespace diceboard::testing {
namespace {

ModuleTable CollectPlayerInfoTable() {
    ModuleTable t;
    t.module = "PLAYERINFO";
    t.ids = IdRange(2500, 2517);
    t.messages = {
        Message<PLAYERINFO_SC_PROTO>(
            2500, 5,
            [](auto& m) {
                // The number 32767 is just beyond the inline range, and the texts and -5 cannot be
                // inline at all, so gender is the one value in the word table: (6 + 1) * 2 = 0e.
                // The four data parts then follow in tag order: player_id, name, head, days.
                m.set_player_id(32767);
                // ë takes two bytes in UTF-8, so the length before this text is 6, not 5.
                m.set_name("Zoë 1");
                m.set_gender(6);
                m.set_head("head-3");
                m.set_days(-5);
            },
            "05 00 00 00 00 00 0e 00 00 00 00 00 04 00 00 00 ff 7f 00 00 06 00 00 00 5a 6f c3 ab "
            "20 31 06 00 00 00 68 65 61 64 2d 33 04 00 00 00 fb ff ff ff"),
        Message<PLAYERINFO_SC_MONEY_PROTO>(
            2501, 4,
            [](auto& m) {
                // The four amounts probe the limits of the number forms: 32766 is the last inline
                // value (fe ff), -2 is negative, 32769 is too big for a word, and 2147483644 is
                // close to the top of a signed 32-bit integer.
                m.set_gold(32766);
                m.set_diamond(-2);
                m.set_pp(32769);
                m.set_amz(2147483644);
            },
            "04 00 fe ff 00 00 00 00 00 00 04 00 00 00 fe ff ff ff 04 00 00 00 01 80 00 00 04 00 "
            "00 00 fc ff ff 7f"),
        Message<PLAYERINFO_CS_DIAMOND_COMMON_PROTO>(
            2502, 0, [](auto&) {}, "00 00"),
        Message<PLAYERINFO_SC_DIAMOND_COMMON_PROTO>(
            2503, 2,
            [](auto& m) {
                // -1 and 32768 lie just outside opposite ends of the inline range 0 to 32766, so
                // both go to data parts.
                m.set_add_diamond(-1);
                m.set_diamond(32768);
            },
            "02 00 00 00 00 00 04 00 00 00 ff ff ff ff 04 00 00 00 00 80 00 00"),
        Message<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO>(
            2504, 4,
            [](auto& m) {
                // The first two fields are inline, (16 + 1) * 2 = 0x22 and (32765 + 1) * 2 =
                // 0xfffc, so the first data part already belongs to the third field, add_diamond.
                m.set_multiple(16);
                m.set_diamond_diff(32765);
                m.set_add_diamond(-3);
                m.set_diamond(32770);
            },
            "04 00 22 00 fc ff 00 00 00 00 04 00 00 00 fd ff ff ff 04 00 00 00 02 80 00 00"),
        Message<PLAYERINFO_SC_DIAMOND_BACK_PROTO>(
            2505, 4,
            [](auto& m) {
                // The reverse layout of the message above: the first two words are 0 and own the
                // data parts, while the inline words 2c 00 for 21 and f8 ff for 32763 come after
                // them in the table.
                m.set_multiple(32767);
                m.set_diamond_diff(2147483646);
                m.set_add_diamond(21);
                m.set_diamond(32763);
            },
            "04 00 00 00 00 00 2c 00 f8 ff 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
        Message<PLAYERINFO_CS_GOLD_COMMON_PROTO>(
            2506, 0, [](auto&) {}, "00 00"),
        Message<PLAYERINFO_SC_GOLD_COMMON_PROTO>(
            2507, 2,
            [](auto& m) {
                // The largest signed 32-bit value, ff ff ff 7f in little-endian order.
                m.set_add_gold(2147483647);
                m.set_gold(26);
            },
            "02 00 00 00 36 00 04 00 00 00 ff ff ff 7f"),
        Message<PLAYERINFO_SC_GOLD_DOUBLE_PROTO>(
            2508, 3,
            [](auto& m) {
                // With no inline value, the record takes 2 bytes of count, 6 of words and three
                // parts of 8 bytes, 32 in all.
                m.set_gold_diff(-1);
                m.set_add_gold(32768);
                m.set_gold(2147483645);
            },
            "03 00 00 00 00 00 00 00 04 00 00 00 ff ff ff ff 04 00 00 00 00 80 00 00 04 00 00 00 "
            "fd ff ff 7f"),
        Message<PLAYERINFO_CS_VIDEO_REWARD_PROTO>(
            2509, 2,
            [](auto& m) {
                // The text has the lower tag, yet its bytes come last: the word for type, fc ff,
                // belongs to the table that precedes the data parts.
                m.set_exp("exp-30");
                m.set_type(32765);
            },
            "02 00 00 00 fc ff 06 00 00 00 65 78 70 2d 33 30"),
        Message<PLAYERINFO_CS_GM_PROTO>(
            2510, 2,
            [](auto& m) {
                m.set_type(32767);
                m.set_num(2147483646);
            },
            "02 00 00 00 00 00 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
        Message<PLAYERINFO_CS_VIDEO_COUNT_PROTO>(
            2511, 6,
            [](auto& m) {
                m.set_ad_id(32766);
                m.set_system(-2);
                // The empty imei leaves a bare length of 0 between the parts for system and model.
                // Dropping it would make a reader take model's bytes for imei.
                m.set_imei("");
                m.set_model("model-36");
                m.set_net(41);
                m.set_video_type(32761);
            },
            "06 00 fe ff 00 00 00 00 00 00 54 00 f4 ff 04 00 00 00 fe ff ff ff 00 00 00 00 08 00 "
            "00 00 6d 6f 64 65 6c 2d 33 36"),
        Message<PLAYERINFO_CS_GET_MONEY_PROTO>(
            2512, 1, [](auto& m) { m.set_mold(2147483647); },
            "01 00 00 00 04 00 00 00 ff ff ff 7f"),
        Message<PLAYERINFO_SC_FIRST_PP_PROTO>(
            2513, 1, [](auto& m) { m.set_pp(-1); }, "01 00 00 00 04 00 00 00 ff ff ff ff"),
        Message<PLAYERINFO_CS_SCORE_PROTO>(
            2514, 2,
            [](auto& m) {
                // 46 is inline as (46 + 1) * 2 = 0x5e; the suggestion needs the record's sole data
                // part.
                m.set_score(46);
                m.set_suggest("Zoë 1");
            },
            "02 00 5e 00 00 00 06 00 00 00 5a 6f c3 ab 20 31"),
        Message<PLAYERINFO_SC_SCORE_PROTO>(
            2515, 1, [](auto& m) { m.set_is_score(32767); }, "01 00 00 00 04 00 00 00 ff 7f 00 00"),
        Message<PLAYERINFO_SC_LOGO_PROTO>(
            2516, 1, [](auto& m) { m.set_logo(32766); }, "01 00 fe ff"),
        Message<PLAYERINFO_CS_LOGO_COUNT_PROTO>(
            2517, 3,
            [](auto& m) {
                // The type word fa ff, for 32764, ends the table even though ad_id and imei before
                // it are in data parts.
                m.set_ad_id(2147483647);
                m.set_imei("Zoë 1");
                m.set_type(32764);
            },
            "03 00 00 00 00 00 fa ff 04 00 00 00 ff ff ff 7f 06 00 00 00 5a 6f c3 ab 20 31"),
    };
    t.rows = {};
    t.byteForms = {
        ByteForm<PLAYERINFO_CS_GET_MONEY_PROTO>(
            "mold_1", [](auto& m) { m.set_mold(1); }, "01 00 04 00"),
        ByteForm<PLAYERINFO_CS_GM_PROTO>(
            "num_in_data",
            [](auto& m) {
                // 50000 exceeds 32766, so num leaves the word table and appears as 50 c3 00 00,
                // which is 0xc350 with its low byte first. The small type stays inline as 0a 00.
                m.set_type(4);
                m.set_num(50000);
            },
            "02 00 0a 00 00 00 04 00 00 00 50 c3 00 00"),
        ByteForm<PLAYERINFO_SC_GOLD_COMMON_PROTO>(
            "silent_update",
            [](auto& m) {
                // The change of -1 takes a data part while the total stays inline: (1200 + 1) * 2
                // = 2402 = 0x0962, sent as 62 09.
                m.set_add_gold(-1);
                m.set_gold(1200);
            },
            "02 00 00 00 62 09 04 00 00 00 ff ff ff ff"),
        ByteForm<PLAYERINFO_CS_SCORE_PROTO>(
            "empty_suggestion",
            [](auto& m) {
                // A score sent without words still carries the suggestion field, as a zero word
                // and a zero length.
                m.set_score(5);
                m.set_suggest("");
            },
            "02 00 0c 00 00 00 00 00 00 00"),
        ByteForm<PLAYERINFO_CS_VIDEO_REWARD_PROTO>(
            "json_text",
            [](auto& m) {
                // JSON goes out as plain text without escaping. The backslashes exist only in the
                // C++ literal, so the length is 25 bytes, or 19 in hex.
                m.set_exp("{\"id\":12,\"player_id\":345}");
                m.set_type(3);
            },
            "02 00 00 00 08 00 19 00 00 00 7b 22 69 64 22 3a 31 32 2c 22 70 6c 61 79 65 72 5f 69 "
            "64 22 3a 33 34 35 7d"),
    };
    t.received = {};
    return t;
}

}  // namespace

const ModuleTable& PlayerInfoTable() {
    // A function-local static is filled once, on first use, even if that first call comes while
    // other global objects are still being set up.
    static const ModuleTable table = CollectPlayerInfoTable();
    return table;
}

namespace {
DICEBOARD_CATALOGUE_MODULE(PLAYERINFO, PlayerInfoTable());
}  // namespace

}  // namespace diceboard::testing
