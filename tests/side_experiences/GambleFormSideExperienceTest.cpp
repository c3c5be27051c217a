// The side bets of "winner": the multipliers from the odds (capped at 50, a zero weight giving the cap), the
// panel the line host builds (three boxes, stakes 1 to 100 with the buttons' bounds), placing and the forced
// removal from the last box backward (a stake or bet change, and at settlement against the black diamonds),
// and spins on scripted grids: each gamble won or lost, stakes charged and wins paid at the stop, the host
// called back after 1.0 s when it paid and at once otherwise, double pay without charge in free spins and
// the lock lifted at the count of 1. Registered elsewhere it stays inert.

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemToggle.h"
#include "nodes/Layer.h"
#include "side_experiences/GambleFormLineWinAttributeData.h"
#include "side_experiences/GambleFormSideExperience.h"
#include "side_experiences/GambleFormSideExperienceRateService.h"
#include "side_experiences/GambleFormSymbolCountAttributeData.h"
#include "side_experiences/GambleFormSymbolPositionAttributeData.h"
#include "side_experiences/PackageHostFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"

namespace {

constexpr const char* kSettleSource = "GambleFormSideExperience::fireExperience stakes";
constexpr const char* kWinSource = "GambleFormSideExperience::addToWin";

class WinnerHost : public BaseStageWithSideExperienceEntryPoints {
public:
    static WinnerHost* create() { return qx::createWith(new (std::nothrow) WinnerHost()); }
    using BaseStage::m_bFreeSpinMode;
    using BaseStage::m_nFreeSpinsLeft;
    void addToSumTotalBetForLevelProgress(double) override {}
    // Every change of the black diamonds with its source: the stakes, the gamble wins and the spin's own.
    void addToBlackDiamondsAndSave(int64_t amount, const char* source) override {
        moves.push_back({amount, source ? source : ""});
        BaseStageWithSideExperienceEntryPoints::addToBlackDiamondsAndSave(amount, source);
    }
    int64_t movedBy(const std::string& source) const {
        int64_t sum = 0;
        for (const Move& move : moves) {
            if (move.source == source) sum += move.amount;
        }
        return sum;
    }
    GambleFormSideExperience* bets() const {
        for (SideExperience* experience : getSideExperiences()) {
            if (auto* found = dynamic_cast<GambleFormSideExperience*>(experience)) return found;
        }
        return nullptr;
    }

    struct Move {
        int64_t amount;
        std::string source;
    };
    std::vector<Move> moves;
};

class OtherHost : public qx::Layer {
public:
    static OtherHost* create() { return qx::createWith(new (std::nothrow) OtherHost()); }
    void onDone() { ++calls; }
    int calls = 0;
};

class GambleFormSideExperienceTest : public sidetest::BlackDiamondPackageFixture {
protected:
    void SetUp() override {
        BlackDiamondPackageFixture::SetUp();
        setUpPackage("winner");
    }

    WinnerHost* openHost() {
        host = openPackageHost<WinnerHost>("winner");
        bets = host ? host->bets() : nullptr;
        return host;
    }

    // The cell code of a symbol of the type in the machine's table; -1 when it has none.
    int codeOf(int type) {
        for (int index = 0; index < 20; ++index) {
            SymbolInfo* info = host->getSymbolInfoAt(index);
            if (info && info->getNType() == type) return index;
        }
        return -1;
    }

    // The next spin stops on these 15 symbol types (window grid order).
    bool placeTypes(const std::vector<int>& types) {
        std::vector<int> cells;
        for (int type : types) {
            const int code = codeOf(type);
            if (code < 0) return false;
            cells.push_back(code);
        }
        return placeNextGrid(host, cells);
    }

    qx::MenuItemToggle* box(int index) { return bets->getBoxToggles()[static_cast<size_t>(index)]; }
    // A press of the box as the menu gives it: the toggle's callback with the toggle as sender.
    void press(int index) { box(index)->activate(); }
    std::vector<bool> placed() const {
        std::vector<bool> flags;
        for (GambleFormAttributeData* gamble : bets->getGambles()) flags.push_back(gamble->isPlaced());
        return flags;
    }
    void stakeIndex(int index) {
        while (bets->getBetIndex() < index) bets->onBetPlus();
        while (bets->getBetIndex() > index) bets->onBetMinus();
    }

    WinnerHost* host = nullptr;
    GambleFormSideExperience* bets = nullptr;
};

// No payline wins (reels 0 to 2 share no symbol), no wild, no symbol 7 on cell 14.
const std::vector<int> kLosing = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};

// A game test for its autorelease pool: the default gambles are autoreleased.
class GambleFormSideExperienceRatesTest : public qxtest::GameTest {};

TEST_F(GambleFormSideExperienceRatesTest, TheMultipliersFollowTheOddsCappedAt50) {
    struct CountCase {
        int wild;
        int total;
        int multiplier;
    };
    // p^2 (1 - p)^13 is at most 0.0028 (p = 2/15): the two-wild gamble always comes to the cap.
    const CountCase counts[] = {{8, 444, 50}, {2, 15, 50}, {0, 444, 50}, {0, 0, 50}, {444, 444, 50}};
    for (const CountCase& c : counts) {
        EXPECT_EQ(GambleFormSideExperienceRateService::countMultiplier(c.wild, c.total), c.multiplier)
            << c.wild << "/" << c.total;
    }
    struct PositionCase {
        int total;
        int seven;
        int multiplier;
    };
    const PositionCase positions[] = {{444, 90, 3},  {100, 2, 49}, {101, 2, 49}, {102, 2, 50},
                                      {1000, 1, 50}, {10, 10, 0},  {444, 0, 50}};
    for (const PositionCase& c : positions) {
        EXPECT_EQ(GambleFormSideExperienceRateService::positionMultiplier(c.total, c.seven), c.multiplier)
            << c.total << "/" << c.seven;
    }

    GambleFormSideExperienceRateService* none = GambleFormSideExperienceRateService::create(nullptr);
    ASSERT_NE(none, nullptr);
    qx::Array* gambles = none->getDefaultGambleArray();
    ASSERT_NE(gambles, nullptr);
    ASSERT_EQ(gambles->count(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* gamble = dynamic_cast<GambleFormAttributeData*>(gambles->objectAtIndex(i));
        ASSERT_NE(gamble, nullptr);
        EXPECT_EQ(gamble->getGambleNumber(), static_cast<int>(i));
        EXPECT_EQ(gamble->getGambleType(), static_cast<GAMBLE_FORM_GAMBLE_TYPE>(i));
        EXPECT_FALSE(gamble->isPlaced());
        EXPECT_EQ(gamble->getPayoutFactor(), i == 2 ? 2 : 50) << "without odds the derived ones are the cap";
    }
}

TEST_F(GambleFormSideExperienceTest, TheStakeTableAndTheMiniSymbols) {
    const float stakes[] = {1, 3, 5, 10, 15, 20, 30, 40, 50, 75, 100};
    for (int i = 0; i < GambleFormSideExperience::kStakeCount; ++i) {
        EXPECT_FLOAT_EQ(GambleFormSideExperience::getStakeForIndex(i), stakes[i]) << i;
    }
    EXPECT_EQ(GambleFormSideExperience::getStakeForIndex(-1), 0.f);
    EXPECT_EQ(GambleFormSideExperience::getStakeForIndex(11), 0.f);
    const std::pair<int, const char*> minis[] = {
        {0, "item_01-bet"}, {7, "item_08-bet"}, {8, ""},          {11, "scatter-bet"},
        {12, "bonus-bet"},  {13, ""},           {15, "wild-bet"}, {-1, ""}};
    for (const auto& m : minis) EXPECT_EQ(GambleFormSideExperience::getSpriteNameForItem(m.first), m.second);
}

TEST_F(GambleFormSideExperienceTest, TheLineHostBuildsThePanelWithTheOddsMultipliersAndTheStakeBounds) {
    ASSERT_NE(openHost(), nullptr);
    ASSERT_NE(bets, nullptr);
    EXPECT_EQ(bets->getParent(), host);
    EXPECT_EQ(bets->getZOrder(), GambleFormSideExperience::kZOrder);
    // The machine's odds: wild 8 of 444, symbol 7 weighs 90.
    SymbolRatesService* rates = host->getSymbolRatesService();
    ASSERT_EQ(rates->returnRateTotalNum(), 444);
    ASSERT_EQ(rates->returnWildSymbolRate(), 8);
    ASSERT_EQ(rates->returnNormalSymbolRate(7), 90);
    ASSERT_EQ(bets->getGambles().size(), 3u);
    const int multipliers[] = {50, 3, 2};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bets->getGambles()[static_cast<size_t>(i)]->getPayoutFactor(), multipliers[i]);
    auto* count = dynamic_cast<GambleFormSymbolCountAttributeData*>(bets->getGambles()[0]);
    auto* position = dynamic_cast<GambleFormSymbolPositionAttributeData*>(bets->getGambles()[1]);
    ASSERT_TRUE(count && position);
    EXPECT_EQ(count->getSymbolType(), WILD_SYMBOL);
    EXPECT_EQ(count->getCount(), 2);
    EXPECT_EQ(position->getSymbolType(), 7);
    EXPECT_EQ(position->getPosition(), 14);

    ASSERT_EQ(bets->getBoxToggles().size(), 3u);
    ASSERT_EQ(bets->getPotentialWinLabels().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box(i)->getTag(), GambleFormSideExperience::kBoxTag + i);
        EXPECT_TRUE(box(i)->isEnabled());
    }
    ASSERT_TRUE(bets->getPlusButton() && bets->getMinusButton() && bets->getBetLabel());
    EXPECT_FALSE(bets->getMinusButton()->isEnabled()) << "the stake starts at its lowest";
    EXPECT_TRUE(bets->getPlusButton()->isEnabled());

    struct Case {
        int index;
        const char* stake;
        const char* potentials[3];
        bool plus;
        bool minus;
    };
    const Case cases[] = {
        {0, "1", {"50", "3", "2"}, true, false},
        {1, "3", {"150", "9", "6"}, true, true},
        {9, "75", {"3,750", "225", "150"}, true, true},
        {10, "100", {"5,000", "300", "200"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        stakeIndex(c.index);
        EXPECT_EQ(bets->getBetLabel()->getString(), c.stake);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bets->getPotentialWinLabels()[static_cast<size_t>(i)]->getString(), c.potentials[i]);
        }
        EXPECT_EQ(bets->getPlusButton()->isEnabled(), c.plus);
        EXPECT_EQ(bets->getMinusButton()->isEnabled(), c.minus);
    }
    bets->onBetPlus();
    EXPECT_EQ(bets->getBetIndex(), 10) << "plus at the top changes nothing";
    stakeIndex(0);
    bets->onBetMinus();
    EXPECT_EQ(bets->getBetIndex(), 0) << "minus at the bottom changes nothing";
    EXPECT_EQ(bets->getBetLabel()->getString(), "1");
}

TEST_F(GambleFormSideExperienceTest, AWalletThatNoLongerCoversThePlacedBoxesLosesThemFromTheLastBackward) {
    ASSERT_NE(openHost(), nullptr);
    ASSERT_NE(bets, nullptr);
    const int64_t totalBet = static_cast<int64_t>(host->getTotalBet());
    ASSERT_GT(totalBet, 0);

    // Each box is taken only while the wallet covers the spin's bet and one more stake.
    qxtest::putWallet(0, 0, totalBet + 2);
    press(2);
    press(0);
    press(1);
    EXPECT_EQ(placed(), (std::vector<bool>{true, false, true})) << "the third stake is refused";
    EXPECT_EQ(bets->getTotalGambleBet(), 2);
    EXPECT_TRUE(box(2)->isSelected());
    EXPECT_FALSE(box(1)->isSelected());
    press(2);
    EXPECT_EQ(placed(), (std::vector<bool>{true, false, false})) << "a placed box comes off";
    EXPECT_EQ(bets->getTotalGambleBet(), 1);
    press(1);
    press(2);
    EXPECT_EQ(placed(), (std::vector<bool>{true, true, false}));

    struct Case {
        const char* name;
        int64_t wallet;
        int stakeIndex;
        std::vector<bool> kept;
    };
    // With stake 3 (index 1) the three boxes cost 9.
    const Case cases[] = {
        {"all covered", totalBet + 9, 1, {true, true, true}},
        {"one short", totalBet + 8, 1, {true, true, false}},
        {"covers one", totalBet + 3, 1, {true, false, false}},
        {"covers none", totalBet + 2, 1, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stakeIndex(0);
        qxtest::putWallet(0, 0, totalBet + 100);
        for (int i = 0; i < 3; ++i) bets->setGambleActive(true, i);
        qxtest::putWallet(0, 0, c.wallet);
        stakeIndex(c.stakeIndex);
        EXPECT_EQ(placed(), c.kept) << "raising the stake";
        EXPECT_TRUE(bets->checkBetEligibility(bets->getTotalGambleBet()));

        stakeIndex(c.stakeIndex);
        qxtest::putWallet(0, 0, totalBet + 100);
        for (int i = 0; i < 3; ++i) bets->setGambleActive(true, i);
        qxtest::putWallet(0, 0, c.wallet);
        host->setBetIndex(host->getBetIndex());
        EXPECT_EQ(placed(), c.kept) << "a bet change";
    }
    // Lowering the stake never checks the wallet.
    qxtest::putWallet(0, 0, 0);
    stakeIndex(1);
    stakeIndex(0);
    EXPECT_EQ(bets->getBetIndex(), 0);
}

TEST_F(GambleFormSideExperienceTest, EachStopChargesThePlacedStakesAndPaysTheGamblesThatCameTrue) {
    struct Case {
        const char* name;
        std::vector<int> grid;
        std::vector<bool> boxes;
        int stakeIndex;
        int64_t win;
    };
    std::vector<int> twoWilds = kLosing;
    twoWilds[3] = twoWilds[9] = WILD_SYMBOL;
    std::vector<int> threeWilds = twoWilds;
    threeWilds[4] = WILD_SYMBOL;
    std::vector<int> sevenAt14 = kLosing;
    sevenAt14[14] = 7;
    std::vector<int> sevenAt13 = kLosing;
    sevenAt13[13] = 7;
    const std::vector<int> middleRow = {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 6, 7, 8, 9, 1};
    std::vector<int> scatters = kLosing;
    scatters[0] = scatters[6] = scatters[12] = SCATTER_SYMBOL;
    const Case cases[] = {
        {"exactly two wilds", twoWilds, {true, false, false}, 0, 50},
        {"three wilds are not two", threeWilds, {true, false, false}, 0, 0},
        {"symbol 7 on cell 14", sevenAt14, {false, true, false}, 1, 9},
        {"symbol 7 beside it", sevenAt13, {false, true, false}, 1, 0},
        {"a line win", middleRow, {false, false, true}, 0, 2},
        {"scatters are no line win", scatters, {false, false, true}, 0, 0},
        {"all three on two wilds", twoWilds, {true, true, true}, 10, 5000},
        {"none placed", middleRow, {false, false, false}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openHost(), nullptr);
        ASSERT_NE(bets, nullptr);
        stakeIndex(c.stakeIndex);
        for (int i = 0; i < 3; ++i) {
            if (c.boxes[static_cast<size_t>(i)]) press(i);
        }
        ASSERT_EQ(placed(), c.boxes);
        const int64_t stakes = bets->getTotalGambleBet();
        ASSERT_TRUE(placeTypes(c.grid));
        host->onSpinPressed();
        ASSERT_TRUE(host->getSpinFlag());
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(box(i)->isEnabled()) << "locked while the reels spin";
        ASSERT_TRUE(runUntil([this] { return bets->isFiring(); }));
        EXPECT_EQ(host->movedBy(kSettleSource), -stakes);
        EXPECT_EQ(host->movedBy(kWinSource), c.win);
        EXPECT_EQ(bets->getLastWinSum(), c.win);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(box(i)->isEnabled()) << "free again once settled";
        EXPECT_EQ(placed(), c.boxes) << "placed boxes stay placed";
        // The host waits 1.0 s after a payment, goes on at once otherwise.
        advanceSeconds(c.win > 0 ? 0.9 : 0.05);
        EXPECT_EQ(bets->isFiring(), c.win > 0);
        advanceSeconds(0.2);
        EXPECT_FALSE(bets->isFiring());
        EXPECT_EQ(host->movedBy(kWinSource), c.win) << "paid once";
        qxtest::expectWalletStored();
        close();
    }
}

TEST_F(GambleFormSideExperienceTest, SettlementTakesOffWhatTheBlackDiamondsNoLongerCoverFromTheLastBox) {
    ASSERT_NE(openHost(), nullptr);
    ASSERT_NE(bets, nullptr);
    const int64_t totalBet = static_cast<int64_t>(host->getTotalBet());
    stakeIndex(3);  // 10 a box
    for (int i = 0; i < 3; ++i) press(i);
    ASSERT_EQ(bets->getTotalGambleBet(), 30);
    std::vector<int> twoWilds = kLosing;
    twoWilds[3] = twoWilds[9] = WILD_SYMBOL;
    ASSERT_TRUE(placeTypes(twoWilds));
    qxtest::putWallet(0, 0, totalBet + 30);
    host->onSpinPressed();
    ASSERT_TRUE(host->getSpinFlag());
    // The wallet shrinks after the spin has started, without a bet change: 15 left, one box's worth.
    qxtest::putWallet(0, 0, 15);
    ASSERT_TRUE(runUntil([this] { return bets->isFiring(); }));
    EXPECT_EQ(placed(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(host->movedBy(kSettleSource), -10);
    EXPECT_EQ(host->movedBy(kWinSource), 500) << "the box left in pays";
    EXPECT_EQ(g_rMyBlackDiamonds, 15 - 10 + 500);

    // Nothing covered: every box comes off, nothing is charged.
    ASSERT_TRUE(runUntil([this] { return !host->isDuringSpin(); }));
    for (int i = 0; i < 3; ++i) bets->setGambleActive(true, i);
    ASSERT_TRUE(placeTypes(twoWilds));
    qxtest::putWallet(0, 0, totalBet + 30);
    host->moves.clear();
    host->onSpinPressed();
    ASSERT_TRUE(host->getSpinFlag());
    qxtest::putWallet(0, 0, 9);
    ASSERT_TRUE(runUntil([this] { return bets->isFiring(); }));
    EXPECT_EQ(placed(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(host->movedBy(kSettleSource), 0);
    EXPECT_EQ(host->movedBy(kWinSource), 0);
    EXPECT_GE(g_rMyBlackDiamonds, 0);
}

TEST_F(GambleFormSideExperienceTest, FreeSpinsLockTheBoxesChargeNothingAndPayDoubleUntilTheCountOfOne) {
    struct Case {
        int freeSpinsLeft;
        bool locked;
        int64_t charged;
        int64_t win;
    };
    // Stake 1 on the line gamble: 2 a win, 4 in free spins; the stop at the count of 1 is settled as a paid one.
    const Case cases[] = {{3, true, 0, 4}, {2, true, 0, 4}, {1, false, -1, 2}};
    const std::vector<int> middleRow = {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 6, 7, 8, 9, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeSpinsLeft);
        ASSERT_NE(openHost(), nullptr);
        ASSERT_NE(bets, nullptr);
        press(2);
        ASSERT_TRUE(placeTypes(middleRow));
        host->m_bFreeSpinMode = true;
        host->m_nFreeSpinsLeft = c.freeSpinsLeft;
        // A free spin starts by itself, not from the spin button.
        host->processSpin();
        ASSERT_TRUE(host->getSpinFlag());
        EXPECT_TRUE(bets->isFreeSpinMode());
        EXPECT_FALSE(bets->getPlusButton()->isEnabled()) << "the stake is locked in free spins";
        EXPECT_FALSE(bets->getMinusButton()->isEnabled());
        ASSERT_TRUE(runUntil([this] { return bets->isFiring(); }));
        EXPECT_EQ(host->movedBy(kSettleSource), c.charged);
        EXPECT_EQ(host->movedBy(kWinSource), c.win);
        EXPECT_EQ(bets->isFreeSpinMode(), c.locked);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(box(i)->isEnabled(), !c.locked) << i;
        EXPECT_EQ(bets->getPlusButton()->isEnabled(), !c.locked);
        EXPECT_FALSE(bets->getMinusButton()->isEnabled()) << "the stake is at its lowest";
        EXPECT_TRUE(placed()[2]);
        advanceSeconds(1.2);
        EXPECT_FALSE(bets->isFiring());
        host->m_bFreeSpinMode = false;
        host->m_nFreeSpinsLeft = 0;
        close();
    }
}

TEST_F(GambleFormSideExperienceTest, OnAnotherHostItBuildsNothingAndSettlesNothing) {
    g_sCurrentTheme = "winner";
    OtherHost* other = OtherHost::create();
    scene()->addChild(other);
    GambleFormSideExperience* experience = GambleFormSideExperience::create();
    ASSERT_NE(experience, nullptr);
    experience->registerSideExperience(other, callfunc_selector(OtherHost::onDone));
    EXPECT_EQ(experience->getParent(), other);
    EXPECT_TRUE(experience->getGambles().empty());
    EXPECT_TRUE(experience->getBoxToggles().empty());
    EXPECT_EQ(experience->getBoard(), nullptr);
    EXPECT_FALSE(experience->checkBetEligibility(0));
    EXPECT_EQ(experience->countSymbolsOfType(WILD_SYMBOL), 0);
    EXPECT_FALSE(experience->isSymbolInIndex(WILD_SYMBOL, 0));
    for (int point = 0; point <= 7; ++point) {
        EXPECT_FALSE(experience->shouldFireNow(static_cast<SIDE_EXPERIENCE_ENTRY_POINTS>(point)));
    }
    // A firing all the same settles nothing and calls back once, at once.
    const int64_t before = g_rMyBlackDiamonds;
    experience->fireExperience(ENTRY_POINT_PRE_SPIN_STOPPED);
    advanceSeconds(0.1);
    experience->endCurrentExperience();
    EXPECT_EQ(other->calls, 1);
    EXPECT_EQ(g_rMyBlackDiamonds, before);
    experience->unregisterSideExperience();
    other->removeFromParentAndCleanup(true);
}

}  // namespace

namespace {

// A won box plays its frames in the frame of the spin's end that wins it: they are decoded on the workers as
// the panel joins the machine and kept while it is there, through the cache's bound.
TEST_F(GambleFormSideExperienceTest, TheWonBoxsFramesAreKeptWhileOnTheMachine) {
    ASSERT_NE(openHost(), nullptr);
    EXPECT_EQ(sidetest::picturesLetGo(GambleFormSideExperience::winFramePictures("winner"), [this] { advance(); }),
              std::vector<std::string>());
}

}  // namespace
