#include "casino_games/video_poker/VideoPokerLayer.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/Values.h"
#include "net/SmartLogger.h"
#include "store/DynamicNoMoneyLayer.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {
VideoPokerLayer* g_instance = nullptr;
}  // namespace

VideoPokerLayer* VideoPokerLayer::create() {
    auto* layer = new (std::nothrow) VideoPokerLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        g_instance = layer;
        return layer;
    }
    delete layer;
    return nullptr;
}

VideoPokerLayer* VideoPokerLayer::Instance() {
    return g_instance;
}

VideoPokerLayer::~VideoPokerLayer() {
    if (vipSlidingPromoLayer) vipSlidingPromoLayer->release();
    if (g_instance == this) g_instance = nullptr;
}

void VideoPokerLayer::registerVipSlidingPromoLayer(VipSlidingPromoLayer* layer) {
    if (layer) layer->retain();
    if (vipSlidingPromoLayer) vipSlidingPromoLayer->release();
    vipSlidingPromoLayer = layer;
}

void VideoPokerLayer::setBalanceLabels(Node* coins, Node* gems, Node* blackDiamonds) {
    balanceLabels[0] = coins;
    balanceLabels[1] = gems;
    balanceLabels[2] = blackDiamonds;
}

Vec2 VideoPokerLayer::labelPosition(Node* label, int row) const {
    if (label && label->getParent()) return label->getParent()->convertToWorldSpace(label->getPosition());
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(Tools::getLeftMargin() + 100.f, win.height - 60.f - 40.f * static_cast<float>(row));
}

Vec2 VideoPokerLayer::getGlobalLabelBalancePosition() {
    return labelPosition(balanceLabels[0], 0);
}

Vec2 VideoPokerLayer::getGlobalLabelGemsPosition() {
    return labelPosition(balanceLabels[1], 1);
}

Vec2 VideoPokerLayer::getBlackDiamondsBalanceLabelGlobalPosition() {
    return labelPosition(balanceLabels[2], 2);
}

void VideoPokerLayer::onBackHome(Ref*) {
    leaving = true;
}

void VideoPokerLayer::setButtonsEnabled(bool enabled) {
    Dictionary* info = Dictionary::create();
    info->setObject(Bool::create(enabled), "state");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_SET_BTN_STATES", info);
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
    SmartLogger::log("VideoPokerLayer::onNoMoneyOpenStore - the game has no store of its own yet");
    onNoMoneyLayerClosed();
}
