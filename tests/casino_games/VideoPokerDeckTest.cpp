// Video poker's deck: the two halves and the card names, draws without repeats and the reset at 51, the odds
// requests at the resets, the two odds questions, the forced-loss tests of a drawn card, and the odds reply
// (a table of bodies and statuses, then a round trip with the local game server).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "casino_games/video_poker/VideoPokerDeck.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "support/GameTest.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"
#include "tools/RandomSource.h"

namespace {

// A deck whose odds requests are only counted.
class CountingDeck : public VideoPokerDeck {
public:
    static CountingDeck* create() {
        auto* deck = new CountingDeck();
        deck->init();
        deck->autorelease();
        deck->pollServer();
        return deck;
    }
    void pollServer() override { ++polls; }
    int polls = 0;
};

VP_CARD card(int shape, int value) {
    const int color = shape == VP_CARD_SHAPE_HEARTS || shape == VP_CARD_SHAPE_DIAMONDS ? 0 : 1;
    return {shape, color, value};
}

// The draws that make the deck's next card this one: its index in its half, then the colour bit.
void scriptDraw(const VP_CARD& c) {
    const bool red = c.color == VP_CARD_COLOR_RED;
    const bool firstQuarter = c.shape == VP_CARD_SHAPE_DIAMONDS || c.shape == VP_CARD_SHAPE_CLUBS;
    const uint32_t index = static_cast<uint32_t>(c.value - 1 + (firstQuarter ? 0 : 13));
    RandomSource::setScriptedSequence({index, red ? 0u : 1u});
}

// The deck's next card made this one. A card the deck still records can never come: the deck would draw the
// repeating script again for ever, so such a draw fails here instead (a card of value -1 comes back).
VP_CARD drawAs(VideoPokerDeck* deck, const VP_CARD& c) {
    for (int slot = 0; slot < deck->getDrawnCount(); ++slot) {
        if (deck->getDrawnCardAt(slot) == c) {
            const qx::String* name = VideoPokerDeck::GetCardName(c);
            ADD_FAILURE() << "the scripted draw of " << (name ? name->getString() : std::string("a card"))
                          << " cannot be met: the deck still records it in slot " << slot;
            return {c.shape, c.color, -1};
        }
    }
    scriptDraw(c);
    const VP_CARD drawn = deck->GenerateRandomCard();
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 2u) << "the scripted card came at the first draw";
    RandomSource::clearScriptedSequence();
    return drawn;
}

class VideoPokerDeckTest : public qxtest::GameTest {
protected:
    void TearDown() override {
        TaskManager::purgeTaskManager();
        server.stop();
        GameTest::TearDown();
    }

    static void deliver(VideoPokerDeck* deck, int64_t status, const std::string& body) {
        deck->pollServerResponse(HttpResponse::create(status, body, VideoPokerDeck::kReplyTag));
    }

    qxtest::LocalGameServer server;
};

TEST_F(VideoPokerDeckTest, HalvesAndCardNames) {
    CountingDeck* deck = CountingDeck::create();
    struct Entry {
        int index;
        bool red;
        VP_CARD expected;
        const char* name;
    };
    const std::vector<Entry> entries = {
        {0, true, card(VP_CARD_SHAPE_DIAMONDS, 1), "1_diamonds"},
        {12, true, card(VP_CARD_SHAPE_DIAMONDS, 13), "13_diamonds"},
        {13, true, card(VP_CARD_SHAPE_HEARTS, 1), "1_hearts"},
        {25, true, card(VP_CARD_SHAPE_HEARTS, 13), "13_hearts"},
        {0, false, card(VP_CARD_SHAPE_CLUBS, 1), "1_clubs"},
        {19, false, card(VP_CARD_SHAPE_SPADES, 7), "7_spades"},
        {25, false, card(VP_CARD_SHAPE_SPADES, 13), "13_spades"},
    };
    for (const Entry& e : entries) {
        const VP_CARD got = deck->GetCardAtIndex(e.index, e.red);
        EXPECT_EQ(got, e.expected) << e.index << " " << e.red;
        qx::String* name = VideoPokerDeck::GetCardName(got);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), e.name);
    }
    // Every entry of both halves is a different card whose colour agrees with its shape.
    std::set<std::tuple<int, int, int>> all;
    for (int i = 0; i < VideoPokerDeck::kHalfSize; ++i) {
        for (bool red : {true, false}) {
            const VP_CARD c = deck->GetCardAtIndex(i, red);
            EXPECT_EQ(c.color, red ? 0 : 1);
            EXPECT_EQ(c.shape <= 1, red);
            all.insert({c.shape, c.color, c.value});
        }
    }
    EXPECT_EQ(all.size(), 52u);
    EXPECT_EQ(VideoPokerDeck::GetCardName(VP_CARD{4, 1, 5}), nullptr);
    EXPECT_EQ(VideoPokerDeck::GetCardName(VP_CARD{-1, 0, 5}), nullptr);
    // A caller's index outside the half answers a card of the half, logged.
    EXPECT_EQ(deck->GetCardAtIndex(26, false), card(VP_CARD_SHAPE_SPADES, 13));
    EXPECT_TRUE(logged("VideoPokerDeck::GetCardAtIndex - index 26 outside the half"));
}

TEST_F(VideoPokerDeckTest, DrawsNeverRepeatUntilTheListResetsItselfAt51) {
    CountingDeck* deck = CountingDeck::create();
    std::set<std::tuple<int, int, int>> seen;
    for (int i = 0; i < 50; ++i) {
        const VP_CARD c = deck->GenerateRandomCard();
        EXPECT_TRUE(seen.insert({c.shape, c.color, c.value}).second) << "draw " << i;
        EXPECT_EQ(deck->getDrawnCount(), i + 1);
    }
    const VP_CARD last = deck->GenerateRandomCard();
    EXPECT_EQ(seen.count({last.shape, last.color, last.value}), 0u);
    EXPECT_EQ(deck->getDrawnCount(), 0);
    EXPECT_EQ(deck->getResetsSincePoll(), 1);

    // A recorded card is drawn again: the scripted draw of the same card is refused and the next taken.
    drawAs(deck, card(VP_CARD_SHAPE_SPADES, 13));
    RandomSource::setScriptedSequence({25, 1, 25, 1, 0, 0});
    EXPECT_EQ(deck->GenerateRandomCard(), card(VP_CARD_SHAPE_DIAMONDS, 1));
}

TEST_F(VideoPokerDeckTest, EveryCardComesAboutEquallyOftenAcrossResets) {
    CountingDeck* deck = CountingDeck::create();
    std::map<std::tuple<int, int, int>, int> counts;
    constexpr int kHands = 20000;
    for (int hand = 0; hand < kHands; ++hand) {
        deck->resetDrawnCards();
        for (int i = 0; i < 5; ++i) {
            const VP_CARD c = deck->GenerateRandomCard();
            ++counts[{c.shape, c.color, c.value}];
        }
    }
    ASSERT_EQ(counts.size(), 52u);
    const double expected = kHands * 5.0 / 52.0;  // about 1923, standard deviation about 43
    for (const auto& [c, count] : counts) EXPECT_NEAR(count, expected, 250.0);
}

TEST_F(VideoPokerDeckTest, OddsAreAskedAtCreationAndEveryEighthResetAfterTheFirstEight) {
    CountingDeck* deck = CountingDeck::create();
    EXPECT_EQ(deck->polls, 1);
    std::vector<int> pollsAfterReset;
    for (int reset = 1; reset <= 25; ++reset) {
        deck->resetDrawnCards();
        pollsAfterReset.push_back(deck->polls);
    }
    // Resets 9, 17 and 25 ask again.
    for (int reset = 1; reset <= 25; ++reset) {
        const int expected = 1 + (reset >= 9) + (reset >= 17) + (reset >= 25);
        EXPECT_EQ(pollsAfterReset[reset - 1], expected) << "reset " << reset;
    }
    // The list's own reset at 51 cards counts as a reset.
    CountingDeck* other = CountingDeck::create();
    for (int i = 0; i < 8 * 51; ++i) other->GenerateRandomCard();
    EXPECT_EQ(other->polls, 1);
    for (int i = 0; i < 51; ++i) other->GenerateRandomCard();
    EXPECT_EQ(other->polls, 2);
}

TEST_F(VideoPokerDeckTest, HandAndDoubleQuestionsCompareTheDrawUnsigned) {
    struct Case {
        int odds;
        uint32_t draw;
        bool mayWin;
    };
    const std::vector<Case> cases = {
        {8, 8, false},   {8, 9, true},     {8, 108, false}, {8, 99, true},  {0, 0, false},
        {0, 100, false}, {0, 1, true},     {4, 4, false},   {4, 5, true},   {98, 99, true},
        {99, 99, false}, {150, 99, false}, {-1, 99, false}, {-1, 0, false},
    };
    CountingDeck* deck = CountingDeck::create();
    for (const Case& c : cases) {
        deliver(deck, 200,
                "{\"loseHandProbability\":" + std::to_string(c.odds) +
                    ",\"loseDoubleProbability\":" + std::to_string(c.odds) + "}");
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(deck->getCanUserWinHand(), c.mayWin) << c.odds << " " << c.draw;
        EXPECT_EQ(deck->getCanUserWinDouble(), c.mayWin) << c.odds << " " << c.draw;
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 2u);
    }
    RandomSource::clearScriptedSequence();
    // With the defaults, 9 hands in 100 and 5 doubles in 100 must lose.
    deck->loadDefaults();
    int hands = 0;
    int doubles = 0;
    std::vector<uint32_t> every(100);
    for (uint32_t r = 0; r < 100; ++r) every[r] = r;
    RandomSource::setScriptedSequence(every);
    for (int i = 0; i < 100; ++i) hands += deck->getCanUserWinHand();
    for (int i = 0; i < 100; ++i) doubles += deck->getCanUserWinDouble();
    EXPECT_EQ(hands, 91);
    EXPECT_EQ(doubles, 95);
}

TEST_F(VideoPokerDeckTest, SimilarCardIsTakenBackAndEarlierSlotsStay) {
    CountingDeck* deck = CountingDeck::create();
    // One slot in use: neither test finds anything.
    const VP_CARD kingOfHearts = drawAs(deck, card(VP_CARD_SHAPE_HEARTS, 13));
    EXPECT_FALSE(deck->isSimilarCardExistsInDeck(kingOfHearts));
    EXPECT_FALSE(deck->cardExistsInDeck(kingOfHearts));
    EXPECT_EQ(deck->getDrawnCount(), 1);

    drawAs(deck, card(VP_CARD_SHAPE_CLUBS, 7));
    const VP_CARD kingOfSpades = drawAs(deck, card(VP_CARD_SHAPE_SPADES, 13));
    EXPECT_TRUE(deck->isSimilarCardExistsInDeck(kingOfSpades));
    EXPECT_EQ(deck->getDrawnCount(), 2);
    EXPECT_EQ(deck->getDrawnCardAt(0), kingOfHearts);
    // The king of hearts stays recorded, so another king is similar later in the hand.
    const VP_CARD kingOfDiamonds = drawAs(deck, card(VP_CARD_SHAPE_DIAMONDS, 13));
    EXPECT_TRUE(deck->isSimilarCardExistsInDeck(kingOfDiamonds));
    const VP_CARD five = drawAs(deck, card(VP_CARD_SHAPE_DIAMONDS, 5));
    EXPECT_FALSE(deck->isSimilarCardExistsInDeck(five));
    EXPECT_EQ(deck->getDrawnCount(), 3);

    // Four clubs recorded: a fifth club is similar, a heart of a new value is not.
    deck->resetDrawnCards();
    for (int value : {2, 5, 9, 12}) drawAs(deck, card(VP_CARD_SHAPE_CLUBS, value));
    EXPECT_TRUE(deck->isSimilarCardExistsInDeck(drawAs(deck, card(VP_CARD_SHAPE_CLUBS, 4))));
    EXPECT_EQ(deck->getDrawnCount(), 4);
    EXPECT_FALSE(deck->isSimilarCardExistsInDeck(drawAs(deck, card(VP_CARD_SHAPE_HEARTS, 4))));
    EXPECT_EQ(deck->getDrawnCount(), 5);
    // Three clubs are not enough.
    deck->resetDrawnCards();
    for (int value : {2, 5, 9}) drawAs(deck, card(VP_CARD_SHAPE_CLUBS, value));
    EXPECT_FALSE(deck->isSimilarCardExistsInDeck(drawAs(deck, card(VP_CARD_SHAPE_CLUBS, 4))));
}

TEST_F(VideoPokerDeckTest, RemovedCardFreesOnlyItsOwnSlot) {
    CountingDeck* deck = CountingDeck::create();
    drawAs(deck, card(VP_CARD_SHAPE_HEARTS, 9));
    drawAs(deck, card(VP_CARD_SHAPE_CLUBS, 9));
    const VP_CARD queen = drawAs(deck, card(VP_CARD_SHAPE_SPADES, 12));
    // The second nine goes: the first, of the same value, stays recorded.
    deck->removeDrawnCard(card(VP_CARD_SHAPE_CLUBS, 9));
    EXPECT_EQ(deck->getDrawnCount(), 3);
    EXPECT_EQ(deck->getDrawnCardAt(0), card(VP_CARD_SHAPE_HEARTS, 9));
    EXPECT_EQ(deck->getDrawnCardAt(1).value, -1);
    deck->removeDrawnCard(card(VP_CARD_SHAPE_SPADES, 4));
    EXPECT_EQ(deck->getDrawnCardAt(2), queen);
    // The freed card may come again; the other nine is still recorded.
    EXPECT_EQ(drawAs(deck, card(VP_CARD_SHAPE_CLUBS, 9)), card(VP_CARD_SHAPE_CLUBS, 9));
    EXPECT_EQ(deck->getDrawnCount(), 4);

    // cardExistsInDeck looks at every slot but the last.
    EXPECT_TRUE(deck->cardExistsInDeck(queen));
    EXPECT_TRUE(deck->cardExistsInDeck(card(VP_CARD_SHAPE_HEARTS, 9)));
    EXPECT_FALSE(deck->cardExistsInDeck(card(VP_CARD_SHAPE_CLUBS, 9)));
    EXPECT_FALSE(deck->cardExistsInDeck(card(VP_CARD_SHAPE_DIAMONDS, 9)));
}

TEST_F(VideoPokerDeckTest, OddsReplyTable) {
    struct ReplyCase {
        int64_t status;
        std::string body;
        int hand;
        int dbl;
    };
    // Each case starts from 20 and 6.
    const std::vector<ReplyCase> cases = {
        {200, R"({"loseHandProbability":30,"loseDoubleProbability":10})", 30, 10},
        {200, R"({"loseHandProbability":20})", 20, 6},
        {200, R"({"loseDoubleProbability":0})", 20, 0},
        {200, R"({"loseHandProbability":99,"loseDoubleProbability":150})", 99, 150},
        {200, R"({"loseHandProbability":-1})", -1, 6},
        {200, R"({"loseHandProbability":"12","loseDoubleProbability":" 3"})", 12, 6},
        {200, R"({"loseHandProbability":null,"loseDoubleProbability":null})", 20, 6},
        {200, R"({})", 20, 6},
        {200, R"({"loseHandProbability":12.5,"loseDoubleProbability":true})", 20, 6},
        {200, R"({"loseHandProbability":"abc","loseDoubleProbability":[5]})", 20, 6},
        {200, R"({"loseHandProbability":{"v":5},"loseDoubleProbability":"5x"})", 20, 6},
        {200, R"({"loseHandProbability":4294967296,"loseDoubleProbability":"99999999999"})", 20, 6},
        {200, R"([{"loseHandProbability":1}])", 20, 6},
        {200, "not json", 20, 6},
        {200, "", 20, 6},
        {200, R"({"loseHandProbability":1)", 20, 6},
        // Another status or a failed transfer: the defaults.
        {500, R"({"loseHandProbability":1})", 8, 4},
        {404, "", 8, 4},
        {7, "An error occurred doing the CURL request", 8, 4},
    };
    CountingDeck* deck = CountingDeck::create();
    for (const ReplyCase& c : cases) {
        deliver(deck, 200, R"({"loseHandProbability":20,"loseDoubleProbability":6})");
        ASSERT_EQ(deck->getLoseHandProbability(), 20);
        deliver(deck, c.status, c.body);
        EXPECT_EQ(deck->getLoseHandProbability(), c.hand) << c.status << " " << c.body;
        EXPECT_EQ(deck->getLoseDoubleProbability(), c.dbl) << c.status << " " << c.body;
    }
    EXPECT_TRUE(logged("VideoPokerDeck::pollServerResponse - Parse Error"));
    EXPECT_TRUE(logged("VideoPokerDeck::pollServerResponse - \"loseHandProbability\" is no whole number, kept 20"));
    EXPECT_TRUE(logged("VideoPokerDeck::pollServerResponse - no \"loseDoubleProbability\", kept 6"));
    // Something that is no reply at all keeps the odds.
    deck->pollServerResponse(nullptr);
    EXPECT_EQ(deck->getLoseHandProbability(), 8);

    // 20, then a status 500: back to 8 and 4; 99, 150 and -1 never let a hand win.
    deliver(deck, 200, R"({"loseHandProbability":20})");
    EXPECT_EQ(deck->getLoseHandProbability(), 20);
    deliver(deck, 500, "");
    EXPECT_EQ(deck->getLoseHandProbability(), 8);
    EXPECT_EQ(deck->getLoseDoubleProbability(), 4);
    std::vector<uint32_t> every(100);
    for (uint32_t r = 0; r < 100; ++r) every[r] = r;
    for (int odds : {99, 150, -1}) {
        deliver(deck, 200, "{\"loseHandProbability\":" + std::to_string(odds) + "}");
        RandomSource::setScriptedSequence(every);
        int wins = 0;
        for (int i = 0; i < 100; ++i) wins += deck->getCanUserWinHand();
        EXPECT_EQ(wins, 0) << odds;
    }
}

TEST_F(VideoPokerDeckTest, RoundTripWithTheLocalServerOnOneSlash) {
    ASSERT_TRUE(server.start());
    g_baseApiUrl = server.baseUrl();
    server.on(VideoPokerDeck::kOddsEndpoint,
              qxtest::LocalGameServer::Reply::json(R"({"loseHandProbability":20,"loseDoubleProbability":6})"));
    VideoPokerDeck* deck = VideoPokerDeck::create();
    deck->retain();
    EXPECT_EQ(deck->getLoseHandProbability(), 8);
    ASSERT_TRUE(
        qxtest::advanceUntilHandedOver([&] { return deck->getLoseHandProbability() == 20; }, [this] { advance(); }));
    EXPECT_EQ(deck->getLoseDoubleProbability(), 6);
    const auto requests = server.requestsTo(VideoPokerDeck::kOddsEndpoint);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/mobile/getvideopokerodds.php");
    EXPECT_EQ(requests[0].method, "POST");
    // The common parameters and no key of its own.
    const auto expected = AppSettings::getDefaultServerParams();
    EXPECT_EQ(requests[0].fields.size(), expected.size());
    for (const auto& [key, value] : expected) EXPECT_EQ(requests[0].field(key), value) << key;

    // A base without its closing "/" still gets one.
    g_baseApiUrl = server.baseUrl().substr(0, server.baseUrl().size() - 1);
    server.on(VideoPokerDeck::kOddsEndpoint, qxtest::LocalGameServer::Reply::json("{}", 503));
    deck->pollServer();
    ASSERT_TRUE(
        qxtest::advanceUntilHandedOver([&] { return deck->getLoseHandProbability() == 8; }, [this] { advance(); }));
    EXPECT_EQ(server.requestsTo(VideoPokerDeck::kOddsEndpoint).size(), 2u);

    // A reply that comes after the table let go of the deck reaches a deck still alive (the request holds it).
    deck->pollServer();
    deck->release();
    ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return server.replyCount(VideoPokerDeck::kOddsEndpoint) == 3u; },
                                               [this] { advance(); }));
    for (int i = 0; i < 10; ++i) advance();
}

}  // namespace
