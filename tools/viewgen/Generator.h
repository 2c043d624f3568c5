#pragma once

#include <string>
#include <vector>

#include "ViewModel.h"

namespace diceboard::viewgen {

struct GeneratedFile {
    std::string path;  // relative to the output directory
    std::string text;
};

// The header and source of one view class, under "<Package>/". `includePrefix` is the
// include path of the output directory ("views").
std::vector<GeneratedFile> GenerateView(const ViewModel& view, const std::string& includePrefix,
                                        const std::string& layoutFile);

// "FUIPackage.h": one constant per package of `packages` (sorted by name), each followed
// by the component constants of its model when it has one.
GeneratedFile GeneratePackageTable(std::vector<std::string> packages,
                                   const std::vector<PackageModel>& models);

// For the view tests: a source defining diceboard::views::testing::ViewCatalogue() (declared
// in the tests' "ViewCatalogue.h"), which can build every view of the models generically and
// list its fields with their declared kinds.
GeneratedFile GenerateCatalogue(const std::vector<PackageModel>& models,
                                const std::string& includePrefix, const std::string& path);

}  // namespace diceboard::viewgen
