// A won card's prize and what follows it: the prize's range and jackpot multiplier, its label's scale, the
// crediting, collect and close, every fifth card's award, the stamp card and its five tooltips, and the award
// result's new base layer at z-order 16.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "casino_games/ScratchOffFlowFixture.h"
#include "casino_games/scratch_off/ScratchOffAwardCardLayer.h"
#include "casino_games/scratch_off/ScratchSquare.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/ScreenPictures.h"
#include "tools/RandomSource.h"

namespace {

// The fixture adds tag searches over the node tree, access to the win screen's menus and the last
// report text of an event. Most tests win a card through the shared helpers, press collect or
// close, let just over the 2.0 second wait pass, and then compare the screen, the balances and the
// counters.
class ScratchOffPrizesTest : public scratchofftest::ScratchOffFlowTest {
protected:
    // Depth-first search below the node, which is not itself tested; the first match in child
    // order wins. A null node gives null, so the result of another lookup can be passed in
    // directly.
    static qx::Node* findByTag(qx::Node* node, int tag) {
        if (!node) return nullptr;
        for (qx::Node* child : node->getChildren()) {
            if (child->getTag() == tag) return child;
            if (qx::Node* found = findByTag(child, tag)) return found;
        }
        return nullptr;
    }
    // Counts at every depth below the node and goes on beneath a match as well. The node itself is
    // not counted and must not be null.
    static int countByTag(const qx::Node* node, int tag) {
        int count = 0;
        for (qx::Node* child : node->getChildren()) count += (child->getTag() == tag ? 1 : 0) + countByTag(child, tag);
        return count;
    }
    // The close button and the collect button sit in menus of their own under the background; the
    // tag picks one. Like the lookup through the base layer that it uses, it needs an open flow.
    qx::Menu* winMenu(int tag) const {
        qx::Node* back = manager()->getBaseLayer()->getChildByTag(Manager::kBackgroundTag);
        return back ? dynamic_cast<qx::Menu*>(back->getChildByTag(tag)) : nullptr;
    }
    // The report's parameters text of the last sending of the event.
    std::string lastReport(const std::string& event) const {
        // The closing bracket is part of the search text, so an event whose name merely begins
        // with this one does not match.
        const std::string head = "[eventTag: " + event + "]";
        std::string found;
        for (const std::string& line : logLines()) {
            const size_t at = line.find(head);
            // Overwritten at each match, so the latest sending remains. The text is empty when the
            // event was not sent.
            if (at != std::string::npos) found = line.substr(at + head.size());
        }
        return found;
    }
};

TEST_F(ScratchOffPrizesTest, APrizeLiesInTheOffersRangeAndOnlyAJackpotCardMultipliesIt) {
    start(offer());
    // No jackpot yet: the range's ends and its middle, multiplier 1.
    struct Draw {
        uint32_t value;
        double prize;
    };
    // The draw maps 0 to 0x7FFFFFFF linearly onto the offer's 100 to 200. For 0x3FFFFFFF the share
    // is a hair under one half, giving about 149.99999998, which is within the 1e-6 allowed around
    // 150.
    for (const Draw& d : std::vector<Draw>{{0u, 100.0}, {0x7FFFFFFFu, 200.0}, {0x3FFFFFFFu, 150.0}}) {
        SCOPED_TRACE(d.value);
        RandomSource::setScriptedSequence({d.value});
        EXPECT_NEAR(manager()->getWinningPrize(), d.prize, 1e-6);
        EXPECT_FLOAT_EQ(manager()->getJackpotMultiplier(), 1.f);
    }
    // The cards below must draw at random again, or the search for a jackpot win would run on
    // scripted values.
    RandomSource::clearScriptedSequence();
    manager()->removeIntroductionScreenAndExit();

    // A card of rate 1 holds the jackpot symbol's set: won with it, the prize is the base times a multiplier of
    // [2, 5]; won with another set, the base alone. Cards are bought until one is won with the jackpot.
    bool jackpotSeen = false;
    // Which set wins is left to chance, so up to 20 cards are tried and the loop stops at the
    // first jackpot.
    for (int card = 0; card < 20 && !jackpotSeen; ++card) {
        SCOPED_TRACE(card);
        // Makes each card the first of its five. The fifth-card award then does not come due, and
        // closing the win screen ends the flow.
        AppSettings::setNumberOfCardsScratched(0);
        const double before = g_rMyBalance;
        buyAndWin(offer());
        const double prize = manager()->getWonPrize();
        const float multiplier = manager()->getJackpotMultiplier();
        EXPECT_NEAR(g_rMyBalance - before, prize, 1e-6) << "coins with the fraction";
        if (!manager()->didWinWithJackpot()) {
            EXPECT_FLOAT_EQ(multiplier, 1.f);
            EXPECT_GE(prize, 100.0 - 1e-6);
            EXPECT_LE(prize, 200.0 + 1e-6);
            // Leaves a card won without the jackpot in the usual way and waits out the 2.0
            // seconds, then drops the manager and the nodes so that the next card starts from
            // nothing.
            manager()->removeWinScreenAndExit();
            advanceSeconds(2.1);
            Manager::purgeSharedScratchOffManager();
            scene->removeAllChildren();
            continue;
        }
        jackpotSeen = true;
        EXPECT_GE(multiplier, 2.f);
        EXPECT_LE(multiplier, 5.f);
        // The bounds scale with the multiplier that was drawn: at 3.5 the prize has to lie between
        // 350 and 700.
        EXPECT_GE(prize, 100.0 * multiplier - 1e-6);
        EXPECT_LE(prize, 200.0 * multiplier + 1e-6);
        // The multiplied prize keeps its fraction; a whole number here would mean it had been
        // rounded before it was credited.
        EXPECT_NE(prize, std::floor(prize));
        const std::string report = lastReport("SCRATCH_OFF_CARD_COMPLETED_SCRATCHING");
        char text[32];
        // The report carries the multiplier as quoted text with one decimal, so 3.47 is looked for
        // as "3.5". The flag for automatic scratching is an unquoted 1.
        std::snprintf(text, sizeof text, "%.1f", multiplier);
        EXPECT_NE(report.find(std::string("\"jackpotMultiplier\":\"") + text + "\""), std::string::npos) << report;
        EXPECT_NE(report.find("\"isAutoScratchedCard\":1"), std::string::npos) << report;
    }
    // Without this, 20 cards won without the jackpot would pass with the jackpot checks not run at
    // all.
    EXPECT_TRUE(jackpotSeen);
}

TEST_F(ScratchOffPrizesTest, AGemsPrizeAddsItsIntegerPartOnce) {
    const int64_t gems = g_rMyGems;
    buyAndWin(offer("sc-g", true));
    const double prize = manager()->getWonPrize();
    // Gems are whole numbers: a prize of 137.8 adds 137. The prize itself keeps its fraction, so
    // the floor is taken here for the comparison.
    EXPECT_EQ(g_rMyGems - gems, static_cast<int64_t>(std::floor(prize)));
    manager()->removeWinScreenAndDisplayScratchAgainScreen();
    advanceSeconds(2.1);
    EXPECT_EQ(g_rMyGems - gems, static_cast<int64_t>(std::floor(prize))) << "collect only shows it";
    EXPECT_TRUE(manager()->isShowingScratchAgain());
}

TEST_F(ScratchOffPrizesTest, TheAmountLabelScalesByThePrize) {
    struct Case {
        double prize;
        float scale;
    };
    // The rows sit on both sides of the two limits. The scale drops to 0.9 at exactly 100,000,000
    // and to 0.8 at exactly 1,000,000,000; 99,999,999.9 is not rounded up and stays at 0.95.
    for (const Case& c : std::vector<Case>{{150.0, 0.95f},
                                           {99999999.9, 0.95f},
                                           {100000000.0, 0.9f},
                                           {999999999.0, 0.9f},
                                           {1000000000.0, 0.8f},
                                           {5e10, 0.8f}}) {
        SCOPED_TRACE(c.prize);
        EXPECT_FLOAT_EQ(Manager::prizeLabelScale(c.prize), c.scale);
    }
    buyAndWin(offer());
    advanceSeconds(0.3);
    auto* label = dynamic_cast<qx::LabelBMFont*>(findByTag(manager()->getBaseLayer(), Manager::kAmountLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getScale(), 0.95f);
    // The label shows the prize cut to its whole part, without a decimal point, though the balance
    // was credited with the fraction.
    const int64_t whole = static_cast<int64_t>(manager()->getWonPrize());
    EXPECT_EQ(label->getString().find('.'), std::string::npos);
    // Strips the thousands separators, so that a label of "1,234" compares equal to the plain
    // digits 1234.
    std::string digits;
    for (char ch : label->getString())
        if (ch != ',') digits += ch;
    EXPECT_EQ(digits, std::to_string(whole));
}

TEST_F(ScratchOffPrizesTest, CollectAndCloseInOneFrameEndTheWinScreenOnce) {
    buyAndWin(offer());
    const double paid = g_rMyBalance;
    manager()->removeWinScreenAndDisplayScratchAgainScreen();
    ASSERT_NE(winMenu(Manager::kCloseTag), nullptr);
    // The first press has to disable both menus at once, as the next screen comes only after 2.0
    // seconds and either button could be pressed meanwhile.
    EXPECT_FALSE(winMenu(Manager::kCloseTag)->isEnabled());
    EXPECT_FALSE(winMenu(Manager::kCollectMenuTag)->isEnabled());
    // These calls go past the disabled menus, so the manager itself must ignore a second ending.
    // Were the close accepted, the flow would be over after the wait.
    manager()->removeWinScreenAndExit();
    manager()->removeWinScreenAndDisplayScratchAgainScreen();
    advanceSeconds(2.1);
    EXPECT_TRUE(manager()->isFlowOpen()) << "the close pressed second did not end the flow";
    EXPECT_TRUE(manager()->isShowingScratchAgain());
    EXPECT_DOUBLE_EQ(g_rMyBalance, paid);
    // A second ending might have been scheduled rather than run at once; this gives it time to
    // show.
    advanceSeconds(3.0);
    EXPECT_TRUE(manager()->isShowingScratchAgain()) << "and no second ending ran later";
}

TEST_F(ScratchOffPrizesTest, EveryFifthCardLeadsToTheAwardByCollectOrClose) {
    // before is the count without the card about to be won. award says whether the award screen
    // follows, and open whether the flow is still there after the wait.
    struct Case {
        int before;  // cards scratched before this one
        bool close;
        bool award;
        bool open;
    };
    // The card counts at its win, so 4 becomes 5 and 9 becomes 10, and both lead to the award even
    // by close. From 0, 5 and 2 the counts are 1, 6 and 3: collect then goes on to scratch again,
    // while close ends the flow.
    for (const Case& c : std::vector<Case>{{0, false, false, true},
                                           {4, false, true, true},
                                           {4, true, true, true},
                                           {9, true, true, true},
                                           {5, true, false, false},
                                           {2, true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.before) + (c.close ? " close" : " collect"));
        // The award of the case before may have left a free card kept.
        Manager::clearKeptOffer();
        AppSettings::setNumberOfCardsScratched(c.before);
        buyAndWin(offer());
        EXPECT_EQ(Manager::is5thScratchCard(), c.award);
        EXPECT_EQ(Manager::isAwardDue(), c.award) << "due from the fifth card's win";
        const double paid = g_rMyBalance;
        if (c.close) {
            manager()->removeWinScreenAndExit();
        } else {
            manager()->removeWinScreenAndDisplayScratchAgainScreen();
        }
        // The two waits, 1.9 and then 0.2 seconds, bracket the 2.0 second mark, so a change that
        // comes too early fails as well as one that comes too late.
        advanceSeconds(1.9);
        EXPECT_TRUE(manager()->isShowingWin()) << "2.0 s before the next screen";
        advanceSeconds(0.2);
        EXPECT_EQ(manager()->isFlowOpen(), c.open);
        EXPECT_EQ(manager()->isShowing5thAward(), c.award);
        EXPECT_EQ(manager()->isShowingScratchAgain(), c.open && !c.award);
        EXPECT_DOUBLE_EQ(g_rMyBalance, paid);
        if (c.award) {
            // The award screen's stamp card shows five marks.
            EXPECT_EQ(countByTag(manager()->getBaseLayer(), Manager::kStampMarkTag), 5);
            manager()->remove5thScratchAwardScreenAndDisplayAwardScratchCard();
            // The award card: one square scratched decides the award, whose result screen follows.
            auto* award = dynamic_cast<ScratchOffAwardCardLayer*>(manager()->getAwardCard());
            ASSERT_NE(award, nullptr);
            EXPECT_EQ(award->getZOrder(), Manager::kAwardCardZOrder);
            // One square is enough, because the award is decided by the first symbol scratched
            // free.
            award->getSquares().front()->startAutoScratchAnimationWithDuration(0.1f);
            // Polls in steps of 0.05 seconds for at most 5 seconds, so the test does not depend on
            // the exact length of the reveal.
            for (int step = 0; step < 100 && !manager()->isShowingAwardResult(); ++step) advanceSeconds(0.05);
            EXPECT_TRUE(manager()->isShowingAwardResult());
            EXPECT_FALSE(award->getWonSymbolType().empty());
            EXPECT_FALSE(Manager::isAwardDue()) << "the result ends it";
        }
        Manager::purgeSharedScratchOffManager();
        scene->removeAllChildren();
    }
}

// Every screen of the flow, from the introduction to the fifth card's award, shows the pictures of its own steps,
// and those were decoded on the workers before it came: the first screen's as the flow starts (it comes the
// frame after), each later one's while the screen before it was up. With the workers let finish before each
// frame, as the host does, the whole flow decodes none of its pictures on the game thread.
TEST_F(ScratchOffPrizesTest, EveryScreenOfTheFlowIsDecodedBeforeItShows) {
    using Step = Manager::Step;
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // The card won in this test becomes the fifth, which makes the flow pass through the award
    // screens too.
    AppSettings::setNumberOfCardsScratched(4);
    // The cache's running count of pictures decoded on the game thread. It must still have this
    // value at every screen, so one late picture anywhere fails the checks that follow it.
    const uint64_t before = cache->decodesInPlace();
    // Waiting for the workers first takes their speed out of the test: a picture decoded in place
    // after that was not asked for in time.
    const auto frame = [&] {
        cache->waitForAsyncLoads();
        advance();
    };
    // Runs frames until the condition holds, at most 3000. A failed ASSERT in a lambda returns
    // from the lambda alone, so the test body goes on after it.
    const auto until = [&](const std::function<bool()>& shown) {
        for (int i = 0; i < 3000 && !shown(); ++i) frame();
        ASSERT_TRUE(shown());
    };
    // Compares the pictures in the tree with those declared for the given steps; more than one
    // step is passed where pictures of several are on view together. The count of shown pictures
    // guards against an empty screen passing, and the closing frame lets the flow move on.
    const auto shows = [&](std::initializer_list<Step> steps, const char* screen) {
        SCOPED_TRACE(screen);
        std::vector<std::string> declared;
        for (Step step : steps) {
            const std::vector<std::string> pictures = Manager::stepPictures(step);
            declared.insert(declared.end(), pictures.begin(), pictures.end());
        }
        size_t shown = 0;
        EXPECT_EQ(qxtest::undeclaredPictures(manager()->getBaseLayer(), declared, &shown), std::vector<std::string>());
        EXPECT_GT(shown, 0u);
        EXPECT_EQ(cache->decodesInPlace(), before) << "the last: " << cache->lastDecodedInPlace();
        frame();
    };

    ScratchOffCardPromoData* record = offer();
    // Starts through the manager itself, so that the state before the first frame can be seen: the
    // start has succeeded but the introduction is not built yet.
    ASSERT_TRUE(manager()->startScratchOffWithParentNode(scene, 17, record));
    EXPECT_FALSE(manager()->isShowingIntroduction()) << "built once its pictures are in";
    frame();
    ASSERT_TRUE(manager()->isShowingIntroduction());
    shows({Step::Introduction}, "introduction");
    manager()->removeIntroductionScreenAndDisplayPurchaseScreen();
    shows({Step::Purchase}, "purchase");
    manager()->purchaseAScratchOffCard();
    complete(record->promoId);
    ASSERT_TRUE(manager()->isShowingPreScratch());
    shows({Step::BoughtCard}, "bought card");
    manager()->removePreScratchCardScreenAndDisplayScratchCardScreenWithAutoScratch();
    until([] { return manager()->getCard() && manager()->getCard()->hasWon(); });
    shows({Step::BoughtCard, Step::Reveals}, "scratched card");
    until([] { return manager()->isShowingWin(); });
    shows({Step::Win}, "win");
    manager()->removeWinScreenAndDisplayScratchAgainScreen();
    until([] { return manager()->isShowing5thAward(); });
    shows({Step::AwardOffer}, "fifth card's award");
    manager()->remove5thScratchAwardScreenAndDisplayAwardScratchCard();
    auto* award = dynamic_cast<ScratchOffAwardCardLayer*>(manager()->getAwardCard());
    ASSERT_NE(award, nullptr);
    award->getSquares().front()->startAutoScratchAnimationWithDuration(0.1f);
    until([] { return manager()->isShowingAwardResult(); });
    shows({Step::AwardCard, Step::Reveals, Step::AwardResult}, "award's result");
    manager()->awardCardWinCollectOrScratch();
    // The award symbol is drawn at random, so the flow may go on to the scratch again screen or to
    // a free card. Both are accepted, and the one that came is checked against its own step.
    until([] { return manager()->isShowingScratchAgain() || manager()->isShowingPreScratch(); });
    if (manager()->isShowingScratchAgain()) {
        shows({Step::ScratchAgain}, "scratch again");
    } else {
        shows({Step::BoughtCard}, "free card");
    }
}

TEST_F(ScratchOffPrizesTest, TheStampCardMarksTheCardsTowardsTheNextFive) {
    struct Case {
        int scratched;
        bool emptyAtFive;
        int marks;
    };
    // The marks are the count's remainder by five: 7 gives 2 and 6 gives 1. At a multiple of five
    // the flag decides, so 5 shows no marks on the scratch again screen but all five on the award
    // screen, as does 10.
    for (const Case& c : std::vector<Case>{
             {0, true, 0}, {3, true, 3}, {5, true, 0}, {6, true, 1}, {5, false, 5}, {10, false, 5}, {7, false, 2}}) {
        SCOPED_TRACE(std::to_string(c.scratched) + (c.emptyAtFive ? " scratch again" : " award"));
        AppSettings::setNumberOfCardsScratched(c.scratched);
        qx::Sprite* stamp = manager()->getScratcherStampWithShowingTooltip(false, c.emptyAtFive);
        ASSERT_NE(stamp, nullptr);
        EXPECT_EQ(countByTag(stamp, Manager::kStampMarkTag), c.marks);
        EXPECT_EQ(countByTag(stamp, Manager::kStampTooltipTag), 0);
    }
}

TEST_F(ScratchOffPrizesTest, TheStampTooltipShowsOnTheFirstFiveScratchAgainScreensEverAndFades) {
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        qx::Sprite* stamp = manager()->getScratcherStampWithShowingTooltip(true, true);
        // The stamp has to be in the scene for its tooltip's actions to run; the fade below
        // depends on it.
        scene->addChild(stamp);
        EXPECT_EQ(countByTag(stamp, Manager::kStampTooltipTag), i < 5 ? 1 : 0);
        if (i == 0) {
            auto* tooltip = dynamic_cast<qx::Sprite*>(stamp->getChildByTag(Manager::kStampTooltipTag));
            ASSERT_NE(tooltip, nullptr);
            // The tooltip is still fully opaque after 9.9 seconds and gone after 10.9, so the fade
            // falls between the two.
            advanceSeconds(9.9);
            EXPECT_EQ(tooltip->getOpacity(), 255);
            advanceSeconds(1.0);
            EXPECT_EQ(tooltip->getOpacity(), 0);
        }
    }
    // The stored count stops at 5 although the tooltip was asked for seven times; it is this count
    // that ends the showing for good.
    EXPECT_EQ(AppSettings::getNumberOfConsecutiveScratchTooltipShown(), 5);
}

TEST_F(ScratchOffPrizesTest, TheAwardResultPaysByItsSymbolAndMovesTheFlowToZOrder16) {
    // A null reward marks the unknown symbol, which pays nothing: that row looks for a log line in
    // place of a report.
    struct Case {
        const char* symbol;
        double coins;
        int64_t gems;
        bool freeCard;
        const char* reward;
    };
    for (const Case& c : std::vector<Case>{{Manager::kAwardCoins, 5000.0, 0, false, "\"rewardType\":\"coins\""},
                                           {Manager::kAwardGems, 0.0, 7, false, "\"rewardType\":\"gems\""},
                                           {Manager::kAwardCard, 0.0, 0, true, "\"rewardType\":\"free_card\""},
                                           {"scratch_off_card_award_symbol_unknown", 0.0, 0, false, nullptr}}) {
        SCOPED_TRACE(c.symbol);
        // A machine's flow starts at 28.
        Manager::clearKeptOffer();
        // The start at z-order 28 lets the check on the later base layer prove that the order
        // changed and was not simply carried over.
        ASSERT_TRUE(manager()->startScratchOffWithParentNode(scene, 28, offer()));
        // The award card is reached from a fifth card's win, which makes the award due.
        ASSERT_TRUE(qx::KeyValueStore::getInstance()->setValuesAtomically(
            {{Manager::kAwardDueKey, manager()->getPromoData()->toKeptText()}}));
        const double coins = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        // Shows the result directly for a chosen symbol, without scratching an award card, so the
        // outcome does not hang on a draw.
        manager()->displayAwardYouWonScreenForSymbol(c.symbol);
        EXPECT_DOUBLE_EQ(g_rMyBalance - coins, c.coins) << "credited when shown";
        EXPECT_EQ(g_rMyGems - gems, c.gems);
        if (c.reward) {
            EXPECT_NE(lastReport("SCRATCH_OFF_CARD_AWARD_CARD_COMPLETED_SCRATCHING").find(c.reward), std::string::npos);
        } else {
            EXPECT_TRUE(logged("award symbol \"scratch_off_card_award_symbol_unknown\" unknown"));
        }
        const int before = AppSettings::getNumberOfCardsScratched();
        manager()->awardCardWinCollectOrScratch();
        // The second press comes in the same frame and must do nothing; the balances and the
        // number of base layers below would show a repeat.
        manager()->awardCardWinCollectOrScratch();
        advanceSeconds(2.1);
        // Read again after the wait, because the flow now hangs on a new base layer and a pointer
        // taken earlier would refer to the old one.
        ModalLayer* base = manager()->getBaseLayer();
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->getParent(), scene);
        EXPECT_EQ(base->getZOrder(), Manager::kAwardBaseLayerZOrder);
        EXPECT_EQ(base->getTag(), Manager::kBaseLayerTag);
        EXPECT_DOUBLE_EQ(g_rMyBalance - coins, c.coins) << "paid once";
        EXPECT_EQ(g_rMyGems - gems, c.gems);
        if (c.freeCard) {
            EXPECT_TRUE(manager()->isShowingPreScratch());
            EXPECT_TRUE(manager()->isFreeCardNow());
            EXPECT_EQ(AppSettings::getNumberOfCardsScratched(), before) << "counted at its win, as a bought one";
            EXPECT_TRUE(kept()) << "the free card is kept until it is scratched";
            advanceSeconds(15.0);
            EXPECT_TRUE(manager()->isShowingScratchCard()) << "it advances to scratching by itself";
        } else {
            EXPECT_TRUE(manager()->isShowingScratchAgain());
        }
        // Looks at the scene's direct children. Two here would mean that the new layer was added
        // without the old one being removed.
        int baseLayers = 0;
        for (qx::Node* child : scene->getChildren()) baseLayers += child->getTag() == Manager::kBaseLayerTag ? 1 : 0;
        EXPECT_EQ(baseLayers, 1) << "the old base layer went";
        Manager::purgeSharedScratchOffManager();
        scene->removeAllChildren();
    }
}

}  // namespace
