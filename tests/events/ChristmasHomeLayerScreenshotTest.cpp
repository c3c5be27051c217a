// The Christmas home's snapshot: a picture of the running scene taken within one frame (what was added in
// that frame is in it, nothing hidden is), shown in a window that saves it once, shares it only online and
// logged in, and closes. Once close or share begins, the window takes no press during its fade-out: nothing
// is posted or saved then, and the picture is let go exactly once.

#include <gtest/gtest.h>

#include <string>

#include "events/ChristmasHomeLayerFixture.h"
#include "events/christmas/ChristmasFirstExperience.h"
#include "menus/Menu.h"
#include "nodes/LayerColor.h"
#include "renderer/RenderTexture.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"

namespace {

using christmashometest::ChristmasHomeLayerFixture;

class ChristmasHomeLayerScreenshotTest : public ChristmasHomeLayerFixture {
protected:
    // The snapshot button pressed, the flash over and the window up.
    void snap() {
        tapItem(home->getSnapshotButton());
        advanceSeconds(0.3);
        ASSERT_NE(home->getScreenshotWindow(), nullptr);
    }

    qx::MenuItem* windowButton(size_t index) const {
        qx::Menu* menu = home->getScreenshotMenu();
        return menu && menu->getChildren().size() > index ? dynamic_cast<qx::MenuItem*>(menu->getChildren()[index])
                                                          : nullptr;
    }
    // The window's menu holds save, share and close, in this order.
    qx::MenuItem* shareButton() const { return windowButton(1); }
    qx::MenuItem* closeButton() const { return windowButton(2); }

    size_t posts() const { return logCount("FacebookManager::postImage"); }
};

TEST_F(ChristmasHomeLayerScreenshotTest, ACaptureHoldsWhatItsFrameAddedAndNothingHidden) {
    qx::Scene* scene = runScene();
    auto* shown = qx::LayerColor::create(qx::Color4B(255, 0, 0, 255), 100.f, 100.f);
    auto* hidden = qx::LayerColor::create(qx::Color4B(0, 255, 0, 255), 100.f, 100.f);
    scene->addChild(shown);
    hidden->setPosition(qx::Vec2(200.f, 0.f));
    hidden->setVisible(false);
    scene->addChild(hidden);
    advance();
    auto* added = qx::LayerColor::create(qx::Color4B(0, 0, 255, 255), 100.f, 100.f);
    added->setPosition(qx::Vec2(400.f, 0.f));
    scene->addChild(added);
    qx::RenderTexture* picture = ImageCapturer::sharedInstance()->captureScreen();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->readPixel(50, 50), qx::Color4B(255, 0, 0, 255));
    EXPECT_EQ(picture->readPixel(250, 50).a, 0) << "a hidden node is not in the picture";
    EXPECT_EQ(picture->readPixel(450, 50), qx::Color4B(0, 0, 255, 255)) << "added in the capture's frame";
}

TEST_F(ChristmasHomeLayerScreenshotTest, TheWindowShowsThePictureOverAStillHome) {
    ASSERT_NE(openHome(), nullptr);
    const size_t children = home->getChildrenCount();
    // The window's pictures are held from the home's opening on, through the game's purge too.
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    advance();
    cache->removeUnusedTextures();
    const uint64_t decodes = cache->decodesInPlace();
    snap();
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    ASSERT_NE(home->getCapturedTexture(), nullptr);
    EXPECT_EQ(home->getScreenshotWindow()->getZOrder(), ChristmasHomeLayer::kScreenshotWindowZOrder);
    EXPECT_EQ(home->getChildrenCount(), children + 1) << "the window, and the logo gone again";
    auto* picture = findFirst<qx::Sprite>(home->getScreenshotWindow());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTexture(), home->getCapturedTexture()->getTexture());
    EXPECT_FLOAT_EQ(picture->getScale(), 0.5f);
    advanceSeconds(0.2);
    EXPECT_EQ(home->getDimmingLayer()->getOpacity(), 180);
    for (qx::MenuItem* item : {home->getPlayButton(), home->getLobbyButton(), home->getSnapshotButton(),
                               home->getInfoButton(), home->getPlayTapArea(), home->getOpenGiftItem()}) {
        EXPECT_TRUE(item->isVisible() || item == home->getPlayTapArea() || item == home->getOpenGiftItem());
        EXPECT_FALSE(item->isEnabled()) << "the home answers nothing under the window";
    }
    qx::Sprite* window = home->getScreenshotWindow();
    tapItem(home->getSnapshotButton());
    advanceSeconds(0.3);
    EXPECT_EQ(home->getScreenshotWindow(), window) << "no second snapshot under the window";
    EXPECT_NE(home->getCapturedTexture(), nullptr);
}

// Close and share each let the picture go once; from the first press on, the window's buttons take nothing
// while it fades: no post, no save, no second release.
TEST_F(ChristmasHomeLayerScreenshotTest, NoPressCountsOnceCloseOrShareBegins) {
    enum Press { Close, Share, Save };
    const struct {
        const char* name;
        Press first;
        Press second;
    } cases[] = {
        {"close, close", Close, Close}, {"close, share", Close, Share}, {"close, save", Close, Save},
        {"share, share", Share, Share}, {"share, close", Share, Close}, {"share, save", Share, Save},
    };
    ASSERT_NE(openHome(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        snap();
        const size_t postsBefore = posts();
        const size_t savesBefore = savesHandedOn();
        const size_t sharedBefore = logCount("[eventTag: CHRISTMAS_SHARED_PHOTO]");
        qx::RenderTexture* texture = home->getCapturedTexture();
        ASSERT_NE(texture, nullptr);
        texture->retain();
        const unsigned int held = texture->getReferenceCount();
        auto press = [this](Press p) {
            tapItem(p == Close ? closeButton() : p == Share ? shareButton() : home->getSaveButton());
        };
        press(c.first);
        EXPECT_FALSE(home->getScreenshotMenu()->isEnabled());
        press(c.second);
        EXPECT_EQ(texture->getReferenceCount(), held - 1);
        EXPECT_EQ(home->getCapturedTexture(), nullptr);
        EXPECT_EQ(posts() - postsBefore, c.first == Share ? 1u : 0u);
        EXPECT_EQ(logCount("[eventTag: CHRISTMAS_SHARED_PHOTO]") - sharedBefore, c.first == Share ? 1u : 0u);
        EXPECT_EQ(savesHandedOn(), savesBefore);
        advanceSeconds(0.35);
        texture->release();
        EXPECT_EQ(home->getScreenshotWindow(), nullptr);
        EXPECT_EQ(home->getDimmingLayer()->getOpacity(), 0);
        for (qx::MenuItem* item : {home->getPlayButton(), home->getLobbyButton(), home->getSnapshotButton(),
                                   home->getInfoButton(), home->getPlayTapArea(), home->getOpenGiftItem()}) {
            EXPECT_TRUE(item->isEnabled());
        }
    }
}

// The tour makes the player take a snapshot; closing its window, by close or by share, goes on with the tour.
TEST_F(ChristmasHomeLayerScreenshotTest, ClosingTheWindowGoesOnWithTheTour) {
    for (bool share : {false, true}) {
        SCOPED_TRACE(share ? "share" : "close");
        ChristmasTools::setDidEnterChristmas2014Home(false);
        ASSERT_NE(openHome(), nullptr);
        ChristmasFirstExperience* tour = home->getFirstExperience();
        ASSERT_NE(tour, nullptr);
        tour->onProceed();
        snap();
        EXPECT_NE(tour->getScreen(), 8);
        tapItem(share ? shareButton() : closeButton());
        advanceSeconds(0.35);
        EXPECT_EQ(home->getScreenshotWindow(), nullptr);
        EXPECT_EQ(tour->getScreen(), 8);
        EXPECT_TRUE(home->getOpenGiftItem()->isEnabled()) << "the tour's lock on the gifts ends with the window";
    }
}

// Save once per window, however often it is pressed; a new window saves again. Share offline or logged out
// leaves the window and its picture as they were.
TEST_F(ChristmasHomeLayerScreenshotTest, SaveSavesOncePerWindowAndShareNeedsBothConnections) {
    ASSERT_NE(openHome(), nullptr);
    snap();
    tapItem(home->getSaveButton());
    tapItem(home->getSaveButton());
    home->onPressedSaveImageToDevice();
    EXPECT_EQ(savesHandedOn(), 1u);
    EXPECT_EQ(logCount("Image saved successfully"), 1u);
    EXPECT_FALSE(home->getSaveButton()->isEnabled());
    EXPECT_NE(home->getScreenshotWindow(), nullptr);

    const struct {
        const char* name;
        bool online;
        bool loggedIn;
        const char* message;
    } refusals[] = {
        {"offline", false, true, "Please connect to the internet to share on facebook"},
        {"logged out", true, false, "Please connect to facebook first in order to share your image."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        online = r.online;
        loggedIn = r.loggedIn;
        tapItem(shareButton());
        EXPECT_TRUE(logged(r.message));
        EXPECT_NE(home->getScreenshotWindow(), nullptr);
        EXPECT_NE(home->getCapturedTexture(), nullptr);
        EXPECT_TRUE(home->getScreenshotMenu()->isEnabled());
    }
    EXPECT_EQ(posts(), 0u);

    tapItem(closeButton());
    advanceSeconds(0.2);
    snap();
    ASSERT_TRUE(home->getSaveButton()->isEnabled());
    tapItem(home->getSaveButton());
    EXPECT_EQ(savesHandedOn(), 2u);
}

}  // namespace
