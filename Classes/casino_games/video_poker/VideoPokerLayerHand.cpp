// The video-poker table's pay-table and store buttons and the out-of-coins popup. The hand itself (deal,
// hold, draw, take win) is in VideoPokerLayerDeal.cpp, double or nothing in VideoPokerLayerDouble.cpp.

#include "casino_games/video_poker/VideoPokerLayer.h"
#include "net/SmartLogger.h"
#include "store/DynamicNoMoneyLayer.h"

using namespace qx;

void VideoPokerLayer::onPayTable(Ref*) {
    SmartLogger::log("VideoPokerLayer::onPayTable - the pay table comes with the deal");
}

void VideoPokerLayer::onBuyMoreCoins(Ref*) {
    SmartLogger::log("VideoPokerLayer::onBuyMoreCoins - the coin store comes with the deal");
}

void VideoPokerLayer::onBuyGems(Ref*) {
    SmartLogger::log("VideoPokerLayer::onBuyGems - the gem store comes with the deal");
}

void VideoPokerLayer::onBuyBlackDiamonds(Ref*) {
    SmartLogger::log("VideoPokerLayer::onBuyBlackDiamonds - the black-diamond store comes with the deal");
}

void VideoPokerLayer::onNoMoreCoins() {
    DynamicNoMoneyLayer::showOnScreen(this, noMoneyLayer, kNoMoneyLayerZOrder,
                                      callfunc_selector(VideoPokerLayer::onNoMoneyLayerClosed),
                                      callfunc_selector(VideoPokerLayer::onNoMoneyOpenStore));
}

void VideoPokerLayer::onNoMoneyLayerClosed() {
    DynamicNoMoneyLayer::removeFromScreen(noMoneyLayer);
}

void VideoPokerLayer::onNoMoneyOpenStore() {
    SmartLogger::log("VideoPokerLayer::onNoMoneyOpenStore - the game's store comes with the deal");
    onNoMoneyLayerClosed();
}
