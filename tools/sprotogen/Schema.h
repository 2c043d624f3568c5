#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace diceboard::sprotogen {

// The part of the sproto schema language our records use: struct types
// (".Name { field tag : type }") and protocols whose request is an inline struct
// ("NAME id { request { ... } }"). Field types: integer, string, *Row.

enum class FieldKind { Integer, String, List };

struct Field {
    std::string name;
    int tag = 0;
    FieldKind kind = FieldKind::Integer;
    std::string rowType;  // for lists
    int line = 0;
};

struct Type {
    std::string name;
    std::vector<Field> fields;
    int line = 0;
    bool isMessage = false;       // declared as a protocol
    std::int64_t protocolId = 0;  // for messages
};

struct Schema {
    std::string file;
    std::vector<Type> types;  // in declaration order
    const Type* Find(std::string_view name) const;
};

// what() reads "file:line: message".
class SchemaError : public std::runtime_error {
  public:
    SchemaError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message) {}
};

Schema ParseSchema(const std::filesystem::path& file);
Schema ParseSchemaText(std::string_view text, const std::string& fileName);

// Checks that span several schema files: no type or protocol id declared twice.
void CheckAcrossFiles(const std::vector<Schema>& schemas);

}  // namespace diceboard::sprotogen
