/*
 * Builds the lantern from layered sprites and runs its suck, blow-out and idle jump as timed
 * action sequences on the lid, body and beam. Both ghost animations store the caller's target and
 * selector, set the busy flag and aim the beam. The lid's sequence is the clock: its last step
 * calls the matching end method, which clears the flag, updates the glows and hands over to
 * callBack. While the flag is set, the idle check starts no jump. create runs init first, and the
 * other methods rely on the sprites it builds.
 */
#include "machines/hosts/HauntedLantern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/HauntedGhost.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Gives back a sprite even when no picture comes, in that case an empty one, so init can place,
// measure and fade the parts without checking each. An empty sprite may have no texture, hence the
// test before smoothing.
Sprite* lanternPicture(const char* name, const Size& standIn) {
    Sprite* sprite = StandInPicture::create(Tools::imageNameByStage(name), standIn, "HauntedLantern");
    if (!sprite) sprite = Sprite::create();
    if (sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
    return sprite;
}

void playStageSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

// Places as fractions of the body's size, in the order the cells light up: the lower row from left
// to right, then the upper row. On a body of 110 by 150 the first cell sits at (33, 45).
const Vec2 kCellPlaces[HauntedLantern::kCells] = {{0.3f, 0.3f},  {0.49f, 0.29f}, {0.68f, 0.31f},
                                                  {0.3f, 0.67f}, {0.49f, 0.67f}, {0.67f, 0.67f}};

}  // namespace

// The autorelease pool holds the new lantern, so the caller has to add it to a parent or retain it
// to keep it.
HauntedLantern* HauntedLantern::create() {
    auto* lantern = new (std::nothrow) HauntedLantern();
    if (lantern && lantern->init()) {
        lantern->autorelease();
        return lantern;
    }
    delete lantern;
    return nullptr;
}

bool HauntedLantern::init() {
    if (!Node::init()) return false;
    m_pBackgroundGlow = lanternPicture("lantern_bg_glow", Size(220.f, 260.f));
    addChild(m_pBackgroundGlow);
    m_pContainer = Node::create();
    addChild(m_pContainer);
    m_pLid = lanternPicture("lantern_top", Size(90.f, 40.f));
    m_pBeam = lanternPicture("ghost_Suckedin", Size(60.f, 200.f));
    m_pBody = lanternPicture("lantern", Size(110.f, 150.f));
    // Siblings of equal z-order draw in the order they are added, so the body covers the lid and
    // the beam where they overlap.
    m_pContainer->addChild(m_pLid);
    m_pContainer->addChild(m_pBeam);
    m_pContainer->addChild(m_pBody);
    m_pInnerGlow = lanternPicture("lantern_inner_glow", Size(90.f, 120.f));
    m_pBody->addChild(m_pInnerGlow);

    const Size body = m_pBody->getContentSize();
    // Anchored at the bottom centre, the body squashes and swells from its foot instead of around
    // its middle. Placed half its height down, it is still centred on the lantern's origin.
    m_pBody->setAnchorPoint(Vec2(0.5f, 0.f));
    m_pBody->setPosition(Vec2(0.f, -0.5f * body.height));
    const Vec2 at = m_pBody->getPosition();
    // The beam also stretches from its foot, which sits inside the body: for a body of 110 by 150
    // at (0, -75) that is (-5.5, 30).
    m_pBeam->setAnchorPoint(Vec2(0.5f, 0.f));
    m_pBeam->setPosition(Vec2(at.x - 0.05f * body.width, at.y + 0.7f * body.height));
    m_pBeam->setOpacity(0);
    const Size lid = m_pLid->getContentSize();
    // The anchor in the lower right corner makes the lid swing around that corner like a hinge.
    // Its rest place is kept because the jump moves the lid, and both the jump and the blow-out
    // put it back there.
    m_pLid->setAnchorPoint(Vec2(1.f, 0.f));
    m_lidStart = Vec2(at.x + 0.5f * lid.width, at.y + 0.83f * body.height - 0.5f * lid.height);
    m_pLid->setPosition(m_lidStart);
    m_pBackgroundGlow->setPosition(Vec2(at.x, at.y + 0.3f * body.height));
    m_pBackgroundGlow->setOpacity(0);
    m_pInnerGlow->setPosition(Vec2(0.5f * body.width, 0.5f * body.height));
    m_pInnerGlow->setOpacity(0);
    for (const Vec2& place : kCellPlaces) {
        Sprite* cell = lanternPicture("lantern_cell_glow", Size(30.f, 30.f));
        cell->setPosition(Vec2(place.x * body.width, place.y * body.height));
        cell->setOpacity(0);
        m_pBody->addChild(cell);
        m_vCellGlows.push_back(cell);
    }
    m_containerStart = m_pContainer->getPosition();
    schedule(schedule_selector(HauntedLantern::checkShouldPlayIdleAnimation), kIdleCheckInterval);
    return true;
}

Sprite* HauntedLantern::getCellGlow(int cell) const {
    if (cell < 0 || cell >= static_cast<int>(m_vCellGlows.size())) return nullptr;
    return m_vCellGlows[static_cast<size_t>(cell)];
}

void HauntedLantern::setNumberOfGhosts(int count) {
    // A stored count outside 0 to 6 (an older or edited store) is held to the lantern's cells.
    m_nGhostCount = std::clamp(count, 0, kCells);
    // Only cells below the count are lit: a count of 4 lights cells 0 to 3 and leaves 4 and 5 as
    // they are.
    for (int cell = 0; cell < m_nGhostCount; ++cell) lightUpGlow(cell);
}

// Blinks the cell three times and leaves it lit: 3 x 0.8 s of blinking and a last fade-in of 0.8 s
// make 3.2 s. Earlier actions on the glow are stopped first, or two fades would fight over its
// opacity.
void HauntedLantern::lightUpGlow(int cell) {
    Sprite* glow = getCellGlow(cell);
    if (!glow) return;
    auto eased = [](ActionInterval* action) { return static_cast<FiniteTimeAction*>(EaseInOut::create(action, 2.f)); };
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(eased(FadeIn::create(0.4f)));
        steps.push_back(eased(FadeOut::create(0.4f)));
    }
    steps.push_back(eased(FadeIn::create(0.8f)));
    glow->stopAllActions();
    glow->runAction(Sequence::create(steps));
}

float HauntedLantern::aimBeam(HauntedGhost* ghost) {
    if (!ghost || !m_pBeam->getParent()) return 0.f;
    const Vec2 target = ghost->getGhostPosition();
    const Vec2 beam = m_pBeam->getParent()->convertToWorldSpace(m_pBeam->getPosition());
    const Vec2 d = target - beam;
    const float length = d.length();
    // atan2 gives the angle counter-clockwise from the x axis, while a sprite turns clockwise and
    // the beam picture points up, hence the minus sign and the 90. A ghost straight above gives
    // -90 + 90 = 0, one to the right gives 0 + 90 = 90. At length zero there is no direction, and
    // the old rotation stays.
    if (length > 0.f) m_pBeam->setRotation(std::atan2(d.y / length, d.x / length) * -57.29578f + 90.f);
    return length;
}

// The lid opens in 0.2 s, stays open for 2 s and closes in 0.2 s, so the end method runs 2.4 s
// after the start. The target is held as a plain pointer and must live until then.
void HauntedLantern::animateSuck(HauntedGhost* ghost, Ref* target, SEL_CallFunc selector) {
    if (m_bBusy) return;
    m_pTarget = target;
    m_selector = selector;
    m_bBusy = true;
    const float length = aimBeam(ghost);
    const float beamHeight = m_pBeam->getContentSize().height;
    // The beam reaches a tenth past the ghost: a distance of 400 with a beam 200 high gives a
    // scale of 2.2. The test keeps a beam without height from dividing by zero.
    m_pBeam->setScaleY(beamHeight > 0.f ? length * 1.1f / beamHeight : 0.f);
    m_pBeam->setScaleX(1.2f);
    if (ghost) {
        ghost->fadeOut(0.2f, 0.2f);
        ghost->disableSound();
    }
    playStageSound("lantern_latch.mp3");
    const float lidAngle = m_pLid->getRotation();
    m_pLid->runAction(Sequence::create(EaseBackOut::create(RotateBy::create(0.2f, 125.f)), DelayTime::create(2.f),
                                       EaseIn::create(RotateTo::create(0.2f, lidAngle), 2.f),
                                       CallFunc::create(this, callfunc_selector(HauntedLantern::onSuckAnimationEnd)),
                                       nullptr));
    // The body waits 0.44 s, so its squeeze begins while the beam is already shrinking, and it is
    // back at full height 1.24 s after the start.
    m_pBody->runAction(Sequence::create(DelayTime::create(0.2f), DelayTime::create(0.24f),
                                        EaseBackIn::create(ScaleTo::create(0.4f, 1.f, 0.9f)),
                                        EaseBackOut::create(ScaleTo::create(0.4f, 1.f, 1.f)), nullptr));
    m_pBeam->setOpacity(255);
    m_pBeam->runAction(Sequence::create(
        DelayTime::create(0.2f), CallFunc::create(this, callfunc_selector(HauntedLantern::playSuckInEffect)),
        Spawn::create(FadeOut::create(0.6f), EaseBackIn::create(ScaleTo::create(0.6f, 0.5f, 0.f)), nullptr),
        DelayTime::create(2.2f), nullptr));
}

// The pair is cleared before the call, so the callback may start a new animation that stores its
// own pair, and one request is not answered twice.
void HauntedLantern::callBack() {
    if (!m_pTarget || !m_selector) return;
    Ref* target = m_pTarget;
    SEL_CallFunc selector = m_selector;
    m_pTarget = nullptr;
    m_selector = nullptr;
    (target->*selector)();
}

void HauntedLantern::onSuckAnimationEnd() {
    // Cleared before the callback, so the target can ask for the next suck from inside it.
    m_bBusy = false;
    if (m_nGhostCount < kCells) {
        // Cells count from 0, so the old count is the index of the new cell: with 2 ghosts held,
        // cell 2 lights and the count becomes 3. The ghost that makes it 6 also brings up both
        // large glows.
        lightUpGlow(m_nGhostCount);
        ++m_nGhostCount;
        if (m_nGhostCount == kCells) {
            m_pBackgroundGlow->runAction(FadeIn::create(1.f));
            m_pInnerGlow->runAction(FadeIn::create(1.f));
        }
    }
    playLatchCloseEffect();
    // The stage sees the new count, before the label shows it.
    callBack();
    char text[16];
    std::snprintf(text, sizeof text, "%d/6", m_nGhostCount);
    if (m_pCountLabel) m_pCountLabel->removeFromParentAndCleanup(true);
    m_pCountLabel = LabelBMFont::create(text, Tools::fontNameForName("ghost_font"));
    if (!m_pCountLabel) return;
    m_pCountLabel->setPosition(Vec2(0.f, 0.35f * m_pBody->getContentSize().height));
    addChild(m_pCountLabel, 9);
    m_pCountLabel->runAction(MoveBy::create(3.f, Vec2(0.f, 50.f)));
    // The 0.5 s wait and the 2.5 s fade match the 3 s rise.
    m_pCountLabel->runAction(Sequence::create(DelayTime::create(0.5f), FadeOut::create(2.5f),
                                              CallFuncN::create([this](Node* label) { removeNode(label); }), nullptr));
}

void HauntedLantern::animateBlowOut(HauntedGhost* ghost, Ref* target, SEL_CallFunc selector) {
    // A suck under way would end in the middle of the blow-out and hand it the blow-out's callback (and a
    // ghost more): it stops here, the lid back at rest.
    for (Node* part : {static_cast<Node*>(m_pLid), static_cast<Node*>(m_pBody), static_cast<Node*>(m_pBeam)}) {
        part->stopAllActions();
    }
    // Stopped actions leave the parts halfway, so they are set to rest by hand. The angle must be
    // 0 before it is read below as the one to close to, or the lid would stay partly open. The
    // position is reset too, since a jump may have been moving the lid.
    m_pLid->setRotation(0.f);
    m_pLid->setPosition(m_lidStart);
    m_pBody->setScale(1.f);
    m_pTarget = target;
    m_selector = selector;
    m_bBusy = true;
    const float length = aimBeam(ghost);
    const float beamHeight = m_pBeam->getContentSize().height;
    m_pBeam->setScaleY(0.f);
    m_pBeam->setScaleX(0.5f);
    if (ghost) ghost->fadeIn(0.4f, 0.2f);
    playStageSound("lantern_latch.mp3");
    const float lidAngle = m_pLid->getRotation();
    // The lid needs 0.2 + 2 + 0.2 + 0.6 s, so the end comes after 3.0 s, the length of the beam's
    // sequence as well.
    m_pLid->runAction(Sequence::create(EaseBackOut::create(RotateBy::create(0.2f, 125.f)), DelayTime::create(2.f),
                                       EaseIn::create(RotateTo::create(0.2f, lidAngle), 2.f), DelayTime::create(0.6f),
                                       CallFunc::create(this, callfunc_selector(HauntedLantern::onBlowAnimatioEnd)),
                                       nullptr));
    m_pBody->runAction(Sequence::create(DelayTime::create(0.2f), EaseBackOut::create(ScaleTo::create(0.4f, 1.f, 1.1f)),
                                        EaseIn::create(ScaleTo::create(0.4f, 1.f, 1.f), 2.f), nullptr));
    m_pBeam->setOpacity(255);
    // The reverse of the suck: the beam starts flat and narrow and shoots out to the ghost while
    // fading. A distance of 300 with a beam 200 high ends at a scale of 1.65.
    const float stretch = beamHeight > 0.f ? length * 1.1f / beamHeight : 0.f;
    m_pBeam->runAction(Sequence::create(
        DelayTime::create(0.2f), CallFunc::create(this, callfunc_selector(HauntedLantern::playBlowOutEffect)),
        Spawn::create(FadeOut::create(0.6f), EaseBackOut::create(ScaleTo::create(0.6f, 1.2f, stretch)), nullptr),
        DelayTime::create(2.2f), nullptr));
}

// The glows go dark here but the count stays; setting it to 0 is left to the caller, through
// resetGhostCount.
void HauntedLantern::onBlowAnimatioEnd() {
    m_bBusy = false;
    fadeOutAll();
    playLatchCloseEffect();
    callBack();
}

void HauntedLantern::fadeOutAll() {
    for (Sprite* cell : m_vCellGlows) cell->runAction(FadeOut::create(1.f));
    m_pInnerGlow->runAction(FadeOut::create(1.f));
    m_pBackgroundGlow->runAction(FadeOut::create(1.f));
}

// One pulse of the whole lantern: every cell, filled or not, comes up in 1 s, then the background
// glow's last step sends all the glows out again.
void HauntedLantern::fadeInAll() {
    for (Sprite* cell : m_vCellGlows) cell->runAction(FadeIn::create(1.f));
    m_pInnerGlow->runAction(FadeIn::create(1.f));
    m_pBackgroundGlow->runAction(Sequence::create(
        FadeIn::create(1.f), CallFunc::create(this, callfunc_selector(HauntedLantern::onFadeInEnd)), nullptr));
}

void HauntedLantern::onFadeInEnd() {
    if (m_pBackgroundGlow->getOpacity() > 0) fadeOutAll();
}

void HauntedLantern::playSuckInEffect() {
    playStageSound("suckin_lantern.mp3");
    playStageSound("screaming_ghostin.mp3");
}

void HauntedLantern::playBlowOutEffect() {
    playStageSound("suckout_lantern.mp3");
    playStageSound("screaming_ghostout.mp3");
}

void HauntedLantern::playLatchCloseEffect() {
    playStageSound("lantern_latch_close.mp3");
}

void HauntedLantern::removeNode(Node* child) {
    if (!child) return;
    // Forgetting the label here keeps the next suck from removing one that is already gone.
    if (child == m_pCountLabel) m_pCountLabel = nullptr;
    child->removeFromParentAndCleanup(true);
}

// A jump needs two draws of 0, one in n and one in 3. With even draws, 1 ghost gives n = 5 and a
// jump in 1 of 15 checks; 5 ghosts give n = 1 and 1 of 3. The lower bound of 1 keeps a full
// lantern from drawing modulo 0.
void HauntedLantern::checkShouldPlayIdleAnimation(float) {
    if (m_bBusy || m_nGhostCount <= 0) return;
    const int n = std::max(kCells - m_nGhostCount, 1);
    if (RandomSource::nextModulo(static_cast<uint32_t>(n)) != 0) return;
    if (RandomSource::nextModulo(3) != 0) return;
    playJumpAnimation();
}

// On a body 150 high the rise is 15: the container lifts by that much, and the lid by another 15
// inside it to follow the stretching body. The lid comes down by MoveTo, so it lands exactly on
// its rest place. With the pause a jump lasts 2 s and is over before the next idle check at 3 s.
void HauntedLantern::playJumpAnimation() {
    const float rise = 0.1f * m_pBody->getContentSize().height;
    auto pause = [] { return DelayTime::create(1.f); };
    m_pBody->runAction(Sequence::create(EaseOut::create(ScaleTo::create(0.5f, 1.f, 1.1f), 2.f),
                                        EaseBackInOut::create(ScaleTo::create(0.5f, 1.f)), pause(), nullptr));
    m_pContainer->runAction(Sequence::create(EaseOut::create(MoveBy::create(0.5f, Vec2(0.f, rise)), 2.f),
                                             EaseBackInOut::create(MoveBy::create(0.5f, Vec2(0.f, -rise))), pause(),
                                             nullptr));
    m_pLid->runAction(Sequence::create(EaseOut::create(MoveBy::create(0.5f, Vec2(0.f, rise)), 2.f),
                                       EaseBackInOut::create(MoveTo::create(0.5f, m_lidStart)), pause(), nullptr));
}
