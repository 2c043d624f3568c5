#include "platform/app/InstallationId.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"

namespace diceboard::platform::app {
namespace {

namespace fs = std::filesystem;

class InstallationIdTest : public ::testing::Test {
  protected:
    InstallationIdTest() {
        root = fs::temp_directory_path() /
               ("installation-id-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "a");
        fs::create_directories(root / "b");
    }
    ~InstallationIdTest() override { fs::remove_all(root); }

    static std::string Kept(const fs::path& dir) {
        std::ifstream in(dir / InstallationId::kFileName);
        std::string line;
        std::getline(in, line);
        return line;
    }

    fs::path root;
};

TEST_F(InstallationIdTest, EachInstallationKeepsAnIdentifierOfItsOwn) {
    const std::string a = InstallationId::LoadOrCreate(root / "a");
    const std::string b = InstallationId::LoadOrCreate(root / "b");
    EXPECT_TRUE(InstallationId::IsWellFormed(a)) << a;
    EXPECT_TRUE(InstallationId::IsWellFormed(b)) << b;
    EXPECT_NE(a, b);
    EXPECT_EQ(Kept(root / "a"), a);
    EXPECT_EQ(InstallationId::LoadOrCreate(root / "a"), a) << "the same on the next run";
    EXPECT_EQ(InstallationId::LoadOrCreate(root / "b"), b);
    const auto perms = fs::status(root / "a" / InstallationId::kFileName).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_FALSE(fs::exists(root / "a" / "device-id.new"));
}

TEST_F(InstallationIdTest, WhatIsNotAnIdentifierIsReplacedByANewOne) {
    for (const char* stored : {"", "short", "0123456789ABCDEF0123456789ABCDEF",
                               "0123456789abcdef0123456789abcdef0", "../../etc/passwd"}) {
        SCOPED_TRACE(stored);
        {
            std::ofstream out(root / "a" / InstallationId::kFileName, std::ios::trunc);
            out << stored << '\n';
        }
        const std::string id = InstallationId::LoadOrCreate(root / "a");
        EXPECT_TRUE(InstallationId::IsWellFormed(id)) << id;
        EXPECT_NE(id, stored);
        EXPECT_EQ(Kept(root / "a"), id);
    }
}

TEST_F(InstallationIdTest, ADirectoryThatCannotKeepItStillGivesOneForThisRun) {
    LogCapture log;
    const std::string id = InstallationId::LoadOrCreate(root / "missing" / "dir");
    EXPECT_TRUE(InstallationId::IsWellFormed(id));
    EXPECT_TRUE(log.Contains("cannot be kept"));
    EXPECT_FALSE(fs::exists(root / "missing"));
}

}  // namespace
}  // namespace diceboard::platform::app
