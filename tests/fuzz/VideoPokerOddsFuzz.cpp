// Video poker's odds reply ("getvideopokerodds.php"), twice on one deck made per input, so the second meets
// what the first set; then the two odds questions and a forced-loss hand drawn at whatever odds it left.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "casino_games/video_poker/VideoPokerDeck.h"
#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"VideoPokerDeck::pollServerResponse", VideoPokerDeck::kReplyTag,
         [](HttpResponse* reply) {
             VideoPokerDeck* deck = VideoPokerDeck::create();
             if (!deck) return;
             deck->pollServerResponse(reply);
             deck->pollServerResponse(reply);
             const bool mayWin = deck->getCanUserWinHand();
             deck->getCanUserWinDouble();
             deck->resetDrawnCards();
             for (int i = 0; i < 5; ++i) {
                 VP_CARD card = deck->GenerateRandomCard();
                 while (!mayWin && deck->isSimilarCardExistsInDeck(card)) card = deck->GenerateRandomCard();
             }
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
