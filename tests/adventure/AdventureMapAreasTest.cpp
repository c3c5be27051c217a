// The adventure maps' special areas: the world map's Easter tree, haunted house and spaceship open their maps (the
// space map behind its gem check), the Halloween and space maps lead back, the neon signs blink, the zoom brings
// its point to the screen's centre, and a found egg flies to the dragon lair (through world space, from any built
// chapter) or, without the lair built, goes straight on with the entry events.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "adventure/AdventureMapAreasFixture.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/Director.h"
#include "labels/LabelBMFont.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

namespace {

// Start of the log line written when a map is asked for. The tests append a map tag and count the
// matching lines, so a switch shows up in the log even though no new map layer is inspected
// afterwards.
constexpr const char* kOpenLog = "user clicked open theme: ";

// The underscore after the name ends the match, so a picture whose name merely begins with the
// wanted one does not count. A null sprite or a sprite without a texture gives false, which lets
// callers pass the result of a dynamic_cast straight in.
bool showsPicture(qx::Sprite* sprite, const std::string& picture) {
    return sprite && sprite->getTexture() && sprite->getTexture()->getName().find(picture + "_") != std::string::npos;
}

class AdventureMapAreasTest : public areastest::AreasFixture {
protected:
    size_t effects(const std::string& ending) const { return played(qx::AudioEventKind::PLAY_EFFECT, ending); }
    // Black means an overlay child that also lies at z-order 5; no overlay, or one at another
    // depth, gives false. The overlay's opacity is not looked at.
    bool isBlack(qx::Node* map) const {
        qx::Node* overlay = map->getChildByTag(Tools::kOverlayTag);
        return overlay && overlay->getZOrder() == 5;
    }
};

// Each case opens a map of its own, taps a hidden area and follows the clock: sound and music stop
// at once, the black after half a second, the switch of maps after the case's full time.
TEST_F(AdventureMapAreasTest, TheEasterTreeAndTheHauntedHouseZoomIntoTheirMaps) {
    using Getter = qx::Sprite* (AdventureMapLayer::*)() const;
    const struct {
        const char* name;
        int chapter;
        Getter area;
        int tag;
        // Two cases share each sound and each target map, so a sound or a log line may already
        // have been counted by the case before.
        const char* sound;
        double seconds;
        const char* map;
    } cases[] = {
        {"the tree", 0, &AdventureMapLayer::getEasterTreeArea, AdventureMapLayer::kEasterTreeAreaTag,
         "adventure_map_easter_tree_pressed.mp3", 2.0, "adventure_easter"},
        {"the Easter sign", 0, &AdventureMapLayer::getEasterSignArea, AdventureMapLayer::kEasterSignAreaTag,
         "adventure_map_easter_tree_pressed.mp3", 2.0, "adventure_easter"},
        {"the house", 5, &AdventureMapLayer::getHauntedHouseArea, AdventureMapLayer::kHauntedHouseAreaTag,
         "adventure_map_haunted_house_pressed.mp3", 3.0, "adventure_halloween"},
        {"the Halloween sign", 5, &AdventureMapLayer::getHalloweenSignArea, AdventureMapLayer::kHalloweenSignAreaTag,
         "adventure_map_haunted_house_pressed.mp3", 3.0, "adventure_halloween"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        areastest::GemLockRecordingMap* map = openMap();
        ASSERT_NE(map, nullptr);
        if (c.chapter > 0) showChapter(map, c.chapter);
        // The getter is a member pointer called on the map just opened. It must be read after
        // showChapter, because the area belongs to the chapter's background and exists once that
        // chapter is built.
        qx::Sprite* area = (map->*c.area)();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->getTag(), c.tag);
        EXPECT_EQ(area->getParent(), map->getChapterBg(c.chapter));
        // The area is an invisible sprite that marks where a tap counts, and the tap below still
        // reaches it. Visibility therefore says nothing about whether it can be touched; its entry
        // in the misc elements is checked next.
        EXPECT_FALSE(area->isVisible());
        EXPECT_TRUE(map->getMiscElements()->containsObject(area));

        const std::string opened = std::string(kOpenLog) + c.map;
        // Counts are taken just before the tap and compared as differences. The second case starts
        // with one opening of the Easter map already logged by the first, so an absolute count of
        // 1 would fail there.
        const size_t opens = logCount(opened);
        const size_t sounds = effects(c.sound);
        const size_t stops = played(qx::AudioEventKind::STOP_MUSIC);
        tapNode(area);
        EXPECT_EQ(effects(c.sound), sounds + 1);
        EXPECT_GT(played(qx::AudioEventKind::STOP_MUSIC), stops);
        EXPECT_TRUE(map->isZooming());
        EXPECT_FALSE(map->isMapTouchEnabled());
        advanceSeconds(0.45);
        EXPECT_FALSE(isBlack(map));
        advanceSeconds(0.1);
        EXPECT_TRUE(isBlack(map)) << "black from 0.5 s, before the scale snaps back";
        // 0.55 s have passed since the tap, so this stops 0.1 s short of the switch: for 2.0 s it
        // advances 1.35 s to reach 1.9 s, for 3.0 s it advances 2.35 s to reach 2.9 s. The 0.2 s
        // step below then crosses the mark.
        advanceSeconds(c.seconds - 0.65);
        EXPECT_GT(map->getScale(), 9.f);
        EXPECT_EQ(logCount(opened), opens);
        advanceSeconds(0.2);
        EXPECT_EQ(logCount(opened), opens + 1);
        EXPECT_TRUE(map->asked.empty());
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// A map that cannot be entered now (still to download) gets the machine entry's answer at once; the world map
// neither zooms nor leaves, so it is not left black with nothing to open.
TEST_F(AdventureMapAreasTest, AMapNotOnTheDeviceIsAskedForWithoutLeaving) {
    // Both packages are deleted from the device folder that SetUp filled, so one open world map
    // can serve both halves of the test. The next test gets them back from its own SetUp.
    for (const char* away : {"adventure_halloween", "adventure_space"}) {
        std::filesystem::remove_all(Tools::getAssetsPathByStage(away));
        ASSERT_FALSE(Tools::canEnterTheme(away));
    }
    // With the gems already paid, the ship stands ready instead of its locked pedestal, so the tap
    // on it meets the missing package and not the gem check.
    AppSettings::setIsMapChapterUnlockedByGems("adventure_space", true);
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    showChapter(map, 5);
    const std::string opened = std::string(kOpenLog) + "adventure_halloween";
    const size_t opens = logCount(opened);
    tapNode(map->getHauntedHouseArea());
    EXPECT_EQ(logCount(opened), opens + 1);
    EXPECT_FALSE(map->isZooming());
    EXPECT_EQ(effects("adventure_map_haunted_house_pressed.mp3"), 0u);
    // Longer than the 3.0 s the haunted house takes to switch maps, so a zoom or a black that
    // started late would still be caught by the checks below.
    advanceSeconds(3.5);
    EXPECT_EQ(map->getParent(), scene);
    EXPECT_FALSE(isBlack(map));
    EXPECT_TRUE(map->isMapTouchEnabled());

    // The spaceship the same way.
    showChapter(map, 6);
    tapNode(map->getSpaceship(), {0.f, 70.f});
    EXPECT_EQ(logCount(std::string(kOpenLog) + "adventure_space"), 1u);
    EXPECT_FALSE(map->isEnteringSpaceship());
    EXPECT_TRUE(map->isMapTouchEnabled());
}

// The point is converted through the map's own transform before and after the zoom, so scale and
// position are tested together: a right scale with a wrong offset would miss the centre by far
// more than half a unit.
TEST_F(AdventureMapAreasTest, TheZoomBringsItsPointToTheScreensCentre) {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    const qx::Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    const struct {
        qx::Vec2 point;
        // In the fixture's 1664x640 window the centre is (832, 320), so the third case zooms on a
        // point that is already there and has no distance to cover.
        float factor;
    } cases[] = {{{1200.f, 500.f}, 10.f}, {{100.f, 80.f}, 4.f}, {{832.f, 320.f}, 2.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        map->zoomInOnPosition(c.point, 1.f, 5.f, 0.f, c.factor, nullptr, nullptr);
        advance();
        const qx::Vec2 early = map->convertToWorldSpace(c.point);
        // After one frame the point may have covered a tenth of its way plus one unit. For (1200,
        // 500) the way is about 410, which allows about 42; for the point already at the centre it
        // allows just 1.
        EXPECT_LT((early - c.point).length(), 0.1f * (centre - c.point).length() + 1.f)
            << "the point starts where it stands";
        advanceSeconds(1.5);
        EXPECT_FLOAT_EQ(map->getScale(), c.factor);
        const qx::Vec2 held = map->convertToWorldSpace(c.point);
        EXPECT_NEAR(held.x, centre.x, 0.5f);
        EXPECT_NEAR(held.y, centre.y, 0.5f);
        EXPECT_FALSE(map->isMapTouchEnabled());
        map->removeFromParentAndCleanup(true);
        advance();
    }
    // A zoom to scale 1 stays where it is.
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    // The point (10, 10) is far from the centre: bringing it there would shift the map by 822 and
    // 310, so a position still at zero shows that no centring took place.
    map->zoomInOnPosition({10.f, 10.f}, 1.f, 1.f, 0.f, 1.f, nullptr, nullptr);
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(map->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(map->getPositionY(), 0.f);
}

// A blink replaces the sign's sprite with a new one, so the tests notice it by the getter
// returning another pointer. The new sprite must take over parent, depth, position and rotation
// from the old.
TEST_F(AdventureMapAreasTest, TheNeonSignsBlinkInPlaceEverySevenTenths) {
    using Getter = qx::Sprite* (AdventureMapLayer::*)() const;
    const struct {
        const char* map;
        int chapter;
        Getter sign;
        const char* first;
        const char* second;
    } cases[] = {
        {"adventure_world", 0, &AdventureMapLayer::getEasterSign, "adventure_map_easter_sign_green",
         "adventure_map_easter_sign_purple"},
        {"adventure_world", 5, &AdventureMapLayer::getHalloweenSign, "adventure_map_halloween_sign_green",
         "adventure_map_halloween_sign_purple"},
        {"adventure_world", 7, &AdventureMapLayer::getDragonLairSign, "adventure_map_dragon_lair_sign_normal",
         "adventure_map_dragon_lair_sign_glowing"},
        {"adventure_halloween", 0, &AdventureMapLayer::getBackToMapSign, "back_to_map_sign_on", "back_to_map_sign_off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        AdventureMapLayer* map = openMap(c.map);
        ASSERT_NE(map, nullptr);
        if (c.chapter > 0) showChapter(map, c.chapter);
        qx::Sprite* bg = map->getChapterBg(c.chapter);
        ASSERT_NE(bg, nullptr);
        // Step to just after a blink, then watch two more.
        const qx::RefPtr<qx::Sprite> before((map->*c.sign)());
        ASSERT_TRUE(before);
        // The reference held in "before" keeps the old sprite's memory in use, so the new sign
        // cannot land at the same address and pass for the old one. The limit of 60 frames turns a
        // sign that stopped blinking into a failure below instead of an endless loop.
        for (int frame = 0; frame < 60 && (map->*c.sign)() == before.get(); ++frame) advance();
        // Held here: the map lets an old sign go at the blink.
        qx::RefPtr<qx::Sprite> sign((map->*c.sign)());
        ASSERT_NE(sign.get(), before.get());
        // Which look is up depends on how many blinks went by while the map opened and the wheel
        // turned, so it is read here and the expected order is worked out from it.
        const bool firstShown = showsPicture(sign.get(), c.first);
        EXPECT_TRUE(firstShown || showsPicture(sign.get(), c.second));
        const qx::Vec2 at = sign->getPosition();
        const float rotation = sign->getRotation();
        for (int blink = 0; blink < 2; ++blink) {
            advanceSeconds(0.65);
            EXPECT_EQ((map->*c.sign)(), sign.get()) << "no blink before 0.7 s";
            // With the 0.65 s above, the blink has to come within the next six frames. The loop
            // stops at the frame that swaps the sprite, so the following round is timed from the
            // blink itself and errors do not add up.
            for (int frame = 0; frame < 6 && (map->*c.sign)() == sign.get(); ++frame) advance();
            qx::Sprite* next = (map->*c.sign)();
            ASSERT_NE(next, sign.get());
            EXPECT_EQ(next->getParent(), bg);
            EXPECT_EQ(sign->getParent(), nullptr);
            EXPECT_EQ(next->getZOrder(), 1);
            EXPECT_EQ(next->getPosition(), at);
            EXPECT_FLOAT_EQ(next->getRotation(), rotation);
            // If the first look was up at the start, blink 0 must show the second and blink 1 the
            // first again; if the second was up, the order is reversed.
            EXPECT_TRUE(showsPicture(next, (blink % 2 == 0) == firstShown ? c.second : c.first));
            // The new sign is held for the next round, where it becomes the old one whose parent
            // is checked after the map has dropped it.
            sign = next;
        }
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// A sign's two looks are held while its map is up: a blink after the cache let go of every picture no node
// holds decodes nothing in its frame.
TEST_F(AdventureMapAreasTest, TheNeonSignsBlinkWithoutADecodePastTheCachesBound) {
    using Getter = qx::Sprite* (AdventureMapLayer::*)() const;
    const struct {
        const char* map;
        int chapter;
        Getter sign;
    } cases[] = {
        {"adventure_world", 0, &AdventureMapLayer::getEasterSign},
        {"adventure_world", 5, &AdventureMapLayer::getHalloweenSign},
        {"adventure_world", 7, &AdventureMapLayer::getDragonLairSign},
        {"adventure_halloween", 0, &AdventureMapLayer::getBackToMapSign},
    };
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " chapter " + std::to_string(c.chapter));
        AdventureMapLayer* map = openMap(c.map);
        ASSERT_NE(map, nullptr);
        if (c.chapter > 0) showChapter(map, c.chapter);
        advance();
        // Two blinks, so that each of the two looks is once the one off screen when the cache is
        // emptied and then has to appear.
        for (int blink = 0; blink < 2; ++blink) {
            // Drops the pictures that nothing outside the cache holds. The look now on screen is
            // held by its sprite; the other survives only if the map keeps its own hold on it.
            cache->removeUnusedTextures();
            const qx::RefPtr<qx::Sprite> sign((map->*c.sign)());
            ASSERT_TRUE(sign);
            // The blink's own frame: the chapters' other effects may decode theirs in frames before it.
            uint64_t decodes = cache->decodesInPlace();
            // The count is read again before every frame, so when the loop ends it holds the value
            // from just before the frame that swapped the sign, and decodes in earlier frames are
            // left out.
            for (int frame = 0; frame < 60 && (map->*c.sign)() == sign.get(); ++frame) {
                decodes = cache->decodesInPlace();
                advance();
            }
            ASSERT_NE((map->*c.sign)(), sign.get()) << "the sign blinks";
            EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
        }
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// The menu button's arrow turns as the menu unfolds and folds back: neither arrow is decoded in its frame.
TEST_F(AdventureMapAreasTest, TheMenuArrowTurnsWithoutADecodePastTheCachesBound) {
    AdventureMapLayer* map = openMap("adventure_world");
    ASSERT_NE(map, nullptr);
    // What the map asked for as it opened is in, as the host lets the workers finish between frames.
    handOverDecodes();
    advance();
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // The arrow is turned both ways and back again, with the unused pictures dropped before each
    // turn, so the result does not rest on which arrow was on screen when the map opened.
    for (bool up : {false, true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        cache->removeUnusedTextures();
        const uint64_t decodes = cache->decodesInPlace();
        map->changeArrowMotionOnButtomMenu(up);
        // Unlike in the sign test, the count spans the whole half second, so a decode in place by
        // anything else in that time would fail the test too. That is why the pending decodes are
        // handed over before the loop.
        advanceSeconds(0.5);
        EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    }
}

// Both cases end in the same flight but start it differently: with the gems paid beforehand a tap
// on the ship starts it, and with the purchase made on the open map the second openMapChapter call
// does, without a tap.
TEST_F(AdventureMapAreasTest, TheSpaceshipWaitsForItsGemsAndThenTakesOff) {
    const struct {
        const char* name;
        bool unlockedBefore;  // else bought on the open map
    } cases[] = {{"bought before the chapter was built", true}, {"bought on the open map", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before the chapter is built, since the build decides from it whether the ship or
        // the pedestal with its gem button is visible.
        AppSettings::setIsMapChapterUnlockedByGems("adventure_space", c.unlockedBefore);
        areastest::GemLockRecordingMap* map = openMap();
        ASSERT_NE(map, nullptr);
        showChapter(map, 6);
        qx::Sprite* ship = map->getSpaceship();
        qx::Sprite* pedestal = map->getSpaceshipPedestal();
        qx::Sprite* button = map->getSpaceshipGemButton();
        ASSERT_TRUE(ship && pedestal && button);
        EXPECT_EQ(ship->getTag(), AdventureMapLayer::kSpaceshipTag);
        EXPECT_EQ(pedestal->getTag(), AdventureMapLayer::kSpaceshipPedestalTag);
        EXPECT_EQ(button->getTag(), AdventureMapLayer::kSpaceshipGemButtonTag);
        EXPECT_EQ(ship->isVisible(), c.unlockedBefore);
        EXPECT_EQ(pedestal->isVisible(), !c.unlockedBefore);
        EXPECT_EQ(button->isVisible(), !c.unlockedBefore);
        const size_t wooshes = effects("adventure_space_woosh.mp3");

        if (!c.unlockedBefore) {
            // Each locked piece asks for the gem-lock popup of the space map at its price, and so does the switch.
            tapNode(pedestal, {0.f, 70.f});
            tapNode(button);
            map->openMapChapter("adventure_space");
            ASSERT_EQ(map->asked.size(), 3u);
            for (const auto& ask : map->asked) {
                EXPECT_EQ(ask.first, "adventure_space");
                EXPECT_EQ(ask.second, 50);
            }
            EXPECT_FALSE(map->isEnteringSpaceship());
            EXPECT_TRUE(map->isMapTouchEnabled());
            // The popup's purchase stores the unlock and switches again.
            AppSettings::setIsMapChapterUnlockedByGems("adventure_space", true);
            map->openMapChapter("adventure_space");
            EXPECT_TRUE(ship->isVisible());
            // The ship is made visible at opacity 0 and fades in while the pedestal and the button
            // fade out, so during the change visibility alone does not tell which of them the
            // player sees.
            EXPECT_EQ(ship->getOpacity(), 0);
            advanceSeconds(0.6);
            EXPECT_EQ(ship->getOpacity(), 255);
            EXPECT_EQ(pedestal->getOpacity(), 0);
            EXPECT_EQ(button->getOpacity(), 0);
        } else {
            // The theme last played may still be the space map's: the world map flies there all the same.
            g_sCurrentTheme = "adventure_space";
            tapNode(ship, {0.f, 70.f});
            EXPECT_TRUE(map->asked.empty());
            EXPECT_FALSE(map->isLeavingSpaceship());
        }
        EXPECT_TRUE(map->isEnteringSpaceship());
        EXPECT_FALSE(map->isMapTouchEnabled());
        // The checks of one more woosh and one more opening further down are what prove that this
        // call did nothing; a second flight would have raised either count by two.
        map->openMapChapter("adventure_space");  // a second press is ignored
        const std::string opened = std::string(kOpenLog) + "adventure_space";
        const size_t opens = logCount(opened);
        // Measured on screen, because the ship's own position is relative to its parent and would
        // not show a movement of that parent.
        const qx::Vec2 start = onScreen(ship);
        // Both cases arrive at 4.6 s after take-off: the bought one has already spent 0.6 s on the
        // fade above. The map must not have switched by then, but must have by 6.1 s.
        advanceSeconds(c.unlockedBefore ? 4.6 : 4.0);
        EXPECT_EQ(effects("adventure_space_woosh.mp3"), wooshes + 1);
        EXPECT_GT(onScreen(ship).y, start.y + 100.f) << "the ship rises";
        EXPECT_NE(map->getChildByTag(Tools::kOverlayTag), nullptr);
        EXPECT_EQ(logCount(opened), opens);
        advanceSeconds(1.5);
        EXPECT_EQ(logCount(opened), opens + 1);
        map->removeFromParentAndCleanup(true);
        advance();
        AppSettings::setIsMapChapterUnlockedByGems("adventure_space", false);
    }
}

TEST_F(AdventureMapAreasTest, TheSpaceMapShowsItsShipAndFliesBack) {
    AppSettings::setIsMapChapterUnlockedByGems("adventure_space", true);
    const size_t tunes = effects("adventure_space_bg_music.mp3");
    AdventureMapLayer* map = openMap("adventure_space");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(effects("adventure_space_bg_music.mp3"), tunes + 1);
    EXPECT_NE(map->getSpaceTuneEffect(), 0);
    qx::Sprite* ship = map->getSpaceship();
    qx::Sprite* dark = map->getBackSignStatic();
    qx::Sprite* lit = map->getBackSignLit();
    ASSERT_TRUE(ship && dark && lit);
    EXPECT_EQ(ship->getParent(), map) << "fixed on screen";
    EXPECT_EQ(ship->getTag(), AdventureMapLayer::kSpaceshipTag);
    EXPECT_EQ(dark->getTag(), AdventureMapLayer::kSpaceBackSignTag);
    EXPECT_TRUE(map->getMiscElements()->containsObject(ship));
    EXPECT_TRUE(map->getMiscElements()->containsObject(dark));
    // The back sign alternates every half second (1.1 s into the map: the lit half).
    const bool litNow = lit->getOpacity() == 255;
    EXPECT_EQ(dark->getOpacity(), litNow ? 0 : 255);
    advanceSeconds(0.5);
    EXPECT_EQ(lit->getOpacity() == 255, !litNow);
    EXPECT_EQ(dark->getOpacity() == 255, litNow);

    const std::string opened = std::string(kOpenLog) + "adventure_world";
    const float startY = ship->getPositionY();
    // The dark sprite carries the sign's tag and its entry in the touch list, so it is the one to
    // tap whichever look is showing at the moment.
    tapNode(dark);
    EXPECT_TRUE(map->isLeavingSpaceship());
    tapNode(ship);  // ignored: touches are off
    advanceSeconds(0.6);
    EXPECT_EQ(dark->getOpacity(), 0);
    EXPECT_EQ(lit->getOpacity(), 0);
    // 0.6 s is longer than one half of the blink, so a blink still running would have had the time
    // to set the opacities again.
    advanceSeconds(0.6);
    EXPECT_EQ(dark->getOpacity(), 0) << "the blink stopped with the sign";
    // 3.6 s after the tap the ship is more than 400 up and the tune is silent, but the world map
    // is not yet asked for; that has to follow within the next 1.5 s. The ship's own position
    // serves here because its parent is the map itself.
    advanceSeconds(2.4);
    EXPECT_EQ(effects("adventure_space_woosh.mp3"), 1u);
    EXPECT_GT(ship->getPositionY(), startY + 400.f);
    EXPECT_EQ(map->getSpaceTuneEffect(), 0) << "the tune stops with the black";
    EXPECT_GE(played(qx::AudioEventKind::STOP_EFFECT), 1u);
    EXPECT_FALSE(logged(opened));
    advanceSeconds(1.5);
    EXPECT_EQ(logCount(opened), 1u);
}

// The tune is played as a sound effect and kept by its id, where 0 means none. Stopping the music
// would not be the sign to look for, so the test counts STOP_EFFECT and checks that the id is
// cleared.
TEST_F(AdventureMapAreasTest, LeavingTheSpaceMapStopsItsTune) {
    AdventureMapLayer* map = openMap("adventure_space");
    ASSERT_NE(map, nullptr);
    const int tune = map->getSpaceTuneEffect();
    ASSERT_NE(tune, 0);
    const size_t stops = played(qx::AudioEventKind::STOP_EFFECT);
    map->exit();
    EXPECT_EQ(map->getSpaceTuneEffect(), 0);
    EXPECT_EQ(played(qx::AudioEventKind::STOP_EFFECT), stops + 1);
}

TEST_F(AdventureMapAreasTest, TheHalloweenSignLeadsBackToTheWorldMap) {
    AdventureMapLayer* map = openMap("adventure_halloween");
    ASSERT_NE(map, nullptr);
    qx::Sprite* area = map->getBackToMapSignArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getTag(), AdventureMapLayer::kBackToMapSignAreaTag);
    EXPECT_EQ(area->getParent(), map->getChapterBg(0));
    const std::string opened = std::string(kOpenLog) + "adventure_world";
    tapNode(area);
    EXPECT_FALSE(map->isMapTouchEnabled());
    // The switch falls between 0.25 s and 0.35 s after the tap, far sooner than on the way out
    // through the tree or the house.
    advanceSeconds(0.25);
    EXPECT_FALSE(logged(opened));
    advanceSeconds(0.1);
    EXPECT_EQ(logCount(opened), 1u);
}

// The bunny waves from the tree only for a player the stored Easter flag marks.
TEST_F(AdventureMapAreasTest, TheEasterBunnySitsInTheTreeOnlyWithTheEasterFlag) {
    for (const bool easter : {false, true}) {
        SCOPED_TRACE(easter);
        // Set before the map is opened, because chapter 0 and what sits in its tree are built
        // during the opening.
        AppSettings::setDidEnterAdventureMapOnEaster(easter);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        int bunnies = 0;
        for (qx::Node* child : map->getChapterBg(0)->getChildren()) {
            auto* sprite = dynamic_cast<qx::Sprite*>(child);
            if (!showsPicture(sprite, "easter_first_experience_bob_pops_out_40")) continue;
            ++bunnies;
            EXPECT_EQ(sprite->getPosition(), qx::Vec2(951.f, 733.f));
            EXPECT_EQ(sprite->getZOrder(), 1);
        }
        EXPECT_EQ(bunnies, easter ? 1 : 0);
        map->removeFromParentAndCleanup(true);
        advance();
    }
    // The flag is a stored setting that outlives the map, so it is put back for the tests that
    // follow.
    AppSettings::setDidEnterAdventureMapOnEaster(false);
}

// A chapter freed and built again brings new areas, which take the old ones' places in the touch list.
TEST_F(AdventureMapAreasTest, ARebuiltChapterReplacesItsAreas) {
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    // Holding the old tree keeps it alive after its chapter is freed. Its parent can then still be
    // read, and the rebuilt tree cannot get the same address, which would make the comparison
    // below meaningless.
    const qx::RefPtr<qx::Sprite> tree(map->getEasterTreeArea());
    ASSERT_TRUE(tree);
    const size_t elements = map->getMiscElements()->count();
    showChapter(map, 5);
    ASSERT_EQ(map->getChapterBg(0), nullptr) << "chapter 0 was freed";
    EXPECT_EQ(tree->getParent(), nullptr);
    showChapter(map, 0);
    ASSERT_NE(map->getChapterBg(0), nullptr);
    ASSERT_NE(map->getEasterTreeArea(), tree.get());
    EXPECT_EQ(map->getEasterTreeArea()->getParent(), map->getChapterBg(0));
    EXPECT_FALSE(map->getMiscElements()->containsObject(tree.get()));
    EXPECT_TRUE(map->getMiscElements()->containsObject(map->getEasterTreeArea()));
    // Every area is listed once, whatever was built and freed on the way.
    std::map<int, int> listed;
    // Counted by tag: an old area left in the list beside its replacement would give its tag a
    // count of 2.
    for (qx::Ref* object : *map->getMiscElements()) ++listed[static_cast<qx::Node*>(object)->getTag()];
    for (const auto& entry : listed) EXPECT_EQ(entry.second, 1) << entry.first;
    // Not an equality, because turning the wheel to chapter 5 and back may have added areas of
    // chapters that were not built when the map opened.
    EXPECT_GE(listed.size(), elements);
}

// The world map has none of the other maps' areas, and they have none of its.
TEST_F(AdventureMapAreasTest, EachMapBuildsOnlyItsOwnAreas) {
    AdventureMapLayer* world = openMap();
    ASSERT_NE(world, nullptr);
    EXPECT_NE(world->getEasterTreeArea(), nullptr);
    EXPECT_EQ(world->getBackToMapSignArea(), nullptr);
    EXPECT_EQ(world->getBackSignStatic(), nullptr);
    world->removeFromParentAndCleanup(true);
    advance();
    AdventureMapLayer* halloween = openMap("adventure_halloween");
    ASSERT_NE(halloween, nullptr);
    EXPECT_EQ(halloween->getEasterTreeArea(), nullptr);
    EXPECT_EQ(halloween->getSpaceship(), nullptr);
    EXPECT_EQ(halloween->getSpaceTuneEffect(), 0);
}

// Chapter 7 built or not, the egg's stage on the lair's chapter or the one before, and the set complete or not.
TEST_F(AdventureMapAreasTest, AFoundEggFliesToTheLairOrGoesStraightOn) {
    const struct {
        const char* name;
        bool lairBuilt;
        // The stage number divided by 7 gives its chapter: 52 and 53 lie on chapter 7, where the
        // lair is, and 45 on chapter 6.
        int stage;
        int held;
        const char* counter;
    } cases[] = {
        {"from the lair's chapter", true, 52, 3, "3/7"},
        {"from the chapter before, through world space", true, 45, 3, "3/7"},
        {"the seventh egg", true, 53, 7, "7/7"},
        {"the lair not built", false, 52, 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::resetCollection(DragonEggsCollectionManager::kCollectionTag);
        holdEggs(c.held);
        // The egg looked for is the last of those held, so the flight starts with the found egg
        // already in the collection and the counter includes it: three held reads "3/7".
        lookForEgg(c.held);
        areastest::GemLockRecordingMap* map = openMap();
        ASSERT_NE(map, nullptr);
        if (c.lairBuilt) {
            showChapter(map, 7);
            ASSERT_NE(map->getChapterBg(6), nullptr);
        }
        AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
        // Reported after the map's own entry is over, so the direct call below is the one that
        // takes the find. Set before openMap, it could have been used up during the opening.
        manager->setNewCollectionItemFound(true, c.stage);
        const size_t specials = logCount("AdventureMapLayer::handleSpecialEventsOnEnter");
        const size_t pops = effects("dragon_eggs_egg_pop.mp3");
        map->handleSpecialEventsOnEnter();
        EXPECT_FALSE(manager->wasNewCollectionItemFound()) << "the find is taken once";
        if (!c.lairBuilt) {
            // One line comes from the call above and one from the entry events being run again
            // once the egg has been dealt with.
            EXPECT_EQ(logCount("AdventureMapLayer::handleSpecialEventsOnEnter"), specials + 2)
                << "the entry events go on at once";
            EXPECT_TRUE(map->isMapTouchEnabled());
            EXPECT_EQ(galleryOn(map), nullptr);
            map->removeFromParentAndCleanup(true);
            advance();
            continue;
        }
        qx::Sprite* bg = map->getChapterBg(c.stage / 7);
        ASSERT_NE(bg, nullptr);
        EXPECT_FALSE(map->isMapTouchEnabled());
        qx::RefPtr<qx::Sprite> egg;  // held here: the map lets it go at the end
        for (qx::Node* child : bg->getChildren()) {
            auto* sprite = dynamic_cast<qx::Sprite*>(child);
            // The egg is recognised by its depth and picture together, since the chapter's
            // background has other sprites as children. It starts on the stage at scale 0, so it
            // has no visible size yet.
            if (sprite && child->getZOrder() == 3 && showsPicture(sprite, DragonEggsGallery::eggItemTag(c.held)))
                egg = sprite;
        }
        ASSERT_TRUE(egg);
        EXPECT_EQ(egg->getPosition(), map->getStage(c.stage)->getPosition());
        EXPECT_FLOAT_EQ(egg->getScale(), 0.f);
        advanceSeconds(2.7);
        // Landed: on the lair wherever the world has turned.
        const qx::Vec2 lair = onScreen(map->getDragonLairArea());
        // Compared in world space because the two may have different parents: from stage 45 the
        // egg hangs on chapter 6 and the lair on chapter 7, so their own positions cannot be set
        // against each other.
        EXPECT_LT((onScreen(egg.get()) - lair).length(), 2.f);
        EXPECT_EQ(effects("dragon_eggs_egg_pop.mp3"), pops + 1);
        // The counter is a child of the chapter the egg started from, which for stage 45 is not
        // the lair's chapter.
        auto* counter = dynamic_cast<qx::LabelBMFont*>(bg->getChildByTag(AdventureMapLayer::kEggCounterTag));
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->getString(), c.counter);
        EXPECT_FALSE(map->isMapTouchEnabled());
        advanceSeconds(2.0);
        EXPECT_EQ(egg->getParent(), nullptr) << "the egg goes at the end";
        EXPECT_TRUE(map->isMapTouchEnabled());
        const bool complete = c.held == 7;
        EXPECT_EQ(galleryOn(map) != nullptr, complete);
        EXPECT_EQ(map->didEggFlightOpenGallery(), complete);
        // With the seventh egg the gallery opens in place of the second run of the entry events,
        // so just the direct call is logged; otherwise the events go on after the flight and make
        // it two.
        EXPECT_EQ(logCount("AdventureMapLayer::handleSpecialEventsOnEnter"), specials + (complete ? 1 : 2));
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

}  // namespace
