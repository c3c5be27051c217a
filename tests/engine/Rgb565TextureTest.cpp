// A texture made while the default pixel format is RGB565 keeps an opaque picture in 16-bit pixels (half the
// bytes, as a device's texture of that format), read straight from the file or reduced from a 32-bit picture to
// the same pixels; a picture with alpha, or a texture of any other format, keeps its 32-bit picture. A preload
// asked while the format is RGB565 is decoded by the workers in it, as the screen's own lookup would have it.

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "support/EngineTest.h"

namespace {

// A 40x30 gradient over every channel, with alpha (ARGB32) or without (RGB24, which PNG writes without alpha).
void writeGradient(const std::string& path, bool withAlpha) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(withAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, 40, 30);
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < 30; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
        for (int x = 0; x < 40; ++x) {
            const uint32_t a = withAlpha ? 128u : 255u;
            const uint32_t r = (x * 6 + 3) * a / 255, g = (y * 8 + 5) * a / 255, b = ((x + y) * 3 + 1) * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

class Rgb565TextureTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cache->removeAllTextures();
        opaque = writablePath() + "pictures/opaque.png";
        translucent = writablePath() + "pictures/translucent.png";
        writeGradient(opaque, false);
        writeGradient(translucent, true);
    }
    void TearDown() override {
        qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGBA8888);
        cache->removeAllTextures();
        EngineTest::TearDown();
    }
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    std::string opaque, translucent;
};

TEST_F(Rgb565TextureTest, AnOpaquePictureAskedInRgb565KeepsHalfTheBytesAndItsColoursTo565Bits) {
    qx::Image* full = new qx::Image();
    ASSERT_TRUE(full->initWithImageFile(opaque));
    qx::Image* reduced = new qx::Image();
    ASSERT_TRUE(reduced->initWithImageFile(opaque));
    ASSERT_TRUE(reduced->reduceToRgb565());

    qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGB565);
    qx::Texture2D* texture = cache->addImage(opaque);
    ASSERT_NE(texture, nullptr);
    const qx::Image* read = texture->getImage();
    EXPECT_TRUE(read->isRgb565());
    EXPECT_EQ(read->getByteCount() * 2, full->getByteCount());
    EXPECT_EQ(cache->getTotalBytes(), read->getByteCount());
    for (int y = 0; y < 30; y += 7) {
        for (int x = 0; x < 40; x += 3) {
            const qx::Color4B original = full->getPixel(x, y), kept = read->getPixel(x, y);
            // Read straight from the file or reduced from the 32-bit picture: the same pixels.
            EXPECT_EQ(kept, reduced->getPixel(x, y)) << x << "," << y;
            EXPECT_EQ(kept.a, 255);
            EXPECT_LE(std::abs(kept.r - original.r), 7);
            EXPECT_LE(std::abs(kept.g - original.g), 3);
            EXPECT_LE(std::abs(kept.b - original.b), 7);
        }
    }
    full->release();
    reduced->release();
}

TEST_F(Rgb565TextureTest, APictureWithAlphaOrAnotherFormatKeepsItsFullPicture) {
    qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGB565);
    qx::Texture2D* withAlpha = cache->addImage(translucent);
    ASSERT_NE(withAlpha, nullptr);
    EXPECT_FALSE(withAlpha->getImage()->isRgb565());
    EXPECT_EQ(withAlpha->getImage()->getPixel(10, 10).a, 128);

    qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGBA8888);
    cache->removeAllTextures();
    qx::Texture2D* plain = cache->addImage(opaque);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->getImage()->isRgb565());
    EXPECT_EQ(plain->getImage()->getByteCount(), 40u * 30u * 4u);
}

// A screen's large opaque background preloaded while the format is RGB565, the format set back before the
// workers hand it over: its lookup in RGB565 later takes the preload, decoding nothing, and finds the picture
// the lookup would have decoded itself (16 bits, filed as an RGB565 texture); a preload asked in 32 bits stays
// 32-bit.
TEST_F(Rgb565TextureTest, APreloadAskedInRgb565IsDecodedAndFiledAsTheLookupWouldHaveIt) {
    qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGB565);
    qx::Texture2D* direct = cache->addImage(opaque);
    ASSERT_NE(direct, nullptr);
    qx::Image* expected = direct->getImage();
    expected->retain();
    cache->removeAllTextures();

    cache->preloadImages({opaque, translucent});
    qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGBA8888);
    cache->waitForAsyncLoads();
    advance();
    const uint64_t decodes = cache->decodesInPlace();
    qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGB565);
    qx::Texture2D* shown = cache->addImage(opaque);
    qx::Texture2D* withAlpha = cache->addImage(translucent);
    qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGBA8888);
    EXPECT_EQ(cache->decodesInPlace(), decodes);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getPixelFormat(), qx::Texture2D::PixelFormat::RGB565);
    ASSERT_TRUE(shown->getImage()->isRgb565());
    EXPECT_EQ(shown->getImage()->getByteCount(), expected->getByteCount());
    for (int y = 0; y < 30; y += 7) {
        for (int x = 0; x < 40; x += 3) EXPECT_EQ(shown->getImage()->getPixel(x, y), expected->getPixel(x, y));
    }
    ASSERT_NE(withAlpha, nullptr);
    EXPECT_FALSE(withAlpha->getImage()->isRgb565());
    expected->release();

    cache->removeAllTextures();
    cache->preloadImages({opaque});
    cache->waitForAsyncLoads();
    advance();
    qx::Texture2D* full = cache->addImage(opaque);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getPixelFormat(), qx::Texture2D::PixelFormat::RGBA8888);
    EXPECT_EQ(full->getImage()->getByteCount(), 40u * 30u * 4u);
}

}  // namespace
