/*
 * Fills two hash maps from the generated entries when the singleton is first used, then answers
 * lookups from them. The class-to-id map is offered every entry, the id-to-class map just those
 * with a factory, so a message can have an id for sending and still not be decodable.
 */
#include "messages/Protocols.h"

#include "messages/ProtocolTable.h"

namespace diceboard {

Protocols& Protocols::Instance() {
    static Protocols* instance = new Protocols();  // kept for the whole run
    return *instance;
}

Protocols::Protocols() {
    for (const generated::ProtocolEntry& entry : generated::ProtocolEntries()) {
        // emplace keeps the first entry when a type, or an id below, is repeated.
        Proto_Dictionary.emplace(entry.type, entry.id);
        if (entry.make != nullptr) {
            ProtoId_Dictionary.emplace(entry.id, ServerClass{entry.type, entry.make});
        }
    }
}

std::int64_t Protocols::GetProtoId(std::type_index type) const {
    auto it = Proto_Dictionary.find(type);
    return it == Proto_Dictionary.end() ? 0 : it->second;
}

std::optional<std::type_index> Protocols::GetProtoType(std::int64_t id) const {
    auto it = ProtoId_Dictionary.find(id);
    if (it == ProtoId_Dictionary.end()) {
        return std::nullopt;
    }
    return it->second.type;
}

std::shared_ptr<sproto::SprotoRecord> Protocols::decode(std::int64_t id,
                                                        std::span<const std::uint8_t> bytes) const {
    auto it = ProtoId_Dictionary.find(id);
    if (it == ProtoId_Dictionary.end()) {
        return nullptr;
    }
    return it->second.make(bytes);
}

}  // namespace diceboard
