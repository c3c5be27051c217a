// The free-spin symbol counters of the cascading machines: which themes and symbols count, the prizes by
// the bet and their growth while nothing interrupts, a symbol counted once per spin unless it vanished, the
// sparks and their sounds, a completion paid once on Collect into the machine's currency, the end of every
// firing called exactly once, and nothing left to fire once the host has let the side experience go.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/ProgressTimer.h"
#include "platform/AudioEngine.h"
#include "side_experiences/SymbolCollectionSideExperience.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"

namespace {

// The cascading host as the machine opens it, with the window of a spin set by the test.
class PlayedHost : public CascadingSymbolStageWithSideExperienceEntryPoints {
public:
    static PlayedHost* create() { return qx::createWith(new (std::nothrow) PlayedHost()); }

    using BaseStage::m_bFreeSpinMode;
    using BaseStage::m_pReelSymbols;

    // No level-up popup comes between the cases' spins.
    void addToSumTotalBetForLevelProgress(double) override {}
    void onAllCascadeEnd() override {
        ++spinEnds;
        CascadingSymbolStageWithSideExperienceEntryPoints::onAllCascadeEnd();
    }

    // The 15 types on their cells, top row first (grid index order).
    void setWindow(const std::vector<int>& types) {
        for (int g = 0; g < 15; ++g) addSymbolAt(2 - g / 5, m_pReelSymbols[g % 5], g % 5 + 1, types[g]);
    }

    int spinEnds = 0;
};

// The same host with no side experience of its own: each case registers the one it drives, with a
// completion operation that counts the calls.
class ProbeHost : public PlayedHost {
public:
    static ProbeHost* create() { return qx::createWith(new (std::nothrow) ProbeHost()); }

    void registerSideExperiences() override {}
    void onCollectionEnded() { ++ends; }

    int ends = 0;
};

// A window with `count` symbols of the type from the top left on, the rest of type 9 (never collected on
// these machines).
std::vector<int> windowWith(int type, int count) {
    std::vector<int> types(15, 9);
    for (int g = 0; g < count && g < 15; ++g) types[g] = type;
    return types;
}

class SymbolCollectionSideExperienceTest : public stagetest::StageFixture {
protected:
    ProbeHost* openHost(const char* tag) {
        ProbeHost* stage = openAs<ProbeHost>(tag);
        if (!stage) return nullptr;
        qxtest::putWallet(1e9, 0, 0);
        collection = SymbolCollectionSideExperience::create();
        if (!collection) return nullptr;
        collection->registerSideExperience(stage, callfunc_selector(ProbeHost::onCollectionEnded));
        return stage;
    }

    void startFreeSpins(ProbeHost* stage) {
        stage->m_bFreeSpinMode = true;
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_FREE_SPINS_START_START_EVENT", stage);
    }

    // A firing at the point on the window, run until the host has been called back (at most 15 s).
    bool fireOn(ProbeHost* stage, const std::vector<int>& window,
                SIDE_EXPERIENCE_ENTRY_POINTS point = ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED) {
        stage->setWindow(window);
        const int before = stage->ends;
        collection->fireExperience(point);
        return runUntil([stage, before] { return stage->ends > before; }, 60 * 15);
    }

    void newSpin() { qx::NotificationCenter::getInstance()->postNotification("CASCADING_PROCESS_SPIN_END_EVENT"); }

    size_t playedCount(const std::string& name) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path.find(name) != std::string::npos) ++count;
        }
        return count;
    }

    std::vector<std::string> completionReports() const {
        std::vector<std::string> reports;
        for (const std::string& line : logLines()) {
            if (line.find("AnalyticX::reportQXEvent - parameters:") != std::string::npos &&
                line.find("itemscollectedinfoasstring") != std::string::npos)
                reports.push_back(line);
        }
        return reports;
    }

    // Brings item 4 (type 3 on "mushroom_story") to `count` over spins of up to 14 symbols.
    void fillItem4To(ProbeHost* stage, int count) {
        while (collection->getCount(COLLECTED_ITEM_4) < count) {
            newSpin();
            const int missing = count - collection->getCount(COLLECTED_ITEM_4);
            ASSERT_TRUE(fireOn(stage, windowWith(3, std::min(missing, 14))));
        }
    }

    // Item 4 completes in a firing that waits for Collect; whether its win screen opened.
    bool completeItem4(ProbeHost* stage) {
        fillItem4To(stage, 28);
        newSpin();
        stage->setWindow(windowWith(3, 2));
        collection->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
        return runUntil([this] { return collection->getWinScreen() != nullptr; });
    }

    SymbolCollectionSideExperience* collection = nullptr;
};

TEST_F(SymbolCollectionSideExperienceTest, ThemesCollectedKindsAndTheItemTable) {
    for (const char* tag : {"elemental", "mushroom_story", "tiger_blizzard_2"}) {
        EXPECT_TRUE(SymbolCollectionSideExperience::doesSideExperienceAppearsOnTheme(tag)) << tag;
    }
    for (const char* tag : {"", "Elemental", "atlantis", "cavemen", "tesla_coil", "mushroom_story "}) {
        EXPECT_FALSE(SymbolCollectionSideExperience::doesSideExperienceAppearsOnTheme(tag)) << tag;
    }
    EXPECT_EQ(SymbolCollectionSideExperience::getTriggeringSymbolsTypeForStage("elemental"),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(SymbolCollectionSideExperience::getTriggeringSymbolsTypeForStage("tiger_blizzard_2"),
              (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(SymbolCollectionSideExperience::getTriggeringSymbolsTypeForStage("atlantis").empty());

    struct Case {
        const char* tag;
        int type;
        int item;
    };
    const Case cases[] = {
        {"mushroom_story", 0, 0}, {"mushroom_story", 3, 3}, {"mushroom_story", 4, -1}, {"mushroom_story", 15, -1},
        {"elemental", 4, 0},      {"elemental", 5, 1},      {"elemental", 7, 3},       {"elemental", 8, -1},
        {"elemental", 11, -1},    {"atlantis", 0, -1},      {"elemental", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SymbolCollectionSideExperience::itemForSymbolType(c.type, c.tag), c.item) << c.tag << " " << c.type;
    }

    const int targets[] = {100, 60, 40, 30};
    const int starts[] = {100, 30, 20, 10};
    const int elementalStarts[] = {1000, 300, 200, 100};
    const int payouts[] = {100, 50, 30, 10};
    const int growth[] = {50, 30, 20, 10};
    for (int i = 0; i < SymbolCollectionSideExperience::kItemCount; ++i) {
        const SymbolCollectionSideExperience::Item& item = SymbolCollectionSideExperience::item(i);
        EXPECT_EQ(item.target, targets[i]) << i;
        EXPECT_EQ(item.startFactor, starts[i]) << i;
        EXPECT_EQ(item.startFactorOnElemental, elementalStarts[i]) << i;
        EXPECT_EQ(item.payoutFactor, payouts[i]) << i;
        EXPECT_EQ(item.growthPerFrame, growth[i]) << i;
    }
    EXPECT_STREQ(SymbolCollectionSideExperience::item(COLLECTED_ITEM_3).counterPicture,
                 "symbol_collection_side_experience_third_item_collected");
    EXPECT_STREQ(SymbolCollectionSideExperience::item(COLLECTED_ITEM_4).glowPicture,
                 "symbol_collection_side_experience_fourth_item_collected_glow");
}

TEST_F(SymbolCollectionSideExperienceTest, OnTheHostItWaitsHiddenWithTheStartPrizesUntilFreeSpins) {
    struct Case {
        const char* tag;
        int factors[4];
    };
    for (const Case& c : {Case{"mushroom_story", {100, 30, 20, 10}}, Case{"elemental", {1000, 300, 200, 100}}}) {
        SCOPED_TRACE(c.tag);
        ProbeHost* stage = openHost(c.tag);
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(collection->isOnCascadingHost());
        EXPECT_EQ(collection->getParent(), stage);
        EXPECT_EQ(collection->getZOrder(), SymbolCollectionSideExperience::kZOrder);
        ASSERT_NE(collection->getCountersPanel(), nullptr);
        EXPECT_FALSE(collection->getCountersPanel()->isVisible());
        const int64_t bet = static_cast<int64_t>(stage->getTotalBet());
        ASSERT_GT(bet, 0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(collection->getPrize(i), bet * c.factors[i]) << i;
            EXPECT_EQ(collection->getCount(i), 0) << i;
            ASSERT_NE(collection->getProgressBar(i), nullptr);
            EXPECT_FLOAT_EQ(collection->getProgressBar(i)->getPercentage(), 0.f);
        }
        ASSERT_NE(collection->getPrizeLabel(0), nullptr);
        EXPECT_EQ(
            collection->getPrizeLabel(0)->getString(),
            ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(bet * c.factors[0]));
        // Outside free spins: no firing, no growth.
        EXPECT_FALSE(collection->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));
        EXPECT_FALSE(collection->shouldFireNow(ENTRY_POINT_CASCADE_END));
        runFrames(30);
        EXPECT_EQ(collection->getPrize(0), bet * c.factors[0]);

        startFreeSpins(stage);
        EXPECT_TRUE(collection->getCountersPanel()->isVisible());
        for (SIDE_EXPERIENCE_ENTRY_POINTS point : {ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED, ENTRY_POINT_CASCADE_END}) {
            EXPECT_TRUE(collection->shouldFireNow(point)) << point;
        }
        for (SIDE_EXPERIENCE_ENTRY_POINTS point :
             {ENTRY_POINT_MATCH_POST_EXPLOSIONS, ENTRY_POINT_CASCADING_SPIN_STARTED, ENTRY_POINT_ALL_CASCADES_END,
              ENTRY_POINT_PRE_SPIN_STOPPED, ENTRY_POINT_PRE_LINE_WIN_CALCULATED}) {
            EXPECT_FALSE(collection->shouldFireNow(point)) << point;
        }
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_FREE_SPINS_START_END_EVENT", stage);
        EXPECT_FALSE(collection->getCountersPanel()->isVisible());
        stage->m_bFreeSpinMode = false;
        EXPECT_FALSE(collection->shouldFireNow(ENTRY_POINT_CASCADE_END));
        close();
    }
}

TEST_F(SymbolCollectionSideExperienceTest, OnAnyOtherHostItBuildsNothingAndNeverFires) {
    class PlainHost : public qx::Layer {
    public:
        static PlainHost* create() { return qx::createWith(new (std::nothrow) PlainHost()); }
        void onDone() { ++calls; }
        int calls = 0;
    };
    ProbeHost* stage = openHost("mushroom_story");
    ASSERT_NE(stage, nullptr);
    startFreeSpins(stage);
    PlainHost* plain = PlainHost::create();
    scene()->addChild(plain);
    SymbolCollectionSideExperience* other = SymbolCollectionSideExperience::create();
    ASSERT_NE(other, nullptr);
    other->retain();
    other->registerSideExperience(plain, callfunc_selector(PlainHost::onDone));
    EXPECT_FALSE(other->isOnCascadingHost());
    EXPECT_EQ(other->getCountersPanel(), nullptr);
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_FALSE(other->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));
    stage->setWindow(windowWith(0, 15));
    other->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    advanceSeconds(3.0);
    EXPECT_EQ(plain->calls, 0);
    EXPECT_EQ(other->getCount(COLLECTED_ITEM_1), 0);
    other->unregisterSideExperience();
    other->release();
}

TEST_F(SymbolCollectionSideExperienceTest, PrizesGrowEachFrameOfFreeSpinsUnlessSomethingInterrupts) {
    ProbeHost* stage = openHost("mushroom_story");
    ASSERT_NE(stage, nullptr);
    startFreeSpins(stage);
    const int64_t before[] = {collection->getPrize(0), collection->getPrize(1), collection->getPrize(2),
                              collection->getPrize(3)};
    runFrames(10);
    const int growth[] = {50, 30, 20, 10};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(collection->getPrize(i), before[i] + 10 * growth[i]) << i;
    // Whatever the frame time.
    const int64_t item1 = collection->getPrize(0);
    advance(0.5f);
    EXPECT_EQ(collection->getPrize(0), item1 + 50);

    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    const std::pair<const char*, const char*> pauses[] = {
        {"BASESTAGE_BIG_WIN_EVENT", "BASESTAGE_BIG_WIN_EVENT_END"},
        {"BASESTAGE_MEGA_WIN_EVENT", "BASESTAGE_MEGA_WIN_EVENT_END"},
        {"BASESTAGE_VELLORA_WIN_EVENT", "BASESTAGE_VELLORA_WIN_EVENT_END"},
        {"BASESTAGE_BONUS_START", "BASESTAGE_BONUS_END"},
        {"BASESTAGE_FREE_SPINS_WON_LAYER_ADDED", "BASESTAGE_FREE_SPINS_WON_LAYER_REMOVED"},
        {"BASESTAGE_LEVEL_COMPLETE_LAYER_ADDED", "BASESTAGE_LEVEL_COMPLETE_LAYER_REMOVED"},
    };
    for (const auto& pause : pauses) {
        SCOPED_TRACE(pause.first);
        centre->postNotification(pause.first);
        EXPECT_EQ(collection->getPauseDepth(), 1);
        const int64_t held = collection->getPrize(3);
        runFrames(5);
        EXPECT_EQ(collection->getPrize(3), held);
        centre->postNotification(pause.second);
        EXPECT_EQ(collection->getPauseDepth(), 0);
        runFrames(1);
        EXPECT_EQ(collection->getPrize(3), held + 10);
    }
    // Two at once: both must close.
    centre->postNotification("BASESTAGE_BIG_WIN_EVENT");
    centre->postNotification("BASESTAGE_BONUS_START");
    centre->postNotification("BASESTAGE_BIG_WIN_EVENT_END");
    const int64_t held = collection->getPrize(3);
    runFrames(3);
    EXPECT_EQ(collection->getPrize(3), held);
    centre->postNotification("BASESTAGE_BONUS_END");
    // An end with nothing open (its start came before the machine opened) leaves no debt behind.
    centre->postNotification("BASESTAGE_MEGA_WIN_EVENT_END");
    EXPECT_EQ(collection->getPauseDepth(), 0);
    runFrames(1);
    EXPECT_EQ(collection->getPrize(3), held + 10);

    // A bet change resets every prize to the start value of the new bet, grown or not.
    stage->setBetIndex(stage->getBetIndex() + 1);
    const int64_t bet = static_cast<int64_t>(stage->getTotalBet());
    EXPECT_EQ(collection->getPrize(0), bet * 100);
    EXPECT_EQ(collection->getPrize(3), bet * 10);
}

TEST_F(SymbolCollectionSideExperienceTest, EachSymbolCountsOncePerSpinUnlessItVanished) {
    ProbeHost* stage = openHost("elemental");
    ASSERT_NE(stage, nullptr);
    startFreeSpins(stage);
    // Items 1 and 2 by types 0/4 and 1/5; 8 and above count for nothing.
    std::vector<int> window = {0, 4, 1, 5, 8, 9, 11, 12, 15, 8, 9, 8, 9, 8, 9};
    ASSERT_TRUE(fireOn(stage, window));
    EXPECT_EQ(stage->ends, 1);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_1), 2);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_2), 2);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_3), 0);
    EXPECT_FLOAT_EQ(collection->getProgressBar(COLLECTED_ITEM_2)->getPercentage(), 100.f * 2.f / 60.f);
    EXPECT_EQ(collection->getCollectedThisSpin().size(), 4u);

    // After a cascade the same symbols stand: nothing new, the firing ends after 0.25 s.
    collection->fireExperience(ENTRY_POINT_CASCADE_END);
    advanceSeconds(0.2);
    EXPECT_EQ(stage->ends, 1);
    advanceSeconds(0.1);
    EXPECT_EQ(stage->ends, 2);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_1), 2);

    // The symbol of cell 1 vanishes; the one that falls into its place counts.
    qx::NotificationCenter::getInstance()->postNotification("CASCADING_ON_SYMBOL_POOF", qx::Integer::create(1));
    EXPECT_EQ(collection->getCollectedThisSpin().size(), 3u);
    // Out-of-range and malformed indices are ignored.
    qx::NotificationCenter::getInstance()->postNotification("CASCADING_ON_SYMBOL_POOF", qx::Integer::create(15));
    qx::NotificationCenter::getInstance()->postNotification("CASCADING_ON_SYMBOL_POOF", qx::Integer::create(-1));
    qx::NotificationCenter::getInstance()->postNotification("CASCADING_ON_SYMBOL_POOF");
    EXPECT_EQ(collection->getCollectedThisSpin().size(), 3u);
    stage->addSymbolAt(2, stage->m_pReelSymbols[1], 2, 7);
    collection->fireExperience(ENTRY_POINT_CASCADE_END);
    ASSERT_TRUE(runUntil([stage] { return stage->ends == 3; }));
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_4), 1);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_1), 2);

    // A new spin counts everything again.
    newSpin();
    EXPECT_TRUE(collection->getCollectedThisSpin().empty());
    ASSERT_TRUE(fireOn(stage, window));
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_1), 4);
    EXPECT_EQ(stage->ends, 4);
}

TEST_F(SymbolCollectionSideExperienceTest, SparksFlyByTheSpeedAndSoundByTheSizeOfTheBatch) {
    ProbeHost* stage = openHost("mushroom_story");
    ASSERT_NE(stage, nullptr);
    startFreeSpins(stage);
    const std::string sound = "symbol_collection_side_experience_collection_sound";

    // Three sparks: three sounds. The flights draw 0.35 to 0.55 s; the hold is 0.5 s: the last spark
    // counts after its flight and ends the batch after twice its flight and the hold, then 0.1 s more.
    RandomSource::setScriptedSequence({0u, 0u, 0u});
    stage->setWindow(windowWith(0, 3));
    collection->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    EXPECT_EQ(playedCount(sound), 3u);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_1), 0);
    advanceSeconds(0.45);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_1), 3);
    advanceSeconds(0.8);
    EXPECT_EQ(stage->ends, 0);
    advanceSeconds(0.2);
    EXPECT_EQ(stage->ends, 1);

    // Five sparks: each sounds on one random bit (a bit, then its flight, per spark).
    newSpin();
    RandomSource::setScriptedSequence({1u, 0u, 0u, 0u, 1u, 0u, 0u, 0u, 1u, 0u});
    stage->setWindow(windowWith(1, 5));
    collection->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    EXPECT_EQ(playedCount(sound), 6u);
    ASSERT_TRUE(runUntil([stage] { return stage->ends == 2; }));
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_2), 5);

    // Quick spin: the flight is shorter and the hold 0.3 s.
    newSpin();
    stage->setSpinSpeedState(1);
    RandomSource::setScriptedSequence({0u});
    stage->setWindow(windowWith(2, 1));
    collection->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    advanceSeconds(0.35 * 0.85 + 0.02);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_3), 1);
    ASSERT_TRUE(runUntil([stage] { return stage->ends == 3; }));
    RandomSource::clearScriptedSequence();
}

TEST_F(SymbolCollectionSideExperienceTest, ACompleteCounterIsPaidOnceOnCollectAndStartsAgain) {
    ProbeHost* stage = openHost("mushroom_story");
    ASSERT_NE(stage, nullptr);
    startFreeSpins(stage);
    fillItem4To(stage, 28);
    ASSERT_EQ(collection->getCount(COLLECTED_ITEM_4), 28);
    stage->m_bFreeSpinMode = false;
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_FREE_SPINS_START_END_EVENT", stage);
    const int64_t prize = collection->getPrize(COLLECTED_ITEM_4);
    const int ends = stage->ends;

    // Four sparks at 28: the count stops at 30 and the completion starts once, after the last spark.
    newSpin();
    stage->setWindow(windowWith(3, 4));
    collection->fireExperience(ENTRY_POINT_CASCADE_END);
    advanceSeconds(1.7);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_4), 30);
    EXPECT_EQ(collection->getPauseDepth(), 1);
    EXPECT_EQ(playedCount("symbol_collection_complete_sound"), 1u);
    EXPECT_EQ(collection->getWinScreen(), nullptr);
    advanceSeconds(2.0);
    ModalLayer* screen = collection->getWinScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), stage);
    EXPECT_EQ(screen->getZOrder(), SymbolCollectionSideExperience::kWinScreenZOrder);
    EXPECT_EQ(collection->getPendingWin(), prize);
    const std::vector<std::string> reports = completionReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("-item_4-"), std::string::npos) << reports[0];
    EXPECT_EQ(reports[0].find("-item_1-"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(std::to_string(prize)), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("30"), std::string::npos) << reports[0];

    // The win counts up; Collect comes after 7 s and the host waits for it however long it takes.
    ASSERT_NE(collection->getCollectButton(), nullptr);
    EXPECT_FALSE(collection->getCollectButton()->isEnabled());
    advanceSeconds(7.5);
    ASSERT_NE(collection->getWinLabel(), nullptr);
    EXPECT_EQ(collection->getWinLabel()->getString(),
              ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(prize));
    EXPECT_TRUE(collection->getCollectButton()->isEnabled());
    advanceSeconds(30.0);
    EXPECT_EQ(stage->ends, ends);

    const double balance = g_rMyBalance;
    const double spinWin = stage->getLastWin();
    collection->onCompletionWinExperienceOver(nullptr);
    collection->onCompletionWinExperienceOver(nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + static_cast<double>(prize));
    EXPECT_DOUBLE_EQ(stage->getLastWin(), spinWin + static_cast<double>(prize));
    EXPECT_EQ(collection->getWinScreen(), nullptr);
    EXPECT_EQ(collection->getPauseDepth(), 0);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_4), 0);
    EXPECT_EQ(collection->getPrize(COLLECTED_ITEM_4), static_cast<int64_t>(stage->getTotalBet()) * 10);
    EXPECT_EQ(playedCount("button_collect_pressed"), 1u);
    advanceSeconds(0.4);
    EXPECT_EQ(stage->ends, ends);
    advanceSeconds(0.2);
    EXPECT_EQ(stage->ends, ends + 1);
    advanceSeconds(2.0);
    EXPECT_EQ(stage->ends, ends + 1);
    qxtest::expectWalletStored();
}

TEST_F(SymbolCollectionSideExperienceTest, CountersCompletingTogetherArePaidOnOneScreen) {
    ProbeHost* stage = openHost("elemental");
    ASSERT_NE(stage, nullptr);
    startFreeSpins(stage);
    // Item 3 (types 2 and 6) to 40 and item 4 (types 3 and 7) to 30 over spins of 15 symbols; the prizes
    // stop growing when the free spins end.
    stage->m_bFreeSpinMode = false;
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_FREE_SPINS_START_END_EVENT", stage);
    const std::vector<int> mixed = {2, 6, 2, 6, 2, 6, 2, 6, 3, 7, 3, 7, 3, 7, 3};
    for (int spin = 0; spin < 3; ++spin) {
        newSpin();
        ASSERT_TRUE(fireOn(stage, mixed));
    }
    ASSERT_EQ(collection->getCount(COLLECTED_ITEM_3), 24);
    ASSERT_EQ(collection->getCount(COLLECTED_ITEM_4), 21);
    newSpin();
    ASSERT_TRUE(fireOn(stage, mixed));
    ASSERT_EQ(collection->getCount(COLLECTED_ITEM_3), 32);
    ASSERT_EQ(collection->getCount(COLLECTED_ITEM_4), 28);
    const int64_t sum = collection->getPrize(COLLECTED_ITEM_3) + collection->getPrize(COLLECTED_ITEM_4);
    newSpin();
    stage->setWindow(mixed);
    collection->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    ASSERT_TRUE(runUntil([this] { return collection->getWinScreen() != nullptr; }));
    EXPECT_EQ(collection->getPendingWin(), sum);
    const std::vector<std::string> reports = completionReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("-item_3--item_4-"), std::string::npos) << reports[0];
    advanceSeconds(8.0);
    // A tap on Collect pays, as the player would.
    qx::Node* button = collection->getCollectButton();
    ASSERT_NE(button, nullptr);
    const double balance = g_rMyBalance;
    tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + static_cast<double>(sum));
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_3), 0);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_4), 0);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_1), 0);
    const int64_t bet = static_cast<int64_t>(stage->getTotalBet());
    EXPECT_EQ(collection->getPrize(COLLECTED_ITEM_3), bet * 30);
    EXPECT_EQ(collection->getPrize(COLLECTED_ITEM_4), bet * 10);
    // On "elemental" too, a counter that has paid restarts at the after-payout prize, below its start.
    EXPECT_EQ(collection->getPrize(COLLECTED_ITEM_1), bet * 1000);
    ASSERT_TRUE(runUntil([stage] { return stage->ends == 5; }));
}

TEST_F(SymbolCollectionSideExperienceTest, TheWinGoesIntoTheCurrencyOfTheMachine) {
    struct Case {
        const char* paidAs;  // the theme open when the counter completes (the win is owed then)
        bool coins;
    };
    for (const Case& c : {Case{"mushroom_story", true}, Case{"wolfpack", false}, Case{"casino", true}}) {
        SCOPED_TRACE(c.paidAs);
        ProbeHost* stage = openHost("mushroom_story");
        ASSERT_NE(stage, nullptr);
        const double balance = g_rMyBalance;
        const int64_t diamonds = g_rMyBlackDiamonds;
        g_sCurrentTheme = c.paidAs;
        ASSERT_TRUE(completeItem4(stage));
        g_sCurrentTheme = "mushroom_story";
        const int64_t win = collection->getPendingWin();
        ASSERT_GT(win, 0);
        collection->onCompletionWinExperienceOver(nullptr);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + (c.coins ? static_cast<double>(win) : 0.0));
        EXPECT_EQ(g_rMyBlackDiamonds, diamonds + (c.coins ? 0 : win));
        qxtest::expectWalletStored();
        close();
    }
}

// The win is owed from the firing that completes the counter: paid once, by Collect or, when the app stops
// before it (the completion's sparks or the win screen up), at the next launch; Collect and the machine's
// leaving then pay nothing a second time.
TEST_F(SymbolCollectionSideExperienceTest, TheCompletionWinIsPaidOnceByCollectOrTheNextLaunch) {
    const struct {
        const char* what;
        bool stop;
        bool screenUp;  // stopped with the win screen up, else as the counter completes
    } cases[] = {
        {"collected", false, true}, {"stopped as it completes", true, false}, {"stopped at the screen", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeHost* stage = openHost("mushroom_story");
        ASSERT_NE(stage, nullptr);
        fillItem4To(stage, 28);
        const int64_t prize = collection->getPrize(COLLECTED_ITEM_4);
        const double balance = g_rMyBalance;
        newSpin();
        stage->setWindow(windowWith(3, 2));
        collection->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
        ASSERT_TRUE(runUntil([] { return !OwedPrizes::owed().empty(); }));
        if (c.screenUp) {
            ASSERT_TRUE(runUntil([this] { return collection->getWinScreen() != nullptr; }));
        }
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "owed, not paid yet";
        if (c.stop) {
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + static_cast<double>(prize));
            EXPECT_TRUE(OwedPrizes::owed().empty());
        }
        ASSERT_TRUE(runUntil([this] { return collection->getWinScreen() != nullptr; }));
        collection->onCompletionWinExperienceOver(nullptr);
        collection->retain();
        collection->unregisterSideExperience();
        collection->release();
        collection = nullptr;
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + static_cast<double>(prize)) << "paid once";
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
        close();
    }
}

TEST_F(SymbolCollectionSideExperienceTest, InSimulationModeABatchEndsAtOnce) {
    ProbeHost* stage = openHost("tiger_blizzard_2");
    ASSERT_NE(stage, nullptr);
    collection->setRunInSimulationMode(true);
    stage->setWindow(windowWith(3, 15));
    collection->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    EXPECT_EQ(stage->ends, 1);
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_4), 15);
    newSpin();
    const int64_t prize = collection->getPrize(COLLECTED_ITEM_4);
    const double balance = g_rMyBalance;
    collection->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    EXPECT_EQ(stage->ends, 2);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + static_cast<double>(prize));
    EXPECT_EQ(collection->getCount(COLLECTED_ITEM_4), 0);
    EXPECT_EQ(collection->getPauseDepth(), 0);
    EXPECT_EQ(collection->getWinScreen(), nullptr);
    newSpin();
    stage->setWindow(windowWith(9, 15));
    collection->fireExperience(ENTRY_POINT_CASCADE_END);
    EXPECT_EQ(stage->ends, 3);
    EXPECT_TRUE(audioRecord().empty() || playedCount("symbol_collection") == 0u);
}

TEST_F(SymbolCollectionSideExperienceTest, LetGoByTheHostNothingFiresLater) {
    struct Case {
        const char* name;
        int count;  // item 4 before the last firing
    };
    // Mid-spark, and with the win screen open.
    for (const Case& c : {Case{"sparks in flight", 0}, Case{"win screen open", 28}}) {
        SCOPED_TRACE(c.name);
        ProbeHost* stage = openHost("mushroom_story");
        ASSERT_NE(stage, nullptr);
        fillItem4To(stage, c.count);
        newSpin();
        stage->setWindow(windowWith(3, 4));
        collection->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
        advanceSeconds(c.count ? 4.0 : 0.2);
        EXPECT_EQ(collection->getWinScreen() != nullptr, c.count > 0);
        const int ends = stage->ends;
        const double balance = g_rMyBalance;
        const int64_t shown = collection->getWinScreen() ? collection->getPendingWin() : 0;
        EXPECT_EQ(shown > 0, c.count > 0);
        collection->retain();
        collection->unregisterSideExperience();
        EXPECT_EQ(collection->getParent(), nullptr);
        EXPECT_EQ(stage->getChildByTag(SymbolCollectionSideExperience::kWinScreenTag), nullptr);
        // The win on screen is paid, once, though Collect was never pressed.
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + static_cast<double>(shown));
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_FREE_SPINS_START_START_EVENT", stage);
        advanceSeconds(15.0);
        EXPECT_EQ(stage->ends, ends);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + static_cast<double>(shown));
        EXPECT_FALSE(collection->isFreeSpins());
        collection->release();
        collection = nullptr;
        close();
    }
}

// Through the host's own run: registered first on its machine, fired when the drop has landed during free
// spins, the evaluation waiting for the sparks; outside free spins it is not asked to fire.
TEST_F(SymbolCollectionSideExperienceTest, TheHostRunsItAfterTheDropOfAFreeSpin) {
    // A gem machine: the first gem bet's warning has been seen.
    AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
    PlayedHost* stage = openAs<PlayedHost>("mushroom_story");
    ASSERT_NE(stage, nullptr);
    qxtest::putWallet(1e9, 1000000, 0);
    stage->callLineSystem(stage->getMaxLines());
    ASSERT_FALSE(stage->getSideExperiences().empty());
    auto* own = dynamic_cast<SymbolCollectionSideExperience*>(stage->getSideExperiences()[0]);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isOnCascadingHost());
    EXPECT_EQ(own->getParent(), stage);
    EXPECT_NE(own->getCountersPanel(), nullptr);

    // No line pays on this window; it holds one 0, one 1, one 2 and two 3s.
    const std::vector<int> window = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 3, 4, 5, 6, 7};
    struct Case {
        bool freeSpin;
        int counts[4];
    };
    for (const Case& c : {Case{false, {0, 0, 0, 0}}, Case{true, {1, 1, 1, 2}}}) {
        SCOPED_TRACE(c.freeSpin ? "free spin" : "paid spin");
        const int ends = stage->spinEnds;
        const size_t evaluations = postCount("BASESTAGE_DISP_MATCHING_INFO_EVENT");
        stage->processSpin();
        ASSERT_TRUE(stage->getSpinFlag());
        stage->setWindow(window);
        stage->m_bFreeSpinMode = c.freeSpin;
        stage->immediateStopReels();
        // Whether it was asked to fire was settled at the point; the rest of the spin plays as paid.
        stage->m_bFreeSpinMode = false;
        EXPECT_EQ(own->isFiring(), c.freeSpin);
        if (c.freeSpin) {
            EXPECT_EQ(postCount("BASESTAGE_DISP_MATCHING_INFO_EVENT"), evaluations);
        }
        ASSERT_TRUE(runUntil([stage, ends] { return stage->spinEnds > ends && !stage->isBusy(); }));
        EXPECT_FALSE(own->isFiring());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(own->getCount(i), c.counts[i]) << i;
    }
}

// A counter completing in a spin holds the host's spin, and its wait, until the player has collected.
TEST_F(SymbolCollectionSideExperienceTest, ACompletionHoldsTheHostsSpinUntilCollect) {
    AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
    PlayedHost* stage = openAs<PlayedHost>("tiger_blizzard_2");
    ASSERT_NE(stage, nullptr);
    qxtest::putWallet(1e9, 1000000, 0);
    stage->callLineSystem(stage->getMaxLines());
    ASSERT_FALSE(stage->getSideExperiences().empty());
    auto* own = dynamic_cast<SymbolCollectionSideExperience*>(stage->getSideExperiences()[0]);
    ASSERT_NE(own, nullptr);
    // Reel 0 starts no line; reels 1 to 4 hold twelve symbols of item 4 (type 3).
    std::vector<int> window(15, 3);
    for (int row = 0; row < 3; ++row) window[static_cast<size_t>(5 * row)] = 9 - row;
    for (int spin = 0; spin < 3; ++spin) {
        SCOPED_TRACE(spin);
        const int ends = stage->spinEnds;
        stage->processSpin();
        ASSERT_TRUE(stage->getSpinFlag());
        stage->setWindow(window);
        stage->m_bFreeSpinMode = true;
        stage->immediateStopReels();
        stage->m_bFreeSpinMode = false;
        if (spin < 2) {
            ASSERT_TRUE(runUntil([stage, ends] { return stage->spinEnds > ends && !stage->isBusy(); }));
            EXPECT_EQ(own->getCount(COLLECTED_ITEM_4), 12 * (spin + 1));
            continue;
        }
        ASSERT_TRUE(runUntil([own] { return own->getWinScreen() != nullptr; }));
        advanceSeconds(20.0);
        EXPECT_TRUE(stage->isBusy());
        EXPECT_TRUE(stage->isHoldingWait());
        EXPECT_EQ(stage->spinEnds, ends);
        const int64_t win = own->getPendingWin();
        const double balance = g_rMyBalance;
        own->onCompletionWinExperienceOver(nullptr);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + static_cast<double>(win));
        ASSERT_TRUE(runUntil([stage, ends] { return stage->spinEnds > ends && !stage->isBusy(); }));
        EXPECT_FALSE(stage->isHoldingWait());
        EXPECT_EQ(own->getCount(COLLECTED_ITEM_4), 0);
    }
}

}  // namespace
