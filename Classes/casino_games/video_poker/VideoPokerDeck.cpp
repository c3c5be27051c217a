#include "casino_games/video_poker/VideoPokerDeck.h"

#include <new>

VideoPokerDeck* VideoPokerDeck::create() {
    auto* deck = new (std::nothrow) VideoPokerDeck();
    if (deck && deck->init()) {
        deck->autorelease();
        return deck;
    }
    delete deck;
    return nullptr;
}

bool VideoPokerDeck::init() {
    loadDefaults();
    return true;
}

void VideoPokerDeck::loadDefaults() {
    loseHandProbability = 8;
    loseDoubleProbability = 4;
}
