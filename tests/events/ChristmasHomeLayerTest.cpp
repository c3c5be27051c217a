// The Christmas home screen: its pile and open-gift area follow the gift count, the first entry saves its
// flag and shows the full pile, the slider's raise and lower switch the info button, the avatar takes a
// downloaded picture at the photo's size, play leaves for the workshop only when it may be entered, the
// lobby button always leaves, and the back key never does (during the tour it ends the tour).

#include <gtest/gtest.h>

#include <string>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/String.h"
#include "events/ChristmasHomeLayerFixture.h"
#include "events/christmas/ChristmasFBGiftReceiveLayer.h"
#include "events/christmas/ChristmasFirstExperience.h"
#include "events/christmas/ChristmasHomeGiftSliderLayer.h"
#include "events/christmas/ChristmasInfoLayer.h"
#include "events/christmas/ChristmasWorkShopCascadingStage.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "nodes/TransitionScene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

namespace {

using christmashometest::ChristmasHomeLayerFixture;

class ChristmasHomeLayerTest : public ChristmasHomeLayerFixture {
protected:
    // The running scene's first child, once the transitions are over.
    qx::Node* shownScreen() const {
        qx::Scene* running = qx::Director::getInstance()->getRunningScene();
        return running && !running->getChildren().empty() ? running->getChildren()[0] : nullptr;
    }
    // Unlocked for good, or not.
    void allowWorkshop(bool allowed) {
        AppSettings::setIsStagePermanentlyUnlocked(ChristmasHomeLayer::kTheme, allowed);
        ASSERT_EQ(Tools::canEnterTheme(ChristmasHomeLayer::kTheme), allowed);
    }
};

TEST_F(ChristmasHomeLayerTest, ThePileAndTheOpenGiftAreaFollowTheGiftCount) {
    const struct {
        int gifts;
        int pile;  // 0: no pile
    } cases[] = {{0, 0}, {1, 1}, {7, 7}, {13, 13}, {14, 13}, {200, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gifts) + " gifts");
        AppSettings::setNumberOfChristmasGifts(c.gifts);
        ASSERT_NE(openHome(), nullptr);
        EXPECT_EQ(home->getGiftPileNumber(), c.pile);
        EXPECT_EQ(home->getGiftPile() != nullptr, c.pile > 0);
        EXPECT_EQ(home->getOpenGiftPlate()->isVisible(), c.gifts > 0);
        EXPECT_EQ(home->getFirstLabel()->isVisible(), c.gifts > 0);
        if (c.gifts > 0) {
            EXPECT_EQ(home->getFirstLabel()->getString(), ChristmasHomeLayer::kTapHereText);
            EXPECT_EQ(home->getSecondLabel()->getString(), ChristmasHomeLayer::kOpenGiftsText);
            EXPECT_EQ(home->getFirstLabel()->getNumberOfRunningActions(), 1u) << "the labels pulse";
        }
    }
    EXPECT_EQ(ChristmasHomeLayer::getGiftDisplayByGiftCount(-3), 0);

    // Gifts counted out elsewhere: the area goes within a second, and comes back when gifts arrive.
    AppSettings::setNumberOfChristmasGifts(3);
    ASSERT_NE(openHome(), nullptr);
    AppSettings::setNumberOfChristmasGifts(0);
    advanceSeconds(1.05);
    EXPECT_FALSE(home->getOpenGiftPlate()->isVisible());
    ChristmasTools::addChristmasGiftCount(2);
    advanceSeconds(1.05);
    EXPECT_TRUE(home->getOpenGiftPlate()->isVisible());
    EXPECT_EQ(home->getFirstLabel()->getNumberOfRunningActions(), 1u) << "one pulse, not restarted";
    EXPECT_TRUE(logged("parameters={\"gifts_count\":3,\"expected_coins\":2040}"));
}

// Every picture, effect and font the home, its snapshot window and its gift popups ask for is in the package.
TEST_F(ChristmasHomeLayerTest, TheHomeFindsAllItsArt) {
    AppSettings::setNumberOfChristmasGifts(20);
    ASSERT_NE(openHome(), nullptr);
    size_t effects = 0;
    for (qx::Node* child : home->getChildren()) effects += dynamic_cast<qx::ParticleSystemQuad*>(child) != nullptr;
    EXPECT_EQ(effects, 3u) << "fire, haze and moonlight";
    for (int gifts = 1; gifts <= ChristmasHomeLayer::kMaxPileGifts; ++gifts) home->updateGiftsSprite(gifts);
    tapItem(home->getSnapshotButton());
    advanceSeconds(0.3);
    ASSERT_NE(home->getScreenshotWindow(), nullptr);
    home->onPressedSaveImageToDevice();
    home->onPressedCancelScreenShot();
    advanceSeconds(0.3);
    home->onOpenGifts();
    ASSERT_NE(home->getGiftWinPopup(), nullptr);
    home->onDisplayGiftPopupRemove();
    advanceSeconds(ChristmasHomeLayer::kMaxPileGifts + 2.5);
    EXPECT_FALSE(logged("no picture")) << "a stand-in shows";
    EXPECT_FALSE(logged("missing button"));
    EXPECT_FALSE(logged("no particle effect"));
    EXPECT_FALSE(logged("did not load"));
}

TEST_F(ChristmasHomeLayerTest, TheFirstEntrySavesItsFlagAndShowsTheFullPile) {
    ChristmasTools::setDidEnterChristmas2014Home(false);
    AppSettings::setNumberOfChristmasGifts(2);
    ASSERT_NE(openHome(), nullptr);
    EXPECT_TRUE(ChristmasTools::getDidEnterChristmas2014Home());
    EXPECT_TRUE(home->isFirstExperienceRunning());
    ASSERT_NE(home->getFirstExperience(), nullptr);
    EXPECT_EQ(home->getFirstExperience()->getParent(), home);
    EXPECT_EQ(home->getFirstExperience()->getZOrder(), ChristmasHomeLayer::kPopupZOrder);
    EXPECT_EQ(home->getGiftPileNumber(), 13) << "the tour shows the full pile whatever the count";
    EXPECT_FALSE(home->getOpenGiftItem()->isEnabled());
    home->onFirstExperienceClose();
    EXPECT_FALSE(home->isFirstExperienceRunning());
    EXPECT_EQ(home->getGiftPileNumber(), 2);

    // The next home is no first entry.
    ASSERT_NE(openHome(), nullptr);
    EXPECT_FALSE(home->isFirstExperienceRunning());
    EXPECT_TRUE(home->getOpenGiftItem()->isEnabled());
}

TEST_F(ChristmasHomeLayerTest, RaisingTheSliderSwitchesTheInfoButtonOffAndLoweringOn) {
    ASSERT_NE(openHome(), nullptr);
    ChristmasHomeGiftSliderLayer* slider = home->getSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getParent(), home);
    EXPECT_EQ(slider->getZOrder(), 17);
    ASSERT_TRUE(home->getInfoButton()->isEnabled());
    slider->toggleActive();
    advanceSeconds(1.0);
    ASSERT_TRUE(slider->isRaised());
    EXPECT_FALSE(home->getInfoButton()->isEnabled());
    slider->toggleActive();
    advanceSeconds(1.0);
    ASSERT_FALSE(slider->isRaised());
    EXPECT_TRUE(home->getInfoButton()->isEnabled());
}

// The info popup grows in and gives the info button back; during the tour it does not open.
TEST_F(ChristmasHomeLayerTest, TheInfoPopupOpensOnlyOutsideTheTour) {
    ASSERT_NE(openHome(), nullptr);
    // Its pictures are held from the home's opening on, through the game's purge too.
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    advance();
    cache->removeUnusedTextures();
    const uint64_t decodes = cache->decodesInPlace();
    tapItem(home->getInfoButton());
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    auto* info = findFirst<ChristmasInfoLayer>(home);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getZOrder(), ChristmasHomeLayer::kInfoZOrder);
    EXPECT_FALSE(home->getInfoButton()->isEnabled());
    advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(info->getScale(), 1.0f);
    EXPECT_TRUE(home->getInfoButton()->isEnabled());
    info->removeFromParentAndCleanup(true);

    home->showFirstUserExperience();
    ASSERT_TRUE(home->isFirstExperienceRunning());
    home->onInfoClicked();
    EXPECT_EQ(findFirst<ChristmasInfoLayer>(home), nullptr);
    EXPECT_FALSE(home->getInfoButton()->isEnabled());
}

// The tour's screens cover the lobby button (screen 4 all but the slider), and the tour goes on only by its
// own steps: the back key ends it where it stands, the slider and the buttons it took come back, and the
// lobby button leaves again.
TEST_F(ChristmasHomeLayerTest, TheBackKeyEndsTheTourAndGivesTheLobbyButtonBack) {
    enum Stop { kScreen1, kScreen4, kAfterTheDrop };
    for (Stop stop : {kScreen1, kScreen4, kAfterTheDrop}) {
        SCOPED_TRACE(stop == kScreen1 ? "screen 1" : stop == kScreen4 ? "screen 4" : "after the drop");
        ChristmasTools::setDidEnterChristmas2014Home(false);
        AppSettings::setNumberOfChristmasGifts(2);
        ASSERT_NE(openHome(), nullptr);
        ChristmasFirstExperience* tour = home->getFirstExperience();
        ChristmasHomeGiftSliderLayer* slider = home->getSlider();
        ASSERT_NE(tour, nullptr);
        tour->retain();
        if (stop != kScreen1) {
            tour->onScreen1Press();
            tour->onScreen2Press();
            tour->onScreen3Press();
            advanceSeconds(1.0);
            ASSERT_TRUE(slider->isRaised());
            EXPECT_FALSE(home->getInfoButton()->isEnabled());
        }
        if (stop == kAfterTheDrop) {
            // The first ornament dragged off the bar: screen 5 would follow 0.7 s later.
            qx::Sprite* icon = slider->getStaticOrnament(0);
            // Its lower half: the screen's blocker begins at its middle.
            const qx::Vec2 from = icon->getParent()->convertToWorldSpace(icon->getPosition()) - qx::Vec2(0.f, 10.f);
            const qx::Vec2 to(800.f, 300.f);
            touchBegan(from);
            for (int step = 1; step <= 4; ++step) {
                advance();
                touchMoved(from + (to - from) * (static_cast<float>(step) / 4.f));
            }
            touchEnded(to);
            advance();
            ASSERT_EQ(tour->getScreen(), 4);
            ASSERT_TRUE(ChristmasTools::getOrnamentSavedState(ChristmasHomeGiftSliderLayer::kFirstOrnament));
        }
        tapItem(home->getLobbyButton());
        advanceSeconds(0.1);
        ASSERT_EQ(shownScreen(), home) << "the tour's screen takes the tap";

        // What the end shows (every ornament, the gifts' pile) is held decoded while the tour runs.
        qx::TextureCache* cache = qx::TextureCache::getInstance();
        cache->waitForAsyncLoads();
        advance();
        cache->removeUnusedTextures();
        const uint64_t decodes = cache->decodesInPlace();
        pressBack();
        EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
        advanceSeconds(1.0);
        EXPECT_FALSE(home->isFirstExperienceRunning());
        EXPECT_EQ(home->getFirstExperience(), nullptr);
        EXPECT_EQ(tour->getParent(), nullptr);
        EXPECT_EQ(tour->getScreen(), 0) << "no screen comes after the end";
        EXPECT_EQ(tour->getReferenceCount(), 1u) << "neither the home nor the slider holds the tour";
        tour->release();
        size_t dialogs = 0;
        for (const qx::JniCall& call : jniCalls()) dialogs += call.methodName == "showBackDialog";
        EXPECT_EQ(dialogs, 0u);
        EXPECT_FALSE(slider->isRaised());
        EXPECT_EQ(slider->getZOrder(), 17);
        EXPECT_TRUE(slider->isAutoToggle());
        EXPECT_EQ(slider->getStaticOrnaments()->count(), 40u);
        EXPECT_EQ(home->getGiftPileNumber(), 2);
        for (qx::MenuItem* item : {home->getInfoButton(), home->getOpenGiftItem(), home->getLobbyButton()}) {
            EXPECT_TRUE(item->isEnabled());
        }

        tapItem(home->getLobbyButton());
        advanceSeconds(1.0);
        EXPECT_NE(dynamic_cast<StageSelectLayer*>(shownScreen()), nullptr);
    }
}

TEST_F(ChristmasHomeLayerTest, TheAvatarTakesADownloadedPictureAtThePhotosSize) {
    ASSERT_NE(openHome(), nullptr);
    qx::Sprite* photo = home->getAvatarPhoto();
    ASSERT_NE(photo, nullptr);
    const qx::Size box = photo->getBoundingBox().size;
    const qx::Texture2D* before = photo->getTexture();

    writeFile("avatar.png", pngBytes(400, 300));
    const struct {
        const char* name;
        qx::Ref* object;
        bool taken;
    } cases[] = {
        {"no object", nullptr, false},
        {"a file that is not there", qx::String::create(writablePath() + "missing.png"), false},
        {"not a path", qx::Node::create(), false},
        {"the downloaded picture", qx::String::create(writablePath() + "avatar.png"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home->setAvatarTexture(c.object);
        EXPECT_EQ(photo->getTexture() != before, c.taken);
        EXPECT_NEAR(photo->getBoundingBox().size.width, box.width, 0.01f);
        EXPECT_NEAR(photo->getBoundingBox().size.height, box.height, 0.01f);
    }
}

// Play: only a workshop that may be entered, under a 0.3 s cover, then a 0.3 s fade into the machine. The lobby
// button always leaves; the back key never does.
TEST_F(ChristmasHomeLayerTest, PlayLeavesOnlyForAnOpenWorkshopAndTheLobbyButtonAlwaysLeaves) {
    allowWorkshop(false);
    ASSERT_NE(openHome(), nullptr);
    tapItem(home->getPlayButton());
    tapItem(home->getPlayTapArea());
    advanceSeconds(1.0);
    EXPECT_EQ(shownScreen(), home) << "a workshop that cannot be entered";
    pressBack();
    advanceSeconds(1.0);
    EXPECT_EQ(shownScreen(), home) << "the back key";
    size_t dialogs = 0;
    for (const qx::JniCall& call : jniCalls()) dialogs += call.methodName == "showBackDialog";
    EXPECT_EQ(dialogs, 1u) << "the back key asks the platform's exit dialog";
    EXPECT_TRUE(home->getPlayButton()->isEnabled());

    allowWorkshop(true);
    ASSERT_NE(openHome(), nullptr);
    tapItem(home->getPlayButton());
    advanceSeconds(0.25);
    EXPECT_EQ(shownScreen(), home) << "under the cover";
    advanceSeconds(0.1);
    EXPECT_FALSE(home->getPlayButton()->isEnabled());
    EXPECT_FALSE(home->getLobbyButton()->isEnabled());
    auto* fade = dynamic_cast<qx::TransitionFade*>(qx::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), ChristmasHomeLayer::kFadeSeconds);
    advanceSeconds(0.5);
    EXPECT_NE(dynamic_cast<ChristmasWorkShopCascadingStage*>(shownScreen()), nullptr);

    allowWorkshop(false);
    ASSERT_NE(openHome(), nullptr);
    tapItem(home->getLobbyButton());
    advanceSeconds(0.35);
    auto* lobbyFade = dynamic_cast<qx::TransitionFade*>(qx::Director::getInstance()->getRunningScene());
    ASSERT_NE(lobbyFade, nullptr);
    EXPECT_FLOAT_EQ(lobbyFade->getDuration(), 0.4f);
    advanceSeconds(0.6);
    EXPECT_NE(dynamic_cast<StageSelectLayer*>(shownScreen()), nullptr);
}

}  // namespace

namespace {

// The friends' gifts popup opened with the home: the pile its collect leaves is held decoded from then on,
// so the popup's close shows it without decoding it, through the game's purge too.
TEST_F(ChristmasHomeLayerTest, TheFriendsGiftsPopupClosesOnItsPileDecodedAhead) {
    AppSettings::setNumberOfChristmasGifts(2);
    std::string gifts = R"({"facebook_gifts":[)";
    for (const char* request : {"q1", "q2", "q3"}) {
        gifts += std::string(request[1] == '1' ? "" : ",") + R"({"facebook_receiver_id":"me","facebook_request_id":")" +
                 request +
                 R"(","facebook_sender_id":"s","facebook_gift_id":"g","first_name":"Ann","last_name":"Frost",)"
                 R"("facebook_picture_url":"","collection_item":"","coins":100})";
    }
    AppSettings::addToFacebookGifts(gifts + "]}");
    ASSERT_NE(openHome(), nullptr);
    auto* popup = findFirst<ChristmasFBGiftReceiveLayer>(home);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(home->getGiftPileNumber(), 2);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    advance();
    cache->removeUnusedTextures();
    popup->onCollect();
    ASSERT_EQ(ChristmasTools::getChristmasGiftCount(), 5);
    const uint64_t decodes = cache->decodesInPlace();
    popup->close();
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    EXPECT_EQ(home->getGiftPileNumber(), 5);
}

// The info popup's take-the-tour shows the tour's first screen, which the popup holds decoded while it is up.
TEST_F(ChristmasHomeLayerTest, TheInfoPopupsTourOpensWithoutDecodingItsFirstScreen) {
    ASSERT_NE(openHome(), nullptr);
    tapItem(home->getInfoButton());
    auto* info = findFirst<ChristmasInfoLayer>(home);
    ASSERT_NE(info, nullptr);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    advance();
    cache->removeUnusedTextures();
    const uint64_t decodes = cache->decodesInPlace();
    info->takeTheTour();
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    ASSERT_NE(home->getFirstExperience(), nullptr);
    EXPECT_EQ(home->getFirstExperience()->getScreen(), 1);
}

}  // namespace
