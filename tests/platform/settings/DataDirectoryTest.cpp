/*
 * Checks how the client picks its data directory and claims it for a single holder. Each test
 * works in a temporary directory of its own, with the environment variables that steer the default
 * saved and put back. A claim creates or inspects the directory, takes a lock file inside it and
 * holds that until the object goes away; a refusal leaves its reason in error(). Refusals over the
 * directory's owner or mode also set unsafe().
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/settings/DataDirectory.h"

namespace diceboard::platform::settings {
namespace {

namespace fs = std::filesystem;

class DataDirectoryTest : public ::testing::Test {
  protected:
    DataDirectoryTest() {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a string literal.
        char pattern[] = "/tmp/data-dir-test-XXXXXX";
        dir = mkdtemp(pattern);
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // An empty optional records that the variable was unset, which differs from being set
            // to an empty string. getenv's pointer may be invalidated by a later setenv, so the
            // text is copied.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~DataDirectoryTest() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        fs::remove_all(dir);
    }

    fs::path dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DataDirectoryTest, TheDefaultFollowsXdgDataHomeElseTheHomeDirectory) {
    ::setenv("HOME", "/home/ana", 1);
    ::setenv("XDG_DATA_HOME", "/data/ana", 1);
    // The application's own folder name is appended to the variable's value.
    EXPECT_EQ(DataDirectory::Default(), fs::path("/data/ana/diceboard"));
    ::setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
    EXPECT_EQ(DataDirectory::Default(), fs::path("/home/ana/.local/share/diceboard"));
    ::setenv("XDG_DATA_HOME", "", 1);
    // An empty value is treated like an unset one.
    EXPECT_EQ(DataDirectory::Default(), fs::path("/home/ana/.local/share/diceboard"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataDirectory::Default(), fs::path("/home/ana/.local/share/diceboard"));
}

TEST_F(DataDirectoryTest, AMissingDirectoryIsCreatedOwnerOnlyAndHeldByOneClaimAtATime) {
    // Neither level exists yet, so the claim has to create the parent as well.
    const fs::path data = dir / "share" / "diceboard";
    {
        DataDirectory first;
        ASSERT_TRUE(first.Claim(data)) << first.error();
        struct stat st {};
        ASSERT_EQ(::stat(data.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        // The claim must conflict even between two objects of one process. A classic fcntl record
        // lock would not do that, as it conflicts only between processes.
        DataDirectory second;
        EXPECT_FALSE(second.Claim(data));
        EXPECT_EQ(second.error(), "the data directory " + data.string() +
                                      " is in use by another diceboard client (--data-dir "
                                      "chooses another)");
        // Another process is refused as well.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DataDirectory other;
            // _Exit skips destructors, so the child does not remove the parent's temporary
            // directory. Code 3 tells a refusal from a successful claim, and WIFEXITED below rules
            // out a crash.
            std::_Exit(other.Claim(data) ? 0 : 3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    }
    // Released with its holder.
    DataDirectory again;
    EXPECT_TRUE(again.Claim(data)) << again.error();
}

TEST_F(DataDirectoryTest, APathThatIsNoDirectoryIsRefusedByName) {
    const fs::path file = dir / "file";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fclose(f);
    }
    DataDirectory data;
    EXPECT_FALSE(data.Claim(file));
    EXPECT_EQ(data.error(), "the data directory " + file.string() + " is not a directory");
    // The parent of this path is a regular file, so creating the directory fails. Only part of the
    // message is compared, which leaves the system's reason open.
    EXPECT_FALSE(data.Claim(file / "below"));
    EXPECT_NE(data.error().find("cannot create the data directory " + (file / "below").string()),
              std::string::npos)
        << data.error();
}

TEST_F(DataDirectoryTest, AnExistingDirectoryOthersMayWriteOrOwnIsRefusedByName) {
    struct Case {
        const char* what;
        mode_t mode;
        uid_t owner;  // 0 for this user
        bool refused;
        std::string says;
    };
    const uid_t me = ::geteuid();
    // Any uid other than this user's will do.
    const uid_t other = me + 4242;
    const std::string writable = " may be written by group or others (mode ";
    const Case cases[] = {
        {"owner-only", 0700, 0, false, ""},
        {"readable by all", 0755, 0, false, ""},
        {"group-writable", 0770, 0, true, writable + "0770)"},
        {"others-writable", 0707, 0, true, writable + "0707)"},
        {"world-writable and sticky", 01777, 0, true, writable + "1777)"},
        {"another user's", 0700, other, true,
         " is not owned by this user (owner uid " + std::to_string(other) + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = dir / c.what;
        ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
        // mkdir's mode is filtered by the umask, so the exact mode is set separately.
        ASSERT_EQ(::chmod(data.c_str(), c.mode), 0);
        if (c.owner != 0) {
            // A gid of -1 leaves the group unchanged. Giving a directory to another user needs
            // privilege, and without it the test stops here.
            ASSERT_EQ(::chown(data.c_str(), c.owner, static_cast<gid_t>(-1)), 0)
                << "needs the right to give a folder away";
        }
        DataDirectory claim;
        EXPECT_EQ(claim.Claim(data), !c.refused) << claim.error();
        EXPECT_EQ(claim.unsafe(), c.refused);
        if (c.refused) {
            // Compares only the start, so the message may go on with further advice.
            EXPECT_TRUE(claim.error().starts_with("the data directory " + data.string() + c.says))
                << claim.error();
            EXPECT_FALSE(fs::exists(data / DataDirectory::kLockFile)) << "nothing written there";
        }
    }
}

TEST_F(DataDirectoryTest, ALinkPlantedAsTheLockFileIsNotFollowed) {
    const fs::path data = dir / "data";
    ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
    const fs::path victim = dir / "victim";
    {
        std::FILE* f = std::fopen(victim.c_str(), "w");
        std::fclose(f);
    }
    fs::create_symlink(victim, data / DataDirectory::kLockFile);
    DataDirectory claim;
    EXPECT_FALSE(claim.Claim(data));
    // The directory itself passes its checks. Only the lock file is refused, so unsafe() stays
    // false.
    EXPECT_FALSE(claim.unsafe());
    EXPECT_EQ(claim.error(), "cannot open the lock file " + (data / DataDirectory::kLockFile).string() +
                                 ": a symbolic link");
}

}  // namespace
}  // namespace diceboard::platform::settings
