// Video poker: the ranking of a hand, and the math of whole hands and doubles through the game's deck.
//
// BM_VideoPokerRanking: VideoPokerHandEvaluation::rankHand over 4,096 hands dealt once before the loop.
// BM_VideoPokerRankingReference: a plain evaluator (the five values sorted, then the runs of equal values read
// off) over the same hands. Goal: the game's ranking within 1.5x of the reference, in hands per second. Both
// sum their results over the hands; the counter "agree" is 1 when the sums are equal (and they are checked
// hand by hand once before timing: a difference stops the benchmark with an error).
//
// BM_VideoPokerReturn/<hands>/<forced>: whole hands at a bet of 1, dealt and drawn by VideoPokerDeck as the table
// does (the drawn list reset before each deal, a discarded card freed before its replacement is drawn), under the
// simplest hold rule: the cards of a paying hand held (the table's own hold right after the deal), else all five
// drawn. forced 0: every hand may win; forced 1: the deck's default odds (8) decide, and a hand that must lose
// takes its cards through the forced-loss filter. Counters: "return" (coins won per coin bet) and each pay
// row's rate of hands.
//
// BM_VideoPokerDoubleValue/<rounds>: doubles at the default odds (4): five cards from a reset deck, the dealer's
// card raised to the highest of the five when the deck says the double must be lost, one of the four others
// picked at random; won when the pick is an ace, ties the dealer or beats a dealer that is no ace. Counters:
// "value" (the stake's worth after one double, 2 x the share won) and "forced" (the share of forced doubles).
//
// The hands (or rounds) are the argument: QX_VIDEO_POKER_HANDS when set, else ten million; 100,000 in the brief
// once-over run of scripts/test.sh (--benchmark_min_time below 0.1 s), which only checks that they run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "casino_games/video_poker/VideoPokerDeck.h"
#include "casino_games/video_poker/VideoPokerHandEvaluation.h"
#include "tools/RandomSource.h"

namespace {

using Hand = VP_CARD[VideoPokerHandEvaluation::kHandSize];

// The deck without its odds requests: the benchmark has no server.
class OfflineDeck : public VideoPokerDeck {
public:
    OfflineDeck() { init(); }
    void pollServer() override {}
};

int64_t handsToPlay() {
    if (const char* text = std::getenv("QX_VIDEO_POKER_HANDS"); text && *text) {
        const long long hands = std::atoll(text);
        if (hands > 0) return hands;
    }
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string flag = "--benchmark_min_time=";
    for (size_t start = 0; start < line.size();) {
        const size_t end = line.find('\0', start);
        const std::string argument = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (argument.rfind(flag, 0) == 0 && std::atof(argument.c_str() + flag.size()) < 0.1) return 100000;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 10000000;
}

// The plain evaluator: sorted values, then the adjacent equal values.
int referenceRank(const Hand& hand) {
    int v[5];
    for (int i = 0; i < 5; ++i) v[i] = hand[i].value;
    std::sort(v, v + 5);
    const bool flush = hand[0].shape == hand[1].shape && hand[0].shape == hand[2].shape &&
                       hand[0].shape == hand[3].shape && hand[0].shape == hand[4].shape;
    int equal = 0;
    for (int i = 0; i < 4; ++i) equal += v[i] == v[i + 1];
    switch (equal) {
        case 0: {
            const bool aceHigh = v[0] == 1 && v[1] == 10 && v[4] == 13;
            const bool straight = v[4] - v[0] == 4 || aceHigh;
            if (flush && straight) return aceHigh ? 250 : 50;
            if (flush) return 6;
            return straight ? 4 : 0;
        }
        case 1: {
            int pair = 0;
            for (int i = 0; i < 4; ++i) {
                if (v[i] == v[i + 1]) pair = v[i];
            }
            return pair == 1 || pair >= 11 ? 1 : 0;
        }
        case 2:
            return v[0] == v[2] || v[1] == v[3] || v[2] == v[4] ? 3 : 2;
        default:
            return v[0] == v[3] || v[1] == v[4] ? 25 : 9;
    }
}

const std::vector<std::array<VP_CARD, 5>>& dealtHands() {
    static const std::vector<std::array<VP_CARD, 5>> hands = [] {
        OfflineDeck deck;
        std::vector<std::array<VP_CARD, 5>> out(4096);
        for (auto& hand : out) {
            deck.resetDrawnCards();
            for (VP_CARD& card : hand) card = deck.GenerateRandomCard();
        }
        return out;
    }();
    return hands;
}

const Hand& asHand(const std::array<VP_CARD, 5>& cards) {
    return *reinterpret_cast<const Hand*>(cards.data());
}

int64_t sumOfGame() {
    int64_t sum = 0;
    for (const auto& hand : dealtHands()) sum += VideoPokerHandEvaluation::rankHand(asHand(hand));
    return sum;
}

int64_t sumOfReference() {
    int64_t sum = 0;
    for (const auto& hand : dealtHands()) sum += referenceRank(asHand(hand));
    return sum;
}

bool rankingsAgree(benchmark::State& state) {
    for (const auto& hand : dealtHands()) {
        if (static_cast<int>(VideoPokerHandEvaluation::rankHand(asHand(hand))) != referenceRank(asHand(hand))) {
            state.SkipWithError("the game's ranking and the reference differ on a hand");
            return false;
        }
    }
    return true;
}

void BM_VideoPokerRanking(benchmark::State& state) {
    if (!rankingsAgree(state)) return;
    const auto& hands = dealtHands();
    int64_t sum = 0;
    for (auto _ : state) {
        for (const auto& hand : hands) sum += VideoPokerHandEvaluation::rankHand(asHand(hand));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hands.size()));
    state.counters["agree"] = sumOfGame() == sumOfReference() ? 1 : 0;
}
BENCHMARK(BM_VideoPokerRanking);

void BM_VideoPokerRankingReference(benchmark::State& state) {
    const auto& hands = dealtHands();
    int64_t sum = 0;
    for (auto _ : state) {
        for (const auto& hand : hands) sum += referenceRank(asHand(hand));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hands.size()));
    state.counters["agree"] = sumOfGame() == sumOfReference() ? 1 : 0;
}
BENCHMARK(BM_VideoPokerRankingReference);

// One card of the hand: drawn, and drawn again while a hand that must lose finds it similar.
VP_CARD drawCard(VideoPokerDeck& deck, bool canWin) {
    VP_CARD card = deck.GenerateRandomCard();
    if (!canWin) {
        while (deck.isSimilarCardExistsInDeck(card)) card = deck.GenerateRandomCard();
    }
    return card;
}

void BM_VideoPokerReturn(benchmark::State& state) {
    const int64_t hands = state.range(0);
    const bool forced = state.range(1) != 0;
    OfflineDeck deck;
    int64_t won = 0;
    int64_t counts[251] = {};
    for (auto _ : state) {
        for (int64_t n = 0; n < hands; ++n) {
            deck.resetDrawnCards();
            const bool canWin = forced ? deck.getCanUserWinHand() : true;
            Hand hand;
            for (VP_CARD& card : hand) card = drawCard(deck, canWin);
            const POKER_WIN_RESULT dealt = VideoPokerHandEvaluation::rankHand(hand);
            const unsigned held = VideoPokerHandEvaluation::markedPlaces(hand, dealt);
            for (int i = 0; i < VideoPokerHandEvaluation::kHandSize; ++i) {
                if (held & (1u << i)) continue;
                deck.removeDrawnCard(hand[i]);
                hand[i] = drawCard(deck, canWin);
            }
            const POKER_WIN_RESULT result = VideoPokerHandEvaluation::rankHand(hand);
            won += result;
            ++counts[result];
        }
    }
    const double played = static_cast<double>(hands) * static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(played));
    state.counters["return"] = played > 0 ? static_cast<double>(won) / played : 0.0;
    const std::pair<const char*, int> rows[] = {
        {"jacks", 1}, {"two_pair", 2}, {"three", 3},     {"straight", 4}, {"flush", 6},
        {"full", 9},  {"four", 25},    {"st_flush", 50}, {"royal", 250},
    };
    for (const auto& [name, result] : rows) state.counters[name] = played > 0 ? counts[result] / played : 0.0;
}
BENCHMARK(BM_VideoPokerReturn)
    ->Args({handsToPlay(), 0})
    ->Args({handsToPlay(), 1})
    ->ArgNames({"hands", "forced"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Ace highest for the dealer's raise.
int rankValue(int value) {
    return value == 1 ? 14 : value;
}

void BM_VideoPokerDoubleValue(benchmark::State& state) {
    const int64_t rounds = state.range(0);
    OfflineDeck deck;
    int64_t wonRounds = 0;
    int64_t forcedRounds = 0;
    const RandomBound pick(4);
    for (auto _ : state) {
        for (int64_t n = 0; n < rounds; ++n) {
            deck.resetDrawnCards();
            int values[5];
            for (int& value : values) value = deck.GenerateRandomCard().value;
            if (!deck.getCanUserWinDouble()) {
                ++forcedRounds;
                int best = 0;
                for (int place = 1; place < 5; ++place) {
                    if (rankValue(values[place]) > rankValue(values[best])) best = place;
                }
                std::swap(values[0], values[best]);
            }
            const int dealer = values[0];
            const int picked = values[1 + RandomSource::nextBelow(pick)];
            wonRounds += picked == 1 || picked == dealer || (dealer != 1 && picked > dealer);
        }
    }
    const double played = static_cast<double>(rounds) * static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(played));
    state.counters["value"] = played > 0 ? 2.0 * static_cast<double>(wonRounds) / played : 0.0;
    state.counters["forced"] = played > 0 ? static_cast<double>(forcedRounds) / played : 0.0;
}
BENCHMARK(BM_VideoPokerDoubleValue)
    ->Arg(handsToPlay())
    ->ArgNames({"rounds"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
