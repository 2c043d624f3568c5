/*
 * Exercises the file helper on real files in a scratch folder: listing and filtering, path texts,
 * copying, clearing, and the Safe functions that report failure by their result. Test files are
 * set up and mostly read back with the standard library, so a helper is not checked only by its
 * own counterpart. The expectations separate three outcomes that are easy to confuse: success
 * because there was nothing to do, a false or empty result, and an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Log.h"
#include "shell/FileHelper.h"

namespace diceboard {
namespace {

namespace fs = std::filesystem;

// A scratch folder per test.
class FileHelperTest : public ::testing::Test {
  protected:
    // The process id and the test name keep parallel runs apart. Removing the folder first clears
    // leftovers of an earlier process that had the same id.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("filehelper-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Gives the owner full rights on the root folder itself, not on its contents, so that it
        // can be emptied. The error code overloads keep a failed cleanup from throwing.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    std::string At(const std::string& relative) const { return (root_ / relative).string(); }
    void Put(const std::string& relative, const std::string& text) const {
        fs::create_directories(fs::path(At(relative)).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the test goes on.
        std::ofstream(At(relative)) << text;
    }
    // Yields an empty string for a file that cannot be opened, so a missing file shows up as a
    // text mismatch.
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::path root_;
};

TEST_F(FileHelperTest, ListsFolderByFolder) {
    Put("a/z.txt", "1");
    Put("a/b.PNG", "2");
    Put("a/sub/c.png", "3");
    Put("a/sub/deeper/d.txt", "4");
    // Files of a folder come in name order before those of its subfolders. Sorting whole paths
    // instead would put a/sub/c.png ahead of a/z.txt.
    std::vector<std::string> expected = {At("a/b.PNG"), At("a/z.txt"), At("a/sub/c.png"),
                                         At("a/sub/deeper/d.txt")};
    EXPECT_EQ(FileHelper::GetAllFilesInFolder(At("a")), expected);
    std::vector<std::string> list = {"kept"};
    FileHelper::GetAllFiles(list, At("a"));
    // The helper appends: one entry kept plus four files found make 5.
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(list.front(), "kept");
    EXPECT_EQ(FileHelper::GetAllDirsInFolder(At("a")),
              (std::vector<std::string>{At("a/sub"), At("a/sub/deeper")}));

    std::vector<std::string> png = {At("a/b.PNG"), At("a/sub/c.png")};
    // The extension filter ignores case, so b.PNG matches ".png". The extra true in the next call
    // inverts the filter and returns the two text files.
    EXPECT_EQ(FileHelper::GetSpecifyFilesInFolder(At("a"), std::vector<std::string>{".png"}), png);
    EXPECT_EQ(FileHelper::GetSpecifyFilesInFolder(At("a"), std::vector<std::string>{".png"}, true),
              (std::vector<std::string>{At("a/z.txt"), At("a/sub/deeper/d.txt")}));
    // No filter at all means no restriction, so the four files come back.
    EXPECT_EQ(FileHelper::GetSpecifyFilesInFolder(At("a"), std::nullopt)->size(), 4u);
    // The pattern applies to the file name, not the path: one character, then ".t" and anything.
    // That fits z.txt and d.txt but not c.png.
    EXPECT_EQ(FileHelper::GetSpecifyFilesInFolder(At("a"), "?.t*"),
              (std::vector<std::string>{At("a/z.txt"), At("a/sub/deeper/d.txt")}));
    // An empty folder name gives no list whatever the filter, whereas a missing folder throws in
    // the last check.
    EXPECT_FALSE(FileHelper::GetSpecifyFilesInFolder("", "*").has_value());
    EXPECT_FALSE(FileHelper::GetSpecifyFilesInFolder("", std::nullopt).has_value());
    EXPECT_THROW(FileHelper::GetAllFilesInFolder(At("missing")), fs::filesystem_error);
}

TEST_F(FileHelperTest, PathTexts) {
    EXPECT_EQ(FileHelper::ToForwardSlashes("a\\b\\c.txt"), "a/b/c.txt");
    EXPECT_EQ(FileHelper::FormatToSysFilePath("a/b/c.txt"), "a\\b\\c.txt");
    EXPECT_EQ(FileHelper::GetFileExtension("dir/File.PNG"), ".png");
    // The dot belongs to the folder name, so the file has no extension.
    EXPECT_EQ(FileHelper::GetFileExtension("dir.v2/file"), "");
    EXPECT_EQ(FileHelper::GetFileExtension("file."), "");
    EXPECT_EQ(FileHelper::GetFileExtension(""), "");
}

TEST_F(FileHelperTest, CopyDirectoryRefusesACopyIntoItselfBeforeCopyingAnything) {
    Put("src/a.txt", "a");
    // A child, the same child in other letter case, the folder itself, and the folder with a
    // trailing slash. The second must be refused even where the file system tells upper and lower
    // case apart.
    for (const std::string to : {"src/inner", "SRC/Inner", "src", "src/"}) {
        try {
            FileHelper::CopyDirectory(At("src"), At(to));
            ADD_FAILURE() << "copied into " << to;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "父目录不能拷贝到子目录！");
        }
    }
    // The refusal comes before the target folder is created, so nothing is left behind.
    EXPECT_FALSE(fs::exists(At("src/inner")));
    // A sibling whose name starts like the source is no child of it.
    FileHelper::CopyDirectory(At("src"), At("src2"));
    // "src" is a text prefix of "src2", so the check has to compare whole path parts and not just
    // leading characters.
    EXPECT_EQ(Read(At("src2/a.txt")), "a");
}

TEST_F(FileHelperTest, CopyDirectoryCopiesEveryDepthReplacingFiles) {
    Put("from/a.txt", "new");
    Put("from/x/y/b.txt", "b");
    Put("to/a.txt", "old");
    FileHelper::CopyDirectory(At("from"), At("to"));
    EXPECT_EQ(Read(At("to/a.txt")), "new");
    EXPECT_EQ(Read(At("to/x/y/b.txt")), "b");
    // A missing source is passed over without an exception, and no empty target appears.
    FileHelper::CopyDirectory(At("nothing"), At("to2"));
    EXPECT_FALSE(fs::exists(At("to2")));
}

TEST_F(FileHelperTest, CleanAndDeleteFolders) {
    Put("d/a.txt", "a");
    Put("d/s/b.txt", "b");
    FileHelper::CleanDirectory(At("d"));
    EXPECT_TRUE(fs::exists(At("d")));
    EXPECT_TRUE(fs::is_empty(At("d")));

    Put("d/s/c.txt", "c");
    fs::permissions(At("d/s/c.txt"), fs::perms::owner_read);  // read-only
    EXPECT_TRUE(FileHelper::SafeClearDir(At("d")));
    EXPECT_TRUE(fs::exists(At("d")));
    EXPECT_TRUE(fs::is_empty(At("d")));
    // An empty path counts as success because there is nothing to clear.
    EXPECT_TRUE(FileHelper::SafeClearDir(""));

    Put("d/e.txt", "e");
    EXPECT_TRUE(FileHelper::SafeDeleteDir(At("d")));
    EXPECT_FALSE(fs::exists(At("d")));
    // Deleting a folder that is already gone succeeds too, so callers need not check first.
    EXPECT_TRUE(FileHelper::SafeDeleteDir(At("d")));
}

TEST_F(FileHelperTest, SafeWritesCreateTheFolderAndReplaceReadOnlyFiles) {
    // The values 0 and 255 would expose code that handles the bytes as text.
    std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
    EXPECT_TRUE(FileHelper::SafeWriteAllBytes(At("new/dir/b.bin"), bytes));
    EXPECT_EQ(FileHelper::SafeReadAllBytes(At("new/dir/b.bin")), bytes);

    Put("ro.txt", "old");
    fs::permissions(At("ro.txt"), fs::perms::owner_read);
    EXPECT_TRUE(FileHelper::SafeWriteAllText(At("ro.txt"), "new"));
    EXPECT_EQ(FileHelper::SafeReadAllText(At("ro.txt")), "new");

    std::vector<std::string> lines = {"one", "", "three"};
    EXPECT_TRUE(FileHelper::SafeWriteAllLines(At("l.txt"), lines));
    // Each line is ended by a newline, the last one too, and the empty line survives. Reading back
    // gives three lines, not a fourth empty one.
    EXPECT_EQ(Read(At("l.txt")), "one\n\nthree\n");
    EXPECT_EQ(FileHelper::SafeReadAllLines(At("l.txt")), lines);
    // A carriage return with a line feed counts as one line end, a lone carriage return as
    // another, and the last line needs none.
    Put("crlf.txt", "a\r\nb\rc");
    EXPECT_EQ(FileHelper::SafeReadAllLines(At("crlf.txt")),
              (std::vector<std::string>{"a", "b", "c"}));

    std::vector<std::string> replacement = {"only"};
    FileHelper::SafeWriteAllLinesEx(At("l.txt"), replacement);
    EXPECT_EQ(Read(At("l.txt")), "only\n");
    const std::type_info* types[] = {&typeid(FileHelper), &typeid(int)};
    FileHelper::SafeWriteAllLinesEx(At("t.txt"), types);
    // Types are written under their readable names, namespace included, and not as the raw text of
    // type_info.
    EXPECT_EQ(Read(At("t.txt")), "diceboard::FileHelper\nint\n");

    EXPECT_FALSE(FileHelper::SafeWriteAllText("", "x"));
    EXPECT_FALSE(FileHelper::SafeWriteAllBytes("", bytes));
    EXPECT_FALSE(FileHelper::SafeReadAllText(At("missing.txt")).has_value());
    EXPECT_FALSE(FileHelper::SafeReadAllBytes("").has_value());
}

TEST_F(FileHelperTest, FailuresAreLoggedWithThePathAndTheError) {
    Put("file", "x");
    platform::LogCapture log;
    // A file stands where the folder should be.
    EXPECT_FALSE(FileHelper::SafeWriteAllText(At("file/inner.txt"), "y"));
    // The check stops at "err = " because the rest is error text that may differ between systems.
    EXPECT_TRUE(
        log.Contains("SafeWriteAllText failed! path = " + At("file/inner.txt") + " with err = "));
    // Even an empty list of lines has to create the file, so the blocked folder makes this fail as
    // well.
    EXPECT_FALSE(FileHelper::SafeWriteAllLines(At("file/l.txt"), std::vector<std::string>{}));
    EXPECT_TRUE(log.Contains("SafeWriteAllLines failed! path = " + At("file/l.txt")));
    // Reading a folder fails.
    fs::create_directories(At("dir"));
    EXPECT_FALSE(FileHelper::SafeReadAllText(At("dir")).has_value());
    EXPECT_FALSE(FileHelper::SafeCopyFile(At("dir"), At("copy")));
    EXPECT_TRUE(log.Contains("SafeCopyFile failed! formFile = " + At("dir") +
                             ", toFile = " + At("copy") + ", with err = "));
    // Renaming does not create the missing target folder, unlike SafeCopyFile, which creates
    // "deep" in the next test.
    EXPECT_FALSE(FileHelper::SafeRenameFile(At("file"), At("missing/dir/file")));
    EXPECT_TRUE(log.Contains("SafeRenameFile failed! path = " + At("file") + " with err: "));
}

TEST_F(FileHelperTest, DeleteRenameAndCopyOfMissingFiles) {
    EXPECT_TRUE(FileHelper::SafeDeleteFile(At("missing.txt")));
    EXPECT_TRUE(FileHelper::SafeDeleteFile(""));
    EXPECT_FALSE(FileHelper::SafeCopyFile(At("missing.txt"), At("copy.txt")));
    EXPECT_FALSE(FileHelper::SafeCopyFile("", At("copy.txt")));
    EXPECT_FALSE(fs::exists(At("copy.txt")));
    // A missing source is a success for renaming but a failure for copying, so the two results
    // cannot be read alike.
    EXPECT_TRUE(FileHelper::SafeRenameFile(At("missing.txt"), At("other.txt")));
    EXPECT_FALSE(FileHelper::SafeRenameFile("", At("other.txt")));

    Put("f.txt", "f");
    fs::permissions(At("f.txt"), fs::perms::owner_read);
    EXPECT_TRUE(FileHelper::SafeCopyFile(At("f.txt"), At("deep/copy.txt")));
    EXPECT_EQ(Read(At("deep/copy.txt")), "f");
    // Copying again onto the existing copy is no error.
    EXPECT_TRUE(FileHelper::SafeCopyFile(At("f.txt"), At("deep/copy.txt")));
    EXPECT_TRUE(FileHelper::SafeRenameFile(At("f.txt"), At("g.txt")));
    EXPECT_EQ(Read(At("g.txt")), "f");
    EXPECT_TRUE(FileHelper::SafeDeleteFile(At("g.txt")));
    EXPECT_FALSE(fs::exists(At("g.txt")));

    // The result tells whether the folder had to be created, not whether the file exists: x.txt
    // gives true, then y.txt gives false because n/m is now there.
    EXPECT_TRUE(FileHelper::CheckFileAndCreateDirWhenNeeded(At("n/m/x.txt")));
    EXPECT_FALSE(FileHelper::CheckFileAndCreateDirWhenNeeded(At("n/m/y.txt")));
    EXPECT_FALSE(FileHelper::CheckFileAndCreateDirWhenNeeded(""));
    FileHelper::CheckDirAndCreateWhenNeeded(At("p/q"));
    EXPECT_TRUE(fs::is_directory(At("p/q")));
}

}  // namespace
}  // namespace diceboard
