// Checks that run over every row of the module tables (see CatalogueCase.h),
// and the checks that look at the catalogue as a whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/Hex.h"
#include "messages/CatalogueCase.h"
#include "messages/KORVAN.h"
#include "messages/MsgHeader.h"
#include "messages/Protocols.h"
#include "net/Frame.h"
#include "sproto/Pack.h"

namespace diceboard::testing {
namespace {

std::vector<std::uint8_t> WithZeros(std::vector<std::uint8_t> bytes, std::size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return bytes;
}

TEST_P(RecordEncoding, EncodesToItsBytes) {
    const RecordCase& c = GetParam();
    EXPECT_EQ(ToHex(c.record->encode()), c.hex);

    // encode(stream) appends behind what the stream holds and reports its own size.
    sproto::Bytes stream{0xaa, 0xbb};
    std::size_t written = c.record->encode(stream);
    EXPECT_EQ(written, FromHex(c.hex).size());
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ(stream[0], 0xaa);
    EXPECT_EQ(stream[1], 0xbb);
    EXPECT_EQ(ToHex(std::span(stream).subspan(2)), c.hex);
}

TEST_P(RecordDecoding, DecodesToTheSameFieldsAndFlags) {
    const RecordCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = FromHex(c.hex);
    std::unique_ptr<sproto::SprotoRecord> back = c.kind->Decode(bytes);
    EXPECT_TRUE(c.kind->Equal(*c.record, *back));
    EXPECT_EQ(back->decodeSize(), bytes.size());
    // Same present fields: the decoded record writes what the expected one writes.
    EXPECT_EQ(ToHex(back->encode()), ToHex(c.record->encode()));

    // A frame body ends in the zero bytes of the packing; they are not part of the record.
    std::unique_ptr<sproto::SprotoRecord> padded = c.kind->Decode(WithZeros(bytes, 7));
    EXPECT_TRUE(c.kind->Equal(*c.record, *padded));
    EXPECT_EQ(padded->decodeSize(), bytes.size());
}

TEST_P(MessageClass, HasItsProtocolIdAndFieldCount) {
    const RecordCase& c = GetParam();
    EXPECT_EQ(c.kind->ProtoId(), c.id);
    EXPECT_EQ(Protocols::Instance().GetProtoId(*c.record), c.id);  // by dynamic type
    EXPECT_EQ(c.kind->MaxFieldCount(), c.maxFieldCount);
}

TEST_P(MessageClass, EmptyRecordEncodesToAnEmptyHeader) {
    const RecordCase& c = GetParam();
    std::unique_ptr<sproto::SprotoRecord> empty = c.kind->Empty();
    EXPECT_EQ(ToHex(empty->encode()), "00 00");
    EXPECT_TRUE(c.kind->Equal(*empty, *c.kind->Decode(FromHex("00 00"))));
}

TEST_P(MessageClass, DecodesByIdOnlyWhenServerToClient) {
    const RecordCase& c = GetParam();
    const Protocols& protocols = Protocols::Instance();
    const std::vector<std::uint8_t> bytes = FromHex(c.hex);
    if (c.ServerToClient()) {
        ASSERT_TRUE(protocols.GetProtoType(c.id).has_value());
        EXPECT_EQ(*protocols.GetProtoType(c.id), c.kind->Type());
        std::shared_ptr<sproto::SprotoRecord> message = protocols.decode(c.id, bytes);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->TypeName(), c.kind->TypeName());
        EXPECT_TRUE(c.kind->Equal(*c.record, *message));
    } else {
        EXPECT_FALSE(protocols.GetProtoType(c.id).has_value());
        std::shared_ptr<sproto::SprotoRecord> message;
        EXPECT_NO_THROW(message = protocols.decode(c.id, bytes));
        EXPECT_EQ(message, nullptr);
    }
}

TEST_P(MessageClass, RoundTripsThroughAFrame) {
    const RecordCase& c = GetParam();
    const sproto::Bytes frame = PackSproto(*c.record);

    // The packed bytes are the header {msgId} and the body, padded to whole groups.
    ASSERT_LT(c.id, 0x7fff);  // every id fits the header's field word
    const auto word = static_cast<std::uint16_t>((c.id + 1) * 2);
    std::vector<std::uint8_t> plain{0x01, 0x00, static_cast<std::uint8_t>(word & 0xff),
                                    static_cast<std::uint8_t>(word >> 8)};
    const std::vector<std::uint8_t> body = FromHex(c.hex);
    plain.insert(plain.end(), body.begin(), body.end());
    plain.resize((plain.size() + 7) / 8 * 8, 0);
    EXPECT_EQ(ToHex(sproto::Unpack(frame)), ToHex(plain));

    Frame read = ReadFrame(frame);
    EXPECT_EQ(read.msgId, c.id);
    if (c.ServerToClient()) {
        ASSERT_NE(read.message, nullptr);
        EXPECT_TRUE(c.kind->Equal(*c.record, *read.message));
    } else {
        // No client-to-server class decodes on the client; read the body as the server would.
        EXPECT_EQ(read.message, nullptr);
        const std::vector<std::uint8_t> unpacked = sproto::Unpack(frame);
        MsgHeader header(unpacked);
        EXPECT_EQ(header.msgId(), c.id);
        auto back = c.kind->Decode(std::span(unpacked).subspan(header.decodeSize()));
        EXPECT_TRUE(c.kind->Equal(*c.record, *back));
    }
}

TEST_P(ListRowClass, HasNoProtocolId) {
    const RecordCase& c = GetParam();
    EXPECT_EQ(c.kind->ProtoId(), 0);
    EXPECT_EQ(Protocols::Instance().GetProtoId(*c.record), 0);
    EXPECT_EQ(c.kind->MaxFieldCount(), c.maxFieldCount);
    EXPECT_EQ(ToHex(c.kind->Empty()->encode()), "00 00");
}

struct ModuleCounts {
    const ModuleTable& table;
    std::size_t messages;
    std::size_t serverToClient;
    std::size_t rows;
};

std::vector<ModuleCounts> Modules() {
    return {
        {PlayerInfoTable(), 18, 10, 0}, {KorvanTable(), 58, 38, 4},   {BuildTable(), 16, 11, 0},
        {TaskTable(), 7, 6, 3},         {ActivityTable(), 15, 10, 3}, {ActiveTable(), 16, 10, 2},
        {OrderTable(), 17, 5, 1},
    };
}

TEST(Catalogue, EveryIdOfAModuleHasExactlyOneClass) {
    for (const ModuleCounts& m : Modules()) {
        SCOPED_TRACE(std::string(m.table.module));
        std::multiset<std::int64_t> ids;
        std::set<std::string_view> names;
        std::size_t serverToClient = 0;
        for (const RecordCase& c : m.table.messages) {
            ids.insert(c.id);
            names.insert(c.kind->TypeName());
            serverToClient += c.ServerToClient() ? 1 : 0;
            EXPECT_EQ(c.kind->TypeName().substr(0, m.table.module.size() + 1),
                      std::string(m.table.module) + "_");
        }
        EXPECT_EQ(std::vector<std::int64_t>(ids.begin(), ids.end()), m.table.ids);
        EXPECT_EQ(names.size(), m.table.messages.size());
        EXPECT_EQ(m.table.messages.size(), m.messages);
        EXPECT_EQ(serverToClient, m.serverToClient);
        EXPECT_EQ(m.table.rows.size(), m.rows);
    }
}

// PLAYERINFO 2500 up to ORDER 8016; LOGIN and FRAME lie below.
bool InTabledModules(std::int64_t id) {
    return id >= 2500 && id < 9000;
}

TEST(Catalogue, ProtocolTableHoldsExactlyTheTabledClasses) {
    // A class added to a schema without a row here, or a row whose class the
    // table lacks, shows up as a difference.
    const Protocols& protocols = Protocols::Instance();
    std::map<std::int64_t, std::string> fromTables;
    std::map<std::int64_t, std::string> serverFromTables;
    for (const ModuleCounts& m : Modules()) {
        for (const RecordCase& c : m.table.messages) {
            fromTables[c.id] = c.kind->Type().name();
            if (c.ServerToClient()) {
                serverFromTables[c.id] = c.kind->Type().name();
            }
        }
    }
    std::map<std::int64_t, std::string> fromProtocols;
    for (const auto& [type, id] : protocols.Proto_Dictionary) {
        if (InTabledModules(id)) {
            fromProtocols[id] = type.name();
        }
    }
    EXPECT_EQ(fromProtocols, fromTables);
    std::map<std::int64_t, std::string> serverFromProtocols;
    for (const auto& [id, entry] : protocols.ProtoId_Dictionary) {
        if (InTabledModules(id)) {
            serverFromProtocols[id] = entry.type.name();
        }
    }
    EXPECT_EQ(serverFromProtocols, serverFromTables);
}

TEST(Catalogue, IdsWithoutAClassDecodeToNothing) {
    const Protocols& protocols = Protocols::Instance();
    // Gaps inside a module's range, the ids just outside each range, and nonsense.
    const std::int64_t unused[] = {6014, 6015, 6016, 2499, 2518, 2999, 3058,
                                   4999, 5016, 5499, 5507, 5999, 6018, 6020,
                                   7499, 7516, 7999, 8017, -1,   0,    1LL << 32};
    // Not even a record: the id alone decides that nothing is built.
    const std::vector<std::uint8_t> junk = FromHex("ff");
    for (std::int64_t id : unused) {
        EXPECT_FALSE(protocols.GetProtoType(id).has_value()) << id;
        std::shared_ptr<sproto::SprotoRecord> message;
        EXPECT_NO_THROW(message = protocols.decode(id, junk)) << id;
        EXPECT_EQ(message, nullptr) << id;
    }
}

TEST(BoardFrames, DiceRequestIsFourBytesOnTheWire) {
    // Empty body 00 00 behind the header 01 00 72 17 (id 3000).
    EXPECT_EQ(ToHex(PackSproto(KORVAN_CS_DICE_PROTO())), "0d 01 72 17");
    Frame read = ReadFrame(FromHex("0d 01 72 17"));
    EXPECT_EQ(read.msgId, 3000);
    EXPECT_EQ(read.message, nullptr);  // a client-to-server id
}

}  // namespace
}  // namespace diceboard::testing
