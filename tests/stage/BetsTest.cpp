// Bets, lines and bet currencies: the bet tables, the range the level, the machine and a challenge allow
// per currency, the total bet, the bet and line buttons, and what the screen shows about them: the lines
// message, the side-bet indicator, the max-bet flourish and whether the bet can win the jackpot.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/Director.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystem.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "tools/Tools.h"

namespace {

constexpr int kMessageStripTag = 89629456;
constexpr int kMaxBetFlourishTag = 230320173;

class BetsProbe : public BaseStage {
public:
    static BetsProbe* create() { return qx::createWith(new (std::nothrow) BetsProbe()); }

    using BaseStage::m_bIsVipLoungeTheme;
    using BaseStage::m_pBetPlusButton;
    using BaseStage::m_pDownBar;
    using BaseStage::m_pJackpotHeader;
    using BaseStage::m_pLinesMessageLabel;
    using BaseStage::m_pMaxBetButton;
    using BaseStage::m_pSideBetIndicationLabel;
};

class BetsTest : public stagetest::StageFixture {
protected:
    size_t effectsPlayed(const std::string& file) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path.find(file) != std::string::npos) ++count;
        }
        return count;
    }
};

// The machine screen with its pictures: placeholders of the sizes the package manifest gives them (the
// fixture's).
class BetsScreenTest : public BetsTest {
protected:
    BetsProbe* openProbe(const std::string& tag) { return openAs<BetsProbe>(tag); }
};

TEST_F(BetsTest, BetTablesHoldTheirValues) {
    EXPECT_FLOAT_EQ(nBetArray[0], 1.f);
    EXPECT_FLOAT_EQ(nBetArray[9], 1000.f);
    EXPECT_FLOAT_EQ(nBetArray[11], 10000.f);
    EXPECT_FLOAT_EQ(nBetArray[19], 5000000000.f);
    EXPECT_FLOAT_EQ(nGemBetArray[1], 3.f);
    EXPECT_FLOAT_EQ(nGemBetArray[13], 100000.f);
    EXPECT_FLOAT_EQ(nBlackDiamondBetArray[9], 75.f);
    EXPECT_FLOAT_EQ(nBlackDiamondBetArray[10], 100.f);
    EXPECT_EQ(nLevelRaiseBetArray[1], 2);
    EXPECT_EQ(nLevelRaiseBetArray[2], 2);
    EXPECT_EQ(nLevelRaiseBetArray[19], 400);
    for (int i = 1; i < kCoinBetCount; ++i) {
        EXPECT_GT(nBetArray[i], nBetArray[i - 1]) << i;
        EXPECT_GE(nLevelRaiseBetArray[i], nLevelRaiseBetArray[i - 1]) << i;
    }
}

// The highest bet index the level opens, per currency (gem and black-diamond machines open all).
TEST_F(BetsTest, MaximumBetIndexByLevelAndCurrency) {
    struct Case {
        const char* tag;
        int level;
        int maximum;
    };
    const Case cases[] = {{"casino", 1, 0},  {"casino", 2, 2},    {"casino", 3, 3},    {"casino", 15, 8},
                          {"casino", 16, 9}, {"casino", 399, 18}, {"casino", 400, 19}, {"casino", 5000, 19},
                          {"aztec", 1, 13},  {"wolfpack", 1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " level " + std::to_string(c.level));
        g_nLevel = c.level;
        BaseStage* stage = open(c.tag);
        ASSERT_NE(stage, nullptr);
        stage->calcMaxBetIdx();
        EXPECT_EQ(stage->getMaxBetIndex(), c.maximum);
        EXPECT_GE(stage->getBetIndex(), stage->getMinBetIndex());
        EXPECT_LE(stage->getBetIndex(), stage->getMaxBetIndex());
        close();
    }
    EXPECT_GT(postCount("BASESTAGE_CALCULATED_MAX_BET_INDEX_EVENT"), 0u);
}

TEST_F(BetsTest, MinimumBetIndexFromMachineAndDefinition) {
    g_nLevel = 400;
    BaseStage* stage = open("rich");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getMinBetIndex(), 7) << "the stored minimum of a machine that demands a higher bet";
    EXPECT_GE(stage->getBetIndex(), 7);
    close();

    stage = open("casino");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getMinBetIndex(), 0);
    qx::Dictionary* definition = stage->getMachineInfo();
    ASSERT_NE(definition, nullptr);
    definition->setObject(qx::String::create("4"), "MinBetIndex");
    stage->calcMinBetIdx();
    EXPECT_EQ(stage->getMinBetIndex(), 4);
    // Not below the table's size: rejected, the stored minimum stays.
    definition->setObject(qx::String::create("25"), "MinBetIndex");
    stage->calcMinBetIdx();
    EXPECT_TRUE(logged("minBetStageIndex 25 is invalid!!!"));
    EXPECT_EQ(stage->getMinBetIndex(), 0);
    // A maximum below the minimum is raised to it.
    g_nLevel = 1;
    definition->setObject(qx::String::create("5"), "MinBetIndex");
    stage->calcMinBetIdx();
    stage->calcMaxBetIdx();
    EXPECT_EQ(stage->getMaxBetIndex(), 5);
}

TEST_F(BetsTest, ARunningChallengeRaisesTheMinimumBetWithinTheTable) {
    struct Case {
        bool inChallenge;
        const char* challengeMinimum;
        int minimum;
        bool rejected;
    };
    const Case cases[] = {{true, "6", 6, false},
                          {false, "6", 0, false},
                          {true, "20", 0, true},
                          {true, "-2", 0, true},
                          {true, "0", 0, false}};
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challengeMinimum);
        qx::Dictionary* definition = qx::Dictionary::create();
        definition->setObject(qx::String::create("eventCount"), "challengeType");
        definition->setObject(qx::String::create("casino"), "themeTag");
        definition->setObject(qx::String::create(c.challengeMinimum), "MinBetIndex");
        AdventureModeChallenge* challenge = AdventureModeChallenge::parseChallengeInfoDictionary(definition);
        ASSERT_NE(challenge, nullptr);
        challenge->autorelease();
        ASSERT_TRUE(Tools::openChallenge(challenge));
        advanceSeconds(0.5);
        BaseStage* stage = BaseStage::Instance();
        ASSERT_NE(stage, nullptr);
        g_isInChallenge = c.inChallenge;
        const std::string rejection = std::string("minBetChallengeIndex '") + c.challengeMinimum + "' is invalid!!!";
        const size_t before = logCount(rejection);
        stage->calcMinBetIdx();
        EXPECT_EQ(stage->getMinBetIndex(), c.minimum);
        EXPECT_EQ(logCount(rejection) - before, c.rejected ? 1u : 0u);
    }
    g_isInChallenge = false;
    manager->clearActiveChallenge();
}

// Coins and black diamonds: line bet x lines; gems: the gem bet, worth 10000 coins each.
TEST_F(BetsTest, TotalBetAndBalancePerCurrency) {
    struct Case {
        const char* tag;
        int currency;
        int index;
        double bet;
    };
    const Case cases[] = {{"casino", 0, 3, 10.0}, {"aztec", 1, 2, 5.0}, {"wolfpack", 2, 4, 15.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        g_nLevel = 400;
        BaseStage* stage = open(c.tag);
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->getCurrentBetCurrencyType(), c.currency);
        stage->setBetIndex(c.index);
        EXPECT_DOUBLE_EQ(stage->getBet(), c.bet);
        const int lines = stage->getNumberOfBetLines();
        if (c.currency == 1) {
            EXPECT_DOUBLE_EQ(stage->getTotalBet(), c.bet * 10000.0);
            EXPECT_DOUBLE_EQ(stage->getTotalBetByCurrency(), c.bet);
            EXPECT_DOUBLE_EQ(stage->getBalanceByCurrency(), 50.0);
        } else {
            EXPECT_DOUBLE_EQ(stage->getTotalBet(), c.bet * lines);
            EXPECT_DOUBLE_EQ(stage->getTotalBetByCurrency(), c.bet * lines);
            EXPECT_DOUBLE_EQ(stage->getBalanceByCurrency(), c.currency == 0 ? 100000.0 : 100.0);
        }
        const std::vector<float> table = stage->getBetArray();
        EXPECT_EQ(table.size(), c.currency == 0 ? 20u : c.currency == 1 ? 14u : 11u);
        close();
    }
}

TEST_F(BetsTest, SettingTheBetByValueAndIndex) {
    g_nLevel = 400;
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    size_t changes = postCount("BASESTAGE_CHANGED_BET_EVENT");
    stage->setBet(500.f);
    EXPECT_EQ(stage->getBetIndex(), 8);
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), ++changes);
    stage->setBet(7.f);
    EXPECT_EQ(stage->getBetIndex(), 8) << "no table entry";
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), ++changes) << "posted in every case";
    stage->setBetIndex(20);
    EXPECT_EQ(stage->getBetIndex(), 8) << "above the last index";
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), ++changes);
    stage->setBetIndexWithouNotification(2);
    EXPECT_EQ(stage->getBetIndex(), 2);
    EXPECT_DOUBLE_EQ(stage->getBet(), 5.0);
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), changes);

    stage->setAllBetsOpenWithMinBetIndex(6);
    EXPECT_EQ(stage->getMaxBetIndex(), 19);
    EXPECT_EQ(stage->getMinBetIndex(), 6);
    EXPECT_EQ(stage->getBetIndex(), 6);
    stage->setAllBetsOpenWithMinBetIndex(-3);
    EXPECT_EQ(stage->getMinBetIndex(), 6) << "never below the current minimum";
}

TEST_F(BetsTest, BetButtonsStayWithinTheRange) {
    g_nLevel = 2;
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    stage->setBetIndexWithouNotification(0);
    ASSERT_EQ(stage->getMaxBetIndex(), 2);

    size_t changes = postCount("BASESTAGE_CHANGED_BET_EVENT");
    stage->onBetPlus();
    stage->onBetPlus();
    EXPECT_EQ(stage->getBetIndex(), 2);
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), changes + 2);
    EXPECT_FALSE(stage->isBetPlusLockedTwinShown());
    // At the maximum only the button pair changes: the locked twin shows, nothing is posted.
    stage->onBetPlus();
    EXPECT_EQ(stage->getBetIndex(), 2);
    EXPECT_TRUE(stage->isBetPlusLockedTwinShown());
    EXPECT_TRUE(stage->isBetPlusLockShouldAppear()) << "a higher bet opens at a higher level";
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), changes + 2);

    stage->onBetMinus();
    stage->onBetMinus();
    EXPECT_EQ(stage->getBetIndex(), 0);
    stage->onBetMinus();
    EXPECT_EQ(stage->getBetIndex(), 0);
    EXPECT_TRUE(stage->isBetMinusDisabledTwinShown());

    // The cycling button wraps from the maximum to the minimum, without a notification.
    stage->setBetIndexWithouNotification(2);
    changes = postCount("BASESTAGE_CHANGED_BET_EVENT");
    stage->onBet();
    EXPECT_EQ(stage->getBetIndex(), 0);
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), changes);
}

TEST_F(BetsTest, MaxBetTakesTheHighestBetTheBalancePays) {
    g_nLevel = 400;
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    const int lines = stage->getNumberOfBetLines();
    ASSERT_GT(lines, 0);
    // 1000 x lines is affordable, 2000 x lines is not.
    Wallet::putBalance(1500.0 * lines, "test");
    stage->onMaxBet();
    EXPECT_EQ(stage->getBetIndex(), 9);
    EXPECT_EQ(postCount("BASESTAGE_MAX_BET_BUTTON_PRESSED_EVENT"), 1u);
    EXPECT_TRUE(logged("User clicked btnMaxBet, Bet changed to 1000.0"));

    // A balance below the minimum leaves the minimum selected.
    Wallet::putBalance(0.5, "test");
    stage->onMaxBet();
    EXPECT_EQ(stage->getBetIndex(), stage->getMinBetIndex());
}

TEST_F(BetsTest, LinesButtons) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    const int maxLines = stage->getMaxLines();
    ASSERT_GT(maxLines, 1);
    EXPECT_EQ(stage->getNumberOfBetLines(), maxLines);

    stage->onLinePlus();
    EXPECT_EQ(stage->getNumberOfBetLines(), maxLines) << "at most the machine's lines";
    stage->onLine();
    EXPECT_EQ(stage->getNumberOfBetLines(), 1) << "wraps to one line";
    stage->onLineMinus();
    EXPECT_EQ(stage->getNumberOfBetLines(), 1) << "at least one line";
    stage->onLinePlus();
    EXPECT_EQ(stage->getNumberOfBetLines(), 2);
    EXPECT_DOUBLE_EQ(stage->getTotalBet(), stage->getBet() * 2);
}

// "IsLineLocked" of the definition: "true" or "YES" lock the lines button, anything else leaves it free.
TEST_F(BetsTest, LockedLinesIgnoreTheLinesButton) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    qx::Dictionary* definition = stage->getMachineInfo();
    ASSERT_NE(definition, nullptr);
    const struct {
        const char* value;
        bool locked;
    } cases[] = {{"false", false}, {"NO", false}, {"yes", false}, {"YES", true}, {"true", true}};
    for (const auto& c : cases) {
        definition->setObject(qx::String::create(c.value), "IsLineLocked");
        EXPECT_EQ(stage->isLineLockedByDefinition(), c.locked) << c.value;
    }
    definition->removeObjectForKey("IsLineLocked");
    EXPECT_FALSE(stage->isLineLockedByDefinition());
}

// The sound of each line button by the count it leaves: "decrease" down to two lines and when the lines wrap
// to one, "increase" otherwise; line minus is silent once it reaches (or stays at) one line.
TEST_F(BetsTest, LineButtonSounds) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    const int maxLines = stage->getMaxLines();
    ASSERT_GT(maxLines, 2);
    enum Button { PLUS, MINUS, CYCLE };
    const struct {
        const char* what;
        int from;
        Button button;
        int lines;
        const char* sound;  // nullptr for silence
    } cases[] = {{"minus to two", 3, MINUS, 2, "button_decrease.mp3"},
                 {"minus to one", 2, MINUS, 1, nullptr},
                 {"minus at one", 1, MINUS, 1, nullptr},
                 {"plus from one", 1, PLUS, 2, "button_increase.mp3"},
                 {"plus at the most", maxLines, PLUS, maxLines, "button_increase.mp3"},
                 {"cycle wraps to one", maxLines, CYCLE, 1, "button_decrease.mp3"},
                 {"cycle up", 1, CYCLE, 2, "button_increase.mp3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stage->setNumberOfBetLines(c.from);
        const size_t up = effectsPlayed("button_increase.mp3");
        const size_t down = effectsPlayed("button_decrease.mp3");
        if (c.button == PLUS) stage->onLinePlus();
        if (c.button == MINUS) stage->onLineMinus();
        if (c.button == CYCLE) stage->onLine();
        EXPECT_EQ(stage->getNumberOfBetLines(), c.lines);
        const std::string sound = c.sound ? c.sound : "";
        EXPECT_EQ(effectsPlayed("button_increase.mp3") - up, sound == "button_increase.mp3" ? 1u : 0u);
        EXPECT_EQ(effectsPlayed("button_decrease.mp3") - down, sound == "button_decrease.mp3" ? 1u : 0u);
    }
}

TEST_F(BetsTest, ButtonsDoNothingWhileTheMachineIsBusy) {
    g_nLevel = 400;
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    stage->setBetIndexWithouNotification(3);
    stage->simulateFreeSpinsWin(2);
    ASSERT_FALSE(stage->isContinueProcess());
    const int lines = stage->getNumberOfBetLines();
    stage->onBetPlus();
    stage->onBetMinus();
    stage->onMaxBet();
    stage->onLine();
    EXPECT_EQ(stage->getBetIndex(), 3);
    EXPECT_EQ(stage->getNumberOfBetLines(), lines);
}

// After a bet change the message strip rises by its height, waits and comes down (4.4 s in all) while the
// lines message crosses the window from right to left over it; a bet change meanwhile starts nothing new.
TEST_F(BetsScreenTest, TheLinesMessageCrossesTheWindowOverTheRisingStrip) {
    g_nLevel = 400;
    BetsProbe* stage = openProbe("casino");
    ASSERT_NE(stage, nullptr);
    qx::Node* strip = stage->getChildByTag(kMessageStripTag);
    qx::LabelBMFont* label = stage->m_pLinesMessageLabel;
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "PLAYING " + std::to_string(stage->getNumberOfBetLines()) + " LINES");
    EXPECT_FALSE(label->isVisible());
    const float width = qx::Director::getInstance()->getWinSize().width;
    const float stripY = strip->getPositionY();
    const float stripHeight = strip->getContentSize().height;
    ASSERT_GT(stripHeight, 0.f);
    const float labelY = stripY + stripHeight;

    stage->setBetIndexWithouNotification(3);
    stage->onBetPlus();
    EXPECT_TRUE(label->isVisible());
    EXPECT_FLOAT_EQ(label->getPositionX(), 1.25f * width);
    EXPECT_FLOAT_EQ(label->getPositionY(), labelY);
    advanceSeconds(0.15);
    EXPECT_FLOAT_EQ(label->getPositionX(), 1.25f * width) << "the text waits 0.2 s";
    advanceSeconds(0.35);
    EXPECT_NEAR(strip->getPositionY(), stripY + stripHeight, 0.01f) << "up by its height in 0.4 s";
    const float x = label->getPositionX();
    EXPECT_LT(x, 1.25f * width);

    stage->onBetMinus();
    EXPECT_NEAR(label->getPositionX(), x, 0.01f) << "a second change does not restart the message";
    advanceSeconds(3.5);  // 4.0 s
    EXPECT_TRUE(label->isVisible());
    EXPECT_NEAR(strip->getPositionY(), stripY + stripHeight, 0.01f);
    EXPECT_FLOAT_EQ(label->getPositionY(), labelY);
    advanceSeconds(0.45);  // 4.45 s
    EXPECT_FALSE(label->isVisible()) << "gone once the strip is down";
    EXPECT_NEAR(strip->getPositionY(), stripY, 0.01f);
    EXPECT_NEAR(label->getPositionX(), -0.25f * width + 1.5f * width * 0.15f / 4.4f, 1.f);

    stage->onBetPlus();
    EXPECT_TRUE(label->isVisible()) << "the next bet change shows it again";
    EXPECT_FLOAT_EQ(label->getPositionX(), 1.25f * width);
    advanceSeconds(5.0);
    EXPECT_FALSE(label->isVisible());
    EXPECT_NEAR(strip->getPositionY(), stripY, 0.01f);
}

// The side-bet indicator's text is fitted, never grown, into 1.5 x 0.3 of the bet-plus button (2 x 0.6 in the
// VIP lounge).
TEST_F(BetsScreenTest, TheSideBetIndicatorFitsItsBox) {
    BetsProbe* stage = openProbe("casino");
    ASSERT_NE(stage, nullptr);
    qx::LabelBMFont* label = stage->m_pSideBetIndicationLabel;
    ASSERT_NE(label, nullptr);
    ASSERT_NE(stage->m_pBetPlusButton, nullptr);
    const qx::Size plus = stage->m_pBetPlusButton->getContentSize();
    ASSERT_GT(plus.width, 0.f);
    const struct {
        bool vip;
        const char* text;
        float boxWidth;
        float boxHeight;
    } cases[] = {{false, "SIDE BET 2,500 A SPIN", 1.5f, 0.3f},
                 {false, "x", 1.5f, 0.3f},
                 {true, "SIDE BET 2,500 A SPIN", 2.f, 0.6f},
                 {true, "x", 2.f, 0.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.vip ? " (VIP)" : ""));
        stage->m_bIsVipLoungeTheme = c.vip;
        stage->setSideBetIndicatorMessage(c.text);
        EXPECT_EQ(label->getString(), c.text);
        const qx::Size size = label->getContentSize();
        ASSERT_GT(size.width, 0.f);
        const float fitted =
            std::min({1.f, c.boxWidth * plus.width / size.width, c.boxHeight * plus.height / size.height});
        EXPECT_FLOAT_EQ(label->getScale(), fitted);
    }
}

// The max-bet button's glow (tagged, one above the button on the bottom bar, 1 s), the shine over the total
// bet (0.5 s) and its sparks, with the max-bet sound; a press while the glow runs adds none of them.
TEST_F(BetsScreenTest, MaxBetFlourishOncePerGlow) {
    g_nLevel = 400;
    BetsProbe* stage = openProbe("casino");
    ASSERT_NE(stage, nullptr);
    qx::Node* bar = stage->m_pDownBar;
    qx::Node* button = stage->m_pMaxBetButton;
    qx::LabelBMFont* total = stage->getTotalBetLabel();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(total, nullptr);
    ASSERT_EQ(total->getParent(), bar);
    // The effects stand on the total-bet label, one above it; the glows count by their tag.
    auto shines = [&] {
        int n = 0;
        for (qx::Node* child : bar->getChildren()) {
            if (dynamic_cast<qx::Sprite*>(child) && child->getTag() != kMaxBetFlourishTag &&
                child->getZOrder() == total->getZOrder() + 1 && child->getPosition() == total->getPosition()) {
                ++n;
            }
        }
        return n;
    };
    auto sparks = [&] {
        int n = 0;
        for (qx::Node* child : bar->getChildren()) {
            if (dynamic_cast<qx::ParticleSystem*>(child) && child->getZOrder() == total->getZOrder() + 1 &&
                child->getPosition() == total->getPosition()) {
                ++n;
            }
        }
        return n;
    };
    auto glows = [&] {
        int n = 0;
        for (qx::Node* child : bar->getChildren()) n += child->getTag() == kMaxBetFlourishTag ? 1 : 0;
        return n;
    };

    // The flourish's frames are decoded on the workers: it plays in the frame after the press, and neither
    // frame decodes a picture on the game thread (the total bet's symbol of the next band among them).
    // The machine's pictures asked for as it showed are in, as the host lets the workers finish between frames.
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    handOverDecodes();
    advance();
    const uint64_t decodes = textures->decodesInPlace();
    stage->onMaxBet();
    EXPECT_EQ(bar->getChildByTag(kMaxBetFlourishTag), nullptr);
    advance();
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    qx::Node* glow = bar->getChildByTag(kMaxBetFlourishTag);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getZOrder(), button->getZOrder() + 1);
    EXPECT_EQ(bar->convertToWorldSpace(glow->getPosition()),
              button->getParent()->convertToWorldSpace(button->getPosition()));
    EXPECT_EQ(shines(), 1);
    EXPECT_EQ(sparks(), 1);
    // The machine's own sound, else the shared one: the tries of one play.
    const size_t onePlay = effectsPlayed("button_maxbet.mp3");
    EXPECT_GT(onePlay, 0u);

    advanceSeconds(0.6);
    EXPECT_EQ(shines(), 0) << "the shine plays for 0.5 s";
    stage->onMaxBet();
    EXPECT_EQ(glows(), 1);
    EXPECT_EQ(shines(), 0);
    EXPECT_EQ(effectsPlayed("button_maxbet.mp3"), onePlay) << "not again while the glow runs";

    advanceSeconds(0.5);
    EXPECT_EQ(glows(), 0) << "the glow plays for 1 s";
    advanceSeconds(2.0);
    EXPECT_EQ(sparks(), 0) << "the sparks go when they have finished";
    stage->onMaxBet();
    advance();
    EXPECT_EQ(glows(), 1);
    EXPECT_EQ(effectsPlayed("button_maxbet.mp3"), 2 * onePlay);
}

// The jackpot header is masked, and its label and particle effect off, while the bet cannot win the
// jackpot: coin bets below index 7; other currencies always can. It follows the bet buttons and the opening.
TEST_F(BetsScreenTest, TheJackpotHeaderFollowsTheJackpotEligibility) {
    g_nLevel = 400;
    auto shows = [](BetsProbe* stage, const std::string& name) {
        const std::string file = Tools::imageNameForUniAssetSizeName("Others/GenericUI/" + name);
        qx::Texture2D* texture = stage->m_pJackpotHeader ? stage->m_pJackpotHeader->getTexture() : nullptr;
        const std::string shown = texture ? texture->getName() : "";
        return shown.size() >= file.size() && shown.compare(shown.size() - file.size(), file.size(), file) == 0;
    };
    enum Press { PLUS, MINUS, MAX };
    const struct {
        const char* tag;
        bool vip;
        Press press;
        int index;  // the bet index after the press
        bool eligible;
        const char* header;
    } cases[] = {
        {"casino", false, PLUS, 6, false, "generic_ui_header_jackpot_mask"},
        {"casino", false, PLUS, 7, true, "generic_ui_header_jackpot"},
        {"casino", false, MINUS, 6, false, "generic_ui_header_jackpot_mask"},
        {"casino", false, MAX, 19, true, "generic_ui_header_jackpot"},
        {"aztec", false, MINUS, 0, true, "generic_ui_header_jackpot"},
        {"casino", true, PLUS, 6, false, "generic_ui_header_jackpot_mask_vip"},
        {"casino", true, PLUS, 7, true, "generic_ui_header_jackpot_vip"},
    };
    Wallet::putBalance(1e12, "test");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.vip ? " (VIP)" : "") + " index " + std::to_string(c.index));
        BetsProbe* stage = openProbe(c.tag);
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->getJackpotLabel(), nullptr);
        // The lounge's own fonts are not in the app package: the lounge look is switched on the open machine.
        stage->m_bIsVipLoungeTheme = c.vip;
        // One step away from the index, against the press, showing the other state.
        stage->setBetIndexWithouNotification(c.press == MINUS ? c.index + 1 : c.press == PLUS ? c.index - 1 : 0);
        stage->processJackpotEligiblity();
        if (c.press == PLUS) stage->onBetPlus();
        if (c.press == MINUS) stage->onBetMinus();
        if (c.press == MAX) stage->onMaxBet();
        ASSERT_EQ(stage->getBetIndex(), c.index);
        EXPECT_TRUE(shows(stage, c.header));
        EXPECT_EQ(stage->getJackpotLabel()->isVisible(), c.eligible);
        EXPECT_EQ(stage->getJackpotParticleEffectEnabled(), c.eligible);
        close();
    }

    // A new player's first bet cannot win it: the machine opens with the masked header.
    g_nLevel = 1;
    BetsProbe* stage = openProbe("casino");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(shows(stage, "generic_ui_header_jackpot_mask"));
    EXPECT_FALSE(stage->getJackpotLabel()->isVisible());
}

}  // namespace
