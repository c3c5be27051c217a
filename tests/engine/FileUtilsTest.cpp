/*
 * Runs the engine's shared FileUtils against a real folder tree built under the system's temporary
 * folder. The fixture points the package root and search paths at that tree before each test and
 * puts the earlier settings back afterwards, because the instance outlives the test. The tests
 * then go through name resolution, files that appear or vanish between two lookups, folders, the
 * writable path, writing, renaming and removing, and lookups from several threads while the search
 * paths change.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace fs = std::filesystem;
using qx::FileUtils;

namespace {

// Makes missing parent folders and replaces earlier content. The stream is a temporary, so it is
// flushed and closed by the end of its statement and the file can be read once this returns.
void touch(const fs::path& path, const std::string& content = "x") {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a mutable
        // string, and it holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "qx-fu-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        _root = _dir + "/package/";
        // a.png exists both here and in the root with different text, so the content read back
        // tells which one was chosen; b.png exists only in the root.
        touch(_root + "Images/Big/a.png", "big a");
        touch(_root + "a.png", "root a");
        touch(_root + "b.png", "root b");
        touch(_root + "Fonts/Big/f.fnt", "font");
        fs::create_directories(_root + "Feature/Foo");

        // Read before the setters below run, otherwise TearDown would restore the test's own
        // values.
        _saved.root = _files->getPackageRoot();
        _saved.searchPaths = _files->getSearchPaths();
        _saved.writable = _files->getWritablePath();
        _files->setPackageRoot(_root);
        _files->setSearchPaths({"Images/Big", "Fonts/Big"});
    }
    void TearDown() override {
        // A test's sink may capture a local vector by reference, and that vector is gone by now,
        // so the sink is dropped before the calls below can log anything.
        qx::setLogSink(nullptr);
        _files->setPackageRoot(_saved.root);
        _files->setSearchPaths(_saved.searchPaths);
        _files->setWritablePath(_saved.writable);
        // With an error code, remove_all reports a failed cleanup there instead of throwing a
        // filesystem error out of TearDown.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    FileUtils* _files = FileUtils::getInstance();
    std::string _dir;
    std::string _root;
    struct {
        std::string root;
        std::vector<std::string> searchPaths;
        std::string writable;
    } _saved;
};

TEST_F(FileUtilsTest, ResolvesAbsoluteThenSearchPathsThenPackageRoot) {
    // An absolute path to nothing: like an unknown relative name, it comes back unchanged rather
    // than empty.
    const std::string absent = _dir + "/nowhere.png";
    struct Case {
        std::string name;
        std::string expected;
        bool exists;
    } cases[] = {
        {"a.png", _root + "Images/Big/a.png", true},  // first search path beats the root
        {"b.png", _root + "b.png", true},
        {"f.fnt", _root + "Fonts/Big/f.fnt", true},
        {"Images/Big/a.png", _root + "Images/Big/a.png", true},
        {"missing.png", "missing.png", false},
        {_root + "b.png", _root + "b.png", true},
        {absent, absent, false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(_files->fullPathForFilename(c.name), c.expected);
        EXPECT_EQ(_files->isFileExist(c.name), c.exists);
        // Asked twice (the second answer may come from the cache).
        EXPECT_EQ(_files->fullPathForFilename(c.name), c.expected);
    }
    EXPECT_EQ(_files->getStringFromFile("a.png"), "big a");
}

TEST_F(FileUtilsTest, FilesCreatedOrRemovedLaterAreSeen) {
    // Asking before the file exists matters: a remembered miss would make the next check fail.
    EXPECT_FALSE(_files->isFileExist("late.png"));
    touch(_root + "late.png");
    EXPECT_TRUE(_files->isFileExist("late.png"));
    EXPECT_EQ(_files->fullPathForFilename("late.png"), _root + "late.png");
    fs::remove(_root + "late.png");
    EXPECT_FALSE(_files->isFileExist("late.png"));
    EXPECT_EQ(_files->fullPathForFilename("late.png"), "late.png");

    // A cached answer in the first search path falls back once that file goes.
    EXPECT_EQ(_files->fullPathForFilename("a.png"), _root + "Images/Big/a.png");
    fs::remove(_root + "Images/Big/a.png");
    EXPECT_EQ(_files->fullPathForFilename("a.png"), _root + "a.png");
}

TEST_F(FileUtilsTest, FoldersExistByRelativeAndAbsoluteName) {
    EXPECT_TRUE(_files->isFileExist("Feature/Foo/"));
    EXPECT_TRUE(_files->isFileExist("Feature/Foo"));
    EXPECT_TRUE(_files->isFileExist(_root + "Feature/Foo/"));
    EXPECT_TRUE(_files->isDirectoryExist("Feature/Foo/"));
    EXPECT_TRUE(_files->isDirectoryExist(_root + "Images"));
    EXPECT_FALSE(_files->isDirectoryExist("b.png"));
    EXPECT_FALSE(_files->isFileExist("Feature/Bar/"));
    // A folder counts as existing for isFileExist, yet it has no size and no data: -1 and an empty
    // buffer.
    EXPECT_EQ(_files->getFileSize("Feature/Foo"), -1);
    EXPECT_TRUE(_files->getFileData("Feature/Foo").empty());
}

TEST_F(FileUtilsTest, WritablePathAlwaysEndsWithASlashAndIsCreated) {
    const std::string folder = _dir + "/writable/deeper";
    _files->setWritablePath(folder);
    EXPECT_EQ(_files->getWritablePath(), folder + "/");
    EXPECT_TRUE(fs::is_directory(folder));
    // A slash already there is not doubled, so both spellings give the same path.
    _files->setWritablePath(folder + "/");
    EXPECT_EQ(_files->getWritablePath(), folder + "/");
}

TEST_F(FileUtilsTest, WritesReplaceAtomicallyAndReadBack) {
    const std::string folder = _dir + "/w";
    ASSERT_TRUE(_files->createDirectory(folder));
    const std::string path = folder + "/board.json";
    ASSERT_TRUE(_files->writeStringToFile("old content", path));
    // Zero bytes would cut the data short if it were handled as a C string. The 6 bytes are also
    // fewer than the 11 of "old content", so a leftover tail would show in the size.
    const std::vector<uint8_t> bytes = {0, 1, 2, 0xFF, 0, 'z'};
    ASSERT_TRUE(_files->writeDataToFile(bytes, path));
    EXPECT_EQ(_files->getFileData(path), bytes);
    EXPECT_EQ(_files->getFileSize(path), 6);
    // Nothing but the target is left in the folder (the temporary file was renamed).
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"board.json"});

    std::vector<std::string> log;
    qx::setLogSink([&log](const std::string& line) { log.push_back(line); });
    // A write into a missing folder returns false, logs, and does not create the folder.
    EXPECT_FALSE(_files->writeStringToFile("x", _dir + "/no-such-folder/f.txt"));
    EXPECT_FALSE(log.empty());
    EXPECT_FALSE(fs::exists(_dir + "/no-such-folder"));
    EXPECT_TRUE(_files->getFileData(_dir + "/none.bin").empty());
    EXPECT_EQ(_files->getFileSize(_dir + "/none.bin"), -1);
}

TEST_F(FileUtilsTest, FolderAndFileHousekeeping) {
    const std::string boards = _dir + "/wp/jsonGameBoards/a/b";
    ASSERT_TRUE(_files->createDirectory(boards, 0700));
    struct stat st;
    ASSERT_EQ(stat(boards.c_str(), &st), 0);
    // The mask strips the file type bits, leaving just the permissions of the deepest folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(_files->createDirectory(boards));  // already there

    ASSERT_TRUE(_files->writeStringToFile("1", boards + "/x.json"));
    ASSERT_TRUE(_files->renameFile(boards + "/x.json", boards + "/y.json"));
    EXPECT_TRUE(_files->isFileExist(boards + "/y.json"));
    // This overload takes the folder once, then the old and new names inside it.
    ASSERT_TRUE(_files->renameFile(boards, "y.json", "z.json"));
    EXPECT_EQ(_files->getStringFromFile(boards + "/z.json"), "1");
    EXPECT_TRUE(_files->removeFile(boards + "/z.json"));
    EXPECT_FALSE(_files->removeFile(boards + "/z.json"));

    ASSERT_TRUE(_files->writeStringToFile("2", boards + "/w.json"));
    // The folder still holds a/b/w.json, so the removal has to be recursive, while the parent wp
    // must stay.
    EXPECT_TRUE(_files->removeDirectory(_dir + "/wp/jsonGameBoards"));
    EXPECT_FALSE(fs::exists(_dir + "/wp/jsonGameBoards"));
    EXPECT_TRUE(fs::exists(_dir + "/wp"));
    EXPECT_FALSE(_files->removeDirectory(""));
}

// Workers resolve names while the game thread changes the search paths.
TEST_F(FileUtilsTest, ResolutionIsSafeFromSeveralThreads) {
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            while (!stop.load()) {
                const std::string a = _files->fullPathForFilename("a.png");
                // Either path is right, depending on the search paths in force at that moment;
                // anything else means a half-changed list or a stale mix was seen.
                if (a != _root + "Images/Big/a.png" && a != _root + "a.png") ++wrong;
                if (!_files->isFileExist("b.png")) ++wrong;
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        // Even rounds drop Images/Big, so a.png resolves to the root copy; odd rounds bring it
        // back. Fonts/Big holds no a.png and never affects the answer.
        _files->setSearchPaths(i % 2 ? std::vector<std::string>{"Images/Big"} : std::vector<std::string>{});
        _files->addSearchPath("Fonts/Big", true);
    }
    // Must come before the joins, since the workers loop until they see it.
    stop = true;
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
