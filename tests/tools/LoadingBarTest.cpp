// The loading overlay's pictures from one showing to the next.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodes/Scene.h"
#include "renderer/TextureCache.h"
#include "support/GameTest.h"
#include "support/ScreenPictures.h"
#include "tools/LoadingBar.h"

namespace {

class LoadingBarTest : public qxtest::GameTest {};

// The overlay comes at a request's start on every screen: its frame and circle, let go between two overlays,
// would be decoded again in the request's frame once the texture cache's bound had dropped them.
TEST_F(LoadingBarTest, TheNextOverlayFindsItsPicturesStillDecoded) {
    qx::Scene* scene = runScene();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    LoadingBar* first = LoadingBar::showOn(scene, 1, 7, "Loading...");
    ASSERT_NE(first, nullptr);
    size_t shown = 0;
    EXPECT_EQ(qxtest::undeclaredPictures(first, LoadingBar::pictures(), &shown), std::vector<std::string>());
    EXPECT_EQ(shown, 2u);
    for (int showing = 0; showing < 3; ++showing) {
        advanceSeconds(1.0);
        scene->removeChildByTag(7, true);
        advance();
        textures->setByteLimit(1);
        textures->trimToByteLimit();
        textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
        const uint64_t decodes = textures->decodesInPlace();
        ASSERT_NE(LoadingBar::showOn(scene, 1, 7, "Connecting..."), nullptr);
        EXPECT_EQ(textures->decodesInPlace(), decodes) << showing << ", the last: " << textures->lastDecodedInPlace();
    }
}

}  // namespace
