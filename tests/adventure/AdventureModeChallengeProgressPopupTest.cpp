// The challenge card: what it reads of each kind, the skip price by map with its discount (the ceiling of the
// unfinished share, a target of 0 or below reading 100 %), the title and stage picture of each map, the bar
// that fills after the card opened, the banner refresh, and each button acting once: PLAY on the map keeps the
// card for the map, RESUME and the close button over a machine resume, SKIP charges and skips once or, short
// of gems, charges nothing and opens the store.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "adventure/AdventureMapEasterStage.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeProgressPopup.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeSymbolCountChallenge.h"
#include "adventure/AdventureTestMaps.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/DragonEggsFixture.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/StageFixture.h"
#include "tools/Tools.h"

namespace {

using Texts = std::initializer_list<std::pair<const char*, const char*>>;
using Popup = AdventureModeChallengeProgressPopup;

// What the buttons' callbacks were asked.
class Calls : public qx::Ref {
public:
    // Raised by play(). The tests press a button twice and expect 1 here, so it counts calls and
    // is not a flag.
    int plays = 0;
    // Raised by store(), which the skip test registers for the case where the wallet is short of
    // gems.
    int noGems = 0;
    void play() { ++plays; }
    void store() { ++noGems; }
};

// The play callback's record, held by the card (alive while the card is up).
Calls* recordPlays(AdventureModeChallengeProgressPopup* popup) {
    // The new object starts with the creator's reference. Registering makes the card hold one too,
    // and only then is the first given up. Releasing earlier would destroy the record before the
    // card had it. The returned pointer owns nothing, so read the counts before the card is gone.
    Calls* calls = new Calls();
    popup->registerOnPlayCallback(calls, callfunc_selector(Calls::play));
    calls->release();
    return calls;
}

// Fixture for the card over the adventure map. It builds challenges from plain text definitions,
// as the game's parser receives them, and opens cards on a map added to the running scene.
class AdventureModeChallengeProgressPopupTest : public eggstest::DragonEggsFixture {
protected:
    void SetUp() override {
        eggstest::DragonEggsFixture::SetUp();
        // The manager is a shared instance, so a challenge or a shown flag left by an earlier test
        // would carry over into this one.
        manager()->clearActiveChallenge();
        manager()->setProgressPopUpShown(false);
    }
    void TearDown() override {
        // The active challenge is cleared before the base fixture goes down, so the shared manager
        // does not keep a challenge of this test for the next one.
        manager()->clearActiveChallenge();
        eggstest::DragonEggsFixture::TearDown();
    }
    static AdventureModeChallengeManager* manager() { return AdventureModeChallengeManager::sharedManager(); }
    // Builds a dictionary whose values are all strings, numbers and booleans included, so the
    // challenge code has to parse them itself. Each pair is key first, value second, while
    // setObject() takes the value first.
    static qx::Dictionary* texts(Texts entries) {
        qx::Dictionary* dictionary = qx::Dictionary::create();
        for (const auto& entry : entries) dictionary->setObject(qx::String::create(entry.second), entry.first);
        return dictionary;
    }
    // A challenge of the definition with that progress record, unlocked, released with the fixture's pool.
    static AdventureModeChallenge* challenge(Texts definition, Texts progress = {}, int chapter = 0, int inStage = 0) {
        // The parser hands back a reference the caller owns, which the autorelease below passes to
        // the pool. A definition it does not accept gives null, and that is passed on to the test.
        AdventureModeChallenge* made = AdventureModeChallenge::parseChallengeInfoDictionary(texts(definition));
        if (!made) return nullptr;
        made->autorelease();
        made->deserializeProgressFromDictionary(texts(progress));
        made->setState(AdventureModeChallengeStateUnlocked);
        made->setChapterIndex(chapter);
        // Puts the challenge in the third stage of its chapter, with seven stages to a chapter and
        // indices from 0: chapter 0 gives index 2, chapter 3 gives index 23.
        made->setStageIndex(chapter * 7 + 2);
        made->setIndexInStage(inStage);
        return made;
    }
    // An event count challenge with done out of target events. Its UUID "card-1" and theme tag
    // "retro" are fixed, and the log and banner checks below rely on them.
    static AdventureModeChallenge* events(int target, int done, int chapter = 0, int inStage = 0) {
        // Texts holds bare character pointers, so the digits need named strings that live until
        // challenge() has returned.
        const std::string t = std::to_string(target);
        const std::string d = std::to_string(done);
        return challenge({{"challengeType", "eventCount"},
                          {"UUID", "card-1"},
                          {"themeTag", "retro"},
                          {"mark", "Silver"},
                          {"chapterTitle", "THE PLAINS"},
                          {"objectiveDescription", "GET BIG WINS"},
                          {"targetEventCount", t.c_str()}},
                         {{"eventCount", d.c_str()}}, chapter, inStage);
    }
    // The scene owns the map. One frame is run so that the map has been through an update before a
    // card is put on it.
    AdventureMapLayer* openMap() {
        AdventureMapLayer* map = AdventureMapLayer::create();
        scene->addChild(map);
        advance();
        return map;
    }
    // The card over the map, opened from a stage, grown in.
    Popup* onMap(AdventureMapLayer* map, AdventureModeChallenge* shown, const char* mapTag = "adventure_world") {
        // Makes the challenge active before its card is shown, the state the map would be in after
        // a stage was touched.
        manager()->setActiveChallenge(shown);
        Popup* popup = Popup::showAsChildOfNode(map, shown, Popup::kOptionsOnMap, qx::Vec2(300.f, 200.f), mapTag);
        // Runs slightly past the growing time, so callers get a card that is fully open and takes
        // presses.
        advanceSeconds(Popup::kPopSeconds + 0.1);
        return popup;
    }
    // Finds the first card among the direct children, or null. A card that is still closing counts
    // as well, so a test that wants it gone has to let the closing time pass first.
    static Popup* popupOn(qx::Node* parent) {
        for (qx::Node* child : parent->getChildren()) {
            if (auto* popup = dynamic_cast<Popup*>(child)) return popup;
        }
        return nullptr;
    }
};

// Checks the price formula alone, without a card. At 50 % of 49 gems, 24.5 are left and round up
// to 25; at 33.333336 % of 28, about 18.67 become 19; at 99.5 % of 16, 0.08 still costs 1.
TEST_F(AdventureModeChallengeProgressPopupTest, TheSkipPriceIsTheCeilingOfTheUnfinishedShare) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The last rows are the odd inputs. A percentage of -5 counts as 0 and 150 as 100. A price of
    // 7.9 is cut to 7 before the share is taken, as a ceiling of 7.9 would give 8. A negative or
    // NaN price costs 0.
    const struct {
        float percentage;
        double price;
        int gems;
    } cases[] = {
        {0.f, 7.0, 7},     {0.f, 28.0, 28},  {0.f, 49.0, 49},  {0.f, 16.0, 16},  {50.f, 49.0, 25},
        {99.5f, 100.0, 1}, {99.5f, 16.0, 1}, {25.f, 28.0, 21}, {100.f, 49.0, 0}, {33.333336f, 28.0, 19},
        {-5.f, 7.0, 7},    {150.f, 7.0, 0},  {0.f, 7.9, 7},    {0.f, -4.0, 0},   {0.f, nan, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.percentage) + " % of " + std::to_string(c.price));
        EXPECT_EQ(Popup::skipPriceFor(c.percentage, c.price), c.gems);
    }
}

// Opens one card per row on the same map and compares what it shows. The full price grows with
// chapter and place in the stage: in the world map's chapter 3 the first challenge costs 7 and the
// gold one 49. Half of 7 is 3.5, so 4 gems; 0.5 % of 49 is 0.245, so 1 gem.
TEST_F(AdventureModeChallengeProgressPopupTest, TheCardReadsTheChallengeAndPricesTheSkipByItsMap) {
    AdventureMapLayer* map = openMap();
    const struct {
        const char* name;
        const char* mapTag;
        // The chapter counts from 0, and inStage is the place within the stage, where 2 is the
        // gold challenge. Target and done also form the counter text, which prints them unchanged:
        // a target of -3 with 1 done reads "1/-3".
        int target, done, chapter, inStage;
        float percentage;
        int price;
        const char* counter;
        const char* title;
    } cases[] = {
        {"world, untouched gold: the full price", "adventure_world", 4, 0, 0, 2, 0.f, 28, "0/4", "silver CHALLENGE"},
        {"world, half done", "adventure_world", 4, 2, 3, 0, 50.f, 4, "2/4", "silver CHALLENGE"},
        {"world, chapter 3, untouched first", "adventure_world", 4, 0, 3, 0, 0.f, 7, "0/4", "silver CHALLENGE"},
        {"world, chapter 3, untouched gold", "adventure_world", 200, 0, 3, 2, 0.f, 49, "0/200", "silver CHALLENGE"},
        {"world, 99.5 % of 49 gems: one gem", "adventure_world", 200, 199, 3, 2, 99.5f, 1, "199/200",
         "silver CHALLENGE"},
        {"a target of 0 reads 100 % and costs nothing", "adventure_world", 0, 0, 3, 2, 100.f, 0, "0/0",
         "silver CHALLENGE"},
        {"a target below 0 too", "adventure_world", -3, 1, 0, 1, 100.f, 0, "1/-3", "silver CHALLENGE"},
        {"space: level 6", "adventure_space", 10, 1, 0, 0, 10.f, 9, "1/10", "silver CHALLENGE"},
        {"halloween: level 5", "adventure_halloween", 10, 0, 2, 1, 0.f, 36, "0/10", "silver CHALLENGE"},
        {"easter: one price whatever the stage", "adventure_easter", 8, 0, 0, 2, 0.f, 16, "0/8", "BUNNY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Popup* popup = onMap(map, events(c.target, c.done, c.chapter, c.inStage), c.mapTag);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getZOrder(), Popup::kZOrder);
        EXPECT_FLOAT_EQ(popup->getPercentage(), c.percentage);
        EXPECT_EQ(popup->getSkipPrice(), c.price);
        ASSERT_NE(popup->getPriceLabel(), nullptr);
        EXPECT_EQ(popup->getPriceLabel()->getString(), std::to_string(c.price));
        ASSERT_NE(popup->getCounterLabel(), nullptr);
        EXPECT_EQ(popup->getCounterLabel()->getString(), c.counter);
        ASSERT_NE(popup->getTitleLabel(), nullptr);
        EXPECT_EQ(popup->getTitleLabel()->getString(), c.title);
        // The Easter map has its own stage class. The cast to AdventureMapStage below must succeed
        // for it too, since number and scale are checked on all maps.
        const bool easter = std::string(c.mapTag) == "adventure_easter";
        EXPECT_EQ(dynamic_cast<AdventureMapEasterStage*>(popup->getMapStage()) != nullptr, easter);
        auto* stage = dynamic_cast<AdventureMapStage*>(popup->getMapStage());
        ASSERT_NE(stage, nullptr);
        // The stage number is the index plus one: chapter 3 has index 23 and shows 24.
        EXPECT_EQ(stage->getStageNumber(), c.chapter * 7 + 3);
        EXPECT_FLOAT_EQ(stage->getScale(), 0.74f);
        EXPECT_EQ(popup->getBanner() != nullptr, true) << "the machine's banner";
        EXPECT_EQ(popup->getSymbolPicture(), nullptr) << "no symbol on the map";
        // Takes the card off at once, without the closing animation, so the next row starts with
        // no card on the map.
        popup->removeFromParentAndCleanup(true);
    }
}

// Opening a time limited challenge from the map drops its progress, here 12 of 20. That raises the
// price as well: with 12 kept, 40 % of 4 gems would round up to 2, but after the reset the full 4
// are due. The machine test below covers the opposite case.
TEST_F(AdventureModeChallengeProgressPopupTest, ATimedChallengeOpenedFromTheMapStartsAgainFromZero) {
    AdventureMapLayer* map = openMap();
    AdventureModeChallenge* timed = challenge(
        {{"challengeType", "symbolCount"}, {"timeLimited", "true"}, {"targetSymbolCount", "20"}, {"symbol", "3"}},
        {{"symbolCount", "12"}});
    Popup* popup = onMap(map, timed);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getProgress(), 0);
    EXPECT_EQ(popup->getSkipPrice(), 4) << "the full price of the first challenge of chapter 0";
    EXPECT_FALSE(popup->hasProgress()) << "an empty bar does not move";
    // Waits as long as a fill would take, so that a bar starting late would be noticed.
    advanceSeconds(Popup::kBarSeconds);
    EXPECT_FLOAT_EQ(popup->getBarFill()->getPercentage(), 0.f);
}

// Opens the card directly and not through onMap(), because it has to look at the bar while the
// card is still growing. The challenge goes from 1 to 3 of 4 meanwhile, so the bar must aim for 75
// % and not for the 25 % known at the start.
TEST_F(AdventureModeChallengeProgressPopupTest, TheBarFillsAfterTheCardOpened) {
    AdventureMapLayer* map = openMap();
    AdventureModeChallenge* shown = events(4, 1);
    manager()->setActiveChallenge(shown);
    Popup* popup = Popup::showAsChildOfNode(map, shown, Popup::kOptionsOnMap, "adventure_world");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getBarFill(), nullptr);
    advanceSeconds(Popup::kPopSeconds / 2);
    EXPECT_FALSE(popup->hasProgress()) << "the bar waits for the card to open";
    // Progress made while the card grew shows when it has opened.
    shown->deserializeProgressFromDictionary(texts({{"eventCount", "3"}}));
    // Now one and a half growing times have passed: the card is open and the bar has begun to
    // move, but it has not reached its end.
    advanceSeconds(Popup::kPopSeconds);
    EXPECT_TRUE(popup->hasProgress());
    EXPECT_EQ(popup->getProgress(), 3);
    // The label was written when the card was built, at 1 of 4, and the later progress moves the
    // bar without rewriting it.
    EXPECT_EQ(popup->getCounterLabel()->getString(), "1/4") << "the counter keeps its first text";
    EXPECT_LT(popup->getBarFill()->getPercentage(), 75.f);
    // A full bar time from here is more than the fill still needs, as it was already under way.
    advanceSeconds(Popup::kBarSeconds);
    EXPECT_FLOAT_EQ(popup->getBarFill()->getPercentage(), 75.f);

    // The spark ran to the fill's edge and stopped there; the bubbles spread over the filled part.
    const qx::Vec2 bar = popup->getBarFill()->getPosition();
    // The expected places are measured from the bar's centre, with its left end at -0.5 of the
    // width. A fill of 75 % ends at -0.5 + 0.75 = 0.25, where the spark stops. The filled part
    // runs from -0.5 to 0.25, so its middle is -0.125 and its half width 0.375, which place and
    // spread the bubbles.
    const qx::Size size = popup->getBarFill()->getContentSize();
    qx::ParticleSystemQuad* spark = popup->getSparkEmitter();
    qx::ParticleSystemQuad* bubbles = popup->getBubblesEmitter();
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(bubbles, nullptr);
    EXPECT_FLOAT_EQ(spark->getPositionX(), bar.x + 0.25f * size.width);
    EXPECT_FALSE(spark->isActive());
    EXPECT_EQ(spark->getPosVar(), qx::Vec2(12.f, 2.f)) << "the upright effect turned along the bar";
    // The pull is sideways, towards the bar's start, with no vertical part left.
    EXPECT_EQ(spark->getGravity(), qx::Vec2(-60.f, 0.f));
    EXPECT_FLOAT_EQ(spark->getAngle(), 0.f);
    EXPECT_FLOAT_EQ(bubbles->getPositionX(), bar.x - 0.125f * size.width);
    EXPECT_EQ(bubbles->getPosVar(), qx::Vec2(0.375f * size.width, 0.375f * size.height));
    EXPECT_TRUE(bubbles->isActive());
}

// Posts the banner event for another machine, with no object and for the card's own machine, then
// once more after closing. Only the third may replace the picture.
TEST_F(AdventureModeChallengeProgressPopupTest, ABannerDownloadRefreshesTheCardsOwnMachineOnly) {
    AdventureMapLayer* map = openMap();
    Popup* popup = onMap(map, events(4, 0));
    ASSERT_NE(popup, nullptr);
    qx::Sprite* first = popup->getBanner();
    ASSERT_NE(first, nullptr);
    // Without this reference the old sprite could be freed and its address given to the new one,
    // and comparing the pointers would prove nothing.
    first->retain();  // compared after the card let it go
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    // The card was made for "retro", so another tag must leave its banner alone, and so must an
    // event that carries no tag.
    centre->postNotification(Popup::kBannerEvent, qx::String::create("egytian"));
    centre->postNotification(Popup::kBannerEvent, nullptr);
    EXPECT_EQ(popup->getBanner(), first);
    centre->postNotification(Popup::kBannerEvent, qx::String::create("retro"));
    ASSERT_NE(popup->getBanner(), nullptr);
    EXPECT_NE(popup->getBanner(), first);
    // The new banner has to take the old one's place in the content layer, and the old one must
    // have left its parent.
    EXPECT_EQ(popup->getBanner()->getParent(), popup->getContentLayer());
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
    // The comparison after close() follows without a frame in between, while the closing card is
    // still on the map.
    qx::Sprite* second = popup->getBanner();
    popup->close();
    centre->postNotification(Popup::kBannerEvent, qx::String::create("retro"));
    EXPECT_EQ(popup->getBanner(), second) << "a closing card ignores it";
}

// PLAY does not close the card on the map. It calls back once, clears the manager's shown flag,
// registers the card as the map's window and disables SKIP, then leaves the removal to the map.
TEST_F(AdventureModeChallengeProgressPopupTest, PlayOnTheMapHandsTheCardToTheMapOnce) {
    AdventureMapLayer* map = openMap();
    Popup* popup = onMap(map, events(4, 0));
    ASSERT_NE(popup, nullptr);
    Calls* calls = recordPlays(popup);
    // Raised by hand so that the false expected further down can only come from the press.
    manager()->setProgressPopUpShown(true);
    ASSERT_NE(popup->getPlayButton(), nullptr);
    EXPECT_EQ(popup->getPlayButton()->getTag(), Popup::kPlayTag);
    tapItem(popup->getPlayButton());
    tapItem(popup->getPlayButton());
    EXPECT_EQ(calls->plays, 1) << "a second press does not open the machine twice";
    EXPECT_FALSE(manager()->getProgressPopUpShown());
    EXPECT_EQ(map->getPopUpWindow(), popup);
    EXPECT_FALSE(popup->getSkipButton()->isEnabled());
    EXPECT_FALSE(popup->isClosing());
    // Far longer than a closing card would need, so a card that had started to close would be gone
    // by now.
    advanceSeconds(1.0);
    EXPECT_EQ(popupOn(map), popup) << "the map removes it when the machine opens";
    // Stands in for the map taking the card away. From then on the close button must do nothing,
    // which shows in its sound never being played.
    popup->closeInstantly();
    EXPECT_TRUE(popup->isClosing());
    tapItem(popup->getCloseButton());
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "adventure_map_sound_touch_stage.mp3"), 0u)
        << "a card the map took away takes no more presses";
}

TEST_F(AdventureModeChallengeProgressPopupTest, TheCloseButtonOnTheMapGivesTheMapItsTouchesBack) {
    AdventureMapLayer* map = openMap();
    Popup* popup = onMap(map, events(4, 0));
    ASSERT_NE(popup, nullptr);
    // onMap() opens the card without the manager, so the test itself puts the map in the state it
    // has under an open window: touches off and the card registered.
    map->disableTouch();
    map->registerPopUpWindow(popup);
    ASSERT_NE(popup->getCloseButton(), nullptr);
    EXPECT_EQ(popup->getCloseButton()->getTag(), Popup::kCloseTag);
    tapItem(popup->getCloseButton());
    EXPECT_TRUE(popup->isClosing());
    // The touches are back as soon as the button is pressed, while the card itself and the map's
    // pointer to it go when the closing animation has ended.
    EXPECT_TRUE(map->isMapTouchEnabled());
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "adventure_map_sound_touch_stage.mp3"), 1u);
    advanceSeconds(Popup::kPopSeconds + 0.1);
    EXPECT_EQ(popupOn(map), nullptr);
    EXPECT_EQ(map->getPopUpWindow(), nullptr);
}

// Goes through the manager, which connects the map's callbacks to the card. PLAY for a machine
// that is not installed must end in a log line and no opening, and the close button must give the
// map its touches back.
TEST_F(AdventureModeChallengeProgressPopupTest, TheManagerOpensAStagesWindowOnTheMapWithTheMapsCallbacks) {
    AdventureMapLayer* map = openMap();
    // The card's own pictures were decoded on the workers as the map opened (this machine's banner is not on the
    // device: the card shows the download's stand-in).
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // The pictures are decoded on other threads, so looking them up before the loads have finished
    // would make the result depend on timing.
    cache->waitForAsyncLoads();
    advance();
    for (const std::string& name : Popup::cardPictures(Popup::kOptionsOnMap, "adventure_world"))
        EXPECT_NE(cache->loadedImage(name), nullptr) << name;
    // A machine the device does not have: PLAY waits for its download and opens nothing.
    AdventureModeChallenge* shown = challenge({{"challengeType", "eventCount"},
                                               {"UUID", "card-2"},
                                               {"themeTag", "peking_opera"},
                                               {"mark", "Bronze"},
                                               {"targetEventCount", "4"}});
    ASSERT_NE(shown, nullptr);
    // Touches are turned off here so that the check after the second card's close button shows a
    // real change.
    map->disableTouch();
    manager()->showChallengeScreenOnAdventureMap(shown, qx::Vec2(300.f, 200.f));
    advanceSeconds(Popup::kPopSeconds + 0.1);
    Popup* popup = popupOn(map);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(manager()->getActiveChallenge(), shown);
    EXPECT_TRUE(logged("Showing challenge screen for theme tag - peking_opera"));
    tapItem(popup->getPlayButton());
    EXPECT_TRUE(logged("AdventureMapLayer::onChallengeWindowClosedWithPlayButton - peking_opera is not on the device"));
    EXPECT_FALSE(manager()->isCurrentlyOpeningChallenge());

    manager()->showChallengeScreenOnAdventureMap(shown, qx::Vec2(300.f, 200.f));
    advanceSeconds(Popup::kPopSeconds + 0.1);
    Popup* again = nullptr;
    // The card dismissed by PLAY may still be closing on the map, and popupOn() could return that
    // one. Skipping closing cards picks the one just opened.
    for (qx::Node* child : map->getChildren()) {
        if (auto* card = dynamic_cast<Popup*>(child); card && !card->isClosing()) again = card;
    }
    ASSERT_NE(again, nullptr);
    tapItem(again->getCloseButton());
    EXPECT_TRUE(map->isMapTouchEnabled()) << "the map's own close hands its touches back";

    // The active challenge is emptied first, so the null check shows that a call without a
    // challenge sets none.
    manager()->clearActiveChallenge();
    manager()->showChallengeScreenOnAdventureMap(nullptr, qx::Vec2::ZERO);
    EXPECT_EQ(manager()->getActiveChallenge(), nullptr);
}

// Each round presses SKIP several times on a gold challenge of chapter 0, which costs 28 gems
// untouched. Half done it costs 14, leaving 36 of 50. With 27 gems for a price of 28 the wallet
// stays as it is and the store callback runs once.
TEST_F(AdventureModeChallengeProgressPopupTest, SkipChargesTheDiscountedPriceAndSkipsOnce) {
    AdventureMapLayer* map = openMap();
    const struct {
        const char* name;
        int64_t gems;
        int target, done, inStage;
        // Completes the challenge after the card has opened, so the card still carries a price and
        // a working button, and the press itself has to notice that nothing is left to buy.
        bool alreadyCompleted;
        int64_t charged;
        bool skipped;
        int storeCalls;
    } cases[] = {
        {"half done: half the price", 50, 4, 2, 2, false, 14, true, 0},
        {"exactly enough", 28, 4, 0, 2, false, 28, true, 0},
        {"one gem short: nothing charged, the store opens", 27, 4, 0, 2, false, 0, false, 1},
        {"a target of 0: skipped for nothing", 0, 0, 0, 2, false, 0, true, 0},
        {"completed already: nothing charged", 50, 4, 2, 2, true, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qxtest::putWallet(kBalance, c.gems, kBlackDiamonds);
        AdventureModeChallenge* shown = events(c.target, c.done, 0, c.inStage);
        // The rounds share the UUID "card-1", so a reward earned in an earlier round is forgotten
        // to let this one pay again.
        adventuretest::forgetEarnedRewards({shown});
        Popup* popup = onMap(map, shown);
        ASSERT_NE(popup, nullptr);
        if (c.alreadyCompleted) shown->setState(AdventureModeChallengeStateCompleted);
        // The map's active challenge moved on meanwhile: the gems pay for the card's challenge.
        manager()->setActiveChallenge(events(9, 0));
        // Unlike in recordPlays(), the test keeps its own reference until the end of the round, so
        // the count can be read whatever the closing card does with its own.
        Calls* calls = new Calls();
        popup->registerOnSkipChallengeWithNoGemsAttemptCallback(calls, callfunc_selector(Calls::store));
        // Worked out before the press, while the challenge still has the state the reward is paid
        // for.
        const double reward = manager()->calculateRewardForChallenge(shown);
        // The log grows over the rounds, so the count before the press is the base for telling
        // whether this round added a report.
        const size_t reports = logCount("eventTag: CHALLENGE_BOUGHT_WITH_GEMS");
        ASSERT_NE(popup->getSkipButton(), nullptr);
        EXPECT_EQ(popup->getSkipButton()->getTag(), Popup::kSkipTag);
        tapItem(popup->getSkipButton());
        tapItem(popup->getSkipButton());
        // A direct call does not pass through the button, so a disabled button alone would not be
        // enough: onSkip() itself must refuse to act a second time.
        popup->onSkip();
        EXPECT_EQ(g_rMyGems, c.gems - c.charged);
        qxtest::expectWalletStored();
        EXPECT_EQ(calls->noGems, c.storeCalls);
        EXPECT_EQ(shown->isCompletedSuccessfully(), c.skipped || c.alreadyCompleted);
        // Three attempts were made, so a missing guard would show here as a reward paid more than
        // once.
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + (c.skipped ? reward : 0.0)) << "the reward paid once";
        EXPECT_EQ(logCount("eventTag: CHALLENGE_BOUGHT_WITH_GEMS"), reports + (c.skipped ? 1u : 0u));
        if (c.skipped) {
            EXPECT_TRUE(
                logged("parameters={\"challengeId\":\"card-1\",\"gemPrice\":" + std::to_string(c.charged) + "}"));
        }
        EXPECT_TRUE(popup->isClosing()) << "the card closes in every case";
        advanceSeconds(Popup::kPopSeconds + 0.1);
        EXPECT_EQ(popupOn(map), nullptr);
        calls->release();
        // The celebration ends by building the map again, through a fade.
        advanceSeconds(AdventureMapLayer::kSkippedExperienceSeconds + 0.5);
        // After a skip the map is built anew and the old pointer is no longer usable, so the next
        // round fetches the current one.
        map = AdventureMapLayer::instance();
        ASSERT_NE(map, nullptr);
    }
}

// With the menu disabled the buttons still exist but a tap has no effect: no callback, no gems
// spent and no closing.
TEST_F(AdventureModeChallengeProgressPopupTest, TheFirstExperienceTurnsTheButtonsOff) {
    AdventureMapLayer* map = openMap();
    Popup* popup = onMap(map, events(4, 0));
    ASSERT_NE(popup, nullptr);
    Calls* calls = recordPlays(popup);
    popup->disableMenu();
    EXPECT_FALSE(popup->isMenuEnabled());
    tapItem(popup->getPlayButton());
    tapItem(popup->getSkipButton());
    EXPECT_EQ(calls->plays, 0);
    EXPECT_EQ(g_rMyGems, kGems);
    EXPECT_FALSE(popup->isClosing());
}

// The target of a find item challenge is the number of its symbols. Two are listed and one is
// found, so the counter reads 1/2 and the bar stands at 50 %.
TEST_F(AdventureModeChallengeProgressPopupTest, AFindItemCardShowsTheEggTheChallengeLooksFor) {
    AdventureMapLayer* map = openMap();
    qx::Dictionary* definition = texts({{"challengeType", "findItem"}, {"collectionTag", "dragonEggsCollection"}});
    qx::Array* symbols = qx::Array::create();
    for (const char* item : {"dragonEggsCollectionItem01", "dragonEggsCollectionItem02"}) {
        symbols->addObject(qx::String::create(item));
    }
    // The symbols are an array, which texts() cannot express, so they are added to the finished
    // dictionary before it is parsed.
    definition->setObject(symbols, "symbols");
    auto* eggs =
        dynamic_cast<AdventureModeFindItemChallenge*>(AdventureModeChallenge::parseChallengeInfoDictionary(definition));
    ASSERT_NE(eggs, nullptr);
    eggs->autorelease();
    // A found item is named by collection tag and item joined with an underscore, while the
    // definition lists the item alone.
    eggs->setItemFound("dragonEggsCollection_dragonEggsCollectionItem01");
    Popup* popup = onMap(map, eggs);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCounterLabel()->getString(), "1/2");
    EXPECT_FLOAT_EQ(popup->getPercentage(), 50.f);
    ASSERT_NE(popup->getDragonEgg(), nullptr);
    EXPECT_FLOAT_EQ(popup->getDragonEgg()->getRotation(), -10.f);
    EXPECT_NE(popup->getDragonEgg()->getTexture(), nullptr);
}

// A machine on the running scene, with the adventure package on the device.
class AdventureModeChallengeProgressPopupInMachineTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        // The card takes its pictures from the adventure package, which the machine fixture does
        // not install by itself. The path is the one for the card's own stage constant.
        viptest::installPackage("Images/Big/Stage/Adventure_world", Tools::getAssetsPathByStage(Popup::kStage));
    }
};

// Over a machine the same timed challenge keeps its progress: 12 of 20 is 60 %, and the remaining
// 40 % of 4 gems is 1.6, so 2. Both the play button, here RESUME, and the close button call the
// play callback and close the card.
TEST_F(AdventureModeChallengeProgressPopupInMachineTest, OverAMachineTheCardShowsLiveProgressAndBothButtonsResume) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(BaseStage::Instance(), stage);
    for (const bool viaClose : {false, true}) {
        SCOPED_TRACE(viaClose ? "the close button" : "RESUME");
        // Built anew in each round, so the second card does not depend on what the first did to
        // its challenge.
        qx::Dictionary* definition = qx::Dictionary::create();
        for (const auto& entry : Texts{{"challengeType", "symbolCount"},
                                       {"timeLimited", "true"},
                                       {"targetSymbolCount", "20"},
                                       {"symbol", "WILD_SYMBOL"}}) {
            definition->setObject(qx::String::create(entry.second), entry.first);
        }
        AdventureModeChallenge* timed = AdventureModeChallenge::parseChallengeInfoDictionary(definition);
        ASSERT_NE(timed, nullptr);
        timed->autorelease();
        qx::Dictionary* progress = qx::Dictionary::create();
        progress->setObject(qx::String::create("12"), "symbolCount");
        timed->deserializeProgressFromDictionary(progress);
        Popup* popup = Popup::showAsChildOfNode(stage, timed, Popup::kOptionsInMachine, "adventure_world");
        ASSERT_NE(popup, nullptr);
        advanceSeconds(Popup::kPopSeconds + 0.1);
        EXPECT_EQ(popup->getProgress(), 12) << "the live progress";
        EXPECT_FLOAT_EQ(popup->getPercentage(), 60.f);
        EXPECT_EQ(popup->getSkipPrice(), 2) << "40 % of 4 gems, rounded up";
        EXPECT_NE(popup->getSymbolPicture(), nullptr) << "the symbol to collect";
        EXPECT_FLOAT_EQ(popup->getObjectiveLabel()->getPositionY(),
                        0.12f * popup->getBubble()->getContentSize().height);
        const float centre = qx::Director::getInstance()->getWinSize().width * 0.5f;
        EXPECT_FLOAT_EQ(popup->getContentLayer()->getPositionX(), centre) << "centred over the machine as well";

        Calls* calls = recordPlays(popup);
        qx::MenuItem* button = viaClose ? popup->getCloseButton() : popup->getPlayButton();
        ASSERT_NE(button, nullptr);
        // The button's position is in its parent's space, so it is converted to world space for a
        // real touch. The second tap comes while the card is closing and must not call back again.
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
        // Read before time advances, since the closing card holds the sole reference to the
        // record.
        EXPECT_EQ(calls->plays, 1);
        EXPECT_TRUE(popup->isClosing());
        advanceSeconds(Popup::kPopSeconds + 0.1);
        bool stillThere = false;
        for (qx::Node* child : stage->getChildren()) stillThere = stillThere || dynamic_cast<Popup*>(child);
        EXPECT_FALSE(stillThere);
    }
}

// The machine owns the card as its child, and a registered card holds the machine as callback
// target. Unless the card drops that target when it leaves the screen, the two keep each other
// alive.
TEST_F(AdventureModeChallengeProgressPopupInMachineTest, ACardLeftOpenOnAMachineThePlayerLeavesLetsTheMachineGo) {
    // Reference counts after removal, indexed by registered: 0 for the card without callbacks, 1
    // for the card that targets the machine.
    unsigned int left[2] = {0, 0};
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "the machine is the card's play target" : "a card without callbacks");
        BaseStage* stage = open("casino");
        ASSERT_NE(stage, nullptr);
        Popup* popup = Popup::showAsChildOfNode(stage, AdventureModeChallenge::create("card-2", "casino"),
                                                Popup::kOptionsInMachine, "adventure_world");
        ASSERT_NE(popup, nullptr);
        // Taken with the card already attached, so the difference below is what registering alone
        // adds.
        const unsigned int held = stage->getReferenceCount();
        if (registered) popup->registerOnPlayCallback(stage, callfunc_selector(BaseStage::stopWaiting));
        EXPECT_EQ(stage->getReferenceCount(), held + (registered ? 1u : 0u));
        stage->removeFromParentAndCleanup(true);
        left[registered] = stage->getReferenceCount();
    }
    // The two rounds are compared with each other and not with a fixed number, so references held
    // elsewhere in both rounds cancel out.
    EXPECT_EQ(left[true], left[false]) << "the card let its opener go when the machine left the screen";
}

}  // namespace
