// The phoenix side bar on "phoenix_synergy" spun on scripted strip stops: a step for a paid spin with the three
// top symbols in view (the stop held while it animates), every paid spin's bet in the average, nothing in free
// spins; the twentieth step opens the bonus 1.5 s later with ceil(average x 4.8f + steps' bonus) as base prize
// (5.2 b + 1 at a constant whole bet b), the stage held until the bonus ends and pays in the bet currency once;
// a stored full bar, a bonus that cannot be made, the stored record, the prize label and the tooltip.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "bonus/common/PhoenixSynergyBonus.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/ConstantReelsStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "side_experiences/PackageHostFixture.h"
#include "side_experiences/SymbolCollectionBar.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "support/ScreenPictures.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

class PhoenixStage : public ConstantReelsStage {
public:
    static PhoenixStage* create() { return qx::createWith(new (std::nothrow) PhoenixStage()); }
    using BaseStage::m_nFreeSpinsLeft;

    // The strip stops of the next spin, drawn after the base's fill.
    void fillReel(int reel) override {
        ConstantReelsStage::fillReel(reel);
        if (reel == kReelCount - 1 && !stops.empty()) RandomSource::setScriptedSequence(stops);
    }
    std::vector<uint32_t> stops;
};

using Strips = std::vector<std::vector<int>>;

bool windowHas(const std::vector<int>& strip, uint32_t stop, int type) {
    for (size_t i = 0; i < 3; ++i) {
        if (strip[(stop + i) % strip.size()] == type) return true;
    }
    return false;
}

bool windowIsPlain(const std::vector<int>& strip, uint32_t stop) {
    for (int type : {11, 12, 13, 14, 15, 17}) {
        if (windowHas(strip, stop, type)) return false;
    }
    return true;
}

// Stops whose windows hold no feature symbol; with `triple` reels 1 to 3 show types 0, 1 and 2, otherwise no
// reel shows type 2.
std::vector<uint32_t> plainStops(const Strips& strips, bool triple) {
    std::vector<uint32_t> stops;
    for (size_t reel = 0; reel < strips.size(); ++reel) {
        const std::vector<int>& strip = strips[reel];
        uint32_t found = 0;
        bool any = false;
        for (uint32_t stop = 0; stop < strip.size() && !any; ++stop) {
            if (!windowIsPlain(strip, stop)) continue;
            if (triple && reel < 3 && !windowHas(strip, stop, static_cast<int>(reel))) continue;
            if (!triple && windowHas(strip, stop, 2)) continue;
            found = stop;
            any = true;
        }
        if (!any) return {};
        stops.push_back(found);
    }
    return stops;
}

class PhoenixSideBarTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("phoenix_synergy", true);
        qxtest::putWallet(kBalance, kGems, 100000);
        sidetest::installPackage("phoenix_synergy");
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        stagetest::StageFixture::TearDown();
    }

    static void storeProgress(int count, double bets, int spins, double bonus) {
        qx::Dictionary* record = qx::Dictionary::create();
        record->setObject(qx::Integer::create(count), "current");
        record->setObject(qx::Double::create(bonus), "triplePhoenixBonus");
        record->setObject(qx::Double::create(bets), "totalBetAmountDuringBarFill");
        record->setObject(qx::Integer::create(spins), "numberOfSpinsDuringBarFill");
        AppSettings::setDictionaryForKey(SymbolCollectionBar::kProgressKey, record);
    }

    // Opens the machine and learns its ordinary strips from a first spin (which the bar counts).
    PhoenixStage* openPhoenix() {
        PhoenixStage* stage = openAs<PhoenixStage>("phoenix_synergy");
        if (!stage || !stage->getSideBar()) return nullptr;
        stage->stops = {0, 0, 0, 0, 0};
        stage->processSpin();
        if (!runUntil([stage] { return !stage->getSpinFlag(); })) return nullptr;
        strips = stage->getSpinStrips();
        return stage;
    }

    // The machine opened on a stored record, its strips learnt beforehand on a visit of its own.
    PhoenixStage* openPhoenixWith(int count, double bets, int spins, double bonus) {
        if (strips.empty() && !openPhoenix()) return nullptr;
        close();
        storeProgress(count, bets, spins, bonus);
        return openAs<PhoenixStage>("phoenix_synergy");
    }

    // A spin stopping on plain windows, with or without the triple, run until the stage has finished it.
    bool spin(PhoenixStage* stage, bool triple) {
        stage->stops = plainStops(strips, triple);
        if (stage->stops.empty()) return false;
        stage->processSpin();
        return runUntil([stage] { return !stage->getSpinFlag(); });
    }

    PhoenixSynergyBonus* openBonus(PhoenixStage* stage) {
        for (qx::Node* child : stage->getChildren()) {
            if (auto* bonus = dynamic_cast<PhoenixSynergyBonus*>(child)) return bonus;
        }
        return nullptr;
    }

    // The bonus played to its end: Go, covers tapped in cell order until a colour wins, the win popup, a collect
    // that skips the count-up, the collect, and the fade-out. The prize it showed.
    double playBonusToItsEnd(PhoenixSynergyBonus* bonus) {
        if (!bonus) return -1.0;
        qx::RefPtr<PhoenixSynergyBonus> keep(bonus);
        bonus->onGoPressed();
        for (int cell = 0; cell < PhoenixSynergyBonus::kCells && bonus->getPhoenixMenu()->isEnabled(); ++cell) {
            bonus->onPhoenixPressed(bonus->getCover(cell));
            advanceSeconds(PhoenixSynergyBonus::kTapSpacing);
        }
        advanceSeconds(PhoenixSynergyBonus::kWinPopupDelay + 0.1);
        const double prize = bonus->getPrize();
        bonus->onCollect();
        bonus->onCollect();
        advanceSeconds(PhoenixSynergyBonus::kFadeOutTime + 0.1);
        return prize;
    }

    Strips strips;
};

TEST_F(PhoenixSideBarTest, TheBasePrizeIsTheAverageTermPlusTheStepsTakenUpIn64Bits) {
    struct Case {
        double bets;
        int spins;
        double bonus;
        double prize;
    };
    const float step = 0.02f;
    const Case cases[] = {
        // A constant bet of 1000 over 20 steps: 4800.00019 + 399.99999, up to 5201.
        {20000, 20, 20 * 1000 * static_cast<double>(step), 5201},
        {1000 * 57, 57, 20 * 1000 * static_cast<double>(step), 5201},
        {0, 0, 0, 0},
        // Beyond a 32-bit whole number.
        {20e9, 20, 20 * 1e9 * static_cast<double>(step), 5200000182},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bets);
        EXPECT_DOUBLE_EQ(SymbolCollectionBar::basePrize(c.bets, c.spins, c.bonus), c.prize);
    }
    const struct {
        double prize;
        const char* text;
    } labels[] = {{123456, "123K"}, {123456789, "123M"}, {99999, "99,999"}, {0, "0"}, {123456789012, "123B"}};
    for (const auto& label : labels) EXPECT_EQ(SymbolCollectionBar::prizeText(label.prize), label.text);
}

TEST_F(PhoenixSideBarTest, TheTripleAddsOneHeldStepAndEveryPaidSpinCountsItsBet) {
    PhoenixStage* stage = openPhoenix();
    ASSERT_NE(stage, nullptr);
    SymbolCollectionBar* bar = stage->getSideBar();
    const double bet = stage->getTotalBet();
    const int before = bar->getCount();
    const int spinsBefore = bar->getSpinsDuringFill();

    ASSERT_TRUE(spin(stage, false));
    EXPECT_EQ(bar->getCount(), before);
    EXPECT_EQ(bar->getSpinsDuringFill(), spinsBefore + 1);
    EXPECT_FALSE(bar->isHoldingStage());

    stage->stops = plainStops(strips, true);
    ASSERT_FALSE(stage->stops.empty());
    stage->processSpin();
    ASSERT_TRUE(runUntil([bar] { return bar->isHoldingStage(); }));
    EXPECT_TRUE(stage->getSpinFlag()) << "the stop waits for the step";
    EXPECT_EQ(bar->getCount(), before);
    ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
    EXPECT_EQ(bar->getCount(), before + 1) << "one step however many of each are in view";
    EXPECT_EQ(bar->getSpinsDuringFill(), spinsBefore + 2);
    EXPECT_DOUBLE_EQ(bar->getPhoenixBonus(), bet * static_cast<double>(0.02f));
    ASSERT_NE(bar->getCountLabel(), nullptr);
    EXPECT_EQ(bar->getCountLabel()->getString(), std::to_string(before + 1) + "/20");
    EXPECT_EQ(stage->getWaitCount(), 0);

    // Stored, and read back by the next visit.
    qx::Dictionary* record = AppSettings::getDictionaryForKey(SymbolCollectionBar::kProgressKey);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(ParseUtils::parseInt(record, "current"), before + 1);
    EXPECT_DOUBLE_EQ(ParseUtils::parseDouble(record, "totalBetAmountDuringBarFill"), bar->getBetsDuringFill());

    // Free spins left: neither steps nor bets.
    stage->m_nFreeSpinsLeft = 3;
    bar->fireBarExperience();
    EXPECT_EQ(bar->getSpinsDuringFill(), spinsBefore + 2);
    stage->m_nFreeSpinsLeft = 0;
}

TEST_F(PhoenixSideBarTest, TheTwentiethStepOpensTheBonusWhichPaysOnceAndEmptiesTheBar) {
    // The bar one step short, at the bet the machine opens with (a whole number).
    PhoenixStage* stage = openPhoenix();
    ASSERT_NE(stage, nullptr);
    const double bet = stage->getTotalBet();
    ASSERT_EQ(bet, std::floor(bet));
    const double step = bet * static_cast<double>(0.02f);
    stage = openPhoenixWith(19, bet * 19, 19, step * 19);
    ASSERT_NE(stage, nullptr);
    SymbolCollectionBar* bar = stage->getSideBar();
    ASSERT_EQ(bar->getCount(), 19);

    stage->stops = plainStops(strips, true);
    stage->processSpin();
    ASSERT_TRUE(runUntil([bar] { return bar->getCount() == 20; }));
    // The step's own half second, then the bonus kBonusDelay later.
    advanceSeconds(0.55);
    EXPECT_DOUBLE_EQ(bar->getPrize(), std::floor(std::round(52.0 * bet) / 10.0) + 1.0)
        << "5.2 b + 1 for a constant whole bet";
    EXPECT_DOUBLE_EQ(bar->getPrize(), SymbolCollectionBar::basePrize(bet * 20, 20, step * 20));
    advanceSeconds(SymbolCollectionBar::kBonusDelay - 0.15);
    EXPECT_EQ(openBonus(stage), nullptr);
    advanceSeconds(0.2);
    PhoenixSynergyBonus* bonus = openBonus(stage);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->getZOrder(), SymbolCollectionBar::kBonusZOrder);
    EXPECT_DOUBLE_EQ(bonus->getBasePrize(), bar->getPrize());
    EXPECT_TRUE(stage->getSpinFlag()) << "held until the bonus ends";
    EXPECT_TRUE(bar->isHoldingStage());

    const int64_t diamonds = g_rMyBlackDiamonds;
    const double prize = playBonusToItsEnd(bonus);
    bonus = nullptr;
    EXPECT_GT(prize, 0.0);
    EXPECT_EQ(g_rMyBlackDiamonds, diamonds + static_cast<int64_t>(prize)) << "the machine bets black diamonds";
    EXPECT_EQ(AppSettings::getBlackDiamonds(), g_rMyBlackDiamonds);
    EXPECT_EQ(openBonus(stage), nullptr);
    EXPECT_EQ(bar->getCount(), 0);
    EXPECT_EQ(bar->getSpinsDuringFill(), 0);
    EXPECT_EQ(bar->getCountLabel()->getString(), "0/20");
    EXPECT_EQ(bar->getPrizeLabel()->getString(), "0");
    EXPECT_FALSE(bar->isHoldingStage());
    EXPECT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
    EXPECT_TRUE(logged("TOP_THREE_SYMBOLS_COLLECTION_BAR_COMPLETE"));

    // A second end (a repeated notification) pays nothing more.
    qx::Dictionary* again = qx::Dictionary::create();
    again->setObject(qx::Double::create(prize), "prize");
    again->setObject(qx::Integer::create(2), "multiplier");
    qx::NotificationCenter::getInstance()->postNotification(PhoenixSynergyBonus::kEndedEvent, again);
    EXPECT_EQ(g_rMyBlackDiamonds, diamonds + static_cast<int64_t>(prize));
}

// The bonus's pictures are decoded on the workers from the step that fills the bar: neither the bonus's opening
// nor its win popup, after the cache's bound has let go of what no node holds, decodes a picture on the game thread.
TEST_F(PhoenixSideBarTest, TheBonusAndItsWinPopupDecodeNothingInTheirFrames) {
    PhoenixStage* stage = openPhoenix();
    ASSERT_NE(stage, nullptr);
    const double bet = stage->getTotalBet();
    const double step = bet * static_cast<double>(0.02f);
    qxtest::layMissingPictures(PhoenixSynergyBonus::pictures());
    stage = openPhoenixWith(19, bet * 19, 19, step * 19);
    ASSERT_NE(stage, nullptr);
    SymbolCollectionBar* bar = stage->getSideBar();
    stage->stops = plainStops(strips, true);
    stage->processSpin();
    ASSERT_TRUE(runUntil([bar] { return bar->getCount() == 20; }));
    advanceSeconds(0.55 + SymbolCollectionBar::kBonusDelay - 0.15);
    ASSERT_EQ(openBonus(stage), nullptr);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    dropPicturesNoNodeHolds();
    const uint64_t decodes = textures->decodesInPlace();
    advanceSeconds(0.2);
    PhoenixSynergyBonus* bonus = openBonus(stage);
    ASSERT_NE(bonus, nullptr);
    size_t shown = 0;
    EXPECT_EQ(qxtest::undeclaredPictures(bonus, PhoenixSynergyBonus::pictures(), &shown), std::vector<std::string>());
    EXPECT_GT(shown, 10u);
    EXPECT_GT(playBonusToItsEnd(bonus), 0.0);
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
}

TEST_F(PhoenixSideBarTest, AStoredFullBarStartsTheBonusWithoutTheTripleAndARefusedBonusReleasesTheStage) {
    PhoenixStage* stage = openPhoenixWith(20, 20000, 20, 400);
    ASSERT_NE(stage, nullptr);
    SymbolCollectionBar* bar = stage->getSideBar();
    stage->stops = plainStops(strips, false);
    ASSERT_FALSE(stage->stops.empty());
    stage->processSpin();
    // The next paid spin, without the triple: the bonus comes, and the stop waits for it.
    ASSERT_TRUE(runUntil([&] { return openBonus(stage) != nullptr; }));
    EXPECT_TRUE(stage->getSpinFlag());
    playBonusToItsEnd(openBonus(stage));
    ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
    EXPECT_EQ(bar->getCount(), 0);

    // A record whose bets make a prize no wallet holds: the bonus refuses it and the stage goes on.
    stage = openPhoenixWith(20, 1e300, 1, 0);
    ASSERT_NE(stage, nullptr);
    bar = stage->getSideBar();
    ASSERT_TRUE(spin(stage, false));
    EXPECT_TRUE(logged("SymbolCollectionBar::startBonus - the bonus cannot be made: the stage goes on"));
    EXPECT_EQ(openBonus(stage), nullptr);
    EXPECT_FALSE(bar->isHoldingStage());
    EXPECT_EQ(stage->getWaitCount(), 0);
    EXPECT_EQ(bar->getCount(), 20) << "still full: the next paid spin tries again";
}

TEST_F(PhoenixSideBarTest, ADamagedRecordIsClampedAndTheTooltipKeepsOffWhileAPromotionIsOpen) {
    storeProgress(45, -3, 2, 10);
    PhoenixStage* stage = openAs<PhoenixStage>("phoenix_synergy");
    ASSERT_NE(stage, nullptr);
    SymbolCollectionBar* bar = stage->getSideBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getCount(), 20);
    EXPECT_DOUBLE_EQ(bar->getBetsDuringFill(), 0.0);
    EXPECT_EQ(bar->getSpinsDuringFill(), 0);

    EXPECT_TRUE(bar->isTooltipShown()) << "shown when the bar is built";
    advanceSeconds(SymbolCollectionBar::kTooltipTime + 0.6);
    EXPECT_FALSE(bar->isTooltipShown());
    qx::NotificationCenter::getInstance()->postNotification("ON_VIP_SLIDING_PROMO_OPENED");
    bar->showBarTooltip();
    EXPECT_FALSE(bar->isTooltipShown());
    qx::NotificationCenter::getInstance()->postNotification("ON_VIP_SLIDING_PROMO_CLOSED");
    bar->showBarTooltip();
    EXPECT_TRUE(bar->isTooltipShown());
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_SPIN_START_EVENT");
    EXPECT_FALSE(bar->isTooltipShown()) << "a spin hides it";
}

}  // namespace
