// The adventure map and the dragon-eggs gallery: the lair opens the gallery over the map, the map's music
// stops while it is up and comes back (or the pending entry events run) when it goes, and a map that goes with
// its gallery still on it is not called on its way out.

#include <gtest/gtest.h>

#include <string>

#include "adventure/AdventureMapLayer.h"
#include "collections/DragonEggsFixture.h"
#include "collections/DragonEggsGallery.h"
#include "data/AppSettings.h"
#include "menus/MenuItem.h"

namespace {

class AdventureMapLayerTest : public eggstest::DragonEggsFixture {
protected:
    void SetUp() override {
        eggstest::DragonEggsFixture::SetUp();
        // A returning player: the map's first-time screens are behind them.
        AppSettings::setDidEnterAdventureMap(true);
        AppSettings::setSeenSkipAdventureMapChaptersPopup(true);
    }
    static DragonEggsGallery* galleryOn(qx::Node* map) {
        for (qx::Node* child : map->getChildren()) {
            if (auto* gallery = dynamic_cast<DragonEggsGallery*>(child)) return gallery;
        }
        return nullptr;
    }
};

TEST_F(AdventureMapLayerTest, TheLairOpensTheGalleryAndTheMapsMusicWaitsForIt) {
    const struct {
        const char* name;
        bool pendingEvents;
    } cases[] = {{"plain entry", false}, {"entry events pending", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdventureMapLayer* map = AdventureMapLayer::create();
        ASSERT_NE(map, nullptr);
        scene->addChild(map);
        advance();
        map->setHasPendingEnterEvents(c.pendingEvents);
        qx::MenuItem* lair = map->getDragonLairButton();
        ASSERT_NE(lair, nullptr);
        EXPECT_EQ(lair->getTag(), AdventureMapLayer::kDragonLairTag);

        const size_t stops = played(qx::AudioEventKind::STOP_MUSIC);
        const size_t tunes = played(qx::AudioEventKind::PLAY_MUSIC, "adventure_map_background_sound_for_chapter_0.mp3");
        const size_t specials = logCount("AdventureMapLayer::handleSpecialEventsOnEnter");
        const size_t galleryTunes = played(qx::AudioEventKind::PLAY_MUSIC, "dragon_eggs_background_music.mp3");
        tapItem(lair);
        DragonEggsGallery* gallery = galleryOn(map);
        ASSERT_NE(gallery, nullptr);
        EXPECT_TRUE(logged("dragon lair button pressed"));
        EXPECT_EQ(gallery->getZOrder(), AdventureMapLayer::kGalleryZOrder);
        EXPECT_FALSE(map->isMusicEnabled());
        EXPECT_GT(played(qx::AudioEventKind::STOP_MUSIC), stops);
        EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, "dragon_eggs_background_music.mp3"), galleryTunes + 1)
            << "the map stopped its music before the gallery started its own";

        gallery->onBackPressed();
        advance();
        // Pending events run the entry again: its tune comes when the turn to the marker ends.
        if (c.pendingEvents) advanceSeconds(1.1);
        EXPECT_EQ(galleryOn(map), nullptr);
        EXPECT_TRUE(map->isMusicEnabled());
        EXPECT_FALSE(map->hasPendingEnterEvents());
        EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, "adventure_map_background_sound_for_chapter_0.mp3"),
                  tunes + 1);
        EXPECT_EQ(logCount("AdventureMapLayer::handleSpecialEventsOnEnter"), specials + (c.pendingEvents ? 1 : 0));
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
