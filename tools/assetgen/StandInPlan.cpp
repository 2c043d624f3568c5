/*
 * Works out which asset paths the client needs and produces the bytes for each. PlanStandIns
 * passes layouts, templates, table folders and a few fixed paths to one Planner, which merges
 * requests for the same path. Bytes are made only after the last source has been read, because a
 * later source can still enlarge a picture or add animations to a skeleton. Sources are read from
 * disk, but the result stays in memory for the caller to write. An unreadable source, an
 * unsupported extension or a path out of the root ends the whole plan with a PlanError.
 */
#include "StandInPlan.h"

#include <algorithm>
#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "Csv.h"
#include "StandInFormats.h"
#include "platform/uikit/PackageDescription.h"
#include "platform/uikit/PackageFormatError.h"

namespace diceboard::assetgen {
namespace fs = std::filesystem;
using platform::uikit::PackageDescription;
using platform::uikit::SkeletonDescription;

namespace {

// ---- what the client's code addresses by path --------------------------------------
// Kept in one place: these are the paths the loaders are handed outside the layouts.

// A package's resources: "<prefix>_<file stem><file extension>" with this prefix.
std::string PackagePrefix(const std::string& package) {
    // A package "Shop" gives "Assets/Res/UI/Shop/Shop", to which AddLayout adds an underscore and
    // the file name.
    return "Assets/Res/UI/" + package + "/" + package;
}
const char* const kFonts[] = {"Assets/Res/Font/SegoeUI.ttf", "Assets/Res/Font/Arial.ttf"};
// One background serves every board theme.
const char* const kBoardBackground = "Assets/Res/Sprites/Map/Skin/01/skin01.jpg";
// The cell styles of the skin picker, numbered from 1.
constexpr int kCellStyles = 6;
std::string TilePicture(int style, int colour) {
    return "Assets/Res/AtlasRes/Map/tile/" + std::to_string(style) + "_" + std::to_string(colour) +
           ".png";
}
std::string EventPicture(const std::string& id) {
    return "Assets/Res/AtlasRes/Map/event/Event" + id + ".png";
}
// The cash cells' pictures carry the currency's name, so each language has its own.
const char* const kLocalisedEvents[] = {"10", "11"};
std::string LocalisedEventPicture(const std::string& language, const std::string& id) {
    return "Assets/Res/AtlasRes/Map/event/" + language + "/Event" + id + ".png";
}
std::string PropPicture(const std::string& propId) {
    return "Assets/Res/AtlasRes/Map/event/" + propId + ".png";
}
// Voice rows by type: 0 to 2 the pawn's voices (one folder per pawn kind), 3 effects,
// 4 music.
std::vector<std::string> SoundFiles(int type, const std::string& voice) {
    // The folder letter is joined straight to the voice text, so "1/hi.mp3" yields
    // "role/w1/hi.mp3" and "role/n1/hi.mp3" below the sound folder.
    if (type >= 0 && type <= 2) {
        return {"Assets/Res/Sound/role/w" + voice, "Assets/Res/Sound/role/n" + voice};
    }
    if (type == 3) {
        return {"Assets/Res/Sound/effect/" + voice};
    }
    if (type == 4) {
        return {"Assets/Res/Sound/bgm/" + voice};
    }
    // Any other type yields no path, so its row plans nothing and raises no error.
    return {};
}
// The prop-target highlight on the board's cells.
SkeletonDescription ChoiceSkeleton() {
    SkeletonDescription s;
    s.name = "choice";
    // This is a complete asset path, unlike the file names in a layout, so it goes to the planner
    // without a package prefix.
    s.file = "Assets/Res/Effect/choice_SkeletonData.asset";
    s.animations.push_back({"Choice", 1.0, {}});
    s.animations.push_back({"Confirm", 1.0, {}});
    return s;
}

// ---- planning -----------------------------------------------------------------------

enum class Kind { Png, Jpeg, Wave, Mpeg, Font, Skeleton };

// What is known so far about one path. Width and height matter to the two picture kinds and
// skeleton to Kind::Skeleton; the sizes start at 1 and can only grow.
struct Planned {
    Kind kind = Kind::Png;
    int width = 1, height = 1;
    SkeletonDescription skeleton;
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ReadFile(const fs::path& file) {
    // Binary mode keeps line endings as they are in the file. Failure to open throws, whereas an
    // empty file gives an empty string.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw PlanError(file.string() + ": cannot read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects requests by path and turns them into files in Render(). Each adding method goes through
// Add(), so the root check and the check for conflicting kinds apply to every source alike.
class Planner {
  public:
    void Picture(const std::string& path, double width, double height, const std::string& from) {
        // Only the comparison ignores case; the path itself is planned in the spelling the source
        // used.
        const std::string ext = Lower(fs::path(path).extension().string());
        Kind kind;
        if (ext == ".png") {
            kind = Kind::Png;
        } else if (ext == ".jpg" || ext == ".jpeg") {
            kind = Kind::Jpeg;
        } else {
            throw PlanError(from + ": no stand-in picture of the kind " + path);
        }
        // Sizes merge by the larger value on each side: 64 x 10 followed by 20 x 30 gives 64 x 30.
        // Fractions are cut off, and a size of zero or less leaves the minimum of 1.
        Planned& p = Add(path, kind, from);
        // An atlas holds the largest of its pictures.
        p.width = std::max(p.width, static_cast<int>(width));
        p.height = std::max(p.height, static_cast<int>(height));
    }

    void Sound(const std::string& path, const std::string& from) {
        // The extension alone picks the format; anything but .wav and .mp3 is refused, since no
        // other silent file can be made here.
        const std::string ext = Lower(fs::path(path).extension().string());
        if (ext == ".wav") {
            Add(path, Kind::Wave, from);
        } else if (ext == ".mp3") {
            Add(path, Kind::Mpeg, from);
        } else {
            throw PlanError(from + ": no stand-in sound of the kind " + path);
        }
    }

    void Font(const std::string& path) { Add(path, Kind::Font, "the client's fonts"); }

    void Skeleton(const std::string& path, const SkeletonDescription& skeleton,
                  const std::string& from) {
        Planned& p = Add(path, Kind::Skeleton, from);
        // The first non-empty name stays, even when a later item on the same file has another one.
        if (p.skeleton.name.empty()) {
            p.skeleton.name = skeleton.name;
        }
        // Two items on one file: the file carries the animations of both.
        for (const auto& animation : skeleton.animations) {
            auto& list = p.skeleton.animations;
            // Animations are told apart by name only. If one item brings "idle" and the next
            // "idle" and "run", the file gets both names, and "idle" keeps the duration and events
            // it had first.
            if (std::none_of(list.begin(), list.end(),
                             [&](const auto& a) { return a.name == animation.name; })) {
                list.push_back(animation);
            }
        }
    }

    std::map<std::string, std::string> Render() const {
        std::map<std::string, std::string> files;
        // The map is walked in path order, so the same requests give the same result whatever
        // order they came in, except where the first skeleton item decides.
        for (const auto& [path, p] : planned_) {
            switch (p.kind) {
                case Kind::Png:
                    files[path] = EmptyPng(p.width, p.height);
                    break;
                case Kind::Jpeg:
                    files[path] = EmptyJpeg(p.width, p.height);
                    break;
                case Kind::Wave:
                    files[path] = SilentWave(0.05);
                    break;
                case Kind::Mpeg:
                    files[path] = SilentMpeg();
                    break;
                case Kind::Font:
                    files[path] = EmptyFont();
                    break;
                case Kind::Skeleton:
                    files[path] = SkeletonFile(p.skeleton);
                    break;
            }
        }
        return files;
    }

  private:
    Planned& Add(const std::string& path, Kind kind, const std::string& from) {
        // Tables, templates and layouts may come from anyone: a path of theirs that left
        // the root would overwrite, and a later run remove, a file that is not a stand-in.
        if (!StaysInRoot(path)) {
            throw PlanError(from + ": " + path + " leaves the asset root");
        }
        // Creates the entry on the first request and finds the existing one afterwards. The
        // reference returned stays valid when more paths are added, because a std::map does not
        // move its elements.
        auto [it, added] = planned_.try_emplace(path);
        if (added) {
            // A new entry starts out as Kind::Png by default, so its real kind has to be set
            // before anyone compares it.
            it->second.kind = kind;
        } else if (it->second.kind != kind) {
            // Can happen when a layout names one file both as an image and as a skeleton: the path
            // has room for only one set of bytes.
            throw PlanError(from + ": " + path + " is asked for as two kinds of asset");
        }
        return it->second;
    }

    std::map<std::string, Planned> planned_;
};

void AddLayout(Planner& plan, const fs::path& layout) {
    const std::string from = layout.string();
    PackageDescription package;
    try {
        package = PackageDescription::Parse(ReadFile(layout));
    } catch (const platform::uikit::PackageFormatError& e) {
        // A format error is rethrown as a PlanError with the layout's name in front, so callers
        // deal with one error type that says where to look.
        throw PlanError(from + ": " + e.what());
    }
    const std::string prefix = PackagePrefix(package.name);
    // Folders in the layout's file name are dropped: "img/icon.png" in package "Shop" becomes
    // "Assets/Res/UI/Shop/Shop_icon.png". Two files of the same name in different folders
    // therefore share one planned path.
    auto resource = [&](const std::string& file) {
        fs::path f(file);
        return prefix + "_" + f.stem().string() + f.extension().string();
    };
    for (const auto& image : package.images) {
        // An item without a file has nothing to load, so it is passed over here and in the two
        // loops below.
        if (!image.file.empty()) {
            plan.Picture(resource(image.file), image.width, image.height, from);
        }
    }
    for (const auto& sound : package.sounds) {
        if (!sound.file.empty()) {
            plan.Sound(resource(sound.file), from);
        }
    }
    for (const auto& skeleton : package.skeletons) {
        if (!skeleton.file.empty()) {
            plan.Skeleton(resource(skeleton.file), skeleton, from);
        }
    }
}

// A node template's sprites name their images by asset path.
void AddTemplate(Planner& plan, const fs::path& file) {
    const std::string from = file.string();
    const std::string text = ReadFile(file);
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) {
        throw PlanError(from + ": not XML");
    }
    // Matches sprites at any depth of the document, as long as they have an image attribute.
    for (const pugi::xpath_node& found : doc.select_nodes("//sprite[@image]")) {
        const std::string image = found.node().attribute("image").value();
        if (!image.empty()) {
            // No size is read from the template, so 1 x 1 is asked for; if a layout names the same
            // picture with a larger size, that size wins.
            plan.Picture(image, 1, 1, from);
        }
    }
}

// The rows of one table of a folder as column -> cell text; none when the folder has
// no source of that table.
std::vector<std::map<std::string, std::string>> Rows(const fs::path& folder,
                                                     const std::string& table) {
    const fs::path file = folder / (table + ".csv");
    // A folder need not hold every table, so a missing file counts as a table without rows and not
    // as an error.
    if (!fs::exists(file)) {
        return {};
    }
    std::vector<tablec::CsvRecord> records;
    try {
        records = tablec::ParseCsv(ReadFile(file), file.string());
    } catch (const tablec::TableError& e) {
        // ParseCsv is given the file name for its messages, so the text is passed on without a
        // prefix.
        throw PlanError(e.what());
    }
    std::vector<std::map<std::string, std::string>> rows;
    if (records.empty()) {
        return rows;
    }
    // The first record holds the column names, and the loop below starts at 1 to leave it out.
    const auto& header = records.front().cells;
    for (std::size_t r = 1; r < records.size(); ++r) {
        std::map<std::string, std::string> row;
        const auto& cells = records[r].cells;
        // Stops at the shorter of header and row: a short row lacks its last columns, which
        // Integer() then reads as 0, and cells beyond the header are ignored.
        for (std::size_t c = 0; c < header.size() && c < cells.size(); ++c) {
            row[header[c].text] = cells[c].text;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int Integer(const std::map<std::string, std::string>& row, const std::string& column) {
    auto it = row.find(column);
    if (it == row.end() || it->second.empty()) {
        return 0;  // a field left out reads as 0
    }
    try {
        // stoi accepts a number followed by other text, so "12x" reads as 12. Text without a
        // leading number and values too large for int both end in the handler.
        return std::stoi(it->second);
    } catch (const std::exception&) {
        return 0;  // the table compiler refuses it with its line
    }
}

void AddTables(Planner& plan, const fs::path& folder, const std::vector<std::string>& languages) {
    const std::string from = folder.string();
    // Sets, because many map cells share a colour or an event and each picture need be planned
    // only once per folder.
    std::set<int> colours;
    std::set<int> events;
    for (const auto& row : Rows(folder, "MapsDB")) {
        const int colour = Integer(row, "minecraft");
        // A 0, which is also what an empty or missing cell gives, is planned as colour 1.
        colours.insert(colour == 0 ? 1 : colour);
        events.insert(Integer(row, "event_id"));
    }
    for (const auto& row : Rows(folder, "EventDB")) {
        // Added to the events found on the maps, so one that appears in just one of the two tables
        // still gets its picture.
        events.insert(Integer(row, "id"));
    }
    for (int colour : colours) {
        // The tables give colours but no styles, so each colour is planned in all of them: colour
        // 3 needs "1_3.png" to "6_3.png".
        for (int style = 1; style <= kCellStyles; ++style) {
            plan.Picture(TilePicture(style, colour), 1, 1, from);
        }
    }
    for (int event : events) {
        if (event < 2) {
            continue;  // the start cell and plain cells show no picture
        }
        const std::string id = std::to_string(event);
        plan.Picture(EventPicture(id), 1, 1, from);
        // The localised pictures come on top of the plain one. Event 10 with the languages "br"
        // and "en" gives three files: Event10.png, br/Event10.png and en/Event10.png.
        if (std::find(std::begin(kLocalisedEvents), std::end(kLocalisedEvents), id) !=
            std::end(kLocalisedEvents)) {
            for (const auto& language : languages) {
                plan.Picture(LocalisedEventPicture(language, id), 1, 1, from);
            }
        }
    }
    for (const auto& row : Rows(folder, "PropDB")) {
        // Zero stands for an empty, missing or unreadable id, for which there is no picture to
        // name.
        if (const int prop = Integer(row, "prop_id"); prop != 0) {
            plan.Picture(PropPicture(std::to_string(prop)), 1, 1, from);
        }
    }
    for (const auto& row : Rows(folder, "VoiceDB")) {
        const auto voice = row.find("voice");
        if (voice == row.end() || voice->second.empty()) {
            continue;
        }
        // A row without a type reads as 0 and is therefore planned as a pawn voice, with two
        // files.
        for (const auto& path : SoundFiles(Integer(row, "type"), voice->second)) {
            plan.Sound(path, from);
        }
    }
}

}  // namespace

// Judges the text alone and never looks at the disk. Parts are compared whole, so "a/b..c.png"
// passes, while "a/../b.png" is refused although it would end up inside the root.
bool StaysInRoot(const std::string& assetPath) {
    const fs::path path(assetPath);
    if (assetPath.empty() || path.has_root_path()) {
        return false;
    }
    return std::none_of(path.begin(), path.end(),
                        [](const fs::path& part) { return part == ".."; });
}

std::map<std::string, std::string> PlanStandIns(const PlanInputs& inputs) {
    Planner plan;
    for (const auto& layout : inputs.layouts) {
        AddLayout(plan, layout);
    }
    for (const auto& file : inputs.templates) {
        AddTemplate(plan, file);
    }
    for (const auto& folder : inputs.tableFolders) {
        AddTables(plan, folder, inputs.languages);
    }
    for (const char* font : kFonts) {
        plan.Font(font);
    }
    // The fixed paths pass through the same planner as the sources, so they merge with a request
    // for the same path from a table or template.
    plan.Picture(kBoardBackground, 1, 1, "the board");
    const SkeletonDescription choice = ChoiceSkeleton();
    plan.Skeleton(choice.file, choice, "the board");
    // Has to come last: the bytes are made from the sizes and animation lists as they stand at
    // this moment.
    return plan.Render();
}

}  // namespace diceboard::assetgen
