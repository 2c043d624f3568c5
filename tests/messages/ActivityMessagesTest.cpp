// Every message class and list row of the activity module with a fully set
// record and its encoding worked out by hand from the sproto wire format, and
// the byte forms of the piggy-bank deposit, whose last field skips a tag.

#include <gtest/gtest.h>

#include "messages/ACTIVITY.h"
#include "messages/CatalogueCase.h"

namespace diceboard::testing {
namespace {

// Takes the vector by value, so the id is appended to a private copy and a temporary such as the
// result of IdRange can be passed straight in.
std::vector<std::int64_t> WithId(std::vector<std::int64_t> ids, std::int64_t id) {
    ids.push_back(id);
    return ids;
}

// Collects the rows by what is checked: messages and list rows hold fully set records, byteForms
// hold partly or simply filled ones that must survive encoding and decoding, and received holds
// bytes that are only decoded. The literals are chosen around the limits of the wire format:
// values up to 32766 sit in the header as (value + 1) * 2, while 32767, larger numbers and
// negative ones take a 4-byte block in the data part. Changing a literal across that limit moves
// bytes and alters the lengths of enclosing lists, not just one number.
ModuleTable CollectActivityTable() {
    ModuleTable t;
    t.module = "ACTIVITY";
    // The module's ids are not contiguous: 6014 to 6016 have no message here, so 6017 is added on
    // its own instead of widening the range.
    t.ids = WithId(IdRange(6000, 6013), 6017);
    t.messages = {
        Message<ACTIVITY_SC_DATA_PROTO>(
            6000, 12,
            [](auto& m) {
                // Of the twelve fields, four fit their header words: 6, 32763, 11 and 32758 become
                // 0e 00, f8 ff, 18 00 and ee ff. The other eight leave zero words, and their
                // 4-byte blocks follow in tag order.
                m.set_cash_status(32767);
                m.set_daily_turn(2147483646);
                m.set_total_video(6);
                m.set_total_gift(32763);
                m.set_total_turntable(-5);
                m.set_total_tiger(32772);
                m.set_clock(2147483641);
                m.set_sign_in(11);
                m.set_daily_video(32758);
                m.set_order_active(-10);
                m.set_order_active_money(32777);
                m.set_active_money_clear(2147483636);
            },
            "0c 00 00 00 00 00 0e 00 f8 ff 00 00 00 00 00 00 18 00 ee ff 00 00 00 00 00 00 04 00 "
            "00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f 04 00 00 00 fb ff ff ff 04 00 00 00 04 80 "
            "00 00 04 00 00 00 f9 ff ff 7f 04 00 00 00 f6 ff ff ff 04 00 00 00 09 80 00 00 04 00 "
            "00 00 f4 ff ff 7f"),
        Message<ACTIVITY_SC_SIGN_PROTO>(
            6001, 3,
            [](auto& m) {
                m.set_sign_in(2147483647);
                m.set_today_sign(11);
                // The first row has one value outside its header and takes 2 + 6 + 8 = 16 bytes,
                // the second has two and takes 24. Adding a 4-byte length for each gives 48, the
                // 30 hex in front of the list.
                m.set_list({
                    Make<ACTIVITY_SC_REWARD_LIST>([](auto& r) {
                        r.set_id(11);
                        r.set_mold(32765);
                        r.set_money(-3);
                    }),
                    Make<ACTIVITY_SC_REWARD_LIST>([](auto& r) {
                        r.set_id(32766);
                        r.set_mold(-2);
                        r.set_money(32769);
                    }),
                });
            },
            "03 00 00 00 18 00 00 00 04 00 00 00 ff ff ff 7f 30 00 00 00 10 00 00 00 03 00 18 00 "
            "fc ff 00 00 04 00 00 00 fd ff ff ff 18 00 00 00 03 00 fe ff 00 00 00 00 04 00 00 00 "
            "fe ff ff ff 04 00 00 00 01 80 00 00"),
        Message<ACTIVITY_SC_AIM_PROTO>(
            6002, 4,
            [](auto& m) {
                m.set_total_login(16);
                // Each row is 10 bytes of count and header words plus three 8-byte blocks, 34 or
                // 22 hex in all; two of them with their lengths make 76, or 4c hex.
                m.set_list({
                    Make<ACTIVITY_SC_AIM_LIST>([](auto& r) {
                        r.set_id(32766);
                        r.set_reward_1(-2);
                        r.set_reward_2(32769);
                        r.set_reward_3(2147483644);
                    }),
                    Make<ACTIVITY_SC_AIM_LIST>([](auto& r) {
                        r.set_id(-1);
                        r.set_reward_1(32768);
                        r.set_reward_2(2147483645);
                        r.set_reward_3(21);
                    }),
                });
                // Set after the list and also placed after it on the wire: its block starts only
                // when the whole list block has ended.
                m.set_seven_fraction(-3);
                m.set_seven_rate(32770);
            },
            "04 00 22 00 00 00 00 00 00 00 4c 00 00 00 22 00 00 00 04 00 fe ff 00 00 00 00 00 00 "
            "04 00 00 00 fe ff ff ff 04 00 00 00 01 80 00 00 04 00 00 00 fc ff ff 7f 22 00 00 00 "
            "04 00 00 00 00 00 00 00 2c 00 04 00 00 00 ff ff ff ff 04 00 00 00 00 80 00 00 04 00 "
            "00 00 fd ff ff 7f 04 00 00 00 fd ff ff ff 04 00 00 00 02 80 00 00"),
        Message<ACTIVITY_CS_AIM_PROTO>(
            6003, 2,
            [](auto& m) {
                m.set_day(32767);
                m.set_type(2147483646);
            },
            "02 00 00 00 00 00 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
        Message<ACTIVITY_SC_PRIVILEGE_PROTO>(
            6004, 7,
            [](auto& m) {
                m.set_gamble_king(32766);
                m.set_recover_up(-2);
                m.set_limit_up(32769);
                m.set_gold_master(2147483644);
                m.set_shield(26);
                m.set_diamond_protect(32761);
                m.set_gold_master_num(-7);
            },
            "07 00 fe ff 00 00 00 00 00 00 36 00 f4 ff 00 00 04 00 00 00 fe ff ff ff 04 00 00 00 "
            "01 80 00 00 04 00 00 00 fc ff ff 7f 04 00 00 00 f9 ff ff ff"),
        Message<ACTIVITY_SC_CLOCK_PROTO>(
            6005, 3,
            [](auto& m) {
                m.set_clock_in(2147483647);
                m.set_today_clock(26);
                m.set_clock_rate(32764);
            },
            "03 00 00 00 36 00 fa ff 04 00 00 00 ff ff ff 7f"),
        Message<ACTIVITY_CS_CLOCK_PROTO>(
            6006, 0, [](auto&) {}, "00 00"),
        Message<ACTIVITY_SC_AD_FREE_PROTO>(
            6007, 5,
            [](auto& m) {
                // Set first but sent last: the value is in the fifth header word, f6 ff, which is
                // tag 4, while ad_free_time holds tag 0. Tags decide the order of the encoding,
                // not the order of the setter calls.
                m.set_unlock(32762);
                m.set_ad_free_time(32767);
                m.set_ad_free_num(2147483646);
                m.set_ad_free_dice(36);
                // The list has tag 3, so its zero word stands before the word of unlock. Its block
                // is a0 hex = 160 bytes: rows of 80 and 72 bytes and two 4-byte lengths.
                m.set_reward_list({
                    Make<ACTIVITY_SC_AD_FREE_LIST>([](auto& r) {
                        // Seven of the eleven values need a data block in this row, giving 2 + 22
                        // + 7 * 8 = 80 bytes, or 50 hex.
                        r.set_ad_free_id(2147483647);
                        r.set_condition(36);
                        r.set_free_reward(32764);
                        r.set_free_num(-4);
                        r.set_free_get(32771);
                        r.set_super_reward(2147483642);
                        r.set_super_num(41);
                        r.set_super_get(32759);
                        r.set_buy_reward(-9);
                        r.set_buy_num(32776);
                        r.set_buy_get(2147483637);
                    }),
                    Make<ACTIVITY_SC_AD_FREE_LIST>([](auto& r) {
                        // Here five values fit the header and six do not, so the row takes 2 + 22
                        // + 6 * 8 = 72 bytes, or 48 hex. Between the two rows most fields change
                        // from one form to the other.
                        r.set_ad_free_id(36);
                        r.set_condition(32765);
                        r.set_free_reward(-3);
                        r.set_free_num(32770);
                        r.set_free_get(2147483643);
                        r.set_super_reward(41);
                        r.set_super_num(32760);
                        r.set_super_get(-8);
                        r.set_buy_reward(32775);
                        r.set_buy_num(2147483638);
                        r.set_buy_get(46);
                    }),
                });
            },
            "05 00 00 00 00 00 4a 00 00 00 f6 ff 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f "
            "a0 00 "
            "00 00 50 00 00 00 0b 00 00 00 4a 00 fa ff 00 00 00 00 00 00 54 00 f0 ff 00 00 00 00 "
            "00 00 04 00 00 00 ff ff ff 7f 04 00 00 00 fc ff ff ff 04 00 00 00 03 80 00 00 04 00 "
            "00 00 fa ff ff 7f 04 00 00 00 f7 ff ff ff 04 00 00 00 08 80 00 00 04 00 00 00 f5 ff "
            "ff 7f 48 00 00 00 0b 00 4a 00 fc ff 00 00 00 00 00 00 54 00 f2 ff 00 00 00 00 00 00 "
            "5e 00 04 00 00 00 fd ff ff ff 04 00 00 00 02 80 00 00 04 00 00 00 fb ff ff 7f 04 00 "
            "00 00 f8 ff ff ff 04 00 00 00 07 80 00 00 04 00 00 00 f6 ff ff 7f"),
        Message<ACTIVITY_CS_AD_FREE_PROTO>(
            6008, 1, [](auto& m) { m.set_ad_free_id(32766); }, "01 00 fe ff"),
        Message<ACTIVITY_SC_PIGGY_PROTO>(
            6009, 4,
            [](auto& m) {
                m.set_pp_piggy(2147483647);
                m.set_amz_piggy(41);
                m.set_piggy_get(32764);
                m.set_piggy_time(-4);
            },
            "04 00 00 00 54 00 fa ff 00 00 04 00 00 00 ff ff ff 7f 04 00 00 00 fc ff ff ff"),
        Message<ACTIVITY_SC_PIGGY_ADD_PROTO>(
            6010, 4,
            [](auto& m) {
                m.set_mold(-1);
                m.set_add(32768);
                // The third setter writes tag 3, so the third header word is 01 00, which skips
                // tag 2. The leading count of 4 counts header words, the skip included, not the
                // three fields. The maximum of 4 is the highest tag plus one.
                m.set_pop(2147483645);
            },
            "04 00 00 00 00 00 01 00 00 00 04 00 00 00 ff ff ff ff 04 00 00 00 00 80 00 00 04 00 "
            "00 00 fd ff ff 7f"),
        Message<ACTIVITY_CS_PIGGY_GET_PROTO>(
            6011, 0, [](auto&) {}, "00 00"),
        Message<ACTIVITY_SC_PIGGY_GET_PROTO>(
            6012, 2,
            [](auto& m) {
                m.set_pp(32767);
                m.set_amz(2147483646);
            },
            "02 00 00 00 00 00 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
        Message<ACTIVITY_SC_AD_FREE_OUT_PROTO>(
            6013, 1, [](auto& m) { m.set_ad_free_num(32766); }, "01 00 fe ff"),
        Message<ACTIVITY_CS_AD_BUY_PROTO>(
            6017, 1, [](auto& m) { m.set_ad_free_id(2147483647); },
            "01 00 00 00 04 00 00 00 ff ff ff 7f"),
    };
    // List rows have no protocol id, so these cases carry 0 and appear in the rows list rather
    // than among the messages. Each is the bare record, without the length that precedes it inside
    // a list.
    t.rows = {
        ListRow<ACTIVITY_SC_REWARD_LIST>(
            3,
            [](auto& m) {
                m.set_id(32766);
                m.set_mold(-2);
                m.set_money(32769);
            },
            "03 00 fe ff 00 00 00 00 04 00 00 00 fe ff ff ff 04 00 00 00 01 80 00 00"),
        ListRow<ACTIVITY_SC_AIM_LIST>(
            4,
            [](auto& m) {
                m.set_id(-1);
                m.set_reward_1(32768);
                m.set_reward_2(2147483645);
                m.set_reward_3(16);
            },
            "04 00 00 00 00 00 00 00 22 00 04 00 00 00 ff ff ff ff 04 00 00 00 00 80 00 00 04 00 "
            "00 00 fd ff ff 7f"),
        ListRow<ACTIVITY_SC_AD_FREE_LIST>(
            11,
            [](auto& m) {
                m.set_ad_free_id(31);
                m.set_condition(32765);
                m.set_free_reward(-3);
                m.set_free_num(32770);
                m.set_free_get(2147483643);
                m.set_super_reward(36);
                m.set_super_num(32760);
                m.set_super_get(-8);
                m.set_buy_reward(32775);
                m.set_buy_num(2147483638);
                m.set_buy_get(41);
            },
            "0b 00 40 00 fc ff 00 00 00 00 00 00 4a 00 f2 ff 00 00 00 00 00 00 54 00 04 00 00 00 "
            "fd ff ff ff 04 00 00 00 02 80 00 00 04 00 00 00 fb ff ff 7f 04 00 00 00 f8 ff ff ff "
            "04 00 00 00 07 80 00 00 04 00 00 00 f6 ff ff 7f"),
    };
    t.byteForms = {
        ByteForm<ACTIVITY_CS_AIM_PROTO>(
            "day_3_type_6",
            [](auto& m) {
                // Two small values need no data part: 3 becomes (3 + 1) * 2 = 8 and 6 becomes 14,
                // or 0e hex.
                m.set_day(3);
                m.set_type(6);
            },
            "02 00 08 00 0e 00"),
        ByteForm<ACTIVITY_SC_PIGGY_ADD_PROTO>(
            "skips_tag_2",
            [](auto& m) {
                m.set_mold(4);
                // A header value may use both bytes: (150 + 1) * 2 = 302, which is 012e hex and is
                // sent as 2e 01.
                m.set_add(150);
                m.set_pop(1);
            },
            "04 00 0a 00 2e 01 01 00 04 00"),
        ByteForm<ACTIVITY_SC_PIGGY_ADD_PROTO>(
            "pop_only", [](auto& m) { m.set_pop(1); }, "02 00 05 00 04 00"),
        ByteForm<ACTIVITY_CS_AD_FREE_PROTO>(
            "rung_7", [](auto& m) { m.set_ad_free_id(7); }, "01 00 10 00"),
        ByteForm<ACTIVITY_SC_DATA_PROTO>(
            "without_clock",
            [](auto& m) {
                // Gaps before and between the set fields each take one skip word. 03 00 passes
                // tags 0 and 1, 1a 00 is 12 under tag 2, 07 00 passes tags 3 to 6, and 08 00 is 3
                // under tag 7. The unset fields after it add nothing.
                m.set_total_video(12);
                m.set_sign_in(3);
            },
            "04 00 03 00 1a 00 07 00 08 00"),
    };
    // These rows are checked in the decoding direction only, since encoding the same record gives
    // other bytes.
    t.received = {
        Received<ACTIVITY_SC_PIGGY_ADD_PROTO>(
            "value_under_tag_2",
            [](auto& m) {
                // The word 14 00 is the value 9 under tag 2, which belongs to no field and must be
                // dropped without shifting pop from tag 3. Encoding this record would put the skip
                // word 01 00 in that place.
                m.set_mold(4);
                m.set_add(150);
                m.set_pop(1);
            },
            "04 00 0a 00 2e 01 14 00 04 00"),
        Received<ACTIVITY_SC_PIGGY_ADD_PROTO>(
            "tag_2_without_pop",
            [](auto& m) {
                // The last word, 04 00, is the value 1 under tag 2. It must not turn up as pop, so
                // the expected record leaves pop unset; Equal compares presence flags as well as
                // values.
                m.set_mold(4);
                m.set_add(150);
            },
            "03 00 0a 00 2e 01 04 00"),
    };
    return t;
}

}  // namespace

// The static local is filled once, on first use, and later calls return the same table. RecordCase
// holds its record through a shared pointer, so copies of a row still share one record, and a
// check that changed it would affect the others.
const ModuleTable& ActivityTable() {
    static const ModuleTable table = CollectActivityTable();
    return table;
}

namespace {
// Registers four groups of tests from this table. The macro names fixtures of diceboard::testing
// without a qualifier, so it has to stay inside that namespace.
DICEBOARD_CATALOGUE_MODULE(ACTIVITY, ActivityTable());

// pop is the third field but travels under tag 3; a value under tag 2 is no field.
TEST(PiggyDeposit, PopIsReadOnlyFromTag3) {
    // One more than the number of fields, because the limit counts tags from 0 up to 3, including
    // the unused tag 2.
    EXPECT_EQ(ACTIVITY_SC_PIGGY_ADD_PROTO::max_field_count, 4);
    // Three header words with no skip, so they fall on tags 0, 1 and 2: the values 4 and 150, and
    // then a 1 that no field claims.
    ACTIVITY_SC_PIGGY_ADD_PROTO tag2(FromHex("03 00 0a 00 2e 01 04 00"));
    EXPECT_EQ(tag2.mold(), 4);
    EXPECT_EQ(tag2.add(), 150);
    EXPECT_FALSE(tag2.HasPop());
    // An absent field reads as 0, so the value alone cannot tell absent from a sent zero; HasPop()
    // can.
    EXPECT_EQ(tag2.pop(), 0);
    // The skip word 05 00 passes tags 0 to 2, which leaves mold and add absent and puts the value
    // 1 under tag 3.
    ACTIVITY_SC_PIGGY_ADD_PROTO tag3(FromHex("02 00 05 00 04 00"));
    EXPECT_FALSE(tag3.HasMold());
    EXPECT_FALSE(tag3.HasAdd());
    EXPECT_TRUE(tag3.HasPop());
    EXPECT_EQ(tag3.pop(), 1);
}
}  // namespace

}  // namespace diceboard::testing
