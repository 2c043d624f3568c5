#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace diceboard::assetgen {

// A source that names an asset no stand-in can be made for; what() names the file.
class PlanError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct PlanInputs {
    // UI package layouts, "<dir>/<P>/<P>_fui.bytes".
    std::vector<std::filesystem::path> layouts;
    // Folders of table sources (CSV); the tables that name assets are read from each
    // folder that has them.
    std::vector<std::filesystem::path> tableFolders;
    // Scene node templates (".prefab"); the images their sprites name.
    std::vector<std::filesystem::path> templates;
    // The language folders of the board's localised event pictures ("br", ...).
    std::vector<std::string> languages;
};

// Whether an asset path stays below the asset root it is written to: relative, and no part
// of it is "..". Every path a source names is checked, and so is every line of a manifest
// before its file is removed.
bool StaysInRoot(const std::string& assetPath);

// Every asset the layouts, the node templates, the tables and the client's code address, as the
// stand-in file for it: asset path ("Assets/Res/...") -> the file's bytes. A source that
// names a path leaving the root throws PlanError.
std::map<std::string, std::string> PlanStandIns(const PlanInputs& inputs);

}  // namespace diceboard::assetgen
