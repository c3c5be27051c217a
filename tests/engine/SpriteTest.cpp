#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/Director.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "data/Array.h"
#include "menus/MenuItemImage.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/ScreenCapture.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteBatchNode.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "support/EngineTest.h"

namespace {

using qx::Color4B;
using qx::Rect;
using qx::Size;
using qx::Vec2;

// A PNG of one colour (straight RGBA) written with Cairo, as an image editor would save it.
void writePng(const std::string& path, int width, int height, Color4B color) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

void expectNear(const Color4B& got, const Color4B& want, int tolerance = 2) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

// The caches are process-wide; every test starts without what earlier tests left in them.
class SpriteTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clearCaches();
    }
    void TearDown() override {
        clearCaches();
        EngineTest::TearDown();
    }
    static void clearCaches() {
        qx::TextureCache::getInstance()->waitForAsyncLoads();
        qx::Director::getInstance()->getScheduler()->drainGameThreadQueue();
        qx::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qx::TextureCache::getInstance()->removeAllTextures();
        qx::PackageManifest::getInstance()->removeAddedImages();
        qx::PackageManifest::getInstance()->reload();
        qx::PackageManifest::getInstance()->clearMissingImages();
        qx::FileUtils::getInstance()->setPlaceholderMode(false);
    }

    std::string png(const std::string& name, int w, int h, Color4B color = Color4B(200, 40, 10, 255)) {
        std::string path = writablePath() + name;
        writePng(path, w, h, color);
        return path;
    }

    qx::TextureCache* cache = qx::TextureCache::getInstance();
    qx::SpriteFrameCache* frames = qx::SpriteFrameCache::getInstance();
};

// ---- pictures and files ------------------------------------------------------------------------

TEST_F(SpriteTest, MissingOrUndecodablePicturesGiveNothing) {
    writeFile("broken.png", "this is not a picture");
    writeFile("folder/keep", "x");
    const std::vector<std::string> names = {"no_such_picture.png", writablePath() + "no_such_picture.png",
                                            writablePath() + "broken.png", writablePath() + "folder", ""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(qx::Sprite::create(name), nullptr);
        EXPECT_EQ(qx::Sprite::create(name, Rect(0, 0, 4, 4)), nullptr);
        EXPECT_EQ(cache->addImage(name), nullptr);
        EXPECT_EQ(qx::SpriteFrame::create(name, Rect(0, 0, 4, 4)), nullptr);
        EXPECT_EQ(qx::SpriteBatchNode::create(name), nullptr);
    }
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(qx::Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(qx::Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, AMissingPictureAskedForEveryFrameIsLoggedOncePerName) {
    // An animation whose frames are not on the device looks each of them up again every frame.
    for (int frame = 0; frame < 5; ++frame) {
        for (const char* name : {"glow_1.png", "glow_2.png"}) {
            EXPECT_EQ(frames->spriteFrameByName(name), nullptr);
            EXPECT_EQ(qx::Sprite::create(name), nullptr);
        }
    }
    for (const char* name : {"glow_1.png", "glow_2.png"}) {
        SCOPED_TRACE(name);
        const std::string quoted = std::string("\"") + name + "\"";
        EXPECT_EQ(logCount("Image: no picture " + quoted), 1u);
        EXPECT_EQ(logCount("TextureCache::addImage - cannot load " + quoted), 1u);
        EXPECT_EQ(logCount("SpriteFrameCache: no sprite frame " + quoted), 1u);
    }
    EXPECT_EQ(qx::PackageManifest::getInstance()->missingImages(),
              (std::vector<std::string>{"glow_1.png", "glow_2.png"}));

    // Emptied caches may be refilled from a new package: a picture still missing then is reported again.
    clearCaches();
    EXPECT_EQ(qx::Sprite::create("glow_1.png"), nullptr);
    EXPECT_EQ(logCount("TextureCache::addImage - cannot load \"glow_1.png\""), 2u);
}

TEST_F(SpriteTest, SpriteFromPngHasThePictureSizeInPoints) {
    const std::string path = png("Pictures/bar.png", 40, 20, Color4B(10, 200, 30, 128));
    qx::Sprite* sprite = qx::Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 40, 20));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    qx::Texture2D* texture = sprite->getTexture();
    EXPECT_EQ(texture->getPixelsWide(), 40);
    EXPECT_EQ(texture->getPixelsHigh(), 20);
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getName(), path);
    // Straight alpha survives the premultiplied storage.
    expectNear(texture->getImage()->getPixel(3, 3), Color4B(10, 200, 30, 128));
    // A package-style name resolved through the search paths lands on the same texture.
    qx::FileUtils::getInstance()->setSearchPaths({writablePath() + "Pictures"});
    EXPECT_EQ(cache->addImage("bar.png"), texture);

    qx::Director::getInstance()->setContentScaleFactor(2.f);
    EXPECT_EQ(texture->getContentSize(), Size(20, 10));
    EXPECT_EQ(qx::Sprite::createWithTexture(texture)->getContentSize(), Size(20, 10));
}

TEST_F(SpriteTest, ImagesDecodeByContentAndSaveAsPngOrJpeg) {
    // A semi-transparent 3x2 picture with distinct pixels, rows top to bottom.
    std::vector<uint8_t> rgba = {255, 0,  0,  255, 0,   255, 0,   128, 0, 0, 255, 0,
                                 10,  20, 30, 255, 255, 255, 255, 64,  0, 0, 0,   255};
    qx::RefPtr<qx::Image> image(qx::Image::create());
    ASSERT_TRUE(image->initWithRawData(rgba.data(), 3, 2));
    std::vector<uint8_t> readBack = rgba;
    readBack[10] = 0;  // premultiplied storage keeps no colour where alpha is 0
    EXPECT_EQ(image->getRGBAData(), readBack);

    const std::string pngPath = writablePath() + "saved.png";
    ASSERT_TRUE(image->saveToFile(pngPath));
    qx::RefPtr<qx::Image> back(qx::Image::create());
    ASSERT_TRUE(back->initWithImageFile(pngPath));
    EXPECT_EQ(back->getSourceFormat(), qx::Image::Format::PNG);
    ASSERT_EQ(back->getWidth(), 3);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        if (rgba[i * 4 + 3] == 0) continue;  // colour of a fully transparent pixel is not kept
        expectNear(back->getPixel(i % 3, i / 3),
                   Color4B(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]));
    }

    // JPEG: by content even under a misleading name; no alpha, so the opaque pixels are compared.
    const std::string jpgPath = writablePath() + "saved.jpg";
    qx::RefPtr<qx::Image> big(qx::Image::create());
    std::vector<uint8_t> flat(16 * 16 * 4);
    for (size_t i = 0; i < flat.size(); i += 4) {
        flat[i] = 40;
        flat[i + 1] = 120;
        flat[i + 2] = 220;
        flat[i + 3] = 255;
    }
    ASSERT_TRUE(big->initWithRawData(flat.data(), 16, 16));
    ASSERT_TRUE(big->saveToFile(jpgPath));
    std::filesystem::rename(jpgPath, writablePath() + "looks_like.png");
    qx::Texture2D* jpegTexture = cache->addImage(writablePath() + "looks_like.png");
    ASSERT_NE(jpegTexture, nullptr);
    EXPECT_EQ(jpegTexture->getImage()->getSourceFormat(), qx::Image::Format::JPEG);
    expectNear(jpegTexture->getImage()->getPixel(8, 8), Color4B(40, 120, 220, 255), 6);

    std::vector<uint8_t> bytes = qx::FileUtils::getInstance()->getFileData(pngPath);
    qx::RefPtr<qx::Image> probe(qx::Image::create());
    EXPECT_FALSE(probe->initWithImageData(bytes.data(), bytes.size(), qx::Image::Format::TIFF));
    EXPECT_FALSE(probe->initWithImageData(bytes.data(), bytes.size(), qx::Image::Format::JPEG));
    EXPECT_TRUE(probe->initWithImageData(bytes.data(), bytes.size(), qx::Image::Format::PNG));
    std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
    EXPECT_FALSE(probe->initWithImageData(tiff.data(), tiff.size()));
    // A truncated PNG fails instead of giving half a picture.
    EXPECT_FALSE(probe->initWithImageData(bytes.data(), bytes.size() / 2));
}

// PNGs without alpha (RGB, as several hundred pictures of the package are) read as opaque ARGB32 with their
// colours exact, the unused byte of each stored pixel ignored, decoded on the texture cache's worker while the
// game thread draws every frame. Under ThreadSanitizer this runs the worker's decoding beside the game thread's
// drawing, where cairo objects passed between the two through cairo's pools of freed objects showed as races
// when the worker still painted such a picture into its ARGB32 copy.
TEST_F(SpriteTest, RgbPngsWithoutAlphaDecodedOnTheWorkerReadOpaqueWithTheirExactColours) {
    constexpr int kPictures = 24;
    // Big enough that the worker is still decoding while the game thread draws.
    const int w = 256;
    const int h = 96;
    std::vector<std::string> paths;
    for (int i = 0; i < kPictures; ++i) {
        cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        ASSERT_EQ(cairo_surface_status(rgb), CAIRO_STATUS_SUCCESS);
        cairo_surface_flush(rgb);
        uint8_t* data = cairo_image_surface_get_data(rgb);
        const int stride = cairo_image_surface_get_stride(rgb);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
            // A junk top byte, which an RGB24 pixel does not use.
            for (int x = 0; x < w; ++x) row[x] = 0x5A000000u | (uint32_t(x) << 16) | (uint32_t(2 * y) << 8) | i;
        }
        cairo_surface_mark_dirty(rgb);
        paths.push_back(writablePath() + "opaque" + std::to_string(i) + ".png");
        ASSERT_EQ(cairo_surface_write_to_png(rgb, paths.back().c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(rgb);
    }
    std::ifstream file(paths.front(), std::ios::binary);
    std::vector<char> header(26);
    ASSERT_TRUE(file.read(header.data(), header.size()));
    ASSERT_EQ(header[25], 2) << "not an RGB PNG without alpha";

    qx::TextureCache* cache = qx::TextureCache::getInstance();
    std::vector<qx::Texture2D*> decoded(kPictures, nullptr);
    int arrived = 0;
    for (int i = 0; i < kPictures; ++i) {
        cache->addImageAsync(paths[i], [&decoded, &arrived, i](qx::Texture2D* texture) {
            decoded[i] = texture;
            ++arrived;
        });
    }
    std::vector<uint8_t> red = {255, 0, 0, 255};
    qx::RefPtr<qx::Image> dot(qx::Image::create());
    ASSERT_TRUE(dot->initWithRawData(red.data(), 1, 1));
    qx::RefPtr<qx::Sprite> drawn(qx::Sprite::createWithTexture(cache->addUIImage(dot.get(), "dot")));
    ASSERT_NE(drawn.get(), nullptr);
    drawn->setScale(4.f);
    drawn->setPosition(2.f, 2.f);
    // The game thread draws while the worker decodes; the bound is only reached if the worker hangs.
    for (int frame = 0; frame < 100000 && arrived < kPictures; ++frame) {
        runFrames(1);
        ASSERT_NE(qx::ScreenCapture::captureNode(drawn.get(), Size(4, 4)), nullptr);
    }
    cache->waitForAsyncLoads();
    runFrames(1);
    ASSERT_EQ(arrived, kPictures);
    for (int i = 0; i < kPictures; ++i) {
        ASSERT_NE(decoded[i], nullptr) << paths[i];
        const qx::Image* image = decoded[i]->getImage();
        ASSERT_EQ(cairo_image_surface_get_format(image->getSurface()), CAIRO_FORMAT_ARGB32);
        for (int y = 0; y < h; y += 5) {
            for (int x = 0; x < w; x += 17) {
                EXPECT_EQ(image->getPixel(x, y), Color4B(x, 2 * y, i, 255)) << i << ": " << x << "," << y;
            }
        }
    }
    // And drawn by the game thread as they are.
    qx::Sprite* sprite = qx::Sprite::createWithTexture(decoded.back());
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(w / 2.f, h / 2.f);
    qx::Image* shot = qx::ScreenCapture::captureNode(sprite, Size(w, h));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPixel(70, h / 2), Color4B(70, h, kPictures - 1, 255));
}

// The app's close stops the decoder: what it was given is still decoded and handed over in the next frame, and a
// request after it starts a new worker.
TEST_F(SpriteTest, StoppingTheDecoderFinishesItsRequestsAndALaterRequestStartsItAgain) {
    std::vector<uint8_t> green = {0, 255, 0, 255};
    qx::RefPtr<qx::Image> dot(qx::Image::create());
    ASSERT_TRUE(dot->initWithRawData(green.data(), 1, 1));
    const std::string first = writablePath() + "first.png";
    const std::string second = writablePath() + "second.png";
    ASSERT_TRUE(dot->saveToFile(first));
    ASSERT_TRUE(dot->saveToFile(second));
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    qx::Texture2D* firstTexture = nullptr;
    qx::Texture2D* secondTexture = nullptr;
    cache->addImageAsync(first, [&firstTexture](qx::Texture2D* texture) { firstTexture = texture; });
    cache->shutdownWorkers();
    runFrames(1);
    ASSERT_NE(firstTexture, nullptr);
    EXPECT_EQ(firstTexture->getImage()->getPixel(0, 0), Color4B(0, 255, 0, 255));

    cache->addImageAsync(second, [&secondTexture](qx::Texture2D* texture) { secondTexture = texture; });
    cache->waitForAsyncLoads();
    runFrames(1);
    EXPECT_NE(secondTexture, nullptr);
    cache->shutdownWorkers();
    cache->shutdownWorkers();  // no worker: returns at once
}

// ---- placeholders ------------------------------------------------------------------------------

TEST_F(SpriteTest, PlaceholderModeMakesListedPicturesExist) {
    // A package of the test's own, whose manifest lists a picture that has no file yet.
    const std::string root = writablePath() + "package/";
    writeFile("package/manifest.json",
              R"({"images": {"Images/Big/chest-hd.png": [300, 120], "Images/Big/bad.png": [0, 5],
                             "Images/Big/worse.png": "big"}})");
    qx::FileUtils* files = qx::FileUtils::getInstance();
    files->setPackageRoot(root);
    files->setSearchPaths({"Images/Big", "Fonts/Big"});

    EXPECT_FALSE(files->isFileExist("chest-hd.png"));
    EXPECT_EQ(qx::Sprite::create("chest-hd.png"), nullptr);

    files->setPlaceholderMode(true);
    EXPECT_TRUE(files->isFileExist("chest-hd.png"));
    EXPECT_TRUE(files->isFileExist(root + "Images/Big/chest-hd.png"));
    EXPECT_EQ(files->fullPathForFilename("chest-hd.png"), root + "Images/Big/chest-hd.png");
    EXPECT_FALSE(files->isFileExist("bad.png"));
    EXPECT_FALSE(files->isFileExist("worse.png"));
    EXPECT_TRUE(logged("\"Images/Big/bad.png\""));
    EXPECT_FALSE(files->isDirectoryExist("chest-hd.png"));
    EXPECT_FALSE(files->isFileExist("unlisted.png"));

    qx::Sprite* sprite = qx::Sprite::create("chest-hd.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(300, 120));
    qx::Texture2D* texture = sprite->getTexture();
    EXPECT_TRUE(texture->isPlaceholder());
    EXPECT_EQ(texture->getImage()->getSurface(), nullptr);
    EXPECT_FALSE(texture->getImage()->saveToFile(writablePath() + "out.png"));

    // Names added at run time count too.
    qx::PackageManifest::getInstance()->addImage("Images/Big/added.png", 8, 9);
    ASSERT_NE(qx::Sprite::create("added.png"), nullptr);
    EXPECT_EQ(qx::Sprite::create("added.png")->getContentSize(), Size(8, 9));

    // The real picture replaces the placeholder in the same texture once its file is there.
    writePng(root + "Images/Big/chest-hd.png", 30, 12, Color4B(1, 2, 3, 255));
    EXPECT_EQ(cache->addImage("chest-hd.png"), texture);
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getPixelsWide(), 30);

    // Switched off, a listed picture without a file is missing again.
    files->setPlaceholderMode(false);
    EXPECT_EQ(qx::Sprite::create("added.png"), nullptr);
}

TEST_F(SpriteTest, PicturesNeitherInThePackageNorListedAreRecordedByTheirAskedName) {
    const std::string root = writablePath() + "package/";
    writeFile("package/manifest.json", R"({"images": {"Images/Big/chest-hd.png": [300, 120]}})");
    qx::FileUtils* files = qx::FileUtils::getInstance();
    files->setPackageRoot(root);
    files->setSearchPaths({"Images/Big", "Fonts/Big"});
    files->setPlaceholderMode(true);
    writePng(root + "Images/Big/real-hd.png", 4, 4, Color4B(9, 9, 9, 255));
    qx::PackageManifest* manifest = qx::PackageManifest::getInstance();

    EXPECT_NE(qx::Sprite::create("chest-hd.png"), nullptr);  // listed
    EXPECT_NE(qx::Sprite::create("real-hd.png"), nullptr);   // in the package
    EXPECT_EQ(qx::Sprite::create("Others/Box/lid-hd.png"), nullptr);
    EXPECT_EQ(cache->addImage("Others/Box/lid-hd.png"), nullptr);  // once, however often asked
    EXPECT_EQ(qx::MenuItemImage::create("Others/Box/button-hd.png", "Others/Box/button-hd.png"), nullptr);
    EXPECT_EQ(qx::Sprite::create(root + "Images/Big/gone-hd.png"), nullptr);  // below the package root
    // A download that has not come is the downloads' business, not the package's.
    EXPECT_EQ(qx::Sprite::create(writablePath() + "banner_retro.png"), nullptr);
    int answers = 0;
    cache->addImageAsync("Others/Box/later-hd.png", [&answers](qx::Texture2D* texture) {
        EXPECT_EQ(texture, nullptr);
        ++answers;
    });
    cache->waitForAsyncLoads();
    advance();
    EXPECT_EQ(answers, 1);

    const std::vector<std::string> expected = {root + "Images/Big/gone-hd.png", "Others/Box/button-hd.png",
                                               "Others/Box/later-hd.png", "Others/Box/lid-hd.png"};
    EXPECT_EQ(manifest->missingImages(), expected);
    manifest->clearMissingImages();
    EXPECT_TRUE(manifest->missingImages().empty());
}

TEST_F(SpriteTest, ThePackageManifestIsValid) {
    // The repository's own package: a typo there would turn a screen's pictures into missing files.
    std::ifstream in(qxtest::packageDir() + "/manifest.json");
    ASSERT_TRUE(in.good());
    std::vector<std::string> names = qx::PackageManifest::getInstance()->imageNames();
    EXPECT_FALSE(names.empty());
    EXPECT_FALSE(logged("PackageManifest"));
    for (const std::string& name : names) {
        int w = 0, h = 0;
        EXPECT_TRUE(qx::PackageManifest::getInstance()->findImage(name, &w, &h)) << name;
        EXPECT_EQ(name.rfind("Images/", 0), 0u) << name << " is not under Images/";
    }
    EXPECT_FALSE(qx::PackageManifest::getInstance()->loadFromString("[1, 2]"));
    EXPECT_TRUE(logged("PackageManifest"));
}

// ---- texture cache -----------------------------------------------------------------------------

TEST_F(SpriteTest, TextureCacheReloadsAFileRewrittenUnderTheSameName) {
    const std::string path = png("banner.png", 10, 10, Color4B(255, 0, 0, 255));
    qx::Texture2D* texture = cache->addImage(path);
    ASSERT_NE(texture, nullptr);
    qx::Image* first = texture->getImage();
    EXPECT_EQ(cache->addImage(path), texture);
    EXPECT_EQ(texture->getImage(), first) << "an unchanged file is not read again";

    // Downloads rewrite the file in place (atomic replace), then make a sprite at once.
    const std::string temp = writablePath() + "download.tmp";
    writePng(temp, 24, 6, Color4B(0, 0, 255, 255));
    std::filesystem::rename(temp, path);
    qx::Sprite* sprite = qx::Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), texture);
    EXPECT_EQ(sprite->getContentSize(), Size(24, 6));
    expectNear(texture->getImage()->getPixel(1, 1), Color4B(0, 0, 255, 255));

    // Plain truncate-and-write with the same size: the modification time tells.
    writePng(path, 24, 6, Color4B(0, 255, 0, 255));
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
    clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_sec += 5;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(cache->addImage(path), texture);
    expectNear(texture->getImage()->getPixel(1, 1), Color4B(0, 255, 0, 255));

    // Gone: the cache forgets it; sprites keep what they show.
    std::filesystem::remove(path);
    EXPECT_EQ(cache->addImage(path), nullptr);
    EXPECT_EQ(cache->textureForKey(path), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 24);
}

// The package root of one test, in a new temporary folder, while it lives; then the textures read from it
// forgotten, the root before it put back and the folder removed.
class TemporaryPackage {
public:
    TemporaryPackage() : _savedRoot(qx::FileUtils::getInstance()->getPackageRoot()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qx-package-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        _root = pattern + "/";
        qx::FileUtils::getInstance()->setPackageRoot(_root);
    }
    ~TemporaryPackage() {
        if (_root.empty()) return;
        qx::TextureCache::getInstance()->removeAllTextures();
        qx::FileUtils::getInstance()->setPackageRoot(_savedRoot);
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    TemporaryPackage(const TemporaryPackage&) = delete;
    TemporaryPackage& operator=(const TemporaryPackage&) = delete;
    // Empty when no folder could be made.
    const std::string& root() const { return _root; }

private:
    std::string _savedRoot;
    std::string _root;
};

// The package is read-only while the game runs: a picture read from it is taken again without a look at
// its file (a level-up asks for dozens), so what happens to the file afterwards does not reach the cache.
// The same name under the writable folder is stamped at each lookup (above).
TEST_F(SpriteTest, TextureCacheTakesAPackagePictureAgainWithoutLookingAtItsFile) {
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const TemporaryPackage package;
    ASSERT_FALSE(package.root().empty());
    const std::string& root = package.root();
    writePng(root + "Images/level.png", 10, 10, Color4B(255, 0, 0, 255));
    writePng(root + "Images/gone.png", 8, 8, Color4B(255, 0, 0, 255));
    EXPECT_TRUE(files->isPackageFile(root + "Images/level.png"));
    EXPECT_FALSE(files->isPackageFile(root + "Images/../../elsewhere.png"));
    EXPECT_FALSE(files->isPackageFile(writablePath() + "level.png"));

    qx::Texture2D* texture = cache->addImage("Images/level.png");
    ASSERT_NE(texture, nullptr);
    qx::Texture2D* gone = cache->addImage("Images/gone.png");
    ASSERT_NE(gone, nullptr);
    writePng(root + "Images/level.png", 24, 6, Color4B(0, 0, 255, 255));
    std::filesystem::remove(root + "Images/gone.png");
    EXPECT_EQ(cache->addImage("Images/level.png"), texture);
    EXPECT_EQ(texture->getPixelsWide(), 10) << "the file was not looked at again";
    EXPECT_EQ(cache->loadedImage("Images/level.png"), texture);
    EXPECT_EQ(cache->addImage("Images/gone.png"), gone);
}

// A kept lookup of a package picture answers what loadedImage answers, marking the picture as used, until the
// cache or the file utilities' resolutions change; then it answers nothing and the caller asks by name again.
// Pictures outside the package (stamped at every lookup) are never kept.
TEST_F(SpriteTest, AKeptPictureLookupStandsUntilTheCacheOrTheResolutionsChange) {
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const TemporaryPackage package;
    ASSERT_FALSE(package.root().empty());
    const std::string& root = package.root();
    writePng(root + "Images/kept.png", 10, 10, Color4B(255, 0, 0, 255));
    writePng(root + "Images/other.png", 4, 4, Color4B(0, 255, 0, 255));
    const std::string outside = png("outside.png", 6, 6);

    // Held while a case runs, unless the case lets it go (the cache alone then holds the picture).
    qx::RefPtr<qx::Texture2D> first;
    const size_t savedLimit = cache->getByteLimit();
    struct Case {
        const char* change;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"its texture taken out", [&] { cache->removeTextureForKey("Images/kept.png"); }},
        {"another picture put in", [&] { cache->addImage("Images/other.png"); }},
        {"every texture taken out", [&] { cache->removeAllTextures(); }},
        {"a name found missing", [&] { cache->addImage("Images/none.png"); }},
        {"a name found absent", [&] { EXPECT_FALSE(cache->hasPicture("Images/absent.png")); }},
        {"the unused textures taken out",
         [&] {
             first.reset();
             cache->removeUnusedTextures();
         }},
        {"dropped by the bound on bytes",
         [&] {
             first.reset();
             cache->setByteLimit(1);
             EXPECT_GT(cache->trimToByteLimit(), 0u);
             cache->setByteLimit(savedLimit);
         }},
        {"every picture read again after a lost context", [&] { cache->reloadAllTextures(); }},
        {"the search paths changed", [&] { files->setSearchPaths(files->getSearchPaths()); }},
        {"the resolutions forgotten", [&] { files->purgeCachedEntries(); }},
        {"the package manifest reloaded", [&] { qx::PackageManifest::getInstance()->reload(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        first = cache->addImage("Images/kept.png");
        ASSERT_NE(first.get(), nullptr);
        cache->removeTextureForKey("Images/other.png");
        qx::TextureCache::KeptImage kept;
        EXPECT_EQ(cache->loadedImage("Images/kept.png", kept), first.get());
        EXPECT_EQ(cache->keptImage(kept), first.get());
        EXPECT_EQ(cache->keptImage(kept), cache->loadedImage("Images/kept.png"));
        c.make();
        EXPECT_EQ(cache->keptImage(kept), nullptr);
        // Asked by name again: the picture the cache holds now (a new texture once the old one was taken out).
        qx::Texture2D* now = cache->addImage("Images/kept.png");
        EXPECT_EQ(cache->loadedImage("Images/kept.png", kept), now);
        EXPECT_EQ(cache->keptImage(kept), now);
    }

    qx::TextureCache::KeptImage kept;
    ASSERT_NE(cache->addImage(outside), nullptr);
    EXPECT_EQ(cache->loadedImage(outside, kept), cache->addImage(outside));
    EXPECT_EQ(cache->keptImage(kept), nullptr) << "a file outside the package can change under its name";
}

TEST_F(SpriteTest, TextureCacheKeysRemovalAndReload) {
    const std::string a = png("a.png", 4, 4);
    const std::string b = png("b.png", 6, 6);
    qx::Texture2D* ta = cache->addImage(a);
    qx::Texture2D* tb = cache->addImage(b);
    ASSERT_TRUE(ta && tb);
    qx::RefPtr<qx::Sprite> holder(qx::Sprite::createWithTexture(tb));

    qx::RefPtr<qx::Image> made(qx::Image::create());
    ASSERT_TRUE(made->initWithSize(5, 3));
    qx::Texture2D* ui = cache->addUIImage(made.get(), "special_event_icon_42");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->getName(), "special_event_icon_42");
    qx::RefPtr<qx::Image> other(qx::Image::create());
    ASSERT_TRUE(other->initWithSize(9, 9));
    EXPECT_EQ(cache->addUIImage(other.get(), "special_event_icon_42"), ui) << "an existing key keeps its texture";
    EXPECT_EQ(ui->getPixelsWide(), 5);
    EXPECT_EQ(cache->textureForKey("special_event_icon_42"), ui);
    EXPECT_EQ(cache->textureForKey(a), ta);
    EXPECT_EQ(cache->textureForKey("never_added"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 3u);

    // A lost context: files are read again, pictures made in memory keep theirs.
    qx::Image* before = ta->getImage();
    cache->reloadAllTextures();
    EXPECT_NE(ta->getImage(), before);
    EXPECT_EQ(ta->getPixelsWide(), 4);
    EXPECT_EQ(ui->getImage(), made.get());

    // Unused: only the cache holds a and the UI texture; the sprite holds b.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->textureForKey(b), tb);
    cache->removeTextureForKey(b);
    EXPECT_EQ(cache->textureForKey(b), nullptr);
    EXPECT_EQ(holder->getTexture(), tb);
    qx::Texture2D* again = cache->addImage(b);
    EXPECT_NE(again, nullptr);
    cache->removeTexture(again);
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

// Records the callback of an asynchronous load.
class LoadListener : public qx::Ref {
public:
    void onLoaded(qx::Ref* object) {
        ++calls;
        texture = dynamic_cast<qx::Texture2D*>(object);
        thread = std::this_thread::get_id();
    }
    int calls = 0;
    qx::Texture2D* texture = nullptr;
    std::thread::id thread;
};

TEST_F(SpriteTest, AsyncLoadAnswersOnTheGameThreadInALaterFrame) {
    runScene();
    const std::string path = png("chapter_1.png", 16, 8);
    qx::RefPtr<LoadListener> listener(new LoadListener());
    listener->release();  // the RefPtr keeps the one reference
    const unsigned int refs = listener->getReferenceCount();

    advance();
    cache->addImageAsync(path, listener.get(), callfuncO_selector(LoadListener::onLoaded));
    cache->addImageAsync(writablePath() + "missing.png", listener.get(), callfuncO_selector(LoadListener::onLoaded));
    EXPECT_EQ(listener->getReferenceCount(), refs + 2) << "the target is kept until its callback";
    cache->waitForAsyncLoads();
    EXPECT_EQ(listener->calls, 0) << "decoded, but the answer waits for the game thread's next frame";

    advance();
    EXPECT_EQ(listener->calls, 2);
    EXPECT_EQ(listener->thread, std::this_thread::get_id());
    EXPECT_EQ(listener->texture, nullptr) << "the missing file answers last, with nothing";
    EXPECT_TRUE(logged("missing.png"));
    EXPECT_EQ(listener->getReferenceCount(), refs);
    qx::Texture2D* texture = cache->textureForKey(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 16);

    // Cached already: still answered in a later frame, never inside the call.
    cache->addImageAsync(path, listener.get(), callfuncO_selector(LoadListener::onLoaded));
    EXPECT_EQ(listener->calls, 2);
    advance();
    EXPECT_EQ(listener->calls, 3);
    EXPECT_EQ(listener->texture, texture);
}

// Several workers decode at once, yet the answers come in the order asked: a large picture asked first
// still answers first. A picture asked for while a worker decodes it is the one texture the hand-over
// later finds.
TEST_F(SpriteTest, AsyncAnswersComeInTheOrderAskedAndOneTextureAPicture) {
    runScene();
    std::vector<std::string> paths{png("large.png", 3000, 3000)};
    for (int i = 0; i < 6; ++i) paths.push_back(png("small_" + std::to_string(i) + ".png", 4, 4));
    std::vector<std::string> answered;
    // Each answer is held, as the sprite that asked would hold it: a picture nobody holds may be let go at the
    // frame's end once the cache's pictures pass its limit.
    std::vector<qx::RefPtr<qx::Texture2D>> held;
    for (const std::string& path : paths) {
        cache->addImageAsync(path, [&answered, &held, path](qx::Texture2D* texture) {
            if (!texture) return;
            answered.push_back(path);
            held.emplace_back(texture);
        });
    }
    const std::string preloaded = png("preloaded.png", 2000, 1000);
    cache->preloadImages({preloaded});
    qx::Texture2D* asked = cache->addImage(preloaded);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->getPixelsWide(), 2000);
    cache->waitForAsyncLoads();
    advance();
    EXPECT_EQ(answered, paths);
    EXPECT_EQ(cache->loadedImage(preloaded), asked);
    EXPECT_EQ(cache->getTextureCount(), paths.size() + 1);
}

// A preload decodes on the worker and files the pictures in a later frame: the sprite made then finds its
// picture without decoding it; a name without a picture is skipped without a word.
TEST_F(SpriteTest, PreloadedPicturesAreCachedBeforeASpriteAsksForThem) {
    runScene();
    const std::string path = png("popup_bg.png", 24, 12);
    cache->preloadImages({path, writablePath() + "none.png", ""});
    cache->waitForAsyncLoads();
    EXPECT_EQ(cache->loadedImage(path), nullptr) << "filed on the game thread's next frame";
    advance();
    qx::Texture2D* loaded = cache->loadedImage(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPixelsWide(), 24);
    EXPECT_FALSE(logged("none.png"));

    qx::Sprite* sprite = qx::Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), loaded);
    const size_t count = cache->getTextureCount();
    cache->preloadImages({path});
    cache->waitForAsyncLoads();
    advance();
    EXPECT_EQ(cache->getTextureCount(), count);
    EXPECT_EQ(cache->loadedImage(path), loaded) << "a loaded picture is not decoded again";
}

// A picture built with before the workers were let finish what they were asked counts as decoded on the game
// thread, whether a worker had it in hand by then or not (the host's replay compares the count); once they
// finished, the sprite takes the worker's picture and the count stays.
TEST_F(SpriteTest, APreloadBuiltWithBeforeTheWorkersSettleCountsAsDecodedInPlace) {
    runScene();
    for (int round = 0; round < 20; ++round) {
        const std::string early = png("early_" + std::to_string(round) + ".png", 16, 8);
        const uint64_t before = cache->decodesInPlace();
        cache->preloadImages({early});
        ASSERT_NE(qx::Sprite::create(early), nullptr);
        EXPECT_EQ(cache->decodesInPlace(), before + 1) << "round " << round;
        cache->waitForAsyncLoads();
        advance();
    }
    const std::string settled = png("settled.png", 16, 8);
    cache->preloadImages({settled});
    cache->waitForAsyncLoads();
    const uint64_t before = cache->decodesInPlace();
    ASSERT_NE(qx::Sprite::create(settled), nullptr) << "taken from the worker before its hand-over";
    EXPECT_EQ(cache->decodesInPlace(), before);
}

// Only a file read on the game thread counts: a name that leads to no file reads nothing (a machine's paytable
// before its package is on the device); a file that will not decode was read.
TEST_F(SpriteTest, OnlyAFileReadOnTheGameThreadCountsAsDecodedInPlace) {
    runScene();
    const std::string absent = writablePath() + "absent.png";
    const std::string broken = writablePath() + "broken.png";
    std::ofstream(broken) << "not a picture";
    const uint64_t before = cache->decodesInPlace();
    EXPECT_EQ(cache->addImage(absent), nullptr);
    EXPECT_EQ(cache->decodesInPlace(), before);
    EXPECT_EQ(cache->addImage(broken), nullptr);
    EXPECT_EQ(cache->decodesInPlace(), before + 1);
    EXPECT_NE(cache->addImage(png("present.png", 16, 8)), nullptr);
    EXPECT_EQ(cache->decodesInPlace(), before + 2);
}
// ---- sprite frames -----------------------------------------------------------------------------

TEST_F(SpriteTest, FrameCacheReplacesAndLooksUpByName) {
    qx::Texture2D* texture = cache->addImage(png("sheet.png", 64, 32));
    ASSERT_NE(texture, nullptr);
    qx::SpriteFrame* first = qx::SpriteFrame::createWithTexture(texture, Rect(0, 0, 16, 16));
    qx::SpriteFrame* second = qx::SpriteFrame::createWithTexture(texture, Rect(16, 0, 16, 16));
    frames->addSpriteFrame(first, "coin_1");
    EXPECT_EQ(frames->spriteFrameByName("coin_1"), first);
    frames->addSpriteFrame(second, "coin_1");
    EXPECT_EQ(frames->spriteFrameByName("coin_1"), second);
    EXPECT_EQ(frames->getSpriteFrameCount(), 1u);

    EXPECT_EQ(frames->spriteFrameByName("coin_2"), nullptr);
    EXPECT_TRUE(logged("coin_2"));
    EXPECT_EQ(qx::Sprite::createWithSpriteFrameName("coin_2"), nullptr);
    qx::Sprite* sprite = qx::Sprite::createWithSpriteFrameName("coin_1");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTextureRect(), Rect(16, 0, 16, 16));
    EXPECT_TRUE(sprite->isFrameDisplayed(second));

    // Full paths and names unlike any file are plain names.
    frames->addSpriteFrame(first, writablePath() + "medal_shine_3.png");
    EXPECT_EQ(frames->spriteFrameByName(writablePath() + "medal_shine_3.png"), first);

    qx::RefPtr<qx::SpriteFrame> held(second);
    advance();  // drains the pool: the cache and `held` are the owners left
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->findSpriteFrame(writablePath() + "medal_shine_3.png"), nullptr);
    EXPECT_EQ(frames->findSpriteFrame("coin_1"), second);
    frames->removeSpriteFrameByName("coin_1");
    EXPECT_EQ(frames->findSpriteFrame("coin_1"), nullptr);
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

struct SheetCase {
    const char* label;
    int format;
    const char* frameEntry;  // the dictionary body of frame "gem.png"
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

TEST_F(SpriteTest, SpriteSheetsOfEveryFormat) {
    const std::vector<SheetCase> cases = {
        {"format 0", 0,
         "<key>x</key><integer>4</integer><key>y</key><integer>8</integer>"
         "<key>width</key><integer>20</integer><key>height</key><integer>10</integer>"
         "<key>offsetX</key><real>1.5</real><key>offsetY</key><real>-2</real>"
         "<key>originalWidth</key><integer>-24</integer><key>originalHeight</key><integer>14</integer>",
         Rect(4, 8, 20, 10), false, Vec2(1.5f, -2.f), Size(24, 14)},
        {"format 1", 1,
         "<key>frame</key><string>{{4,8},{20,10}}</string><key>offset</key><string>{1,-2}</string>"
         "<key>sourceSize</key><string>{24,14}</string>",
         Rect(4, 8, 20, 10), false, Vec2(1, -2), Size(24, 14)},
        {"format 2 rotated", 2,
         "<key>frame</key><string>{{4,8},{20,10}}</string><key>offset</key><string>{0,0}</string>"
         "<key>rotated</key><true/><key>sourceSize</key><string>{20,10}</string>",
         Rect(4, 8, 20, 10), true, Vec2(0, 0), Size(20, 10)},
        {"format 3", 3,
         "<key>aliases</key><array><string>gem_alias</string></array>"
         "<key>spriteOffset</key><string>{2,3}</string><key>spriteSize</key><string>{20,10}</string>"
         "<key>spriteSourceSize</key><string>{30,16}</string><key>textureRect</key><string>{{4,8},{20,10}}</string>"
         "<key>textureRotated</key><false/>",
         Rect(4, 8, 20, 10), false, Vec2(2, 3), Size(30, 16)},
    };
    png("Sheets/gems_pic.png", 64, 64);
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.label);
        frames->removeSpriteFrames();
        std::string plist =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
            "<key>gem.png</key><dict>" +
            std::string(c.frameEntry) +
            "</dict><key>broken.png</key><dict><key>frame</key><string>{1,2}</string></dict></dict>"
            "<key>metadata</key><dict><key>format</key><integer>" +
            std::to_string(c.format) +
            "</integer><key>textureFileName</key><string>gems_pic.png</string></dict></dict></plist>";
        writeFile("Sheets/gems.plist", plist);
        ASSERT_TRUE(frames->addSpriteFramesWithFile(writablePath() + "Sheets/gems.plist"));
        qx::SpriteFrame* frame = frames->findSpriteFrame("gem.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), c.rect);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_EQ(frame->getOffset(), c.offset);
        EXPECT_EQ(frame->getOriginalSize(), c.original);
        EXPECT_EQ(frame->getTexture()->getName(), writablePath() + "Sheets/gems_pic.png");
        if (c.format == 3) {
            EXPECT_EQ(frames->findSpriteFrame("gem_alias"), frame);
        }
        // Malformed entries are skipped (format 0 reads the missing numbers as 0 and keeps the frame).
        if (c.format != 0) {
            EXPECT_EQ(frames->findSpriteFrame("broken.png"), nullptr);
        }

        qx::Sprite* sprite = qx::Sprite::createWithSpriteFrameName("gem.png");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), c.original) << "a trimmed frame keeps its untrimmed size";
    }

    // Without metadata the picture is the sheet's name with ".png"; a sheet without its picture fails.
    writeFile("Sheets/gems_pic.plist",
              "<plist version=\"1.0\"><dict><key>frames</key><dict><key>a</key><dict><key>frame</key>"
              "<string>{{0,0},{2,2}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key>"
              "<string>{2,2}</string></dict></dict></dict></plist>");
    EXPECT_TRUE(frames->addSpriteFramesWithFile(writablePath() + "Sheets/gems_pic.plist"));
    EXPECT_NE(frames->findSpriteFrame("a"), nullptr);
    std::filesystem::copy_file(writablePath() + "Sheets/gems_pic.plist", writablePath() + "Sheets/lonely.plist");
    EXPECT_FALSE(frames->addSpriteFramesWithFile(writablePath() + "Sheets/lonely.plist"));
    EXPECT_FALSE(frames->addSpriteFramesWithFile(writablePath() + "Sheets/none.plist"));
    writeFile("Sheets/not_a_sheet.plist", "<plist version=\"1.0\"><dict/></plist>");
    EXPECT_FALSE(frames->addSpriteFramesWithFile(writablePath() + "Sheets/not_a_sheet.plist"));

    frames->removeSpriteFramesFromFile(writablePath() + "Sheets/gems_pic.plist");
    EXPECT_EQ(frames->findSpriteFrame("a"), nullptr);
}

// ---- sprite state ------------------------------------------------------------------------------

TEST_F(SpriteTest, TextureRectAndDisplayFrameDriveTheContentSize) {
    qx::Texture2D* texture = cache->addImage(png("bar.png", 100, 20));
    qx::Texture2D* other = cache->addImage(png("dice.png", 30, 30));
    ASSERT_TRUE(texture && other);
    qx::Sprite* sprite = qx::Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);

    sprite->setTextureRect(Rect(0, 0, 35, 20));  // a progress bar showing its left part
    EXPECT_EQ(sprite->getContentSize(), Size(35, 20));
    sprite->setTextureRect(Rect(0, 0, 40, 10), false, Size(50, 30));
    EXPECT_EQ(sprite->getContentSize(), Size(50, 30));
    // The rectangle may reach past the picture.
    sprite->setTextureRect(Rect(0, 0, 130, 25));
    EXPECT_EQ(sprite->getContentSize(), Size(130, 25));

    qx::SpriteFrame* face =
        qx::SpriteFrame::createWithTexture(other, Rect(10, 10, 10, 10), false, Vec2(1, 1), Size(12, 12));
    EXPECT_FALSE(sprite->isFrameDisplayed(face));
    sprite->setDisplayFrame(face);
    EXPECT_TRUE(sprite->isFrameDisplayed(face));
    EXPECT_EQ(sprite->getSpriteFrame(), face);
    EXPECT_EQ(sprite->getTexture(), other);
    EXPECT_EQ(sprite->getTextureRect(), Rect(10, 10, 10, 10));
    EXPECT_EQ(sprite->getContentSize(), Size(12, 12));

    // displayFrame describes what is shown; putting it back later restores the picture exactly.
    qx::RefPtr<qx::SpriteFrame> shown(sprite->displayFrame());
    sprite->setDisplayFrame(qx::SpriteFrame::createWithTexture(texture, Rect(0, 0, 5, 5)));
    EXPECT_FALSE(sprite->isFrameDisplayed(face));
    sprite->setDisplayFrame(shown.get());
    EXPECT_TRUE(sprite->isFrameDisplayed(face));
    EXPECT_EQ(sprite->getContentSize(), Size(12, 12));

    // A copy of another sprite's picture needs its rectangle too.
    qx::Sprite* copy = qx::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
    EXPECT_EQ(copy->getContentSize(), Size(10, 10));

    qx::Sprite* empty = qx::Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    EXPECT_EQ(empty->displayFrame(), nullptr);
    empty->setTextureRect(Rect(0, 0, 290, 290));
    EXPECT_EQ(empty->getContentSize(), Size(290, 290));
}

TEST_F(SpriteTest, BatchNodeTakesOnlySpritesOfItsTexture) {
    qx::Texture2D* coins = cache->addImage(png("coins.png", 8, 8));
    qx::Texture2D* gems = cache->addImage(png("gems.png", 8, 8));
    qx::SpriteBatchNode* batch = qx::SpriteBatchNode::createWithTexture(coins, 29);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29u);

    batch->addChild(qx::Sprite::createWithTexture(gems));
    batch->addChild(qx::Node::create(), 4);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(logCount("SpriteBatchNode::addChild - refused"), 2u);

    for (int i = 0; i < 40; ++i) batch->addChild(qx::Sprite::createWithTexture(coins), 4);
    EXPECT_EQ(batch->getChildrenCount(), 40u);
    EXPECT_GE(batch->getCapacity(), 40u);

    qx::Sprite* member = static_cast<qx::Sprite*>(batch->getChildren().front());
    member->setTexture(gems);
    EXPECT_EQ(member->getTexture(), coins);
    batch->setTexture(gems);
    EXPECT_EQ(batch->getTexture(), coins);
}

// ---- drawing -----------------------------------------------------------------------------------

TEST_F(SpriteTest, DrawsItsPictureOrItsPlaceholderOnlyWhileATargetIsBound) {
    const std::string root = writablePath() + "package/";
    writeFile("package/manifest.json", R"({"images": {"Images/Big/ghost-hd.png": [40, 20]}})");
    qx::FileUtils::getInstance()->setPackageRoot(root);
    qx::FileUtils::getInstance()->setSearchPaths({"Images/Big"});
    qx::FileUtils::getInstance()->setPlaceholderMode(true);

    qx::Scene* scene = runScene();
    qx::Sprite* real = qx::Sprite::create(png("real.png", 20, 10));
    qx::Sprite* ghost = qx::Sprite::create("ghost-hd.png");
    ASSERT_TRUE(real && ghost);
    real->setPosition(100, 100);
    ghost->setPosition(300, 200);
    scene->addChild(real);
    scene->addChild(ghost);

    qx::Renderer* renderer = qx::Renderer::getInstance();
    renderer->setRecording(true);
    renderer->clearDrawCalls();
    advance();
    EXPECT_TRUE(renderer->getDrawCalls().empty()) << "nothing is drawn without a target";

    qx::RefPtr<qx::Image> target(qx::Image::create());
    ASSERT_TRUE(target->initWithSize(1136, 640));
    renderer->beginTarget(target.get(), 1.f, Size(1136, 640));
    scene->visit();
    renderer->endTarget();
    renderer->setRecording(false);

    std::vector<qx::Renderer::DrawCall> calls = renderer->getDrawCalls();
    renderer->clearDrawCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, "image");
    EXPECT_EQ(calls[0].corners[0], Vec2(90, 95));
    EXPECT_EQ(calls[0].corners[2], Vec2(110, 105));
    EXPECT_EQ(calls[1].kind, "placeholder");
    EXPECT_EQ(calls[1].corners[0], Vec2(280, 190));
    EXPECT_EQ(calls[1].corners[2], Vec2(320, 210));
    expectNear(target->getPixel(100, 640 - 100), Color4B(200, 40, 10, 255));
}

}  // namespace
