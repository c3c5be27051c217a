// One hand of video poker with scripted draws: the deal's stake, a paying hand's cards held for the player,
// the draw, the glow of the judged hand and the take win; the forced-loss filter; a table without its pictures
// whose cards still take taps. (What a stop leaves owed: VideoPokerOwedWinTest.)

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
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
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "store/DynamicNoMoneyLayer.h"
#include "store/NoMoneyOffer.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using videopokertest::addCard;

class VideoPokerDealTest : public videopokertest::TableTest {
protected:
    // The hand may win and these five cards (shape, value) are dealt, with 5,000 coins for the bet.
    void dealWinnable(VideoPokerLayer* poker, const std::vector<std::pair<int, int>>& cards) {
        qxtest::putWallet(5000.0, 0, 0);
        std::vector<uint32_t> script{99};
        for (const auto& [shape, value] : cards) addCard(script, shape, value);
        RandomSource::setScriptedSequence(script);
        poker->onDeal();
    }
};

TEST_F(VideoPokerDealTest, APairOfQueensIsHeldAfterTheDealAndGlowsAtTheResult) {
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    dealWinnable(poker, {{1, 12}, {2, 12}, {1, 2}, {2, 5}, {0, 9}});  // Q diamonds, Q clubs, ...
    EXPECT_DOUBLE_EQ(g_rMyBalance, 0.0) << "a balance equal to the bet deals and leaves 0";
    advanceSeconds(1.4);
    ASSERT_TRUE(poker->areTouchesEnabled());
    ASSERT_NE(poker->getHandCard(4), nullptr);
    EXPECT_TRUE(poker->getHandCard(0)->getIsHeld());
    EXPECT_TRUE(poker->getHandCard(1)->getIsHeld());
    EXPECT_FALSE(poker->getHandCard(2)->getIsHeld());
    // A tap releases a held queen and its mark; another holds it again.
    poker->onCardHeld(poker->getHandCard(1)->getMenuItem());
    EXPECT_FALSE(poker->getHandCard(1)->getIsHeld());
    EXPECT_EQ(poker->getHandCard(1)->getMenuItem()->getChildByTag(VideoPokerCard::kHeldMarkTag), nullptr);
    poker->onCardHeld(poker->getHandCard(1)->getMenuItem());
    EXPECT_TRUE(poker->getHandCard(1)->getIsHeld());

    std::vector<uint32_t> draw;
    addCard(draw, 3, 3);
    addCard(draw, 0, 7);
    addCard(draw, 3, 10);
    RandomSource::setScriptedSequence(draw);
    poker->onDraw();
    advanceSeconds(1.7);
    EXPECT_EQ(poker->getCurrentWin(), 0) << "the result comes 1.75 s after the draw";
    advanceSeconds(0.2);
    EXPECT_EQ(poker->getCurrentWin(), 5000);
    EXPECT_EQ(poker->getCardsValuesAsText(), "Q, Q, 3, 7, T");
    for (int i = 0; i < 2; ++i) {
        auto* item = poker->getHandCard(i)->getMenuItem();
        EXPECT_EQ(item->getChildByTag(VideoPokerCard::kHeldMarkTag), nullptr) << "the draw took the hold mark";
        EXPECT_EQ(item->getOpacity(), 255);
        EXPECT_GE(item->getChildrenCount(), 1u) << "the queen glows";
    }
    EXPECT_EQ(poker->getHandCard(2)->getMenuItem()->getOpacity(), VideoPokerCard::kDimmedOpacity);
    EXPECT_TRUE(poker->getTakeWinButton()->isVisible());
    EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(poker->getOwedWinId()).coins, 5000.0)
        << "the offered win is owed until the hand ends";

    poker->onTakeWin();
    EXPECT_DOUBLE_EQ(g_rMyBalance, 5000.0);
    EXPECT_TRUE(OwedPrizes::owed().empty());
    advanceSeconds(0.6);
    EXPECT_TRUE(poker->getDealButton()->isVisible());
    EXPECT_EQ(poker->getCurrentWin(), 0);
    EXPECT_TRUE(logged("Video Poker - hand Q, Q, 3, 7, T")) << "the taken hand is reported";
    EXPECT_FALSE(logged("DOUBLE_OR_NOTHING")) << "no double was played: no double events";
}

// A hand without a pay ends at once: it is reported with its cards (the ace as 1, ten to king as T, J, Q, K)
// and the deal is offered again.
TEST_F(VideoPokerDealTest, ALosingHandEndsAtOnceAndIsReportedWithItsCards) {
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    qxtest::putWallet(100000.0, 0, 0);
    std::vector<uint32_t> script{99};
    addCard(script, 0, 1);
    addCard(script, 1, 7);
    addCard(script, 2, 10);
    addCard(script, 3, 13);
    addCard(script, 0, 2);
    RandomSource::setScriptedSequence(script);
    poker->onDeal();
    advanceSeconds(1.4);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(poker->getHandCard(i), nullptr);
        EXPECT_FALSE(poker->getHandCard(i)->getIsHeld()) << "nothing pays: nothing is held for the player";
    }
    std::vector<uint32_t> draw;
    for (int v : {1, 7, 10, 13, 2}) addCard(draw, (v + 1) % 4, v);
    RandomSource::setScriptedSequence(draw);
    poker->onDraw();
    advanceSeconds(2.0);
    EXPECT_EQ(poker->getCardsValuesAsText(), "1, 7, T, K, 2");
    EXPECT_EQ(poker->getCurrentWin(), 0);
    EXPECT_TRUE(logged("Video Poker - hand 1, 7, T, K, 2"));
    EXPECT_FALSE(poker->getTakeWinButton()->isVisible());
    EXPECT_TRUE(poker->getDealButton()->isVisible());
    EXPECT_DOUBLE_EQ(g_rMyBalance, 100000.0 - poker->getCurrentBet());
}

TEST_F(VideoPokerDealTest, ABalanceOneCoinBelowTheBetDealsNothing) {
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    qxtest::putWallet(4999.0, 0, 0);
    poker->onDeal();
    EXPECT_DOUBLE_EQ(g_rMyBalance, 4999.0);
    EXPECT_NE(poker->getNoMoneyLayer(), nullptr);
    EXPECT_FALSE(poker->areTouchesEnabled());
    EXPECT_EQ(poker->getHandCard(0), nullptr);
}

// A deal that leaves the balance a few bets from running out has the out-of-coins popup's pictures decoded on
// the workers and held, through the cache's purge: the deal the coins cannot pay opens the popup, the server's
// offer or the plain one, without decoding any in its frame.
TEST_F(VideoPokerDealTest, TheDealThatLeavesAFewBetsHasTheOutOfCoinsPopupDecodedAhead) {
    for (const bool offer : {false, true}) {
        SCOPED_TRACE(offer ? "the offer" : "the plain popup");
        if (offer) {
            storetest::giveNoMoneyOffer(app(), {{"coinpack4", "150000"}, {"coinpack3", "2500000"}}, true,
                                        writablePath() + "nmc.png", pngBytes(300, 200));
        }
        VideoPokerLayer* poker = open();
        ASSERT_NE(poker, nullptr);
        qxtest::putWallet(9000.0, 0, 0);
        std::vector<uint32_t> script{99};
        for (const auto& [shape, value] : std::vector<std::pair<int, int>>{{0, 1}, {1, 7}, {2, 10}, {3, 13}, {0, 2}}) {
            addCard(script, shape, value);
        }
        RandomSource::setScriptedSequence(script);
        poker->onDeal();
        advanceSeconds(1.4);
        std::vector<uint32_t> draw;
        for (int v : {1, 7, 10, 13, 2}) addCard(draw, (v + 1) % 4, v);
        RandomSource::setScriptedSequence(draw);
        poker->onDraw();
        advanceSeconds(2.0);
        ASSERT_DOUBLE_EQ(g_rMyBalance, 4000.0) << "the hand lost its bet";
        ASSERT_TRUE(poker->getDealButton()->isVisible());
        dropPicturesNoNodeHolds();
        qx::TextureCache* textures = qx::TextureCache::getInstance();
        const uint64_t decodes = textures->decodesInPlace();
        poker->onDeal();
        ASSERT_NE(poker->getNoMoneyLayer(), nullptr);
        EXPECT_EQ(dynamic_cast<DynamicNoMoneyLayer*>(poker->getNoMoneyLayer()) != nullptr, offer);
        EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
        scene = runScene();
        advance();
    }
}

// A hand the deck says must lose: a card pairing a recorded one is drawn again.
TEST_F(VideoPokerDealTest, AForcedLossDealsFiveDifferentValues) {
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    qxtest::putWallet(100000.0, 0, 0);
    std::vector<uint32_t> script{0};  // the hand must lose
    addCard(script, 1, 12);
    addCard(script, 2, 12);  // pairs the queen: drawn again
    addCard(script, 1, 3);
    addCard(script, 2, 3);  // pairs the three: drawn again
    addCard(script, 2, 4);
    addCard(script, 1, 5);
    addCard(script, 3, 6);
    for (int v = 7; v <= 11; ++v) addCard(script, 0, v);
    RandomSource::setScriptedSequence(script);
    poker->onDeal();
    EXPECT_FALSE(poker->getCanWinHand());
    std::set<int> values;
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(poker->getHandCard(i), nullptr);
        values.insert(poker->getHandCard(i)->getCard().value);
    }
    EXPECT_EQ(values, (std::set<int>{12, 3, 4, 5, 6}));
}

// A discard frees its own card only: a held card of the same value stays out of the draw, so the table never
// shows one card twice.
TEST_F(VideoPokerDealTest, TheDrawNeverDealsAHeldCardAgain) {
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    dealWinnable(poker, {{0, 11}, {2, 11}, {0, 2}, {0, 5}, {0, 13}});  // J hearts, J clubs, 2, 5, K hearts
    advanceSeconds(1.4);
    ASSERT_TRUE(poker->areTouchesEnabled());
    ASSERT_TRUE(poker->getHandCard(0)->getIsHeld() && poker->getHandCard(1)->getIsHeld()) << "the jacks pay";
    // The player goes for the flush: the hearts held, the club jack released.
    poker->onCardHeld(poker->getHandCard(1)->getMenuItem());
    for (int i = 2; i < 5; ++i) poker->onCardHeld(poker->getHandCard(i)->getMenuItem());

    std::vector<uint32_t> draw;
    addCard(draw, 0, 11);  // the held J hearts: refused
    addCard(draw, 0, 12);  // Q hearts
    RandomSource::setScriptedSequence(draw);
    poker->onDraw();
    advanceSeconds(2.0);
    EXPECT_EQ(poker->getCardsValuesAsText(), "J, Q, 2, 5, K");
    std::set<std::pair<int, int>> cards;
    for (int i = 0; i < 5; ++i)
        cards.insert({poker->getHandCard(i)->getCard().shape, poker->getHandCard(i)->getCard().value});
    EXPECT_EQ(cards.size(), 5u) << "a card shown twice";
    EXPECT_GT(poker->getCurrentWin(), 5000) << "a flush, not the pair of a doubled jack";
}

// The table's pictures are not on the device (a package not downloaded yet): each card is a stand-in of the
// card back's size where it lies, so a tap on its place holds it after the deal and picks it in a double. A
// card without a size took no tap: the double waited for a pick that could not be made, with no button shown.
TEST_F(VideoPokerDealTest, WithoutTheTablesPicturesACardTakesItsTapWhereItLies) {
    std::filesystem::remove_all(Tools::getAssetsPathByStage("video_poker"));
    qx::FileUtils::getInstance()->purgeCachedEntries();
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    const auto tapPlace = [&](int i) {
        const qx::Sprite* cover = poker->getCardCover(i);
        tap(cover->getParent()->convertToWorldSpace(cover->getPosition()));
    };
    dealWinnable(poker, {{1, 12}, {2, 12}, {1, 2}, {2, 5}, {0, 9}});
    advanceSeconds(1.4);
    ASSERT_TRUE(poker->areTouchesEnabled());
    ASSERT_FALSE(poker->getHandCard(2)->getIsHeld());
    tapPlace(2);
    EXPECT_TRUE(poker->getHandCard(2)->getIsHeld()) << "the tap on the card's place holds it";
    tapPlace(2);
    EXPECT_FALSE(poker->getHandCard(2)->getIsHeld());

    std::vector<uint32_t> draw;
    addCard(draw, 3, 3);
    addCard(draw, 0, 7);
    addCard(draw, 3, 10);
    RandomSource::setScriptedSequence(draw);
    poker->onDraw();
    advanceSeconds(2.0);
    ASSERT_EQ(poker->getCurrentWin(), 5000);

    poker->onDouble();
    std::vector<uint32_t> cards;
    for (const auto& [shape, value] : std::vector<std::pair<int, int>>{{2, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}})
        addCard(cards, shape, value);
    cards.push_back(99);  // the guess may be won
    RandomSource::setScriptedSequence(cards);
    advanceSeconds(1.3);
    ASSERT_TRUE(poker->areTouchesEnabled());
    EXPECT_FALSE(poker->getTakeWinButton()->isVisible());
    EXPECT_FALSE(poker->getMenuButton()->isVisible());
    tapPlace(1);
    advanceSeconds(1.0);
    EXPECT_EQ(poker->getCurrentWin(), 10000) << "the picked three beats the dealer's two";
    EXPECT_TRUE(poker->getTakeWinButton()->isVisible());
    EXPECT_TRUE(poker->getMenuButton()->isVisible()) << "the way out is back";
}

// Nor does the deal of such a table load each card, the hold mark and the glow it lacks: a picture that cannot
// be loaded would count as decoded in the deal's frame.
TEST_F(VideoPokerDealTest, WithoutTheTablesPicturesADealDecodesNothingInItsFrames) {
    std::filesystem::remove_all(Tools::getAssetsPathByStage("video_poker"));
    qx::FileUtils::getInstance()->purgeCachedEntries();
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    advance();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    const uint64_t decodes = textures->decodesInPlace();
    dealWinnable(poker, {{1, 12}, {2, 12}, {1, 2}, {2, 5}, {0, 9}});
    advanceSeconds(1.4);
    ASSERT_TRUE(poker->getHandCard(0)->getIsHeld()) << "the pair of queens is held";
    EXPECT_EQ(textures->decodesInPlace(), decodes) << textures->lastDecodedInPlace();
}

}  // namespace
