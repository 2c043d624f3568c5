// The data directory's files: what is planted under one of their names (a link to a file
// of the user's, a folder, a FIFO) is never followed, overwritten or re-moded, and what
// the client writes is owner-only from the start.
#include "platform/app/PrivateFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace diceboard::platform::app {
namespace {

namespace fs = std::filesystem;

// Gives a test its own directory with a bystander file of known text and mode, and a free name,
// data.txt, for PrivateFile to work on. The bystander is 0644 on purpose: the client's own files
// end up 0600, so a chmod that went through a link would show.
class PrivateFileTest : public ::testing::Test {
  protected:
    PrivateFileTest() {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/private-file-test-XXXXXX";
        dir = ::mkdtemp(pattern);
        victim = dir / "victim";
        std::ofstream(victim) << "the user's own file\n";
        ::chmod(victim.c_str(), 0644);
        file = dir / "data.txt";
    }
    ~PrivateFileTest() override { fs::remove_all(dir); }

    static std::string Text(const fs::path& path) {
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // lstat looks at the entry itself, so a link left in place is not mistaken for the file it
    // points to. A missing file gives 0, which fails a comparison with 0600.
    static unsigned Mode(const fs::path& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    void ExpectVictimUntouched() const {
        EXPECT_EQ(Text(victim), "the user's own file\n");
        EXPECT_EQ(Mode(victim), 0644u);
    }

    fs::path dir;
    fs::path victim;
    fs::path file;
};

// What may be planted under the file's name.
struct Planted {
    const char* what;
    std::function<void(const fs::path& at, const fs::path& victim)> plant;
};

// The dangling link catches an open that follows it and creates victim.none. The FIFO catches a
// plain blocking open, which would wait for the other end and hang the test.
const Planted kPlanted[] = {
    {"a link to a file", [](const fs::path& at, const fs::path& v) { fs::create_symlink(v, at); }},
    {"a link to nowhere",
     [](const fs::path& at, const fs::path& v) { fs::create_symlink(v.string() + ".none", at); }},
    {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
    {"a FIFO", [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0644); }},
};

TEST_F(PrivateFileTest, WhatIsPlantedUnderTheNameIsRefusedAndLeftAsItIs) {
    for (const Planted& p : kPlanted) {
        SCOPED_TRACE(p.what);
        // Clears the plant of the round before, whatever its kind. remove_all deletes a link
        // without following it and accepts a name that does not exist, as in the first round.
        fs::remove_all(file);
        p.plant(file, victim);

        auto read = PrivateFile::Read(file, 1024);
        EXPECT_EQ(read.status, PrivateFile::Status::Unreadable);
        EXPECT_TRUE(read.text.empty());
        EXPECT_FALSE(read.error.empty());

        std::string error;
        EXPECT_EQ(PrivateFile::OpenForAppend(file, error), -1);
        EXPECT_FALSE(error.empty());
        ExpectVictimUntouched();
    }
}

TEST_F(PrivateFileTest, AReplacementTakesThePlaceOfALinkNotOfWhatItPointsTo) {
    fs::create_symlink(victim, file);
    ::umask(0);  // the mode comes from the file, not from the process
    EXPECT_EQ(PrivateFile::Replace(file, "new\n"), "");
    ::umask(022);
    ExpectVictimUntouched();
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(Text(file), "new\n");
    EXPECT_EQ(Mode(file), 0600u);
    // The two entries are victim and data.txt; a leftover temporary file would make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2)
        << "no temporary file stays behind";
}

// With the umask at 0 nothing masks the mode asked for at creation, so 0600 has to come from
// OpenForAppend itself. The umask belongs to the whole process and is put back before the checks,
// where a failed assertion could leave the test early.
TEST_F(PrivateFileTest, AppendingCreatesOwnerOnlyAndMakesAnOlderFileOwnerOnly) {
    ::umask(0);
    std::string error;
    int fd = PrivateFile::OpenForAppend(file, error);
    ::umask(022);
    ASSERT_GE(fd, 0) << error;
    ::close(fd);
    EXPECT_EQ(Mode(file), 0600u);

    // The second half starts from an existing 0644 file: opening it must tighten the mode and
    // still keep the old text in front of the new.
    fs::remove(file);
    std::ofstream(file) << "older\n";
    ::chmod(file.c_str(), 0644);
    fd = PrivateFile::OpenForAppend(file, error);
    ASSERT_GE(fd, 0) << error;
    ASSERT_EQ(::write(fd, "more\n", 5), 5);
    ::close(fd);
    EXPECT_EQ(Text(file), "older\nmore\n");
    EXPECT_EQ(Mode(file), 0600u);
}

// The bound is inclusive: 100 bytes pass with a limit of 100, while a limit of 99 gives TooLarge
// and no partial text.
TEST_F(PrivateFileTest, ReadingStopsAtTheBound) {
    std::ofstream(file) << std::string(100, 'x');
    EXPECT_EQ(PrivateFile::Read(file, 100).status, PrivateFile::Status::Ok);
    EXPECT_EQ(PrivateFile::Read(file, 100).text, std::string(100, 'x'));
    auto over = PrivateFile::Read(file, 99);
    EXPECT_EQ(over.status, PrivateFile::Status::TooLarge);
    EXPECT_TRUE(over.text.empty());
    EXPECT_EQ(PrivateFile::Read(dir / "none", 10).status, PrivateFile::Status::Missing);
}

TEST_F(PrivateFileTest, SettingALinkAsideMovesTheLinkAndReModesNothingElse) {
    fs::create_symlink(victim, file);
    EXPECT_EQ(PrivateFile::SetAside(file, dir / "kept"), "");
    EXPECT_TRUE(fs::is_symlink(dir / "kept"));
    // symlink_status does not follow links, so a dangling link still under the old name would
    // count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    ExpectVictimUntouched();

    std::ofstream(file) << "broken\n";
    ::chmod(file.c_str(), 0644);
    // The name kept still holds the link from the first half, so this move must replace that link.
    // The file arrives with its text and with 0644 narrowed to 0600.
    EXPECT_EQ(PrivateFile::SetAside(file, dir / "kept"), "");
    EXPECT_EQ(Text(dir / "kept"), "broken\n");
    EXPECT_EQ(Mode(dir / "kept"), 0600u);
}

}  // namespace
}  // namespace diceboard::platform::app
