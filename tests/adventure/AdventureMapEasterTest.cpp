// The Easter map: a bunny for each stage won (the notice after the first and the fifth, the flight, the
// counter), the seventh completing the chapter and paying its reward once, the first visit's opening, the
// bunnies' taps, the way back to the world map, and the bunnies the progress owes added at the entry.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "adventure/AdventureMapEasterLayer.h"
#include "adventure/AdventureMapEasterStage.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureTestMaps.h"
#include "base/Director.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "collections/DragonEggsFixture.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/OwedPrizes.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/SyncCounters.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrameCache.h"
#include "support/BackgroundWriterGate.h"
#include "support/ScreenPictures.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"

namespace {

using Easter = AdventureMapEasterLayer;
constexpr const char* kMap = Easter::kMapTag;
// The stage's last step of a bunny's flight, counted from the entry: 0.5 + 0.25 + 6 + 0.8 + 0.5 + 1 s.
constexpr double kFlightSeconds = 9.2;

class AdventureMapEasterTest : public eggstest::DragonEggsFixture {
protected:
    void SetUp() override {
        eggstest::DragonEggsFixture::SetUp();
        viptest::installPackage("Images/Big/Stage/Adventure_easter", Tools::getAssetsPathByStage(kMap));
        AppSettings::resetCollection(Easter::kCollectionTag);
        AppSettings::setDidEnterAdventureEasterMap(true);
        manager()->loadProgressForCurrentMap(kMap);
        manager()->resetAllFlag();
    }
    void TearDown() override {
        manager()->clearActiveChallenge();
        manager()->resetAllFlag();
        manager()->loadProgressForCurrentMap(AdventureModeChallengeManager::kDefaultMap);
        eggstest::DragonEggsFixture::TearDown();
    }
    static AdventureModeChallengeManager* manager() { return AdventureModeChallengeManager::sharedManager(); }
    // No progress on the map and no bunny held.
    static void startOver() {
        manager()->loadProgressForCurrentMap(kMap);
        manager()->clearProgressData();
        adventuretest::forgetEarnedRewards();
        manager()->resetAllFlag();
        AppSettings::resetCollection(Easter::kCollectionTag);
        Collection* collection = Collections::getCollectionByTag(Easter::kCollectionTag);
        for (int i = 0; i < Easter::kBunnyCount; ++i)
            collection->setItemQuantityByItemTag(Easter::getBunnyItemName(i), 0);
    }

    // Wins the current challenge of each stage given, in order, as a run in the machine does.
    static void win(const std::vector<int>& stages) {
        for (int s : stages) {
            manager()->setActiveChallenge(manager()->getCurrentChallengeForStage(s));
            manager()->simulateActiveChallengeCompletion();
        }
        manager()->clearActiveChallenge();
    }
    // The first challenge of stages 0 to k - 1: k bunnies due, the last one the entry's new stage.
    static void winStages(int k) {
        std::vector<int> stages;
        for (int s = 0; s < k; ++s) stages.push_back(s);
        win(stages);
    }
    // Every challenge of the chapter, stage by stage.
    static void winChapter() {
        for (int s = 0; s < Easter::kBunnyCount; ++s) {
            for (int c = 0; c < manager()->getNumOfChallengesInStage(s); ++c) win({s});
        }
    }
    static std::vector<std::string> held() {
        return Collections::getCollectionByTag(Easter::kCollectionTag)->getCollectedItemsArray();
    }
    static int quantity(const std::string& item) {
        return Collections::getCollectionByTag(Easter::kCollectionTag)->getItemQuantityByItemTag(item);
    }

    Easter* openMap() {
        Easter* map = Easter::create();
        if (map) scene->addChild(map);
        advance();
        return map;
    }
    static std::string counter(Easter* map) {
        qx::Sprite* progress = map->getBunniesProgress();
        auto* label = progress ? dynamic_cast<qx::LabelBMFont*>(progress->getChildByTag(Easter::kInnerTag)) : nullptr;
        return label ? label->getString() : "-";
    }
    static qx::MenuItem* button(qx::Node* layer, int tag) {
        if (!layer) return nullptr;
        for (qx::Node* child : layer->getChildren()) {
            if (auto* menu = dynamic_cast<qx::Menu*>(child)) {
                if (auto* item = dynamic_cast<qx::MenuItem*>(menu->getChildByTag(tag))) return item;
            }
            if (qx::MenuItem* item = button(child, tag)) return item;
        }
        return nullptr;
    }
    static std::string picture(const qx::Node* node) {
        auto* sprite = dynamic_cast<const qx::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
    }
    // A tap at the node's place on the screen.
    void tapNode(qx::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
};

TEST_F(AdventureMapEasterTest, TheBunnyTableGivesNothingOutsideItsSevenBunnies) {
    const struct {
        int i;
        const char* item;
        const char* title;
        qx::Vec2 place;
    } cases[] = {
        {-1, "", "", qx::Vec2::ZERO},
        {0, "EASTER_2015_ITEM_1", "Jolly Bunny", qx::Vec2(518, 370)},
        {1, "EASTER_2015_ITEM_2", "Dragon Bunny", qx::Vec2(877, 708)},
        {6, "EASTER_2015_ITEM_7", "Hoppy Bunny", qx::Vec2(186, 637)},
        {7, "", "", qx::Vec2::ZERO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(Easter::getBunnyItemName(c.i), c.item);
        EXPECT_EQ(Easter::getBunnyCollectedWinTitleForChallengeCompleteScreenInMachineForStage(c.i), c.title);
        EXPECT_EQ(Easter::getBunnyPlace(c.i), c.place);
    }
}

// After the first and the fifth stage a notice comes before the bunny flies (the counter shown above it);
// any other stage sends the bunny at once. Either way the bunny ends in its place and the next stage opens.
TEST_F(AdventureMapEasterTest, ANoticeComesAtTheFirstAndFifthBunnyThenTheBunnyFlies) {
    const struct {
        int stages;
        bool notice;
        const char* box;
    } cases[] = {
        {1, true, "easter_screen_box_excellent_work"},
        {2, false, ""},
        {5, true, "easter_screen_box_almost_there"},
        {6, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stages);
        startOver();
        winStages(c.stages);
        ASSERT_TRUE(manager()->isNewStageUnlocked());
        ASSERT_EQ(manager()->getUnlockedStageIndex(), c.stages);
        const size_t popups =
            played(qx::AudioEventKind::PLAY_EFFECT, "adventure_easter_sound_bunny_collected_popup.mp3");

        Easter* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(static_cast<int>(held().size()), c.stages) << "the new bunny joins the collection at once";
        EXPECT_FALSE(manager()->isNewStageUnlocked());
        EXPECT_TRUE(map->isEasterSequenceRunning());
        EXPECT_FALSE(map->isMapTouchEnabled());
        qx::Node* notice = map->getChildByTag(Easter::kBunnyNoticeLayerTag);
        EXPECT_EQ(notice != nullptr, c.notice);
        EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "adventure_easter_sound_bunny_collected_popup.mp3"),
                  popups + (c.notice ? 1 : 0));
        if (c.notice) {
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(counter(map), std::to_string(c.stages) + "/7");
            EXPECT_EQ(map->getBunniesProgress()->getZOrder(), notice->getZOrder() + 1);
            bool boxShown = false;
            for (qx::Node* child : notice->getChildren())
                boxShown = boxShown || picture(child).find(c.box) != std::string::npos;
            EXPECT_TRUE(boxShown);
            advanceSeconds(1.0);
            EXPECT_NE(map->getChildByTag(Easter::kBunnyNoticeLayerTag), nullptr) << "the notice waits for its button";
            tapItem(button(notice, Easter::kNoticeOkButtonTag));
            advance();
            EXPECT_EQ(map->getChildByTag(Easter::kBunnyNoticeLayerTag), nullptr);
            EXPECT_EQ(map->getBunniesProgress()->getZOrder(), 5);
        } else {
            EXPECT_EQ(counter(map), std::to_string(c.stages - 1) + "/7") << "the counter follows the flight";
        }
        EXPECT_EQ(map->getCollectedBunnies()->count(), static_cast<size_t>(c.stages - 1));
        advanceSeconds(kFlightSeconds);
        EXPECT_EQ(counter(map), std::to_string(c.stages) + "/7");
        EXPECT_EQ(map->getCollectedBunnies()->count(), static_cast<size_t>(c.stages));
        EXPECT_FALSE(map->isEasterSequenceRunning());
        EXPECT_TRUE(map->isMapTouchEnabled());
        EXPECT_EQ(map->getPlayerCurrentStage(), c.stages);
        EXPECT_TRUE(map->getStage(c.stages - 1)->getMedal(ADVENTURE_MAP_STAGE_MEDAL_GOLD)->isVisible());
        EXPECT_FALSE(map->getStage(c.stages)->isLocked());
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// A won stage's bunny flies out of it, lands and starts its animation, and the next stage unlocks: the bunny's
// pictures and frames (the dragon's flicker or the others' in and out) and the unlocked icon are decoded as the
// flight begins, so none of its steps decodes a picture in its frame.
TEST_F(AdventureMapEasterTest, TheBunnysFlightDecodesNothingInItsFrames) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (const int stages : {2, 3}) {
        SCOPED_TRACE(stages);
        startOver();
        winStages(stages);
        Easter* map = openMap();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->isEasterSequenceRunning());
        cache->waitForAsyncLoads();  // the workers finish between frames on the host
        advance();
        cache->removeUnusedTextures();
        const uint64_t decodes = cache->decodesInPlace();
        advanceSeconds(kFlightSeconds);
        EXPECT_FALSE(map->isEasterSequenceRunning());
        EXPECT_EQ(map->getCollectedBunnies()->count(), static_cast<size_t>(stages));
        EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// The seventh bunny completes the chapter: its reward is owed from then on and paid once, by the reward
// popup's button or, when the app stops first, at the next start. The next entry shows seven of seven.
TEST_F(AdventureMapEasterTest, TheSeventhBunnyCompletesTheChapterAndPaysItsRewardOnce) {
    for (bool stoppedBeforeTheButton : {false, true}) {
        SCOPED_TRACE(stoppedBeforeTheButton ? "the app stopped before the button" : "the button pressed");
        startOver();
        winChapter();
        ASSERT_TRUE(manager()->isAnyChapterCompleted());
        const double reward = manager()->calculateRewardForChapter(0);
        ASSERT_GT(reward, 0.0);
        EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(manager()->chapterPrizeId(0)).coins, reward)
            << "owed from the completion, before the popup";
        const double balance = g_rMyBalance;

        Easter* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(held().size(), 7u);
        EXPECT_EQ(quantity("EASTER_2015_ITEM_7"), 1);
        EXPECT_FALSE(manager()->isAnyChapterCompleted());
        EXPECT_FALSE(manager()->isNewStageUnlocked());
        EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(manager()->chapterPrizeId(0)).coins, reward);
        EXPECT_EQ(map->getChildByTag(Easter::kBunnyNoticeLayerTag), nullptr);
        advanceSeconds(6.1);
        qx::Node* popup = map->getChildByTag(Easter::kChapterCompleteLayerTag);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(map->isMapTouchEnabled());
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "nothing is paid before the button";

        if (stoppedBeforeTheButton) {
            map->removeFromParentAndCleanup(true);
            advance();
            qxtest::relaunchAfterAStop();
            qxtest::relaunchAfterAStop();
        } else {
            advanceSeconds(0.5);
            qx::MenuItem* ok = button(popup, Easter::kWowOkButtonTag);
            tapItem(ok);
            tapItem(ok);
            // The balance's flight: its opening, the count, two pulses and its closing.
            advanceSeconds(6.5);
            qx::MenuItem* close = button(popup, Easter::kCompleteOkButtonTag);
            tapItem(close);
            advanceSeconds(1.1);
            EXPECT_EQ(map->getChildByTag(Easter::kChapterCompleteLayerTag), nullptr);
            EXPECT_TRUE(map->isMapTouchEnabled());
            EXPECT_TRUE(map->getStage(6)->getPlayerMarker()->isVisible());
            EXPECT_EQ(counter(map), "7/7");
            map->removeFromParentAndCleanup(true);
            advance();
        }
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward);
        EXPECT_FALSE(OwedPrizes::isOwed(manager()->chapterPrizeId(0)));
        qxtest::expectWalletStored();

        Easter* again = openMap();
        ASSERT_NE(again, nullptr);
        advanceSeconds(kFlightSeconds);
        EXPECT_EQ(counter(again), "7/7");
        EXPECT_EQ(again->getChildByTag(Easter::kChapterCompleteLayerTag), nullptr);
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(again->getStage(i)->isLocked());
            EXPECT_TRUE(again->getStage(i)->getMedal(ADVENTURE_MAP_STAGE_MEDAL_GOLD)->isVisible());
        }
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward);
        again->removeFromParentAndCleanup(true);
        advance();
    }
}

// The seventh stage's completion owes the chapter's reward in the store before it reaches the map's file (the
// background writer's): an app stopped between the two pays the reward once at the next launch, and the last
// challenge, open again in the file, is won again for nothing, by the reward popup and at the launch after.
TEST_F(AdventureMapEasterTest, AChapterRewardStoppedBeforeTheMapsFileIsNotPaidAgainWhenItsLastChallengeIsReplayed) {
    startOver();
    const int last = Easter::kBunnyCount - 1;
    for (int s = 0; s < last; ++s) {
        for (int c = 0; c < manager()->getNumOfChallengesInStage(s); ++c) win({s});
    }
    for (int c = 1; c < manager()->getNumOfChallengesInStage(last); ++c) win({last});
    ASSERT_FALSE(manager()->isChapterCompleted(0));
    const double reward = manager()->calculateRewardForChapter(0);
    ASSERT_GT(reward, 0.0);
    const double balance = g_rMyBalance;
    qx::SyncCounters::setGameThread();
    {
        qxtest::BackgroundWriterGate gate;
        win({last});
        ASSERT_TRUE(OwedPrizes::isOwed(manager()->chapterPrizeId(0)));
        // The stop: the map's flags lived in memory only, the map's file queued since is lost.
        manager()->resetAllFlag();
        gate.dropHeld();
    }
    qxtest::relaunchAfterAStop();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward);
    manager()->loadProgressForCurrentMap(kMap);
    ASSERT_FALSE(manager()->isChapterCompleted(0)) << "the file lost the completion";

    win({last});
    ASSERT_TRUE(manager()->isAnyChapterCompleted());
    Easter* map = openMap();
    ASSERT_NE(map, nullptr);
    advanceSeconds(6.6);
    qx::Node* popup = map->getChildByTag(Easter::kChapterCompleteLayerTag);
    ASSERT_NE(popup, nullptr) << "the celebration plays again";
    tapItem(button(popup, Easter::kWowOkButtonTag));
    advanceSeconds(6.5);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward) << "nothing paid again";
    map->removeFromParentAndCleanup(true);
    advance();
    qxtest::relaunchAfterAStop();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward);
    qxtest::expectWalletStored();
}

// The first visit: the picture zooms in from black, the marker comes in, the intro waits for either button,
// then the first stage unlocks and the map is the player's. A player whose first challenge was already
// played (restored from the server) goes straight to the map and is not marked as having seen it.
TEST_F(AdventureMapEasterTest, TheFirstVisitOpensTheMapWithItsIntro) {
    for (int tag : {Easter::kIntroOkButtonTag, Easter::kIntroCloseButtonTag}) {
        SCOPED_TRACE(tag);
        AppSettings::setDidEnterAdventureEasterMap(false);
        Easter* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(AppSettings::getDidEnterAdventureEasterMap()) << "stored before the opening runs";
        EXPECT_TRUE(map->isEasterSequenceRunning());
        EXPECT_FALSE(map->isMapTouchEnabled());
        EXPECT_FALSE(map->getEasterBackButton()->isVisible());
        EXPECT_FALSE(map->getEasterExitSign()->isVisible());
        EXPECT_TRUE(map->getStage(0)->getStageIcon() != nullptr);
        EXPECT_GT(map->getChapterBg(0)->getScale(), 9.f);
        EXPECT_TRUE(played(qx::AudioEventKind::PLAY_EFFECT, "adventure_easter_first_time_fade_out.mp3") > 0);

        advanceSeconds(1.6);
        EXPECT_FLOAT_EQ(map->getChapterBg(0)->getScale(), 1.f);
        EXPECT_TRUE(map->getEasterBackButton()->isVisible());
        EXPECT_EQ(map->getFakePlayerMarker(), nullptr);
        const size_t tunes = played(qx::AudioEventKind::PLAY_MUSIC, "adventure_map_background_sound_for_chapter_0.mp3");
        advanceSeconds(0.5);
        ASSERT_NE(map->getFakePlayerMarker(), nullptr);
        // The intro's pictures are decoded on the workers while the marker enters: none as it opens.
        qx::TextureCache* cache = qx::TextureCache::getInstance();
        cache->waitForAsyncLoads();
        const uint64_t decodes = cache->decodesInPlace();
        advanceSeconds(0.6);
        EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, "adventure_map_background_sound_for_chapter_0.mp3"), tunes + 1)
            << "the tune comes half a second after the marker";
        advanceSeconds(1.0);
        qx::Node* intro = map->getChildByTag(Easter::kIntroLayerTag);
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
        EXPECT_EQ(qxtest::undeclaredPictures(intro, map->introPictures()), std::vector<std::string>());
        EXPECT_NE(qx::SpriteFrameCache::getInstance()->spriteFrameByName("adventure_map_lock_shatter_19"), nullptr);
        advanceSeconds(2.0);
        EXPECT_NE(map->getChildByTag(Easter::kIntroLayerTag), nullptr) << "the intro waits for its button";
        EXPECT_FALSE(map->isMapTouchEnabled());

        tapItem(button(intro, tag));
        advance();
        EXPECT_EQ(map->getChildByTag(Easter::kIntroLayerTag), nullptr);
        EXPECT_TRUE(map->getEasterExitSign()->isVisible());
        advanceSeconds(2.6);
        EXPECT_FALSE(map->isEasterSequenceRunning());
        EXPECT_TRUE(map->isMapTouchEnabled());
        EXPECT_FALSE(map->getStage(0)->isLocked());
        EXPECT_TRUE(map->getStage(0)->getPlayerMarker()->isVisible());
        map->removeFromParentAndCleanup(true);
        advance();
    }

    AppSettings::setDidEnterAdventureEasterMap(false);
    win({0});
    manager()->resetAllFlag();
    Easter* restored = openMap();
    ASSERT_NE(restored, nullptr);
    EXPECT_FALSE(restored->isEasterSequenceRunning());
    EXPECT_EQ(restored->getChildByTag(Easter::kIntroLayerTag), nullptr);
    EXPECT_FALSE(AppSettings::getDidEnterAdventureEasterMap());
    advanceSeconds(1.6);
    EXPECT_TRUE(restored->isMapTouchEnabled());
    EXPECT_TRUE(restored->getEasterExitSign()->isVisible());
}

// A tapped bunny speaks and squashes; a tap within half a second of the last speech is taken silently.
TEST_F(AdventureMapEasterTest, ATappedBunnySpeaksAtMostEveryHalfSecond) {
    winStages(3);
    manager()->resetAllFlag();
    Easter* map = openMap();
    ASSERT_NE(map, nullptr);
    advanceSeconds(1.6);
    ASSERT_EQ(map->getCollectedBunnies()->count(), 3u);
    auto bunny = [map](size_t i) { return static_cast<qx::Sprite*>(map->getCollectedBunnies()->objectAtIndex(i)); };
    const struct {
        size_t bunny;
        double after;
        const char* speech;
        size_t heard;
    } taps[] = {
        {0, 0.0, "easter_sound_bunny_0.mp3", 1}, {0, 0.2, "easter_sound_bunny_0.mp3", 0},
        {2, 0.1, "easter_sound_bunny_2.mp3", 0}, {2, 0.5, "easter_sound_bunny_2.mp3", 1},
        {1, 0.6, "easter_sound_bunny_1.mp3", 1},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.speech);
        advanceSeconds(t.after);
        const size_t before = played(qx::AudioEventKind::PLAY_EFFECT, t.speech);
        tapNode(bunny(t.bunny));
        EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, t.speech), before + t.heard);
    }
}

// The exit sign's two looks are held while the map is up: a blink after the cache let go of every picture no
// node holds decodes nothing in its frame.
TEST_F(AdventureMapEasterTest, TheExitSignBlinksWithoutADecodePastTheCachesBound) {
    Easter* map = openMap();
    ASSERT_NE(map, nullptr);
    advanceSeconds(1.6);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();  // the workers finish between frames on the host
    for (int blink = 0; blink < 2; ++blink) {
        cache->removeUnusedTextures();
        const uint64_t decodes = cache->decodesInPlace();
        const std::string before = picture(map->getEasterExitSign());
        advanceSeconds(0.7);
        EXPECT_NE(picture(map->getEasterExitSign()), before) << "the sign blinks";
        EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    }
}

// The back button and the blinking sign zoom into the button and open the world map; the sign's area does
// nothing while the sign is hidden.
TEST_F(AdventureMapEasterTest, TheBackButtonAndTheSignLeadToTheWorldMap) {
    const struct {
        const char* name;
        bool useSign;
        bool signHidden;
        bool leaves;
    } cases[] = {
        {"the back button", false, false, true},
        {"the exit sign", true, false, true},
        {"the hidden exit sign", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Easter* map = openMap();
        ASSERT_NE(map, nullptr);
        advanceSeconds(1.6);
        const std::string first = picture(map->getEasterExitSign());
        advanceSeconds(0.7);
        EXPECT_NE(picture(map->getEasterExitSign()), first) << "the sign blinks";
        if (c.signHidden) {
            map->unschedule("easterSignBlink");
            map->getEasterExitSign()->setVisible(false);
        }
        const size_t opens = logCount("user clicked open theme: adventure_world");
        const size_t zooms = played(qx::AudioEventKind::PLAY_EFFECT, "easter_tree_house_pressed.mp3");
        tapNode(c.useSign ? map->getEasterExitSignArea() : map->getEasterBackButton());
        EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "easter_tree_house_pressed.mp3"), zooms + (c.leaves ? 1 : 0));
        EXPECT_EQ(map->isMapTouchEnabled(), !c.leaves) << "the zoom takes the touches";
        advanceSeconds(2.1);
        EXPECT_EQ(logCount("user clicked open theme: adventure_world"), opens + (c.leaves ? 1 : 0));
        // The map that left is gone with its scene's reference.
        EXPECT_EQ(Easter::instance() == nullptr, c.leaves);
        if (c.leaves) {
            // The world map's scene runs now; the next case opens on a scene of its own.
            advanceSeconds(1.0);
            scene = runScene();
        } else {
            map->removeFromParentAndCleanup(true);
            advance();
        }
    }
}

// An entry adds each bunny the progress owes that the collection lacks (a stage's bunny lost when the app
// stopped in its flight, progress restored from the server), but the one its event animates, which the
// animation adds once.
TEST_F(AdventureMapEasterTest, AnEntryAddsTheBunniesTheProgressOwes) {
    const struct {
        const char* name;
        int stages;
        bool pending;
        size_t placedAtEntry;
    } cases[] = {
        {"three stages, no event", 3, false, 3},
        {"three stages, the third animated", 3, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        winStages(c.stages);
        if (!c.pending) manager()->resetAllFlag();
        Easter* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getCollectedBunnies()->count(), c.placedAtEntry);
        advanceSeconds(kFlightSeconds);
        EXPECT_EQ(map->getCollectedBunnies()->count(), static_cast<size_t>(c.stages));
        EXPECT_EQ(held().size(), static_cast<size_t>(c.stages));
        for (int i = 0; i < c.stages; ++i) EXPECT_EQ(quantity(Easter::getBunnyItemName(i)), 1) << i;
        EXPECT_EQ(counter(map), std::to_string(c.stages) + "/7");
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// Neither the Easter map's nor the base map's instance answers once the layer is gone; a restart (as the
// challenge manager asks for) puts a new Easter map in its place.
TEST_F(AdventureMapEasterTest, InstanceAnswersNothingOnceTheMapIsGone) {
    Easter* first = openMap();
    ASSERT_NE(first, nullptr);
    advanceSeconds(1.6);
    EXPECT_EQ(Easter::instance(), first);
    EXPECT_EQ(AdventureMapLayer::instance(), first);
    AdventureMapLayer::instance()->restart();
    advanceSeconds(1.0);
    Easter* map = Easter::instance();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(AdventureMapLayer::instance(), map);
    EXPECT_EQ(map->getParent(), qx::Director::getInstance()->getRunningScene());
    map->removeFromParentAndCleanup(true);
    advance();
    EXPECT_EQ(Easter::instance(), nullptr);
    EXPECT_EQ(AdventureMapLayer::instance(), nullptr);
}

}  // namespace
