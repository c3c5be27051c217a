// The video-poker table's buttons for the hand, the pay table and the stores. Their play comes with the deal:
// each handler here logs and changes nothing, except that the deal refuses a bet the coin balance cannot pay
// (the out-of-coins popup). resetGame puts the table back to its start.

#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "store/DynamicNoMoneyLayer.h"

using namespace qx;

void VideoPokerLayer::resetGame() {
    for (Sprite* cover : cardCovers) {
        if (cover) cover->setVisible(true);
    }
    if (resultBox) resultBox->setVisible(false);
    if (dealButton) dealButton->setVisible(true);
    if (drawButton) drawButton->setVisible(false);
    if (takeWinButton) takeWinButton->setVisible(false);
    if (doubleButton) doubleButton->setVisible(false);
    if (bannerDealItem) bannerDealItem->setVisible(true);
    hasPlayedHand = false;
    isDoubling = false;
    calculateMaxBetIndex();
    toggleMenuAndBetButtons(true);
    runDealButtonAnimation();
}

void VideoPokerLayer::refreshWinLabelWithWinSum(bool) {
    if (!winLabel) return;
    winLabel->setString(currentWin == 0
                            ? std::string()
                            : ResourceManager::sharedResourceManager()->returnIntegerThousandCommaStringNotCurrency(
                                  currentWin));
}

void VideoPokerLayer::onDeal(Ref*) {
    if (!touchesEnabled) return;
    calcBet();
    if (!canAffordCurrentBet()) {
        SmartLogger::log("VideoPokerLayer::onDeal - the balance does not pay the bet of %d coins", currentBet);
        onNoMoreCoins();
        return;
    }
    SmartLogger::log("VideoPokerLayer::onDeal - a hand of %d coins comes with the deal", currentBet);
}

void VideoPokerLayer::onDraw(Ref*) {
    SmartLogger::log("VideoPokerLayer::onDraw - the draw comes with the deal");
}

void VideoPokerLayer::onTakeWin(Ref*) {
    SmartLogger::log("VideoPokerLayer::onTakeWin - taking the win comes with the deal");
}

void VideoPokerLayer::onDouble(Ref*) {
    SmartLogger::log("VideoPokerLayer::onDouble - double or nothing comes with the deal");
}

void VideoPokerLayer::onNoMoreCoins() {
    DynamicNoMoneyLayer::showOnScreen(this, noMoneyLayer, kNoMoneyLayerZOrder,
                                      callfunc_selector(VideoPokerLayer::onNoMoneyLayerClosed),
                                      callfunc_selector(VideoPokerLayer::onNoMoneyOpenStore));
}
