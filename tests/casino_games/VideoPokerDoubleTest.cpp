// Double or nothing with scripted draws: the guess's compares, the forced double that raises the dealer's
// card and shows a winning card elsewhere, and two won doubles taken with their events.

#include <gtest/gtest.h>

#include <vector>

#include "casino_games/VideoPokerFixture.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "data/ShellGlobals.h"
#include "menus/MenuItemSprite.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using videopokertest::addCard;

// Each test sets a win as the stake, deals a double with dealDouble, then picks a place. Place 0
// is the dealer's card and 1 to 4 are the player's choices. Draws come from a script shared by the
// whole process, so each step installs its own.
class VideoPokerDoubleTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The server starts before the table is created, because a video poker deck asks for its
        // odds at creation.
        ASSERT_TRUE(startServer());
        scene = runScene();
        g_sCurrentTheme = "video_poker";
        g_nLevel = 10;
        AppSettings::setLineBetIndexForVideoPoker(0);
        qxtest::installThemePackage("video_poker");
        qxtest::putWallet(1000.0, 0, 0);
        poker = VideoPokerLayer::create();
        ASSERT_NE(poker, nullptr);
        scene->addChild(poker);
    }
    // Clears the script so that its fixed draws cannot reach the next test.
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        NetTest::TearDown();
    }
    // A double dealt from these five cards (dealer first) and the deck's answer, up to the pick.
    void dealDouble(const std::vector<std::pair<int, int>>& cards, uint32_t canWin) {
        // The cards are drawn while the time below runs, not inside onDouble, so the script must
        // be in place before advanceSeconds. The can-win answer comes last because the deck is
        // asked after the five cards: 0 forces a loss, 99 lets the guess win.
        poker->onDouble();
        std::vector<uint32_t> script;
        for (const auto& c : cards) addCard(script, c.first, c.second);
        script.push_back(canWin);
        RandomSource::setScriptedSequence(script);
        advanceSeconds(1.3);
        ASSERT_TRUE(poker->areTouchesEnabled());
    }
    // Replaces the deal's script first, since a used-up script starts again from its beginning and
    // would feed card draws to the pick.
    void pick(int place, const std::vector<uint32_t>& draws = {0}) {
        RandomSource::setScriptedSequence(draws);
        poker->onDoubleCardSelected(poker->getHandCard(place)->getMenuItem());
        advanceSeconds(1.0);
    }
    qx::Scene* scene = nullptr;
    VideoPokerLayer* poker = nullptr;
};

// An equal value wins for the player and the ace ranks highest: 1 beats 13, but 13 loses to a
// dealer's 1.
TEST_F(VideoPokerDoubleTest, TheGuessCompares) {
    const struct {
        int dealer, picked;
        bool won;
    } cases[] = {{7, 7, true},  {7, 6, false}, {1, 13, false}, {1, 1, true},
                 {13, 1, true}, {2, 3, true},  {12, 11, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(VideoPokerLayer::isDoubleGuessWon(c.dealer, c.picked), c.won) << c.dealer << " vs " << c.picked;
    }
}

// 4 (dealer), 9, Q (red), 2, 7 and a double that must be lost: the dealer takes the queen of diamonds, the
// queen's place the four; after the pick of the nine, place 2 shows a king.
TEST_F(VideoPokerDoubleTest, AForcedDoubleRaisesTheDealerAndShowsAWinnerElsewhere) {
    poker->setCurrentWinForDouble(1000);
    dealDouble({{2, 4}, {1, 9}, {0, 12}, {2, 2}, {2, 7}}, 0);
    // The queen was scripted as hearts (shape 0) but is expected as diamonds: the exchange keeps
    // colour and value, not the exact suit.
    EXPECT_EQ(poker->getHandCard(0)->getCard(), (VP_CARD{VP_CARD_SHAPE_DIAMONDS, VP_CARD_COLOR_RED, 12}));
    EXPECT_EQ(poker->getHandCard(2)->getCard(), (VP_CARD{VP_CARD_SHAPE_CLUBS, VP_CARD_COLOR_BLACK, 4}));
    // The place keeps its own tag although its card changed.
    EXPECT_EQ(poker->getHandCard(2)->getMenuItem()->getTag(), 2);
    pick(1, {2, 0});
    EXPECT_EQ(poker->getHandCard(2)->getCard().value, 13);
    EXPECT_EQ(poker->getCurrentWin(), 0);
    EXPECT_FALSE(poker->getIsDoubling());
    EXPECT_TRUE(poker->getDealButton()->isVisible());
    EXPECT_DOUBLE_EQ(g_rMyBalance, 1000.0) << "a lost double takes nothing more";
}

// Even with a loss forced, nothing is exchanged: no dealt card outranks the dealer's ace, so the
// queen stays at place 2.
TEST_F(VideoPokerDoubleTest, ADealerHoldingTheHighestValueKeepsTheCards) {
    poker->setCurrentWinForDouble(1000);
    dealDouble({{0, 1}, {1, 9}, {0, 12}, {2, 2}, {2, 7}}, 0);
    EXPECT_EQ(poker->getHandCard(0)->getCard().value, 1);
    EXPECT_EQ(poker->getHandCard(2)->getCard().value, 12);
}

TEST_F(VideoPokerDoubleTest, TwoWonDoublesFromAThousandAreTakenWithTheirEvents) {
    poker->setCurrentWinForDouble(1000);
    for (int round = 0; round < 2; ++round) {
        // The three beats the two in both rounds, so the win goes 1000, 2000, 4000, and taking it
        // lifts the wallet from 1000 to 5000.
        dealDouble({{2, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}, 99);
        pick(1);
    }
    EXPECT_EQ(poker->getCurrentWin(), 4000);
    EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(poker->getOwedWinId()).coins, 4000.0) << "each won pick owes the double";
    poker->onTakeWin();
    EXPECT_DOUBLE_EQ(g_rMyBalance, 5000.0);
    const std::vector<std::string> pressed = reportedEvents("Video Poker Double or nothing pressed");
    // Two presses give one event, which carries the number of rounds.
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_NE(pressed[0].find("\"Round\":2"), std::string::npos) << pressed[0];
    const std::vector<std::string> ends = reportedEvents("DOUBLE_OR_NOTHING");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NE(ends[0].find("\"correct_guesses\":2,\"win_amount\":4000"), std::string::npos) << ends[0];
}

}  // namespace
