// The texture cache keeps the decoded pictures no node holds within a bound of bytes: at the end of a frame it
// drops the least recently asked for of them, and never one a node or a holder of pictures ahead holds, one made
// in memory or one preloaded and still wanted; its byte count follows what it holds through loads, reloads and
// removals.

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/PicturesAhead.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "support/EngineTest.h"

namespace {

void writePng(const std::string& path, int size, double red) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, red, 0.5, 0.25, 1.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

class TextureCacheByteLimitTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cache->removeAllTextures();
        _savedLimit = cache->getByteLimit();
    }
    void TearDown() override {
        cache->setByteLimit(_savedLimit);
        cache->removeAllTextures();
        EngineTest::TearDown();
    }
    // An absolute path of a new 64x64 picture (16 KB decoded) in the writable folder.
    std::string picture(const std::string& name, double red = 1.0) {
        const std::string path = writablePath() + "pictures/" + name + ".png";
        writePng(path, 64, red);
        return path;
    }

    qx::TextureCache* cache = qx::TextureCache::getInstance();
    static constexpr size_t kPictureBytes = 64 * 64 * 4;

private:
    size_t _savedLimit = 0;
};

TEST_F(TextureCacheByteLimitTest, DropsTheLeastRecentlyUsedUnheldPicturesAtTheFramesEnd) {
    const std::string held = picture("held"), older = picture("older", 0.2), recent = picture("recent");
    qx::Texture2D* heldTexture = cache->addImage(held);
    ASSERT_NE(heldTexture, nullptr);
    heldTexture->retain();  // as a sprite on the screen holds it
    ASSERT_NE(cache->addImage(recent), nullptr);
    const qx::Color4B before = cache->addImage(older)->getImage()->getPixel(3, 3);
    ASSERT_NE(cache->addImage(recent), nullptr);  // asked for again: now the most recent
    EXPECT_EQ(cache->getTotalBytes(), 3 * kPictureBytes);

    // Two pictures no node holds, one allowed.
    cache->setByteLimit(kPictureBytes);
    // Nothing is dropped in the middle of a frame's work: only when the frame ends.
    EXPECT_EQ(cache->getTextureCount(), 3u);
    runFrames(1);
    EXPECT_EQ(cache->textureForKey(older), nullptr);
    EXPECT_NE(cache->textureForKey(recent), nullptr);
    EXPECT_EQ(cache->textureForKey(held), heldTexture);
    EXPECT_EQ(cache->getTotalBytes(), 2 * kPictureBytes);

    // A limit below the last one left: it goes, and the held one stays, however large the pictures held.
    cache->setByteLimit(1);
    runFrames(1);
    EXPECT_EQ(cache->textureForKey(recent), nullptr);
    EXPECT_EQ(cache->textureForKey(held), heldTexture);
    EXPECT_EQ(cache->getTotalBytes(), kPictureBytes);

    // A dropped picture comes back from its file, the same picture.
    qx::Texture2D* again = cache->addImage(older);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getImage()->getPixel(3, 3), before);
    again->retain();

    // The sprite letting go of its picture is seen within the interval of looks, though nothing grew.
    heldTexture->release();
    runFrames(qx::TextureCache::kTrimIntervalFrames);
    EXPECT_EQ(cache->textureForKey(held), nullptr);
    EXPECT_EQ(cache->textureForKey(older), again);
    again->release();
}

TEST_F(TextureCacheByteLimitTest, KeepsPicturesMadeInMemoryWhichNoFileCouldGiveBack) {
    qx::Image* image = new qx::Image();
    ASSERT_TRUE(image->initWithSize(64, 64));
    ASSERT_NE(cache->addUIImage(image, "drawn"), nullptr);
    image->release();
    ASSERT_NE(cache->addImage(picture("file")), nullptr);
    cache->setByteLimit(1);
    runFrames(1);
    EXPECT_NE(cache->textureForKey("drawn"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTotalBytes(), kPictureBytes);
}

TEST_F(TextureCacheByteLimitTest, KeepsPreloadedPicturesForTheScreenThatWillShowThem) {
    const std::string preloaded = picture("preloaded"), asked = picture("asked");
    cache->setByteLimit(1);
    cache->preloadImages({preloaded});
    cache->waitForAsyncLoads();
    ASSERT_NE(cache->addImage(asked), nullptr);
    runFrames(qx::TextureCache::kTrimIntervalFrames);
    EXPECT_NE(cache->textureForKey(preloaded), nullptr);
    EXPECT_EQ(cache->textureForKey(asked), nullptr);
    // The game's own purge still drops it.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey(preloaded), nullptr);
}

// A preload is kept until a node first shows it; one made inside a scope (a machine's spin-end popups, which may
// open at every spin) until the scope is released, shown or not. Kept pictures count against the bound.
TEST_F(TextureCacheByteLimitTest, KeepsAPreloadUntilShownOrUntilItsScopeIsReleased) {
    const std::string once = picture("once"), scoped = picture("scoped"), other = picture("other");
    cache->setByteLimit(2 * kPictureBytes);
    cache->preloadImages({once});
    const uint64_t scope = cache->beginPreloadScope();
    cache->preloadImages({scoped});
    cache->endPreloadScope();
    cache->waitForAsyncLoads();
    runFrames(1);
    // Two kept pictures fill the bound: a third picture no node holds goes at once.
    ASSERT_NE(cache->addImage(other), nullptr);
    runFrames(qx::TextureCache::kTrimIntervalFrames);
    EXPECT_EQ(cache->textureForKey(other), nullptr);
    for (const std::string& path : {once, scoped}) {
        ASSERT_NE(cache->textureForKey(path), nullptr) << path;
        qx::Texture2D* texture = cache->addImage(path);  // its screen asks for it and shows it
        texture->retain();
        runFrames(1);
        texture->release();
    }
    // Shown once, the unscoped preload is bound like any picture no node holds.
    cache->setByteLimit(1);
    runFrames(qx::TextureCache::kTrimIntervalFrames);
    EXPECT_EQ(cache->textureForKey(once), nullptr);
    EXPECT_NE(cache->textureForKey(scoped), nullptr);
    cache->releasePreloads(scope);
    runFrames(1);
    EXPECT_EQ(cache->textureForKey(scoped), nullptr);

    // A scope released before its picture was decoded: the picture comes unkept.
    const std::string late = picture("late");
    const uint64_t gone = cache->beginPreloadScope();
    cache->preloadImages({late});
    cache->endPreloadScope();
    cache->releasePreloads(gone);
    cache->waitForAsyncLoads();
    runFrames(2);
    EXPECT_EQ(cache->textureForKey(late), nullptr);
}

// A scope opened again (a spin's popups, asked for as its reels start and again as they stop, the machine's own
// scope begun in between) keeps the later preloads with the first, and its release lets go of them all.
TEST_F(TextureCacheByteLimitTest, AResumedScopeKeepsItsLaterPreloadsUntilItIsReleased) {
    const std::string first = picture("first"), second = picture("second"), machine = picture("machine");
    const uint64_t spin = cache->beginPreloadScope();
    cache->preloadImages({first});
    cache->endPreloadScope();
    const uint64_t visit = cache->beginPreloadScope();
    cache->preloadImages({machine});
    cache->endPreloadScope();
    cache->resumePreloadScope(spin);
    cache->preloadImages({second});
    cache->endPreloadScope();
    cache->waitForAsyncLoads();
    runFrames(1);
    cache->setByteLimit(1);
    // Shown and let go, a scoped preload is still kept.
    qx::Texture2D* shown = cache->addImage(second);
    ASSERT_NE(shown, nullptr);
    shown->retain();
    runFrames(1);
    shown->release();
    runFrames(qx::TextureCache::kTrimIntervalFrames);
    for (const std::string& path : {first, second, machine}) EXPECT_NE(cache->textureForKey(path), nullptr) << path;
    cache->releasePreloads(spin);
    runFrames(1);
    EXPECT_EQ(cache->textureForKey(first), nullptr);
    EXPECT_EQ(cache->textureForKey(second), nullptr);
    EXPECT_NE(cache->textureForKey(machine), nullptr);
    cache->releasePreloads(visit);
}

// The pictures a screen just let go are dropped before a preload decodes new ones beside them (a machine opened
// from a map of large chapters), not at the frame's end.
TEST_F(TextureCacheByteLimitTest, MakesRoomBeforeAPreload) {
    const std::string left = picture("left"), next = picture("next");
    qx::Texture2D* texture = cache->addImage(left);
    ASSERT_NE(texture, nullptr);
    texture->retain();
    cache->setByteLimit(1);
    runFrames(1);
    ASSERT_EQ(cache->textureForKey(left), texture);
    texture->release();  // the screen goes in the middle of a frame
    cache->preloadImages({next});
    EXPECT_EQ(cache->textureForKey(left), nullptr);
    cache->waitForAsyncLoads();
    runFrames(1);
    EXPECT_NE(cache->textureForKey(next), nullptr);
}

// Pictures asked for ahead through a holder are held, once in, as a node holds its picture: through the bound,
// outside its count, and through the game's purge, until the holder lets go (or ends); a picture loaded already
// is held as it is, and one shows without a decode on the game thread.
TEST_F(TextureCacheByteLimitTest, PicturesAheadAreHeldUntilTheirHolderLetsGo) {
    const std::string loaded = picture("loaded"), decoded = picture("decoded"), other = picture("other");
    ASSERT_NE(cache->addImage(loaded), nullptr);
    auto ahead = std::make_unique<qx::PicturesAhead>();
    ahead->decode({loaded, decoded});
    cache->waitForAsyncLoads();
    runFrames(1);
    // Held, the two leave the bound's room to a picture no node holds.
    cache->setByteLimit(kPictureBytes);
    ASSERT_NE(cache->addImage(other), nullptr);
    runFrames(qx::TextureCache::kTrimIntervalFrames);
    EXPECT_NE(cache->textureForKey(other), nullptr);
    cache->setByteLimit(1);
    runFrames(qx::TextureCache::kTrimIntervalFrames);
    cache->removeUnusedTextures();
    for (const std::string& path : {loaded, decoded}) EXPECT_NE(cache->textureForKey(path), nullptr) << path;
    EXPECT_EQ(cache->textureForKey(other), nullptr);
    const uint64_t before = cache->decodesInPlace();
    EXPECT_NE(cache->addImage(decoded), nullptr);
    EXPECT_EQ(cache->decodesInPlace(), before) << "shown without a decode";

    ahead->letGo();
    cache->removeUnusedTextures();
    for (const std::string& path : {loaded, decoded}) EXPECT_EQ(cache->textureForKey(path), nullptr) << path;
    // Asked for again after letting go: held again, until the holder ends.
    ahead->decode({decoded});
    cache->waitForAsyncLoads();
    runFrames(1);
    cache->removeUnusedTextures();
    EXPECT_NE(cache->textureForKey(decoded), nullptr);
    ahead.reset();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey(decoded), nullptr);
}

// A picture loaded already when a holder asks for it is held from the asking: the game's purge before the
// workers' answer (a screen's end in the same frame) does not drop it.
TEST_F(TextureCacheByteLimitTest, PicturesAheadLoadedAlreadyAreHeldThroughAPurgeBeforeTheAnswer) {
    const std::string loaded = picture("loaded");
    ASSERT_NE(cache->addImage(loaded), nullptr);
    qx::PicturesAhead ahead;
    ahead.decode({loaded});
    cache->removeUnusedTextures();
    cache->waitForAsyncLoads();
    runFrames(1);
    cache->removeUnusedTextures();
    EXPECT_NE(cache->textureForKey(loaded), nullptr);
}

// A holder asked once a visit tells it was asked from its asking to its letting go, before the workers' answer
// and also when no name led to a picture, so that it is not asked again at every turn.
TEST_F(TextureCacheByteLimitTest, AHolderTellsWhetherItWasAskedSinceItLetGo) {
    qx::PicturesAhead ahead;
    EXPECT_FALSE(ahead.isHolding());
    ahead.decode({picture("asked")});
    EXPECT_TRUE(ahead.isHolding()) << "before the answer";
    cache->waitForAsyncLoads();
    runFrames(1);
    EXPECT_TRUE(ahead.isHolding());
    ahead.letGo();
    EXPECT_FALSE(ahead.isHolding());
    ahead.decode({writablePath() + "pictures/none.png"});
    cache->waitForAsyncLoads();
    runFrames(1);
    EXPECT_TRUE(ahead.isHolding()) << "asked for a name that leads to no picture";
}

// The workers answer a holder gone or let go before they did: it holds nothing.
TEST_F(TextureCacheByteLimitTest, PicturesAheadOfAHolderGoneBeforeTheWorkersAnswerAreNotHeld) {
    const std::string gone = picture("gone"), letGo = picture("let-go");
    auto ahead = std::make_unique<qx::PicturesAhead>();
    ahead->decode({gone});
    ahead.reset();
    qx::PicturesAhead kept;
    kept.decode({letGo});
    kept.letGo();
    cache->waitForAsyncLoads();
    runFrames(1);
    cache->removeUnusedTextures();
    for (const std::string& path : {gone, letGo}) EXPECT_EQ(cache->textureForKey(path), nullptr) << path;
}

TEST_F(TextureCacheByteLimitTest, CountsBytesThroughReloadsAndRemovals) {
    const std::string path = picture("grows");
    ASSERT_NE(cache->addImage(path), nullptr);
    EXPECT_EQ(cache->getTotalBytes(), kPictureBytes);
    // The download rewritten at twice the size: the lookup reads it again and the count follows.
    const std::string bigger = writablePath() + "pictures/bigger.png";
    writePng(bigger, 128, 0.5);
    std::filesystem::rename(bigger, path);
    qx::Texture2D* reloaded = cache->addImage(path);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->getPixelsWide(), 128);
    EXPECT_EQ(cache->getTotalBytes(), 4 * kPictureBytes);
    cache->removeTextureForKey(path);
    EXPECT_EQ(cache->getTotalBytes(), 0u);
}

}  // namespace
