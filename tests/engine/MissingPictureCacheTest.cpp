// Pictures found missing are remembered by the texture cache, so that an animation's frames or a machine's
// symbols asked for every spin cost no search and no failed load again; what is remembered must give way as
// soon as the picture can exist: a change of the manifest or of the search paths for a package name, the
// file itself for a download's absolute path.

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "renderer/TextureCache.h"
#include "support/EngineTest.h"

namespace {

void writePng(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

class MissingPictureCacheTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = files->getPackageRoot();
        _savedSearchPaths = files->getSearchPaths();
        root = writablePath() + "package/";
        writeFile("package/manifest.json", R"({"images": {}})");
        files->setPackageRoot(root);
        files->setSearchPaths({"Images/Big"});
        files->setPlaceholderMode(true);
        cache->removeAllTextures();
        manifest->clearMissingImages();
    }
    void TearDown() override {
        cache->removeAllTextures();
        manifest->removeAddedImages();
        manifest->reload();
        manifest->clearMissingImages();
        files->setPlaceholderMode(false);
        files->setPackageRoot(_savedRoot);
        files->setSearchPaths(_savedSearchPaths);
        EngineTest::TearDown();
    }

    qx::FileUtils* files = qx::FileUtils::getInstance();
    qx::PackageManifest* manifest = qx::PackageManifest::getInstance();
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    std::string root;

private:
    std::string _savedRoot;
    std::vector<std::string> _savedSearchPaths;
};

TEST_F(MissingPictureCacheTest, APackageNameStaysMissingUntilTheManifestOrTheSearchPathsChange) {
    // Asking first is quiet: no log line, nothing recorded as art the manifest forgot.
    EXPECT_FALSE(cache->hasPicture("glow.png"));
    EXPECT_FALSE(logged("glow.png"));
    EXPECT_TRUE(manifest->missingImages().empty());
    EXPECT_EQ(cache->addImage("glow.png"), nullptr);
    EXPECT_EQ(cache->addImage("glow.png"), nullptr);
    EXPECT_EQ(logCount("TextureCache::addImage - cannot load \"glow.png\""), 1u);

    // Listed now: a placeholder until its file comes.
    manifest->addImage("Images/Big/glow.png", 8, 6);
    EXPECT_TRUE(cache->hasPicture("glow.png"));
    ASSERT_NE(cache->addImage("glow.png"), nullptr);

    // A file put into the package under a name already found missing shows once the paths are set again.
    EXPECT_FALSE(cache->hasPicture("spark.png"));
    EXPECT_EQ(cache->addImage("spark.png"), nullptr);
    writePng(root + "Images/Big/spark.png");
    EXPECT_FALSE(cache->hasPicture("spark.png"));
    files->setSearchPaths({"Images/Big"});
    EXPECT_TRUE(cache->hasPicture("spark.png"));
    EXPECT_NE(cache->addImage("spark.png"), nullptr);
}

TEST_F(MissingPictureCacheTest, ADownloadedPictureShowsAsSoonAsItsFileIsThere) {
    const std::string download = writablePath() + "themeAssets/retro/banner.png";
    EXPECT_FALSE(cache->hasPicture(download));
    EXPECT_EQ(cache->addImage(download), nullptr);
    writePng(download);
    EXPECT_TRUE(cache->hasPicture(download));
    EXPECT_NE(cache->addImage(download), nullptr);
}

}  // namespace
