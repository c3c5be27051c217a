// A challenge played in its machine or bonus game: the machine opened for it and told to go back to the map,
// the bar, the brief and the clock (which waits for the brief and for long features), the events turned
// into progress, the completion popup that pays the reward once (owed from the completion, even across a
// restart), the failed popup and its retry, the progress popup from the bar, the first-time experience in
// the machine, the bonus table, and a reload of the map that waits for the run. The world map's
// definitions are a small file the tests write into the writable folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "adventure/AdventureMapFirstExperienceLayer.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeBrief.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeCompletionPopup.h"
#include "adventure/AdventureModeChallengeFailedPopup.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeProgressBar.h"
#include "adventure/AdventureModeChallengeProgressPopup.h"
#include "adventure/AdventureTestMaps.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/common/Bonus.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/Plist.h"
#include "data/String.h"
#include "data/TimedEvent.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"
#include "renderer/TextureCache.h"
#include "stage/BaseStage.h"
#include "support/BackgroundWriterGate.h"
#include "support/GameTest.h"
#include "support/ScreenPictures.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"

namespace {

constexpr const char* kMap = AdventureModeChallengeManager::kDefaultMap;

// One challenge of the test map's only stage (stage 0, chapter 0), by position.
struct ChallengeSpec {
    const char* type;  // "eventCount", "bonusScore", "symbolCount"
    int target;        // spins to end, score to beat, symbols to collect
    int timeLimit;     // seconds; 0 for no clock
    const char* mark;
};

template <typename T>
size_t childrenOf(qx::Node* node) {
    size_t count = 0;
    for (qx::Node* child : node->getChildren()) count += dynamic_cast<T*>(child) ? 1 : 0;
    return count;
}

qx::LabelBMFont* labelIn(qx::Node* node) {
    if (!node) return nullptr;
    if (auto* label = dynamic_cast<qx::LabelBMFont*>(node)) return label;
    for (qx::Node* child : node->getChildren()) {
        if (qx::LabelBMFont* label = labelIn(child)) return label;
    }
    return nullptr;
}

class AdventureModeChallengeRunTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
        std::vector<std::string> paths = qx::FileUtils::getInstance()->getSearchPaths();
        paths.insert(paths.begin(), writablePath());
        qx::FileUtils::getInstance()->setSearchPaths(paths);
        qx::FileUtils::getInstance()->setPlaceholderMode(true);
        AppSettings::setDidEnterMachineOnChallengeMode(true);
        // The world map's package on the device: the clock's picture and font.
        viptest::installPackage("Images/Big/Stage/Adventure_world", Tools::getAssetsPathByStage(kMap));
    }

    void TearDown() override {
        manager()->stopActiveChallenge();
        manager()->clearActiveChallenge();
        manager()->loadProgressForCurrentMap(kMap);
        qxtest::GameTest::TearDown();
    }

    static AdventureModeChallengeManager* manager() { return AdventureModeChallengeManager::sharedManager(); }

    // The coins every challenge's owed reward credits.
    static double owedReward() {
        double coins = 0.0;
        for (const OwedPrizes::Prize& prize : OwedPrizes::owed()) {
            if (prize.id.rfind(AdventureModeChallengeManager::kOwedRewardPrefix, 0) == 0) coins += prize.credit.coins;
        }
        return coins;
    }
    // What the launch pays of the challenges: a reward an older version stored, then every challenge's owed
    // reward (the other prizes the run owes are not these tests' to count).
    static void payAtLaunch() {
        AdventureModeChallengeManager::moveOwedRewardOfAnOlderVersion();
        for (const OwedPrizes::Prize& prize : OwedPrizes::owed()) {
            if (prize.id.rfind(AdventureModeChallengeManager::kOwedRewardPrefix, 0) == 0) {
                OwedPrizes::pay(prize.id, "AdventureModeChallengeRunTest::payAtLaunch");
            }
        }
    }

    // The world map with one chapter of one stage holding the challenges, all on "retro"; made current.
    void writeMap(const std::vector<ChallengeSpec>& challenges) {
        auto text = [](const std::string& value) { return qx::String::create(value); };
        qx::Array* list = qx::Array::create();
        for (size_t i = 0; i < challenges.size(); ++i) {
            const ChallengeSpec& spec = challenges[i];
            qx::Dictionary* challenge = qx::Dictionary::create();
            challenge->setObject(text(spec.type), "challengeType");
            challenge->setObject(text("run/" + std::to_string(i)), "UUID");
            challenge->setObject(text("retro"), "themeTag");
            challenge->setObject(text(spec.mark), "mark");
            const std::string target = std::to_string(spec.target);
            challenge->setObject(text("SpinEndedChallengeEventType"), "eventType");
            challenge->setObject(text(target), "targetEventCount");
            challenge->setObject(text("BONUS_WHEEL"), "bonusGameTag");
            challenge->setObject(text(target), "scoreToBeat");
            challenge->setObject(text("NORMAL_SYMBOL2"), "symbol");
            challenge->setObject(text(target), "targetSymbolCount");
            challenge->setObject(text(spec.timeLimit > 0 ? "true" : "false"), "timeLimited");
            challenge->setObject(text(std::to_string(spec.timeLimit)), "timeLimitInSeconds");
            list->addObject(challenge);
        }
        qx::Dictionary* stage = qx::Dictionary::create();
        stage->setObject(text("0"), "stageIndex");
        stage->setObject(list, "challenges");
        qx::Array* stages = qx::Array::create();
        stages->addObject(stage);
        qx::Dictionary* chapter = qx::Dictionary::create();
        chapter->setObject(text("0"), "chapterIndex");
        chapter->setObject(text("CHAPTER 0"), "chapterTitle");
        chapter->setObject(stages, "stages");
        qx::Dictionary* root = qx::Dictionary::create();
        root->setObject(chapter, "chapter_0");
        writeFile(AdventureModeChallengeCollection::definitionsFileForMap(kMap), qx::Plist::toXml(root));
        std::remove(AdventureModeChallengeManager::progressFileForMap(kMap).c_str());
        manager()->loadProgressForCurrentMap(kMap);
        adventuretest::forgetEarnedRewards();
        ASSERT_EQ(manager()->getNumOfChallengesInStage(0), static_cast<int>(challenges.size()));
        for (size_t i = 0; i < challenges.size(); ++i) challenge(i)->unlock();
    }

    static AdventureModeChallenge* challenge(size_t position) {
        qx::Array* list = manager()->getChallengesForStage(0);
        return list && position < list->count() ? static_cast<AdventureModeChallenge*>(list->objectAtIndex(position))
                                                : nullptr;
    }

    // The challenge's machine is open (the fade played out) and its brief is up.
    BaseStage* openInMachine(size_t position) {
        EXPECT_TRUE(Tools::openChallenge(challenge(position)));
        advanceSeconds(0.5);
        BaseStage* machine = BaseStage::Instance();
        EXPECT_NE(machine, nullptr);
        return machine;
    }

    // The brief's go button, and the brief's way out (the bar shows a second after the machine is idle).
    void closeBrief(BaseStage* machine) {
        AdventureModeChallengeBrief* brief = firstChildOf<AdventureModeChallengeBrief>(machine);
        ASSERT_NE(brief, nullptr);
        brief->onButton();
        advanceSeconds(kCloseSeconds);
    }
    // Long enough for a card to close or the symbols to land.
    static constexpr double kCloseSeconds = 1.2;
    static constexpr double kFlightSeconds = 3.0;

    // The machine's end of a spin, as it posts it.
    static void endSpin() {
        qx::Dictionary* event = qx::Dictionary::create();
        event->setObject(qx::String::create("BASESTAGE_END_OF_SPIN_EVENT"), "notificationName");
        event->setObject(qx::Bool::create(false), "isWinningSpin");
        event->setObject(qx::Dictionary::create(), "symbolsCountDictionary");
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_END_OF_SPIN_EVENT", event);
    }

    static TimedEvent* clockOn(BaseStage* machine) {
        return machine ? dynamic_cast<TimedEvent*>(
                             machine->getChildByTag(AdventureModeChallengeManager::kChallengeTimerTag))
                       : nullptr;
    }

    static double reward(size_t position) { return manager()->calculateRewardForChallenge(challenge(position)); }

    // The app stops while the gate holds the background writer: the run, its screens and the map's flags lived
    // in memory only, and the files queued since the gate are lost. Then it launches again (the owed prizes
    // paid) and reads the map's file.
    void stopAndRelaunch(qxtest::BackgroundWriterGate& gate) {
        manager()->stopActiveChallenge();
        manager()->clearActiveChallenge();
        manager()->resetAllFlag();
        // The machine opened since SetUp runs on a scene of its own: the test's first one is gone.
        qx::Director::getInstance()->getRunningScene()->removeAllChildren();
        advance();
        gate.dropHeld();
        qxtest::relaunchAfterAStop();
        manager()->loadProgressForCurrentMap(kMap);
    }

    qx::Scene* scene = nullptr;
};

TEST_F(AdventureModeChallengeRunTest, TheBonusTableNamesNumbersAndIcons) {
    const struct {
        const char* name;
        int number;
    } names[] = {
        {"BONUS_WHEEL", 1},   {"BONUS_DIAMONDSCUTTER", 8},     {"BONUS_WISHING_WELL", 14}, {"BONUS_THEME_LADY_BUG", 16},
        {"KRONOS_FIRE", 23},  {"BONUS_HOME_WORLD_PORTAL", 28}, {"bonus_wheel", 0},         {"", 0},
        {"BONUS_UNKNOWN", 0},
    };
    for (const auto& c : names) {
        EXPECT_EQ(AdventureModeChallengeManager::getBonusTagForBonusName(c.name), c.number) << c.name;
    }
    const struct {
        int number;
        std::string icon;
    } icons[] = {
        {0, Tools::imageNameForName("Others/BonusSelectBoxes/BubblesBonusIcon")},
        {1, Tools::imageNameForName("Others/BonusSelectBoxes/SpinBonusIcon")},
        {7, Tools::imageNameByStageWithStage("ThemedBonusIcon_coinflow", kMap)},
        {8, ""},
        {16, Tools::imageNameByStageWithStage("ThemedBonusIcon_ladybug", kMap)},
        {23, ""},
        {25, Tools::imageNameForName("Others/BonusSelectBoxes/bubbles_cannon_icon")},
        {12, ""},
        {-1, ""},
    };
    for (const auto& c : icons) {
        EXPECT_EQ(AdventureModeChallengeManager::getBonusIconNameByBonus(c.number), c.icon) << c.number;
    }
}

// Five ended spins complete the challenge: the machine was opened for the map and held by the brief, the
// completion owes the reward, the popup's button pays it once and the machine returns to the map.
TEST_F(AdventureModeChallengeRunTest, AChallengeInItsMachineCompletesAndPaysOnceOnTheWayToTheMap) {
    writeMap({{"eventCount", 5, 0, "Bronze"}, {"eventCount", 5, 0, "Silver"}, {"eventCount", 5, 0, "Gold"}});
    BaseStage* machine = openInMachine(0);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->getThemeTag(), "retro");
    EXPECT_EQ(machine->getExitTo(), kMap);
    EXPECT_TRUE(manager()->isChallengeRunning());
    EXPECT_EQ(postCount("ADVENTURE_MODE_CHALLENGE_STARTED"), 1u);
    EXPECT_TRUE(logged("getPromoByPlacement - adventure_map_challenge_started"));
    AdventureModeChallengeProgressBar* bar = firstChildOf<AdventureModeChallengeProgressBar>(machine);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getZOrder(), 15);
    AdventureModeChallengeBrief* brief = firstChildOf<AdventureModeChallengeBrief>(machine);
    ASSERT_NE(brief, nullptr);
    EXPECT_EQ(brief->getZOrder(), 27);
    EXPECT_EQ(machine->getWaitCount(), 1) << "the brief holds the machine";
    EXPECT_EQ(clockOn(machine), nullptr) << "no clock for an untimed challenge";

    closeBrief(machine);
    EXPECT_EQ(firstChildOf<AdventureModeChallengeBrief>(machine), nullptr);
    EXPECT_EQ(machine->getWaitCount(), 0);
    EXPECT_TRUE(machine->areButtonsEnabled());

    const double balance = g_rMyBalance;
    const double owed = reward(0);
    ASSERT_GT(owed, 0.0);
    for (int spin = 1; spin <= 4; ++spin) endSpin();
    EXPECT_EQ(postCount("ADVENTURE_MODE_CHALLENGE_UPDATED"), 4u);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80.f);
    EXPECT_EQ(firstChildOf<AdventureModeChallengeCompletionPopup>(machine), nullptr);
    endSpin();
    EXPECT_EQ(challenge(0)->getState(), AdventureModeChallengeStateCompleted);
    EXPECT_FALSE(manager()->isChallengeRunning());
    EXPECT_EQ(postCount("ADVENTURE_MODE_CHALLENGE_ENDED"), 1u);
    EXPECT_EQ(challenge(1)->getState(), AdventureModeChallengeStateUnlocked) << "the completion rules ran";
    EXPECT_DOUBLE_EQ(owedReward(), owed) << "owed in the spin's end";
    // The card is built the frame after its pictures are decoded, never in the spin's end.
    EXPECT_EQ(firstChildOf<AdventureModeChallengeCompletionPopup>(machine), nullptr);
    advance();
    AdventureModeChallengeCompletionPopup* popup = firstChildOf<AdventureModeChallengeCompletionPopup>(machine);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(qxtest::undeclaredPictures(popup, AdventureModeChallengeCompletionPopup::pictures(challenge(0), kMap)),
              std::vector<std::string>());
    EXPECT_EQ(popup->getZOrder(), 100);
    EXPECT_EQ(popup->getOptions(), AdventureModeChallengeCompletionPopup::kOptionsDefault);
    EXPECT_FALSE(popup->isScoreResultShown());
    EXPECT_DOUBLE_EQ(owedReward(), owed) << "owed from the completion";
    const std::vector<OwedPrizes::Prize> prizes = OwedPrizes::owed();
    EXPECT_TRUE(std::any_of(prizes.begin(), prizes.end(), [](const OwedPrizes::Prize& prize) {
        return prize.source == "adventure challenge run/0";
    }));
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "not paid before the button";
    endSpin();
    EXPECT_EQ(postCount("ADVENTURE_MODE_CHALLENGE_UPDATED"), 5u) << "the run no longer observes the machine";

    {
        qx::RefPtr<AdventureModeChallengeCompletionPopup> keep(popup);
        popup->onGoToMap();
        popup->onGoToMap();
    }
    advanceSeconds(kCloseSeconds);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + owed);
    qxtest::expectWalletStored();
    EXPECT_DOUBLE_EQ(owedReward(), 0.0);
    payAtLaunch();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + owed) << "a launch after the button pays nothing";

    advanceSeconds(12.0);
    EXPECT_NE(AdventureMapLayer::instance(), nullptr) << "the machine went back to the map";
    EXPECT_EQ(BaseStage::Instance(), nullptr);
    EXPECT_EQ(manager()->getCurrentActiveMap(), kMap);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + owed);
}

// A 300-second clock: it waits for the brief, stays still through a bonus game, and a run-out fails the
// challenge with its progress gone.
TEST_F(AdventureModeChallengeRunTest, TheClockWaitsForTheBriefAndForABonusAndThenFails) {
    writeMap({{"eventCount", 50, 300, "Bronze"}});
    BaseStage* machine = openInMachine(0);
    ASSERT_NE(machine, nullptr);
    TimedEvent* clock = clockOn(machine);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->getZOrder(), 20);
    qx::LabelBMFont* label = labelIn(clock);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "00:05:00");
    advanceSeconds(30.0);
    EXPECT_FLOAT_EQ(clock->getRemainingDuration(), 300.f) << "the clock waits for the brief";

    closeBrief(machine);
    endSpin();
    for (int step = 0; step < 600 && clock->getRemainingDuration() > 120.f; ++step) advanceSeconds(0.5);
    EXPECT_EQ(label->getString(), "00:02:00");
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_BONUS_START");
    advanceSeconds(600.0);
    EXPECT_EQ(label->getString(), "00:02:00") << "a bonus game does not use the challenge's time";
    EXPECT_NEAR(clock->getRemainingDuration(), 120.f, 0.01f);
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_BONUS_END");
    advanceSeconds(60.1);
    EXPECT_EQ(label->getString(), "00:01:00");
    EXPECT_EQ(firstChildOf<AdventureModeChallengeFailedPopup>(machine), nullptr);

    // The failed card's pictures are decoded in the clock's last seconds: the card decodes none in its frame.
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    advanceSeconds(58.0);
    cache->removeUnusedTextures();
    const uint64_t decodes = cache->decodesInPlace();
    for (int frame = 0; frame < 240 && !firstChildOf<AdventureModeChallengeFailedPopup>(machine); ++frame) {
        cache->waitForAsyncLoads();  // the workers finish between frames on the host
        advance();
    }
    AdventureModeChallengeFailedPopup* failed = firstChildOf<AdventureModeChallengeFailedPopup>(machine);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    EXPECT_EQ(qxtest::undeclaredPictures(failed, AdventureModeChallengeFailedPopup::pictures(challenge(0))),
              std::vector<std::string>());
    advanceSeconds(1.0);
    EXPECT_EQ(failed->getZOrder(), 100);
    EXPECT_EQ(clockOn(machine), nullptr);
    EXPECT_FALSE(manager()->isChallengeRunning());
    EXPECT_EQ(challenge(0)->getState(), AdventureModeChallengeStateInProgress);
    EXPECT_FLOAT_EQ(challenge(0)->getProgressPercentage(), 0.f) << "the spin made before counts no more";
    EXPECT_EQ(machine->getWaitCount(), 1);

    // Retry: the machine is handed back and the challenge starts again with a full clock behind a new brief.
    failed->onRestartChallenge();
    advanceSeconds(kCloseSeconds);
    EXPECT_TRUE(manager()->isChallengeRunning());
    ASSERT_NE(clockOn(machine), nullptr);
    EXPECT_FLOAT_EQ(clockOn(machine)->getRemainingDuration(), 300.f);
    EXPECT_NE(firstChildOf<AdventureModeChallengeBrief>(machine), nullptr);
    EXPECT_EQ(childrenOf<AdventureModeChallengeProgressBar>(machine), 1u) << "one bar for the new run";
    EXPECT_EQ(machine->getWaitCount(), 1) << "the brief's hold only";
    EXPECT_DOUBLE_EQ(owedReward(), 0.0);
}

TEST_F(AdventureModeChallengeRunTest, TheBarOpensOneProgressPopupUntilTheMachineIsHandedBack) {
    writeMap({{"eventCount", 5, 0, "Bronze"}});
    BaseStage* machine = openInMachine(0);
    ASSERT_NE(machine, nullptr);
    closeBrief(machine);
    AdventureModeChallengeProgressBar* bar = firstChildOf<AdventureModeChallengeProgressBar>(machine);
    ASSERT_NE(bar, nullptr);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->removeUnusedTextures();
    const uint64_t decodes = cache->decodesInPlace();
    bar->onButton();
    bar->onButton();
    // The card is built the frame after its pictures, the map's stage among them, are decoded on the workers.
    EXPECT_EQ(firstChildOf<AdventureModeChallengeProgressPopup>(machine), nullptr);
    advance();
    EXPECT_EQ(childrenOf<AdventureModeChallengeProgressPopup>(machine), 1u);
    AdventureModeChallengeProgressPopup* popup = firstChildOf<AdventureModeChallengeProgressPopup>(machine);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    EXPECT_EQ(qxtest::undeclaredPictures(
                  popup, AdventureModeChallengeProgressPopup::pictures(
                             challenge(0), AdventureModeChallengeProgressPopup::kOptionsInMachine, kMap)),
              std::vector<std::string>());
    EXPECT_EQ(popup->getZOrder(), 22);
    EXPECT_EQ(popup->getOptions(), 1) << "opened inside the machine";
    EXPECT_EQ(bar->getTag(), AdventureModeChallengeManager::kProgressBarWithPopupTag);
    EXPECT_EQ(machine->getWaitCount(), 1);
    EXPECT_TRUE(logged("CHALLENGE_PROGRESS_PRESS"));

    popup->onPlay();
    advanceSeconds(kCloseSeconds);
    EXPECT_EQ(firstChildOf<AdventureModeChallengeProgressPopup>(machine), nullptr);
    EXPECT_EQ(machine->getWaitCount(), 0) << "resume hands the machine back";
    EXPECT_FALSE(manager()->getProgressPopUpShown());

    // The machine's buttons say whether the bar may open the popup.
    machine->setBtnEnabled(false);
    EXPECT_TRUE(manager()->getProgressPopUpShown());
    EXPECT_FALSE(bar->getEnabledState());
    bar->onButton();
    EXPECT_EQ(firstChildOf<AdventureModeChallengeProgressPopup>(machine), nullptr);
    machine->setBtnEnabled(true);
    EXPECT_TRUE(logged("AdventureModeChallengeManager::onSetBtnEnabled - state: true"));
    bar->onButton();
    advance();
    EXPECT_EQ(childrenOf<AdventureModeChallengeProgressPopup>(machine), 1u);

    // Spinning hides the bar at once; idle shows it a second later.
    machine->setBtnStates(false);
    EXPECT_FALSE(bar->getVisibleState());
    machine->setBtnStates(true);
    advanceSeconds(0.9);
    EXPECT_FALSE(bar->getVisibleState());
    advanceSeconds(0.2);
    EXPECT_TRUE(bar->getVisibleState());

    // Left with the card open (its resume target is the machine): the machine still goes with its screen.
    machine->exit();
    advanceSeconds(2.0);
    EXPECT_NE(AdventureMapLayer::instance(), nullptr);
    EXPECT_EQ(BaseStage::Instance(), nullptr);
    EXPECT_FALSE(manager()->isChallengeRunning());
}

// The bar's tap asks for the card; a run that ends before the card's pictures are in builds no card for it and
// hands the machine back.
TEST_F(AdventureModeChallengeRunTest, ACardAskedForAsTheRunEndsIsNotBuilt) {
    writeMap({{"eventCount", 5, 0, "Bronze"}});
    BaseStage* machine = openInMachine(0);
    ASSERT_NE(machine, nullptr);
    closeBrief(machine);
    const int waits = machine->getWaitCount();
    AdventureModeChallengeProgressBar* bar = firstChildOf<AdventureModeChallengeProgressBar>(machine);
    ASSERT_NE(bar, nullptr);
    bar->onButton();
    EXPECT_EQ(machine->getWaitCount(), waits + 1);
    manager()->stopActiveChallenge();
    advance();
    EXPECT_EQ(firstChildOf<AdventureModeChallengeProgressPopup>(machine), nullptr);
    EXPECT_EQ(machine->getWaitCount(), waits);
    EXPECT_FALSE(manager()->getProgressPopUpShown());
}

// The tutorial in the machine: once per installation, on the world map, not after the bar opened the popup,
// and not once the first challenge was engaged.
TEST_F(AdventureModeChallengeRunTest, TheFirstExperienceInTheMachineShowsOnceWhereItBelongs) {
    const struct {
        const char* name;
        bool seen;
        bool popupFromBar;
        bool shows;
    } cases[] = {
        {"first time", false, false, true},
        {"already seen", true, false, false},
        {"the bar opened the popup", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeMap({{"eventCount", 50, 0, "Bronze"}});
        AppSettings::setDidEnterMachineOnChallengeMode(c.seen);
        BaseStage* machine = openInMachine(0);
        ASSERT_NE(machine, nullptr);
        closeBrief(machine);
        if (c.popupFromBar) firstChildOf<AdventureModeChallengeProgressBar>(machine)->onButton();
        const int waits = machine->getWaitCount();
        manager()->handleEventCompletionCallBlock();
        AdventureMapFirstExperienceLayer* tutorial = firstChildOf<AdventureMapFirstExperienceLayer>(machine);
        EXPECT_EQ(tutorial != nullptr, c.shows);
        EXPECT_EQ(AppSettings::getDidEnterMachineOnChallengeMode(), c.seen || c.shows);
        if (tutorial) {
            EXPECT_EQ(tutorial->getZOrder(), 29);
            EXPECT_EQ(tutorial->getStep(), AdventureMapFirstExperienceLayer::kMachineStep);
            EXPECT_EQ(machine->getWaitCount(), waits + 1);
            manager()->handleEventCompletionCallBlock();
            EXPECT_EQ(childrenOf<AdventureMapFirstExperienceLayer>(machine), 1u) << "once per installation";
            advanceSeconds(0.5);  // the tutorial's screen comes after its delay
            tutorial->onProgressBarPressed();
            EXPECT_EQ(firstChildOf<AdventureMapFirstExperienceLayer>(machine), nullptr);
            advance();
            EXPECT_EQ(childrenOf<AdventureModeChallengeProgressPopup>(machine), 1u);
            EXPECT_EQ(machine->getWaitCount(), waits + 1) << "the tutorial's hold became the popup's";
        } else {
            EXPECT_EQ(machine->getWaitCount(), waits);
        }
        manager()->stopActiveChallenge();
    }
}

// A bonus-score challenge plays in its bonus game: no bar, the win decides, and both popups sit on the game.
TEST_F(AdventureModeChallengeRunTest, ABonusScoreChallengeIsDecidedByTheBonusWin) {
    const struct {
        const char* name;
        double win;
        bool completes;
    } cases[] = {{"above the score", 25.0, true}, {"at the score", 20.0, true}, {"below the score", 10.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeMap({{"bonusScore", 20, 0, "Gold"}});
        const double balance = g_rMyBalance;
        const double owed = reward(0);
        ASSERT_TRUE(Tools::openChallenge(challenge(0)));
        EXPECT_TRUE(logged("Generate Bonus BONUS_WHEEL"));
        advanceSeconds(0.5);
        Bonus* bonus = firstChildOf<Bonus>(qx::Director::getInstance()->getRunningScene());
        ASSERT_NE(bonus, nullptr) << "the bonus game replaced the screen";
        EXPECT_TRUE(manager()->isChallengeRunning());
        bonus->onClose(c.win);
        EXPECT_FALSE(manager()->isChallengeRunning());
        advance();
        if (c.completes) {
            AdventureModeChallengeCompletionPopup* popup = firstChildOf<AdventureModeChallengeCompletionPopup>(bonus);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->getZOrder(), 2000);
            EXPECT_EQ(popup->getOptions(), AdventureModeChallengeCompletionPopup::kOptionsGold);
            EXPECT_TRUE(popup->isScoreResultShown());
            {
                qx::RefPtr<AdventureModeChallengeCompletionPopup> keep(popup);
                popup->onGoToMap();
                popup->onGoToMap();
            }
            advanceSeconds(kCloseSeconds);
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + owed);
        } else {
            AdventureModeChallengeFailedPopup* failed = firstChildOf<AdventureModeChallengeFailedPopup>(bonus);
            ASSERT_NE(failed, nullptr);
            EXPECT_EQ(failed->getZOrder(), 2000);
            EXPECT_EQ(challenge(0)->getState(), AdventureModeChallengeStateFailed);
            failed->onGoToMap();
            advanceSeconds(kCloseSeconds);
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
        }
        // The map comes after the reward's flight; its entry plays the completed chapter's banner, whose reward
        // is credited 12.5 s in.
        advanceSeconds(20.0);
        EXPECT_NE(AdventureMapLayer::instance(), nullptr) << "the map replaced the bonus game";
        EXPECT_EQ(firstChildOf<Bonus>(qx::Director::getInstance()->getRunningScene()), nullptr);
        EXPECT_DOUBLE_EQ(owedReward(), 0.0);
    }
}

// A reward owed by a completion whose popup was never left is paid once at the next launch; a stored text
// that is no amount pays nothing and is cleared.
TEST_F(AdventureModeChallengeRunTest, AnOwedRewardIsPaidOnceAtTheNextLaunch) {
    const struct {
        const char* name;
        const char* stored;
        double paid;
    } cases[] = {
        {"owed", "1500.000000", 1500.0}, {"nothing", "", 0.0},       {"not a number", "lots", 0.0},
        {"negative", "-5", 0.0},         {"not finite", "inf", 0.0}, {"trailing text", "12coins", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qx::KeyValueStore::getInstance()->setStringForKey(AdventureModeChallengeManager::kOlderOwedAmountKey, c.stored);
        const double balance = g_rMyBalance;
        payAtLaunch();
        payAtLaunch();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.paid);
        qxtest::expectWalletStored();
        EXPECT_EQ(
            qx::KeyValueStore::getInstance()->getStringForKey(AdventureModeChallengeManager::kOlderOwedAmountKey, "x"),
            "");
    }

    // The run's way: completed in the machine, the app stopped before the popup's button.
    writeMap({{"eventCount", 1, 0, "Bronze"}});
    BaseStage* machine = openInMachine(0);
    ASSERT_NE(machine, nullptr);
    closeBrief(machine);
    const double balance = g_rMyBalance;
    const double owed = reward(0);
    endSpin();
    advance();
    ASSERT_NE(firstChildOf<AdventureModeChallengeCompletionPopup>(machine), nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    qxtest::loadWalletAsTheLaunch();
    payAtLaunch();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + owed);
    payAtLaunch();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + owed);
}

// A reward an older version left in its own record is paid by the first launch after the update, once, and
// the old record is gone from the store that launch wrote.
TEST_F(AdventureModeChallengeRunTest, ARewardAnOlderVersionOwedIsPaidOnceAfterTheLaunch) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setStringForKey(AdventureModeChallengeManager::kOlderOwedAmountKey, "2500.000000");
    store->setStringForKey(AdventureModeChallengeManager::kOlderOwedChallengeKey, "old/3");
    store->flush();
    const double balance = g_rMyBalance;
    qxtest::relaunchAfterAStop();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 2500.0);
    EXPECT_TRUE(OwedPrizes::owed().empty());
    store = qx::KeyValueStore::getInstance();
    EXPECT_EQ(store->getStringForKey(AdventureModeChallengeManager::kOlderOwedAmountKey, "x"), "");
    EXPECT_EQ(store->getStringForKey(AdventureModeChallengeManager::kOlderOwedChallengeKey, "x"), "");
    qxtest::relaunchAfterAStop();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 2500.0) << "paid once";
    qxtest::expectWalletStored();
}

// The completion's rewards are committed to the store before its progress reaches the map's file (the
// background writer's): an app stopped between the two pays the challenge's and the chapter's rewards once at
// the next launch, and the challenge, open again in the file, is won again for nothing, in its popup, on the
// map's banner and at the launch after.
TEST_F(AdventureModeChallengeRunTest, ARewardStoppedBeforeTheMapsFileIsNotPaidAgainWhenTheChallengeIsReplayed) {
    // The map's one challenge completes its only chapter.
    writeMap({{"eventCount", 1, 0, "Bronze"}});
    const double balance = g_rMyBalance;
    const double challengeReward = reward(0);
    const double chapterReward = manager()->calculateRewardForChapter(0);
    ASSERT_GT(challengeReward, 0.0);
    ASSERT_GT(chapterReward, 0.0);
    qx::SyncCounters::setGameThread();
    BaseStage* machine = openInMachine(0);
    ASSERT_NE(machine, nullptr);
    closeBrief(machine);
    {
        qxtest::BackgroundWriterGate gate;
        endSpin();
        advance();
        ASSERT_NE(firstChildOf<AdventureModeChallengeCompletionPopup>(machine), nullptr);
        stopAndRelaunch(gate);
    }
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + challengeReward + chapterReward);
    ASSERT_NE(challenge(0)->getState(), AdventureModeChallengeStateCompleted) << "the file lost the completion";

    machine = openInMachine(0);
    ASSERT_NE(machine, nullptr);
    closeBrief(machine);
    endSpin();
    advance();
    AdventureModeChallengeCompletionPopup* popup = firstChildOf<AdventureModeChallengeCompletionPopup>(machine);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(challenge(0)->getState(), AdventureModeChallengeStateCompleted);
    EXPECT_FALSE(OwedPrizes::isOwed(manager()->challengePrizeId(challenge(0)))) << "the challenge owes nothing again";
    EXPECT_FALSE(OwedPrizes::isOwed(manager()->chapterPrizeId(0))) << "the chapter owes nothing again";
    popup->onGoToMap();
    advanceSeconds(kCloseSeconds + kFlightSeconds);
    // The map's entry plays the chapter's banner again.
    advanceSeconds(20.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + challengeReward + chapterReward) << "nothing paid again";
    EXPECT_TRUE(OwedPrizes::owed().empty());
    qxtest::relaunchAfterAStop();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + challengeReward + chapterReward);
    qxtest::expectWalletStored();
}

// A skip bought with gems pays the challenge's reward in the store before the map's file has the challenge
// completed: after a stop between the two the challenge is open again, and skipping it again charges nothing
// and pays nothing.
TEST_F(AdventureModeChallengeRunTest, ASkipStoppedBeforeTheMapsFileIsNeitherChargedNorPaidAgain) {
    writeMap({{"eventCount", 5, 0, "Bronze"}, {"eventCount", 5, 0, "Silver"}});
    qxtest::putWallet(kBalance, 50, kBlackDiamonds);
    const double owed = reward(0);
    ASSERT_GT(owed, 0.0);
    auto skip = [this] {
        AdventureModeChallengeProgressPopup* card = AdventureModeChallengeProgressPopup::showAsChildOfNode(
            scene, challenge(0), AdventureModeChallengeProgressPopup::kOptionsOnMap, qx::Vec2(300.f, 200.f), kMap);
        ASSERT_NE(card, nullptr);
        advanceSeconds(AdventureModeChallengeProgressPopup::kPopSeconds + 0.1);
        card->onSkip();
        advanceSeconds(AdventureModeChallengeProgressPopup::kPopSeconds + 0.1);
    };
    qx::SyncCounters::setGameThread();
    int64_t gems = 0;
    {
        qxtest::BackgroundWriterGate gate;
        skip();
        gems = g_rMyGems;
        ASSERT_LT(gems, 50) << "the skip is charged";
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + owed);
        stopAndRelaunch(gate);
    }
    ASSERT_NE(challenge(0)->getState(), AdventureModeChallengeStateCompleted) << "the file lost the skip";
    skip();
    EXPECT_EQ(challenge(0)->getState(), AdventureModeChallengeStateCompleted);
    EXPECT_EQ(g_rMyGems, gems) << "charged once";
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + owed) << "paid once";
    qxtest::relaunchAfterAStop();
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + owed);
    qxtest::expectWalletStored();
}

// A reload of the map asked for while the challenge runs (a server sync) waits for the run's end; the popup
// then still pays the challenge it shows.
TEST_F(AdventureModeChallengeRunTest, AReloadOfTheMapWaitsForTheRunToEnd) {
    const struct {
        const char* name;
        bool completes;
    } cases[] = {{"completed", true}, {"machine left", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeMap({{"eventCount", 2, 0, "Bronze"}, {"eventCount", 2, 0, "Silver"}});
        BaseStage* machine = openInMachine(0);
        ASSERT_NE(machine, nullptr);
        closeBrief(machine);
        AdventureModeChallengeCollection* before = manager()->getCollection();
        manager()->loadProgressForCurrentMap(kMap);
        EXPECT_TRUE(manager()->hasDeferredReload());
        EXPECT_EQ(manager()->getCollection(), before) << "the bar and popups hold this collection's challenge";
        endSpin();
        EXPECT_TRUE(manager()->hasDeferredReload());
        const double balance = g_rMyBalance;
        const double owed = reward(0);
        if (c.completes) {
            endSpin();
        } else {
            qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_EXITED_MACHINE");
        }
        EXPECT_FALSE(manager()->isChallengeRunning());
        EXPECT_FALSE(manager()->hasDeferredReload()) << "the reload ran when the run ended";
        EXPECT_NE(manager()->getCollection(), before);
        ASSERT_NE(manager()->getActiveChallenge(), nullptr);
        EXPECT_EQ(manager()->getActiveChallenge()->getUUID(), "run/0");
        EXPECT_EQ(challenge(0)->getState(),
                  c.completes ? AdventureModeChallengeStateCompleted : AdventureModeChallengeStateInProgress)
            << "the reloaded map read what the run saved";
        if (c.completes) {
            advance();
            AdventureModeChallengeCompletionPopup* popup = firstChildOf<AdventureModeChallengeCompletionPopup>(machine);
            ASSERT_NE(popup, nullptr);
            popup->onGoToMap();
            advanceSeconds(kCloseSeconds);
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + owed);
        }
        advanceSeconds(12.0);
    }
}

// A symbol-count challenge: each spin's symbols fly to the bar's medal (with their sound) and the bar counts
// them when they land; the first landing on the world map starts the tutorial.
TEST_F(AdventureModeChallengeRunTest, CountedSymbolsFlyToTheBarAndTheirLandingCounts) {
    writeMap({{"symbolCount", 4, 0, "Bronze"}});
    AppSettings::setDidEnterMachineOnChallengeMode(false);
    BaseStage* machine = openInMachine(0);
    ASSERT_NE(machine, nullptr);
    closeBrief(machine);
    AdventureModeChallengeProgressBar* bar = firstChildOf<AdventureModeChallengeProgressBar>(machine);
    ASSERT_NE(bar, nullptr);
    auto goOut = [this] {
        size_t count = 0;
        const std::string name = "adventure_map_particles-symbols-go-out.mp3";
        for (const qx::AudioEvent& event : audioRecord()) {
            count += event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path.size() >= name.size() &&
                     event.path.compare(event.path.size() - name.size(), name.size(), name) == 0;
        }
        return count;
    };
    auto spinWithSymbols = [](int count) {
        qx::Array* positions = qx::Array::create();
        for (int i = 0; i < count; ++i) {
            qx::Dictionary* position = qx::Dictionary::create();
            position->setObject(qx::String::createWithFormat("%f", 100.0 * i), "x_pos");
            position->setObject(qx::String::create("200.000000"), "y_pos");
            positions->addObject(position);
        }
        qx::Dictionary* symbols = qx::Dictionary::create();
        symbols->setObject(positions, "1");
        qx::Dictionary* event = qx::Dictionary::create();
        event->setObject(qx::String::create("BASESTAGE_END_OF_SPIN_EVENT"), "notificationName");
        event->setObject(qx::Bool::create(true), "isWinningSpin");
        event->setObject(symbols, "symbolsCountDictionary");
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_END_OF_SPIN_EVENT", event);
    };
    const size_t sounds = goOut();
    spinWithSymbols(2);
    advanceSeconds(kFlightSeconds);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.f);
    EXPECT_GT(goOut(), sounds) << "the symbols' sound as they leave";
    EXPECT_NE(firstChildOf<AdventureMapFirstExperienceLayer>(machine), nullptr) << "the first landing on the world map";
    EXPECT_TRUE(AppSettings::getDidEnterMachineOnChallengeMode());
    firstChildOf<AdventureMapFirstExperienceLayer>(machine)->onProgressBarPressed();
    advance();
    ASSERT_NE(firstChildOf<AdventureModeChallengeProgressPopup>(machine), nullptr);
    firstChildOf<AdventureModeChallengeProgressPopup>(machine)->onPlay();
    advanceSeconds(kCloseSeconds);
    spinWithSymbols(2);
    advanceSeconds(kFlightSeconds);
    EXPECT_EQ(challenge(0)->getState(), AdventureModeChallengeStateCompleted);
    EXPECT_NE(firstChildOf<AdventureModeChallengeCompletionPopup>(machine), nullptr);
    EXPECT_EQ(firstChildOf<AdventureMapFirstExperienceLayer>(machine), nullptr) << "once per installation";
}

// The machine the player came from leaves the screen behind the challenge's machine: the run goes on until
// its own machine is left.
TEST_F(AdventureModeChallengeRunTest, OnlyTheRunsOwnMachineLeavingEndsTheRun) {
    writeMap({{"eventCount", 5, 0, "Bronze"}, {"eventCount", 5, 0, "Silver"}});
    BaseStage* first = openInMachine(0);
    ASSERT_NE(first, nullptr);
    manager()->stopActiveChallenge();
    BaseStage* second = openInMachine(1);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_TRUE(manager()->isChallengeRunning()) << "the first machine's exit is not the run's";
    EXPECT_NE(firstChildOf<AdventureModeChallengeProgressBar>(second), nullptr);
    EXPECT_EQ(postCount("ADVENTURE_MODE_CHALLENGE_ENDED"), 1u);
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_EXITED_MACHINE", second);
    EXPECT_FALSE(manager()->isChallengeRunning());
    EXPECT_EQ(postCount("ADVENTURE_MODE_CHALLENGE_ENDED"), 2u);
}

// The map's stage opens its current challenge; the Easter map and the other maps come back by their tags.
TEST_F(AdventureModeChallengeRunTest, TheMapsStageOpensItsCurrentChallenge) {
    writeMap({{"eventCount", 5, 0, "Bronze"}, {"eventCount", 5, 0, "Silver"}});
    g_isInChallenge = false;
    AdventureMapStage* stage = AdventureMapStage::createWithMapTag(kMap);
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(g_isInChallenge);
    stage->setStageNumber(1);
    EXPECT_EQ(stage->getStageNumber(), 1);
    EXPECT_FALSE(stage->isLocked());
    EXPECT_FALSE(stage->isComplete());
    EXPECT_EQ(stage->getCurrentChallengeThemeTag(), "retro");
    stage->startCurrentChallenge();
    EXPECT_TRUE(manager()->isChallengeRunning());
    EXPECT_EQ(manager()->getActiveChallenge(), challenge(0));
    advanceSeconds(0.5);
    ASSERT_NE(BaseStage::Instance(), nullptr);
    EXPECT_EQ(BaseStage::Instance()->getThemeTag(), "retro");
}

}  // namespace
