#pragma once

// Table rows for the message catalogue tests. Each module's test file lists
// one row per message class and list row (a fully set record and its
// encoding), plus rows for the byte forms worth pinning down; the checks in
// CatalogueTest.cpp run over every row, so a new class is one more row.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "common/Hex.h"
#include "messages/Protocols.h"
#include "sproto/SprotoRecord.h"

namespace diceboard::testing {

// What the checks need of one record class, without knowing the class.
class RecordKind {
  public:
    virtual ~RecordKind() = default;
    virtual std::string_view TypeName() const = 0;
    virtual std::type_index Type() const = 0;
    virtual std::int32_t MaxFieldCount() const = 0;
    virtual std::int64_t ProtoId() const = 0;  // Protocols::GetProtoId<T>()
    virtual std::unique_ptr<sproto::SprotoRecord> Empty() const = 0;
    virtual std::unique_ptr<sproto::SprotoRecord> Decode(std::span<const std::uint8_t>) const = 0;
    // Same class, same fields and presence flags.
    virtual ::testing::AssertionResult Equal(const sproto::SprotoRecord& expected,
                                             const sproto::SprotoRecord& actual) const = 0;
};

template <class T>
class RecordKindOf final : public RecordKind {
  public:
    std::string_view TypeName() const override { return T::kTypeName; }
    std::type_index Type() const override { return typeid(T); }
    std::int32_t MaxFieldCount() const override { return T::max_field_count; }
    std::int64_t ProtoId() const override { return Protocols::Instance().GetProtoId<T>(); }
    std::unique_ptr<sproto::SprotoRecord> Empty() const override { return std::make_unique<T>(); }
    std::unique_ptr<sproto::SprotoRecord> Decode(
        std::span<const std::uint8_t> bytes) const override {
        return std::make_unique<T>(bytes);
    }
    ::testing::AssertionResult Equal(const sproto::SprotoRecord& expected,
                                     const sproto::SprotoRecord& actual) const override {
        const T* e = dynamic_cast<const T*>(&expected);
        const T* a = dynamic_cast<const T*>(&actual);
        if (e == nullptr || a == nullptr) {
            return ::testing::AssertionFailure()
                   << "not a " << T::kTypeName << " but a " << actual.TypeName();
        }
        if (!(*e == *a)) {
            return ::testing::AssertionFailure()
                   << T::kTypeName << " differs: expected " << ToHex(e->encode()) << ", got "
                   << ToHex(a->encode());
        }
        return ::testing::AssertionSuccess();
    }
};

// One row: a record built by `make` and the bytes that stand for it.
struct RecordCase {
    std::string label;  // test name suffix
    std::shared_ptr<const RecordKind> kind;
    std::int64_t id = 0;             // protocol id; 0 for list rows and byte-form rows
    std::int32_t maxFieldCount = 0;  // highest wire tag + 1
    std::shared_ptr<sproto::SprotoRecord> record;
    std::string hex;

    bool ServerToClient() const { return kind->TypeName().find("_SC_") != std::string_view::npos; }
};

inline void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.label;
}

inline std::string CaseName(const ::testing::TestParamInfo<RecordCase>& info) {
    return info.param.label;
}

// A record of class T filled by `fill`, for list fields.
template <class T, class Fill>
T Make(Fill fill) {
    T record;
    fill(record);
    return record;
}

template <class T, class Fill>
RecordCase MakeCase(std::string label, std::int64_t id, std::int32_t maxFieldCount, Fill fill,
                    std::string hex) {
    auto record = std::make_shared<T>();
    fill(*record);
    return RecordCase{
        std::move(label), std::make_shared<RecordKindOf<T>>(), id, maxFieldCount, std::move(record),
        std::move(hex)};
}

// A message class: its protocol id, max_field_count, a fully set record and its encoding.
template <class T, class Fill>
RecordCase Message(std::int64_t id, std::int32_t maxFieldCount, Fill fill, std::string hex) {
    return MakeCase<T>(std::string(T::kTypeName), id, maxFieldCount, fill, std::move(hex));
}

// A list-row record class: no protocol id.
template <class T, class Fill>
RecordCase ListRow(std::int32_t maxFieldCount, Fill fill, std::string hex) {
    return MakeCase<T>(std::string(T::kTypeName), 0, maxFieldCount, fill, std::move(hex));
}

// A byte form worth pinning down: the record encodes to `hex` and decodes back from it.
template <class T, class Fill>
RecordCase ByteForm(std::string_view what, Fill fill, std::string hex) {
    return MakeCase<T>(std::string(T::kTypeName) + "_" + std::string(what), 0, T::max_field_count,
                       fill, std::move(hex));
}

// Bytes as a peer may send them (unknown tags, values where no field is) that
// decode to the record; the record encodes differently.
template <class T, class Fill>
RecordCase Received(std::string_view what, Fill fill, std::string hex) {
    return MakeCase<T>(std::string(T::kTypeName) + "_" + std::string(what), 0, T::max_field_count,
                       fill, std::move(hex));
}

// Everything one protocol module's tests are made of.
struct ModuleTable {
    std::string_view module;
    std::vector<std::int64_t> ids;  // every protocol id the module uses
    std::vector<RecordCase> messages;
    std::vector<RecordCase> rows;
    std::vector<RecordCase> byteForms;  // encode and decode
    std::vector<RecordCase> received;   // decode only

    // messages, rows and byte forms: every record whose encoding is fixed.
    std::vector<RecordCase> Encodings() const {
        std::vector<RecordCase> all = messages;
        all.insert(all.end(), rows.begin(), rows.end());
        all.insert(all.end(), byteForms.begin(), byteForms.end());
        return all;
    }
    std::vector<RecordCase> Decodings() const {
        std::vector<RecordCase> all = Encodings();
        all.insert(all.end(), received.begin(), received.end());
        return all;
    }
};

// Ids first..last, both included.
inline std::vector<std::int64_t> IdRange(std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> ids;
    for (std::int64_t id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

const ModuleTable& PlayerInfoTable();
const ModuleTable& KorvanTable();
const ModuleTable& BuildTable();
const ModuleTable& TaskTable();
const ModuleTable& ActivityTable();
const ModuleTable& ActiveTable();
const ModuleTable& OrderTable();

// Runs the per-row checks of CatalogueTest.cpp over one module's table.
#define DICEBOARD_CATALOGUE_MODULE(Name, table)                                              \
    INSTANTIATE_TEST_SUITE_P(Name, RecordEncoding, ::testing::ValuesIn((table).Encodings()), \
                             ::diceboard::testing::CaseName);                                \
    INSTANTIATE_TEST_SUITE_P(Name, RecordDecoding, ::testing::ValuesIn((table).Decodings()), \
                             ::diceboard::testing::CaseName);                                \
    INSTANTIATE_TEST_SUITE_P(Name, MessageClass, ::testing::ValuesIn((table).messages),      \
                             ::diceboard::testing::CaseName);                                \
    INSTANTIATE_TEST_SUITE_P(Name, ListRowClass, ::testing::ValuesIn((table).rows),          \
                             ::diceboard::testing::CaseName)

class RecordEncoding : public ::testing::TestWithParam<RecordCase> {};
class RecordDecoding : public ::testing::TestWithParam<RecordCase> {};
class MessageClass : public ::testing::TestWithParam<RecordCase> {};
class ListRowClass : public ::testing::TestWithParam<RecordCase> {};

}  // namespace diceboard::testing
