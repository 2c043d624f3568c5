// assetgen: writes the stand-in assets of the build's asset root: for every picture,
// atlas, skeleton, sound and font that the UI package layouts, the tables and the
// client's code address, the smallest file of its kind that its loader accepts.
//
//   assetgen --out-dir ROOT --manifest FILE [--shipped DIR] [--languages a,b,...]
//            [--templates DIR] [--tables DIR]... LAYOUT...
//
// Files go to ROOT/<asset path>. DIR is the shipped tree of "Assets/Res": an asset that
// it holds is real and gets no stand-in. FILE lists the stand-ins written, one asset
// path a line; a stand-in of the previous run that is no longer asked for is removed.
// A path that would leave ROOT (absolute, or through "..") stops it, and a manifest line
// of that kind is left alone.
// The node templates are the ".prefab" files below the --templates folder.
// A source that names an asset of an unknown kind stops with the file and exit status 1.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "StandInPlan.h"
#include "common/SplitComma.h"
#include "common/WriteIfChanged.h"

namespace fs = std::filesystem;
using diceboard::tools::SplitComma;
using diceboard::tools::WriteIfChanged;
using namespace diceboard::assetgen;

namespace {

constexpr std::string_view kResPrefix = "Assets/Res/";

int Usage() {
    std::cerr << "usage: assetgen --out-dir ROOT --manifest FILE [--shipped DIR] "
                 "[--languages a,b,...] [--templates DIR] [--tables DIR]... LAYOUT...\n";
    return 2;
}

bool Shipped(const fs::path& shipped, const std::string& asset) {
    if (shipped.empty() || asset.rfind(kResPrefix, 0) != 0) {
        return false;
    }
    std::error_code ec;
    return fs::exists(shipped / asset.substr(kResPrefix.size()), ec);
}

std::set<std::string> ReadManifest(const fs::path& file) {
    std::set<std::string> paths;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            paths.insert(line);
        }
    }
    return paths;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir, manifest, shipped, templates;
    PlanInputs inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--out-dir" || arg == "--manifest" || arg == "--shipped" ||
            arg == "--languages" || arg == "--templates" || arg == "--tables") {
            const char* v = value();
            if (v == nullptr) {
                return Usage();
            }
            if (arg == "--out-dir") {
                outDir = v;
            } else if (arg == "--manifest") {
                manifest = v;
            } else if (arg == "--shipped") {
                shipped = v;
            } else if (arg == "--languages") {
                inputs.languages = SplitComma(v);
            } else if (arg == "--templates") {
                templates = v;
            } else {
                inputs.tableFolders.emplace_back(v);
            }
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            inputs.layouts.emplace_back(arg);
        }
    }
    if (outDir.empty() || manifest.empty()) {
        return Usage();
    }
    try {
        if (!templates.empty()) {
            for (const auto& entry : fs::recursive_directory_iterator(templates)) {
                if (entry.is_regular_file() && entry.path().extension() == ".prefab") {
                    inputs.templates.push_back(entry.path());
                }
            }
            std::sort(inputs.templates.begin(), inputs.templates.end());
        }
        const auto files = PlanStandIns(inputs);
        std::set<std::string> written;
        for (const auto& [asset, bytes] : files) {
            if (Shipped(shipped, asset)) {
                continue;
            }
            WriteIfChanged(outDir / asset, bytes);
            written.insert(asset);
        }
        for (const auto& old : ReadManifest(manifest)) {
            if (written.contains(old)) {
                continue;
            }
            // Only a stand-in this tool wrote below the root goes; a line that leads out of
            // it is no stand-in of ours, whatever wrote it there.
            if (!StaysInRoot(old) || old.rfind(kResPrefix, 0) != 0) {
                std::cerr << "assetgen: " << manifest.string() << ": " << old
                          << " is not below the asset root; left alone\n";
                continue;
            }
            // One that the shipped tree now holds is its copy: it stays.
            if (!Shipped(shipped, old)) {
                std::error_code ec;
                fs::remove(outDir / old, ec);
            }
        }
        std::string list;
        for (const auto& asset : written) {
            list += asset + "\n";
        }
        WriteIfChanged(manifest, list);
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
