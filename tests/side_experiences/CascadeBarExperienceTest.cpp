// The match machine's cascade bar: one slot per explosion wave up to 15; at the end of the explosions 5, 10 or
// 15 slots pay one, two or all three prizes as coins that land in the balance (the last coin carrying the
// remainder), the machine told of every coin and going on 0.5 s after the last; fewer than 5 pay nothing and
// the machine goes on at once. The prizes follow the total bet and its kind; nothing is built on another host.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "side_experiences/BombExperienceLayer.h"
#include "side_experiences/CascadeBarExperience.h"
#include "side_experiences/PackageHostFixture.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

class BarMachine : public MatchAnyMachine {
public:
    static BarMachine* create(bool withGems, double totalBet) {
        auto* machine = new (std::nothrow) BarMachine();
        if (!machine) return nullptr;
        machine->m_bGems = withGems;
        machine->setBets(totalBet / 10.0, totalBet);
        return qx::createWith(machine);
    }
    bool isBetWithGems() override { return m_bGems; }
    // The bets stay as the test sets them: neither the stored bet nor a bet button's index rewrites them.
    void setCurrentBetFromBetIndexArray() override {}
    void checkIfPreEndOfSpinEventShouldFire() override { ++endChecks; }
    // The spin's moments are played here by hand: a spin starts without a stake or a board of its own, and
    // each explodeCells is one wave.
    void simulateSpin() override {
        m_dCurrentWin = 0.0;
        m_dSideExperiencePaid = 0.0;
        qx::NotificationCenter::getInstance()->postNotification("NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START");
    }
    // The bomb, asked first after the explosions, opens a turn of its own (its tests are apart): the bar plays
    // here alone.
    void registerSideExperiences() override {
        MatchAnyMachine::registerSideExperiences();
        std::vector<SideExperience*> kept;
        for (SideExperience* experience : m_vSideExperiences) {
            if (dynamic_cast<BombExperienceLayer*>(experience)) {
                experience->unregisterSideExperience();
            } else {
                kept.push_back(experience);
            }
        }
        m_vSideExperiences = kept;
    }
    CascadeBarExperience* bar() const {
        for (SideExperience* experience : getSideExperiences()) {
            if (auto* found = dynamic_cast<CascadeBarExperience*>(experience)) return found;
        }
        return nullptr;
    }
    int endChecks = 0;
    bool m_bGems = false;
};

class CascadeBarExperienceTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        sidetest::installPackage("casino_match");
    }

    // The machine's package as a download leaves it on the device.

    BarMachine* open(bool withGems, double totalBet, const std::string& tag = "casino_match") {
        g_sCurrentTheme = tag;
        BarMachine* machine = BarMachine::create(withGems, totalBet);
        if (machine) runScene()->addChild(machine);
        return machine;
    }

    // A spin of `waves` explosion waves up to the end of its explosions.
    static void spinWithWaves(BarMachine* machine, int waves) {
        machine->simulateSpin();
        for (int i = 0; i < waves; ++i) machine->explodeCells();
        machine->onPostExplosions();
    }

    size_t reports(const std::string& event, const std::string& part) const {
        size_t count = 0;
        for (const std::string& line : logLines()) {
            if (line.find(event) != std::string::npos && line.find(part) != std::string::npos) ++count;
        }
        return count;
    }
};

TEST_F(CascadeBarExperienceTest, PrizesFollowTheBetWithMinimumsAndCutsAndShowShort) {
    struct Case {
        double totalBet;
        bool gems;
        int64_t first, second, third;
        const char *firstText, *secondText, *thirdText;
    };
    const Case cases[] = {
        {100, false, 1000, 3000, 10000, "1K", "3K", "10K"},
        {1000, false, 5000, 20000, 100000, "5K", "20K", "100K"},
        {1999.9, false, 9000, 39000, 199000, "9K", "39K", "199K"},
        {300000, false, 1000000, 6000000, 30000000, "1M", "6M", "30M"},
        {10000000, false, 50000000, 200000000, 1000000000, "50M", "200M", "1B"},
        {100, true, 5000, 20000, 100000, "5K", "20K", "100K"},
        {0, false, 1000, 3000, 10000, "1K", "3K", "10K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalBet);
        int64_t prizes[3];
        CascadeBarExperience::prizesForTotalBet(c.totalBet, c.gems, prizes);
        EXPECT_EQ(prizes[0], c.first);
        EXPECT_EQ(prizes[1], c.second);
        EXPECT_EQ(prizes[2], c.third);
        EXPECT_EQ(CascadeBarExperience::shortPrizeText(prizes[0]), c.firstText);
        EXPECT_EQ(CascadeBarExperience::shortPrizeText(prizes[1]), c.secondText);
        EXPECT_EQ(CascadeBarExperience::shortPrizeText(prizes[2]), c.thirdText);
    }

    BarMachine* machine = open(false, 100);
    ASSERT_NE(machine, nullptr);
    CascadeBarExperience* bar = machine->bar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getPrizeLabel(2), nullptr);
    EXPECT_EQ(bar->getPrizeLabel(0)->getString(), "1K");
    // Scaled by the text's length: "1K" at 1, "10K" at 0.7.
    EXPECT_FLOAT_EQ(bar->getPrizeLabel(0)->getScale(), 1.f);
    EXPECT_FLOAT_EQ(bar->getPrizeLabel(2)->getScale(), 0.7f);
    // A bet change recomputes; a notification with a wrong type keeps what it cannot read.
    machine->setBets(30000, 300000);
    machine->onBetPlus();
    EXPECT_EQ(bar->getPrize(0), 1000000);
    EXPECT_EQ(bar->getPrizeLabel(0)->getString(), "1M");
    qx::Dictionary* bad = qx::Dictionary::create();
    bad->setObject(qx::String::create("lots"), "total_bet");
    bad->setObject(qx::Bool::create(true), "is_bet_with_gems");
    qx::NotificationCenter::getInstance()->postNotification(CascadeBarExperience::kBetMinusEvent, bad);
    EXPECT_EQ(bar->getPrize(0), 1000000);
    EXPECT_TRUE(bar->isBetWithGems());
    EXPECT_TRUE(logged("CascadeBarExperience::onBetChangedOnListener - no total_bet"));
}

TEST_F(CascadeBarExperienceTest, WavesFillTheBarAndTheEndOfTheExplosionsPaysByTheFill) {
    struct Case {
        int waves;
        double totalBet;
        bool gems;
        double paid;
        int coins;
        const char* event;
        const char* detail;
    };
    const Case cases[] = {
        {5, 100, false, 1000, 5, "BAR_STEP_CHANGED", "\"stepCompleted\":1"},
        {12, 1000, false, 25000, 10, "BAR_STEP_CHANGED", "\"stepCompleted\":2"},
        {12, 100, true, 25000, 10, "BAR_STEP_CHANGED", "\"stepCompleted\":2"},
        // Beyond 15 the waves are ignored; 14,000 in 15 coins leaves a remainder the last coin carries.
        {20, 100, false, 14000, 15, "BAR_COMPLETED", "\"reward\":14000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waves);
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        BarMachine* machine = open(c.gems, c.totalBet);
        ASSERT_NE(machine, nullptr);
        CascadeBarExperience* bar = machine->bar();
        ASSERT_NE(bar, nullptr);
        const size_t before = reports(c.event, c.detail);
        machine->simulateSpin();
        for (int i = 0; i < c.waves; ++i) machine->explodeCells();
        const int filled = c.waves < 15 ? c.waves : 15;
        EXPECT_EQ(bar->getCascadeCount(), filled);
        EXPECT_EQ(bar->getFillSlots().size(), static_cast<size_t>(filled));
        ASSERT_NE(bar->getCountLabel(), nullptr);
        EXPECT_EQ(bar->getCountLabel()->getString(), std::to_string(filled));
        machine->onPostExplosions();
        EXPECT_EQ(reports(c.event, c.detail), before + 1);
        EXPECT_EQ(bar->getPendingReward(), static_cast<int64_t>(c.paid));
        EXPECT_EQ(machine->endChecks, 0) << "the machine waits for the coins";
        // The first coin lands after its three curves.
        advanceSeconds(3 * CascadeBarExperience::kCoinSegmentTime + 0.05);
        EXPECT_GT(g_rMyBalance, kBalance);
        EXPECT_LT(g_rMyBalance, kBalance + c.paid);
        advanceSeconds(CascadeBarExperience::kCoinInterval * c.coins);
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + c.paid) << "every coin paid, the remainder on the last";
        EXPECT_EQ(AppSettings::getBalance(), kBalance + c.paid);
        EXPECT_DOUBLE_EQ(machine->getCurrentWin(), c.paid);
        EXPECT_DOUBLE_EQ(machine->getSideExperiencePaid(), c.paid);
        EXPECT_EQ(machine->endChecks, 0);
        advanceSeconds(CascadeBarExperience::kCompletionDelay + 0.05);
        EXPECT_EQ(machine->endChecks, 1);
        EXPECT_EQ(bar->getPendingReward(), 0);
        EXPECT_EQ(bar->getCascadeCount(), 0);
        EXPECT_EQ(bar->getCountLabel()->getString(), "0");
        EXPECT_TRUE(bar->getFillSlots().empty());
        // The next spin's waves start from an empty bar.
        spinWithWaves(machine, 2);
        EXPECT_EQ(machine->endChecks, 2);
        advanceSeconds(1.0);
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + c.paid);
        machine->removeFromParentAndCleanup(true);
    }
}

TEST_F(CascadeBarExperienceTest, FourWavesPayNothingAndTheBarEmptiesInTenthsAfterTheMachineGoesOn) {
    BarMachine* machine = open(false, 100);
    ASSERT_NE(machine, nullptr);
    CascadeBarExperience* bar = machine->bar();
    ASSERT_NE(bar, nullptr);
    spinWithWaves(machine, 4);
    EXPECT_EQ(machine->endChecks, 1) << "at once";
    EXPECT_EQ(bar->getPendingReward(), 0);
    // Each slot scales for 0.15 s; the turns are 0.1 s apart: the first is gone at 0.15 s, the last at 0.45 s.
    advanceSeconds(0.2);
    EXPECT_EQ(bar->getCascadeCount(), 3);
    advanceSeconds(0.3);
    EXPECT_EQ(bar->getCascadeCount(), 0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance);
    EXPECT_DOUBLE_EQ(machine->getCurrentWin(), 0.0);
}

TEST_F(CascadeBarExperienceTest, TheHintsGoAtTheFirstSpinAndAnotherHostGetsNoBar) {
    BarMachine* machine = open(false, 100);
    ASSERT_NE(machine, nullptr);
    CascadeBarExperience* bar = machine->bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), machine);
    EXPECT_EQ(bar->getZOrder(), CascadeBarExperience::kLayerZOrder);
    EXPECT_TRUE(bar->hasTooltips());
    machine->simulateSpin();
    EXPECT_FALSE(bar->hasTooltips());
    // The slots' table on "casino_match": slot 10 sits on the left at two thirds.
    ASSERT_NE(bar->getBarBackground(), nullptr);
    const qx::Size size = bar->getBarBackground()->getContentSize();
    EXPECT_FLOAT_EQ(bar->getPositionOfFillSprite(10).x, size.width * 0.4225f);
    EXPECT_FLOAT_EQ(bar->getPositionOfFillSprite(10).y, size.height * 0.66f);
    EXPECT_FLOAT_EQ(bar->getPositionOfFillSprite(16).x, 0.f);

    CascadeBarExperience* loose = CascadeBarExperience::create();
    ASSERT_NE(loose, nullptr);
    qx::Layer* host = qx::Layer::create();
    runScene()->addChild(host);
    loose->registerSideExperience(host, nullptr);
    EXPECT_FALSE(loose->isAttached());
    EXPECT_FALSE(loose->shouldFireNow(ENTRY_POINT_MATCH_POST_EXPLOSIONS));
    qx::NotificationCenter::getInstance()->postNotification(CascadeBarExperience::kCascadeEvent);
    EXPECT_EQ(loose->getCascadeCount(), 0);
    loose->unregisterSideExperience();
}

TEST_F(CascadeBarExperienceTest, LeavingTheMachineWithCoinsInTheAirPaysWhatHasNotLanded) {
    BarMachine* machine = open(false, 1000);
    ASSERT_NE(machine, nullptr);
    spinWithWaves(machine, 5);
    advanceSeconds(3 * CascadeBarExperience::kCoinSegmentTime + 0.05);
    const double landed = g_rMyBalance - kBalance;
    EXPECT_GT(landed, 0.0);
    EXPECT_LT(landed, 5000.0);
    machine->retain();
    machine->removeFromParentAndCleanup(true);
    EXPECT_DOUBLE_EQ(g_rMyBalance - kBalance, 5000.0) << "the whole first prize, once";
    EXPECT_EQ(AppSettings::getBalance(), kBalance + 5000.0);
    advanceSeconds(2.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance - kBalance, 5000.0);
    EXPECT_EQ(machine->endChecks, 0) << "nothing calls back into the machine that left";
    machine->release();
}

}  // namespace

namespace {

// An explosion wave fills a slot of the bar in its frame: the slots' pictures are decoded on the workers as the
// bar is built and kept while it is on the machine.
TEST_F(CascadeBarExperienceTest, TheFillingSlotsAreKeptWhileTheBarIsOnTheMachine) {
    ASSERT_NE(open(false, 1000.0), nullptr);
    EXPECT_EQ(sidetest::picturesLetGo(CascadeBarExperience::fillPictures(), [this] { advance(); }),
              std::vector<std::string>());
}

}  // namespace
