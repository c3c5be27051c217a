// The tesla coil on the cascading host, on scripted windows: what a settle point collects and strikes and when
// it calls the host back (empty bar, one strike, the super discharge with its one report), a poofed cell's new
// symbol collected again, the bars of a bet change, the tooltip, registration on the host and on anything else,
// a whole spin through the host's loop, and leaving the machine while a discharge runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/Values.h"
#include "machines/ScriptedCascadeProbe.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "nodes/ProgressTimer.h"
#include "platform/AudioEngine.h"
#include "side_experiences/ElectrifiedSymbolsSideExperience.h"
#include "side_experiences/PackageHostFixture.h"
#include "side_experiences/SymbolChangeFixture.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

using cascadetest::kCodes;
using cascadetest::typeOf;
using cascadetest::typeOfCode;
constexpr int kWild = 15;

class ProbeTeslaHost : public sidetest::ProbeCascadeHost {
public:
    static ProbeTeslaHost* create() { return qx::createWith(new (std::nothrow) ProbeTeslaHost()); }

    // The window as the host reads its result.
    std::string windowText() {
        std::string text;
        for (SymbolSprite* symbol : getResultSymbolSprites()) {
            const int type = typeOf(symbol);
            text += type >= 0 && type < 16 ? kCodes[type] : '?';
        }
        return text;
    }
    int wilds() {
        const std::string text = windowText();
        return static_cast<int>(std::count(text.begin(), text.end(), 'W'));
    }
};

// The side experience with its charges in reach.
class ProbeTesla : public ElectrifiedSymbolsSideExperience {
public:
    static ProbeTesla* create() { return qx::createWith(new (std::nothrow) ProbeTesla()); }
    void setCharge(int charge) { barCharges[static_cast<size_t>(currentBetIndex)] = charge; }
    void setLowQuality(bool low) { isLowQualityDevice = low; }
};

// No line of three from the left on any payline: nothing cascades on these.
constexpr const char* kQuietWindow =
    "01234"
    "56012"
    "34560";
constexpr const char* kFourSevens =
    "71234"
    "56717"
    "34567";

class ElectrifiedSymbolsSideExperienceTest : public sidetest::SymbolChangeFixture {
protected:
    ProbeTeslaHost* openTesla(int speed = 0) { return openHost<ProbeTeslaHost>("tesla_coil", speed); }

    // The host's own coil.
    static ElectrifiedSymbolsSideExperience* coilOf(ProbeTeslaHost* stage) {
        return experienceOf<ElectrifiedSymbolsSideExperience>(stage);
    }

    // A coil of the test beside the host's own, registered with the host the same way; the host never fires
    // it (it is not in the host's list), the case does, and unregisters it before the host goes.
    ProbeTesla* addCoil(ProbeTeslaHost* stage) {
        ProbeTesla* probe = ProbeTesla::create();
        if (!probe) return nullptr;
        probe->registerSideExperience(
            stage, callfunc_selector(CascadingSymbolStageWithSideExperienceEntryPoints::onNextSideExperienceEnded));
        return probe;
    }

    size_t barCompletedReports(size_t from = 0) {
        size_t count = 0;
        const std::vector<std::string> lines = logLines();
        for (size_t k = from; k < lines.size(); ++k) {
            if (lines[k].find("[eventTag: BAR_COMPLETED]") != std::string::npos) ++count;
        }
        return count;
    }
};

TEST_F(ElectrifiedSymbolsSideExperienceTest, OnlyTheTeslaCoilCarriesItAndCollectsSevens) {
    struct Case {
        const char* tag;
        bool appears;
        std::vector<int> collectable;
    };
    const Case cases[] = {{"tesla_coil", true, {7}},
                          {"Tesla_coil", false, {}},
                          {"tesla_coil ", false, {}},
                          {"atlantis", false, {}},
                          {"", false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(ElectrifiedSymbolsSideExperience::doesSideExperienceAppearsOnTheme(c.tag), c.appears);
        EXPECT_EQ(ElectrifiedSymbolsSideExperience::getCollectableSymbolTypesForStage(c.tag), c.collectable);
    }
}

TEST_F(ElectrifiedSymbolsSideExperienceTest, TheHostRegistersItWithFourteenEmptyBarsAndTheTooltip) {
    ProbeTeslaHost* stage = openTesla();
    ASSERT_NE(stage, nullptr);
    ElectrifiedSymbolsSideExperience* coil = coilOf(stage);
    ASSERT_NE(coil, nullptr);
    EXPECT_EQ(coil->getParent(), stage);
    EXPECT_EQ(coil->getZOrder(), ElectrifiedSymbolsSideExperience::kZOrder);
    EXPECT_EQ(coil->getCurrentBetIndex(), stage->getBetIndex());
    ASSERT_EQ(coil->getBarSprites().size(), 14u);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(coil->getBarCharge(i), 1);
        auto* progress = dynamic_cast<qx::ProgressTimer*>(coil->getBarSprites()[static_cast<size_t>(i)]->getChildByTag(
            ElectrifiedSymbolsSideExperience::kProgressTag));
        ASSERT_NE(progress, nullptr);
        EXPECT_NEAR(progress->getPercentage(), 100.f / 11.f, 0.01f);
    }
    // Once its neighbours have faded only the bar of the bet shows.
    advanceSeconds(1.5);
    for (int i = 0; i < 14; ++i) {
        qx::Sprite* bar = coil->getBarSprites()[static_cast<size_t>(i)];
        EXPECT_EQ(bar->isVisible() && bar->getOpacity() > 0, i == coil->getCurrentBetIndex()) << i;
    }
    EXPECT_EQ(coil->getBarCharge(-1), 0);
    EXPECT_EQ(coil->getBarCharge(14), 0);
    ASSERT_NE(coil->getChargingTooltip(), nullptr);
    EXPECT_TRUE(coil->getIsTooltipShown());
    EXPECT_EQ(coil->getChargingTooltip()->getOpacity(), 255);
    // It answers at the two settle points only.
    for (SIDE_EXPERIENCE_ENTRY_POINTS point :
         {ENTRY_POINT_MATCH_POST_EXPLOSIONS, ENTRY_POINT_CASCADING_SPIN_STARTED, ENTRY_POINT_ALL_CASCADES_END,
          ENTRY_POINT_SPIN_STARTED, ENTRY_POINT_PRE_SPIN_STOPPED, ENTRY_POINT_PRE_LINE_WIN_CALCULATED}) {
        EXPECT_FALSE(coil->shouldFireNow(point)) << point;
    }
    EXPECT_TRUE(coil->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));
    EXPECT_TRUE(coil->shouldFireNow(ENTRY_POINT_CASCADE_END));

    // Unregistered (a second one, the host's own stays in its list) it leaves the stage, and the notifications
    // it observed reach it no more.
    qx::RefPtr<ProbeTesla> second(addCoil(stage));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getParent(), stage);
    second->unregisterSideExperience();
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_TRUE(second->getBarSprites().empty());
    EXPECT_EQ(second->getPanelNode(), nullptr);
    EXPECT_FALSE(second->shouldFireNow(ENTRY_POINT_CASCADE_END));
    const int betIndex = second->getCurrentBetIndex();
    stage->setBetIndex(betIndex + 1);
    qx::NotificationCenter::getInstance()->postNotification("CASCADING_ON_SYMBOL_POOF", qx::Integer::create(2));
    EXPECT_EQ(second->getCurrentBetIndex(), betIndex);
    EXPECT_EQ(coil->getCurrentBetIndex(), betIndex + 1);
}

// The strike's 13 frames over 0.5 s and the crackle's 21 over 0.9 s, each from the frame cache, keeping the
// last frame; a low-quality device takes the odd frames only.
TEST_F(ElectrifiedSymbolsSideExperienceTest, TheFrameAnimationsAndTheirLowQualityForm) {
    ProbeTeslaHost* stage = openTesla();
    ASSERT_NE(stage, nullptr);
    ProbeTesla* coil = addCoil(stage);
    ASSERT_NE(coil, nullptr);
    EXPECT_FALSE(coil->getIsLowQualityDevice()) << "no device name here";
    struct Case {
        bool low;
        size_t boltFrames;
        size_t crackleFrames;
        const char* firstBolt;
    };
    for (const Case& c : {Case{false, 13, 21, "tesla_bolt_0"}, Case{true, 6, 10, "tesla_bolt_1"}}) {
        SCOPED_TRACE(c.low);
        coil->setLowQuality(c.low);
        qx::Animation* bolt = coil->getLightningStrikeAnimation();
        qx::Animation* crackle = coil->getSymbolLightningAnimation();
        ASSERT_NE(bolt, nullptr);
        ASSERT_NE(crackle, nullptr);
        EXPECT_EQ(bolt->getFrameCount(), c.boltFrames);
        EXPECT_EQ(crackle->getFrameCount(), c.crackleFrames);
        EXPECT_NEAR(bolt->getDuration(), 0.5f, 1e-4f);
        EXPECT_NEAR(crackle->getDuration(), 0.9f, 1e-4f);
        EXPECT_FALSE(bolt->getRestoreOriginalFrame());
        EXPECT_EQ(bolt->getFrame(0), qx::SpriteFrameCache::getInstance()->findSpriteFrame(c.firstBolt));
    }
    coil->unregisterSideExperience();
}

TEST_F(ElectrifiedSymbolsSideExperienceTest, OnAnyOtherTargetNothingIsBuiltAndItAnswersNo) {
    qx::RefPtr<sidetest::PlainTarget> plain(sidetest::PlainTarget::create());
    qx::RefPtr<ElectrifiedSymbolsSideExperience> coil(ElectrifiedSymbolsSideExperience::create());
    ASSERT_TRUE(coil);
    coil->registerSideExperience(plain.get(), callfunc_selector(sidetest::PlainTarget::onDone));
    EXPECT_EQ(coil->getParent(), nullptr);
    EXPECT_EQ(coil->getPanelNode(), nullptr);
    EXPECT_TRUE(coil->getBarSprites().empty());
    EXPECT_FALSE(coil->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));
    coil->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    advanceSeconds(3.0);
    EXPECT_EQ(plain->calls, 0);
    coil->unregisterSideExperience();
}

// What one settle point does with nothing new to collect: the empty bar calls back in the next frame; a charge
// of 2 strikes once 0.3 s after the fire and calls back after the strike's end delay.
TEST_F(ElectrifiedSymbolsSideExperienceTest, ASettlePointStrikesOnceWithChargeAndEndsWhenItsStrikeHasPlayed) {
    struct Case {
        const char* name;
        int speed;
        int charge;
        int strikes;
        double callbackAt;  // seconds after the fire
    };
    const Case cases[] = {
        {"empty bar", 0, 1, 0, 1.0 / 60},
        {"charge 2", 0, 2, 1, 0.3 + 1.5},
        {"charge 2, quick", 1, 2, 1, 0.3 + 1.0},
        {"charge 2, turbo", 2, 2, 1, 0.3 + 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeTeslaHost* stage = openTesla(c.speed);
        ASSERT_NE(stage, nullptr);
        ProbeTesla* coil = addCoil(stage);
        ASSERT_NE(coil, nullptr);
        stage->setWindow(kQuietWindow);
        coil->setCharge(c.charge);
        ASSERT_TRUE(coil->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));
        coil->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
        EXPECT_EQ(stage->callbacks, 0) << "the call back waits for the next frame at least";
        if (c.strikes > 0) {
            advanceSeconds(0.25);
            EXPECT_EQ(coil->getCurrentCharge(), c.charge);
            advanceSeconds(0.1);
            EXPECT_EQ(coil->getCurrentCharge(), c.charge - 1);
            EXPECT_EQ(coil->getElectrifiedSymbols().size(), 1u);
            // The struck symbol is a wild 0.45 s after the strike.
            EXPECT_EQ(stage->wilds(), 0);
            advanceSeconds(0.5);
            EXPECT_EQ(stage->wilds(), 1);
            advanceSeconds(c.callbackAt - 0.85 - 0.05);
            EXPECT_EQ(stage->callbacks, 0);
            advanceSeconds(0.1);
        } else {
            advance();
            EXPECT_EQ(stage->wilds(), 0);
            EXPECT_TRUE(coil->getElectrifiedSymbols().empty());
        }
        EXPECT_EQ(stage->callbacks, 1);
        EXPECT_EQ(coil->getCurrentCharge(), 1);
        advanceSeconds(3.0);
        EXPECT_EQ(stage->callbacks, 1);
        EXPECT_EQ(stage->wilds(), c.strikes);
        coil->unregisterSideExperience();
        close();
    }
}

// Up to three new sevens each fly with the collect sound; of more, each plays it on an even draw (the draws
// alternate with each flight's own flight time).
TEST_F(ElectrifiedSymbolsSideExperienceTest, TheCollectSoundPlaysForFewSevensAndByEvenDrawsForMany) {
    struct Case {
        const char* name;
        const char* window;
        std::vector<uint32_t> draws;
        size_t sounds;
    };
    const Case cases[] = {
        {"three",
         "70123"
         "45607"
         "12374",
         {},
         3},
        {"five, even draws at flights 0, 2, 4",
         "70127"
         "45607"
         "12377",
         {0, 7, 1, 7, 0, 7, 1, 7, 0, 7},
         3},
        {"five, odd draws",
         "70127"
         "45607"
         "12377",
         {1, 7},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeTeslaHost* stage = openTesla();
        ASSERT_NE(stage, nullptr);
        ProbeTesla* coil = addCoil(stage);
        ASSERT_NE(coil, nullptr);
        stage->setWindow(c.window);
        qx::AudioEngine* audio = qx::AudioEngine::getInstance();
        audio->clearRecord();
        if (!c.draws.empty()) RandomSource::setScriptedSequence(c.draws);
        coil->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
        RandomSource::clearScriptedSequence();
        size_t sounds = 0;
        for (const qx::AudioEvent& event : audio->getRecord()) {
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT &&
                event.path.find("collect_symbol_effect.mp3") != std::string::npos) {
                ++sounds;
            }
        }
        EXPECT_EQ(sounds, c.sounds);
        ASSERT_TRUE(runUntil([stage] { return stage->callbacks == 1; }));
        coil->unregisterSideExperience();
        close();
    }
}

// Charge 9 and four new sevens: the bar stops at 11, "BAR_COMPLETED" is reported once, and the super discharge
// strikes up to ten symbols half a second apart; with fewer normal symbols the rest of the charge stays.
TEST_F(ElectrifiedSymbolsSideExperienceTest, AFullBarSuperDischargesOnceUpToTenSymbols) {
    struct Case {
        const char* name;
        const char* window;
        int wilds;
        int chargeAfter;
    };
    const Case cases[] = {
        {"fifteen normal symbols", kFourSevens, 10, 1},
        {"only the four sevens normal",
         "7SBJ7"
         "SB7JS"
         "BJS7M",
         4, 11 - 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeTeslaHost* stage = openTesla();
        ASSERT_NE(stage, nullptr);
        ProbeTesla* coil = addCoil(stage);
        ASSERT_NE(coil, nullptr);
        stage->setWindow(c.window);
        coil->setCharge(9);
        const size_t logFrom = logLines().size();
        coil->fireExperience(ENTRY_POINT_CASCADE_END);
        EXPECT_EQ(coil->getCollectedSymbols().size(), 4u);
        // Every flight has landed within 0.55 s; the last one's discharge follows its linger.
        advanceSeconds(0.6);
        EXPECT_EQ(coil->getCurrentCharge(), 11);
        ASSERT_TRUE(runUntil([&] { return barCompletedReports(logFrom) > 0; }, 120));
        EXPECT_EQ(stage->wilds(), 0);
        // The build-up, then the strikes half a second apart.
        advanceSeconds(2.4);
        EXPECT_EQ(coil->getElectrifiedSymbols().size(), 0u);
        advanceSeconds(0.15);
        EXPECT_EQ(coil->getElectrifiedSymbols().size(), 1u);
        advanceSeconds(0.5);
        EXPECT_EQ(coil->getElectrifiedSymbols().size(), std::min<size_t>(2u, static_cast<size_t>(c.wilds)));
        ASSERT_TRUE(runUntil([&] { return stage->callbacks > 0; }, 60 * 10));
        EXPECT_EQ(coil->getElectrifiedSymbols().size(), static_cast<size_t>(c.wilds));
        EXPECT_EQ(stage->wilds(), c.wilds);
        EXPECT_EQ(coil->getCurrentCharge(), c.chargeAfter);
        advanceSeconds(3.0);
        EXPECT_EQ(stage->callbacks, 1);
        EXPECT_EQ(barCompletedReports(logFrom), 1u);
        coil->unregisterSideExperience();
        close();
    }
}

// The callback of a super discharge comes 1.5 s after its last strike, which is (k - 1) x 0.5 s after the first.
TEST_F(ElectrifiedSymbolsSideExperienceTest, TheSuperDischargeCallsBackAfterItsLastStrike) {
    ProbeTeslaHost* stage = openTesla();
    ASSERT_NE(stage, nullptr);
    ProbeTesla* coil = addCoil(stage);
    ASSERT_NE(coil, nullptr);
    stage->setWindow(kQuietWindow);
    coil->setCharge(11);
    coil->fireExperience(ENTRY_POINT_CASCADE_END);
    // 0.3 s to the discharge, 2.5 s of build-up, nine steps of 0.5 s, then the end delay of 1.5 s.
    const double end = 0.3 + 2.5 + 9 * 0.5 + 1.5;
    advanceSeconds(end - 0.1);
    EXPECT_EQ(stage->callbacks, 0);
    EXPECT_EQ(coil->getElectrifiedSymbols().size(), 10u);
    advanceSeconds(0.2);
    EXPECT_EQ(stage->callbacks, 1);
    coil->unregisterSideExperience();
}

// With no normal symbol on the board there is nothing to strike: the charge stays and the host is called back
// 0.5 s later, a full bar included (its super discharge finds no symbol at all).
TEST_F(ElectrifiedSymbolsSideExperienceTest, NothingToStrikeKeepsTheChargeAndStillCallsBack) {
    struct Case {
        int charge;
        double callbackAt;  // seconds after the fire
    };
    for (const Case& c : {Case{2, 0.3 + 0.5}, Case{11, 0.3 + 2.5 + 0.5}}) {
        SCOPED_TRACE(c.charge);
        ProbeTeslaHost* stage = openTesla();
        ASSERT_NE(stage, nullptr);
        ProbeTesla* coil = addCoil(stage);
        ASSERT_NE(coil, nullptr);
        stage->setWindow(
            "SBJMS"
            "BJMSB"
            "JMSBJ");
        coil->setCharge(c.charge);
        coil->fireExperience(ENTRY_POINT_CASCADE_END);
        advanceSeconds(c.callbackAt - 0.1);
        EXPECT_EQ(stage->callbacks, 0);
        advanceSeconds(0.2);
        EXPECT_EQ(stage->callbacks, 1);
        EXPECT_EQ(coil->getCurrentCharge(), c.charge);
        EXPECT_EQ(stage->wilds(), 0);
        advanceSeconds(3.0);
        EXPECT_EQ(stage->callbacks, 1);
        coil->unregisterSideExperience();
        close();
    }
}

TEST_F(ElectrifiedSymbolsSideExperienceTest, APoofedCellsNewSevenIsCollectedAgainAnUnchangedOneNot) {
    ProbeTeslaHost* stage = openTesla();
    ASSERT_NE(stage, nullptr);
    ProbeTesla* coil = addCoil(stage);
    ASSERT_NE(coil, nullptr);
    stage->setWindow(
        "70123"
        "45601"
        "23456");
    qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kProcessSpinEndEvent);
    coil->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    ASSERT_TRUE(runUntil([stage] { return stage->callbacks == 1; }));
    // Collected (1 + 1), then one strike (- 1).
    EXPECT_EQ(coil->getCurrentCharge(), 1);
    ASSERT_EQ(coil->getCollectedSymbols().size(), 1u);

    // The same seven at the next settle point: nothing new.
    coil->fireExperience(ENTRY_POINT_CASCADE_END);
    ASSERT_TRUE(runUntil([stage] { return stage->callbacks == 2; }));
    EXPECT_EQ(coil->getCollectedSymbols().size(), 1u);
    EXPECT_EQ(coil->getCurrentCharge(), 1);

    // Its cell poofs and a new seven falls into it.
    qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kSymbolPoofEvent,
                                                            qx::Integer::create(0));
    EXPECT_TRUE(coil->getCollectedSymbols().empty());
    EXPECT_TRUE(coil->getElectrifiedSymbols().empty());
    stage->setWindow(
        "70123"
        "45601"
        "23456");
    coil->fireExperience(ENTRY_POINT_CASCADE_END);
    ASSERT_TRUE(runUntil([stage] { return stage->callbacks == 3; }));
    EXPECT_EQ(coil->getCollectedSymbols().size(), 1u);
    EXPECT_EQ(coil->getElectrifiedSymbols().size(), 1u);

    // A poof of no cell (a bad payload) changes nothing.
    qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kSymbolPoofEvent,
                                                            qx::Integer::create(40));
    EXPECT_EQ(coil->getCollectedSymbols().size(), 1u);
    // A new spin forgets both lists.
    qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kProcessSpinEndEvent);
    EXPECT_TRUE(coil->getCollectedSymbols().empty());
    EXPECT_TRUE(coil->getElectrifiedSymbols().empty());
    coil->unregisterSideExperience();
}

TEST_F(ElectrifiedSymbolsSideExperienceTest, RaisingTheBetShowsTheNewBarAndNudgesThePanel) {
    ProbeTeslaHost* stage = openTesla();
    ASSERT_NE(stage, nullptr);
    ElectrifiedSymbolsSideExperience* coil = coilOf(stage);
    ASSERT_NE(coil, nullptr);
    stage->setBetIndex(5);
    advanceSeconds(2.0);
    ASSERT_EQ(coil->getCurrentBetIndex(), 5);
    stage->setBtnEnabled(true);
    stage->setBetIndex(6);
    ASSERT_EQ(coil->getCurrentBetIndex(), 6);
    EXPECT_FALSE(stage->isBtnEnabled());
    EXPECT_TRUE(coil->getIsPanelNudging());
    const std::vector<qx::Sprite*>& bars = coil->getBarSprites();
    advanceSeconds(0.25);
    EXPECT_TRUE(stage->isBtnEnabled()) << "the buttons come back after 0.2 s";
    EXPECT_FALSE(coil->getIsPanelNudging());
    EXPECT_GT(coil->getPanelNode()->getPosition().x, 0.f);
    EXPECT_FLOAT_EQ(bars[6]->getScale(), 1.f);
    EXPECT_EQ(bars[6]->getOpacity(), 255);
    for (int i : {5, 7}) {
        EXPECT_TRUE(bars[static_cast<size_t>(i)]->isVisible()) << i;
        EXPECT_FLOAT_EQ(bars[static_cast<size_t>(i)]->getScale(), 0.8f) << i;
        EXPECT_EQ(bars[static_cast<size_t>(i)]->getOpacity(), 192) << i;
    }
    EXPECT_FLOAT_EQ(bars[4]->getScale(), 0.6f);
    EXPECT_EQ(bars[4]->getOpacity(), 0);
    EXPECT_FALSE(bars[8]->isVisible());
    EXPECT_FALSE(bars[3]->isVisible());
    advanceSeconds(1.0);
    EXPECT_EQ(bars[5]->getOpacity(), 0);
    EXPECT_EQ(bars[7]->getOpacity(), 0);
    EXPECT_FLOAT_EQ(coil->getPanelNode()->getPosition().x, 0.f);
    // The other bets keep their own charges.
    EXPECT_EQ(coil->getCurrentCharge(), 1);
}

TEST_F(ElectrifiedSymbolsSideExperienceTest, TheTooltipShowsOnceAtATimeAndFadesWhenASpinStarts) {
    ProbeTeslaHost* stage = openTesla();
    ASSERT_NE(stage, nullptr);
    ElectrifiedSymbolsSideExperience* coil = coilOf(stage);
    ASSERT_NE(coil, nullptr);
    ASSERT_TRUE(coil->getIsTooltipShown());
    advanceSeconds(4.0);
    // A tap on the tank while it shows does not restart it: it has faded 10 s after it opened.
    coil->showTeslaTooltip();
    advanceSeconds(6.1);
    EXPECT_FALSE(coil->getIsTooltipShown());
    EXPECT_EQ(coil->getChargingTooltip()->getOpacity(), 0);
    coil->showTeslaTooltip();
    EXPECT_TRUE(coil->getIsTooltipShown());
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_SPIN_START_EVENT");
    advanceSeconds(2.1);
    EXPECT_FALSE(coil->getIsTooltipShown());
    EXPECT_EQ(coil->getChargingTooltip()->getOpacity(), 0);
}

// A whole spin through the host: the drop collects its sevens at point 2, a strike turns a symbol wild before
// the evaluation, and the spin ends with the host no longer waiting.
TEST_F(ElectrifiedSymbolsSideExperienceTest, ASpinCollectsAtTheDropAndTheHostGoesOnAfterTheStrikes) {
    ProbeTeslaHost* stage = openTesla();
    ASSERT_NE(stage, nullptr);
    ElectrifiedSymbolsSideExperience* coil = coilOf(stage);
    ASSERT_NE(coil, nullptr);
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    stage->setWindow(kFourSevens);
    // Whatever falls in after a cascade lines up with nothing.
    stage->drawn = {9, 8, 9, 8, 9};
    stage->immediateStopReels();
    EXPECT_TRUE(coil->isRunning());
    EXPECT_TRUE(stage->isBusy());
    EXPECT_EQ(coil->getCollectedSymbols().size(), 4u);
    // The drop's strike has made its wild when the host evaluates the window.
    ASSERT_TRUE(runUntil([stage] { return stage->callbacks >= 1; }, 60 * 10));
    EXPECT_GE(stage->wilds(), 1);
    ASSERT_TRUE(runUntil([stage] { return stage->allCascadeEnds >= 1; }, 60 * 60));
    EXPECT_FALSE(coil->isRunning());
    EXPECT_GE(stage->callbacks, 1);
    EXPECT_FALSE(stage->isBusy());
    // 1 + 4 collected - 1 struck at the drop, then one strike at every cascade that followed.
    EXPECT_LE(coil->getCurrentCharge(), 4);
    EXPECT_GE(coil->getCurrentCharge(), 1);
    EXPECT_TRUE(runUntil([stage] { return stage->isContinueProcess(); }));
}

// Leaving the machine while the coil builds up: nothing of it runs later and the host is not called back.
TEST_F(ElectrifiedSymbolsSideExperienceTest, LeavingDuringADischargeCancelsIt) {
    ProbeTeslaHost* stage = openTesla();
    ASSERT_NE(stage, nullptr);
    ProbeTesla* coil = addCoil(stage);
    ASSERT_NE(coil, nullptr);
    coil->retain();
    stage->setWindow(kFourSevens);
    coil->setCharge(10);
    coil->fireExperience(ENTRY_POINT_CASCADE_END);
    advanceSeconds(1.5);
    const int callbacks = stage->callbacks;
    coil->unregisterSideExperience();
    close();
    advanceSeconds(10.0);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(coil->isRunning());
    coil->release();
}

}  // namespace

namespace {

// The flash over a symbol turning wild shows a moment at each strike: it is decoded on the workers as the coil
// joins its machine and kept while it is there, so a strike after the cache's bound let it go does not decode it.
TEST_F(ElectrifiedSymbolsSideExperienceTest, TheStrikesFlashIsKeptWhileOnTheMachine) {
    sidetest::installPackage("tesla_coil");
    ASSERT_NE(openTesla(), nullptr);
    EXPECT_EQ(sidetest::picturesLetGo(ElectrifiedSymbolsSideExperience::flashPictures(), [this] { advance(); }),
              std::vector<std::string>());
}

}  // namespace
