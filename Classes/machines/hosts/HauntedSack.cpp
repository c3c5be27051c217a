/*
 * Flies a ghost with a money sack across the window and pays the prize when a touch hits the
 * ghost. addParentGhost must come before startMoving, which starts both the flight and the
 * time-out. A catch pays at once and only then plays the label, the coins and the ghost's fade.
 * The catch, the time-out and the end of the flight all lead to onSackExperienceEnded, which
 * reports to the stored target once, whichever comes first.
 */
#include "machines/hosts/HauntedSack.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/HauntedGhost.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/PositionSetting.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

HauntedSack* HauntedSack::create() {
    auto* sack = new (std::nothrow) HauntedSack();
    if (sack && sack->init()) {
        sack->autorelease();
        return sack;
    }
    delete sack;
    return nullptr;
}

bool HauntedSack::init() {
    if (!ModalLayer::init()) return false;
    m_pSackPicture =
        StandInPicture::create(Tools::imageNameForName("Others/FlyingSack/moneybag"), Size(80.f, 80.f), "HauntedSack");
    if (m_pSackPicture) addChild(m_pSackPicture, 11);
    m_pTrail = Tools::emitterForName("flareTrail");
    // The trail is later hung under the ghost's hands, outside this layer, so the sack keeps its
    // own reference and the destructor gives it back.
    if (m_pTrail) m_pTrail->retain();
    m_fLabelScale = Tools::isHighRes() ? 1.f : 0.5f;
    m_bSeen = AppSettings::getSeenFlyingSack();
    return true;
}

// The trail may still hang on the ghost's sprite, so it is taken off there before the reference
// from init is released.
HauntedSack::~HauntedSack() {
    if (m_pTrail) {
        m_pTrail->removeFromParentAndCleanup(true);
        m_pTrail->release();
    }
}

void HauntedSack::addParentGhost(HauntedGhost* ghost, Ref* target, SEL_CallFunc selector) {
    m_pTarget = target;
    m_selector = selector;
    m_pGhost = ghost;
    // Only the picture made in init, a child of this layer, is removed. From here on the sack
    // picture is the ghost's own sprite, which this class uses but does not own; it is null when
    // there is no ghost.
    if (m_pSackPicture && m_pSackPicture->getParent() == this) m_pSackPicture->removeFromParentAndCleanup(true);
    m_pSackPicture = ghost ? ghost->getGhostHandsSprite() : nullptr;
}

void HauntedSack::startMoving() {
    // Without a ghost neither the flight nor the time-out starts, so one has to be attached first.
    if (!m_pGhost) return;
    scheduleOnce(schedule_selector(HauntedSack::onSackTimeOut), kCatchTime);
    m_bActive = true;
    const Size window = Director::getInstance()->getWinSize();
    const float half = m_pSackPicture ? 0.5f * m_pSackPicture->getContentSize().width : 0.f;
    Node* parent = m_pGhost->getParent();
    // The ghost starts at mid-height, half a sack's width beyond the right edge, so the sack
    // glides in instead of popping up.
    const Vec2 world(window.width + half, 0.5f * window.height);
    m_pGhost->setPosition(parent ? parent->convertToNodeSpace(world) : world);
    if (m_pTrail && m_pSackPicture) {
        const Size size = m_pSackPicture->getContentSize();
        m_pTrail->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
        m_pSackPicture->addChild(m_pTrail, -1);
    }

    // Right to left at 150 points per second, each curve swinging towards the top or the bottom band.
    m_fStep = 50.f;
    std::vector<FiniteTimeAction*> path;
    const float y = m_pGhost->getPositionY();
    const float leftOfWindow = parent ? parent->convertToWorldSpace(Vec2::ZERO).x : 0.f;
    float x = m_pGhost->getPositionX();
    // The parent's world x turns the ghost's x into a window position, and curves are added until
    // the sack is past the left edge. With a window 1024 wide, half = 40 and the parent at 0, x
    // runs from 1064 to -136 in eight curves, so 8 s.
    while (x + leftOfWindow + half > 0.f) {
        x -= 3.f * m_fStep;
        const float e = m_bToggle ? window.height - 250.f : 250.f;
        BezierConfig curve;
        // Both control points share the height e, and the curve comes back to y at its end. From x
        // = 1064 they lie at 1014 and 964, and the end at 914. The ghost covers three quarters of
        // the way to e: with y = 384 and e = 250 it dips to 283.5.
        curve.controlPoint_1 = Vec2(x + 2.f * m_fStep, e);
        curve.controlPoint_2 = Vec2(x + m_fStep, e);
        curve.endPosition = Vec2(x, y);
        path.push_back(BezierTo::create(1.f, curve));
        m_bToggle = !m_bToggle;
    }
    path.push_back(CallFunc::create(this, callfunc_selector(HauntedSack::removeLayer)));
    m_pGhost->runAction(Sequence::create(path));
}

bool HauntedSack::ccTouchBegan(Touch* touch, Event* event) {
    // Claims every touch while it is up; only one on the ghost does anything.
    const bool claimed = ModalLayer::ccTouchBegan(touch, event);
    if (touch) catchAt(touch->getLocation());
    return claimed;
}

// The hit box has the size of the ghost's body and is centred on the ghost. The bounds are strict:
// for a box 100 wide around x = 500, 549 hits and 550 misses.
bool HauntedSack::catchAt(const Vec2& point) {
    if (!m_bTouchesOn || m_bCaught || !m_pGhost || !m_pGhost->getGhostBodySprite()) return false;
    const Size box = m_pGhost->getGhostBodySprite()->getBoundingBox().size;
    const Vec2 centre = m_pGhost->getGhostPosition();
    if (!(std::fabs(point.x - centre.x) < 0.5f * box.width && std::fabs(point.y - centre.y) < 0.5f * box.height)) {
        return false;
    }
    // Both flags change before the payment, so a second touch can't be paid again.
    m_bTouchesOn = false;
    m_bCaught = true;
    if (!m_bSeen) AppSettings::setSeenFlyingSack(true);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/AllSound/flying_sack_collect.mp3");
    m_pGhost->holdFlyingSack(false);
    SmartLogger::log("user catched the Haunted Sack and won %.0f coins", m_dPotentialWin);
    payStage(m_dPotentialWin);

    char text[64];
    std::snprintf(text, sizeof text, "+%.0f", m_dPotentialWin);
    m_pWinLabel = LabelBMFont::create(text, Tools::fontNameForName("win label plus digits only"));
    if (m_pWinLabel) {
        m_pWinLabel->setScale(m_fLabelScale);
        // The sack hangs under the ghost, so its place goes through world coordinates into this
        // layer, where the label lives.
        const Vec2 at =
            m_pSackPicture && m_pSackPicture->getParent()
                ? convertToNodeSpace(m_pSackPicture->getParent()->convertToWorldSpace(m_pSackPicture->getPosition()))
                : Vec2::ZERO;
        m_pWinLabel->setPosition(at);
        addChild(m_pWinLabel, 12);
        m_pWinLabel->runAction(MoveBy::create(4.f, Vec2(0.f, 200.f)));
        m_pWinLabel->runAction(FadeOut::create(4.f));
    }
    // Stopping the ghost's actions also drops the last step of its path, so removeLayer no longer
    // ends the experience before the coins have flown. The ghost's fade has to be asked for after
    // this, or it could be stopped as well.
    stopFlight();
    shootCoinsAtBalance(kCoins);
    m_pGhost->fadeOutSpecialGhost();
    // The time-out is still scheduled. If it comes before this delay is over, it ends the
    // experience, and the later call returns at the ended flag.
    runAction(Sequence::create(DelayTime::create(kEndAfterCatch),
                               CallFunc::create(this, callfunc_selector(HauntedSack::onSackExperienceEnded)), nullptr));
    return true;
}

// The stage is found as the ghost's direct parent, so this has to run while the ghost is still
// attached to it. The win goes to the balance of the theme's bet currency, and in both cases to
// the spin's current win.
void HauntedSack::payStage(double win) {
    auto* stage = m_pGhost ? dynamic_cast<BaseStage*>(m_pGhost->getParent()) : nullptr;
    if (!stage) {
        SmartLogger::log("HauntedSack::payStage - the ghost is on no stage, %.0f not paid", win);
        return;
    }
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS) {
        stage->addToBlackDiamondsAndSave(Wallet::prizeCount(win, "HauntedSack::payStage"), "HauntedSack::payStage");
    } else {
        stage->addToBalanceAndSave(win, "HauntedSack::payStage");
    }
    stage->addToCurrentWin(win);
}

void HauntedSack::stopFlight() {
    if (m_pGhost) m_pGhost->stopAllActions();
    if (m_pTrail) m_pTrail->stopSystem();
    m_bActive = false;
}

void HauntedSack::shootCoinsAtBalance(int count) {
    if (!m_pSackPicture) return;
    // The coins are children of the sack picture, so the balance label's place is converted into
    // that picture's coordinates.
    const Vec2 target = m_pSackPicture->convertToNodeSpace(PositionSetting::returnPosition("labelBalance"));
    for (int i = 0; i < count; ++i) {
        Sprite* coin = StandInPicture::create(Tools::imageNameForName("Others/SelectThemeScreen/collectCoin"),
                                              Size(32.f, 32.f), "HauntedSack");
        if (!coin) continue;
        coin->setVisible(false);
        coin->setTag(i == count - 1 ? 1 : 0);
        m_pSackPicture->addChild(coin, 9);
        coin->runAction(Sequence::create(Tools::surpriseFlight(i, target),
                                         CallFuncN::create(this, callfuncN_selector(HauntedSack::removeSprite)),
                                         nullptr));
    }
}

void HauntedSack::removeSprite(Node* coin) {
    if (!coin) return;
    // The tag is read before the removal, which may destroy the coin. The last coin, tagged 1,
    // lands without a sound.
    const bool last = coin->getTag() == 1;
    coin->removeFromParentAndCleanup(true);
    if (last) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/StageSelect/coin_collect.mp3");
}

void HauntedSack::onSackTimeOut(float) {
    onSackExperienceEnded();
}

void HauntedSack::onSackExperienceEnded() {
    if (m_bEnded) return;
    m_bEnded = true;
    unschedule(schedule_selector(HauntedSack::onSackTimeOut));
    if (!m_pTarget || !m_selector) return;
    Ref* target = m_pTarget;
    SEL_CallFunc selector = m_selector;
    m_pTarget = nullptr;
    m_selector = nullptr;
    // The callback removes the sack from its ghost: it stays alive until this frame is over.
    retain();
    autorelease();
    (target->*selector)();
}

// Last step of the flight path. It removes nothing itself; taking the sack down is left to the
// callback.
void HauntedSack::removeLayer() {
    // The ghost has left the window uncaught: nothing is left to catch, so the experience ends here even when
    // the time-out has not come yet.
    stopFlight();
    m_bTouchesOn = false;
    onSackExperienceEnded();
}
