// The hooks the application fills for the collections and VIP folders: the collection zone's galleries are
// made by kind (nothing, logged, for a kind out of range), and the VIP player bar tells the collection hall and
// the video poker screen from any other node.

#include <gtest/gtest.h>

#include "adventure/DragonEggsGallery.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "collections/CollectionGalleries.h"
#include "collections/VipLoungeCollectionZoneLayer.h"
#include "events/ValentineGallery.h"
#include "events/WorldCupGallery.h"
#include "nodes/Layer.h"
#include "store/promotions/VideoPokerScreen.h"
#include "support/GameTest.h"
#include "vip/VipHooks.h"

namespace {

class BareHall : public VipLoungeCollectionZoneLayer {};

class GalleryAndHallHooksTest : public qxtest::GameTest {};

TEST_F(GalleryAndHallHooksTest, EachGalleryKindIsMadeByItsMakerAndAnUnknownKindMakesNothing) {
    CollectionGalleries& galleries = CollectionGalleries::get();
    qx::Node* cups = galleries.make(CollectionGalleries::kWorldCup, nullptr, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<WorldCupGallery*>(cups), nullptr);
    qx::Node* hearts = galleries.make(CollectionGalleries::kValentine, nullptr, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<ValentineGallery*>(hearts), nullptr);
    qx::Node* eggs = galleries.make(CollectionGalleries::kDragonEggs, nullptr, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<DragonEggsGallery*>(eggs), nullptr);

    EXPECT_EQ(galleries.make(static_cast<CollectionGalleries::Kind>(CollectionGalleries::kKindCount), nullptr, nullptr,
                             nullptr),
              nullptr);
    EXPECT_EQ(logCount("CollectionGalleries::make - unknown kind 3"), 1u);
}

TEST_F(GalleryAndHallHooksTest, ThePlayerBarTellsTheHallAndTheVideoPokerFromOtherNodes) {
    VipHooks& hooks = VipHooks::get();

    // The hall without its package: only its kind matters here (the lounge's tests open a whole one).
    auto* hall = new BareHall();
    hall->autorelease();
    VideoPokerLayer* poker = VideoPokerLayer::create();
    ASSERT_NE(poker, nullptr);
    qx::Layer* other = qx::Layer::create();

    EXPECT_TRUE(hooks.isCollectionHall(hall));
    EXPECT_FALSE(hooks.isCollectionHall(poker));
    EXPECT_FALSE(hooks.isCollectionHall(other));
    EXPECT_FALSE(hooks.isCollectionHall(nullptr));
    EXPECT_NE(VideoPokerScreen::of(poker), nullptr);
    EXPECT_EQ(VideoPokerScreen::of(hall), nullptr);
    EXPECT_EQ(VideoPokerScreen::of(other), nullptr);
    EXPECT_EQ(VideoPokerScreen::of(nullptr), nullptr);
}

}  // namespace
