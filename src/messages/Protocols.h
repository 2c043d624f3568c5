#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "sproto/SprotoRecord.h"

namespace diceboard {

// The protocol id table: message class to id for both directions, id to class
// for the server-to-client classes. Filled once from the message schemas.
class Protocols {
  public:
    static Protocols& Instance();

    // 0 for a class that is not a message (a list row, the header, a table record).
    std::int64_t GetProtoId(std::type_index type) const;
    std::int64_t GetProtoId(const sproto::SprotoRecord& message) const {
        return GetProtoId(std::type_index(typeid(message)));
    }
    template <class T>
    std::int64_t GetProtoId() const {
        return GetProtoId(std::type_index(typeid(T)));
    }

    // The server-to-client class registered under `id`, if any.
    std::optional<std::type_index> GetProtoType(std::int64_t id) const;

    // A new record of the class registered under `id`, decoded from `bytes`;
    // nullptr when no server-to-client class has that id. Bad bytes throw
    // sproto::DecodeError.
    std::shared_ptr<sproto::SprotoRecord> decode(std::int64_t id,
                                                 std::span<const std::uint8_t> bytes) const;

    using Factory = std::shared_ptr<sproto::SprotoRecord> (*)(std::span<const std::uint8_t>);
    struct ServerClass {
        std::type_index type;
        Factory make;
    };

    std::unordered_map<std::int64_t, ServerClass> ProtoId_Dictionary;
    std::unordered_map<std::type_index, std::int64_t> Proto_Dictionary;

  private:
    Protocols();
};

}  // namespace diceboard
