#pragma once

#include <string>
#include <vector>

#include "Schema.h"

namespace diceboard::sprotogen {

struct GeneratedFile {
    std::string name;  // file name inside the output directory
    std::string text;
};

// One header and one source per schema: a record class per type.
std::vector<GeneratedFile> GenerateRecords(const Schema& schema, const std::string& stem,
                                           const std::string& includePrefix);

// ProtocolTable.h/.cpp: every message class of every schema with its id.
std::vector<GeneratedFile> GenerateProtocolTable(const std::vector<Schema>& schemas,
                                                 const std::vector<std::string>& stems,
                                                 const std::string& includePrefix);

// "player_id" -> "Player_id": the presence accessor is "Has" + this.
std::string Raise(const std::string& name);

}  // namespace diceboard::sprotogen
