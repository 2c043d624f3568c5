// viewgen: UI package layouts -> one view class per component, and the FUIPackage table.
//
//   viewgen --out-dir DIR --include-prefix PREFIX [--packages A,B,...] [--expect FILE]
//           LAYOUT...
//   viewgen --catalogue FILE --include-prefix PREFIX LAYOUT...
//
// The second form writes only the view tests' catalogue of the layouts' views.
// Each LAYOUT is a "<P>_fui.bytes" file of package P. --packages names every UI package of
// the game, also those whose layout is not given: each gets its package constant. --expect
// names a file listing, one a line, the paths below DIR the build expects to be written; any
// difference is an error. A layout
// that cannot give views stops with "file: component "C": message" and exit status 1.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "ViewModel.h"
#include "common/SplitComma.h"
#include "common/WriteIfChanged.h"

namespace fs = std::filesystem;
using diceboard::tools::SplitComma;
using diceboard::tools::WriteIfChanged;
using namespace diceboard::viewgen;

namespace {

int Usage() {
    std::cerr << "usage: viewgen --out-dir DIR --include-prefix PREFIX [--packages A,B,...] "
                 "LAYOUT...\n"
                 "       viewgen --catalogue FILE --include-prefix PREFIX LAYOUT...\n";
    return 2;
}

// The build lists the generated files ahead of time; a file it does not know would not be
// compiled, and one it expects but is not written would break the build later and unclearly.
void CheckExpected(const fs::path& expectFile, const std::vector<GeneratedFile>& files) {
    std::ifstream in(expectFile);
    if (!in) {
        throw ViewgenError(expectFile.string() + ": cannot read the list of expected files");
    }
    std::set<std::string> expected;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            expected.insert(line);
        }
    }
    std::set<std::string> written;
    for (const GeneratedFile& f : files) {
        written.insert(f.path);
    }
    for (const std::string& path : written) {
        if (expected.count(path) == 0) {
            throw ViewgenError("the build does not expect " + path +
                               "; re-run cmake (or check the component's name in its layout)");
        }
    }
    for (const std::string& path : expected) {
        if (written.count(path) == 0) {
            throw ViewgenError("the build expects " + path +
                               ", which the layouts do not give; re-run cmake");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir;
    std::string prefix;
    std::vector<std::string> packages;
    std::vector<fs::path> inputs;
    fs::path catalogue;
    fs::path expectFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out-dir" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--include-prefix" && i + 1 < argc) {
            prefix = argv[++i];
        } else if (arg == "--expect" && i + 1 < argc) {
            expectFile = argv[++i];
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
        std::vector<GeneratedFile> files;
        for (const PackageModel& model : models) {
            for (const ViewModel& view : model.views) {
                for (GeneratedFile& f : GenerateView(view, prefix, model.file)) {
                    files.push_back(std::move(f));
                }
            }
        }
        files.push_back(GeneratePackageTable(packages, models));
        if (!expectFile.empty()) {
            CheckExpected(expectFile, files);
        }
        for (const GeneratedFile& f : files) {
            WriteIfChanged(outDir / f.path, f.text);
        }
    } catch (const std::exception& e) {
        std::cerr << "viewgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
