// The collection zone: its row of four pedestals (tags, trophies, placing), the first visit's help over the
// hand at the Valentine pedestal (no click sound; the pedestal under the hand opens its gallery afterwards;
// later visits show neither), each pedestal's gallery with its click sound, the World Cup and Easter galleries'
// play buttons leading to their machines with promotions off, the dragon-eggs gate at stages 48 and 49 and
// without the map's package, and the back button telling the lobby listener once.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/DragonEggsGallery.h"
#include "collections/Collection.h"
#include "collections/CollectionGalleries.h"
#include "collections/CollectionZone.h"
#include "collections/CollectionZoneInfoScreen.h"
#include "collections/Collections.h"
#include "collections/DragonEggsFixture.h"
#include "data/AppSettings.h"
#include "events/ValentineGallery.h"
#include "events/WorldCupGallery.h"
#include "machines/hosts/EasterEggGallery.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "support/ScreenPictures.h"
#include "tools/FirstExperienceLayer.h"

namespace {

constexpr const char* kClick = "Sound/AllSound/button_press.mp3";
constexpr const char* kLocked = "Reach the volcano chapter in the Vellora Trail to unlock this collection";

// A zone whose adventure progress is the test's.
class ProgressedZone : public CollectionZone {
public:
    explicit ProgressedZone(int highest) : _highest(highest) {}
    int highestUnlockedAdventureStageIndex() const override { return _highest; }

private:
    int _highest;
};

class LobbyListener : public qx::Ref {
public:
    void onZoneClosed(qx::Ref* zone) {
        ++calls;
        closed = zone;
    }
    int calls = 0;
    qx::Ref* closed = nullptr;
};

template <typename T>
T* childOf(qx::Node* parent) {
    T* found = nullptr;
    for (qx::Node* child : parent->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) found = typed;
    }
    return found;
}

class CollectionZoneTest : public eggstest::DragonEggsFixture {
protected:
    void SetUp() override {
        eggstest::DragonEggsFixture::SetUp();
        AppSettings::setHasEnteredToCollectionZone(true);
    }
    CollectionZone* openZone(int highest = -1) {
        auto* zone = new ProgressedZone(highest);
        if (!zone->init()) {
            delete zone;
            return nullptr;
        }
        zone->autorelease();
        scene->addChild(zone, 17);
        advance();
        return zone;
    }
    size_t clicks() const { return played(qx::AudioEventKind::PLAY_EFFECT, kClick); }
};

TEST_F(CollectionZoneTest, FourPedestalsStandInARowCentredOnTheWindow) {
    const std::vector<std::string> declared = CollectionZone::pictures();
    CollectionZone* zone = openZone();
    ASSERT_NE(zone, nullptr);
    // Its opener decodes these first.
    EXPECT_EQ(qxtest::undeclaredPictures(zone, declared), std::vector<std::string>());
    const auto& pedestals = zone->getPedestals();
    ASSERT_EQ(pedestals.size(), 4u);
    const float width = pedestals[0]->getContentSize().width;
    const struct {
        int tag;
        size_t pictures;  // trophy and label, and the glow of the Valentine pedestal
    } row[] = {{CollectionZone::kEaster, 2},
               {CollectionZone::kWorldCup, 2},
               {CollectionZone::kValentine, 3},
               {CollectionZone::kDragonEggs, 2}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pedestals[i]->getTag(), row[i].tag);
        EXPECT_TRUE(pedestals[i]->isEnabled());
        EXPECT_EQ(pedestals[i]->getParent(), zone->getBackButton()->getParent()) << "one menu";
        size_t pictures = 0;
        for (qx::Node* child : pedestals[i]->getChildren()) pictures += dynamic_cast<qx::Sprite*>(child) ? 1 : 0;
        EXPECT_EQ(pictures, row[i].pictures + 2) << "and the pedestal itself, as it shows at rest and pressed";
        EXPECT_FLOAT_EQ(pedestals[i]->getPositionX(), 1664.f / 2 - 1.5f * width + width * static_cast<float>(i));
        EXPECT_FLOAT_EQ(pedestals[i]->getPositionY(), 0.97f * 320.f);
    }
    auto* menu = dynamic_cast<qx::Menu*>(zone->getBackButton()->getParent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTouchPriority(), -259);
    const qx::Size back = zone->getBackButton()->getContentSize();
    EXPECT_EQ(zone->getBackButton()->getPosition(), qx::Vec2(832.f, back.height / 2)) << "on the room's bottom";
    ASSERT_NE(zone->getInfoButton(), nullptr);
    EXPECT_EQ(zone->getInfoButton()->getPosition(),
              qx::Vec2(zone->getInfoButton()->getContentSize().width, back.height / 2));
    EXPECT_EQ(zone->getFirstTimeExperience(), nullptr) << "not the first visit";
    EXPECT_EQ(childOf<CollectionZoneInfoScreen>(zone), nullptr);

    qx::MenuItem* empty = zone->createPedestalWithTrophy(false, CollectionZone::kValentine);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->isEnabled()) << "an empty pedestal";
    EXPECT_EQ(empty->getChildrenCount(), 2u) << "holds nothing but its pictures";

    // The help opens with its pictures decoded on the workers, none in the tap's frame.
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    const uint64_t decodedBefore = cache->decodesInPlace();
    tapItem(zone->getInfoButton());
    advance();
    EXPECT_EQ(cache->decodesInPlace() - decodedBefore, 0u) << "the last: " << cache->lastDecodedInPlace();
    CollectionZoneInfoScreen* info = childOf<CollectionZoneInfoScreen>(zone);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(qxtest::undeclaredPictures(info, CollectionZoneInfoScreen::pictures()), std::vector<std::string>());
    EXPECT_EQ(clicks(), 1u) << "a later visit's help clicks";
}

// The first visit: the help over the hand, without a click; its OK closes it; the Valentine pedestal under the
// hand then opens the Valentine gallery and the hand goes. The next visit shows neither.
TEST_F(CollectionZoneTest, TheFirstVisitShowsTheHelpOverTheHandAtTheValentinePedestal) {
    AppSettings::setHasEnteredToCollectionZone(false);
    const std::vector<std::string> declared = CollectionZone::pictures();
    CollectionZone* zone = openZone();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(AppSettings::getHasEnteredToCollectionZone());
    // Its help and the hand are among the pictures its opener decodes first.
    for (qx::Node* child : zone->getChildren())
        EXPECT_EQ(qxtest::undeclaredPictures(child, declared), std::vector<std::string>());
    EXPECT_TRUE(logged("user opened collection zone info"));
    EXPECT_EQ(clicks(), 0u);
    FirstExperienceLayer* hand = zone->getFirstTimeExperience();
    ASSERT_NE(hand, nullptr);
    CollectionZoneInfoScreen* info = childOf<CollectionZoneInfoScreen>(zone);
    ASSERT_NE(info, nullptr);
    EXPECT_GT(zone->getChildren().size(), 0u);
    size_t handAt = 0, infoAt = 0;
    for (size_t i = 0; i < zone->getChildren().size(); ++i) {
        if (zone->getChildren()[i] == hand) handAt = i;
        if (zone->getChildren()[i] == info) infoAt = i;
    }
    EXPECT_LT(handAt, infoAt) << "the help comes above the hand";
    qx::MenuItem* valentine = zone->getPedestals()[CollectionZone::kValentine];
    EXPECT_EQ(hand->getRealItem(), valentine);
    ASSERT_NE(hand->getHand(), nullptr);
    EXPECT_FLOAT_EQ(hand->getHand()->getRotation(), 350.f);
    EXPECT_FLOAT_EQ(hand->getHand()->getPositionX(),
                    valentine->getPositionX() + hand->getHand()->getContentSize().width / 2);

    tapItem(info->getOKButton());
    EXPECT_EQ(childOf<CollectionZoneInfoScreen>(zone), nullptr);
    EXPECT_EQ(clicks(), 1u);
    advance();
    tapItem(valentine);
    advance();  // the gallery opens the frame after its pictures are decoded
    EXPECT_EQ(childOf<FirstExperienceLayer>(zone), nullptr) << "the hand is gone";
    ValentineGallery* gallery = childOf<ValentineGallery>(zone);
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->getZOrder(), CollectionZone::kGalleryZOrder);
    ASSERT_EQ(gallery->getItems().size(), static_cast<size_t>(ValentineGallery::kItemCount));
    for (qx::MenuItem* item : gallery->getItems()) {
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled()) << "no item is held yet: each shows its shadow";
    }
    zone->removeFromParentAndCleanup(true);

    CollectionZone* again = openZone();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getFirstTimeExperience(), nullptr);
    EXPECT_EQ(childOf<CollectionZoneInfoScreen>(again), nullptr);
}

// Each pedestal opens its gallery over the zone with a click; the dragon eggs only from the volcano chapter's
// first stage (the map's package is built in), else an alert without a click.
TEST_F(CollectionZoneTest, EachPedestalOpensItsGalleryAndTheDragonEggsWaitForTheVolcano) {
    const struct {
        int kind;
        int highest;
        const char* log;       // nullptr: the alert
        size_t galleryClicks;  // a first visit's information popup over the gallery clicks too
    } cases[] = {
        {CollectionZone::kEaster, -1, "opened Easter collection in Collection Zone", 0},
        {CollectionZone::kWorldCup, -1, "opened World Cup collection in Collection Zone", 1},
        {CollectionZone::kValentine, -1, "opened Valentine collection in Collection Zone", 1},
        {CollectionZone::kDragonEggs, 48, nullptr, 0},
        {CollectionZone::kDragonEggs, 49, " opened Dragon Eggs collection in Collection Zone", 0},
        {CollectionZone::kDragonEggs, 60, " opened Dragon Eggs collection in Collection Zone", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at stage " << c.highest);
        CollectionZone* zone = openZone(c.highest);
        ASSERT_NE(zone, nullptr);
        const size_t clicksBefore = clicks();
        const size_t alertsBefore = logCount(kLocked);
        const size_t logsBefore = c.log ? logCount(c.log) : 0;
        const size_t childrenBefore = zone->getChildrenCount();
        // What the gallery declares as it stands before the tap.
        const std::vector<std::string> declared =
            c.kind == CollectionZone::kEaster
                ? EasterEggGallery::pictures()
                : CollectionGalleries::get().pictures(
                      c.kind == CollectionZone::kWorldCup    ? CollectionGalleries::kWorldCup
                      : c.kind == CollectionZone::kValentine ? CollectionGalleries::kValentine
                                                             : CollectionGalleries::kDragonEggs);
        qx::TextureCache* cache = qx::TextureCache::getInstance();
        const uint64_t decodes = cache->decodesInPlace();
        tapItem(zone->getPedestals()[c.kind]);
        advance();  // a gallery opens the frame after its pictures are decoded
        qx::Node* gallery = zone->getChildrenCount() > childrenBefore ? zone->getChildren().back() : nullptr;
        if (c.log) {
            EXPECT_EQ(logCount(c.log), logsBefore + 1);
            EXPECT_EQ(clicks(), clicksBefore + 1 + c.galleryClicks);
            ASSERT_NE(gallery, nullptr);
            EXPECT_EQ(gallery->getZOrder(), CollectionZone::kGalleryZOrder);
            const bool rightKind = (c.kind == CollectionZone::kEaster && dynamic_cast<EasterEggGallery*>(gallery)) ||
                                   (c.kind == CollectionZone::kWorldCup && dynamic_cast<WorldCupGallery*>(gallery)) ||
                                   (c.kind == CollectionZone::kValentine && dynamic_cast<ValentineGallery*>(gallery)) ||
                                   (c.kind == CollectionZone::kDragonEggs && dynamic_cast<DragonEggsGallery*>(gallery));
            EXPECT_TRUE(rightKind);
            // A first visit: the information screen is on top, and the items show as shadows (the dragon eggs
            // grey).
            size_t shown = 0;
            EXPECT_EQ(qxtest::undeclaredPictures(gallery, declared, &shown), std::vector<std::string>());
            EXPECT_GT(shown, 6u);
            EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
        } else {
            EXPECT_EQ(logCount(kLocked), alertsBefore + 1);
            EXPECT_EQ(clicks(), clicksBefore) << "the alert plays no click";
            EXPECT_EQ(gallery, nullptr);
        }
        zone->removeFromParentAndCleanup(true);
        advance();
    }
}

// The zone reads the progress the adventure map keeps: the dragon eggs open once the map's stages are unlocked
// up to the volcano chapter's first (index 49), and stay closed one stage short of it.
TEST_F(CollectionZoneTest, TheDragonEggsOpenOnTheMapsOwnProgress) {
    AdventureModeChallengeManager* map = AdventureModeChallengeManager::sharedManager();
    const struct {
        int unlocked;  // the stages unlocked, from the first
        bool opens;
    } cases[] = {{48, false}, {49, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlocked);
        map->loadProgressForCurrentMap(AdventureModeChallengeManager::kDefaultMap);
        for (int stage = 0; stage < c.unlocked; ++stage) map->unlockStage(stage);
        ASSERT_EQ(map->getMaxUnlockedStageIndex(), c.unlocked);
        auto* zone = new CollectionZone();
        ASSERT_TRUE(zone->init());
        zone->autorelease();
        scene->addChild(zone, 17);
        advance();
        const size_t alerts = logCount(kLocked);
        tapItem(zone->getPedestals()[CollectionZone::kDragonEggs]);
        advance();
        EXPECT_EQ(childOf<DragonEggsGallery>(zone) != nullptr, c.opens);
        EXPECT_EQ(logCount(kLocked), alerts + (c.opens ? 0 : 1));
        zone->removeFromParentAndCleanup(true);
        advance();
    }
    // The next test's map starts from its own progress.
    map->loadProgressForCurrentMap(AdventureModeChallengeManager::kDefaultMap);
}

// Play in the World Cup gallery leaves for "goaltime", in the Easter gallery for "easter", promotions off first;
// back only closes the gallery.
TEST_F(CollectionZoneTest, TheGalleriesPlayButtonsLeadToTheirMachinesWithPromotionsOff) {
    const struct {
        int kind;
        const char* machine;
    } cases[] = {{CollectionZone::kWorldCup, "goaltime"}, {CollectionZone::kEaster, "easter"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        PromotionsManager::getPromotionsManager()->enableDisplay();
        CollectionZone* zone = openZone();
        ASSERT_NE(zone, nullptr);
        zone->getPedestals()[c.kind]->activate();
        advance();
        qx::Node* gallery = zone->getChildren().back();
        gallery->retain();
        if (auto* cups = dynamic_cast<WorldCupGallery*>(gallery)) {
            ASSERT_NE(cups->getContinueButton(), nullptr);
            cups->onPlayMachine();
            cups->onBack();  // a second press as it goes
        } else if (auto* eggs = dynamic_cast<EasterEggGallery*>(gallery)) {
            eggs->onPlayMachine();
        } else {
            FAIL() << "no gallery";
        }
        EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
        EXPECT_EQ(logCount(std::string("user clicked open theme: ") + c.machine), 1u);
        EXPECT_EQ(gallery->getParent(), nullptr) << "the gallery is gone";
        gallery->release();
        zone->removeFromParentAndCleanup(true);
        advance();
    }

    // A cup held: no information screen over the gallery.
    Collections::getCollectionByTag(WorldCupGallery::kCollectionTag)->addItemToCollection("cup_bronze");
    CollectionZone* zone = openZone();
    zone->getPedestals()[CollectionZone::kWorldCup]->activate();
    advance();
    auto* cups = dynamic_cast<WorldCupGallery*>(zone->getChildren().back());
    ASSERT_NE(cups, nullptr);
    tapItem(cups->getBackButton());
    EXPECT_EQ(childOf<WorldCupGallery>(zone), nullptr);
    EXPECT_EQ(logCount("user clicked open theme: goaltime"), 1u) << "back opens no machine";
}

TEST_F(CollectionZoneTest, BackTellsTheLobbyListenerOnceAndCloses) {
    CollectionZone* zone = openZone();
    ASSERT_NE(zone, nullptr);
    LobbyListener listener;
    zone->registerListenerOnLobby(&listener, static_cast<qx::SEL_CallFuncO>(&LobbyListener::onZoneClosed));
    zone->retain();
    tapItem(zone->getBackButton());
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.closed, zone);
    EXPECT_EQ(zone->getParent(), nullptr);
    EXPECT_EQ(clicks(), 1u);
    zone->release();
}

}  // namespace
