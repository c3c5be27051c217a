// Files handed to the background writer from the game thread: the game thread makes no sync, every read of
// the path sees the new content before it reaches the disk, a removal is not undone by the queued write, and
// the queue reaches the disk when waited for.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/AutoreleasePool.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"
#include "platform/SyncCounters.h"
#include "support/BackgroundWriterGate.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Reads through a plain stream instead of FileUtils, so it shows what the disk holds even while
// newer content is queued. A file that is not there reads as an empty string.
std::string onDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BackgroundFileWriterTest : public ::testing::Test {
protected:
    // mkdtemp fills in the XXXXXX in place, so pattern holds the real folder name afterwards. The
    // slash is added because the tests append file names straight to dir. The test's thread is
    // marked as the game thread, since off it a background write is done before the call returns.
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "qx-bgw-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        SyncCounters::setGameThread();
    }
    void TearDown() override {
        // The writer is shared by all the tests, so its queue has to drain before the folder goes;
        // a late write could otherwise land in a folder being removed.
        writer->waitUntilIdle();
        SyncCounters::clearGameThread();
        AutoreleasePool::getInstance()->clear();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    BackgroundFileWriter* writer = BackgroundFileWriter::getInstance();
    FileUtils* files = FileUtils::getInstance();
    std::string dir;
};

TEST_F(BackgroundFileWriterTest, QueuedWritesAreReadBackBeforeTheyReachTheDisk) {
    const std::string path = dir + "list.json";
    ASSERT_TRUE(files->writeStringToFile("{\"old\":1}", path));
    // Taken after the plain write above, so that only syncs made by the background writes could
    // move the count.
    const uint64_t syncs = SyncCounters::gameThreadFileSyncs();
    // Holds the writer back until it is opened, so the checks before that see queued content and
    // an untouched disk.
    qxtest::BackgroundWriterGate gate;

    ASSERT_TRUE(files->writeStringToFileInBackground("{\"first\":1}", path));
    ASSERT_TRUE(files->writeStringToFileInBackground("{\"new\":22}", path));
    const std::string fresh = dir + "fresh.json";
    ASSERT_TRUE(files->writeStringToFileInBackground("[]", fresh));
    // Two writes to one path are queued and the later one wins. The size comes from the queued
    // text too: {"new":22} is 10 bytes, while the old text on disk is 9.
    EXPECT_EQ(files->getStringFromFile(path), "{\"new\":22}");
    EXPECT_EQ(files->getFileSize(path), 10);
    EXPECT_TRUE(files->isFileExist(fresh));
    EXPECT_EQ(onDisk(path), "{\"old\":1}");
    EXPECT_FALSE(fs::exists(fresh));

    Dictionary* dictionary = Dictionary::create();
    dictionary->setObject(String::create("seven"), "set");
    const std::string plist = dir + "chosen.plist";
    ASSERT_TRUE(Plist::writeDictionaryInBackground(dictionary, plist));
    Dictionary* read = Plist::readDictionary(plist);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->valueForKey("set")->getString(), "seven");
    EXPECT_FALSE(fs::exists(plist));

    // The gate has to open before the wait, which would otherwise wait on a writer that is held
    // back.
    gate.open();
    writer->waitUntilIdle();
    EXPECT_EQ(SyncCounters::gameThreadFileSyncs(), syncs);
    EXPECT_FALSE(writer->pendingContent(path, nullptr));
    EXPECT_EQ(onDisk(path), "{\"new\":22}");
    EXPECT_EQ(onDisk(fresh), "[]");
    ASSERT_NE(Plist::readDictionary(plist), nullptr);
    EXPECT_EQ(Plist::readDictionary(plist)->valueForKey("set")->getString(), "seven");
    // Only the targets are left in the folder.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        (void)entry;
        ++entries;
    }
    // list.json, fresh.json and chosen.plist; a temporary file left behind would make it 4.
    EXPECT_EQ(entries, 3);
}

TEST_F(BackgroundFileWriterTest, RemovalsAndRenamesAreNotUndoneByAQueuedWrite) {
    const std::string removed = dir + "removed.json";
    const std::string moved = dir + "moved.json";
    const std::string target = dir + "target.json";
    ASSERT_TRUE(files->writeStringToFile("on disk", removed));
    {
        qxtest::BackgroundWriterGate gate;
        ASSERT_TRUE(files->writeStringToFileInBackground("queued", removed));
        ASSERT_TRUE(files->writeStringToFileInBackground("never written", dir + "dropped.json"));
        // This path has both a file on disk and a queued write, and the removal has to cancel
        // both.
        EXPECT_TRUE(files->removeFile(removed));
        EXPECT_FALSE(files->isFileExist(removed));
        EXPECT_TRUE(files->removeFile(dir + "dropped.json")) << "it existed for every reader";
        ASSERT_TRUE(files->writeStringToFileInBackground("stale", target));
    }
    {
        qxtest::BackgroundWriterGate gate;
        ASSERT_TRUE(files->writeStringToFileInBackground("moving", moved));
    }
    // The gate went with its block, so the queued write of moved may or may not have landed by
    // now. Either way the target must end up with "moving", not with the "stale" queued for it
    // earlier.
    ASSERT_TRUE(files->renameFile(moved, target));
    writer->waitUntilIdle();
    EXPECT_FALSE(fs::exists(removed));
    EXPECT_FALSE(fs::exists(dir + "dropped.json"));
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_EQ(onDisk(target), "moving");
}

TEST_F(BackgroundFileWriterTest, OffTheGameThreadTheFileIsWrittenOnReturn) {
    SyncCounters::clearGameThread();
    const std::string path = dir + "worker.json";
    ASSERT_TRUE(files->writeStringToFileInBackground("now", path));
    EXPECT_FALSE(writer->pendingContent(path, nullptr));
    EXPECT_EQ(onDisk(path), "now");
    // A relative path is refused, and so is one that names a folder, as dir does.
    EXPECT_FALSE(files->writeStringToFileInBackground("x", "relative.json"));
    EXPECT_FALSE(files->writeStringToFileInBackground("x", dir));
}

// The app's close stops the writer's thread: what is queued still reaches the disk first, and a write after it
// starts a new thread.
TEST_F(BackgroundFileWriterTest, AShutdownWritesWhatIsQueuedAndALaterWriteStartsAgain) {
    const std::string queued = dir + "queued.json";
    {
        qxtest::BackgroundWriterGate gate;
        ASSERT_TRUE(files->writeStringToFileInBackground("queued", queued));
        // Opened first because the shutdown waits for the queued write to be made.
        gate.open();
        writer->shutdown();
    }
    // Checked with no waitUntilIdle in between: the shutdown alone must have emptied the queue.
    EXPECT_FALSE(writer->pendingContent(queued, nullptr));
    EXPECT_EQ(onDisk(queued), "queued");

    const std::string later = dir + "later.json";
    ASSERT_TRUE(files->writeStringToFileInBackground("later", later));
    writer->waitUntilIdle();
    EXPECT_EQ(onDisk(later), "later");
    writer->shutdown();
    writer->shutdown();  // nothing running: returns at once
}

}  // namespace
}  // namespace qx
