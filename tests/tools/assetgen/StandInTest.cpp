// The stand-in assets: each kind of file is one that its loader takes, the plan asks for
// every asset that the layouts, the tables and the code address, the build's asset root
// holds them all so that the shipped packages load whole, and a file that is really
// missing is still reported as before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "StandInFormats.h"
#include "StandInPlan.h"
#include "platform/assets/AssetManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/scene/Sprite.h"
#include "platform/uikit/PackageDescription.h"
#include "platform/uikit/UIPackage.h"
#include "ui/SkeletonAsset.h"
#include "ui/UIPackageManager.h"

namespace diceboard::assetgen {
namespace {

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;
using platform::audio::AudioClip;
using platform::uikit::DestroyMethod;
using platform::uikit::PackageDescription;
using platform::uikit::ResourceType;
using platform::uikit::SkeletonDescription;
using platform::uikit::UIPackage;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The span only points into `text`, so the string must outlive it; a temporary passed here would
// leave the view dangling once the full expression ends.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Each byte goes through unsigned char first, because a signed char of 0x80 or more would
// sign-extend and flood the higher bits. The bytes 00 00 01 36 give 310. The caller must make sure
// that four bytes exist at `at`.
std::uint32_t Be32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<unsigned char>(b[at + 3]);
}

// A file that cannot be opened gives an empty string, not an error, so a wrong path shows up later
// in whatever parses the text.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the code
// under test can read the file at once. An existing file is replaced, which lets table-driven
// cases reuse one path.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// ---- the file formats -------------------------------------------------------------

TEST(StandInFormatTest, SoundsAreClipsThatPlayForTheirLength) {
    struct Case {
        const char* name;
        std::string bytes;
        double seconds;
    };
    const Case cases[] = {
        {"wave", SilentWave(0.05), 0.05},
        {"wave of 2 s", SilentWave(2), 2},
        {"mpeg", SilentMpeg(), 1152.0 / 32000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::FromBytes(c.name, Bytes(c.bytes));
        // A refused clip ends the whole test, not just this case, since the next lines dereference
        // the pointer.
        ASSERT_NE(clip, nullptr) << "the audio loader refused it";
        EXPECT_NEAR(clip->length(), c.seconds, 1e-9);
        EXPECT_FALSE(clip->empty());
    }
}

// The chunks of a PNG file, by type, checked for their framing.
std::vector<std::pair<std::string, std::string>> PngChunks(const std::string& png) {
    // After the 8-byte signature a chunk is a big-endian data length, a 4-byte type, the data and
    // a 4-byte checksum, so 12 bytes surround the data. The checksum is stepped over, not
    // compared. Framing errors are recorded with EXPECT, so the caller still gets the chunks found
    // so far.
    std::vector<std::pair<std::string, std::string>> chunks;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::size_t at = 8;
    // Room for 12 bytes keeps the length read and both substr positions in range. A length that
    // runs past the end gives a clipped chunk and pushes `at` beyond the size, which the check
    // after the loop catches.
    while (at + 12 <= png.size()) {
        const std::uint32_t size = Be32(png, at);
        chunks.emplace_back(png.substr(at + 4, 4), png.substr(at + 8, size));
        // An IHDR chunk with its 13 data bytes moves `at` from 8 to 33.
        at += 12 + size;
    }
    EXPECT_EQ(at, png.size()) << "the chunks do not fill the file";
    return chunks;
}

// The data of a zlib stream made of stored deflate blocks.
std::string Unstore(const std::string& z) {
    std::string out;
    // The two bytes of the zlib header are skipped.
    std::size_t at = 2;
    bool last = false;
    while (!last && at + 5 <= z.size()) {
        // Bit 0 marks the final block and bits 1 and 2 hold the block type, 0 for stored. A stored
        // block's data is whole bytes, so the next block's flags again start in the low bits of a
        // fresh byte.
        last = (z[at] & 1) != 0;
        EXPECT_EQ(z[at] & 6, 0) << "not a stored block";
        // Deflate stores this length low byte first, the opposite of the PNG lengths that Be32
        // reads.
        const std::size_t n = static_cast<unsigned char>(z[at + 1]) |
                              static_cast<std::size_t>(static_cast<unsigned char>(z[at + 2])) << 8;
        // The length is followed by its bitwise complement, so the two values XOR to 0xffff when
        // the header is intact.
        const std::size_t complement =
            static_cast<unsigned char>(z[at + 3]) |
            static_cast<std::size_t>(static_cast<unsigned char>(z[at + 4])) << 8;
        EXPECT_EQ(n ^ complement, 0xffffU);
        // The append stops at the end of the input if the block is cut short, but `at` still moves
        // by the full length, so the final position check fails on a truncated stream.
        out.append(z, at + 5, n);
        at += 5 + n;
    }
    // This fails when the input runs out before a block marked final was seen.
    EXPECT_TRUE(last);
    // Four bytes of checksum must remain; their value is not compared.
    EXPECT_EQ(at + 4, z.size()) << "the checksum must end the stream";
    return out;
}

TEST(StandInFormatTest, PicturesHaveTheirSizeAndNothingInThem) {
    struct Case {
        int width, height;
        std::uint32_t wantWidth, wantHeight;
    };
    // 720 x 1280 needs more than one deflate block; a size of 0 is one pixel.
    const Case cases[] = {{1, 1, 1, 1}, {9, 3, 9, 3}, {720, 1280, 720, 1280}, {0, 0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const auto chunks = PngChunks(EmptyPng(c.width, c.height));
        // The exact count guards the fixed indexes used below, up to 4 for the end chunk.
        ASSERT_EQ(chunks.size(), 5U);
        EXPECT_EQ(chunks[0].first, "IHDR");
        EXPECT_EQ(Be32(chunks[0].second, 0), c.wantWidth);
        EXPECT_EQ(Be32(chunks[0].second, 4), c.wantHeight);
        EXPECT_EQ(chunks[2].first, "tRNS");
        EXPECT_EQ(chunks[2].second, std::string(1, '\0')) << "the one colour is see-through";
        EXPECT_EQ(chunks[3].first, "IDAT");
        const std::string pixels = Unstore(chunks[3].second);
        // A row is one filter byte plus one bit per pixel, rounded up to whole bytes. A 9 x 3
        // picture has 1 + 2 = 3 bytes a row, 9 in all; 720 x 1280 has 91 bytes a row, 116480 in
        // all, more than the 65535 that one stored block can hold.
        EXPECT_EQ(pixels.size(), c.wantHeight * (1 + (c.wantWidth + 7) / 8));
        // Zero bytes mean rows without a filter and pixels that use palette entry 0, the entry
        // whose alpha was just checked to be 0.
        EXPECT_EQ(pixels.find_first_not_of('\0'), std::string::npos);
        EXPECT_EQ(chunks[4].first, "IEND");

        const std::string jpeg = EmptyJpeg(c.width, c.height);
        // A JPEG file opens with the start-of-image marker and closes with the end-of-image
        // marker.
        ASSERT_EQ(jpeg.substr(0, 2), "\xff\xd8");
        EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xff\xd9");
        const auto frame = jpeg.find("\xff\xc0");
        ASSERT_NE(frame, std::string::npos);
        // The frame header has the 2-byte marker, a 2-byte length and a 1-byte precision before
        // the size, hence the offset 5. Height comes before width, 16 bits each, so one 32-bit
        // read holds height in the upper half and width in the lower.
        EXPECT_EQ(Be32(jpeg, frame + 5), c.wantHeight << 16 | c.wantWidth);
    }
}

TEST(StandInFormatTest, ASkeletonFileReadsBackAsItsAnimationsAndEvents) {
    SkeletonDescription skeleton;
    // The quotes, ampersand and angle brackets would break the markup if the writer did not escape
    // them, so the name must come back unchanged.
    skeleton.name = "god \"&\" <co>";
    skeleton.animations.push_back({"manmon", 1.5, {{"best", 0.9}, {"a123", 1.25}}});
    // An animation of length 0 without events is the smallest case and must still be found after
    // parsing.
    skeleton.animations.push_back({"idle", 0, {}});
    auto data = SkeletonAsset::Parse(SkeletonFile(skeleton), "test");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name, skeleton.name);
    ASSERT_EQ(data->animations().size(), 2U);
    const auto* manmon = data->FindAnimation("manmon");
    ASSERT_NE(manmon, nullptr);
    EXPECT_DOUBLE_EQ(manmon->duration, 1.5);
    ASSERT_EQ(manmon->events.size(), 2U);
    EXPECT_EQ(manmon->events[1].name, "a123");
    EXPECT_DOUBLE_EQ(manmon->events[1].time, 1.25);
    ASSERT_NE(data->FindAnimation("idle"), nullptr);
    EXPECT_TRUE(data->FindAnimation("idle")->events.empty());
}

// ---- the plan -----------------------------------------------------------------------

class StandInPlanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array.
        // The unique name keeps tests that run at the same time out of each other's files.
        char pattern[] = "/tmp/assetgen-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The body goes into the markup as it stands, so a case can pass broken or unknown elements.
    // The package name serves as folder, file prefix and name attribute alike; a test that needs
    // them to differ writes its own file.
    fs::path Layout(const std::string& package, const std::string& body) {
        fs::path file = dir / "UI" / package / (package + "_fui.bytes");
        WriteFile(file, "<package name=\"" + package + "\">\n" + body + "</package>\n");
        return file;
    }
    // The folder is returned, not the file, because the plan takes table folders. Several calls
    // with one folder build up its set of tables.
    fs::path Table(const std::string& folder, const std::string& table, const std::string& csv) {
        WriteFile(dir / folder / (table + ".csv"), csv);
        return dir / folder;
    }
    // Comparing the paths alone keeps the binary file contents out of a failure message.
    static std::set<std::string> Paths(const std::map<std::string, std::string>& files) {
        std::set<std::string> paths;
        for (const auto& [path, bytes] : files) {
            paths.insert(path);
        }
        return paths;
    }

    fs::path dir;
};

TEST_F(StandInPlanTest, EveryAssetOfTheLayoutsTheTablesAndTheCodeGetsOneFile) {
    PlanInputs in;
    // Three pictures share atlas0.png, the largest width and the largest height coming from
    // different ones. The picture and the skeleton without a file attribute add no path to the
    // wanted list, and neither does the component.
    in.layouts.push_back(Layout("Lobby", R"(
  <component name="Hall" width="720" height="1280"/>
  <image name="wide" width="300" height="20" file="atlas0.png"/>
  <image name="tall" width="40" height="500" file="atlas0.png"/>
  <image name="wide" branch="safe" width="310" height="20" file="atlas0.png"/>
  <image name="photo" width="64" height="32" file="photo.jpg"/>
  <image name="inline" width="8" height="8"/>
  <sound name="dice" file="dice.wav"/>
  <sound name="song" file="song.mp3"/>
  <skeleton name="godAni" file="god_SkeletonData.asset">
    <animation name="manmon" duration="1.5"><event name="best" time="0.9"/></animation>
  </skeleton>
  <skeleton name="outline"><animation name="spin" duration="1"/></skeleton>
)"));
    // The sprites sit at three depths, so the whole node tree has to be walked. The one without an
    // image asks for nothing, and the other paths are used as written.
    WriteFile(dir / "Prefabs/Map/Cell.prefab", R"(<node name="Cell">
  <sprite order="200" image="Assets/Res/AtlasRes/Map/frame.png"/>
  <node name="Icon"><sprite/></node>
  <node name="Deep"><node name="Shadow"><sprite image="Assets/Res/Sprites/shadow.jpg"/></node></node>
</node>
)");
    in.templates.push_back(dir / "Prefabs/Map/Cell.prefab");
    // Event 10 is named only by a map row and event 3 only by EventDB, yet both are wanted. Event
    // 1 stands in both tables and gets no picture.
    Table("DB", "MapsDB", "id,maps,check,minecraft,event_id\n1,1,1,0,1\n2,1,2,2,10\n");
    Table("DB", "EventDB", "id,event_name\n1,Start\n3,Turntable\n");
    Table("DB", "PropDB", "id,prop_id\n1,100001\n");
    // The voice text is joined straight to a prefix: `_room.mp3` becomes both w_room.mp3 and
    // n_room.mp3. Type 3 goes to the effect folder and type 4 to bgm, while the row of type 9 and
    // the row with an empty voice yield no file.
    Table("DB", "VoiceDB",
          "id,type,key,voice\n1,2,2,_room.mp3\n2,3,0,hop.mp3\n3,4,0,home.mp3\n4,9,0,x.mp3\n"
          "5,3,0,\n");
    // A second folder adds its own rows; its other tables come from the first.
    Table("DB_REVIEW", "PropDB", "id,prop_id\n1,100002\n");
    in.tableFolders = {dir / "DB", dir / "DB_REVIEW"};
    in.languages = {"br"};

    const auto files = PlanStandIns(in);
    // The two fonts, the board skin and the choice skeleton appear in none of the inputs above;
    // they are the assets that the code addresses by itself.
    std::vector<std::string> want = {
        "Assets/Res/UI/Lobby/Lobby_atlas0.png",
        "Assets/Res/UI/Lobby/Lobby_photo.jpg",
        "Assets/Res/UI/Lobby/Lobby_dice.wav",
        "Assets/Res/UI/Lobby/Lobby_song.mp3",
        "Assets/Res/UI/Lobby/Lobby_god_SkeletonData.asset",
        "Assets/Res/AtlasRes/Map/frame.png",
        "Assets/Res/Sprites/shadow.jpg",
        "Assets/Res/AtlasRes/Map/event/Event3.png",
        "Assets/Res/AtlasRes/Map/event/Event10.png",
        "Assets/Res/AtlasRes/Map/event/br/Event10.png",
        "Assets/Res/AtlasRes/Map/event/100001.png",
        "Assets/Res/AtlasRes/Map/event/100002.png",
        "Assets/Res/Sound/role/w_room.mp3",
        "Assets/Res/Sound/role/n_room.mp3",
        "Assets/Res/Sound/effect/hop.mp3",
        "Assets/Res/Sound/bgm/home.mp3",
        "Assets/Res/Font/SegoeUI.ttf",
        "Assets/Res/Font/Arial.ttf",
        "Assets/Res/Sprites/Map/Skin/01/skin01.jpg",
        "Assets/Res/Effect/choice_SkeletonData.asset",
    };
    // Every cell style in every colour of the board; colour 0 is drawn as colour 1.
    for (int style = 1; style <= 6; ++style) {
        // Six styles in two colours add 12 paths to the 20 listed above.
        for (int colour : {1, 2}) {
            want.push_back("Assets/Res/AtlasRes/Map/tile/" + std::to_string(style) + "_" +
                           std::to_string(colour) + ".png");
        }
    }
    // ElementsAreArray compares in order, which works because both sides are sorted sets. The
    // match is exact, so an extra file fails the test as much as a lost one.
    const std::set<std::string> wanted(want.begin(), want.end());
    EXPECT_THAT(Paths(files), ElementsAreArray(wanted));

    // The atlas is as large as its largest picture, of any branch.
    const auto atlas = PngChunks(files.at("Assets/Res/UI/Lobby/Lobby_atlas0.png"));
    // The IHDR data starts with width and then height. 310 comes from the `safe` branch of `wide`
    // and 500 from `tall`, so each dimension takes its own maximum.
    EXPECT_EQ(Be32(atlas[0].second, 0), 310U);
    EXPECT_EQ(Be32(atlas[0].second, 4), 500U);
    // A package skeleton carries the layout's animations and events.
    auto god =
        SkeletonAsset::Parse(files.at("Assets/Res/UI/Lobby/Lobby_god_SkeletonData.asset"), "god");
    ASSERT_NE(god, nullptr);
    ASSERT_NE(god->FindAnimation("manmon"), nullptr);
    ASSERT_EQ(god->FindAnimation("manmon")->events.size(), 1U);
    EXPECT_EQ(god->FindAnimation("manmon")->events[0].name, "best");
    // The board's target highlight plays these two.
    auto choice =
        SkeletonAsset::Parse(files.at("Assets/Res/Effect/choice_SkeletonData.asset"), "choice");
    ASSERT_NE(choice, nullptr);
    EXPECT_NE(choice->FindAnimation("Choice"), nullptr);
    EXPECT_NE(choice->FindAnimation("Confirm"), nullptr);
    // A sound named .mp3 is MPEG audio, one named .wav a wave file.
    EXPECT_EQ(files.at("Assets/Res/Sound/bgm/home.mp3").substr(0, 2), "\xff\xfb");
    EXPECT_EQ(files.at("Assets/Res/UI/Lobby/Lobby_dice.wav").substr(0, 4), "RIFF");
}

TEST_F(StandInPlanTest, AnAssetOfAKindWithoutAStandInStopsWithItsSource) {
    struct Case {
        const char* name;
        std::string body;
        std::string message;
    };
    // The third case makes one path both a picture and a skeleton, which no single file could
    // satisfy. The last has an element the layout reader refuses, and the expected text shows the
    // file name put before the reader's own message.
    const Case cases[] = {
        {"picture", R"(<image name="a" width="1" height="1" file="a.gif"/>)",
         "no stand-in picture of the kind Assets/Res/UI/Odd/Odd_a.gif"},
        {"sound", R"(<sound name="s" file="s.ogg"/>)",
         "no stand-in sound of the kind Assets/Res/UI/Odd/Odd_s.ogg"},
        {"one file, two kinds",
         R"(<image name="a" width="1" height="1" file="a.png"/><skeleton name="k" file="a.png"/>)",
         "Assets/Res/UI/Odd/Odd_a.png is asked for as two kinds of asset"},
        {"layout", "<oops/>", "Odd_fui.bytes: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInputs in;
        // Every case rewrites the same layout file, so it must be planned before the next case
        // starts.
        in.layouts.push_back(Layout("Odd", c.body));
        // Reaching ADD_FAILURE means that nothing was thrown. An exception of another type is not
        // caught here and fails the test too.
        try {
            PlanStandIns(in);
            ADD_FAILURE() << "planned";
        } catch (const PlanError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Odd_fui.bytes"));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

TEST_F(StandInPlanTest, APathThatLeavesTheAssetRootStopsWithItsSource) {
    struct Case {
        const char* name;
        // The inputs are built by a function run inside the loop because several cases write
        // files, and the first two write the same DB/VoiceDB.csv. Prepared up front, both would
        // see the second row.
        std::function<void(PlanInputs&)> source;
        std::string from;
        std::string path;
    };
    const Case cases[] = {
        {"a sound row up the tree",
         [&](PlanInputs& in) {
             // The four steps up cancel Assets, Res, Sound and effect, so the path would land in a
             // lower-case `assets` folder beside the real one.
             in.tableFolders = {
                 Table("DB", "VoiceDB",
                       "id,type,key,voice\n1,3,0,../../../../assets/Res/Sound/theme.mp3\n")};
         },
         "DB", "Assets/Res/Sound/effect/../../../../assets/Res/Sound/theme.mp3 leaves"},
        {"a pawn's voice through its folder",
         [&](PlanInputs& in) {
             // The voice is joined to `role/w` without a separator, so its leading slash turns `w`
             // into a folder. The path would resolve to Assets/Res/Sound/x.mp3, still below
             // Assets/Res, and is refused all the same.
             in.tableFolders = {Table("DB", "VoiceDB", "id,type,key,voice\n1,1,0,/../../x.mp3\n")};
         },
         "DB", "Assets/Res/Sound/role/w/../../x.mp3 leaves"},
        {"an absolute sprite",
         [&](PlanInputs& in) {
             WriteFile(dir / "Prefabs/A.prefab",
                       R"(<node><sprite image="/tmp/elsewhere.png"/></node>)");
             in.templates = {dir / "Prefabs/A.prefab"};
         },
         "A.prefab", "/tmp/elsewhere.png leaves"},
        {"a sprite up the tree",
         [&](PlanInputs& in) {
             WriteFile(dir / "Prefabs/B.prefab",
                       R"(<node><sprite image="Assets/Res/../../../x.png"/></node>)");
             in.templates = {dir / "Prefabs/B.prefab"};
         },
         "B.prefab", "Assets/Res/../../../x.png leaves"},
        {"a package named up the tree",
         [&](PlanInputs& in) {
             // The folder on disk is an ordinary one; only the name attribute climbs. That name is
             // used as both folder and file prefix, which is why the steps up appear twice in the
             // expected path.
             const fs::path file = dir / "UI/Up/Up_fui.bytes";
             WriteFile(file, R"(<package name="../../../Up">
<component name="Page" width="1" height="1"/>
<image name="a" width="1" height="1" file="a.png"/>
</package>
)");
             in.layouts = {file};
         },
         "Up_fui.bytes", "Assets/Res/UI/../../../Up/../../../Up_a.png leaves"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInputs in;
        c.source(in);
        try {
            PlanStandIns(in);
            ADD_FAILURE() << "planned";
        } catch (const PlanError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.from));
            // The message quotes the path as it was put together, not resolved, so the text can be
            // found again in its source.
            EXPECT_THAT(e.what(), HasSubstr(c.path));
        }
    }

    // Dots inside a name are no step up.
    PlanInputs fine;
    // A folder of its own keeps the VoiceDB rows that the cases above left in DB out of this plan.
    fine.tableFolders = {Table("OK", "VoiceDB", "id,type,key,voice\n1,3,0,..hop..mp3\n")};
    EXPECT_TRUE(PlanStandIns(fine).contains("Assets/Res/Sound/effect/..hop..mp3"));
    for (const char* path : {"Assets/Res/a.png", "Assets/Res/x/..y/z.png"}) {
        EXPECT_TRUE(StaysInRoot(path)) << path;
    }
    // The check is stricter than whether the resolved path gets above the root: `Assets/Res/..`
    // resolves to Assets and is still refused, as are an empty path and an absolute one.
    for (const char* path : {"", "/Assets/Res/a.png", "..", "Assets/Res/..", "Assets/../../a.png",
                             "Assets/Res/x/../../../a.png"}) {
        EXPECT_FALSE(StaysInRoot(path)) << path;
    }
}

// ---- the build's asset root -----------------------------------------------------------

class BuildAssetRootTest : public ::testing::Test {
  protected:
    // The asset manager is one shared instance, so each test sets the root again instead of
    // relying on what the test before it left.
    void SetUp() override {
        platform::AssetManager::Instance().Reset();
        platform::AssetManager::Instance().SetRoot(DICEBOARD_ASSET_ROOT);
    }
    void TearDown() override {
        // Packages are registered globally by name; one left behind would still be there for the
        // next test.
        for (const auto& name : registered_) {
            UIPackage::RemovePackage(name);
        }
        platform::AssetManager::Instance().Reset();
    }

    // The layouts the build copied into the asset root.
    static std::vector<fs::path> Layouts(const fs::path& root) {
        std::vector<fs::path> layouts;
        for (const auto& entry : fs::directory_iterator(root / "Assets/Res/UI")) {
            const auto name = entry.path().filename().string();
            const fs::path layout = entry.path() / (name + "_fui.bytes");
            // A folder without a layout is passed over silently, so the caller has to check that
            // enough layouts were found.
            if (fs::exists(layout)) {
                layouts.push_back(layout);
            }
        }
        return layouts;
    }

    // Registers the package the way the client's package loader does and asks it for
    // every resource its layout names.
    void LoadWhole(const fs::path& layout) {
        // For the folder Common the prefix is Assets/Res/UI/Common/Common; a resource's path is
        // this prefix, an underscore and its file name.
        const std::string package = layout.parent_path().filename().string();
        const std::string prefix = "Assets/Res/UI/" + package + "/" + package;
        auto loaded = UIPackage::AddPackage(ReadFile(layout), prefix,
                                            [](const std::string& name, const std::string& ext,
                                               ResourceType type, DestroyMethod& destroy) {
                                                return UIPackageManager::Instance().CustomLoad(
                                                    name, ext, type, destroy);
                                            });
        // A failed ASSERT leaves only this helper, so the calling test goes on with the next
        // package.
        ASSERT_NE(loaded, nullptr);
        // The name is noted before the resource checks, so TearDown removes the package even if
        // one of them returns early.
        registered_.push_back(loaded->name());
        const PackageDescription& d = loaded->description();
        for (const auto& image : d.images) {
            auto texture = loaded->GetImage(image.name);
            ASSERT_NE(texture, nullptr) << image.name;
            // A picture without a file still has a texture, but one with no native image behind
            // it; the two must agree in both directions.
            EXPECT_EQ(texture->native.has_value(), !image.file.empty()) << image.name;
        }
        for (const auto& sound : d.sounds) {
            EXPECT_TRUE(loaded->GetSound(sound.name).has_value()) << sound.name;
        }
        for (const auto& skeleton : d.skeletons) {
            if (skeleton.file.empty()) {
                continue;
            }
            DestroyMethod destroy;
            // The loader takes name and extension apart: god_SkeletonData.asset is split into
            // god_SkeletonData and .asset, the dot staying with the extension.
            fs::path file(skeleton.file);
            auto data = UIPackageManager::Instance().CustomLoad(prefix + "_" + file.stem().string(),
                                                                file.extension().string(),
                                                                ResourceType::Skeleton, destroy);
            // Given a pointer, any_cast returns null for another type instead of throwing. The
            // type must match exactly, const included, and `own` points into `data`, so it is
            // valid only while `data` lives.
            auto* own =
                std::any_cast<std::shared_ptr<const platform::skeleton::SkeletonData>>(&data);
            ASSERT_NE(own, nullptr) << skeleton.file;
            for (const auto& animation : skeleton.animations) {
                const auto* found = (*own)->FindAnimation(animation.name);
                ASSERT_NE(found, nullptr) << skeleton.file << " " << animation.name;
                EXPECT_EQ(found->events.size(), animation.events.size()) << animation.name;
            }
        }
    }

    std::vector<std::string> registered_;
};

TEST_F(BuildAssetRootTest, EveryResourceOfTheShippedPackagesLoadsWithoutAComplaint) {
    const auto layouts = Layouts(DICEBOARD_ASSET_ROOT);
    // Without a lower bound an empty asset root would pass, as the loop below would have nothing
    // to load.
    ASSERT_GE(layouts.size(), 10U);
    LogCapture log;
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.string());
        LoadWhole(layout);
    }
    for (const auto& line : log.Lines()) {
        // Lines below Warning are allowed here, unlike in the test of the tables' assets, which
        // accepts no line at all.
        EXPECT_LT(line.level, LogLevel::Warning) << line.text;
    }
}

TEST_F(BuildAssetRootTest, EveryAssetTheTablesAndTheCodeNameIsThere) {
    // No layouts or templates are given, so the plan holds just what the tables and the code ask
    // for; the packages' own files are covered by the test above.
    PlanInputs in;
    for (const char* folder : {"DB", "DB_REVIEW", "DB_REVIEW_BR", "DB_REVIEW_JP"}) {
        in.tableFolders.push_back(fs::path(DICEBOARD_TABLE_SOURCES) / folder);
    }
    in.languages = {"br", "ph", "ru", "id", "jp", "mx"};
    const auto files = PlanStandIns(in);
    ASSERT_FALSE(files.empty());
    // Capturing starts after the planning, so only what the loaders log is judged.
    LogCapture log;
    // The planned bytes are not used: the path is what counts, and the file is loaded from the
    // build's asset root.
    for (const auto& [path, bytes] : files) {
        SCOPED_TRACE(path);
        const std::string ext = fs::path(path).extension().string();
        if (ext == ".png" || ext == ".jpg") {
            EXPECT_NE(platform::scene::Sprite::Load(path), nullptr);
        } else if (ext == ".mp3") {
            auto clip = AudioClip::Load(path);
            ASSERT_NE(clip, nullptr);
            EXPECT_FALSE(clip->empty());
        } else if (ext == ".asset") {
            EXPECT_NE(SkeletonAsset::Load(path), nullptr);
        } else {
            // Kinds without a loader in this chain, such as the fonts, are only checked for being
            // there.
            EXPECT_TRUE(platform::AssetManager::Instance().Contains(path));
        }
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

// A copy of the Common package of the asset root without one of its stand-ins.
TEST_F(BuildAssetRootTest, AFileThatIsReallyMissingIsStillReported) {
    // The test deletes a file, so it works on a private copy and leaves the build's asset root as
    // it was.
    char pattern[] = "/tmp/assetroot-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const fs::path common = "Assets/Res/UI/Common";
    fs::create_directories(root / common);
    fs::copy(fs::path(DICEBOARD_ASSET_ROOT) / common, root / common, fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(root / common / "Common_atlas0.png"));
    platform::AssetManager::Instance().SetRoot(root);

    LogCapture log;
    auto package = UIPackage::AddPackage(
        ReadFile(root / common / "Common_fui.bytes"), (common / "Common").string(),
        [](const std::string& name, const std::string& ext, ResourceType type,
           DestroyMethod& destroy) {
            return UIPackageManager::Instance().CustomLoad(name, ext, type, destroy);
        });
    ASSERT_NE(package, nullptr);
    registered_.push_back(package->name());
    // The returned textures are dropped on purpose; asking for them is what triggers the loads and
    // their log lines.
    for (const auto& image : package->description().images) {
        package->GetImage(image.name);
    }
    EXPECT_EQ(log.Count("package Common: resource atlas0.png did not load"), 1);
    // The wider text also matches the line counted just above, so a total of 1 means that no other
    // resource of the package failed.
    EXPECT_EQ(log.Count("did not load"), 1) << "only the file removed";
    // The copy holds nothing but the Common package, so this picture is missing here although the
    // plan may name it.
    EXPECT_EQ(platform::scene::Sprite::Load("Assets/Res/AtlasRes/Map/event/Event2.png"), nullptr);
    EXPECT_EQ(log.Count("Assets/Res/AtlasRes/Map/event/Event2.png: no such image"), 1);
    fs::remove_all(root);
}

}  // namespace
}  // namespace diceboard::assetgen
