#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Csv.h"
#include "Schema.h"

namespace diceboard::tablec {

struct CompileOptions {
    // "<RowType>.<field>" or "<RowType>.<field>+<field>": fields whose values,
    // taken together, must not repeat within their table, because a reader builds
    // a map from them.
    std::set<std::string> uniqueKeys;
};

struct CompiledTable {
    std::string rowType;
    std::size_t rowCount = 0;
    std::vector<std::uint8_t> bytes;  // the zero-packed <RowType>Wrap record
};

// Checks that every unique key of the options names integer or text fields of a
// table row type; throws std::invalid_argument otherwise.
void CheckOptions(const sprotogen::Schema& schema, const CompileOptions& options);

// The tables of the schema: every "<Name>Wrap" type whose only field is `data`
// (tag 0), a list of <Name>; returns the row type names in declaration order.
std::vector<std::string> TableRowTypes(const sprotogen::Schema& schema);

// Compiles the source text of the table whose row type is `rowType`. Throws
// TableError naming `fileName` and the line for every fault in the source.
CompiledTable CompileTable(const sprotogen::Schema& schema, const std::string& rowType,
                           std::string_view text, const std::string& fileName,
                           const CompileOptions& options);

// Reads `source` ("<RowType>.csv") and compiles it.
CompiledTable CompileTableFile(const sprotogen::Schema& schema, const std::filesystem::path& source,
                               const CompileOptions& options);

}  // namespace diceboard::tablec
