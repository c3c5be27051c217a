/*
 * Carries one prize across the window from launch to hand-back, while subclasses supply the
 * picture, the payment and the label. startMoving queues the whole flight as one action sequence
 * whose last step is removeLayer. A catch runs from ccTouchBegan through collectPrize to
 * shootCoinsAtBalance, and the last coin calls removeLayer instead of the flight. removeLayer then
 * schedules removeLayerOnDelay, which hands the layer back. m_bCollected and m_bEnded make the
 * payment and the end happen once each.
 */
#include "stage/FlyingPrizeLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/FlyingObjectResponder.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

FlyingPrizeLayer::~FlyingPrizeLayer() {
    // Balances the retain in startMoving; the item that carries the trail holds a reference of its
    // own.
    if (m_pTrail) m_pTrail->release();
}

bool FlyingPrizeLayer::initWithResponder(Ref* responder, SEL_CallFunc closeCallback, SEL_CallFuncND collectedCallback,
                                         const Vec2& balancePoint, bool isGem) {
    if (!Layer::init()) return false;
    m_pResponder = responder;
    m_pCloseCallback = closeCallback;
    m_pCollectedCallback = collectedCallback;
    // With a margin of 80, a balance point at x 500 becomes 420 here, because the layer itself
    // stands 80 to the right.
    m_targetPoint = Vec2(balancePoint.x - Tools::getLeftMargin(), balancePoint.y);
    m_bIsGem = isGem;
    if (!buildItem() || !m_pItem) return false;
    m_fStep = 0.f;
    m_bSwingUp = true;
    m_bCollected = false;
    // The win is reset here, so it has to be set after init; a value set earlier would be lost.
    m_dPotentialWin = 0.0;
    setTouchEnabled(true);
    return true;
}

Vec2 FlyingPrizeLayer::getItemWorldPosition() const {
    if (!m_pItem) return Vec2();
    const Rect box = m_pItem->boundingBox();
    return convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
}

void FlyingPrizeLayer::startMoving() {
    if (!m_pItem || m_bEnded) return;
    m_bActive = true;
    const Size win = Director::getInstance()->getWinSize();
    const float margin = Tools::getLeftMargin();
    const float half = 0.5f * m_pItem->getContentSize().width;
    m_pItem->stopAllActions();
    m_pItem->setPosition(Vec2(win.width - margin + half, 0.5f * win.height));

    if (!m_pTrail) {
        m_pTrail = Tools::emitterForName("flareTrail");
        // Held by the layer as well, so the pointer stays good after removeLayer has removed the
        // item.
        if (m_pTrail) m_pTrail->retain();
    }
    if (m_pTrail) {
        const Size size = m_pItem->getContentSize();
        m_pTrail->setStartSize(50.f);
        m_pTrail->setPosVar(Vec2(28.f, 28.f));
        m_pTrail->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
        if (m_pTrail->getParent() != m_pItem) {
            m_pTrail->removeFromParentAndCleanup(false);
            m_pItem->addChild(m_pTrail, -1);
        }
        // On a second flight the trail may have been halted by stopMoving; this sets it emitting
        // again.
        m_pTrail->resetSystem();
    }

    m_fStep = kStep;
    // Every flight starts with the segment that swings up.
    m_bSwingUp = true;
    std::vector<FiniteTimeAction*> flight;
    float x = m_pItem->getPositionX();
    const float y = m_pItem->getPositionY();
    m_nFlightSegments = 0;
    // Until the item is wholly past the window's left edge, which lies at -margin in the layer.
    while (x + half > -margin) {
        // x becomes the segment's end, so the control points are counted back to the right from
        // it. An item 100 wide in a window 1000 wide without margin starts at 1050 and ends its
        // segments at 750, 450, 150 and -150: four segments, 5 s.
        x -= 3.f * m_fStep;
        const float swing = m_bSwingUp ? win.height - kSwingMargin : kSwingMargin;
        BezierConfig segment;
        segment.controlPoint_1 = Vec2(x + 2.f * m_fStep, swing);
        segment.controlPoint_2 = Vec2(x + m_fStep, swing);
        segment.endPosition = Vec2(x, y);
        flight.push_back(BezierTo::create(kSegmentDuration, segment));
        m_bSwingUp = !m_bSwingUp;
        ++m_nFlightSegments;
    }
    // stopMoving drops this step along with the segments, so a caught item does not end the layer
    // from here.
    flight.push_back(TZFuncHelper::create([this](Node* item) { removeLayer(item); }));
    m_pItem->runAction(Sequence::create(flight));
    decorateFlight();
}

void FlyingPrizeLayer::stopMoving() {
    if (m_pItem) m_pItem->stopAllActions();
    if (m_pTrail) m_pTrail->stopSystem();
    m_bActive = false;
}

void FlyingPrizeLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool FlyingPrizeLayer::ccTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (!touch || !m_pItem || m_bCollected || m_bEnded) return true;
    // In the layer's own coordinates: the left margin the opener placed it at is taken off.
    const Vec2 point = convertTouchToNodeSpace(touch);
    if (m_pItem->boundingBox().containsPoint(point)) collectPrize(true);
    return true;
}

void FlyingPrizeLayer::collectPrize(bool full) {
    if (m_bCollected || m_bEnded) return;
    // Touches and the flag change before any callback runs, so a callback that leads back into
    // this method cannot pay twice.
    setTouchEnabled(false);
    m_bCollected = true;
    onCaught();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/AllSound/flying_sack_collect.mp3");

    // The callbacks may remove things; the layer stays alive until this step is over.
    retain();
    if (m_pResponder) {
        char win[64];
        std::snprintf(win, sizeof win, "%f", m_dPotentialWin);
        if (m_pCollectedCallback) (m_pResponder->*m_pCollectedCallback)(nullptr, String::create(win));
        // A responder without this interface still gets its collected callback; only the report
        // then carries bets of 0.
        auto* bets = dynamic_cast<FlyingObjectResponder*>(m_pResponder);
        reportToResponder(bets ? bets->getBet() : 0.0, bets ? bets->getTotalBet() : 0.0);
    } else {
        payWithoutResponder();
    }
    showWinLabel();
    // Stops the item but leaves it in place, because the coins start from its position.
    stopMoving();
    // At least one coin: the last coin's arrival is what ends the layer.
    int coins = 1;
    // A win of 0.4 gives 1 coin, 7.9 gives 7 and 5000 gives 20. The clamp works on the double, so
    // a huge win is cut down before it becomes an int.
    if (full) coins = static_cast<int>(std::clamp<double>(std::trunc(m_dPotentialWin), 1.0, kMaxCoins));
    shootCoinsAtBalance(coins);
    release();
}

void FlyingPrizeLayer::shootCoinsAtBalance(int count) {
    if (!m_pItem) return;
    const Vec2 from = m_pItem->getPosition();
    const std::string picture = Tools::imageNameForName(coinPictureName());
    // The last coin ends the layer.
    Tools::shootSurpriseCoins(this, from, m_targetPoint, picture, count, [this](Node* arrived, bool last) {
        if (last) {
            removeLayer(arrived);
        } else {
            removeSprite(arrived);
        }
    });
}

void FlyingPrizeLayer::removeSprite(Node* sprite) {
    // The item is left alone here, since removeLayer has to remove it and clear m_pItem together.
    if (sprite && sprite != m_pItem) sprite->removeFromParentAndCleanup(true);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/StageSelect/coin_collect.mp3");
}

void FlyingPrizeLayer::removeLayer(Node* sprite) {
    if (m_bEnded) return;
    m_bEnded = true;
    retain();
    // A finished flight passes the item itself, which is removed further down; a coin is removed
    // here.
    if (sprite && sprite != m_pItem) sprite->removeFromParentAndCleanup(true);
    stopMoving();
    setTouchEnabled(false);
    if (m_pItem) {
        m_pItem->removeFromParentAndCleanup(true);
        m_pItem = nullptr;
    }
    onItemGone();
    // Deferred, so the layer is not taken away inside the action callback that led here.
    schedule(schedule_selector(FlyingPrizeLayer::removeLayerOnDelay), kCloseInterval);
    release();
}

void FlyingPrizeLayer::removeLayerOnDelay(float dt) {
    (void)dt;
    // The close callback or the stage may drop the last other reference to the layer while this
    // method is still running.
    retain();
    if (m_pResponder) {
        // Once: the responder removes the layer from its close callback, and a responder that keeps it is
        // not asked again.
        unschedule(schedule_selector(FlyingPrizeLayer::removeLayerOnDelay));
        if (m_pCloseCallback) {
            ++m_nCloseCalls;
            (m_pResponder->*m_pCloseCallback)();
        }
    } else {
        askStageToRemove();
    }
    release();
}
