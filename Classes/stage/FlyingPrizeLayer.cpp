#include "stage/FlyingPrizeLayer.h"

#include <cmath>
#include <cstdint>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using namespace qx;

bool FlyingPrizeLayer::initWithResponder(Ref* target, SEL_CallFunc callback, SEL_CallFuncN nodeCallback,
                                         const Vec2& startPoint, bool isGem) {
    if (!Layer::init()) return false;
    m_pTarget = target;
    m_pCallback = callback;
    m_pNodeCallback = nodeCallback;
    m_startPoint = startPoint;
    m_bIsGem = isGem;
    setContentSize(Director::getInstance()->getWinSize());

    m_pItem = Sprite::create(Tools::imageNameForName(itemImageName()));
    if (!m_pItem) {
        // The tap area must exist even without the art: a blank item of the usual size.
        SmartLogger::log("FlyingPrizeLayer::initWithResponder - no image %s", itemImageName().c_str());
        m_pItem = Sprite::create();
        if (!m_pItem) return false;
        m_pItem->setContentSize(Size(kItemSize, kItemSize));
    }
    addChild(m_pItem, 1);
    setTouchEnabled(true);
    return true;
}

Vec2 FlyingPrizeLayer::getItemWorldPosition() const {
    if (!m_pItem) return Vec2();
    return convertToWorldSpace(m_pItem->getPosition());
}

void FlyingPrizeLayer::onEnter() {
    Layer::onEnter();
    if (m_bFlightStarted || !m_pItem) return;
    m_bFlightStarted = true;
    // The start point is a world point; the stage has placed the layer by now.
    const Vec2 start = convertToNodeSpace(m_startPoint);
    const Size win = Director::getInstance()->getWinSize();
    m_pItem->setPosition(start);
    BezierConfig path;
    path.controlPoint_1 = Vec2(win.width * 0.35f, win.height * 0.2f);
    path.controlPoint_2 = Vec2(win.width * 0.65f, win.height * 0.9f);
    path.endPosition = Vec2(win.width + kItemSize, win.height * 0.4f);
    m_pItem->runAction(Sequence::create(BezierTo::create(kFlightDuration, path),
                                        CallFunc::create([this]() { onFlownAway(); }), nullptr));
}

void FlyingPrizeLayer::registerWithTouchDispatcher() {
    // Swallowing, but ccTouchBegan claims only a touch on the item.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool FlyingPrizeLayer::ccTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (m_bCollected || m_bLeft || !m_pItem || !touch) return false;
    const Vec2 point = convertTouchToNodeSpace(touch);
    if (!m_pItem->boundingBox().containsPoint(point)) return false;
    collect();
    return true;
}

void FlyingPrizeLayer::collect() {
    if (m_bCollected || m_bLeft) return;
    m_bCollected = true;
    if (m_pTarget) {
        if (m_pNodeCallback) (m_pTarget->*m_pNodeCallback)(this);
    } else {
        payWithoutResponder();
    }
    if (!m_pItem) {
        onLeft();
        return;
    }
    m_pItem->stopAllActions();
    m_pItem->runAction(Sequence::create(Spawn::create(MoveTo::create(kCollectDuration, convertToNodeSpace(m_startPoint)),
                                                      FadeOut::create(kCollectDuration), nullptr),
                                        CallFunc::create([this]() { onLeft(); }), nullptr));
}

void FlyingPrizeLayer::payWithoutResponder() {
    BaseStage* stage = BaseStage::Instance();
    if (!stage) {
        SmartLogger::log("FlyingPrizeLayer::payWithoutResponder - no open machine, %f not paid", m_dPotentialWin);
        return;
    }
    const double win = m_dPotentialWin;
    if (m_bIsGem) {
        stage->addToGemsAndSave(static_cast<int64_t>(std::llround(win)), "FlyingPrizeLayer::payWithoutResponder");
    } else {
        if (stage->getCurrentBetCurrencyType() == CURRENCY_BLACK_DIAMONDS) {
            stage->addToBlackDiamondsAndSave(static_cast<int64_t>(std::llround(win)),
                                             "FlyingPrizeLayer::payWithoutResponder");
        } else {
            stage->addToBalanceAndSave(win, "FlyingPrizeLayer::payWithoutResponder");
        }
        // The win meter counts the machine's own currency; gems are not part of it.
        stage->addToCurrentWin(win);
    }
    SmartLogger::log("FlyingPrizeLayer - %s paid %f %s", collectedReportName().c_str(), win, m_bIsGem ? "gems" : "coins");
    NotificationCenter::getInstance()->postNotification(collectNotificationName());

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Double::create(win), "winAmount");
    parameters->setObject(String::create(m_bIsGem ? "gems" : "coins"), "currencyType");
    const std::string oddsId = stage->getSymbolRatesService() ? stage->getSymbolRatesService()->getOddsID() : "NO_ODDS";
    AnalyticX::reportQXEvent(collectedReportName(), oddsId, "parameters", parameters);
}

void FlyingPrizeLayer::onFlownAway() {
    onLeft();
}

void FlyingPrizeLayer::onLeft() {
    if (m_bLeft) return;
    m_bLeft = true;
    setTouchEnabled(false);
    if (m_pTarget) {
        if (m_pCallback) (m_pTarget->*m_pCallback)();
        removeFromParentAndCleanup(true);
        return;
    }
    // The stage removes the item; without a stage it goes by itself.
    if (BaseStage::Instance() && getParent() == BaseStage::Instance()) {
        tellStageItHasLeft();
    } else {
        removeFromParentAndCleanup(true);
    }
}
