// sprotogen: sproto schema files -> C++ record classes (and the protocol table).
//
//   sprotogen --out-dir DIR --include-prefix PREFIX [--protocol-table] SCHEMA...
//
// A schema error stops with "file:line: message" and exit status 1.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "Schema.h"
#include "common/WriteIfChanged.h"

namespace fs = std::filesystem;
using diceboard::tools::WriteIfChanged;
using namespace diceboard::sprotogen;

namespace {

// Wrong arguments end in exit status 2, apart from the 1 that main returns when a run fails.
int Usage() {
    std::cerr << "usage: sprotogen --out-dir DIR --include-prefix PREFIX [--protocol-table] "
                 "SCHEMA...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir;
    std::string prefix;
    bool protocolTable = false;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The bound check makes sure a value follows. With --out-dir as the last argument this
        // branch is passed over, and the leading '-' further down ends in Usage. A value is taken
        // as it stands, even one that begins with '-'.
        if (arg == "--out-dir" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--include-prefix" && i + 1 < argc) {
            prefix = argv[++i];
        } else if (arg == "--protocol-table") {
            protocolTable = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            inputs.emplace_back(arg);
        }
    }
    if (outDir.empty() || prefix.empty() || inputs.empty()) {
        return Usage();
    }
    try {
        std::vector<Schema> schemas;
        // Runs parallel to schemas: stems[i] is the file name of schemas[i] without directory and
        // extension.
        std::vector<std::string> stems;
        for (const fs::path& input : inputs) {
            schemas.push_back(ParseSchema(input));
            stems.push_back(input.stem().string());
        }
        // Needs every schema parsed and comes before the first write, so an error found in parsing
        // or here leaves the output directory as it was.
        CheckAcrossFiles(schemas);
        fs::create_directories(outDir);
        for (std::size_t i = 0; i < schemas.size(); ++i) {
            for (const GeneratedFile& f : GenerateRecords(schemas[i], stems[i], prefix)) {
                WriteIfChanged(outDir / f.name, f.text);
            }
        }
        if (protocolTable) {
            for (const GeneratedFile& f : GenerateProtocolTable(schemas, stems, prefix)) {
                WriteIfChanged(outDir / f.name, f.text);
            }
        }
    } catch (const SchemaError& e) {
        // SchemaError is itself a std::exception, so its handler has to come first; its text
        // already names file and line and gets no program prefix.
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "sprotogen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
