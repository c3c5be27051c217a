// The adventure map and the dragon-eggs gallery: the lair on chapter 7 opens the gallery over the map, the map's
// music stops while it is up and comes back (or the entry events the egg's flight held back run) when it goes, and
// a map that goes with its gallery still on it is not called on its way out.

#include <gtest/gtest.h>

#include <string>

#include "adventure/AdventureMapAreasFixture.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/DragonEggsGallery.h"
#include "sprites/Sprite.h"

namespace {

class AdventureMapLayerTest : public areastest::AreasFixture {};

TEST_F(AdventureMapLayerTest, TheLairOpensTheGalleryAndTheMapsMusicWaitsForIt) {
    const struct {
        const char* name;
        bool eggFlight;  // the seventh egg's flight opens the gallery, else a tap on the lair
    } cases[] = {{"a tap on the lair", false}, {"the seventh egg's flight", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::resetCollection(DragonEggsCollectionManager::kCollectionTag);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        showChapter(map, 7);
        qx::Sprite* lair = map->getDragonLairArea();
        ASSERT_NE(lair, nullptr);
        EXPECT_EQ(lair->getTag(), AdventureMapLayer::kDragonLairTag);
        EXPECT_EQ(lair->getParent(), map->getChapterBg(7));

        const size_t stops = played(qx::AudioEventKind::STOP_MUSIC);
        const size_t specials = logCount("AdventureMapLayer::handleSpecialEventsOnEnter");
        const size_t galleryTunes = played(qx::AudioEventKind::PLAY_MUSIC, "dragon_eggs_background_music.mp3");
        if (c.eggFlight) {
            holdEggs(7);
            lookForEgg(7);
            map->displayEggFlyingToDragonLairAnimation(52);
            advanceSeconds(4.8);
            EXPECT_TRUE(map->didEggFlightOpenGallery());
        } else {
            // Off the stage that lies over the lair's middle.
            tapNode(lair, {30.f, -30.f});
        }
        DragonEggsGallery* gallery = galleryOn(map);
        ASSERT_NE(gallery, nullptr);
        EXPECT_TRUE(logged("dragon lair button pressed"));
        EXPECT_EQ(gallery->getZOrder(), AdventureMapLayer::kGalleryZOrder);
        EXPECT_FALSE(map->isMusicEnabled());
        EXPECT_GT(played(qx::AudioEventKind::STOP_MUSIC), stops);
        EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, "dragon_eggs_background_music.mp3"), galleryTunes + 1)
            << "the map stopped its music before the gallery started its own";

        const size_t tunes = played(qx::AudioEventKind::PLAY_MUSIC, ".mp3");
        gallery->onBackPressed();
        advance();
        // The held-back entry events run the entry again: its tune comes when the turn to the marker ends; a
        // plain return fades the tune back in (out 0.7 s, then in).
        advanceSeconds(2.0);
        EXPECT_EQ(galleryOn(map), nullptr);
        EXPECT_TRUE(map->isMusicEnabled());
        EXPECT_FALSE(map->didEggFlightOpenGallery());
        EXPECT_GT(played(qx::AudioEventKind::PLAY_MUSIC, ".mp3"), tunes) << "the map's chapter tune again";
        EXPECT_EQ(logCount("AdventureMapLayer::handleSpecialEventsOnEnter"), specials + (c.eggFlight ? 1 : 0));
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// The map lets go of the notices before its children go: the gallery it takes along says it is leaving to
// nobody.
TEST_F(AdventureMapLayerTest, AMapThatGoesWithItsGalleryIsNotCalledOnItsWayOut) {
    AdventureMapLayer* map = AdventureMapLayer::create();
    ASSERT_NE(map, nullptr);
    map->retain();
    scene->addChild(map);
    advance();
    map->onDragonLairPressed();
    ASSERT_NE(galleryOn(map), nullptr);
    map->removeFromParentAndCleanup(true);
    advance();
    const size_t tunes = played(qx::AudioEventKind::PLAY_MUSIC, "adventure_map_background_sound_for_chapter_0.mp3");
    map->release();
    advance();
    EXPECT_EQ(postCount(DragonEggsGallery::kExitedEvent), 1u);
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, "adventure_map_background_sound_for_chapter_0.mp3"), tunes);
}

}  // namespace
