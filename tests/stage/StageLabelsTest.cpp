// The labels of the machine screen show their values in their formats: thousands separators, the short form
// of large total bets with its symbol and its pop-up once per band, the win label's pulse, the jackpot amount
// (five times on VIP machines) and its sliding header.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/NotificationCenter.h"
#include "data/ResourceManager.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "stage/ControlsFixture.h"
#include "tools/Tools.h"

namespace {

using stagetest::ControlsStage;

// Each test opens a machine on the running scene, puts a value into the wallet, a game global or
// the stage, and has the stage write it to its labels. It then reads back the label's text, scale,
// colour or running actions. The short form's symbol and its popup are found only by these tags,
// the symbol under the label's parent and the popup under the down bar. Pulses, popups and slides
// move on only as advanceSeconds plays frames, so the waits between checks are part of each case.
constexpr int kBigNumberSymbolTag = 230320174;
constexpr int kBigNumberPopupTag = 230320175;

// Opens up the stage's bet so that a test can set an amount directly, without stepping through the
// machine's own bets.
class LabelStage : public ControlsStage {
public:
    static LabelStage* create() { return qx::createWith(new (std::nothrow) LabelStage()); }
    using BaseStage::m_dBet;
};

class StageLabelsTest : public stagetest::ControlsFixture {
protected:
    LabelStage* openLabels(const std::string& tag = "casino") { return openAs<LabelStage>(tag); }

    // A bet of that amount on one line, shown as after a bet change.
    static void setTotalBet(LabelStage* stage, double amount) {
        // With one line the bet is the whole total, so 1234567 in m_dBet is a total bet of
        // 1,234,567. Both are set before the labels are written, as dispLabelInfo shows what it
        // finds.
        stage->setNumberOfBetLines(1);
        stage->m_dBet = amount;
        stage->dispLabelInfo();
    }

    // The symbol is a sibling of the label, not its child, so it is looked for under the parent. A
    // label without a parent counts as having none.
    static bool hasSymbol(qx::LabelBMFont* label) {
        return label->getParent() && label->getParent()->getChildByTag(kBigNumberSymbolTag);
    }
};

// The machine screen itself builds the labels and shows the wallet, level and bet on them.
TEST_F(StageLabelsTest, TheMachineScreenShowsItsValuesOnItsLabels) {
    // The values are set before the machine opens, because the test calls no display method
    // afterwards: opening alone must write them.
    Wallet::putBalance(1234567.0, "test");
    Wallet::putBlackDiamonds(4321, "test");
    g_nLevel = 12;
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    for (qx::LabelBMFont* label : {stage->getBalanceLabel(), stage->getLevelLabel(), stage->getWinLabel(),
                                   stage->getTotalBetLabel(), stage->getBetLabel(), stage->getScoreLabel(),
                                   stage->getBlackDiamondsLabel(), stage->getGemsLabel(), stage->getJackpotLabel()}) {
        ASSERT_NE(label, nullptr);
        EXPECT_NE(label->getParent(), nullptr) << "added to its bar";
    }
    EXPECT_EQ(stage->getBalanceLabel()->getString(), "1,234,567");
    EXPECT_EQ(stage->getLevelLabel()->getString(), "12");
    EXPECT_EQ(stage->getWinLabel()->getString(), "0");
    EXPECT_EQ(stage->getBlackDiamondsLabel()->getString(), "4,321");
    EXPECT_EQ(stage->getGemsLabel()->getString(), "50");
    // The opening bet is not fixed here, so the expected text is made from the stage's own total.
    EXPECT_EQ(stage->getTotalBetLabel()->getString(),
              ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(stage->getTotalBet()));
}

TEST_F(StageLabelsTest, LargeTotalBetsAreWrittenShortWithTheirSymbol) {
    LabelStage* stage = openLabels();
    ASSERT_NE(stage, nullptr);
    struct Case {
        double total;
        const char* text;
        bool symbol;
    };
    // The short form starts at exactly 100000: 99999 is still written in full, 100000 becomes 100
    // with a symbol. Up to two decimals are kept, so 1234567 reads 1.23, and needless zeros are
    // dropped, so 2000000000 reads 2.
    const Case cases[] = {{99999, "99,999", false}, {100000, "100", true},   {1500000, "1.5", true},
                          {1234567, "1.23", true},  {2000000000, "2", true}, {950, "950", false}};
    // The cases share one stage, so 950 after 2000000000 also shows that a symbol left by the case
    // before is removed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        setTotalBet(stage, c.total);
        qx::LabelBMFont* label = stage->getTotalBetLabel();
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(hasSymbol(label), c.symbol);
        if (c.symbol) {
            EXPECT_FLOAT_EQ(label->getScale(), 1.25f);
        }
    }
    // Back below the bands: written in full, the symbol gone.
    setTotalBet(stage, 12345);
    EXPECT_EQ(stage->getTotalBetLabel()->getString(), "12,345");
    EXPECT_FALSE(hasSymbol(stage->getTotalBetLabel()));
}

// A gem machine applies the rules to its bet label and the gem bet, not to the hidden total-bet label.
TEST_F(StageLabelsTest, AGemMachineShortensItsBetLabel) {
    AppSettings::setDidSeeBetWithGemWinCoinsPopupForStage("aztec", true);
    LabelStage* stage = openLabels("aztec");
    ASSERT_NE(stage, nullptr);
    // The bet is set directly, not through setTotalBet, so the machine keeps its own number of
    // lines. The total label then holds 10,000 times the bet, written in full although it is far
    // above 100000.
    stage->m_dBet = 150000;
    stage->dispLabelInfo();
    EXPECT_EQ(stage->getBetLabel()->getString(), "150");
    EXPECT_TRUE(hasSymbol(stage->getBetLabel()));
    EXPECT_EQ(stage->getTotalBetLabel()->getString(), "1,500,000,000");
}

TEST_F(StageLabelsTest, TheBandPopupShowsOncePerStepIntoABand) {
    LabelStage* stage = openLabels();
    ASSERT_NE(stage, nullptr);
    qx::Node* bar = stage->getDownBar();
    ASSERT_NE(bar, nullptr);
    struct Step {
        double total;
        bool popup;
    };
    // 90000 -> 120000 pops thousands; 150000 nothing; back to 90000 nothing; millions pop; down to
    // thousands pops thousands again.
    const Step steps[] = {{90000, false},  {120000, true}, {150000, false}, {90000, false},
                          {2000000, true}, {500000, true}, {400000, false}};
    // The steps run in order on one stage, because the answer depends on the band before: 500000
    // pops after 2000000, but 400000 after it stays in the same band and does not.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.total);
        setTotalBet(stage, s.total);
        // The event goes out after the new bet is in place, so a listener reads the new total.
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_CHANGED_BET_EVENT");
        EXPECT_EQ(bar->getChildByTag(kBigNumberPopupTag) != nullptr, s.popup);
        if (s.popup) {
            EXPECT_EQ(bar->getZOrder(), 11);
        }
        // Four seconds outlast the popup, so one found in the next step was opened by that step.
        advanceSeconds(4.0);
        EXPECT_EQ(bar->getChildByTag(kBigNumberPopupTag), nullptr) << "it removes itself";
    }
}

TEST_F(StageLabelsTest, ValuesAreWrittenWithThousandsSeparators) {
    LabelStage* stage = openLabels();
    ASSERT_NE(stage, nullptr);
    g_nLevel = 1234567;
    stage->updateLevelLabel();
    EXPECT_EQ(stage->getLevelLabel()->getString(), "1,234,567");
    // The fraction is rounded, not cut: 1234567.6 is shown as 1,234,568.
    stage->dispBalanceLabel(1234567.6);
    EXPECT_EQ(stage->getBalanceLabel()->getString(), "1,234,568");
    stage->dispGemsLabel(12345);
    EXPECT_EQ(stage->getGemsLabel()->getString(), "12,345");

    // Fitted to its place in the top bar (1000 x 60): 8.6 % of the width, 41 % of the height, may grow.
    qx::LabelBMFont* balance = stage->getBalanceLabel();
    const qx::Size size = balance->getContentSize();
    // The smaller of the two ratios is taken, so the text fits both the width and the height.
    EXPECT_FLOAT_EQ(balance->getScale(), std::min(86.f / size.width, 24.6f / size.height));
    // Asking again on the label already scaled gives the same scale, so repeated fits do not add
    // up.
    EXPECT_EQ(Tools::getLabelScaleByContainerMaxWidth(86.f, 24.6f, balance, true), balance->getScale());
}

TEST_F(StageLabelsTest, TheWinLabelPulsesForAWinAndStopsAtZero) {
    LabelStage* stage = openLabels();
    ASSERT_NE(stage, nullptr);
    qx::LabelBMFont* win = stage->getWinLabel();
    ASSERT_NE(win, nullptr);
    stage->dispWinLabel(0.0);
    EXPECT_EQ(win->getString(), "0");
    EXPECT_EQ(win->getNumberOfRunningActions(), 0u);

    stage->dispWinLabel(12500.0);
    EXPECT_EQ(win->getString(), "12,500");
    EXPECT_GT(win->getNumberOfRunningActions(), 0u);
    // Read before any frame has run, so this is the scale the pulse starts from.
    const float rest = win->getScale();
    // Half of a 1.2 s pulse, where the label is largest; it grows by 0.1 added to its scale, not
    // by a tenth of it.
    advanceSeconds(0.6);
    EXPECT_NEAR(win->getScale(), rest + 0.1f, 0.01f) << "grown at the top of the first pulse";
    stage->dispWinLabel(0.0);
    EXPECT_EQ(win->getString(), "0");
    EXPECT_EQ(win->getNumberOfRunningActions(), 0u) << "a win of 0 stops the pulse";

    stage->dispWinLabel(300.0);
    // Three pulses take 3.6 s, so 3.7 s ends just after the last one.
    advanceSeconds(3.7);
    EXPECT_EQ(win->getNumberOfRunningActions(), 0u) << "three pulses of 1.2 s";
    EXPECT_EQ(win->getColor(), qx::Color3B(255, 255, 255));
}

TEST_F(StageLabelsTest, AVipMachineShowsFiveTimesTheJackpot) {
    g_rJackpot = 1000.f;
    std::string texts[2];
    const char* tags[2] = {"casino", "atlantis"};
    for (int i = 0; i < 2; ++i) {
        LabelStage* stage = openLabels(tags[i]);
        ASSERT_NE(stage, nullptr);
        // Set again once the stage is open, so both machines show their jackpot from the same 1000
        // whatever opening did to the global.
        g_rJackpot = 1000.f;
        setTotalBet(stage, nBetArray[0]);
        // At this bet the bet's own factor is 1, so the five times between the two texts comes
        // from the machine alone.
        EXPECT_DOUBLE_EQ(stage->getJackpotFactor(), 1.0);
        texts[i] = stage->getJackpotLabel()->getString();
        close();
    }
    EXPECT_EQ(texts[0], "1,000");
    EXPECT_EQ(texts[1], "5,000");
}

TEST_F(StageLabelsTest, TheJackpotHeaderIgnoresPressesWhileItMoves) {
    LabelStage* stage = openLabels();
    ASSERT_NE(stage, nullptr);
    qx::Node* header = stage->m_pJackpotHeader;
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(stage->isJackpotHeaderShown());
    const float shownY = header->getPositionY();
    stage->toggleJackpotHeader();
    EXPECT_TRUE(stage->isJackpotHeaderMoving());
    // The slide is still under way at 0.3 s and over by 0.8 s, so the second press falls inside
    // it.
    advanceSeconds(0.3);
    stage->toggleJackpotHeader();
    // A press that was taken would have added a second action or turned the slide around, leaving
    // the header shown below.
    EXPECT_EQ(header->getNumberOfRunningActions(), 1u) << "the second press does nothing";
    advanceSeconds(0.5);
    EXPECT_FALSE(stage->isJackpotHeaderMoving());
    EXPECT_FALSE(stage->isJackpotHeaderShown());
    const float h = header->getContentSize().height;
    // Hidden, the header sits 0.6 of its height higher: one 100 high moves up by 60.
    EXPECT_NEAR(header->getPositionY(), shownY + (0.653f - 0.053f) * h, 0.01f);

    // Opened again, it hides by itself 7 s later.
    stage->toggleJackpotHeader();
    advanceSeconds(0.8);
    EXPECT_TRUE(stage->isJackpotHeaderShown());
    EXPECT_NEAR(header->getPositionY(), shownY, 0.01f);
    // With the 0.8 s above this makes 8.6 s since the press, enough for the 7 s wait and both
    // slides.
    advanceSeconds(7.8);
    EXPECT_FALSE(stage->isJackpotHeaderShown());
}

TEST_F(StageLabelsTest, TheScoreLabelShowsWholePercent) {
    LabelStage* stage = openLabels();
    ASSERT_NE(stage, nullptr);
    // 456 of 1000 is 45.6 %, shown as 45%: the percent is cut down, not rounded.
    g_rSumTotalBet = 456.f;
    stage->m_fLevelPointTh = 1000.f;
    stage->dispScoreLabel();
    EXPECT_EQ(stage->getScoreLabel()->getString(), "45%");
    // Five times the points needed would be 500 %, but the label stops at 100%.
    g_rSumTotalBet = 5000.f;
    stage->dispScoreLabel();
    EXPECT_EQ(stage->getScoreLabel()->getString(), "100%");
    // Only digits before the point count, and a whole part of zero has none: 0.5 gives 0, 1000
    // gives 4.
    EXPECT_EQ(stage->getNumberOfDigitsInNumber(0.5), 0);
    EXPECT_EQ(stage->getNumberOfDigitsInNumber(1000.0), 4);
}

}  // namespace
