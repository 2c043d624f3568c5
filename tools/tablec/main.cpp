// tablec: compiles readable table sources (CSV, one file per table) into the
// packed table files the client loads.
//
//   tablec --schema Tables.sproto --out-dir DIR [--unique Row.field[+field]]... [--complete]
//          SOURCE.csv...
//
// Each SOURCE "<Row>.csv" becomes DIR/<Row>.bytes. Every fault is reported as
// "file:line: message"; any fault makes the exit status non-zero and leaves the
// output of that table unwritten.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "Schema.h"
#include "TableCompiler.h"

namespace fs = std::filesystem;
using namespace diceboard;

namespace {

// Returns 2 so that main can write return Usage(): a bad command line then exits with a status
// distinct from the 1 used for faults.
int Usage() {
    std::cerr
        << "usage: tablec --schema FILE --out-dir DIR [--unique Row.field]... [--complete] "
           "SOURCE.csv...\n"
           "  --unique Row.field[+field]  values of the field(s) must not repeat in table Row\n"
           "  --complete          every table of the schema must have a source\n";
    return 2;
}

// Written beside the target and renamed over it, so that a failed run never
// leaves half a table behind.
bool WriteFile(const fs::path& target, const std::vector<std::uint8_t>& bytes) {
    fs::path temp = target;
    // Appending keeps the temporary file in the target's own directory, so the rename stays within
    // one file system.
    temp += ".tmp";
    {
        // The inner block ends the stream's life, so the file is flushed and closed before it is
        // renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path schemaFile;
    fs::path outDir;
    bool complete = false;
    tablec::CompileOptions options;
    std::vector<fs::path> sources;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value but stands last fails the bound check and drops through to
        // the unknown option branch.
        if ((arg == "--schema" || arg == "--out-dir" || arg == "--unique") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--schema") {
                schemaFile = value;
            } else if (arg == "--out-dir") {
                outDir = value;
            } else {
                options.uniqueKeys.insert(value);
            }
        } else if (arg == "--complete") {
            complete = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help was asked for, so the status 2 from Usage is dropped and the run counts as a
            // success.
            Usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "tablec: unknown option " << arg << "\n";
            return Usage();
        } else {
            sources.emplace_back(arg);
        }
    }
    if (schemaFile.empty() || outDir.empty() || sources.empty()) {
        return Usage();
    }

    sprotogen::Schema schema;
    try {
        schema = sprotogen::ParseSchema(schemaFile);
        // Checking the options here stops a mistyped key before a directory or table is written.
        tablec::CheckOptions(schema, options);
    } catch (const std::exception& e) {
        std::cerr << "tablec: " << e.what() << "\n";
        return 1;
    }

    std::error_code ec;
    // A directory that already exists is not an error for this call, so repeated runs pass.
    fs::create_directories(outDir, ec);
    if (ec) {
        std::cerr << "tablec: cannot create " << outDir.string() << ": " << ec.message() << "\n";
        return 1;
    }

    int faults = 0;
    std::set<std::string> compiled;
    for (const fs::path& source : sources) {
        std::string rowType = source.stem().string();
        // The name is recorded before compiling, so a source that fails still counts as present
        // for --complete. With a/Item.csv and b/Item.csv, the second is a fault and the first
        // keeps its output.
        if (!compiled.insert(rowType).second) {
            std::cerr << source.string() << ":0: a second source for table " << rowType << "\n";
            ++faults;
            continue;
        }
        // The try sits inside the loop so that a fault in one table does not hide those in the
        // tables after it.
        try {
            auto table = tablec::CompileTableFile(schema, source, options);
            fs::path target = outDir / (table.rowType + ".bytes");
            if (!WriteFile(target, table.bytes)) {
                std::cerr << "tablec: cannot write " << target.string() << "\n";
                ++faults;
            }
        } catch (const std::exception& e) {
            // Printed without the tablec prefix, because a fault in a source already starts with
            // its file and line.
            std::cerr << e.what() << "\n";
            ++faults;
        }
    }
    if (complete) {
        // Runs after the loop, when the set holds the stem of each source given.
        for (const std::string& rowType : tablec::TableRowTypes(schema)) {
            if (compiled.count(rowType) == 0) {
                std::cerr << "tablec: no source for table " << rowType << " (" << rowType
                          << ".csv) for " << outDir.string() << "\n";
                ++faults;
            }
        }
    }
    return faults == 0 ? 0 : 1;
}
