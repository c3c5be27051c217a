// The gamble on its own, with a responder: five right colours from 100 give 3,200 and end it; a wrong colour
// closes it 1.5 s after the reveal with nothing; take-win before a choice hands back the stake unplayed; the
// result goes on once; the count-up's ticks by the target; the chance from the machine's odds reply
// ("carddraw"."prob" only in 1..100); the history row never repeats a card and outlives the popup.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bonus/InPlaceDecodes.h"
#include "bonus/common/DoubleOrNothing.h"
#include "data/Array.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "nodes/Scene.h"
#include "stage/SymbolRatesService.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace {

// What an opener with a responder does: keeps the result, releases the array, removes the popup.
class Responder : public qx::Ref {
public:
    // One hand-over from the gamble: the amount won, and whether a colour was chosen at all. A
    // stake taken back unplayed has a win above zero but played false.
    struct Result {
        double win;
        bool played;
    };
    // Results are appended, not overwritten, so a second hand-over shows up as a size of 2 instead
    // of hiding behind the first.
    std::vector<Result> results;
    // A plain pointer set by open() and cleared once the result is in. It holds no reference, so
    // it keeps no popup alive.
    qx::Node* popup = nullptr;
    // Receives a two-element array, the win as a Double and then the played flag as a Bool. The
    // release below is the responder's job, and both values are copied out before it because the
    // elements may go with the array.
    void onResult(qx::Ref* object) {
        auto* array = dynamic_cast<qx::Array*>(object);
        ASSERT_NE(array, nullptr);
        ASSERT_EQ(array->count(), 2u);
        auto* win = dynamic_cast<qx::Double*>(array->objectAtIndex(0));
        auto* played = dynamic_cast<qx::Bool*>(array->objectAtIndex(1));
        ASSERT_TRUE(win && played);
        results.push_back({win->getValue(), played->getValue()});
        array->release();
        // Removing the popup here can destroy it while the test still holds its pointer. Tests
        // that read the gamble after its result therefore retain it first.
        if (popup) popup->removeFromParentAndCleanup(true);
        popup = nullptr;
    }
};

class DoubleOrNothingGambleTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
        // Every draw 0: below any chance above 0, the first card left of a colour, the fastest icons.
        RandomSource::setScriptedSequence({0u});
    }
    // Opens a gamble wired to the responder and adds it to the scene. A chance of 0 or more
    // overrides the gamble's own; a negative one leaves it as creation set it, which is how the
    // odds test sees the value from the rates service. The responder tracks one popup at a time,
    // so a gamble must hand over its result before the next is opened.
    DoubleOrNothing* open(double stake, int chance, SymbolRatesService* rates = nullptr) {
        DoubleOrNothing* gamble =
            DoubleOrNothing::createWithResponder(&responder, callfuncO_selector(Responder::onResult), rates);
        if (!gamble) return nullptr;
        if (chance >= 0) gamble->setGuessChance(chance);
        gamble->setInitialWin(stake);
        responder.popup = gamble;
        scene->addChild(gamble);
        return gamble;
    }
    // Runs frames at 60 a second until the condition holds, 600 of them by default. The check
    // comes before each frame, so a condition that is already true costs no time.
    bool advanceUntil(const std::function<bool()>& done, double seconds = 10.0) {
        for (int frames = 0; frames < static_cast<int>(seconds * 60.0); ++frames) {
            if (done()) return true;
            advance();
        }
        // The loop ends on a frame whose outcome has not been checked yet, hence this last look.
        return done();
    }
    // Puts the row's image names in a set, so a repeated card shrinks it: four names mean four
    // different cards. The order in the row is lost, and comparing two rows this way ignores it.
    static std::set<std::string> rowNames(const DoubleOrNothing* gamble) {
        std::set<std::string> names;
        for (const CARD& card : g_CardSeries) names.insert(gamble->getCardImageName(card));
        return names;
    }

    qx::Scene* scene = nullptr;
    Responder responder;
};

TEST_F(DoubleOrNothingGambleTest, FiveRightColoursFromOneHundredGiveThirtyTwoHundred) {
    DoubleOrNothing* gamble = open(100.0, 100);
    ASSERT_NE(gamble, nullptr);
    gamble->retain();
    EXPECT_EQ(gamble->getDrawsLabel()->getString(), "5 DRAWS REMAINING");
    EXPECT_EQ(gamble->getCouldLabel()->getString(), "YOU COULD DOUBLE 100 TO 200!");
    const double expected[] = {200.0, 400.0, 800.0, 1600.0, 3200.0};
    const char* const shown[] = {"200", "400", "800", "1,600", "3,200"};
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(gamble->isChoiceEnabled());
        round % 2 ? gamble->onBlack() : gamble->onRed();
        EXPECT_FALSE(gamble->isChoiceEnabled()) << "no second choice while the card turns";
        // This tap falls while the choice is disabled. If it counted, the win and the number of
        // draws left would no longer match the round.
        gamble->onRed();
        // The fifth right guess ends the gamble, so the choice does not come back. That round is
        // checked through the responder's result below.
        if (round < 4) {
            ASSERT_TRUE(advanceUntil([&] { return gamble->isChoiceEnabled(); }));
            EXPECT_DOUBLE_EQ(gamble->getCurrentWin(), expected[round]);
            EXPECT_EQ(gamble->getWinLabel()->getString(), shown[round]);
            EXPECT_EQ(gamble->getRowCards().size(), 4u) << "the oldest card left the row";
        }
    }
    ASSERT_TRUE(advanceUntil([&] { return !responder.results.empty(); }));
    EXPECT_EQ(gamble->getCorrectGuesses(), 5);
    EXPECT_EQ(gamble->getDrawsRemaining(), 0);
    ASSERT_EQ(responder.results.size(), 1u);
    EXPECT_DOUBLE_EQ(responder.results[0].win, 3200.0);
    EXPECT_TRUE(responder.results[0].played);
    // The log has the bare number, without the thousands comma that the win label shows.
    EXPECT_TRUE(logged("user played Double or Nothing and won 3200 coins"));
    EXPECT_TRUE(logged("DOUBLE_OR_NOTHING"));
    gamble->release();
}

// Every face of the deck and the thrown currency are decoded on the workers as the gamble opens: the guesses
// decode no picture in their frames, whichever cards they draw.
TEST_F(DoubleOrNothingGambleTest, TheGuessesDecodeNoPictureInTheirFrames) {
    DoubleOrNothing* gamble = open(100.0, 100);
    ASSERT_NE(gamble, nullptr);
    const bonustest::InPlaceDecodes decodes([this] { advance(); });
    // Three rounds stay short of the fifth guess that would close the popup, so it is still open
    // when the count is read.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        round % 2 ? gamble->onBlack() : gamble->onRed();
        ASSERT_TRUE(advanceUntil([&] { return gamble->isChoiceEnabled(); }));
    }
    EXPECT_EQ(decodes.count(), 0u) << "the last: " << decodes.last();
}

TEST_F(DoubleOrNothingGambleTest, AWrongColourClosesOneAndAHalfSecondsAfterTheReveal) {
    // With a chance of 0 even the scripted draw of 0 is not below it, so the guess is bound to be
    // wrong.
    DoubleOrNothing* gamble = open(500.0, 0);
    ASSERT_NE(gamble, nullptr);
    gamble->retain();
    gamble->onBlack();
    // The reveal: two turns of 0.25 s and 0.44 s.
    advanceSeconds(DoubleOrNothing::kFirstTurn + DoubleOrNothing::kSecondTurn + 0.02);
    EXPECT_DOUBLE_EQ(gamble->getCurrentWin(), 0.0);
    EXPECT_EQ(gamble->getDrawsLabel()->getString(), "NO DRAWS REMAIN");
    // The clock already stands 0.02 s past the reveal, so this reaches 1.47 s, just short of the
    // close; the next 0.1 s takes it to 1.57 s.
    advanceSeconds(1.45);
    EXPECT_TRUE(responder.results.empty()) << "not before 1.5 s";
    advanceSeconds(0.1);
    ASSERT_EQ(responder.results.size(), 1u);
    EXPECT_DOUBLE_EQ(responder.results[0].win, 0.0);
    EXPECT_TRUE(responder.results[0].played);
    EXPECT_EQ(gamble->getCorrectGuesses(), 0);
    gamble->release();
}

TEST_F(DoubleOrNothingGambleTest, TakeWinBeforeAChoiceHandsTheStakeBackUnplayedOnce) {
    DoubleOrNothing* gamble = open(750.0, 100);
    ASSERT_NE(gamble, nullptr);
    gamble->retain();
    gamble->onTakeWin();
    // Both calls come after the result has removed the popup from the scene. Neither may hand over
    // a second result or count as a play.
    gamble->onClose();
    gamble->onRed();
    ASSERT_EQ(responder.results.size(), 1u) << "the result is handed on once";
    EXPECT_DOUBLE_EQ(responder.results[0].win, 750.0);
    EXPECT_FALSE(responder.results[0].played);
    EXPECT_FALSE(logged("DOUBLE_OR_NOTHING")) << "no analytics without a choice";
    EXPECT_FALSE(gamble->wasPlayed());
    // Twice the 1.5 s closing delay, long enough for a late timer to show itself as a second
    // result.
    advanceSeconds(3.0);
    EXPECT_EQ(responder.results.size(), 1u);
    gamble->release();
}

TEST_F(DoubleOrNothingGambleTest, CountUpTicksFollowTheTarget) {
    struct Case {
        double stake;
        size_t ticks;
    };
    // N steps of target / N from half the target: N / 2 ticks (one when N is 1).
    for (const Case& c :
         {Case{4.0, 1}, Case{300.0, 10}, Case{600.0, 20}, Case{1000.0, 20}, Case{1500.0, 40}, Case{40.0, 5}}) {
        // For example, a stake of 40 has the target 80 and N = 10, so steps of 8 show 48, 56, 64,
        // 72 and 80: five ticks.
        SCOPED_TRACE(c.stake);
        DoubleOrNothing* gamble = open(c.stake, 100);
        ASSERT_NE(gamble, nullptr);
        gamble->onRed();
        // Sampled once a frame; a value that stays for several frames counts once. The insert
        // comes before the check for the end, so the final value is included.
        std::set<double> shown;
        ASSERT_TRUE(advanceUntil([&] {
            if (gamble->getCurrentWin() > c.stake) shown.insert(gamble->getCurrentWin());
            return gamble->isChoiceEnabled();
        }));
        EXPECT_EQ(shown.size(), c.ticks);
        EXPECT_DOUBLE_EQ(gamble->getCurrentWin(), 2.0 * c.stake);
        // Closes this gamble so that the responder is free to track the next case's popup.
        gamble->onTakeWin();
    }
}

TEST_F(DoubleOrNothingGambleTest, ChanceFromTheOddsReplyOnlyFromOneToOneHundred) {
    struct Case {
        const char* body;
        int chance;
    };
    // Each reply after the one before: a refused value keeps what was in force.
    const Case cases[] = {
        {R"({})", 40},
        {R"({"carddraw":{"prob":75}})", 75},
        {R"({"carddraw":{"prob":"60"}})", 75},
        {R"({"carddraw":{"prob":0}})", 75},
        {R"({"carddraw":{"prob":101}})", 75},
        {R"({"carddraw":{"prob":-3}})", 75},
        {R"({"carddraw":{"prob":55.5}})", 75},
        {R"({"carddraw":{}})", 75},
        {R"({"carddraw":30})", 75},
        {R"({"carddraw":null})", 75},
        {R"({"carddraw":{"prob":100}})", 100},
        {R"({"carddraw":{"prob":1}})", 1},
    };
    // One service takes all the replies in turn, so the order of the cases matters: the 75 of the
    // second case has to survive eight refused values.
    SymbolRatesService* rates = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
    ASSERT_NE(rates, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        rates->responseTryLoadingOddsFromServer(200, c.body);
        EXPECT_EQ(rates->returnCardDrawProbability(), c.chance);
        DoubleOrNothing* gamble = open(10.0, -1, rates);
        ASSERT_NE(gamble, nullptr);
        EXPECT_EQ(gamble->getGuessChance(), c.chance);
        gamble->onTakeWin();
    }
    EXPECT_TRUE(logged("SymbolRatesService::responseTryLoadingOddsFromServer - carddraw refused, kept 75"));
    // A value that reached the service another way outside 1..100 reads as the default.
    rates->setFeatureParam(FP_CARD_DRAW_PROBABILITY, 250);
    // The range is checked again on reading, so the stored 250 does not come through.
    EXPECT_EQ(rates->returnCardDrawProbability(), 40);
    rates->release();
}

TEST_F(DoubleOrNothingGambleTest, ChancesOfAllAndNone) {
    RandomSource::seed(29);
    for (int chance : {100, 0}) {
        SCOPED_TRACE(chance);
        DoubleOrNothing* gamble = open(10.0, chance);
        ASSERT_NE(gamble, nullptr);
        for (int draw = 0; draw < 200; ++draw) {
            const CARD_COLOR guess = draw % 2 ? CARD_COLOR_BLACK : CARD_COLOR_RED;
            // Compares two truths: at 100 each card must match the guess, at 0 none may.
            EXPECT_EQ(gamble->drawCardWithGuess(guess, chance).color == guess, chance == 100);
        }
        gamble->onTakeWin();
    }
}

TEST_F(DoubleOrNothingGambleTest, TheRowNeverRepeatsACardAndOutlivesThePopup) {
    RandomSource::seed(7);
    DoubleOrNothing* gamble = open(10.0, 50);
    ASSERT_NE(gamble, nullptr);
    EXPECT_TRUE(g_CardSeriesInitialized);
    EXPECT_EQ(rowNames(gamble).size(), 4u);
    for (int draw = 0; draw < 300; ++draw) {
        const CARD card = gamble->drawCardWithGuess(CARD_COLOR_RED, 50);
        // This holds only because the draw leaves the row alone; the test moves the row on itself
        // below.
        ASSERT_FALSE(DoubleOrNothing::seriesContainsCard(card)) << "drawn while in the row";
        // Shifts from the oldest end, so each slot is read before it is overwritten: A B C D with
        // E drawn becomes B C D E.
        for (int i = 0; i < 3; ++i) g_CardSeries[i] = g_CardSeries[i + 1];
        g_CardSeries[3] = card;
        ASSERT_EQ(rowNames(gamble).size(), 4u);
    }
    // A played round moves the row on; the next gamble shows the same four.
    gamble->setGuessChance(100);
    gamble->onRed();
    ASSERT_TRUE(advanceUntil([&] { return gamble->isChoiceEnabled(); }));
    // Read before take-win, because the names are asked of the gamble, which the responder then
    // removes.
    const std::set<std::string> kept = rowNames(gamble);
    gamble->onTakeWin();
    DoubleOrNothing* again = open(10.0, 100);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(rowNames(again), kept);
    EXPECT_EQ(again->getRowCards().size(), 4u);
    again->onTakeWin();
}

TEST(DoubleOrNothingCards, ImageNumbersBySuit) {
    struct Case {
        CARD card;
        const char* number;
    };
    // In these cases the suit sets an offset added to the card's number: 26 for suit 0, none for
    // 1, 13 for 2 and 39 for 3, so suit 3 with 13 gives 52. The unknown suit 7 gives the bare
    // number.
    const Case cases[] = {
        {{0, CARD_COLOR_RED, 1}, "27"},  {{0, CARD_COLOR_RED, 13}, "39"},  {{1, CARD_COLOR_RED, 1}, "1"},
        {{1, CARD_COLOR_RED, 13}, "13"}, {{2, CARD_COLOR_BLACK, 1}, "14"}, {{3, CARD_COLOR_BLACK, 13}, "52"},
        {{7, CARD_COLOR_BLACK, 5}, "5"},
    };
    for (const Case& c : cases) EXPECT_EQ(DoubleOrNothing::cardImageNumber(c.card), std::stoi(c.number)) << c.number;
}

}  // namespace
