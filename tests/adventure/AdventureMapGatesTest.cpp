// The adventure map's gates, unlocks and chapter completion: the gate popup (its medals, its offer, its price
// and the purchase with gems), the chapter and stage unlocks and the chapter-complete banner at their moments,
// the reward owed until it is credited, the stage-complete tooltip and the server's completions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "adventure/AdventureMapGatePopup.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureTestMaps.h"
#include "adventure/DragonEggsCollectionManager.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/Plist.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/SyncCounters.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/BackgroundWriterGate.h"
#include "support/GameTest.h"
#include "support/ScreenPictures.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"

namespace {

constexpr const char* kMap = AdventureMapLayer::kStage;
constexpr int kWon = 3;
const std::vector<std::string> kSevenStages(7, "eee");

// The two ways a chapter completes: its last challenge won, or the chapter bought with gems.
const struct {
    const char* name;
    bool withGems;
} kCompletions[] = {{"completed by its last challenge", false}, {"bought with gems", true}};

// The map's entry events recorded instead of played; the egg found stands for the special areas' event.
class RecordingMap : public AdventureMapLayer {
public:
    static RecordingMap* create() { return qx::createWith(new (std::nothrow) RecordingMap()); }
    std::string played;

protected:
    RecordingMap() : AdventureMapLayer(kStage) {}
    bool areThereExternalEvents() override {
        return AdventureModeChallengeManager::sharedManager()->wasNewCollectionItemFound();
    }
    void handleExternalEvents() override { played = "egg"; }
    void completeChapter() override { played = "completion"; }
    void unlockNewChapter() override { played = "chapter"; }
    void unlockNewStage() override { played = "stage"; }
};

class AdventureMapGatesTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
        adventuretest::markMapTutorialsSeen();
        qx::FileUtils::getInstance()->setSearchPaths({writablePath(), "Images/Big", "Fonts/Big"});
        viptest::installPackage("Images/Big/Stage/Adventure_world", Tools::getAssetsPathByStage(kMap));
    }
    void TearDown() override {
        // The definitions, layout and progress these maps left are not the next test's.
        std::remove(AdventureModeChallengeManager::progressFileForMap(kMap).c_str());
        std::remove((writablePath() + AdventureModeChallengeCollection::definitionsFileForMap(kMap)).c_str());
        std::remove((writablePath() + "StageInfo/" + kMap + "_info.plist").c_str());
        AdventureModeChallengeManager::sharedManager()->clearActiveChallenge();
        AdventureModeChallengeManager::sharedManager()->resetAllFlag();
        AdventureModeChallengeManager::sharedManager()->loadProgressForCurrentMap(
            AdventureModeChallengeManager::kDefaultMap);
        qxtest::GameTest::TearDown();
    }

    static AdventureModeChallengeManager* manager() { return AdventureModeChallengeManager::sharedManager(); }

    // The layout: that many chapters, each with seven stage places and a gate.
    void writeLayout(int chapters) {
        qx::Array* list = qx::Array::create();
        for (int c = 0; c < chapters; ++c) {
            qx::Dictionary* chapter = qx::Dictionary::create();
            qx::Array* stages = qx::Array::create();
            for (int k = 0; k < 7; ++k) stages->addObject(place(150.f + 120.f * static_cast<float>(k), 700.f));
            chapter->setObject(stages, "stages");
            chapter->setObject(place(1000.f, 760.f), "gate");
            list->addObject(chapter);
        }
        qx::Dictionary* root = qx::Dictionary::create();
        root->setObject(list, "chapters");
        writeFile(std::string("StageInfo/") + kMap + "_info.plist", qx::Plist::toXml(root));
    }

    // The definitions, a fresh progress, and the map's layout of as many chapters.
    void writeMap(const std::vector<adventuretest::ChapterSpec>& chapters) {
        writeFile(AdventureModeChallengeCollection::definitionsFileForMap(kMap),
                  adventuretest::mapDefinitions(kMap, chapters));
        writeLayout(static_cast<int>(chapters.size()));
        std::remove(AdventureModeChallengeManager::progressFileForMap(kMap).c_str());
        manager()->resetAllFlag();
        manager()->loadProgressForCurrentMap(kMap);
        adventuretest::forgetEarnedRewards();
    }

    static AdventureModeChallenge* challengeAt(int stage, int position) {
        qx::Array* list = manager()->getChallengesForStage(stage);
        return list ? static_cast<AdventureModeChallenge*>(list->objectAtIndex(static_cast<size_t>(position)))
                    : nullptr;
    }

    // The challenge won as a run wins it: its completion rules run (they raise the map's one-shot flags).
    static void win(int stage, int position) {
        AdventureModeChallenge* challenge = challengeAt(stage, position);
        ASSERT_NE(challenge, nullptr);
        challenge->setState(kWon);
        manager()->handleChallengeCompletion(challenge);
        manager()->saveProgressData();
    }

    AdventureMapLayer* openMap() {
        AdventureMapLayer* map = AdventureMapLayer::createWithTag(kMap);
        if (map) scene->addChild(map);
        advance();
        return map;
    }

    static qx::MenuItem* buttonOf(qx::Node* node, int tag) {
        for (qx::Node* child : node->getChildren()) {
            if (auto* menu = dynamic_cast<qx::Menu*>(child)) {
                if (auto* item = dynamic_cast<qx::MenuItem*>(menu->getChildByTag(tag))) return item;
            }
        }
        return nullptr;
    }

    void tapItem(qx::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        tap(item->getParent()->convertToWorldSpace(item->getPosition()));
    }

    size_t tunesPlayed(int chapter) const {
        const std::string tune = "adventure_map_background_sound_for_chapter_" + std::to_string(chapter) + ".mp3";
        size_t plays = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == qx::AudioEventKind::PLAY_MUSIC && event.path.find(tune) != std::string::npos) ++plays;
        }
        return plays;
    }

    static qx::Node* bannerOn(qx::Node* map) {
        for (qx::Node* child : map->getChildren()) {
            if (child->getZOrder() == AdventureMapLayer::kChapterCompleteBannerZOrder) return child;
        }
        return nullptr;
    }

    static ModalLayer* gemLockPopupOn(qx::Node* map) {
        for (qx::Node* child : map->getChildren()) {
            auto* modal = dynamic_cast<ModalLayer*>(child);
            if (modal && buttonOf(modal, AdventureMapLayer::kGemLockNoTag)) return modal;
        }
        return nullptr;
    }

    static qx::Vec2 onScreen(qx::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

    static qx::Dictionary* place(float x, float y) {
        qx::Dictionary* at = qx::Dictionary::create();
        at->setObject(qx::String::create(std::to_string(x)), "x_position");
        at->setObject(qx::String::create(std::to_string(y)), "y_position");
        return at;
    }

    qx::Scene* scene = nullptr;
};

TEST_F(AdventureMapGatesTest, AChapterCostsEveryMedalNotYetEarned) {
    writeMap({{{}, kSevenStages}, {{7, 0, 0}, kSevenStages}, {{1, 0, 0}, kSevenStages}});
    const struct {
        const char* name;
        int chapter;
        int bronzeStages;
        int price;
    } cases[] = {
        {"chapter 0, nothing held", 0, 0, 336},
        {"chapter 0, every stage at bronze", 0, 7, 308},
        {"chapter 1, nothing held", 1, 0, 420},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager()->loadProgressForCurrentMap(kMap);
        for (int k = 0; k < c.bronzeStages; ++k) challengeAt(7 * c.chapter + k, 0)->setState(kWon);
        EXPECT_EQ(AdventureMapGatePopup::priceToCompleteChapter(manager(), c.chapter), c.price);
        std::remove(AdventureModeChallengeManager::progressFileForMap(kMap).c_str());
    }
    const struct {
        int price;
        float scale;
    } scales[] = {{999, 0.82f}, {1000, 0.84f}};
    for (const auto& s : scales) EXPECT_FLOAT_EQ(AdventureMapGatePopup::priceLabelScale(s.price), s.scale) << s.price;
}

// The popup grows out of the gate: the medals the next chapter needs, each label min(held, required)/required
// with a tick once enough are held; an open chapter offers itself for gems, a locked one only says OK.
TEST_F(AdventureMapGatesTest, TheGatePopupShowsWhatTheNextChapterNeedsAndOffersAnOpenChapter) {
    writeMap({{{}, kSevenStages}, {{3, 1, 0}, kSevenStages}, {{1, 0, 0}, kSevenStages}});
    for (int k = 0; k < 5; ++k) challengeAt(k, 0)->setState(kWon);
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    advanceSeconds(1.1);
    ASSERT_TRUE(manager()->isChapterLocked(1));

    const struct {
        const char* name;
        int chapter;
        bool offers;
        int price;
        const char* labels[3];
        int ticks;
    } cases[] = {
        {"the open chapter 0", 0, true, 4 * (2 + 28 + 49), {"3/3", "0/1", "0/0"}, 2},
        {"the locked chapter 1", 1, false, 0, {"0/1", "0/0", "0/0"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qx::Sprite* gate = map->getGate(c.chapter);
        ASSERT_NE(gate, nullptr);
        map->showGatePopup(gate, c.chapter);
        EXPECT_EQ(map->getGatePopup(), nullptr) << "built the frame after, its pictures decoded ahead";
        advance();
        AdventureMapGatePopup* popup = map->getGatePopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(qxtest::undeclaredPictures(popup, AdventureMapGatePopup::pictures(map, c.chapter)),
                  std::vector<std::string>());
        EXPECT_EQ(popup->getZOrder(), AdventureMapGatePopup::kZOrder);
        EXPECT_FALSE(map->isMapTouchEnabled());
        qx::Node* container = popup->getContainer();
        // It grows out of the gate: built in a frame that has run a frame's share of it.
        EXPECT_NEAR(container->getScale(), 1.f / 60.f / AdventureMapGatePopup::kGrowSeconds, 1e-4f);
        EXPECT_NEAR(container->getPosition().x, onScreen(gate).x * (1.f - container->getScale()), 0.01f);
        advanceSeconds(AdventureMapGatePopup::kGrowSeconds + 0.05);
        EXPECT_FLOAT_EQ(container->getScale(), 1.f);
        EXPECT_NEAR(container->getPosition().length(), 0.f, 0.01f);

        // Nothing under it takes a tap meanwhile: home would cover the map on its way to the lobby.
        const size_t children = map->getChildrenCount();
        qx::Sprite* home = map->getHomeButton();
        ASSERT_NE(home, nullptr);
        tap(home->getParent()->convertToWorldSpace(home->getPosition()));
        advance();
        EXPECT_EQ(map->getChildrenCount(), children);
        EXPECT_EQ(popup->offersPurchase(), c.offers);
        EXPECT_EQ(buttonOf(container, AdventureMapGatePopup::kOkTag) != nullptr, !c.offers);
        EXPECT_EQ(buttonOf(container, AdventureMapGatePopup::kKeepSpinningTag) != nullptr, c.offers);
        EXPECT_EQ(buttonOf(container, AdventureMapGatePopup::kCompleteChapterTag) != nullptr, c.offers);
        EXPECT_EQ(popup->getPriceLabel() != nullptr, c.offers);
        if (c.offers) {
            EXPECT_EQ(popup->getPrice(), c.price);
            EXPECT_EQ(popup->getPriceLabel()->getString(), std::to_string(c.price));
            EXPECT_FLOAT_EQ(popup->getPriceLabel()->getScale(), 0.82f);
        }
        for (int tag = 1; tag <= 3; ++tag) {
            qx::Node* medal = container->getChildByTag(tag);
            ASSERT_NE(medal, nullptr) << tag;
            auto* label = dynamic_cast<qx::LabelBMFont*>(medal->getChildByTag(0));
            ASSERT_NE(label, nullptr) << tag;
            EXPECT_EQ(label->getString(), c.labels[tag - 1]) << tag;
        }
        // The board, the menu, three medals and the ticks (and the price label).
        EXPECT_EQ(container->getChildrenCount(), 5u + static_cast<size_t>(c.ticks) + (c.offers ? 1u : 0u));

        tapItem(buttonOf(container, AdventureMapGatePopup::kCloseTag));
        advanceSeconds(AdventureMapGatePopup::kGrowSeconds - 0.1);
        EXPECT_NE(map->getGatePopup(), nullptr) << "still shrinking into the gate";
        EXPECT_FALSE(map->isMapTouchEnabled());
        advanceSeconds(0.2);
        EXPECT_EQ(map->getGatePopup(), nullptr);
        EXPECT_TRUE(map->isMapTouchEnabled());
    }
    // The gate taps again once its popup went.
    const size_t opened = logCount("AdventureMapLayer::showGatePopup - chapter 0");
    map->getWorld()->setRotation(0.f);
    map->onGatePressed(map->getGate(0), 0);
    EXPECT_EQ(logCount("AdventureMapLayer::showGatePopup - chapter 0"), opened + 1);
}

// COMPLETE CHAPTER: short of gems the gem store is asked for and nothing is paid; with enough the gems go,
// every challenge of the chapter is won and saved, and the rebuilt map plays the completion with the gate open.
TEST_F(AdventureMapGatesTest, CompletingAChapterWithGemsPaysAndRebuildsTheMap) {
    const struct {
        const char* name;
        int64_t gems;
        bool bought;
    } cases[] = {{"short of gems", 315, false}, {"enough gems", 400, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeMap({{{}, kSevenStages}, {{3, 1, 0}, kSevenStages}, {{1, 0, 0}, kSevenStages}});
        for (int k = 0; k < 5; ++k) challengeAt(k, 0)->setState(kWon);
        qxtest::putWallet(kBalance, c.gems, kBlackDiamonds);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        advanceSeconds(1.1);
        map->showGatePopup(map->getGate(0), 0);
        advanceSeconds(0.6);
        AdventureMapGatePopup* popup = map->getGatePopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->getPrice(), 316);
        tapItem(buttonOf(popup->getContainer(), AdventureMapGatePopup::kCompleteChapterTag));
        if (!c.bought) {
            EXPECT_TRUE(logged("user doesnt have enough gems to complete chapter, opening gem store"));
            EXPECT_EQ(g_rMyGems, c.gems);
            advanceSeconds(0.6);
            EXPECT_EQ(map->getGatePopup(), nullptr) << "it shrank into the gate";
            EXPECT_FALSE(map->isMapTouchEnabled()) << "the store gives them back";
            EXPECT_EQ(AdventureMapLayer::instance(), map);
            EXPECT_FALSE(challengeAt(5, 0)->isCompletedSuccessfully());
            map->removeFromParentAndCleanup(true);
            advance();
            continue;
        }
        EXPECT_EQ(g_rMyGems, c.gems - 316);
        qxtest::expectWalletStored();
        EXPECT_TRUE(logged("\"chapterIndex\":0"));
        EXPECT_TRUE(logged("\"gemPrice\":316"));
        for (int stage = 0; stage < 7; ++stage) {
            for (int position = 0; position < 3; ++position) {
                EXPECT_EQ(adventuretest::storedValue(kMap, adventuretest::uuid(kMap, stage, position), "state"), "3")
                    << stage << "/" << position;
            }
        }
        AdventureMapLayer* rebuilt = AdventureMapLayer::instance();
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_NE(rebuilt, map);
        EXPECT_FALSE(manager()->isAnyChapterCompleted()) << "the rebuilt map's entry plays the completion";
        EXPECT_FALSE(manager()->isNewChapterUnlocked()) << "the gate stands open without its unlock";
        const double owed = OwedPrizes::owedCredit(manager()->chapterPrizeId(0)).coins;
        EXPECT_GT(owed, 0.0);
        ASSERT_NE(rebuilt->getGate(0), nullptr);
        EXPECT_FALSE(rebuilt->getGate(0)->getChildByTag(1)->isVisible());
        const double balance = g_rMyBalance;
        advanceSeconds(AdventureMapLayer::kChapterCompleteTurnSeconds + AdventureMapLayer::kChapterCompleteWaitSeconds +
                       AdventureMapLayer::kChapterBannerSeconds + 0.5);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + owed);
        EXPECT_FALSE(OwedPrizes::isOwed(manager()->chapterPrizeId(0)));
    }
}

// The chapter's unlock: the counters fly into the lock, the lock breaks, the doors open, and at 8 s the stage
// unlock takes over (the marker to the chapter's first stage), which gives the touches back at 3.3 s.
TEST_F(AdventureMapGatesTest, AChapterUnlockPlaysItsTimelineThenTheStageUnlock) {
    writeMap({{{}, kSevenStages}, {{7, 0, 0}, kSevenStages}, {{1, 0, 0}, kSevenStages}});
    for (int k = 0; k < 7; ++k) win(k, 0);
    ASSERT_TRUE(manager()->isNewChapterUnlocked());
    ASSERT_TRUE(manager()->isNewStageUnlocked());
    ASSERT_EQ(manager()->getUnlockedStageIndex(), 7);
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    qx::Dictionary* parts = map->getGateParts();
    ASSERT_NE(parts, nullptr);
    for (const char* key : {"lastStage", "gate", "doors", "lock", "challengeIndicatorGold", "challengeIndicatorSilver",
                            "challengeIndicatorBronze", "labelGold", "labelSilver", "labelBronze"}) {
        EXPECT_NE(parts->objectForKey(key), nullptr) << key;
    }
    auto* counter = static_cast<qx::Sprite*>(parts->objectForKey("challengeIndicatorBronze"));
    auto* lock = static_cast<qx::Sprite*>(parts->objectForKey("lock"));
    auto* doors = static_cast<qx::Sprite*>(parts->objectForKey("doors"));
    EXPECT_TRUE(counter->isVisible() && lock->isVisible() && doors->isVisible()) << "the open gate shows them again";
    EXPECT_EQ(map->getPlayerCurrentStage(), 6);
    EXPECT_FALSE(map->isMapTouchEnabled());

    advanceSeconds(1.0);
    auto* lastStage = static_cast<AdventureMapStage*>(parts->objectForKey("lastStage"));
    EXPECT_NEAR(map->getWorld()->getRotation(),
                std::clamp(lastStage->getAngleOnWorldMap(), map->getMinWorldRotation(), map->getMaxWorldRotation()),
                0.01f);
    advanceSeconds(1.55);  // 2.55 s: the counters have reached the lock
    EXPECT_NEAR(counter->getScale(), 0.2f, 0.01f);
    EXPECT_EQ(counter->getOpacity(), 0);
    const qx::Vec2 lockInGate =
        counter->getParent()->convertToNodeSpace(lock->getParent()->convertToWorldSpace(lock->getPosition()));
    EXPECT_NEAR(counter->getPosition().distance(lockInGate), 0.f, 0.5f);
    advanceSeconds(5.35);  // 7.9 s
    EXPECT_EQ(map->getUnlockFromStage(), nullptr);
    EXPECT_TRUE(manager()->isNewChapterUnlocked());
    advanceSeconds(0.2);  // 8.1 s: the stage unlock runs
    EXPECT_FALSE(manager()->isNewChapterUnlocked());
    ASSERT_NE(map->getUnlockToStage(), nullptr);
    EXPECT_EQ(map->getUnlockFromStage()->getStageNumber(), 7);
    EXPECT_EQ(map->getUnlockToStage()->getStageNumber(), 8);
    advanceSeconds(3.1);  // 11.2 s
    EXPECT_FALSE(map->isMapTouchEnabled());
    EXPECT_TRUE(manager()->isNewStageUnlocked());
    advanceSeconds(0.2);  // 11.4 s
    EXPECT_TRUE(map->isMapTouchEnabled());
    EXPECT_FALSE(manager()->isNewStageUnlocked());
    EXPECT_EQ(map->getPlayerCurrentStage(), 7);
    EXPECT_EQ(map->getLastUnlockedStageNumber(), 8);
    advanceSeconds(0.2);  // 11.6 s
    EXPECT_EQ(doors->getOpacity(), 0) << "the doors opened (4.5 s to 9.5 s) and faded out";
}

// The stage unlock at its moments; past the map's last slot nothing moves but the map is given back.
TEST_F(AdventureMapGatesTest, AStageUnlockPlaysItsTimelineAndPastTheLastSlotGivesTheMapBack) {
    writeMap({{{}, kSevenStages}, {{7, 0, 0}, kSevenStages}});
    win(0, 0);
    ASSERT_TRUE(manager()->isNewStageUnlocked());
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    AdventureMapStage* from = map->getUnlockFromStage();
    AdventureMapStage* to = map->getUnlockToStage();
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(from->getStageNumber(), 1);
    EXPECT_EQ(to->getStageNumber(), 2);
    ASSERT_NE(to->getStageNumberLabel(), nullptr);
    EXPECT_FALSE(to->getStageNumberLabel()->isVisible()) << "shown locked until its lock shatters";
    const auto tunes = [this] { return tunesPlayed(0); };
    const size_t tunesBefore = tunes();
    advanceSeconds(3.2);
    EXPECT_FALSE(map->isMapTouchEnabled());
    EXPECT_TRUE(manager()->isNewStageUnlocked());
    advanceSeconds(0.2);  // 3.4 s
    EXPECT_TRUE(map->isMapTouchEnabled());
    EXPECT_FALSE(manager()->isNewStageUnlocked());
    EXPECT_TRUE(to->getStageNumberLabel()->isVisible());
    EXPECT_EQ(map->getPlayerCurrentStage(), 1);
    EXPECT_EQ(map->getLastUnlockedStageNumber(), 2);
    advanceSeconds(0.5);  // 3.9 s
    EXPECT_EQ(map->getUnlockFromStage(), nullptr);
    EXPECT_EQ(map->getUnlockToStage(), nullptr);
    advanceSeconds(1.3);  // 5.2 s
    EXPECT_EQ(tunes(), tunesBefore);
    advanceSeconds(0.2);  // 5.4 s
    EXPECT_EQ(tunes(), tunesBefore + 1);
    map->removeFromParentAndCleanup(true);
    advance();

    // A layout of one chapter for definitions of eight stages: the eighth opens past the last slot.
    writeMap({{{}, std::vector<std::string>(8, "e")}});
    for (int k = 0; k < 7; ++k) win(k, 0);
    ASSERT_TRUE(manager()->isNewStageUnlocked());
    ASSERT_EQ(manager()->getUnlockedStageIndex(), 7);
    map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getStageSlotCount(), 7);
    EXPECT_TRUE(logged("AdventureMapLayer::onNewStageUnlocked - no stage 8 to open on the map"));
    EXPECT_EQ(map->getUnlockToStage(), nullptr);
    EXPECT_TRUE(map->isMapTouchEnabled());
    EXPECT_FALSE(manager()->isNewStageUnlocked());
    EXPECT_TRUE(map->isMusicEnabled());
    EXPECT_GT(tunesPlayed(0), 0u);
}

// The completion turns to the chapter's fifth stage, shows the banner at 2.2 s and credits the reward when the
// label reaches the balance, 10.3 s into the banner; the reward is owed from the start until then.
TEST_F(AdventureMapGatesTest, AChapterCompletionFocusesItsFifthStageAndCreditsTheRewardAtTheBalance) {
    writeMap({{{}, kSevenStages}, {{}, kSevenStages}, {{}, kSevenStages}, {{}, kSevenStages}});
    for (int c = 0; c < 2; ++c) manager()->unlockChapter(c + 1);
    for (int stage = 14; stage < 21; ++stage) {
        for (int position = 0; position < 3; ++position) challengeAt(stage, position)->setState(kWon);
    }
    manager()->setChapterCompleted(2, true);
    const int reward = manager()->calculateRewardForChapter(2);
    ASSERT_GT(reward, 0);
    const double balance = g_rMyBalance;
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(manager()->isAnyChapterCompleted());
    EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(manager()->chapterPrizeId(2)).coins, reward);
    EXPECT_TRUE(logged("parameters={\"chapter\":2,\"reward\":" + std::to_string(reward) + "}"));
    EXPECT_FALSE(map->isMapTouchEnabled());
    advanceSeconds(1.0);
    AdventureMapStage* focus = map->getStage(18);
    ASSERT_TRUE(focus->getIsInView());
    EXPECT_EQ(focus->getStageNumber(), 19);
    EXPECT_NEAR(map->getWorld()->getRotation(),
                std::clamp(focus->getAngleOnWorldMap(), map->getMinWorldRotation(), map->getMaxWorldRotation()), 0.01f);
    advanceSeconds(1.25);  // 2.25 s: the banner is up
    ASSERT_NE(bannerOn(map), nullptr);
    advanceSeconds(10.2);  // 10.25 s into the banner
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "not before the label arrives";
    advanceSeconds(0.1);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward);
    EXPECT_FALSE(OwedPrizes::isOwed(manager()->chapterPrizeId(2)));
    qxtest::expectWalletStored();
    EXPECT_FALSE(map->isMapTouchEnabled());
    advanceSeconds(2.3);  // 12.65 s
    EXPECT_TRUE(map->isMapTouchEnabled());
    EXPECT_EQ(bannerOn(map), nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward) << "credited once";
}

// The reward left owed is paid once: at the credit, when the map is left before it, or at the next launch
// after the app stopped during the banner.
TEST_F(AdventureMapGatesTest, AnOwedChapterRewardIsPaidOnce) {
    const struct {
        const char* name;
        bool leave;  // the player leaves the map during the banner (else the app stops there)
    } cases[] = {{"left during the banner", true}, {"the app stopped during the banner", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeMap({{{}, kSevenStages}});
        for (int stage = 0; stage < 7; ++stage) {
            for (int position = 0; position < 3; ++position) challengeAt(stage, position)->setState(kWon);
        }
        manager()->setChapterCompleted(0, true);
        const int reward = manager()->calculateRewardForChapter(0);
        const double balance = g_rMyBalance;
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        advanceSeconds(6.0);
        if (c.leave) {
            map->exit();
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward);
        } else {
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward);
            qxtest::relaunchAfterAStop();
        }
        map->removeFromParentAndCleanup(true);
        advanceSeconds(8.0);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward);
        EXPECT_FALSE(OwedPrizes::isOwed(manager()->chapterPrizeId(0)));
    }
}

// A chapter's reward is owed from the commit that completes the chapter, by its last challenge or bought with
// gems, not from the banner: an app stopped before the banner pays it once at the next launch, and the gems
// are taken once.
TEST_F(AdventureMapGatesTest, AChapterRewardStoppedBeforeItsBannerIsPaidOnceAtTheNextLaunch) {
    for (const auto& c : kCompletions) {
        SCOPED_TRACE(c.name);
        writeMap({{{}, kSevenStages}, {{3, 1, 0}, kSevenStages}});
        qxtest::putWallet(kBalance, 400, kBlackDiamonds);
        if (c.withGems) {
            AdventureMapLayer* map = openMap();
            ASSERT_NE(map, nullptr);
            advanceSeconds(1.1);
            // The purchase's own step: the stop comes before the rebuilt map's entry plays anything.
            ASSERT_TRUE(map->completeChapterWithGems(0, 316));
            ASSERT_EQ(g_rMyGems, 400 - 316);
        } else {
            for (int stage = 0; stage < 7; ++stage) {
                for (int position = 0; position < 3; ++position) win(stage, position);
            }
        }
        // (A purchase's rebuilt map has started its completion at once; its banner comes 2.2 s later.)
        if (!c.withGems) {
            ASSERT_TRUE(manager()->isAnyChapterCompleted()) << "the map has not played it";
        }
        const double reward = manager()->calculateRewardForChapter(0);
        ASSERT_GT(reward, 0.0);
        const int64_t gems = g_rMyGems;

        const std::string told =
            "Your prize from last time: " +
            ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(reward) + " coins";
        auto timesTold = [this, &told] {
            const std::vector<std::string> shown = toastsShown();
            return std::count(shown.begin(), shown.end(), told);
        };
        const auto toldBefore = timesTold();

        // The stop: the completion flag lived in memory only.
        manager()->resetAllFlag();
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + reward);
        EXPECT_EQ(g_rMyGems, gems);
        EXPECT_EQ(timesTold(), toldBefore + 1);
        qxtest::relaunchAfterAStop();
        advanceSeconds(AdventureMapLayer::kChapterCompleteTurnSeconds + AdventureMapLayer::kChapterCompleteWaitSeconds +
                       AdventureMapLayer::kChapterBannerSeconds + 0.5);
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + reward) << "paid once";
        EXPECT_EQ(timesTold(), toldBefore + 1) << "told once";
        qxtest::expectWalletStored();
        if (AdventureMapLayer* map = AdventureMapLayer::instance()) map->removeFromParentAndCleanup(true);
        advance();
    }
}

// A chapter's completion, by its last challenge or bought with gems, owes its reward in the store before the
// map's file has it (the background writer's): after a stop between the two the chapter is open again, and
// completing it again (its last challenge won, or bought again) charges nothing and pays nothing, on the
// banner or at the launch after.
TEST_F(AdventureMapGatesTest, AChapterStoppedBeforeTheMapsFileIsNeitherPaidNorChargedAgain) {
    for (const auto& c : kCompletions) {
        SCOPED_TRACE(c.name);
        writeMap({{{}, kSevenStages}, {{3, 1, 0}, kSevenStages}});
        qxtest::putWallet(kBalance, 400, kBlackDiamonds);
        for (int stage = 0; stage < 7; ++stage) {
            for (int position = 0; position < 3; ++position) {
                if (stage < 6 || position < 2) win(stage, position);
            }
        }
        const double balance = g_rMyBalance;
        auto complete = [this, &c] {
            if (!c.withGems) {
                win(6, 2);
                return;
            }
            // On the scene running now: a purchase's restart replaces the scene the test began with.
            AdventureMapLayer* map = AdventureMapLayer::createWithTag(kMap);
            ASSERT_NE(map, nullptr);
            qx::Director::getInstance()->getRunningScene()->addChild(map);
            advanceSeconds(1.1);
            ASSERT_TRUE(map->completeChapterWithGems(0, 7));
            advance();
        };
        qx::SyncCounters::setGameThread();
        double reward = 0.0;
        {
            qxtest::BackgroundWriterGate gate;
            complete();
            reward = OwedPrizes::owedCredit(manager()->chapterPrizeId(0)).coins;
            ASSERT_GT(reward, 0.0);
            // The stop: the map and its flags lived in memory only.
            if (AdventureMapLayer* map = AdventureMapLayer::instance()) map->removeFromParentAndCleanup(true);
            manager()->resetAllFlag();
            advanceSeconds(0.5);
            gate.dropHeld();
        }
        const int64_t gems = g_rMyGems;
        EXPECT_EQ(gems, c.withGems ? 400 - 7 : 400);
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward);
        manager()->loadProgressForCurrentMap(kMap);
        ASSERT_FALSE(manager()->isChapterCompleted(0)) << "the file lost the completion";

        complete();
        EXPECT_FALSE(OwedPrizes::isOwed(manager()->chapterPrizeId(0))) << "nothing owed again";
        if (!c.withGems) {
            ASSERT_NE(openMap(), nullptr);
        }
        advanceSeconds(AdventureMapLayer::kChapterCompleteTurnSeconds + AdventureMapLayer::kChapterCompleteWaitSeconds +
                       AdventureMapLayer::kChapterBannerSeconds + 0.5);
        EXPECT_TRUE(manager()->isChapterCompleted(0));
        EXPECT_EQ(g_rMyGems, gems) << "charged once";
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward) << "paid once";
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward);
        qxtest::expectWalletStored();
        if (AdventureMapLayer* map = AdventureMapLayer::instance()) map->removeFromParentAndCleanup(true);
        advance();
    }
}

// The entry plays the first of its one-shot events: an egg found, a chapter completed, a chapter unlocked, a
// stage unlocked; a completion also clears the new-chapter flag (its gate stands open without the unlock).
TEST_F(AdventureMapGatesTest, TheEntryPlaysTheFirstOfItsEventsInOrder) {
    writeMap({{{}, kSevenStages}, {{1, 0, 0}, kSevenStages}});
    const struct {
        bool egg, completed, chapter, stage;
        const char* played;
    } cases[] = {
        {true, true, true, true, "egg"},       {false, true, true, true, "completion"},
        {false, false, true, true, "chapter"}, {false, false, false, true, "stage"},
        {false, false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played);
        manager()->resetAllFlag();
        manager()->setNewCollectionItemFound(c.egg, 0);
        manager()->setChapterCompleted(0, c.completed);
        if (c.chapter || c.stage) {
            writeMap({{{}, kSevenStages}, {{1, 0, 0}, kSevenStages}});
            manager()->setNewCollectionItemFound(c.egg, 0);
            manager()->setChapterCompleted(0, c.completed);
            // The first stage won opens the second stage and, by its bronze medal, chapter 1.
            win(0, 0);
            if (!c.chapter) manager()->resetNewChapterUnlockedFlag();
            ASSERT_EQ(manager()->isNewChapterUnlocked(), c.chapter);
            ASSERT_TRUE(manager()->isNewStageUnlocked());
        }
        RecordingMap* map = RecordingMap::create();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->played, c.played);
        if (c.completed && !c.egg) {
            EXPECT_FALSE(manager()->isNewChapterUnlocked());
        }
    }
}

// A completed stage's tap shows its tooltip for 4.5 s (a second tap meanwhile does nothing); its X takes it
// down at once. The map holds its pictures: a tap after the cache let go of every picture no node holds
// decodes nothing in its frame.
TEST_F(AdventureMapGatesTest, ACompletedStageShowsItsTooltipForAWhile) {
    writeMap({{{}, kSevenStages}, {{7, 0, 0}, kSevenStages}});
    for (int position = 0; position < 3; ++position) challengeAt(0, position)->setState(kWon);
    manager()->saveProgressData();
    AdventureMapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    advanceSeconds(1.1);
    map->getWorld()->setRotation(0.f);
    AdventureMapStage* stage = map->getStage(0);
    ASSERT_TRUE(stage->isComplete());
    const qx::Vec2 at = onScreen(stage);
    const qx::Vec2 point(std::round(at.x), std::round(at.y));
    tap(point);
    qx::Sprite* tooltip = map->getStageCompleteToolTip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(map->isStageCompleteToolTipShown());
    EXPECT_EQ(tooltip->getParent(), map->getChapterBg(0));
    EXPECT_FALSE(map->isChallengeWindowPending()) << "a completed stage opens no window";
    advanceSeconds(1.0);
    tap(point);
    EXPECT_EQ(map->getStageCompleteToolTip(), tooltip) << "the second tap does nothing";
    advanceSeconds(3.4);  // 4.4 s
    EXPECT_TRUE(map->isStageCompleteToolTipShown());
    advanceSeconds(0.2);  // 4.6 s
    EXPECT_FALSE(map->isStageCompleteToolTipShown());
    EXPECT_EQ(map->getStageCompleteToolTip(), nullptr);

    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();  // the workers finish between frames on the host
    cache->removeUnusedTextures();
    const uint64_t decodes = cache->decodesInPlace();
    tap(point);
    ASSERT_NE(map->getStageCompleteToolTip(), nullptr);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    qx::MenuItem* close = buttonOf(map->getStageCompleteToolTip(), AdventureMapLayer::kStageCompleteToolTipCloseTag);
    ASSERT_NE(close, nullptr);
    close->activate();
    EXPECT_FALSE(map->isStageCompleteToolTipShown());
    EXPECT_EQ(map->getStageCompleteToolTip(), nullptr);

    // Its chapter freed under it (the wheel turned far away): the next tap shows a new one.
    tap(point);
    ASSERT_TRUE(map->isStageCompleteToolTipShown());
    map->removeChapterFromMemory(0);
    advanceSeconds(5.0);
    map->loadChapter(0);
    tap(point);
    EXPECT_TRUE(map->isStageCompleteToolTipShown());
    ASSERT_NE(map->getStageCompleteToolTip(), nullptr);
    EXPECT_EQ(map->getStageCompleteToolTip()->getParent(), map->getChapterBg(0));
    advanceSeconds(5.0);
}

// The server's completions rebuild the map only once the second stage's first challenge is open.
TEST_F(AdventureMapGatesTest, TheServersCompletionsRebuildTheMapOnceTheSecondStageIsOpen) {
    const struct {
        const char* name;
        bool secondStageOpen;
    } cases[] = {{"the second stage still locked", false}, {"the second stage open", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeMap({{{}, kSevenStages}});
        if (c.secondStageOpen) win(0, 0);
        manager()->resetAllFlag();
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        advanceSeconds(1.1);
        qx::NotificationCenter::getInstance()->postNotification(AdventureMapLayer::kChallengesCompletedEvent);
        EXPECT_EQ(AdventureMapLayer::instance() != map, c.secondStageOpen);
        advanceSeconds(0.5);
        if (!c.secondStageOpen) map->removeFromParentAndCleanup(true);
        advance();
    }
}

// The special chapter's gem-lock popup: BUY pays and opens the chapter, short of gems it asks for the store;
// NO and BUY take the popup down.
TEST_F(AdventureMapGatesTest, TheGemLockPopupBuysASpecialChapterOrAsksForTheStore) {
    writeMap({{{}, kSevenStages}});
    const struct {
        const char* name;
        int64_t gems;
        int tag;
        bool unlocked;
    } cases[] = {
        {"bought", 40, AdventureMapLayer::kGemLockBuyTag, true},
        {"short of gems", 20, AdventureMapLayer::kGemLockBuyTag, false},
        {"declined", 40, AdventureMapLayer::kGemLockNoTag, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::setIsMapChapterUnlockedByGems("adventure_space", false);
        qxtest::putWallet(kBalance, c.gems, kBlackDiamonds);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        advanceSeconds(1.1);
        const size_t bought = logCount("user unlocked adventure_space map chatper with 30 Gems");
        const size_t short_ = logCount("user doesnt have enough gems, opening gem store");
        map->dispChapterGemLockedPopup("adventure_space", 30);
        ModalLayer* popup = gemLockPopupOn(map);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getZOrder(), AdventureMapLayer::kGemLockPopupZOrder);
        qx::MenuItem* button = buttonOf(popup, c.tag);
        ASSERT_NE(button, nullptr);
        button->activate();
        advance();
        advance();
        EXPECT_EQ(gemLockPopupOn(map), nullptr);
        EXPECT_EQ(AppSettings::isMapChapterUnlockedByGems("adventure_space"), c.unlocked);
        EXPECT_EQ(g_rMyGems, c.unlocked ? c.gems - 30 : c.gems);
        EXPECT_EQ(logCount("user unlocked adventure_space map chatper with 30 Gems"), bought + (c.unlocked ? 1 : 0));
        EXPECT_EQ(logCount("user doesnt have enough gems, opening gem store"),
                  short_ + (c.tag == AdventureMapLayer::kGemLockBuyTag && c.gems < 30 ? 1 : 0));
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// A chapter bought with gems adds the dragon eggs of its find-item challenges only in the eggs' chapter, 7.
TEST_F(AdventureMapGatesTest, BuyingTheEggsChapterAddsItsEggs) {
    const struct {
        int chapter;
        size_t eggs;
    } cases[] = {{7, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapter);
        std::vector<adventuretest::ChapterSpec> chapters(8, {{}, kSevenStages});
        chapters[static_cast<size_t>(c.chapter)].stages[0] = "f";
        writeMap(chapters);
        // Its eggs are two of the set's.
        std::string definitions = adventuretest::mapDefinitions(kMap, chapters);
        for (const auto& egg : {std::make_pair("red", "01"), std::make_pair("blue", "02")}) {
            const std::string from = std::string("<string>") + egg.first + "</string>";
            definitions.replace(definitions.find(from), from.size(),
                                std::string("<string>dragonEggsCollectionItem") + egg.second + "</string>");
        }
        writeFile(AdventureModeChallengeCollection::definitionsFileForMap(kMap), definitions);
        manager()->loadProgressForCurrentMap(kMap);
        AppSettings::resetCollection(DragonEggsCollectionManager::kCollectionTag);
        AdventureMapLayer* map = openMap();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->completeChapterWithGems(c.chapter, 1));
        EXPECT_EQ(challengeAt(7 * c.chapter, 0)->getState(), kWon);
        Collection* eggs = Collections::getCollectionByTag(DragonEggsCollectionManager::kCollectionTag);
        ASSERT_NE(eggs, nullptr);
        EXPECT_EQ(eggs->getCollectedItemsArray().size(), c.eggs);
        // The rebuilt map's completion plays through (its tunes' fades with it).
        advanceSeconds(0.5 + AdventureMapLayer::kChapterCompleteTurnSeconds +
                       AdventureMapLayer::kChapterCompleteWaitSeconds + AdventureMapLayer::kChapterBannerSeconds + 1.0);
        scene = qx::Director::getInstance()->getRunningScene();
    }
}

}  // namespace
