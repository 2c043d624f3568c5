/*
 * Exercises a key-value store kept in a single text file, from escaping and typed reads to damaged
 * files, failed saves and killed processes. The store reads its file when constructed and writes
 * it on each change, so tests change one object and then build another on the same path to see
 * what reached the disk. A file it cannot accept is moved to a ".corrupt" name beside it and the
 * store starts empty. Saves go through a temporary file that replaces the old one, which the tests
 * check by counting directory entries and by interrupting writers.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/settings/StoredSettings.h"

namespace diceboard::platform::settings {
namespace {

namespace fs = std::filesystem;

class StoredSettingsTest : public ::testing::Test {
  protected:
    StoredSettingsTest() {
        char pattern[] = "/tmp/settings-test-XXXXXX";
        dir = mkdtemp(pattern);
        // The "data" folder does not exist yet, so the first save has to create it.
        file = dir / "data" / "settings.dat";
    }
    ~StoredSettingsTest() override { fs::remove_all(dir); }

    // Gives an empty string when the file is missing, which the polling loop in the last test
    // relies on.
    std::string FileText() const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFile(const std::string& text) const {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on file before
        // the caller goes on.
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path dir;
    fs::path file;
};

TEST_F(StoredSettingsTest, AnyKeyAndTextRoundTripsThroughTheFile) {
    // Blanks and line ends are also the separators of the file format, and the last key imitates
    // whole lines of it, so each must be escaped to survive. The key with a NUL passes its length,
    // 3 + 1 + 6 = 10, because a plain literal would stop at the NUL.
    const std::string keys[] = {
        "cookie",
        "",
        "with blank",
        "line\nbreak\r\n",
        "back\\slash \\x41",
        std::string("nul\0inside", 10),
        "Jos\xc3\xa9 \xe5\x90\x8d\x53howIds",  // a player's name in UTF-8 + "ShowIds"
        "../../etc/passwd",
        "i key 5\nend 0",
    };
    {
        StoredSettings s(file);
        int n = 0;
        for (const auto& key : keys) {
            s.SetString(key, key + " value");
            // Each key gets an integer neighbour, so texts and numbers are mixed in one file.
            s.SetInt(key + "#", ++n);
        }
    }
    StoredSettings reread(file);
    int n = 0;
    for (const auto& key : keys) {
        // The defaults "missing" and -1 are never stored, so a lost entry cannot pass for a real
        // one.
        EXPECT_EQ(reread.GetString(key, "missing"), key + " value") << key;
        EXPECT_EQ(reread.GetInt(key + "#", -1), ++n) << key;
    }
    // Keys never become paths: one file holds everything.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
}

TEST_F(StoredSettingsTest, KindsDefaultsAndDeletion) {
    StoredSettings s(file);
    EXPECT_FALSE(s.HasKey("WatchStyle"));
    EXPECT_EQ(s.GetInt("WatchStyle", -1), -1);
    s.SetInt("WatchStyle", 3);
    s.SetString("openid", "KQZ123");
    // Reading a key as the wrong kind gives the caller's default instead of a conversion.
    EXPECT_EQ(s.GetString("WatchStyle", "text"), "text");  // an integer is not a text
    EXPECT_EQ(s.GetInt("openid", 7), 7);
    s.SetString("WatchStyle", "now a text");  // a key takes the kind of its last write
    EXPECT_EQ(s.GetInt("WatchStyle", 9), 9);
    s.SetInt("min", INT32_MIN);
    s.DeleteKey("openid");
    // Deleting an absent key does nothing.
    s.DeleteKey("never there");

    StoredSettings reread(file);
    EXPECT_FALSE(reread.HasKey("openid"));
    EXPECT_EQ(reread.GetString("WatchStyle"), "now a text");
    EXPECT_EQ(reread.GetInt("min"), INT32_MIN);
    reread.DeleteAll();
    // A fresh object sees the deletion, so DeleteAll has reached the file as well as memory.
    EXPECT_FALSE(StoredSettings(file).HasKey("min"));
}

TEST_F(StoredSettingsTest, FileIsReadableByItsOwnerOnly) {
    ::umask(022);
    // Under a umask of 022 a file created with the usual 0666 would end up 0644, so 0600 must come
    // from the store itself.
    StoredSettings s(file);
    s.SetString("cookie", "secret");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(StoredSettingsTest, CorruptFileIsLoggedAndReadAsEmpty) {
    const std::string good = StoredSettings::Serialize({{"a", 1}, {"b", std::string("x")}});
    // A sound file has a header line, one line per entry with its kind, key and value, and an end
    // line with the entry count. Each case breaks one of these rules or leaves out part of the
    // file.
    const std::string cases[] = {
        "",
        "garbage\n",
        good.substr(0, good.size() - 1),                   // cut inside the last line
        good.substr(0, good.find("end")),                  // closing line missing
        "diceboard-settings 1\ni a 12x\nend 1\n",          // bad integer
        "diceboard-settings 1\ni a 99999999999\nend 1\n",  // out of range
        "diceboard-settings 1\ns a \\x4\nend 1\n",         // bad escape
        "diceboard-settings 1\ns a b\nend 2\n",            // count does not match
        "diceboard-settings 1\ns a b\nend 1\nextra\n",
        "diceboard-settings 1\nq a b\nend 1\n",
    };
    const fs::path kept = file.string() + ".corrupt";
    // The rounds share one path, so each kept file has to replace the one from the round before.
    for (const auto& text : cases) {
        WriteFile(text);
        ::chmod(file.c_str(), 0644);
        // The capture must exist before the store is built, because reading and its log lines
        // happen in the constructor.
        LogCapture log;
        StoredSettings s(file);
        EXPECT_FALSE(s.HasKey("a")) << text;
        EXPECT_TRUE(
            log.Contains(file.string() + " cannot be read (corrupt); kept as " + kept.string()))
            << text;
        // The broken file is kept aside, the latest only, owner-only...
        std::ifstream in(kept, std::ios::binary);
        std::ostringstream keptText;
        keptText << in.rdbuf();
        EXPECT_EQ(keptText.str(), text);
        struct stat st {};
        ASSERT_EQ(::stat(kept.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // ...and the next change writes a sound one beside it.
        s.SetInt("fresh", 1);
        EXPECT_EQ(StoredSettings(file).GetInt("fresh"), 1);
    }
    // The undamaged text loads without complaint, which shows that the refusals above come from
    // the damage.
    WriteFile(good);
    LogCapture log;
    EXPECT_EQ(StoredSettings(file).GetInt("a"), 1);
    EXPECT_FALSE(log.Contains("corrupt"));
}

TEST_F(StoredSettingsTest, AFilePastTheSizeBoundIsRefusedLikeACorruptOneAndNeverWritten) {
    // A well-formed file of exactly `size` bytes: one text value padded to fit.
    auto fileOf = [](std::size_t size) {
        // The frame is the file's size with an empty value. Each 'x' adds one byte because it
        // needs no escape, so the padding is size minus frame. The size must not be below the
        // frame, or the unsigned subtraction would wrap.
        const std::string frame = StoredSettings::Serialize({{"a", std::string()}});
        return StoredSettings::Serialize({{"a", std::string(size - frame.size(), 'x')}});
    };
    const fs::path kept = file.string() + ".corrupt";
    struct Case {
        std::size_t size;
        bool refused;
    };
    for (const Case c :
         {Case{StoredSettings::kMaxFileBytes, false}, Case{StoredSettings::kMaxFileBytes + 1, true},
          Case{StoredSettings::kMaxFileBytes * 2, true}}) {
        SCOPED_TRACE(c.size);
        // A kept file from an earlier round would spoil the check that one exists only after a
        // refusal.
        fs::remove(kept);
        const std::string text = fileOf(c.size);
        ASSERT_EQ(text.size(), c.size);
        WriteFile(text);
        LogCapture log;
        StoredSettings s(file);
        // The bound is inclusive: a file of exactly kMaxFileBytes loads, and one byte more is
        // refused.
        EXPECT_EQ(s.HasKey("a"), !c.refused);
        EXPECT_EQ(log.Contains(file.string() + " cannot be read (larger than " +
                               std::to_string(StoredSettings::kMaxFileBytes) + " bytes); kept as " +
                               kept.string()),
                  c.refused);
        EXPECT_EQ(fs::exists(kept), c.refused);
        if (c.refused) {
            s.SetInt("fresh", 1);
            EXPECT_EQ(StoredSettings(file).GetInt("fresh"), 1);
        }
    }
    // A save that would pass the bound is refused; the file keeps what it held.
    WriteFile(StoredSettings::Serialize({{"b", 2}}));
    StoredSettings s(file);
    LogCapture log;
    // The value alone fills the bound, so with header, key and end line the file would exceed it.
    EXPECT_FALSE(s.SetString("a", std::string(StoredSettings::kMaxFileBytes, 'y')));
    EXPECT_TRUE(log.Contains("[settings] could not save " + file.string()));
    EXPECT_EQ(FileText(), StoredSettings::Serialize({{"b", 2}}));
}

TEST_F(StoredSettingsTest, AValuePastTheBoundIsRefusedAndLaterSavesGoOn) {
    const std::string huge(StoredSettings::kMaxFileBytes, 'y');
    // Runs once with no earlier value and once with one, since undoing the change means removing
    // the key in the first case and restoring it in the second.
    for (bool hadValue : {false, true}) {
        SCOPED_TRACE(hadValue);
        fs::remove(file);
        StoredSettings s(file);
        if (hadValue) {
            EXPECT_TRUE(s.SetString("openid", "earlier"));
        }
        LogCapture log;
        EXPECT_FALSE(s.SetString("openid", huge));
        EXPECT_TRUE(log.Contains("larger than " + std::to_string(StoredSettings::kMaxFileBytes)));
        // The key keeps what it held, in memory and on disk...
        EXPECT_EQ(s.HasKey("openid"), hadValue);
        EXPECT_EQ(s.GetString("openid"), hadValue ? "earlier" : "");
        // ...and the saves after it are not refused for its sake.
        EXPECT_TRUE(s.SetString("Address-s201", "payout account"));
        // If the huge value had stayed in memory, these small saves would fail too, because each
        // save writes the whole store.
        EXPECT_TRUE(s.SetInt("cookie", 77));
        StoredSettings reread(file);
        EXPECT_EQ(reread.GetString("Address-s201"), "payout account");
        EXPECT_EQ(reread.GetInt("cookie"), 77);
        EXPECT_EQ(reread.GetString("openid"), hadValue ? "earlier" : "");
    }
}

TEST_F(StoredSettingsTest, ALinkPlantedAsTheFileIsSetAsideWithoutReadingOrReModingItsTarget) {
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "the user's own file\n";
    ::chmod(victim.c_str(), 0644);
    fs::create_directories(file.parent_path());
    fs::create_symlink(victim, file);
    const fs::path kept = file.string() + ".corrupt";
    LogCapture log;
    StoredSettings s(file);
    EXPECT_TRUE(log.Contains(file.string() + " cannot be read (a symbolic link); kept as " +
                             kept.string()));
    // is_symlink looks at the link itself, so this proves that the link was renamed and not
    // replaced by a copy of its target.
    EXPECT_TRUE(fs::is_symlink(kept)) << "the link is moved, as it is";
    s.SetString("cookie", "secret");
    EXPECT_FALSE(fs::is_symlink(file));
    struct stat st {};
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    // Kept files are normally set to 0600, and a chmod through the link would have changed the
    // target. An unchanged 0644 shows that it was left alone.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    std::ifstream in(victim);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "the user's own file");
}

TEST_F(StoredSettingsTest, AFileThatCannotBeReadIsKeptAsideToo) {
    // Read as a file, a directory fails the way a bad disk does, and whoever runs this.
    fs::create_directories(file / "inside");
    LogCapture log;
    StoredSettings s(file);
    EXPECT_TRUE(log.Contains(file.string() + " cannot be read (Is a directory); kept as " +
                             file.string() + ".corrupt"));
    // The inner folder has come along, so the directory was moved whole.
    EXPECT_TRUE(fs::is_directory(file.string() + ".corrupt/inside"));
    s.SetInt("fresh", 1);
    EXPECT_EQ(StoredSettings(file).GetInt("fresh"), 1);
}

TEST_F(StoredSettingsTest, FailedSaveKeepsTheEarlierFileAndNoTemporaryFile) {
    StoredSettings s(file);
    s.SetString("cookie", "old");
    const std::string before = FileText();
    // A file size limit below the new contents makes the write fail.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit fails with an error the store can handle.
    auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the saved value can be restored without privilege.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    // The 65536 bytes are well past the limit of 4096, so the write fails partway.
    s.SetString("cookie", std::string(64 * 1024, 'n'));
    // The result is kept and checked after the limit is lifted, because the limit applies to the
    // whole process, including any test output written to a file.
    bool saved_ok = s.Save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved_ok);
    EXPECT_TRUE(log.Contains("could not save"));
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(StoredSettings(file).GetString("cookie"), "old");
    // A single entry means that the unfinished temporary file was removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
}

TEST_F(StoredSettingsTest, TwoWritersOnOneFileNeverFailNorTearIt) {
    // Each save has a temporary file of its own, so concurrent saves replace the file
    // one after the other instead of taking each other's temporary file away.
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Built after the fork, so each child has a store of its own and they meet only in the
            // file.
            StoredSettings s(file);
            for (int i = 0; i < 300; ++i) {
                s.SetInt("counter", i);
                if (!s.Save()) {
                    // Leaves without running the fixture's destructor, which would delete the
                    // directory under the other processes.
                    std::_Exit(1);
                }
            }
            std::_Exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    LogCapture log;
    // Each child's last save holds 299, so whichever finishes last leaves that number.
    EXPECT_EQ(StoredSettings(file).GetInt("counter"), 299);
    EXPECT_FALSE(log.Contains("cannot be read"));
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
}

TEST_F(StoredSettingsTest, ProcessKilledWhileSavingLeavesAWholeFile) {
    for (int round = 0; round < 5; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StoredSettings s(file);
            // A large value makes each write long, so the kill lands inside one.
            const std::string padding(4 << 20, 'p');
            // There is no way out of this loop except the parent's SIGKILL.
            for (int i = 1;; ++i) {
                s.SetString("padding", padding);
                s.SetInt("counter", i);
            }
            std::_Exit(0);
        }
        // Wait (without sleeping) until the child has saved a few times, then kill it
        // wherever it is.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int seen = 0;
        // Rounds 0 to 4 wait for a counter of 2 to 6, so the kill comes after a different number
        // of saves each time. The deadline stops a stuck child from hanging the test.
        while (seen < 2 + round && std::chrono::steady_clock::now() < deadline) {
            // Parse is tried first because building a store on an unacceptable file would move it
            // aside under the child. Until the first save the text is empty and does not parse, so
            // seen stays 0.
            seen = StoredSettings::Parse(FileText()) ? StoredSettings(file).GetInt("counter") : 0;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Checked only after the child is killed and reaped, so a failure leaves no process
        // behind.
        ASSERT_GE(seen, 2 + round) << "child made no progress";

        LogCapture log;
        StoredSettings after(file);
        EXPECT_FALSE(log.Contains("corrupt")) << "round " << round;
        // The child may save again between the last poll and the kill, so the counter can be
        // higher than the one seen, but never lower.
        EXPECT_GE(after.GetInt("counter"), seen);
        // The full 4194304 bytes must be there, since a torn write would have shortened the value.
        EXPECT_EQ(after.GetString("padding").size(), 4u << 20);
    }
}

}  // namespace
}  // namespace diceboard::platform::settings
