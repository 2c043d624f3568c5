/*
 * Checks how the device identifier and the login identity of an installation are made, kept and
 * refused, using temporary folders that stand for separate installations. LoadOrCreate gives back
 * the kept value or makes and stores a new one; the tests put something in the file's place first
 * and then look at the result, the file and the log. A device file with the wrong text is set
 * aside and replaced. Something that cannot be read as a file is left alone, and no value is
 * given.
 */
#include "platform/app/InstallationId.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/app/LoginIdentity.h"
#include "platform/core/Log.h"

namespace diceboard::platform::app {
namespace {

namespace fs = std::filesystem;

class InstallationIdTest : public ::testing::Test {
  protected:
    // Both installation folders have to exist beforehand, since LoadOrCreate does not make a
    // missing one. The test's name in the path keeps tests out of each other's files.
    InstallationIdTest() {
        root = fs::temp_directory_path() /
               ("installation-id-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "a");
        fs::create_directories(root / "b");
    }
    ~InstallationIdTest() override { fs::remove_all(root); }

    static std::string Kept(const fs::path& dir) { return FirstLine(dir / InstallationId::kFileName); }
    // A missing or empty file gives an empty string, which then fails the comparison with an
    // identifier.
    static std::string FirstLine(const fs::path& file) {
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        return line;
    }

    fs::path root;
};

TEST_F(InstallationIdTest, EachInstallationKeepsAnIdentifierOfItsOwn) {
    // LoadOrCreate returns an optional; value() throws when it is empty and so fails the test at
    // this point.
    const std::string a = InstallationId::LoadOrCreate(root / "a").value();
    const std::string b = InstallationId::LoadOrCreate(root / "b").value();
    EXPECT_TRUE(InstallationId::IsWellFormed(a)) << a;
    EXPECT_TRUE(InstallationId::IsWellFormed(b)) << b;
    EXPECT_NE(a, b);
    EXPECT_EQ(Kept(root / "a"), a);
    EXPECT_EQ(InstallationId::LoadOrCreate(root / "a"), a) << "the same on the next run";
    EXPECT_EQ(InstallationId::LoadOrCreate(root / "b"), b);
    const auto perms = fs::status(root / "a" / InstallationId::kFileName).permissions();
    // The mask picks out the bits of group and others, none of which may be set; the owner's own
    // bits are not looked at.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    // A new identifier is first written under this name, and it must not be left behind.
    EXPECT_FALSE(fs::exists(root / "a" / "device-id.new"));
}

TEST_F(InstallationIdTest, WhatIsNotAnIdentifierIsReplacedByANewOne) {
    // In turn: nothing, too few characters, the right length in capital letters, one character too
    // many with 33, and text that looks like a path.
    for (const char* stored : {"", "short", "0123456789ABCDEF0123456789ABCDEF",
                               "0123456789abcdef0123456789abcdef0", "../../etc/passwd"}) {
        SCOPED_TRACE(stored);
        {
            // The round before left a valid identifier here, so the file is cut to nothing before
            // the next bad text goes in.
            std::ofstream out(root / "a" / InstallationId::kFileName, std::ios::trunc);
            out << stored << '\n';
        }
        LogCapture log;
        const std::string id = InstallationId::LoadOrCreate(root / "a").value();
        EXPECT_TRUE(InstallationId::IsWellFormed(id)) << id;
        EXPECT_NE(id, stored);
        EXPECT_EQ(Kept(root / "a"), id);
        // Set aside as a corrupt settings file is, the latest only, and said so.
        const fs::path aside = root / "a" / "device-id.corrupt";
        // The name is the same in each round, so a newly set aside file takes the place of the
        // previous one. For the empty text the first line is empty too, and the comparison still
        // holds.
        EXPECT_EQ(FirstLine(aside), stored);
        EXPECT_TRUE(log.Contains((root / "a" / "device-id").string() +
                                 " does not hold the device identifier; kept as " +
                                 aside.string()));
    }
}

TEST_F(InstallationIdTest, ADirectoryThatCannotKeepItStillGivesOneForThisRun) {
    LogCapture log;
    const std::string id = InstallationId::LoadOrCreate(root / "missing" / "dir").value();
    // Not being able to store differs from not being able to read: here the caller gets a usable
    // value, though the next run will not find it.
    EXPECT_TRUE(InstallationId::IsWellFormed(id));
    EXPECT_TRUE(log.Contains("cannot be kept"));
    EXPECT_FALSE(fs::exists(root / "missing"));
}

TEST_F(InstallationIdTest, ALinkPlantedWhereTheNewIdentifierIsWrittenIsNotFollowed) {
    const fs::path victim = root / "victim";
    std::ofstream(victim) << "the user's own file\n";
    fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write |
                                fs::perms::group_read | fs::perms::others_read);
    // The link lies at the name the new identifier is written under. Writing through it would
    // overwrite the target's text and could take away the read right of others, so both are
    // checked below.
    fs::create_symlink(victim, root / "a" / "device-id.new");
    const std::string id = InstallationId::LoadOrCreate(root / "a").value();
    EXPECT_EQ(Kept(root / "a"), id);
    EXPECT_EQ(FirstLine(victim), "the user's own file");
    EXPECT_NE(fs::status(victim).permissions() & fs::perms::others_read, fs::perms::none);
    EXPECT_FALSE(fs::is_symlink(root / "a" / InstallationId::kFileName));
}

// The two values an installation keeps: its device identifier and its login identity.
struct KeptKind {
    const char* file;
    std::function<std::optional<std::string>(const fs::path&)> load;
    std::function<bool(const std::string&)> wellFormed;
};

// The lambdas are needed because LoginIdentity::LoadOrCreate also takes an earlier account, which
// can be left out in a call but not through a function pointer.
const KeptKind kKinds[] = {
    {InstallationId::kFileName, [](const fs::path& d) { return InstallationId::LoadOrCreate(d); },
     &InstallationId::IsWellFormed},
    {LoginIdentity::kFileName, [](const fs::path& d) { return LoginIdentity::LoadOrCreate(d); },
     &LoginIdentity::IsWellFormed},
};

TEST_F(InstallationIdTest, AKeptFileThatCannotBeReadIsRefusedAndKept) {
    // Whoever runs this (root included) cannot read a folder, a link or a FIFO as the file.
    const std::pair<const char*, std::function<void(const fs::path&)>> unreadable[] = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        {"a link", [this](const fs::path& f) { fs::create_symlink(root / "b", f); }},
        {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }},
    };
    for (const KeptKind& kind : kKinds) {
        // A FIFO is among the cases because an ordinary open for reading waits until somebody
        // writes. The test coming to its end shows that the loader does not hang there.
        for (const auto& [what, make] : unreadable) {
            SCOPED_TRACE(std::string(kind.file) + " as " + what);
            const fs::path file = root / "a" / kind.file;
            fs::remove_all(file);
            make(file);
            LogCapture log;
            // No new value is made up, because the real one may still be there once the obstacle
            // is gone; a fresh one would replace an identity already in use.
            EXPECT_EQ(kind.load(root / "a"), std::nullopt);
            EXPECT_TRUE(log.Contains(file.string() + " cannot be read (")) << file;
            // Looks at the entry itself, so a link counts as present whatever it points to.
            EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << "kept where it is";
            EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
            fs::remove_all(file);
        }
    }
}

TEST_F(InstallationIdTest, TheLoginIdentityIsASecretOfItsOwnKeptOwnerOnly) {
    const std::string device = InstallationId::LoadOrCreate(root / "a").value();
    const std::string identity = LoginIdentity::LoadOrCreate(root / "a").value();
    EXPECT_TRUE(identity.starts_with("KQZ")) << identity;
    // Three characters for the "KQZ" prefix, then the random digits.
    EXPECT_EQ(identity.size(), 3 + LoginIdentity::kRandomDigits);
    EXPECT_EQ(identity.find(device), std::string::npos) << "nothing of the device identifier";
    EXPECT_NE(LoginIdentity::LoadOrCreate(root / "b").value(), identity);
    EXPECT_EQ(LoginIdentity::LoadOrCreate(root / "a", "KQZearlier").value(), identity)
        << "the kept one stays, whatever an earlier account was";
    EXPECT_EQ(FirstLine(root / "a" / LoginIdentity::kFileName), identity);
    const auto perms = fs::status(root / "a" / LoginIdentity::kFileName).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

    // An installation that already logged in keeps that account as its identity.
    fs::create_directories(root / "c");
    // Nothing is stored in this folder yet, so the earlier account is taken over and written down.
    // The next call names no account and can only have it from the file.
    EXPECT_EQ(LoginIdentity::LoadOrCreate(root / "c", "KQZdevice-1").value(), "KQZdevice-1");
    EXPECT_EQ(LoginIdentity::LoadOrCreate(root / "c").value(), "KQZdevice-1");
}

TEST_F(InstallationIdTest, ALoginIdentityIsOneLineWithoutControlBytes) {
    // Spaces and the bytes of UTF-8 letters are allowed, control bytes including delete are not.
    // The two long entries sit on either side of the limit: kMaxLength passes and one more fails.
    // The entry with a zero byte is given its length, 4, because the text would otherwise end
    // before that byte.
    const std::pair<std::string, bool> cases[] = {
        {"KQZ0123456789abcdef0123456789abcdef", true},
        {"KQZdevice 1", true},
        {"Jos\xc3\xa9", true},
        {std::string(LoginIdentity::kMaxLength, 'a'), true},
        {"", false},
        {std::string(LoginIdentity::kMaxLength + 1, 'a'), false},
        {"two\nlines", false},
        {"tab\there", false},
        {std::string("nul\0", 4), false},
        {"del\x7f", false},
    };
    for (const auto& [identity, ok] : cases) {
        EXPECT_EQ(LoginIdentity::IsWellFormed(identity), ok) << identity;
    }
}

}  // namespace
}  // namespace diceboard::platform::app
