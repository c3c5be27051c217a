// The app package read from inside a zip (an APK's assets/ folder) behind FileUtils' usual lookups: the
// same answers as a package folder, nothing outside the package's folder, and pictures decoded from it on
// the texture cache's workers.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/PackageArchive.h"
#include "platform/PackageManifest.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "support/EngineTest.h"
#include "support/ZipBuilder.h"

namespace {

using qx::FileUtils;
using qxtest::ZipEntry;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string pngBytes(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0.8, 0.2, 0.1, 1.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

ZipEntry file(const std::string& name, const std::string& contents) {
    return ZipEntry{name, contents, ZipEntry::Kind::File};
}

class PackageArchiveTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        apk = writablePath() + "app.apk";
    }
    void TearDown() override {
        files->setPlaceholderMode(false);
        files->setSearchPaths({});
        qx::PackageManifest::getInstance()->reload();
        EngineTest::TearDown();
    }

    // Writes the zip and makes it the package; the package root is where its assets/ folder is.
    void usePackage(const std::vector<ZipEntry>& entries) {
        const std::string bytes = qxtest::buildZip(entries);
        ASSERT_FALSE(bytes.empty());
        std::ofstream(apk, std::ios::binary) << bytes;
        ASSERT_TRUE(files->setPackageArchive(apk, "assets/"));
        root = apk + "/assets/";
        ASSERT_EQ(files->getPackageRoot(), root);
    }

    FileUtils* files = FileUtils::getInstance();
    std::string apk;
    std::string root;
};

// The lookups of a package folder, answered from the archive: the search paths in order, then the root;
// folders (listed or only implied by their files); data and sizes; the package's files are its own.
TEST_F(PackageArchiveTest, LooksUpAndReadsAsAPackageFolderDoes) {
    usePackage({file("assets/Images/Big/a.png", "big a"), file("assets/a.png", "root a"),
                file("assets/b.png", "root b"), file("assets/Fonts/Big/f.fnt", "font"),
                ZipEntry{"assets/Feature/Foo/", "", ZipEntry::Kind::Folder}, file("classes.dex", "code")});
    files->setSearchPaths({"Images/Big", "Fonts/Big"});

    EXPECT_EQ(files->fullPathForFilename("a.png"), root + "Images/Big/a.png");
    EXPECT_EQ(files->fullPathForFilename("f.fnt"), root + "Fonts/Big/f.fnt");
    EXPECT_EQ(files->fullPathForFilename("b.png"), root + "b.png");
    EXPECT_EQ(files->getStringFromFile("a.png"), "big a");
    EXPECT_EQ(files->getStringFromFile(root + "a.png"), "root a");
    EXPECT_EQ(files->getFileSize("b.png"), 6);
    EXPECT_TRUE(files->isFileExist("Feature/Foo"));
    EXPECT_TRUE(files->isDirectoryExist("Feature/Foo"));
    EXPECT_TRUE(files->isDirectoryExist("Images"));
    EXPECT_FALSE(files->isDirectoryExist("b.png"));
    EXPECT_EQ(files->getFileSize("Images"), -1);
    EXPECT_TRUE(files->isPackageFile(root + "b.png"));
    EXPECT_TRUE(files->isInPackageArchive(root + "b.png"));
    EXPECT_FALSE(files->isInPackageArchive(writablePath() + "b.png"));
    const FileUtils::FileInfo info = files->fileInfo(root + "Images/Big/a.png");
    EXPECT_TRUE(info.exists);
    EXPECT_EQ(info.size, 5);
    EXPECT_NE(info.inode, files->fileInfo(root + "a.png").inode);

    // The writable folder stays on the disk, and nothing is written into the archive.
    writeFile("saved.json", "{}");
    EXPECT_EQ(files->getStringFromFile(writablePath() + "saved.json"), "{}");
    EXPECT_FALSE(files->writeStringToFile("x", root + "new.txt"));
    EXPECT_FALSE(files->isFileExist(root + "new.txt"));
}

// No name leads out of the package's folder: not to the archive's other entries, nor to the disk beside it.
TEST_F(PackageArchiveTest, NamesThatClimbOutOfThePackageFindNothing) {
    usePackage({file("assets/Images/a.png", "a"), file("classes.dex", "code"), file("assets-other/x.png", "x")});
    writeFile("beside.png", "on the disk");
    struct Case {
        std::string name;
        bool found;
    };
    const std::vector<Case> cases = {
        {"Images/a.png", true},
        {"Images/../Images/./a.png", true},
        {root + "Images/a.png", true},
        {"../classes.dex", false},
        {"Images/../../classes.dex", false},
        {root + "../classes.dex", false},
        {root + "../assets-other/x.png", false},
        {"../../beside.png", false},
        {root + "../../beside.png", false},
        {"Images\\a.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->isFileExist(c.name), c.found);
        EXPECT_EQ(files->getFileData(c.name).empty(), !c.found);
        EXPECT_EQ(files->getFileSize(c.name) >= 0, c.found);
    }
}

// An archive whose entries name places outside the package keeps them out of the package (logged), and the
// rest of it reads.
TEST_F(PackageArchiveTest, EntriesNamedOutsideThePackageAreLeftOut) {
    usePackage({file("assets/../evil.png", "evil"), file("assets/Images/../../evil2.png", "evil"),
                file("assets//double.png", "double"), file("assets/ok.png", "ok")});
    EXPECT_TRUE(logged("entries left out"));
    EXPECT_EQ(files->getStringFromFile("ok.png"), "ok");
    for (const std::string name : {"../evil.png", "evil.png", "../evil2.png", "evil2.png", "double.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files->isFileExist(name));
    }
}

// A file that is no zip leaves the package as it was; an entry that does not read whole (its checksum is
// wrong) gives no data, and a logged error rather than half a file.
TEST_F(PackageArchiveTest, ADamagedArchiveOrEntryIsRefused) {
    const std::string before = files->getPackageRoot();
    writeFile("broken.apk", "not a zip at all");
    EXPECT_FALSE(files->setPackageArchive(writablePath() + "broken.apk", "assets/"));
    EXPECT_FALSE(files->setPackageArchive(writablePath() + "none.apk", "assets/"));
    EXPECT_EQ(files->getPackageRoot(), before);
    EXPECT_TRUE(logged("PackageArchive: cannot open"));

    std::string bytes = qxtest::buildZip({file("assets/good.txt", "good"), file("assets/bad.txt", "bad")});
    // The central directory's checksum of bad.txt: its entry starts "PK\1\2", the checksum 16 bytes in, the
    // name 46 bytes in.
    const std::string central("PK\x01\x02", 4);
    bool damaged = false;
    for (size_t at = bytes.find(central); at != std::string::npos; at = bytes.find(central, at + 4)) {
        if (bytes.compare(at + 46, 14, "assets/bad.txt") != 0) continue;
        bytes[at + 16] = static_cast<char>(bytes[at + 16] ^ 0x5a);
        damaged = true;
    }
    ASSERT_TRUE(damaged);
    std::ofstream(apk, std::ios::binary) << bytes;
    ASSERT_TRUE(files->setPackageArchive(apk, "assets/"));
    EXPECT_EQ(files->getStringFromFile("good.txt"), "good");
    EXPECT_TRUE(files->getFileData("bad.txt").empty());
    EXPECT_TRUE(logged("does not read whole"));
}

// The manifest and its index are read from the archive: a listed picture the archive lacks is a
// placeholder of the listed size, found along the search paths as on the disk. Once through the index,
// once through the manifest itself.
TEST_F(PackageArchiveTest, TheManifestAndItsIndexComeFromTheArchive) {
    const std::string manifest = R"({"images": {"Images/Big/listed.png": [30, 12]}})";
    const std::string index =
        "qx-manifest-index 1 " + std::to_string(manifest.size()) + " 1\nImages/Big/listed.png\t30\t12\n";
    for (const bool withIndex : {true, false}) {
        SCOPED_TRACE(withIndex ? "index" : "manifest");
        std::vector<ZipEntry> entries = {file("assets/manifest.json", manifest), file("assets/Images/Big/x.png", "x")};
        if (withIndex) entries.push_back(file("assets/manifest.index", index));
        usePackage(entries);
        files->setSearchPaths({"Images/Big"});
        files->setPlaceholderMode(true);
        EXPECT_TRUE(files->isFileExist("listed.png"));
        EXPECT_EQ(files->fullPathForFilename("listed.png"), root + "Images/Big/listed.png");
        qx::Image* image = new qx::Image();
        ASSERT_TRUE(image->initWithImageFile("listed.png"));
        EXPECT_TRUE(image->isPlaceholder());
        EXPECT_EQ(image->getWidth(), 30);
        EXPECT_EQ(image->getHeight(), 12);
        image->release();
        EXPECT_FALSE(files->isFileExist("unlisted.png"));
        EXPECT_FALSE(logged("ManifestIndex:"));
    }
}

// The decode workers read the pictures from the archive at once with the game thread: every picture
// arrives whole, at its own size.
TEST_F(PackageArchiveTest, DecodeWorkersReadPicturesFromTheArchive) {
    constexpr int kPictures = 24;
    std::vector<ZipEntry> entries;
    for (int i = 0; i < kPictures; ++i) {
        entries.push_back(file("assets/Images/p" + std::to_string(i) + ".png", pngBytes(8 + i, 40 - i)));
    }
    usePackage(entries);
    runScene();
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    std::vector<int> widths(kPictures, 0), heights(kPictures, 0);
    for (int i = 0; i < kPictures; ++i) {
        cache->addImageAsync("Images/p" + std::to_string(i) + ".png", [&widths, &heights, i](qx::Texture2D* texture) {
            if (!texture) return;
            widths[i] = texture->getPixelsWide();
            heights[i] = texture->getPixelsHigh();
        });
    }
    // The game thread reads from the same archive meanwhile.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(files->getFileSize("Images/p" + std::to_string(i % kPictures) + ".png") > 0, true);
    cache->waitForAsyncLoads();
    advance();
    for (int i = 0; i < kPictures; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(widths[i], 8 + i);
        EXPECT_EQ(heights[i], 40 - i);
    }
}

}  // namespace
