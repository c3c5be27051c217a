// The win on the video-poker table is owed in the one record of prizes from the result that shows it: take win
// or the menu button pays it once, a stop before it leaves it for the launch to pay once, a double's pick owes
// the doubled win or withdraws it, and a win an older version kept in its own key moves into the record once
// at the launch.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "casino_games/VideoPokerFixture.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "data/ShellGlobals.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using videopokertest::addCard;

constexpr double kBet = 5000.0;
// A pair of queens pays the bet once.
constexpr double kPairWin = 5000.0;

class VideoPokerOwedWinTest : public videopokertest::TableTest {
protected:
    // A table with a pair of queens won on it (the bet taken from a balance of exactly the bet), up to the
    // offer of take win or double.
    VideoPokerLayer* winAPair() {
        VideoPokerLayer* poker = open();
        if (!poker) return nullptr;
        qxtest::putWallet(kBet, 0, 0);
        std::vector<uint32_t> deal{99};
        for (const auto& [shape, value] : std::vector<std::pair<int, int>>{{1, 12}, {2, 12}, {1, 2}, {2, 5}, {0, 9}})
            addCard(deal, shape, value);
        RandomSource::setScriptedSequence(deal);
        poker->onDeal();
        advanceSeconds(1.4);
        std::vector<uint32_t> draw;
        addCard(draw, 3, 3);
        addCard(draw, 0, 7);
        addCard(draw, 3, 10);
        RandomSource::setScriptedSequence(draw);
        poker->onDraw();
        advanceSeconds(2.0);
        EXPECT_EQ(poker->getCurrentWin(), static_cast<int64_t>(kPairWin));
        EXPECT_TRUE(poker->getTakeWinButton()->isVisible());
        return poker;
    }
    static void expectNothingOwed() { EXPECT_TRUE(OwedPrizes::owed().empty()); }
    size_t launchMessages() const {
        size_t count = 0;
        for (const std::string& text : toastsShown()) count += text.rfind("Your prize from last time", 0) == 0 ? 1 : 0;
        return count;
    }
};

// The win is owed from the result that shows it and paid once: by take win, or, when the app stops before
// it, at the next launch (with its message), and then take win pays nothing a second time.
TEST_F(VideoPokerOwedWinTest, TheWinShownIsPaidOnceByTakeWinOrTheNextLaunch) {
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped with the win on the table" : "taken");
        scene->removeAllChildren();
        const size_t messages = launchMessages();
        VideoPokerLayer* poker = winAPair();
        ASSERT_NE(poker, nullptr);
        EXPECT_DOUBLE_EQ(g_rMyBalance, 0.0) << "shown, not paid yet";
        ASSERT_FALSE(poker->getOwedWinId().empty());
        EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(poker->getOwedWinId()).coins, kPairWin);
        if (stopped) {
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, kPairWin);
            EXPECT_EQ(launchMessages(), messages + 1);
            expectNothingOwed();
        }
        poker->onTakeWin();
        advanceSeconds(0.6);
        EXPECT_DOUBLE_EQ(g_rMyBalance, kPairWin) << "paid once";
        EXPECT_TRUE(poker->getDealButton()->isVisible()) << "the table goes on to the next hand";
        expectNothingOwed();
        qxtest::expectWalletStored();
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, kPairWin) << "a launch after the payment pays nothing";
        EXPECT_EQ(launchMessages(), messages + (stopped ? 1 : 0));
    }
}

// The pick of a double decides what is owed in its own commit, before the cards turn: a won guess owes the
// doubled win, a lost one nothing. A stop right after the pick pays that at the launch, once.
TEST_F(VideoPokerOwedWinTest, ADoublesPickOwesTheDoubledWinOrWithdrawsIt) {
    struct Case {
        const char* name;
        int dealer;  // the dealer's value against the picked 3
        double owed;
    };
    for (const Case& c : {Case{"won", 2, 2 * kPairWin}, Case{"lost", 13, 0.0}}) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        VideoPokerLayer* poker = winAPair();
        ASSERT_NE(poker, nullptr);
        const std::string id = poker->getOwedWinId();
        poker->onDouble();
        std::vector<uint32_t> cards;
        for (const auto& [shape, value] :
             std::vector<std::pair<int, int>>{{2, c.dealer}, {1, 3}, {1, 4}, {1, 5}, {1, 6}})
            addCard(cards, shape, value);
        cards.push_back(99);  // the guess may be won
        RandomSource::setScriptedSequence(cards);
        advanceSeconds(1.3);
        ASSERT_TRUE(poker->areTouchesEnabled());
        EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(id).coins, kPairWin) << "the double's stake stays owed";

        poker->onDoubleCardSelected(poker->getHandCard(1)->getMenuItem());
        EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(id).coins, c.owed) << "decided at the pick";
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.owed);
        expectNothingOwed();

        advanceSeconds(1.0);
        if (c.owed > 0.0) {
            ASSERT_TRUE(poker->getTakeWinButton()->isVisible());
            EXPECT_EQ(poker->getCurrentWin(), static_cast<int64_t>(c.owed));
            poker->onTakeWin();
        }
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.owed) << "paid once";
        expectNothingOwed();
    }
}

// A table no longer pays what an older version kept under its own key: the launch moves it into the record
// (and removes the key in the same commit) and pays it once; a value that is no amount is dropped, logged,
// and the wallet stays as it was.
TEST_F(VideoPokerOwedWinTest, AWinAnOlderVersionKeptMovesIntoTheRecordOnceAtTheLaunch) {
    struct Case {
        const char* name;
        qx::KeyValueStore::Value kept;
        double paid;
        bool dropped;
    };
    const std::vector<Case> cases = {
        {"a win", 20000.0, 20000.0, false},
        {"a win with a fraction", 1500.75, 1500.0, false},
        {"no win (cleared)", 0.0, 0.0, false},
        {"negative", -5.0, 0.0, true},
        {"infinite", std::numeric_limits<double>::infinity(), 0.0, true},
        {"past the wallet's limit", 1e300, 0.0, true},
        {"of another type", std::string("20000"), 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qxtest::putWallet(100.0, 3, 4);
        qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
        ASSERT_TRUE(store->setValuesAtomically({{VideoPokerLayer::kKeptWinKey, c.kept}}));
        const size_t drops = logCount("the kept win");
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, 100.0 + c.paid);
        EXPECT_EQ(g_rMyGems, 3);
        EXPECT_EQ(g_rMyBlackDiamonds, 4);
        EXPECT_FALSE(store->keyExists(VideoPokerLayer::kKeptWinKey));
        EXPECT_EQ(logCount("the kept win") - drops, c.dropped ? 1u : 0u) << "one line for what is dropped";
        expectNothingOwed();
        qxtest::expectWalletStored();

        // Neither the table nor a second launch pays it again.
        ASSERT_NE(open(), nullptr);
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, 100.0 + c.paid) << "paid once";
        scene->removeAllChildren();
    }
}

// A won hand offers a way out beside take win and double: the menu button shows (the bet stays fixed) and
// leaves with the win paid once. The double withdraws it until its pick is won and offers the win again.
TEST_F(VideoPokerOwedWinTest, TheMenuButtonLeavesWithTheWinOfferedPaidOnce) {
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    VideoPokerLayer* poker = winAPair();
    ASSERT_NE(poker, nullptr);
    qx::MenuItem* menu = poker->getMenuButton();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(poker->getMenuButtonDisabled()->isVisible());
    EXPECT_FALSE(poker->getBetPlusButton()->isVisible()) << "the bet stays fixed";

    poker->onDouble();
    EXPECT_FALSE(menu->isVisible());
    std::vector<uint32_t> cards;
    for (const auto& [shape, value] : std::vector<std::pair<int, int>>{{2, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}})
        addCard(cards, shape, value);
    cards.push_back(99);  // the guess may be won
    RandomSource::setScriptedSequence(cards);
    advanceSeconds(1.3);
    ASSERT_TRUE(poker->areTouchesEnabled());
    poker->onBackHome();
    EXPECT_FALSE(poker->isLeaving()) << "not while the double waits for its pick";
    poker->onDoubleCardSelected(poker->getHandCard(1)->getMenuItem());
    advanceSeconds(1.0);
    ASSERT_TRUE(poker->getTakeWinButton()->isVisible());
    EXPECT_TRUE(menu->isVisible());

    tap(menu->getParent()->convertToWorldSpace(menu->getPosition()));
    EXPECT_TRUE(poker->isLeaving());
    EXPECT_DOUBLE_EQ(g_rMyBalance, 2 * kPairWin);
    expectNothingOwed();
    qxtest::expectWalletStored();
    advanceSeconds(1.5);
    EXPECT_EQ(VideoPokerLayer::Instance(), nullptr) << "the table is left";
    qxtest::relaunchAfterAStop();
    EXPECT_DOUBLE_EQ(g_rMyBalance, 2 * kPairWin) << "paid once";
}

}  // namespace
