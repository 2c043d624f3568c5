// Every message class and list row of the cash-out order module with a fully
// set record and its encoding worked out by hand from the sproto wire format,
// and the byte forms of requests whose zero or empty fields are still sent.

#include <gtest/gtest.h>

#include "messages/CatalogueCase.h"
#include "messages/ORDER.h"

namespace diceboard::testing {
namespace {

ModuleTable CollectOrderTable() {
    ModuleTable t;
    t.module = "ORDER";
    t.ids = IdRange(8000, 8016);
    t.messages = {
        Message<ORDER_SC_ACTIVE_PROTO>(
            8000, 2,
            [](auto& m) {
                // 32767 is the first value too large for a field word: (32767 + 1) * 2 = 65536
                // needs 17 bits. Its word is therefore 0 and the number moves to a data part with
                // a length of 4.
                m.set_status(32767);
                m.set_active_money(2147483646);
            },
            "02 00 00 00 00 00 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f"),
        Message<ORDER_CS_ACTIVE_INFO_PROTO>(
            8001, 0, [](auto&) {}, "00 00"),
        Message<ORDER_SC_ACTIVE_INFO_PROTO>(
            8002, 8,
            [](auto& m) {
                // Data parts follow the complete word table in tag order. Here status, video,
                // video_ask, expire_status and address have word 0 and own the five parts; expire,
                // queue and ask_day stay inline as 18 00, fa ff and 22 00.
                m.set_status(2147483647);
                m.set_expire(11);
                m.set_queue(32764);
                // Negative numbers have no inline form, however small, so -4 takes four data bytes
                // in two's complement.
                m.set_video(-4);
                m.set_video_ask(32771);
                m.set_expire_status(2147483642);
                m.set_ask_day(16);
                // The length counts UTF-8 bytes, not characters: ë is c3 ab, so these five
                // characters give a length of 6.
                m.set_address("Zoë 7");
            },
            "08 00 00 00 18 00 fa ff 00 00 00 00 00 00 22 00 00 00 04 00 00 00 ff ff ff 7f 04 00 "
            "00 00 fc ff ff ff 04 00 00 00 03 80 00 00 04 00 00 00 fa ff ff 7f 06 00 00 00 5a 6f "
            "c3 ab 20 37"),
        Message<ORDER_CS_ACTIVE_ADDRESS_PROTO>(
            8003, 1, [](auto& m) { m.set_address("address-12"); },
            "01 00 00 00 0a 00 00 00 61 64 64 72 65 73 73 2d 31 32"),
        Message<ORDER_CS_ACTIVE_OUT_PROTO>(
            8004, 0, [](auto&) {}, "00 00"),
        Message<ORDER_CS_LIST_PROTO>(
            8005, 1, [](auto& m) { m.set_mold(32767); }, "01 00 00 00 04 00 00 00 ff 7f 00 00"),
        Message<ORDER_SC_LIST_PROTO>(
            8006, 2,
            [](auto& m) {
                // A list is one data part whose rows each carry their own length. The rows take 6
                // and 14 bytes, so with two 4-byte lengths the list's length is 4 + 6 + 4 + 14 =
                // 28, or 1c.
                m.set_list({
                    Make<ORDER_SC_PAGE_LIST>([](auto& r) {
                        r.set_money(26);
                        r.set_status(32765);
                    }),
                    Make<ORDER_SC_PAGE_LIST>([](auto& r) {
                        r.set_money(32766);
                        r.set_status(-2);
                    }),
                });
                // Tag order decides the place of a field: mold's word, (26 + 1) * 2 = 0x36, stands
                // before the list's bytes.
                m.set_mold(26);
            },
            "02 00 00 00 36 00 1c 00 00 00 06 00 00 00 02 00 36 00 fc ff 0e 00 00 00 02 00 fe ff "
            "00 00 04 00 00 00 fe ff ff ff"),
        Message<ORDER_CS_GET_PROTO>(
            8007, 2,
            [](auto& m) {
                // Both numbers miss the inline range, one below 0 and one above 32766, so both
                // words are 0.
                m.set_mold(-1);
                m.set_money(32768);
            },
            "02 00 00 00 00 00 04 00 00 00 ff ff ff ff 04 00 00 00 00 80 00 00"),
        Message<ORDER_SC_GET_PROTO>(
            8008, 9,
            [](auto& m) {
                // Inline and data fields are mixed to show that a reader must count zero words to
                // match parts to tags. The five parts belong to status, expire, queue,
                // expire_status and ask_day; video and video_ask between them are inline as 4a 00
                // and f2 ff.
                m.set_mold(31);
                m.set_money(32765);
                m.set_status(-3);
                m.set_expire(32770);
                m.set_queue(2147483643);
                m.set_video(36);
                m.set_video_ask(32760);
                m.set_expire_status(-8);
                m.set_ask_day(32775);
            },
            "09 00 40 00 fc ff 00 00 00 00 00 00 4a 00 f2 ff 00 00 00 00 04 00 00 00 fd ff ff ff "
            "04 00 00 00 02 80 00 00 04 00 00 00 fb ff ff 7f 04 00 00 00 f8 ff ff ff 04 00 00 00 "
            "07 80 00 00"),
        Message<ORDER_CS_PLACE_PROTO>(
            8009, 3,
            [](auto& m) {
                m.set_mold(32767);
                m.set_money(2147483646);
                // Set but empty, the address still takes a word and a zero length; compare the
                // "without_address" form, where it is left unset.
                m.set_address("");
            },
            "03 00 00 00 00 00 00 00 04 00 00 00 ff 7f 00 00 04 00 00 00 fe ff ff 7f 00 00 00 00"),
        Message<ORDER_CS_UP_ORDER_PROTO>(
            8010, 3,
            [](auto& m) {
                // 32766 is the largest inline value: (32766 + 1) * 2 = 65534, or fe ff.
                m.set_mold(32766);
                m.set_money(-2);
                m.set_type(32769);
            },
            "03 00 fe ff 00 00 00 00 04 00 00 00 fe ff ff ff 04 00 00 00 01 80 00 00"),
        Message<ORDER_CS_REDEEM_AGAIN_PROTO>(
            8011, 3,
            [](auto& m) {
                m.set_mold(2147483647);
                m.set_money(41);
                m.set_type(32764);
            },
            "03 00 00 00 54 00 fa ff 04 00 00 00 ff ff ff 7f"),
        Message<ORDER_CS_PUZZLE_PROTO>(
            8012, 0, [](auto&) {}, "00 00"),
        Message<ORDER_SC_PUZZLE_PROTO>(
            8013, 9,
            [](auto& m) {
                // The data parts match those of ORDER_SC_GET_PROTO byte for byte, since the same
                // five out-of-range values appear in the same order. The word table differs, with
                // 46 as 5e 00 and 51 as 68 00.
                m.set_status(46);
                m.set_expire(32765);
                m.set_queue(-3);
                m.set_video(32770);
                m.set_video_ask(2147483643);
                m.set_expire_status(51);
                m.set_ask_day(32760);
                m.set_puzzle(-8);
                m.set_puzzle_ask(32775);
            },
            "09 00 5e 00 fc ff 00 00 00 00 00 00 68 00 f2 ff 00 00 00 00 04 00 00 00 fd ff ff ff "
            "04 00 00 00 02 80 00 00 04 00 00 00 fb ff ff 7f 04 00 00 00 f8 ff ff ff 04 00 00 00 "
            "07 80 00 00"),
        Message<ORDER_CS_PUZZLE_OUT_PROTO>(
            8014, 1, [](auto& m) { m.set_address("address-48"); },
            "01 00 00 00 0a 00 00 00 61 64 64 72 65 73 73 2d 34 38"),
        Message<ORDER_CS_ACTIVE_REDEEM_PROTO>(
            8015, 0, [](auto&) {}, "00 00"),
        Message<ORDER_CS_CHECK_AGAIN_PROTO>(
            8016, 3,
            [](auto& m) {
                m.set_mold(2147483647);
                m.set_money(6);
                m.set_type(32764);
            },
            "03 00 00 00 0e 00 fa ff 04 00 00 00 ff ff ff 7f"),
    };
    // Rows have no message id of their own, so they are listed apart from the messages, with a
    // field count and bytes. These 14 bytes are those of the second list entry above, without the
    // length that a list puts before each row.
    t.rows = {
        ListRow<ORDER_SC_PAGE_LIST>(
            2,
            [](auto& m) {
                m.set_money(32766);
                m.set_status(-2);
            },
            "02 00 fe ff 00 00 04 00 00 00 fe ff ff ff"),
    };
    t.byteForms = {
        ByteForm<ORDER_CS_LIST_PROTO>(
            "amz", [](auto& m) { m.set_mold(2); }, "01 00 06 00"),
        ByteForm<ORDER_CS_GET_PROTO>(
            "pp_10",
            [](auto& m) {
                // Inline words are (1 + 1) * 2 = 04 and (10 + 1) * 2 = 0x16.
                m.set_mold(1);
                m.set_money(10);
            },
            "02 00 04 00 16 00"),
        ByteForm<ORDER_CS_UP_ORDER_PROTO>(
            "zeros_are_sent",
            [](auto& m) {
                // A zero that was set is written as word 2. Leaving it unset would need skip words
                // instead, and the receiver would see the field as absent.
                m.set_mold(0);
                m.set_money(0);
                m.set_type(4);
            },
            "03 00 02 00 02 00 0a 00"),
        ByteForm<ORDER_CS_PUZZLE_OUT_PROTO>(
            "empty_address", [](auto& m) { m.set_address(""); }, "01 00 00 00 00 00 00 00"),
        ByteForm<ORDER_CS_PLACE_PROTO>(
            "without_address",
            [](auto& m) {
                // An unset last field needs no skip word; the count simply drops from 3 to 2.
                m.set_mold(1);
                m.set_money(20);
            },
            "02 00 04 00 2a 00"),
    };
    t.received = {};
    return t;
}

}  // namespace

const ModuleTable& OrderTable() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and callers do not depend on the initialisation order of other source files.
    static const ModuleTable table = CollectOrderTable();
    return table;
}

namespace {
DICEBOARD_CATALOGUE_MODULE(ORDER, OrderTable());
}  // namespace

}  // namespace diceboard::testing
