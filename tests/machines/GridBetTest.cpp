// The grid machines' bets: the highest index a level opens, the bounds of each currency, the total bet and
// the bet in coins, the bet buttons with their sounds, stored bet and notifications, max bet, the lock on bet
// plus, and the big-number popup of the match-any machine.

#include <gtest/gtest.h>

#include <string>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/Values.h"
#include "machines/GridMachineFixture.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "stage/BaseStage.h"

namespace {

using gridtest::BetDiagonalMachine;
using gridtest::BetMatchMachine;

// Drives the bet code of both grid machines through the shared fixture and checks what a player or
// another part of the game would notice. A test sets the level and the stored bets or the wallet,
// opens one or both machines, calls their bet methods directly, then reads the machine, the
// settings and the recorded posts, sounds and log lines. Notification checks run in two steps: one
// helper finds the newest dictionary posted under a name, and typed readers take values out of it.
// Level and stored bets are global state, so they have to be in place before the call that reads
// them.
class GridBetTest : public gridtest::GridMachineTest {
protected:
    // The dictionary of the last notification of that name.
    qx::Dictionary* lastPosted(const std::string& name) const {
        qx::Dictionary* found = nullptr;
        for (const auto& p : posted()) {
            // No break here: a later post of the name overwrites an earlier one. If the newest one
            // carries something other than a dictionary, the result is null even when an older
            // post had one.
            if (p.name == name) found = dynamic_cast<qx::Dictionary*>(p.object);
        }
        return found;
    }
    static bool flag(qx::Dictionary* info, const char* key) {
        // A missing notification, a missing key and a value of another type all end as null here,
        // so a caller may pass the result of lastPosted unchecked and gets a failed expectation
        // instead of a crash.
        auto* value = info ? dynamic_cast<qx::Bool*>(info->objectForKey(key)) : nullptr;
        EXPECT_NE(value, nullptr) << key;
        // The fallback is false, so an EXPECT_FALSE on an absent key would pass by itself; the
        // expectation above is what reports the absence.
        return value && value->getValue();
    }
    static double number(qx::Dictionary* info, const char* key) {
        auto* value = info ? dynamic_cast<qx::Double*>(info->objectForKey(key)) : nullptr;
        EXPECT_NE(value, nullptr) << key;
        return value ? value->getValue() : -1.0;
    }
};

TEST_F(GridBetTest, TheLevelOpensTheCoinBetsAndTheTablesCapTheOthers) {
    struct Case {
        int currency;
        int level;
        int maxIndex;
    };
    // Coins follow the level up to index 19: level 399 still stops at 18, level 400 opens 19 and
    // level 5000 opens no more. Currencies 1 and 2 reach their table's end, 13 and 10, already at
    // level 1.
    const Case cases[] = {
        {0, 1, 0},    {0, 2, 2},    {0, 3, 3},     {0, 10, 7}, {0, 16, 9},
        {0, 399, 18}, {0, 400, 19}, {0, 5000, 19}, {1, 1, 13}, {2, 1, 10},
    };
    BetMatchMachine* match = openMatch();
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(match, nullptr);
    ASSERT_NE(diagonal, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("currency " + std::to_string(c.currency) + ", level " + std::to_string(c.level));
        // The machines stay open over all cases, so the limit has to follow a level that changes
        // after they were opened.
        g_nLevel = c.level;
        match->setCurrency(c.currency);
        diagonal->setCurrency(c.currency);
        EXPECT_EQ(match->getMaxBetIndexAllowed(), c.maxIndex);
        EXPECT_EQ(diagonal->getMaxBetIndexAllowed(), c.maxIndex);
    }
    // Another currency keeps the index it had and allows nothing.
    match->setCurrency(7);
    diagonal->setCurrency(7);
    // The 10 is left over from currency 2, the last case of the loop.
    EXPECT_EQ(match->getMaxBetIndex(), 10);
    EXPECT_EQ(match->getMaxBetIndexAllowed(), 0);
    EXPECT_EQ(diagonal->getMaxBetIndexAllowed(), 0);
    // For an unknown currency the floor of 2 lies above the allowed top of 0, so the two bounds
    // form no usable range.
    EXPECT_EQ(diagonal->getMinBetIndexAllowed(), 2) << "the diagonal machine's coin floor for any other currency";
}

TEST_F(GridBetTest, TotalsAndTheCoinWorthOfAGemBet) {
    struct Case {
        int currency;
        int index;
        double bet;
        double matchTotal;
        double diagonalTotal;
        double matchCoins;
        double diagonalCoins;
    };
    // A coin or black-diamond total is the bet times 36 on the match-any machine and times 35 on
    // the diagonal one: 200 gives 7,200 and 7,000. A gem counts 10,000 coins on both, and its
    // worth as a bet drops the fraction: 1,000,000 / 36 = 27,777 and 1,000,000 / 35 = 28,571.
    const Case cases[] = {
        {1, 10, 100, 1000000, 1000000, 27777, 28571},
        {1, 0, 1, 10000, 10000, 277, 285},
        {2, 10, 100, 3600, 3500, 100, 100},
        {0, 7, 200, 7200, 7000, 200, 200},
    };
    g_nLevel = 500;
    BetMatchMachine* match = openMatch();
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(match, nullptr);
    ASSERT_NE(diagonal, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("currency " + std::to_string(c.currency) + ", index " + std::to_string(c.index));
        match->setCurrency(c.currency);
        diagonal->setCurrency(c.currency);
        match->setBetIndex(c.index);
        diagonal->setBetIndex(c.index);
        // The refresh comes after both currency and index are set, because the label text checked
        // below must belong to the new total.
        match->updateBetLabel();
        diagonal->updateBetLabel();
        EXPECT_DOUBLE_EQ(match->getBet(), c.bet);
        EXPECT_DOUBLE_EQ(match->getTotalBet(), c.matchTotal);
        EXPECT_DOUBLE_EQ(diagonal->getTotalBet(), c.diagonalTotal);
        EXPECT_DOUBLE_EQ(match->getBetInCoins(), c.matchCoins);
        EXPECT_DOUBLE_EQ(diagonal->getBetInCoins(), c.diagonalCoins);
        EXPECT_EQ(match->totalBetLabel()->getString(),
                  ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(c.matchTotal));
    }
}

TEST_F(GridBetTest, PlusAndMinusStepToTheBoundsStoreTheBetAndTellEachOther) {
    // Level 10 opens coin index 7 (200); the match-any machine's coin floor is the server's (none: 0), the
    // diagonal machine's 2.
    g_nLevel = 10;
    BetMatchMachine* match = openMatch();
    ASSERT_NE(match, nullptr);
    match->setBetIndex(6);
    match->onBetPlus();
    EXPECT_EQ(match->getBetIndex(), 7);
    match->onBetPlus();
    EXPECT_EQ(match->getBetIndex(), 7) << "the level stops the bet";
    EXPECT_FLOAT_EQ(AppSettings::getLineBet(), 200.f);
    // Two presses but one step: the press stopped by the level still plays its sound.
    EXPECT_EQ(played("Sound/AllSound/button_increase.mp3"), 2u);
    qx::Dictionary* info = lastPosted("NOTIFICATION_MATCH_MACHINE_BET_PLUS");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(flag(info, "is_bet_with_gems"));
    EXPECT_FALSE(flag(info, "is_bet_with_black_diamonds"));
    EXPECT_DOUBLE_EQ(number(info, "bet"), 200.0);
    EXPECT_DOUBLE_EQ(number(info, "total_bet"), 7200.0);
    EXPECT_TRUE(logged(event("Bet changed to 200.0")));
    // An index above the top (a level lost with a restore) is pulled down to it by plus.
    match->setBetIndex(12);
    match->onBetPlus();
    EXPECT_EQ(match->getBetIndex(), 7);
    // From index 1 the first press reaches 0 and the second stays there, yet both play the sound
    // and post the notification.
    match->setBetIndex(1);
    match->onBetMinus();
    match->onBetMinus();
    EXPECT_EQ(match->getBetIndex(), 0);
    EXPECT_EQ(played("Sound/AllSound/button_decrease.mp3"), 2u);
    EXPECT_FLOAT_EQ(AppSettings::getLineBet(), 1.f);
    EXPECT_EQ(postCount("NOTIFICATION_MATCH_MACHINE_BET_MINUS"), 2u);

    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(diagonal, nullptr);
    // This machine starts on black diamonds, so coins are chosen before the coin floor of 2 is
    // tried.
    diagonal->setCurrency(0);
    diagonal->setBetIndex(3);
    diagonal->onBetMinus();
    diagonal->onBetMinus();
    EXPECT_EQ(diagonal->getBetIndex(), 2);
    diagonal->onBetPlus();
    EXPECT_EQ(diagonal->getBetIndex(), 3);
    EXPECT_FLOAT_EQ(AppSettings::getLineBet(), 10.f);
    // Either direction posts the one name.
    EXPECT_EQ(postCount(DiagonalReelSquareMachine::kBetChangedEvent), 3u);
    // Index 3 is a bet of 10 coins, and 10 x 35 = 350. The three posts counted above include the
    // minus press that was held at the floor.
    EXPECT_DOUBLE_EQ(number(lastPosted(DiagonalReelSquareMachine::kBetChangedEvent), "total_bet"), 350.0);
    // Black diamonds and gems store whole bets.
    diagonal->setCurrency(2);
    diagonal->setBetIndex(4);
    diagonal->onBetPlus();
    EXPECT_EQ(AppSettings::getBlackDiamondBet(), 20);
    diagonal->setCurrency(1);
    // The step from 8 to 9 passes index 7, where level 10 stops coins; gems are bound by their own
    // table, which holds 75 at index 9.
    diagonal->setBetIndex(8);
    diagonal->onBetPlus();
    EXPECT_EQ(AppSettings::getGemBet(), 75);
}

TEST_F(GridBetTest, AStartUpReadsTheStoredBetOfTheCurrency) {
    struct Case {
        const char* theme;
        double stored;
        int index;
        double bet;
    };
    // "casino_match" bets gems, "dragon_match" coins (level 10: index 7 at most); a bet off the table
    // starts at the lowest.
    const Case cases[] = {
        {"casino_match", 40, 7, 40},      {"casino_match", 41, 0, 1}, {"dragon_match", 100, 6, 100},
        {"dragon_match", 500000, 7, 200}, {"dragon_match", 3, 0, 1},
    };
    g_nLevel = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + " " + std::to_string(c.stored));
        // Both stores get the same number before the machine opens, since the index is read at
        // start-up; the theme alone decides which store counts.
        AppSettings::setGemBet(static_cast<int64_t>(c.stored));
        AppSettings::setLineBet(static_cast<float>(c.stored));
        BetMatchMachine* match = openMatch(c.theme);
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->getBetIndex(), c.index);
        EXPECT_DOUBLE_EQ(match->getBet(), c.bet);
        match->removeFromParent();
    }
    // The diagonal machine holds a stored bet under the level's limit too.
    g_nLevel = 1;
    // Level 1 would hold coins at index 0, but 100 black diamonds still open at index 10, the end
    // of their table.
    AppSettings::setBlackDiamondBet(100);
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(diagonal, nullptr);
    EXPECT_EQ(diagonal->getBetIndex(), 10) << "black diamonds are not held by the level";
}

TEST_F(GridBetTest, MaxBetPicksTheHighestBetTheWalletPays) {
    struct Case {
        double balance;
        int index;
    };
    // Level 10: index 7 (200 x 36 = 7,200) at most.
    const Case cases[] = {{100000, 7}, {7199, 6}, {3600, 6}, {3599, 5}, {0, 0}};
    g_nLevel = 10;
    BetMatchMachine* match = openMatch();
    ASSERT_NE(match, nullptr);
    // A marker value that is none of the bets picked at the top indices; finding it unchanged
    // after the presses shows that max bet left the store alone.
    AppSettings::setLineBet(5.f);
    // The flourish's frames as a machine opened before left them: out of the cache.
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (const std::string& frame : BaseStage::maxBetFlourishPictures(false)) {
        textures->removeTextureForKey(qx::FileUtils::getInstance()->fullPathForFilename(frame));
    }
    const uint64_t decodes = textures->decodesInPlace();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        qxtest::putWallet(c.balance, 0, 0);
        // Each press starts from index 2, so the machine has to move both up and down to reach the
        // expected index.
        match->setBetIndex(2);
        const size_t plus = postCount("NOTIFICATION_MATCH_MACHINE_BET_PLUS");
        match->onMaxBet();
        EXPECT_EQ(match->getBetIndex(), c.index);
        // Max bet posts the plus name once per press, even when the empty wallet takes the index
        // down from 2 to 0.
        ASSERT_EQ(postCount("NOTIFICATION_MATCH_MACHINE_BET_PLUS"), plus + 1);
        qx::Dictionary* info = lastPosted("NOTIFICATION_MATCH_MACHINE_BET_PLUS");
        // The plus button's dictionary also carries the bet and the black-diamond flag; a listener
        // to this name can't count on them after max bet.
        EXPECT_EQ(info->count(), 2u) << "is_bet_with_gems and total_bet only";
        EXPECT_DOUBLE_EQ(number(info, "total_bet"), match->getTotalBet());
    }
    EXPECT_FLOAT_EQ(AppSettings::getLineBet(), 5.f) << "max bet stores nothing";
    EXPECT_EQ(logCount(event("MAXBET_PRESS")), 5u);
    EXPECT_TRUE(logged("\"bet_currency_type\":\"coins\""));
    // The flourish's frames are decoded on the workers: it plays in the frame after the presses, without a
    // picture decoded on the game thread; one flourish while it runs: a second press starts none.
    EXPECT_EQ(match->getChildByTag(MatchAnyMachine::kMaxBetAnimationTag), nullptr);
    advance();
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    EXPECT_NE(match->getChildByTag(MatchAnyMachine::kMaxBetAnimationTag), nullptr);
    int flourishes = 0;
    for (qx::Node* child : match->getChildren()) flourishes += child->getTag() == MatchAnyMachine::kMaxBetAnimationTag;
    EXPECT_EQ(flourishes, 1);
    advanceSeconds(1.2);
    EXPECT_EQ(match->getChildByTag(MatchAnyMachine::kMaxBetAnimationTag), nullptr) << "it removes itself";
}

TEST_F(GridBetTest, TheLockShowsWhenTheLevelNotTheTableStopsTheBet) {
    struct Case {
        int currency;
        int level;
        int index;
        bool touch;
        bool plusOn;
        bool lock;
    };
    // The lock needs touch on and a level that stops coins below the table's end. At level 10
    // index 7 shows it, but index 19 at level 400 only turns plus off, as do the last gem and
    // black-diamond bets.
    const Case cases[] = {
        {0, 1, 0, true, false, true},     {0, 10, 7, true, false, true},   {0, 10, 6, true, true, false},
        {0, 400, 19, true, false, false}, {0, 10, 6, false, false, false}, {1, 1, 13, true, false, false},
        {2, 1, 10, true, false, false},
    };
    BetMatchMachine* match = openMatch();
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(match, nullptr);
    ASSERT_NE(diagonal, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("currency " + std::to_string(c.currency) + ", level " + std::to_string(c.level) + ", index " +
                     std::to_string(c.index) + (c.touch ? "" : ", touch off"));
        g_nLevel = c.level;
        match->setCurrency(c.currency);
        diagonal->setCurrency(c.currency);
        match->setBetIndex(c.index);
        diagonal->setBetIndex(c.index);
        // Touch is switched last, so the buttons are judged with the level, currency and index of
        // this case.
        if (c.touch) {
            match->enableTouch();
            diagonal->enableTouch();
        } else {
            match->disableTouch();
            diagonal->disableTouch();
        }
        EXPECT_EQ(match->betPlus()->isEnabled(), c.plusOn);
        EXPECT_EQ(diagonal->betPlus()->isEnabled(), c.plusOn);
        EXPECT_EQ(match->betPlusLock()->isVisible(), c.lock);
        EXPECT_EQ(diagonal->betPlusLock()->isVisible(), c.lock);
        // Index above 0 is the rule for a floor of 0; the diagonal machine's coin floor is 2, so
        // the check is not made for it.
        EXPECT_EQ(match->betMinus()->isEnabled(), c.touch && c.index > 0);
    }
}

TEST_F(GridBetTest, RisingIntoAHigherBracketShowsTheBigNumberPopup) {
    struct Case {
        int index;
        const char* popup;
    };
    // Coins at level 400: 2,000 (72,000), 10,000 (360,000), 50,000 (1,800,000), 100,000 (3,600,000), then
    // 50,000,000 (1,800,000,000) and back to 5,000,000 (180,000,000): falling into another bracket shows it
    // too.
    const Case cases[] = {{11, "thousand"}, {12, "million"}, {13, nullptr}, {17, "billion"}, {16, "million"}};
    g_nLevel = 400;
    AppSettings::setLineBet(2000.f);
    BetMatchMachine* match = openMatch();
    ASSERT_NE(match, nullptr);
    ASSERT_EQ(match->getBetIndex(), 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A popup left from the case before would be found again below and would break the case
        // that expects none.
        if (qx::Node* old = match->bottomBar()->getChildByTag(MatchAnyMachine::kBigNumberPopupTag)) {
            old->removeFromParent();
        }
        match->setBetIndex(c.index - 1);
        match->onBetPlus();
        auto* popup = dynamic_cast<qx::Sprite*>(match->bottomBar()->getChildByTag(MatchAnyMachine::kBigNumberPopupTag));
        ASSERT_EQ(popup != nullptr, c.popup != nullptr);
        if (!popup) continue;
        EXPECT_EQ(popup->getZOrder(), -1);
        EXPECT_NE(popup->getTexture()->getName().find(std::string("total_bet_big_number_symbol_popup_") + c.popup),
                  std::string::npos);
    }
    advanceSeconds(3.3);
    EXPECT_EQ(match->bottomBar()->getChildByTag(MatchAnyMachine::kBigNumberPopupTag), nullptr) << "it fades and goes";
}

TEST_F(GridBetTest, TheTotalBetReportCountsGemsInCoins) {
    BetMatchMachine* match = openMatch();
    ASSERT_NE(match, nullptr);
    match->addToTotalBetReport(3, 1);
    match->addToTotalBetReport(250, 0);
    match->addToTotalBetReport(7, 2);
    // 3 gems x 10,000 = 30,000, plus 250 coins, plus 7 black diamonds counted one to one.
    EXPECT_DOUBLE_EQ(match->getTotalBetReport(), 30257.0);
    struct Case {
        int currency;
        double balance;
        int64_t stake;
    };
    // Wallet: 100,000 coins, 50 gems, 100 black diamonds; bet index 3 (10 coins, 10 gems, 10 black diamonds).
    const Case cases[] = {{0, 100000, 360}, {1, 50, 10}, {2, 100, 360}, {5, -1, -1}};
    g_nLevel = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        match->setCurrency(c.currency);
        match->setBetIndex(3);
        // The current bet is taken from the table here, so currency and index must be set first.
        match->setCurrentBetFromBetIndexArray();
        EXPECT_DOUBLE_EQ(match->getBalanceByCurrency(), c.balance);
        if (c.currency <= 2) {
            EXPECT_EQ(match->getBetByCurrency(), c.stake);
        }
    }
    // The loop left currency 5 chosen, so even with a valid bet and total set the stake is -1.
    match->setBets(10, 360);
    EXPECT_EQ(match->getBetByCurrency(), -1);
    match->setCurrentBetCurrencyType(2);
    EXPECT_EQ(g_eBetCurrencyType, 2);
}

}  // namespace
