// The dragon-eggs gallery: the scene it opens on (eggs held, hatching, grown dragons), the counter, the eggs'
// wobble, the hatching's timeline and the completion popup that pays once, its info page, leaving it from the
// collection zone, and the debug menu beside it. The adventure map's side is in tests/adventure.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "adventure/DragonEggsGallery.h"
#include "base/Director.h"
#include "collections/CollectionZone.h"
#include "collections/DragonEggsCollectionDebugMenu.h"
#include "collections/DragonEggsFixture.h"
#include "data/AppSettings.h"
#include "data/ShellGlobals.h"
#include "labels/LabelBMFont.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/ScreenPictures.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// Opens the gallery on different stored collections and runs it on the test clock, checking the
// scene it chooses, its timeline, sounds, payment and exits. The store decides the scene: fewer
// than seven eggs give the collecting scene, a full set hatches, and a full set with the reward
// taken shows the grown dragons. Hatching leads to the popup after 28 s, collecting pays and sets
// the reward flag, and the next gallery opened from the same store must show the result. The tests
// share that store between the galleries they open, so table rows reset it or depend on what the
// previous gallery left. The debug menu is tested apart from the gallery.
constexpr const char* kEggs = "dragonEggsCollection";

// A gallery whose completion reward is the test's.
class PricedGallery : public DragonEggsGallery {
public:
    // Follows the usual create pattern: null if init fails, otherwise an autoreleased object. The
    // reward is set before init, so it is in place whenever the gallery first asks for it.
    static PricedGallery* create(double win) {
        auto* gallery = new PricedGallery();
        gallery->_win = win;
        if (!gallery->init()) {
            delete gallery;
            return nullptr;
        }
        gallery->autorelease();
        return gallery;
    }

protected:
    // Replaces the reward the gallery would otherwise work out, which lets a test feed in
    // fractions, NaN or huge amounts without setting up challenge odds.
    double collectionCompleteWin() const override { return _win; }

private:
    double _win = 0.0;
};

// Counts the back callback. It derives from qx::Ref because the gallery calls it through a target
// and a member selector.
class BackCounter : public qx::Ref {
public:
    void onBack() { ++calls; }
    int calls = 0;
};

class DragonEggsGalleryTest : public eggstest::DragonEggsFixture {
protected:
    static void holdEggs(int count) {
        for (int i = 1; i <= count; ++i) AppSettings::addItemToCollection(kEggs, DragonEggsGallery::eggItemTag(i));
    }
    // Runs one frame after adding the gallery, so its timeline is already one frame old when the
    // caller starts to count seconds. The null check uses EXPECT because an ASSERT cannot be used
    // in a function that returns a value.
    DragonEggsGallery* open(double win = 0.0) {
        DragonEggsGallery* gallery = PricedGallery::create(win);
        EXPECT_NE(gallery, nullptr);
        if (gallery) scene->addChild(gallery, 17);
        advance();
        return gallery;
    }
    // A new player's set just completed, the known wallet, the gallery opened and hatched up to its popup.
    DragonEggsGallery* openAtThePopup(double win) {
        AppSettings::resetCollection(kEggs);
        holdEggs(7);
        AppSettings::setDidGetDragonEggsReward(false);
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        DragonEggsGallery* gallery = open(win);
        // The popup comes 28 s after the start; the extra half second puts the gallery safely past
        // that moment with nothing collected yet.
        advanceSeconds(28.5);
        return gallery;
    }
    size_t effects(const std::string& name) const { return played(qx::AudioEventKind::PLAY_EFFECT, name); }
    size_t music(const std::string& name) const { return played(qx::AudioEventKind::PLAY_MUSIC, name); }
};

TEST_F(DragonEggsGalleryTest, TheTablesOfPlacesOrdersAndScales) {
    const struct {
        int index;
        int zOrder;
        float scale;
    } cases[] = {{0, 0, 0.58f}, {1, 6, 1.f},   {2, 3, 0.79f}, {3, 4, 0.86f}, {4, 5, 0.93f},
                 {5, 1, 0.65f}, {6, 2, 0.72f}, {7, 0, 0.58f}, {8, 0, 0.58f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(DragonEggsGallery::getZorderByEggIndex(c.index), c.zOrder);
        EXPECT_NEAR(DragonEggsGallery::getDragonScaleByEggIndex(c.index), c.scale, 1e-6);
    }
    EXPECT_EQ(DragonEggsGallery::eggItemTag(1), "dragonEggsCollection_dragonEggsCollectionItem01");
    EXPECT_EQ(DragonEggsGallery::eggItemTag(7), "dragonEggsCollection_dragonEggsCollectionItem07");
}

// Which eggs are in colour, the count (capped at the set), the scene and the back button, by what is held.
TEST_F(DragonEggsGalleryTest, TheGalleryOpensOnTheSceneOfTheCollection) {
    // The last two rows separate the flag from the eggs: the reward flag shows grown dragons when
    // the set is full, and with two eggs it is ignored. The stray item makes eight entries, but
    // the counter must stay at 7/7.
    const struct {
        const char* name;
        int held;
        bool extraItem;
        bool rewardTaken;
        DragonEggsGallery::Scene scene;
        const char* counter;
        bool backEnabled;
    } cases[] = {
        {"nothing held", 0, false, false, DragonEggsGallery::Scene::COLLECTING, "0/7", true},
        {"three held", 3, false, false, DragonEggsGallery::Scene::COLLECTING, "3/7", true},
        {"all held", 7, false, false, DragonEggsGallery::Scene::HATCHING, "7/7", false},
        {"a stray eighth item", 7, true, false, DragonEggsGallery::Scene::HATCHING, "7/7", false},
        {"reward taken", 7, false, true, DragonEggsGallery::Scene::GROWN, "7/7", true},
        {"reward flag alone", 2, false, true, DragonEggsGallery::Scene::COLLECTING, "2/7", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::resetCollection(kEggs);
        holdEggs(c.held);
        if (c.extraItem) AppSettings::addItemToCollection(kEggs, "dragonEggsCollection_strayItem");
        AppSettings::setDidGetDragonEggsReward(c.rewardTaken);
        DragonEggsGallery* gallery = open();
        ASSERT_NE(gallery, nullptr);
        EXPECT_EQ(gallery->getScene(), c.scene);
        ASSERT_NE(gallery->getCounterLabel(), nullptr);
        EXPECT_EQ(gallery->getCounterLabel()->getString(), c.counter);
        ASSERT_NE(gallery->getBackButton(), nullptr);
        EXPECT_EQ(gallery->getBackButton()->isEnabled(), c.backEnabled);
        EXPECT_EQ(gallery->getBackButton()->getTag(), DragonEggsGallery::kBackTag);
        for (int i = 1; i <= DragonEggsGallery::kEggCount; ++i) {
            SCOPED_TRACE(i);
            // The hatching scene has no checks of its eggs or dragons here, since its first egg
            // has already begun to hatch by now; the timeline test covers them.
            if (c.scene == DragonEggsGallery::Scene::COLLECTING) {
                ASSERT_NE(gallery->getEggItem(i), nullptr);
                EXPECT_EQ(gallery->getEggItem(i)->getTag(), i);
                EXPECT_EQ(gallery->getEggItem(i)->isEnabled(), i <= c.held) << "missing eggs are grey and still";
                EXPECT_EQ(gallery->getDragon(i), nullptr);
            }
            if (c.scene == DragonEggsGallery::Scene::GROWN) {
                EXPECT_EQ(gallery->getEggItem(i), nullptr) << "no eggs once grown";
                ASSERT_NE(gallery->getDragon(i), nullptr);
                EXPECT_EQ(gallery->getDragon(i)->getZOrder(), DragonEggsGallery::getZorderByEggIndex(i));
                EXPECT_NEAR(gallery->getDragon(i)->getScaleX(), DragonEggsGallery::getDragonScaleByEggIndex(i), 1e-5);
            }
        }
        // The gallery must leave the scene before the next row rewrites the store, so that no two
        // galleries run side by side.
        gallery->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(DragonEggsGalleryTest, TheSeventhDragonStandsApartFromItsEgg) {
    holdEggs(7);
    AppSettings::setDidGetDragonEggsReward(true);
    DragonEggsGallery* gallery = open();
    ASSERT_NE(gallery->getBackground(), nullptr);
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    const qx::Size art = gallery->getBackground()->getContentSize();
    const qx::Vec2 dragon = gallery->getDragon(7)->getPosition();
    // Places are measured from the window's centre in fractions of the background's size. The
    // seventh dragon stands to the right of its egg (-0.355 against -0.389) and lower by 0.302 -
    // 0.255 = 0.047 of the art's height.
    EXPECT_NEAR(dragon.x, window.width / 2.f + art.width * -0.355f * 0.6826923f, 0.01f);
    EXPECT_NEAR(dragon.y, window.height / 2.f + art.height * 0.255f, 0.01f);
    const qx::Vec2 egg = gallery->eggPlace(7);
    EXPECT_NEAR(egg.x, window.width / 2.f + art.width * -0.389f * 0.6826923f, 0.01f);
    EXPECT_NEAR(egg.y, window.height / 2.f + art.height * 0.302f, 0.01f);
    EXPECT_NE(dragon, egg);
    EXPECT_EQ(gallery->getDragon(1)->getPosition(), gallery->eggPlace(1)) << "the others stand on their eggs";
}

TEST_F(DragonEggsGalleryTest, OneEggWobblesAtATimeAndGreyEggsNever) {
    // Eggs 1 and 3 are held and egg 2 is not, which gives two eggs that can compete for the wobble
    // and a grey one between them.
    AppSettings::addItemToCollection(kEggs, DragonEggsGallery::eggItemTag(1));
    AppSettings::addItemToCollection(kEggs, DragonEggsGallery::eggItemTag(3));
    DragonEggsGallery* gallery = open();
    qx::MenuItem* first = gallery->getEggItem(1);
    qx::MenuItem* third = gallery->getEggItem(3);

    tapItem(gallery->getEggItem(2));
    EXPECT_FALSE(gallery->isEggWobbling()) << "a grey egg does not react";
    EXPECT_EQ(effects("dragon_eggs_egg_jiggle.mp3"), 0u);

    tapItem(first);
    EXPECT_TRUE(gallery->isEggWobbling());
    EXPECT_NE(first->getRotation(), 0.f);
    // The tap on the third egg is dropped while the first still wobbles, and it is not remembered:
    // the egg has to be tapped again later. The unchanged sound count confirms it.
    tapItem(third);
    EXPECT_EQ(third->getRotation(), 0.f) << "the second egg waits for the first";
    EXPECT_EQ(effects("dragon_eggs_egg_jiggle.mp3"), 1u);

    // Five wobbles of 0.2 s make 1.0 s, after which the egg must be upright again and the next tap
    // accepted.
    advanceSeconds(1.0);
    EXPECT_FALSE(gallery->isEggWobbling()) << "five wobbles of 0.2 s";
    EXPECT_NEAR(first->getRotation(), 0.f, 1e-3);
    tapItem(third);
    EXPECT_TRUE(gallery->isEggWobbling());
    EXPECT_EQ(effects("dragon_eggs_egg_jiggle.mp3"), 2u);
}

// Egg 1 at once, egg 7 24 s later, the popup 28 s after the start; only collect brings back the back button.
TEST_F(DragonEggsGalleryTest, TheEggsHatchFourSecondsApartAndThePopupFollowsAt28Seconds) {
    holdEggs(7);
    DragonEggsGallery* gallery = open(500.0);
    // The single frame run by open() is enough for egg 1 to stop being a button, while egg 2 still
    // waits for its turn.
    EXPECT_EQ(gallery->getEggItem(1), nullptr) << "egg 1 starts at once";
    EXPECT_NE(gallery->getEggItem(2), nullptr);
    advanceSeconds(1.1);
    EXPECT_NE(gallery->getDragon(1), nullptr) << "dragon 1 after the egg's second of wobbling";
    EXPECT_EQ(effects("dragon_eggs_dragon_1_cry.mp3"), 1u);
    EXPECT_EQ(effects("dragon_eggs_egg_pop.mp3"), 1u);

    // Takes the clock to 23.9 s after the start by subtracting what has already run: the 1.1 s
    // above and the one frame in open(). Egg 7 is sixth in line after egg 1, so it starts at 6 x 4
    // = 24 s, and the next step of 0.2 s crosses that moment.
    advanceSeconds(23.9 - 1.1 - kFrame);
    EXPECT_NE(gallery->getEggItem(7), nullptr);
    advanceSeconds(0.2);
    EXPECT_EQ(gallery->getEggItem(7), nullptr) << "egg 7 at 24 s";
    // From 24.1 s to 27.9 s, just short of the popup; the 0.2 s below then crosses the 28 s mark.
    advanceSeconds(27.9 - 24.1);
    EXPECT_EQ(gallery->getCompletePopupLayer(), nullptr);
    EXPECT_FALSE(gallery->getBackButton()->isEnabled());
    advanceSeconds(0.2);
    ASSERT_NE(gallery->getCompletePopupLayer(), nullptr) << "the popup at 28 s";
    EXPECT_TRUE(gallery->isCompletePopupOpen());
    EXPECT_EQ(gallery->getCompletePopupLayer()->getZOrder(), DragonEggsGallery::kOverlayZOrder);
    // The grown dragons stay behind the popup, so hatching must have left one for every egg by
    // now.
    for (int i = 1; i <= DragonEggsGallery::kEggCount; ++i) EXPECT_NE(gallery->getDragon(i), nullptr) << i;
    EXPECT_EQ(gallery->getDragon(7)->getPosition(), gallery->dragonPlace(7));
    EXPECT_EQ(effects("dragon_eggs_collection_complete.mp3"), 1u);

    // A long wait shows that the popup has no timeout and that the back button stays off until the
    // reward is collected.
    advanceSeconds(20.0);
    EXPECT_NE(gallery->getCompletePopupLayer(), nullptr) << "only the collect button closes it";
    EXPECT_FALSE(gallery->getBackButton()->isEnabled());
    EXPECT_EQ(gallery->getParent(), scene);
}

// The popup pays the truncated reward once; a reward that is no usable amount pays nothing.
TEST_F(DragonEggsGalleryTest, CollectPaysTheWholeRewardOnce) {
    const struct {
        const char* name;
        double win;
        int paid;
    } cases[] = {
        {"a fraction", 12345.9, 12345},
        {"nothing", 0.0, 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
        {"negative", -40.0, 0},
        {"past an int", 1e12, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the eggs, the flag and the wallet for each row, so every balance below starts
        // again from kBalance.
        DragonEggsGallery* gallery = openAtThePopup(c.win);
        ASSERT_NE(gallery->getCollectButton(), nullptr);
        EXPECT_EQ(gallery->getReward(), c.paid);
        EXPECT_TRUE(logged("[eventTag: DRAGON_EGGS_COLLECTION_COMPLETE]  [parameters: parameters={\"reward\":\"" +
                           std::to_string(c.paid) + "\"}]"));
        tapItem(gallery->getCollectButton());
        // Collects a second time, straight after the tap. The balance check below would be off by
        // a whole reward if this call paid again.
        gallery->collectRewardCollectFinishedPopup();
        EXPECT_TRUE(gallery->isRewardCollected());
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + c.paid);
        // The payment has to be in the stored wallet as well as in the balance in memory.
        qxtest::expectWalletStored();
        EXPECT_TRUE(AppSettings::getDidGetDragonEggsReward());
        EXPECT_TRUE(gallery->getBackButton()->isEnabled());
        gallery->removeFromParentAndCleanup(true);
        advance();
    }
    // Opened without resetting the store, so it sees the flag set by the last row. The reward of
    // 777 must not be paid.
    DragonEggsGallery* again = open(777.0);
    EXPECT_EQ(again->getScene(), DragonEggsGallery::Scene::GROWN) << "the next opening shows the grown dragons";
    // Runs past the 28 s at which a hatching gallery would show its popup.
    advanceSeconds(30.0);
    EXPECT_EQ(again->getCompletePopupLayer(), nullptr);
    // The balance is still the one from the last row, whose payment was held at the largest int.
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + std::numeric_limits<int>::max());
}

// Closed by the system before collect, nothing is paid and the next opening hatches again; left while the
// counter runs, the reward stays paid and the counter goes with the gallery.
TEST_F(DragonEggsGalleryTest, AGalleryThatGoesEarlyPaysOnlyWhatWasCollected) {
    const struct {
        const char* name;
        bool collect;
        double balance;
        DragonEggsGallery::Scene next;
    } cases[] = {
        {"closed before collect", false, kBalance, DragonEggsGallery::Scene::HATCHING},
        {"left while the counter runs", true, kBalance + 800, DragonEggsGallery::Scene::GROWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DragonEggsGallery* gallery = openAtThePopup(800.0);
        if (c.collect) {
            tapItem(gallery->getCollectButton());
            // Half a second is well inside the counter's 3 s, so the gallery is left while the
            // counter is still running.
            advanceSeconds(0.5);
            EXPECT_TRUE(gallery->getBackButton()->isEnabled()) << "back works again once collected";
            gallery->onBackPressed();
            // The gallery must be out of the scene as soon as back is pressed, before another
            // frame has run.
            for (qx::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<DragonEggsGallery*>(child), nullptr);
        } else {
            gallery->removeFromParentAndCleanup(true);
        }
        // Longer than the counter would have needed, so a counter that outlived its gallery would
        // be caught changing the balance.
        advanceSeconds(5.0);
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.balance);
        qxtest::expectWalletStored();
        // The store is left as the first gallery left it: without a collect the set hatches again,
        // and after a collect the dragons are grown.
        DragonEggsGallery* next = open(800.0);
        EXPECT_EQ(next->getScene(), c.next);
        next->removeFromParentAndCleanup(true);
        advance();
    }
}

// The dragons fly silently while the popup is up; the counter's close takes the popup away and the gallery's
// music comes back.
TEST_F(DragonEggsGalleryTest, ThePopupSilencesTheDragonsUntilTheCounterClosesIt) {
    RandomSource::setScriptedSequence({0});  // every right-wing cycle would cry
    holdEggs(7);
    DragonEggsGallery* gallery = open(1000.0);
    advanceSeconds(28.1);
    ASSERT_TRUE(gallery->isCompletePopupOpen());
    // Both counts are taken once the popup is up, because the hatching itself has already played
    // flaps and cries.
    const size_t flaps = effects("dragon_eggs_wing_flap.mp3");
    const size_t cries = effects("dragon_eggs_dragon_3_cry.mp3");
    advanceSeconds(12.0);
    EXPECT_EQ(effects("dragon_eggs_wing_flap.mp3"), flaps);
    EXPECT_EQ(effects("dragon_eggs_dragon_3_cry.mp3"), cries);
    EXPECT_EQ(music("dragon_eggs_background_music.mp3"), 1u);

    // Called directly instead of tapping the button; this starts the counter, whose end is what
    // closes the popup.
    gallery->collectRewardCollectFinishedPopup();
    // 2.5 s is still inside the counter's 3 s. The 5 s that follow take it to 7.5 s, well past its
    // close.
    advanceSeconds(2.5);
    EXPECT_TRUE(gallery->isCompletePopupOpen()) << "the counter runs its 3 s";
    advanceSeconds(5.0);
    EXPECT_FALSE(gallery->isCompletePopupOpen()) << "the counter closed the popup";
    EXPECT_EQ(gallery->getCompletePopupLayer(), nullptr);
    // The first start came with the gallery and the second with the popup's close, so the music
    // must have been started again exactly once.
    EXPECT_EQ(music("dragon_eggs_background_music.mp3"), 2u);
    // Leaves time for new wing cycles, which must be heard again now that the popup is gone.
    advanceSeconds(10.0);
    EXPECT_GT(effects("dragon_eggs_wing_flap.mp3"), flaps);
    EXPECT_GT(effects("dragon_eggs_dragon_3_cry.mp3"), cries);
    EXPECT_NE(gallery->getDragon(7), nullptr) << "the hatched dragons stay";
}

// The gallery declares what it opens with, and holds what its help page and its hatching show later: neither the
// info button nor any step of the hatching up to the completion popup decodes a picture in its frame.
TEST_F(DragonEggsGalleryTest, NeitherTheHelpNorTheHatchingDecodesInTheirFrames) {
    const struct {
        const char* name;
        int held;
        bool rewardTaken;
    } cases[] = {{"collecting", 3, false}, {"hatching", 7, false}, {"grown", 7, true}};
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::resetCollection(kEggs);
        holdEggs(c.held);
        AppSettings::setDidGetDragonEggsReward(c.rewardTaken);
        // The list is taken after the store is set up and before the gallery exists, as a caller
        // that loads the pictures in advance would have to do.
        const std::vector<std::string> declared = DragonEggsGallery::pictures();
        DragonEggsGallery* gallery = open(500.0);
        ASSERT_NE(gallery, nullptr);
        EXPECT_EQ(qxtest::undeclaredPictures(gallery, declared), std::vector<std::string>());
        cache->waitForAsyncLoads();  // the workers finish between frames on the host
        advance();
        // Drops the textures that nobody holds. A picture the gallery merely expected to find in
        // the cache would then have to be decoded again and would raise the count.
        cache->removeUnusedTextures();
        // The baseline comes after the loads are finished and the cache is trimmed, so whatever is
        // counted from here on was decoded while the gallery was running.
        const uint64_t decodes = cache->decodesInPlace();
        tapItem(gallery->getInfoButton());
        ASSERT_NE(gallery->getInfoLayer(), nullptr);
        // The play button is found by its tag; a failed lookup or cast gives null, which tapItem
        // reports as a failure.
        tapItem(dynamic_cast<qx::MenuItem*>(Tools::getChildByTagRecursive(DragonEggsGallery::kInfoPlayTag, gallery)));
        advanceSeconds(28.5);
        // The help page was opened and closed on the way, and the hatching must still reach its
        // popup. The other two rows never get one, having too few eggs or the reward already
        // taken.
        EXPECT_EQ(gallery->isCompletePopupOpen(), c.held == 7 && !c.rewardTaken);
        EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
        gallery->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(DragonEggsGalleryTest, TheInfoPageOpensAndItsPlayButtonClosesIt) {
    DragonEggsGallery* gallery = open();
    tapItem(gallery->getInfoButton());
    ASSERT_NE(gallery->getInfoLayer(), nullptr);
    EXPECT_EQ(gallery->getInfoLayer()->getZOrder(), DragonEggsGallery::kOverlayZOrder);
    auto* play = dynamic_cast<qx::MenuItem*>(Tools::getChildByTagRecursive(DragonEggsGallery::kInfoPlayTag, gallery));
    tapItem(play);
    EXPECT_EQ(gallery->getInfoLayer(), nullptr);
    EXPECT_EQ(gallery->getParent(), scene);
}

// Opened from the collection zone, back starts the lobby music; the callback comes after the gallery left.
TEST_F(DragonEggsGalleryTest, BackFromTheCollectionZoneStartsTheLobbyMusic) {
    // The zone is created with one reference and handed to the autorelease pool, so the scene
    // keeps it once it is added.
    auto* zone = new CollectionZone();
    ASSERT_TRUE(zone->init());
    zone->autorelease();
    scene->addChild(zone);
    zone->openDragonEggsGallery();
    advance();  // the gallery opens the frame after its pictures are decoded
    EXPECT_TRUE(logged(" opened Dragon Eggs collection in Collection Zone"));
    EXPECT_EQ(postCount(DragonEggsGallery::kEnteredEvent), 1u);
    DragonEggsGallery* gallery = nullptr;
    // The gallery is opened by the zone itself, so the test has to look for it among the zone's
    // children.
    for (qx::Node* child : zone->getChildren()) {
        if (auto* found = dynamic_cast<DragonEggsGallery*>(child)) gallery = found;
    }
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->getZOrder(), CollectionZone::kGalleryZOrder);
    advance();

    BackCounter counter;
    // The counter lives on the stack and is registered as the target, so back is pressed while it
    // is still in scope.
    gallery->registerOnBackPressedCallback(&counter, callfunc_selector(BackCounter::onBack));
    tapItem(gallery->getBackButton());
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(music("Sound/AllSound/lobby_bg_music.ogg"), 1u);
    // Back takes the gallery out of the zone at once; the exit event is checked one frame later.
    for (qx::Node* child : zone->getChildren()) EXPECT_EQ(dynamic_cast<DragonEggsGallery*>(child), nullptr);
    advance();
    EXPECT_EQ(postCount(DragonEggsGallery::kExitedEvent), 1u) << "said as the gallery goes";

    // A gallery opened outside the zone must not start the lobby music: the count stays at 1 while
    // the exit event is posted a second time.
    DragonEggsGallery* plain = open();
    plain->onBackPressed();
    advance();
    EXPECT_EQ(music("Sound/AllSound/lobby_bg_music.ogg"), 1u) << "elsewhere the opener sees to the music";
    EXPECT_EQ(postCount(DragonEggsGallery::kExitedEvent), 2u);
}

TEST_F(DragonEggsGalleryTest, TheDebugMenuHasItsThreeButtonsDownTheRightEdge) {
    DragonEggsCollectionDebugMenu* debug = DragonEggsCollectionDebugMenu::create();
    // Builds without the debug tools return null from create(), and that is the whole test there.
    if (!DragonEggsCollectionDebugMenu::isAvailable()) {
        EXPECT_EQ(debug, nullptr) << "only builds with the debug tools make a debug menu";
        return;
    }
    ASSERT_NE(debug, nullptr);
    scene->addChild(debug);
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    const char* titles[] = {"Add Egg", "Complete Eggs", "Clear Eggs"};
    ASSERT_EQ(debug->getMenu()->getChildrenCount(), 3u);
    // The first button is centred at 0.8 of the window's height, which is 512 on the fixture's
    // 640. Each following one is lower by the height of the button before it, so they touch
    // without overlapping.
    float y = 0.8f * window.height;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(titles[i]);
        auto* item = dynamic_cast<qx::MenuItem*>(debug->getMenu()->getChildren().at(i));
        ASSERT_NE(item, nullptr);
        // With the anchor at the middle of its right side and x at the window's width, the button
        // ends exactly at the right edge.
        EXPECT_EQ(item->getAnchorPoint(), qx::Vec2(1.f, 0.5f));
        EXPECT_EQ(item->getPosition(), qx::Vec2(window.width, y));
        // The title is the last child added to the button, so it is taken from the end of the
        // list.
        auto* label = dynamic_cast<qx::LabelTTF*>(item->getChildren().at(item->getChildrenCount() - 1));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), titles[i]);
        // Each button is pressed so that the check after the loop can show that the collection was
        // left untouched.
        item->activate();
        y -= item->getContentSize().height;
    }
    EXPECT_TRUE(AppSettings::getCollection(kEggs).empty()) << "the buttons do nothing yet";
}

}  // namespace
