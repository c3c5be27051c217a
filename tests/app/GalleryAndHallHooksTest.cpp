// The hooks the application fills for the collections and VIP folders: the collection zone's galleries are
// made by kind (nothing, logged, for a kind without its maker or out of range), and the VIP player bar tells
// the collection hall and the video poker screen from any other node.

#include <gtest/gtest.h>

#include "adventure/DragonEggsGallery.h"
#include "app/InstallGalleryAndHallHooks.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "collections/CollectionGalleries.h"
#include "collections/VipLoungeCollectionZoneLayer.h"
#include "events/ValentineGallery.h"
#include "events/WorldCupGallery.h"
#include "nodes/Layer.h"
#include "support/GameTest.h"
#include "vip/VipHooks.h"

namespace {

class BareHall : public VipLoungeCollectionZoneLayer {};

class GalleryAndHallHooksTest : public qxtest::GameTest {
protected:
    void TearDown() override {
        // A test that emptied an entry leaves the hooks as the application fills them.
        installGalleryAndHallHooks();
        qxtest::GameTest::TearDown();
    }
};

TEST_F(GalleryAndHallHooksTest, EachGalleryKindIsMadeByItsMakerAndAKindWithoutOneMakesNothing) {
    qx::Node* cups = CollectionGalleries::make(CollectionGalleries::kWorldCup, nullptr, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<WorldCupGallery*>(cups), nullptr);
    qx::Node* hearts = CollectionGalleries::make(CollectionGalleries::kValentine, nullptr, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<ValentineGallery*>(hearts), nullptr);
    qx::Node* eggs = CollectionGalleries::make(CollectionGalleries::kDragonEggs, nullptr, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<DragonEggsGallery*>(eggs), nullptr);

    EXPECT_EQ(CollectionGalleries::make(static_cast<CollectionGalleries::Kind>(CollectionGalleries::kKindCount),
                                        nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(logCount("CollectionGalleries::make - unknown kind 3"), 1u);

    CollectionGalleries::setMaker(CollectionGalleries::kValentine, nullptr);
    EXPECT_EQ(CollectionGalleries::make(CollectionGalleries::kValentine, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(logCount("CollectionGalleries::make - no maker for kind 1"), 1u);
}

TEST_F(GalleryAndHallHooksTest, ThePlayerBarTellsTheHallAndTheVideoPokerFromOtherNodes) {
    const VipHooks& hooks = VipHooks::get();
    ASSERT_TRUE(hooks.makeCollectionHall && hooks.isCollectionHall && hooks.isVideoPoker);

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
    EXPECT_TRUE(hooks.isVideoPoker(poker));
    EXPECT_FALSE(hooks.isVideoPoker(hall));
    EXPECT_FALSE(hooks.isVideoPoker(other));
    EXPECT_FALSE(hooks.isVideoPoker(nullptr));
}

}  // namespace
