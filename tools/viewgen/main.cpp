// viewgen: UI package layouts -> one view class per component, and the FUIPackage table.
//
//   viewgen --out-dir DIR --include-prefix PREFIX [--packages A,B,...] LAYOUT...
//   viewgen --catalogue FILE --include-prefix PREFIX LAYOUT...
//
// The second form writes only the view tests' catalogue of the layouts' views.
// Each LAYOUT is a "<P>_fui.bytes" file of package P. --packages names every UI package of
// the game, also those whose layout is not given: each gets its package constant. A layout
// that cannot give views stops with "file: component "C": message" and exit status 1.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "ViewModel.h"

namespace fs = std::filesystem;
using namespace diceboard::viewgen;

namespace {

int Usage() {
    std::cerr << "usage: viewgen --out-dir DIR --include-prefix PREFIX [--packages A,B,...] "
                 "LAYOUT...\n"
                 "       viewgen --catalogue FILE --include-prefix PREFIX LAYOUT...\n";
    return 2;
}

// Leaves an unchanged file alone so that its dependants are not rebuilt.
void WriteIfChanged(const fs::path& path, const std::string& text) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text) {
                return;
            }
        }
    }
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::vector<std::string> SplitComma(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (!item.empty()) {
            out.push_back(item);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir;
    std::string prefix;
    std::vector<std::string> packages;
    std::vector<fs::path> inputs;
    fs::path catalogue;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out-dir" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--include-prefix" && i + 1 < argc) {
            prefix = argv[++i];
        } else if (arg == "--catalogue" && i + 1 < argc) {
            catalogue = argv[++i];
        } else if (arg == "--packages" && i + 1 < argc) {
            packages = SplitComma(argv[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            inputs.emplace_back(arg);
        }
    }
    if ((outDir.empty() && catalogue.empty()) || prefix.empty()) {
        return Usage();
    }
    try {
        std::vector<PackageModel> models;
        for (const fs::path& input : inputs) {
            std::ifstream in(input, std::ios::binary);
            if (!in) {
                throw ViewgenError(input.string() + ": cannot read the layout");
            }
            std::ostringstream text;
            text << in.rdbuf();
            PackageModel model = LoadPackageModel(text.str(), input.string());
            const std::string expected = model.name + "_fui.bytes";
            if (input.filename().string() != expected) {
                throw ViewgenError(input.string() + ": the layout of package \"" + model.name +
                                   "\" must be named " + expected);
            }
            for (const PackageModel& other : models) {
                if (other.name == model.name) {
                    throw ViewgenError(input.string() + ": package \"" + model.name +
                                       "\" is also given by " + other.file);
                }
            }
            models.push_back(std::move(model));
        }
        if (!catalogue.empty()) {
            GeneratedFile f = GenerateCatalogue(models, prefix, catalogue.string());
            WriteIfChanged(catalogue, f.text);
            return 0;
        }
        for (const PackageModel& model : models) {
            for (const ViewModel& view : model.views) {
                for (const GeneratedFile& f : GenerateView(view, prefix, model.file)) {
                    WriteIfChanged(outDir / f.path, f.text);
                }
            }
        }
        GeneratedFile table = GeneratePackageTable(packages, models);
        WriteIfChanged(outDir / table.path, table.text);
    } catch (const std::exception& e) {
        std::cerr << "viewgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
