/*
 * Exercises message records on their own and then whole packed frames. A record encodes to a
 * 16-bit word count, one word per field and then the data parts; PackSproto puts a MsgHeader
 * holding the class's id before those bytes and zero-packs both, and ReadFrame reverses this. The
 * Protocols singleton links the two halves, giving the id of a class when sending and the class of
 * an id when receiving. Malformed bytes must end in sproto::DecodeError, while a well-formed frame
 * with an id that has no decodable class yields a null message.
 */
#include <gtest/gtest.h>

#include "common/Hex.h"
#include "messages/FRAME.h"
#include "messages/LOGIN.h"
#include "messages/MsgHeader.h"
#include "messages/Protocols.h"
#include "net/Frame.h"
#include "sproto/DecodeError.h"
#include "sproto/Pack.h"

namespace diceboard {
namespace {

using testing::FromHex;
using testing::ToHex;

TEST(Records, EmptyRecordEncodesToAnEmptyHeader) {
    EXPECT_EQ(ToHex(FRAME_CS_HEART_BEAT_PROTO().encode()), "00 00");
    EXPECT_EQ(ToHex(LOGIN_SC_COMPLETE_PROTO().encode()), "00 00");
    EXPECT_EQ(FRAME_CS_HEART_BEAT_PROTO::max_field_count, 0);
    EXPECT_EQ(MsgHeader::max_field_count, 4);
    EXPECT_EQ(LOGIN_CS_CREATEPLAYER_PROTO::max_field_count, 7);
}

TEST(Records, PresenceDecidesWhatIsWritten) {
    LOGIN_SC_COMPLETE_PROTO complete;
    // A small number sits in its field word as (value + 1) * 2, so 5 becomes 12, or 0c 00.
    complete.set_player_id(5);
    EXPECT_EQ(ToHex(complete.encode()), "01 00 0c 00");

    // Zero and empty text are present once set; an unset field is absent though it reads 0.
    LOGIN_SC_PROTO answer;
    // Zero is written as (0 + 1) * 2 = 2, which keeps it apart from word 0, the mark for a field
    // held in the data part. The empty text uses that mark and a length of 0.
    answer.set_errCode(0);
    answer.set_param("");
    EXPECT_TRUE(answer.HasErrCode());
    EXPECT_FALSE(answer.HasCookie());
    EXPECT_EQ(answer.cookie(), 0);
    EXPECT_EQ(ToHex(answer.encode()), "02 00 02 00 00 00 00 00 00 00");
}

TEST(Records, DecodingKeepsKnownFieldsAndSkipsOthers) {
    // FRAME_SC_MESSAGE_PROTO bytes read as LOGIN_SC_COMPLETE_PROTO: tag 0 is known,
    // tags 1 and 2 are not.
    FRAME_SC_MESSAGE_PROTO notice;
    // The notice takes 17 bytes: a count, three words (8 bytes), then a 4-byte length and the 5
    // bytes of "hello". decodeSize must cover the skipped text too, because a caller uses it to
    // find where the record ends.
    notice.set_systemId(9);
    notice.set_eCode(4);
    notice.set_param("hello");
    sproto::Bytes bytes = notice.encode();
    LOGIN_SC_COMPLETE_PROTO complete(bytes);
    EXPECT_TRUE(complete.HasPlayer_id());
    EXPECT_EQ(complete.player_id(), 9);
    EXPECT_EQ(complete.decodeSize(), bytes.size());

    // An empty record skips every field it is given.
    FRAME_CS_HEART_BEAT_PROTO beat(bytes);
    EXPECT_EQ(beat.decodeSize(), bytes.size());
    EXPECT_EQ(ToHex(beat.encode()), "00 00");
}

TEST(Records, IntegersKeepTheirLow32Bits) {
    struct Case {
        const char* name;
        const char* bytes;
        std::int32_t tick;
    };
    // The data part's length, 4 or 8, tells the integer's width. In the first case the low word is
    // 5 and the high word 1 is dropped; the same cut keeps -1 intact, since both of its halves are
    // all ones.
    const Case cases[] = {
        {"2^32 + 5 in 64-bit form", "01 00 00 00 08 00 00 00 05 00 00 00 01 00 00 00", 5},
        {"-1 in 64-bit form", "01 00 00 00 08 00 00 00 ff ff ff ff ff ff ff ff", -1},
        {"-1 in 32-bit form", "01 00 00 00 04 00 00 00 ff ff ff ff", -1},
        {"32767 in data", "01 00 00 00 04 00 00 00 ff 7f 00 00", 32767},
        {"inline 7", "01 00 10 00", 7},
    };
    for (const Case& c : cases) {
        FRAME_SC_HEART_BEAT_PROTO answer(FromHex(c.bytes));
        EXPECT_EQ(answer.tick(), c.tick) << c.name;
    }
}

TEST(Records, FullySetRecordsRoundTrip) {
    LOGIN_CS_CREATEPLAYER_PROTO create;
    create.set_openid("acct-1");
    create.set_name("acct-1");
    create.set_system(1);
    create.set_model("Pixel");
    create.set_imei("device-9");
    // Empty texts are set on purpose: they must come back as present, which the flags below check
    // apart from the values.
    create.set_country("");
    create.set_lang("");
    LOGIN_CS_CREATEPLAYER_PROTO back(create.encode());
    EXPECT_EQ(back, create);
    for (bool has : {back.HasOpenid(), back.HasName(), back.HasSystem(), back.HasModel(),
                     back.HasImei(), back.HasCountry(), back.HasLang()}) {
        EXPECT_TRUE(has);
    }
}

TEST(Records, MalformedBytesThrow) {
    // In order: no count at all, half a count, a data part claiming 8 bytes with 1 left, and a
    // count of 2 followed by one word.
    for (const char* hex : {"", "01", "01 00 00 00 08 00 00 00 01", "02 00 04 00"}) {
        EXPECT_THROW(LOGIN_SC_PROTO{FromHex(hex)}, sproto::DecodeError) << hex;
    }
    // A text field given as an inline number.
    EXPECT_THROW(FRAME_SC_MESSAGE_PROTO(FromHex("03 00 02 00 02 00 04 00")), sproto::DecodeError);
}

TEST(LoginRequest, CarriesTokenOnlyWithoutCookie) {
    LOGIN_CS_PROTO fresh;
    fresh.set_openid("a");
    fresh.set_sid("t");
    fresh.set_platform("test");
    // A cookie of 0 is still sent, so the receiver sees HasCookie() true and must look at the
    // value to tell a fresh login from a returning one.
    fresh.set_cookie(0);
    LOGIN_CS_PROTO fromFresh(fresh.encode());
    EXPECT_TRUE(fromFresh.HasSid());
    EXPECT_TRUE(fromFresh.HasCookie());
    EXPECT_EQ(fromFresh.cookie(), 0);

    LOGIN_CS_PROTO withCookie;
    // The unset sid lies between two set fields, so it needs a skip word (01 00) to keep platform
    // on its own tag. The cookie word is (77 + 1) * 2 = 156, or 9c 00.
    withCookie.set_openid("a");
    withCookie.set_platform("test");
    withCookie.set_cookie(77);
    // openid "a", platform "test", skip word for sid, cookie inline.
    EXPECT_EQ(ToHex(withCookie.encode()),
              "04 00 00 00 01 00 00 00 9c 00 01 00 00 00 61 04 00 00 00 74 65 73 74");
    LOGIN_CS_PROTO back(withCookie.encode());
    EXPECT_FALSE(back.HasSid());
    EXPECT_EQ(back.cookie(), 77);
}

TEST(ProtocolTable, IdsOfTheLoginAndFrameModules) {
    Protocols& p = Protocols::Instance();
    EXPECT_EQ(p.GetProtoId<LOGIN_CS_PROTO>(), 1000);
    EXPECT_EQ(p.GetProtoId<LOGIN_SC_PROTO>(), 1001);
    EXPECT_EQ(p.GetProtoId<LOGIN_SC_COMPLETE_PROTO>(), 1002);
    EXPECT_EQ(p.GetProtoId<LOGIN_CS_CREATEPLAYER_PROTO>(), 1003);
    EXPECT_EQ(p.GetProtoId<FRAME_CS_HEART_BEAT_PROTO>(), 2000);
    EXPECT_EQ(p.GetProtoId<FRAME_SC_HEART_BEAT_PROTO>(), 2001);
    EXPECT_EQ(p.GetProtoId<FRAME_SC_MESSAGE_PROTO>(), 2002);
    EXPECT_EQ(p.GetProtoId<MsgHeader>(), 0);
    // Through a base reference the id must come from the object's runtime type, as a sender may
    // hold no more than a SprotoRecord.
    const sproto::SprotoRecord& asBase = LOGIN_SC_COMPLETE_PROTO();
    EXPECT_EQ(p.GetProtoId(asBase), 1002);
}

TEST(ProtocolTable, OnlyServerClassesDecode) {
    Protocols& p = Protocols::Instance();
    // 1000 belongs to a client-to-server class, so the table gives it an id for sending but no
    // type for receiving.
    EXPECT_FALSE(p.GetProtoType(1000).has_value());
    ASSERT_TRUE(p.GetProtoType(1001).has_value());
    EXPECT_EQ(*p.GetProtoType(1001), std::type_index(typeid(LOGIN_SC_PROTO)));

    // One inline field: 0x10 / 2 - 1 = 7.
    sproto::Bytes body = FromHex("01 00 10 00");
    auto answer = p.decode(2001, body);
    ASSERT_NE(answer, nullptr);
    auto* beat = dynamic_cast<FRAME_SC_HEART_BEAT_PROTO*>(answer.get());
    ASSERT_NE(beat, nullptr);
    EXPECT_EQ(beat->tick(), 7);
    EXPECT_EQ(p.decode(2000, body), nullptr);  // client-to-server id
    EXPECT_EQ(p.decode(4242, body), nullptr);  // no module uses it
    EXPECT_EQ(p.decode(0, body), nullptr);
}

TEST(Frames, ExampleFramesHoldExactly) {
    // The tag byte 0d has bits 0, 2 and 3 set, so the group unpacks to 01 00 a2 0f and four zeros.
    // The id word 0x0fa2 is (2000 + 1) * 2, and the empty body 00 00 disappears into the zeros.
    EXPECT_EQ(ToHex(PackSproto(FRAME_CS_HEART_BEAT_PROTO())), "0d 01 a2 0f");
    FRAME_SC_HEART_BEAT_PROTO answer;
    answer.set_tick(7);
    // 5d marks bytes 0, 2, 3, 4 and 6, giving 01 00 a4 0f for the header and 01 00 10 00 for the
    // body.
    EXPECT_EQ(ToHex(PackSproto(answer)), "5d 01 a4 0f 01 10");

    Frame frame = ReadFrame(FromHex("5d 01 a4 0f 01 10"));
    EXPECT_EQ(frame.msgId, 2001);
    auto* beat = dynamic_cast<FRAME_SC_HEART_BEAT_PROTO*>(frame.message.get());
    ASSERT_NE(beat, nullptr);
    EXPECT_EQ(beat->tick(), 7);
}

TEST(Frames, UnknownClassesAreSentWithIdZero) {
    // The header alone (a record that is no message) packs behind msgId 0.
    MsgHeader notAMessage;
    Frame frame = ReadFrame(PackSproto(notAMessage));
    EXPECT_EQ(frame.msgId, 0);
    EXPECT_EQ(frame.message, nullptr);
}

TEST(Frames, IdsWithoutAClassDecodeToNothing) {
    for (std::int32_t id : {4242, 2000, 1000}) {
        // The frame is built by hand because PackSproto takes the id from the class and could not
        // send these. The header has to be encoded first, as the body follows it in the same
        // buffer.
        sproto::Bytes plain;
        MsgHeader header;
        header.set_msgId(id);
        header.encode(plain);
        FRAME_SC_HEART_BEAT_PROTO().encode(plain);
        Frame frame = ReadFrame(sproto::Pack(plain));
        // The id survives even without a message, so a caller can still report which one arrived.
        EXPECT_EQ(frame.msgId, id);
        EXPECT_EQ(frame.message, nullptr) << id;
    }
}

TEST(Frames, ServerNoticeDecodes) {
    FRAME_SC_MESSAGE_PROTO notice;
    notice.set_systemId(3);
    notice.set_eCode(12);
    notice.set_param("maintenance");
    Frame frame = ReadFrame(PackSproto(notice));
    EXPECT_EQ(frame.msgId, 2002);
    auto* back = dynamic_cast<FRAME_SC_MESSAGE_PROTO*>(frame.message.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, notice);
}

TEST(Frames, BadFramesThrowDecodeError) {
    // In the second case the tag 5d promises five non-zero bytes and four follow.
    const char* cases[] = {
        "",                            // nothing to unpack
        "5d 01 a4 0f 01",              // pack stream ends inside a group
        "01 05",                       // header word count with no words behind it
        "03 01 00 0f 00 00 00 00 00",  // header data part past the end
        // A valid header (id 2001) whose body claims a data part past the end.
        "3d 01 a4 0f 01 ff",
    };
    for (const char* hex : cases) {
        EXPECT_THROW(ReadFrame(FromHex(hex)), sproto::DecodeError) << hex;
    }
}

}  // namespace
}  // namespace diceboard
