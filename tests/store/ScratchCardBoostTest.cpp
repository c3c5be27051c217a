// The scratch-card boost's popup as the player plays it: the card that always holds the jackpot, the win
// screen 3.5 s after the win, the prize credited once in its currency, and only the popup whose own card won
// paying.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/FeaturePackage.h"
#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "casino_games/scratch_off/ScratchOffManager.h"
#include "casino_games/scratch_off/ScratchSquare.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/OwedPrizes.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItemImage.h"
#include "nodes/Scene.h"
#include "renderer/RenderTexture.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/ScratchCardBundleBoost.h"
#include "store/ScratchCardBundleBoostLayer.h"
#include "support/GameTest.h"
#include "support/ScreenPictures.h"
#include "tools/RandomSource.h"

namespace {

using Popup = ScratchCardBundleBoostLayer;
using Card = ScratchOffCardLayer;

// At this pace a card scratched to its last square takes its nine steps in 8 * 1.55 = 12.4 s, so a
// wait of 9 * 1.55 = 13.95 s covers any win.
constexpr double kInterval = 1.55;
// The tests look 0.1 s before and 0.1 s after this delay, at 3.4 s and 3.6 s from the win, to pin
// the moment without depending on a single frame.
constexpr double kWinScreenDelay = 3.5;
// A square's reveal begins this long after its touch or its automatic step, and a little more for the
// frames that start the actions.
constexpr double kRevealDelay = 0.2;
// The 0.2 s of the delay above plus 0.1 s for those frames; a wait this long after a touch finds
// the square scratched.
constexpr double kRevealSettled = 0.3;

// The boost's parameters; a null prize or an empty currency leaves the key out.
qx::Dictionary* boostParameters(qx::Ref* prize, const std::string& currency, const char* promo = "promo-7") {
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(promo), "promoid");
    parameters->setObject(qx::String::create("scratch_card"), "boost_type");
    parameters->setObject(qx::Number::create(3.0), "multiplier");
    if (prize) parameters->setObject(prize, "prize");
    if (!currency.empty()) parameters->setObject(qx::String::create(currency), "currency");
    return parameters;
}

// Makes the prize from an integer, unlike the fractional case, which uses Number::create with 2.5.
// The result is typed as the base qx::Ref so that a lambda returning it fits the plain function
// pointer in the bad-prize table.
qx::Ref* whole(int64_t prize) {
    return qx::Number::createWithLong(prize);
}

// Asks the squares for their state instead of counting touches, so a touch the card ignored does
// not count.
int scratchedSquares(const Card* card) {
    int count = 0;
    for (const ScratchSquare* square : card->getSquares()) count += square->isScratched() ? 1 : 0;
    return count;
}

// Groups the squares by picture path; the map starts a new path at 0 before the increment. A full
// card of three symbols gives three entries of 3.
std::map<std::string, int> symbolCounts(const Card* card) {
    std::map<std::string, int> counts;
    for (const ScratchSquare* square : card->getSquares()) ++counts[square->getSymbolPath()];
    return counts;
}

// The pool lists bare names while a square reports a picture path, so each name goes through
// imagePath before the comparison.
bool isPoolSymbol(const std::string& path) {
    for (const std::string& name : Card::symbolPool()) {
        if (Card::imagePath(name) == path) return true;
    }
    return false;
}

// The fixture keeps two positions, one in the posted notifications and one in the log. The readers
// below count from them, so a test that loops over cases can ask what one case alone did.
class ScratchCardBoostTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fatal failure here ends SetUp before the scene exists, and GoogleTest then skips the
        // test body, so no test runs with a null scene.
        ASSERT_TRUE(package.install(ScratchOffManager::kFeatureTag, "Scratch_off_card"));
        scene = runScene();
    }
    void TearDown() override {
        package.remove();
        // The base fixture goes down last, after the package it hosted is gone. The availability
        // test has already removed the package by then, so remove() runs twice there.
        GameTest::TearDown();
    }

    // The popup on the running scene, its opening played.
    Popup* open(qx::Dictionary* parameters) {
        Popup* popup = Popup::createWithParameters(parameters);
        // EXPECT and an explicit null return, because the ASSERT macros work only in functions
        // that return void. Callers assert on the result before they use it.
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        scene->addChild(popup);
        advanceSeconds(0.3);
        return popup;
    }

    // A square is window-sized: it is touched on its symbol.
    void tapSquare(const ScratchSquare* square) { tapCentreOf(square->getSymbolSprite()); }

    // Taps the card's squares in order, each revealed (its cover gone) before the next, until it has won;
    // it returns in the frame of the win.
    void scratchByHand(Popup* popup) {
        // The win is checked before each touch, so squares left over after it stay covered. With
        // three symbols on three squares each, six squares can hold at most two of each, so the
        // seventh touch wins at the latest.
        for (ScratchSquare* square : popup->getCard()->getSquares()) {
            if (popup->getCard()->hasWon()) break;
            tapSquare(square);
            // The wait is capped at 30 frames, so a cover that stays visible leads to a failed
            // check instead of an endless loop.
            for (int frame = 0; frame < 30 && square->getCoverTexture()->isVisible(); ++frame) advance();
            // The reveal tells the card in the frame after the cover went.
            advance();
        }
        // A fatal failure leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(popup->getCard()->hasWon());
    }

    // What the records hold from now on is what the next case does.
    void mark() {
        // Remembers the present lengths and clears nothing, so the records stay whole for readers
        // that look at them from the start.
        postMark = posted().size();
        logMark = logLines().size();
    }

    // The parameters text of each sending of the event since the mark.
    std::vector<std::string> reports(const std::string& event) const {
        // The tag is matched whole, from its opening text to the closing bracket.
        // SCRATCH_OFF_CARD_COMPLETED_SCRATCHING therefore does not pick up the lines of
        // SCRATCH_OFF_CARD_AWARD_CARD_COMPLETED_SCRATCHING.
        const std::string head = "AnalyticX::sendToAnalytic - [eventTag: " + event + "]";
        const std::vector<std::string> lines = logLines();
        std::vector<std::string> found;
        for (size_t i = logMark; i < lines.size(); ++i) {
            const size_t at = lines[i].find(head);
            // Keeps only what follows the tag, so a caller's search for a parameter cannot match
            // the tag itself or the text before it.
            if (at != std::string::npos) found.push_back(lines[i].substr(at + head.size()));
        }
        return found;
    }
    bool loggedSinceMark(const std::string& text) const {
        const std::vector<std::string> lines = logLines();
        for (size_t i = logMark; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Posts of the name since the mark, of that object unless it is null.
    size_t posts(const std::string& name, const qx::Ref* object = nullptr) const {
        // Objects are compared by address only and not dereferenced. With no object given, posts
        // from any sender count, which lets a test tell one post by this popup from one post in
        // total.
        size_t count = 0;
        for (size_t i = postMark; i < posted().size(); ++i) {
            const qxtest::PostedNotification& post = posted()[i];
            if (post.name == name && (!object || post.object == object)) ++count;
        }
        return count;
    }
    // Relies on the popup posting itself as the object of its completed event.
    size_t completions(const Popup* popup) const { return posts(Popup::kCompletedEvent, popup); }

    // Returns the text of the first bitmap-font label among the win box's direct children, so
    // another such label placed before the amount would be read instead. The fallback text makes a
    // missing label plain in the failure message.
    static std::string shownAmount(const Popup* popup) {
        for (qx::Node* child : popup->getWinBox()->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) return label->getString();
        }
        return "(no label)";
    }

    bonustest::FeaturePackage package;
    // Held without a retain. The test that replaces the running scene stores the new one here, so
    // that its next popup is added to the scene on screen.
    qx::Scene* scene = nullptr;
    size_t postMark = 0;
    size_t logMark = 0;
};

TEST_F(ScratchCardBoostTest, TheFeatureIsThereOnlyWithItsPackage) {
    EXPECT_TRUE(ScratchOffManager::isScratchOffCardFeatureAvailable());
    package.remove();
    // The same query, asked again in the same process, has to follow the removal, so an answer
    // remembered from the first call would fail here.
    EXPECT_FALSE(ScratchOffManager::isScratchOffCardFeatureAvailable());
}

TEST_F(ScratchCardBoostTest, TheCardHoldsThreeJackpotsWithOneChanceInTheRate) {
    struct Case {
        int rate;
        std::vector<uint32_t> draws;
        bool jackpot;
    };
    // The expected values fit a draw whose remainder by the rate is 0: 5 % 1 = 0 wins, 0 % 4 = 0
    // wins, while 1 % 4 = 1 and 7 % 4 = 3 do not. Rate 0 has no remainder, so it has cases of its
    // own.
    const std::vector<Case> cases = {
        {1, {5}, true},  // every boost card carries the jackpot at rate 1
        {4, {0}, true},  {4, {1}, false}, {4, {7}, false},
        {0, {3}, false}, {0, {0}, true},  // rate 0: only a draw of 0 itself
    };
    const std::string jackpot = Card::imagePath(Card::kJackpotSymbol);
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + ", draw " + std::to_string(c.draws[0]));
        mark();
        // The script is in force for the card's creation alone and is cleared right after, so
        // nothing later in the case draws from it.
        RandomSource::setScriptedSequence(c.draws);
        Card* card = Card::createWithJackpotOddsRate(c.rate);
        RandomSource::clearScriptedSequence();
        ASSERT_NE(card, nullptr);
        // The board is centred on the card's origin: put it in the middle of the window.
        card->setPosition(qx::Vec2(568.f, 320.f));
        scene->addChild(card);
        ASSERT_EQ(card->getSquares().size(), static_cast<size_t>(Card::kSquares));
        EXPECT_EQ(card->hasJackpotSymbol(), c.jackpot);
        const std::map<std::string, int> counts = symbolCounts(card);
        EXPECT_EQ(counts.size(), 3u) << "three symbols, three squares each";
        for (const auto& [symbol, count] : counts) {
            EXPECT_EQ(count, 3) << symbol;
            // The jackpot symbol may appear only in a case that expects it; any other symbol has
            // to come from the pool. Together with the count of three symbols this covers both
            // kinds of card.
            EXPECT_TRUE(symbol == jackpot ? c.jackpot : isPoolSymbol(symbol)) << symbol;
        }

        // Every square scratched: one win, posted once with the card.
        for (ScratchSquare* square : card->getSquares()) tapSquare(square);
        // The nine touches come without a wait between them, so the reveals overlap and one wait
        // covers them.
        advanceSeconds(kRevealSettled);
        EXPECT_TRUE(card->hasWon());
        // By now three symbols have each been completed, yet only one win may be posted. The first
        // count takes any sender, the second only this card.
        EXPECT_EQ(posts(Card::kWonEvent), 1u);
        EXPECT_EQ(posts(Card::kWonEvent, card), 1u) << "the card is the object";
        // The next case puts its card at the same place, so this one has to go before the next
        // touches.
        card->removeFromParentAndCleanup(true);
    }
}

TEST_F(ScratchCardBoostTest, AutomaticScratchingRevealsOneSquareEvery155SecondsUntilTheWin) {
    Card* card = Card::createWithJackpotOddsRate(1);
    ASSERT_NE(card, nullptr);
    card->setPosition(qx::Vec2(568.f, 320.f));
    scene->addChild(card);
    card->setEnable(false);
    tapSquare(card->getSquares()[0]);
    // Waits as long as a real reveal would need, so a scratch that was merely delayed would still
    // be seen.
    advanceSeconds(kRevealSettled);
    EXPECT_EQ(scratchedSquares(card), 0) << "a tap does nothing while scratching is off";

    mark();
    card->startAutoScratchAnimation();
    // A second start that added its own steps would reveal squares at twice the pace and break the
    // counts in the loop below.
    card->startAutoScratchAnimation();
    // The first square at once, then one every 1.55 s, each revealed 0.2 s after its step.
    double now = 0.0;
    int k = 0;
    for (; k < Card::kSquares && !card->hasWon(); ++k) {
        SCOPED_TRACE("square " + std::to_string(k));
        const double step = k * kInterval;
        // Stops 0.05 s before the reveal is due, then 0.1 s after it. For square 0 that is 0.15 s
        // and 0.30 s; for square 1 the advance is 1.55 + 0.2 - 0.05 - 0.30 = 1.40 s, which lands
        // at 1.70 s, and then 1.85 s.
        advanceSeconds(step + kRevealDelay - 0.05 - now);
        EXPECT_EQ(scratchedSquares(card), k);
        advanceSeconds(0.15);
        now = step + kRevealDelay + 0.1;
        EXPECT_EQ(scratchedSquares(card), k + 1) << "the second start changed nothing";
    }
    ASSERT_TRUE(card->hasWon());
    // Three equal squares need at least three reveals. Two of each of the three symbols make six
    // without a win, so the seventh must complete one.
    EXPECT_GE(k, 3);
    EXPECT_LE(k, 7);
    const std::string winner = card->getWinningSymbol();
    for (ScratchSquare* square : card->getSquares()) {
        // A scratched square with a losing symbol and a square still covered must both stay still.
        const bool winning = square->isScratched() && square->getSymbolPath() == winner;
        EXPECT_EQ(square->isPulsing(), winning) << "only the winning squares pulse";
    }
    // Waits three more steps, 4.65 s, in which a schedule still running would have revealed
    // further squares.
    advanceSeconds(3 * kInterval);
    EXPECT_EQ(scratchedSquares(card), k) << "nothing after the win";
    EXPECT_EQ(posts(Card::kWonEvent, card), 1u);
}

TEST_F(ScratchCardBoostTest, ACollectedCardCreditsTheBoostsPrizeOnce) {
    struct Case {
        std::string currency;
        int64_t prize;
        double coins;
        int64_t gems;
        int64_t blackDiamonds;
        std::string shown;
        std::string icon;
    };
    const std::vector<Case> cases = {
        {"gems", 25, 0, 25, 0, "25", "scratch_off_card_gem"},
        {"coins", 1234567, 1234567, 0, 0, "1,234,567", "scratch_off_card_scratching_coin"},
        {"black_diamonds", 40, 0, 0, 40, "40", "scratch_off_card_scratching_black_diamond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        // Puts the wallet back to its starting amounts, so that one case's credit does not add to
        // the next.
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        mark();
        Popup* popup = open(boostParameters(whole(c.prize), c.currency));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(reports("SCRATCH_OFF_CARD_OPENED").size(), 1u);
        EXPECT_EQ(popup->getCurrencyIndicatorImageName(), c.icon);

        scratchByHand(popup);
        advanceSeconds(kWinScreenDelay - 0.1);
        EXPECT_EQ(popup->getCollectButton(), nullptr) << "the revealed card stays 3.5 s";
        EXPECT_NE(popup->getCard(), nullptr);
        advanceSeconds(0.2);
        ASSERT_NE(popup->getCollectButton(), nullptr);
        EXPECT_EQ(popup->getCard(), nullptr);
        EXPECT_EQ(shownAmount(popup), c.shown);
        // Only the coin balance is read here; gems and black diamonds are compared after the
        // collect.
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance) << "nothing before the collect";

        tapCentreOf(popup->getCollectButton());
        tapCentreOf(popup->getCollectButton());
        // Two touches and a direct call make three attempts to collect. The direct call reaches
        // the handler even if the button no longer takes touches, so the handler itself has to
        // refuse a second credit.
        popup->onCollect();
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + c.coins);
        EXPECT_EQ(g_rMyGems, kGems + c.gems);
        EXPECT_EQ(g_rMyBlackDiamonds, kBlackDiamonds + c.blackDiamonds);
        qxtest::expectWalletStored();
        EXPECT_EQ(completions(popup), 1u);
        EXPECT_EQ(posts(Popup::kCompletedEvent), 1u);

        // The report carries bare digits, such as 1234567, where the win screen groups them as
        // 1,234,567.
        const std::string won = "\"winamount\":\"" + std::to_string(c.prize) + "\"";
        for (const char* event :
             {"SCRATCH_OFF_CARD_COMPLETED_SCRATCHING", "SCRATCH_OFF_CARD_AWARD_CARD_COMPLETED_SCRATCHING"}) {
            SCOPED_TRACE(event);
            const std::vector<std::string> sent = reports(event);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_NE(sent[0].find(won), std::string::npos) << sent[0];
            EXPECT_NE(sent[0].find("\"gemswon\":\"" + std::to_string(c.gems) + "\""), std::string::npos) << sent[0];
            // The cast matters: std::to_string of a double would give 1234567.000000, which the
            // report's text does not contain. Currencies that were not won are reported as 0.
            EXPECT_NE(sent[0].find("\"coinswon\":\"" + std::to_string(static_cast<int64_t>(c.coins)) + "\""),
                      std::string::npos)
                << sent[0];
            EXPECT_NE(sent[0].find("\"blackdiamondswon\":\"" + std::to_string(c.blackDiamonds) + "\""),
                      std::string::npos)
                << sent[0];
            EXPECT_NE(sent[0].find("\"promoId\":\"promo-7\""), std::string::npos) << sent[0];
        }
        popup->removeFromParentAndCleanup(true);
    }
}

// The prize is owed from the card's win: a stop on the win screen leaves it for the launch to pay, once, and
// the collect then pays nothing a second time.
TEST_F(ScratchCardBoostTest, ThePrizeShownIsPaidOnceByTheCollectOrTheNextLaunch) {
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped on the win screen" : "collected");
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        // Taken as a running total and subtracted at the end, so each pass counts only its own
        // completion.
        const size_t ended = postCount(Popup::kCompletedEvent);
        Popup* popup = open(boostParameters(whole(25), "gems"));
        ASSERT_NE(popup, nullptr);
        scratchByHand(popup);
        // Checked first because the owed credit is looked up by this id.
        ASSERT_FALSE(popup->getOwedPrizeId().empty());
        EXPECT_EQ(OwedPrizes::owedCredit(popup->getOwedPrizeId()).gems, 25) << "owed from the win";
        advanceSeconds(kWinScreenDelay + 0.1);
        ASSERT_NE(popup->getCollectButton(), nullptr);
        EXPECT_EQ(g_rMyGems, kGems) << "shown, not paid yet";
        if (stopped) {
            // The relaunch pays the owed prize while this popup object stays on the scene, so the
            // touch below meets a prize that has already been paid.
            qxtest::relaunchAfterAStop();
            EXPECT_EQ(g_rMyGems, kGems + 25);
        }
        tapCentreOf(popup->getCollectButton());
        // Both passes end at the same amount: when collected, the touch adds the 25; after the
        // stop, the relaunch added them and the touch adds 0.
        EXPECT_EQ(g_rMyGems, kGems + 25) << "paid once";
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        EXPECT_EQ(postCount(Popup::kCompletedEvent) - ended, 1u) << "the boost ends either way";
        qxtest::expectWalletStored();
        popup->removeFromParentAndCleanup(true);
    }
}

// The boost's popup opens the frame after its pictures are decoded on the workers, and holds those of the
// reveals and the win screen from then on, through the game's purge too: neither its opening, nor a scratch,
// nor the win screen decodes a picture in its frame.
TEST_F(ScratchCardBoostTest, ThePopupItsRevealsAndItsWinScreenDecodeNothingInTheirFrames) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // The reference keeps the boost alive through the frames that follow; created objects are
    // autoreleased and would otherwise go at the end of a frame.
    qx::RefPtr<ScratchCardBundleBoost> boost(
        ScratchCardBundleBoost::createWithParameters(boostParameters(whole(25), "gems")));
    ASSERT_NE(boost.get(), nullptr);
    // Lets loads already under way finish first, so the counter read next is a steady base for the
    // later comparisons.
    cache->waitForAsyncLoads();
    const uint64_t before = cache->decodesInPlace();
    boost->activate();
    // For this one frame the boost counts as open although it has no popup yet; code that asks for
    // the popup has to expect null here.
    EXPECT_EQ(boost->getPopup(), nullptr) << "opened once its pictures are in";
    EXPECT_TRUE(boost->isPopupOpen());
    advance();
    Popup* popup = boost->getPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isRunning());
    EXPECT_EQ(cache->decodesInPlace(), before) << "the last: " << cache->lastDecodedInPlace();
    size_t shown = 0;
    EXPECT_EQ(qxtest::undeclaredPictures(popup, Popup::pictures(), &shown), std::vector<std::string>());
    // Guards the comparison above: an empty list of undeclared pictures would also come from a
    // popup that showed none.
    EXPECT_GT(shown, 10u);

    cache->waitForAsyncLoads();
    advance();
    // The purge drops textures nobody holds. It runs after the later pictures have arrived and
    // before the first scratch, so pictures the popup did not keep would have to be decoded again
    // and would raise the counter.
    cache->removeUnusedTextures();
    scratchByHand(popup);
    advanceSeconds(kWinScreenDelay + 0.1);
    ASSERT_NE(popup->getCollectButton(), nullptr);
    EXPECT_EQ(cache->decodesInPlace(), before) << "the last: " << cache->lastDecodedInPlace();
    // The win screen may show pictures from either list, so the check after the win runs against
    // both joined.
    std::vector<std::string> declared = Popup::pictures();
    for (const std::string& name : Popup::laterPictures()) declared.push_back(name);
    EXPECT_EQ(qxtest::undeclaredPictures(popup, declared), std::vector<std::string>());
    tapCentreOf(popup->getCollectButton());
    EXPECT_EQ(g_rMyGems, kGems + 25);
    boost->deactivate();
}

TEST_F(ScratchCardBoostTest, TheAutoButtonScratchesTheCardAndTheWinScreenFollows) {
    Popup* popup = open(boostParameters(whole(25), "gems"));
    ASSERT_NE(popup, nullptr);
    Card* card = popup->getCard();
    tapCentreOf(popup->getAutoButton());
    EXPECT_FALSE(popup->getAutoButton()->isEnabled());
    EXPECT_TRUE(card->isAutoScratching());
    tapSquare(card->getSquares()[0]);
    EXPECT_FALSE(card->getSquares()[0]->isScratched()) << "no scratching by hand once it scratches by itself";

    // The card's own timing is pinned above; here the win screen follows the automatic win by 3.5 s.
    for (int frame = 0; frame < 9 * 94 && !card->hasWon(); ++frame) advance();
    // The loop above stops at the win or after 9 * 94 = 846 frames, so a card that does not win
    // fails here and does not hang the test.
    ASSERT_TRUE(card->hasWon());
    advanceSeconds(kWinScreenDelay - 0.1);
    EXPECT_EQ(popup->getCollectButton(), nullptr);
    advanceSeconds(0.2);
    ASSERT_NE(popup->getCollectButton(), nullptr);
    tapCentreOf(popup->getCollectButton());
    EXPECT_EQ(g_rMyGems, kGems + 25);
    EXPECT_EQ(completions(popup), 1u);
}

TEST_F(ScratchCardBoostTest, APopupTakenAwayBeforeItsWinScreenRunsNothingLater) {
    Popup* popup = open(boostParameters(whole(25), "gems"));
    ASSERT_NE(popup, nullptr);
    // Removal from the scene would otherwise free the popup, and the checks below still read it.
    // The release at the end pairs with this.
    popup->retain();
    popup->startAutoScratchAnimation();
    for (int frame = 0; frame < 9 * 94 && !popup->getCard()->hasWon(); ++frame) advance();
    ASSERT_TRUE(popup->getCard()->hasWon());
    popup->removeFromParentAndCleanup(true);
    // Runs 4.5 s, past the 3.5 s at which the win screen would have come, so a step still
    // scheduled would have shown itself.
    advanceSeconds(kWinScreenDelay + 1.0);
    EXPECT_EQ(popup->getCollectButton(), nullptr);
    EXPECT_EQ(g_rMyGems, kGems + 25) << "the won prize is paid as the popup goes";
    // Paying on the way out is not a collect: the prize is credited, but the completed event is
    // not posted.
    EXPECT_EQ(completions(popup), 0u);
    popup->release();
}

// The lobby goes under the popup after the card won (the player left it from a popup drawn over this one, a
// machine's free spins): the prize the card showed is paid as the popup goes, once, not left owed with no
// screen that shows it. Gone before the win, it pays and owes nothing.
TEST_F(ScratchCardBoostTest, APopupThatLeavesWithItsSceneAfterTheWinPaysThePrize) {
    enum class Left { BeforeTheWin, OnTheWonCard, OnTheWinScreen };
    for (const Left left : {Left::BeforeTheWin, Left::OnTheWonCard, Left::OnTheWinScreen}) {
        SCOPED_TRACE(static_cast<int>(left));
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        mark();
        Popup* popup = open(boostParameters(whole(50000), "coins"));
        ASSERT_NE(popup, nullptr);
        popup->retain();
        if (left != Left::BeforeTheWin) scratchByHand(popup);
        if (left == Left::OnTheWinScreen) advanceSeconds(kWinScreenDelay + 0.1);
        // One comparison checks both directions: the button exists on the win screen and is absent
        // in the two earlier states.
        EXPECT_EQ(popup->getCollectButton() != nullptr, left == Left::OnTheWinScreen);
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance);

        scene = qx::Scene::create();
        qx::Director::getInstance()->replaceScene(scene);
        // Four seconds after the scene change, the win screen's time has passed for the card that
        // had just won, so a late second payment would show in the balance.
        advanceSeconds(kWinScreenDelay + 0.5);
        EXPECT_FALSE(popup->isRunning());
        const double paid = left == Left::BeforeTheWin ? 0.0 : 50000.0;
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + paid);
        EXPECT_TRUE(OwedPrizes::owed().empty()) << "nothing left to the next launch";
        qxtest::expectWalletStored();
        // The award is reported along with the payment, once, and a popup that left before its win
        // reports none.
        EXPECT_EQ(reports("SCRATCH_OFF_CARD_AWARD_CARD_COMPLETED_SCRATCHING").size(),
                  left == Left::BeforeTheWin ? 0u : 1u);
        // Collects on a popup that has already left: the handler must add nothing, whether the
        // prize was paid on leaving or was not won.
        popup->onCollect();
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + paid) << "paid once";
        popup->release();
    }
}

TEST_F(ScratchCardBoostTest, OnlyThePopupWhoseCardWonPays) {
    // The two popups pay in different currencies, so the wallet alone shows which of them paid.
    Popup* gems = open(boostParameters(whole(25), "gems", "promo-gems"));
    Popup* coins = open(boostParameters(whole(500), "coins", "promo-coins"));
    ASSERT_NE(gems, nullptr);
    ASSERT_NE(coins, nullptr);

    // Another game's card, and a post without a card, win nothing here.
    qx::NotificationCenter::getInstance()->postNotification(Card::kWonEvent);
    Card* other = Card::createWithJackpotOddsRate(1);
    scene->addChild(other);
    // The foreign card is uncovered through its squares directly and wins for real, so its win
    // event carries a card that belongs to neither popup.
    for (ScratchSquare* square : other->getSquares()) square->startAutoScratchAnimationWithDuration(1.5f);
    advanceSeconds(kRevealSettled);
    ASSERT_TRUE(other->hasWon());

    gems->startAutoScratchAnimation();
    // Waits 9 * 1.55 + 3.5 + 0.1 = 17.55 s: the longest automatic scratching, the delay before the
    // win screen and a small margin.
    advanceSeconds(9 * kInterval + kWinScreenDelay + 0.1);
    ASSERT_NE(gems->getCollectButton(), nullptr);
    EXPECT_EQ(coins->getCollectButton(), nullptr) << "the other popup still shows its card";
    EXPECT_NE(coins->getCard(), nullptr);
    EXPECT_TRUE(coins->getAutoButton()->isEnabled());
    // One report in total: neither the foreign card's win nor the post without a card made a popup
    // report.
    EXPECT_EQ(reports("SCRATCH_OFF_CARD_COMPLETED_SCRATCHING").size(), 1u);

    gems->onCollect();
    gems->onCollect();
    EXPECT_EQ(g_rMyGems, kGems + 25);
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance);
    EXPECT_EQ(completions(gems), 1u);
    EXPECT_EQ(completions(coins), 0u);

    coins->startAutoScratchAnimation();
    advanceSeconds(9 * kInterval + kWinScreenDelay + 0.1);
    ASSERT_NE(coins->getCollectButton(), nullptr);
    coins->onCollect();
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 500);
    EXPECT_EQ(g_rMyGems, kGems + 25);
    EXPECT_EQ(completions(coins), 1u);
    // Counted over any sender: one completion for each popup and no third from the repeated
    // collect.
    EXPECT_EQ(posts(Popup::kCompletedEvent), 2u);
}

TEST_F(ScratchCardBoostTest, ABadPrizeOrCurrencyCreditsNothing) {
    // The prizes are made per case: an autoreleased object would not outlive the first frame.
    struct Case {
        const char* name;
        // A plain function pointer needs the exact return type, which is why the lambdas that
        // return another kind of object cast it to qx::Ref.
        qx::Ref* (*prize)();
        std::string currency;
        std::string icon;
    };
    // Prize and currency are judged apart. A bad prize keeps the icon of a known currency, while
    // an unknown currency falls back to the coin icon. Spelling and letter case must match
    // exactly, and 2.5 gems are refused, not cut to 2.
    const std::vector<Case> cases = {
        {"no prize", [] { return static_cast<qx::Ref*>(nullptr); }, "gems", "scratch_off_card_gem"},
        {"prize 0", [] { return whole(0); }, "gems", "scratch_off_card_gem"},
        {"negative prize", [] { return whole(-5); }, "coins", "scratch_off_card_scratching_coin"},
        {"part of a gem", [] { return static_cast<qx::Ref*>(qx::Number::create(2.5)); }, "gems",
         "scratch_off_card_gem"},
        {"not a number", [] { return static_cast<qx::Ref*>(qx::String::create("lots")); }, "coins",
         "scratch_off_card_scratching_coin"},
        {"no currency", [] { return whole(25); }, "", "scratch_off_card_scratching_coin"},
        {"gift-store spelling", [] { return whole(25); }, "blackdiamonds", "scratch_off_card_scratching_coin"},
        {"letter case", [] { return whole(25); }, "Gems", "scratch_off_card_scratching_coin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mark();
        Popup* popup = open(boostParameters(c.prize(), c.currency));
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->isPrizeCreditable());
        EXPECT_EQ(popup->getCurrencyIndicatorImageName(), c.icon);
        popup->startAutoScratchAnimation();
        advanceSeconds(9 * kInterval + kWinScreenDelay + 0.1);
        ASSERT_NE(popup->getCollectButton(), nullptr) << "the popup still plays to its end";
        // The win screen shows 0 also in the cases where the prize is a good 25 and only the
        // currency is unknown, so it does not promise what will not be credited.
        EXPECT_EQ(shownAmount(popup), "0");
        popup->onCollect();
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance);
        EXPECT_EQ(g_rMyGems, kGems);
        EXPECT_EQ(g_rMyBlackDiamonds, kBlackDiamonds);
        EXPECT_TRUE(loggedSinceMark("nothing credited"));
        EXPECT_EQ(completions(popup), 1u) << "the boost still ends";
        const std::vector<std::string> sent = reports("SCRATCH_OFF_CARD_AWARD_CARD_COMPLETED_SCRATCHING");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_NE(sent[0].find("\"winamount\":\"0\""), std::string::npos) << sent[0];
        popup->removeFromParentAndCleanup(true);
    }
}

// Text is accepted when it reads as a whole number: "25" becomes 25, while "lots" in the cases
// above is refused.
TEST_F(ScratchCardBoostTest, APrizeWrittenAsAWholeNumberIsPaid) {
    Popup* popup = open(boostParameters(qx::String::create("25"), "gems"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isPrizeCreditable());
    EXPECT_EQ(popup->getPrize(), 25);
}

}  // namespace
