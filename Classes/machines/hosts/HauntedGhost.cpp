/*
 * Builds the ghost as a small tree of sprites, with head and hands riding on the body, and keeps
 * it alive with actions that repeat or start themselves again. init sets off the bobbing, the
 * waving and the first nod, and each nod ends by arranging the next. Travel runs through
 * moveGhostTo, whose end calls the waiting target and then, while roaming, picks another point.
 * Movement and possession share one target and selector, so a new request replaces a waiting one.
 * The flying sack keeps its own pair, because its flight uses the movement's pair on the way.
 */
#include "machines/hosts/HauntedGhost.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "machines/hosts/HauntedSack.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Actions with a tag, so that a new movement or nod replaces the one under way.
constexpr int kMoveActionTag = 0x6801;
// The nod runs on the head sprite and the movement on the ghost node. Bob and wave carry no tag,
// so replacing either of these leaves them running.
constexpr int kHeadActionTag = 0x6802;

// The machine picture of that name (its stand-in of the given size while the package is missing), with
// smooth filtering.
Sprite* ghostPicture(const char* name, const Size& standIn) {
    Sprite* sprite = StandInPicture::create(Tools::imageNameByStage(name), standIn, "HauntedGhost");
    // An empty sprite stands in when nothing could be created, because the callers use the result
    // without a null check.
    if (!sprite) sprite = Sprite::create();
    if (sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
    return sprite;
}

// The sprite shows another machine picture in place of its own (the hands holding the sack or pointing).
void showPicture(Sprite* sprite, const char* name, const Size& standIn) {
    if (!sprite) return;
    Sprite* picture = ghostPicture(name, standIn);
    // Without a texture the sprite keeps the picture it has.
    if (!picture->getTexture()) return;
    sprite->setTexture(picture->getTexture());
    // The rectangle has to follow the texture, or the new picture would be cut to the size of the
    // old one. The sprite itself stays, so its position, opacity and waving go on.
    sprite->setTextureRect(Rect(Vec2::ZERO, picture->getContentSize()));
}

const Size kBodySize(120.f, 150.f);
const Size kHeadSize(70.f, 60.f);
const Size kHandsSize(80.f, 50.f);
const Size kSpreadSize(200.f, 200.f);

// With rate 2 both ends of the motion are slow: after a quarter of the time an eighth of the way
// is done.
ActionInterval* easedInOut(ActionInterval* action) {
    return EaseInOut::create(action, 2.f);
}

void fadeEach(std::initializer_list<Sprite*> sprites, float delay, float duration, bool in) {
    for (Sprite* sprite : sprites) {
        if (!sprite) continue;
        // An action can run on one node only, so each sprite gets a fade of its own.
        ActionInterval* fade = in ? static_cast<ActionInterval*>(FadeIn::create(duration))
                                  : static_cast<ActionInterval*>(FadeOut::create(duration));
        sprite->runAction(Sequence::create(DelayTime::create(delay), fade, nullptr));
    }
}

}  // namespace

void HauntedGhost::preloadPictures() {
    std::vector<std::string> names;
    for (const char* name :
         {"ghost_Spread", "ghost_Body", "ghost_Head", "ghost_Hands", "ghost_FlyingSack", "ghost_bonus"}) {
        // The names go through the same mapping as in ghostPicture, so that the later request
        // finds the preloaded image.
        names.push_back(Tools::imageNameByStage(name));
    }
    TextureCache::getInstance()->preloadImages(names);
}

HauntedGhost* HauntedGhost::create() {
    auto* ghost = new (std::nothrow) HauntedGhost();
    if (ghost && ghost->init()) {
        // The ghost is handed over autoreleased, so the caller must add it to a parent or retain
        // it within the frame.
        ghost->autorelease();
        return ghost;
    }
    delete ghost;
    return nullptr;
}

bool HauntedGhost::init() {
    if (!Node::init()) return false;
    m_pContainer = Node::create();
    addChild(m_pContainer);
    m_pSpread = ghostPicture("ghost_Spread", kSpreadSize);
    // The spread picture hangs on the ghost and not on the body, and stays invisible until
    // onGhostSuckEnd shows it for the burst.
    m_pSpread->setOpacity(0);
    addChild(m_pSpread);
    m_pBody = ghostPicture("ghost_Body", kBodySize);
    m_pContainer->addChild(m_pBody);
    const Size body = m_pBody->getContentSize();
    m_pHead = ghostPicture("ghost_Head", kHeadSize);
    // Places on the body are fractions of its size. With a body of 120 by 150 the head sits at
    // (30, 132) and the hands at (24, 75).
    m_headStart = Vec2(0.25f * body.width, 0.88f * body.height);
    m_pHead->setPosition(m_headStart);
    m_pBody->addChild(m_pHead);
    m_pHands = ghostPicture("ghost_Hands", kHandsSize);
    m_handsStart = Vec2(0.2f * body.width, 0.5f * body.height);
    m_pHands->setPosition(m_handsStart);
    m_pBody->addChild(m_pHands);

    const float bob = 0.05f * body.height;
    // The body bobs inside the ghost, so the movement of the ghost node is not disturbed. The two
    // steps cancel out: a height of 150 gives 7.5 points down and 7.5 up.
    m_pBody->runAction(RepeatForever::create(Sequence::create(
        easedInOut(MoveBy::create(0.5f, Vec2(0.f, -bob))), easedInOut(MoveBy::create(0.5f, Vec2(0.f, bob))), nullptr)));
    const float wave = 0.2f * m_pHands->getContentSize().height;
    // The way back goes to the stored start and not by a distance, so the hands cannot drift over
    // many rounds.
    m_pHands->runAction(RepeatForever::create(Sequence::create(
        easedInOut(MoveBy::create(1.f, Vec2(0.f, -wave))), easedInOut(MoveTo::create(1.f, m_handsStart)), nullptr)));
    // The first nod comes after 2 s. From then on onHeadMovementEnd keeps the chain going.
    bobHead(2.f, 3);
    return true;
}

Size HauntedGhost::getGhostSize() const {
    return m_pBody ? m_pBody->getContentSize() : Size();
}

void HauntedGhost::hideGhost() {
    // Opacity is set on each part and the actions go on, so fadeIn later brings the ghost back in
    // mid-motion.
    for (Sprite* sprite : {m_pBody, m_pHead, m_pHands}) sprite->setOpacity(0);
}

void HauntedGhost::fadeOut(float delay, float duration) {
    fadeEach({m_pBody, m_pHands, m_pHead}, delay, duration, false);
}

void HauntedGhost::fadeIn(float delay, float duration) {
    fadeEach({m_pBody, m_pHands, m_pHead}, delay, duration, true);
}

// ---- touch ----------------------------------------------------------------------------------------------

void HauntedGhost::subscribeToOnTouch(Ref* target, SEL_CallFunc selector) {
    // Set before the menu item is made, so that a direct call of onTouch works even if no item
    // could be created.
    m_bTouchOn = true;
    m_pTouchTarget = target;
    m_touchSelector = selector;
    MenuItem* item = MenuItem::create(this, menu_selector(HauntedGhost::onTouchItem));
    if (!item) return;
    const Size body = m_pBody->getContentSize();
    // The item has no picture and would have no area to hit without this size. As a child of the
    // body it follows the bobbing and the mirroring.
    item->setContentSize(body);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(Vec2(0.5f * body.width, 0.5f * body.height));
    if (Menu* menu = Menu::createWithItem(item)) {
        menu->setTouchPriority(-259);
        menu->setAnchorPoint(Vec2::ZERO);
        // The menu lies at the body's origin, so that the item's position counts in the body's
        // coordinates.
        menu->setPosition(Vec2::ZERO);
        m_pBody->addChild(menu);
    }
}

void HauntedGhost::onTouch() {
    if (!m_bTouchOn || !m_pTouchTarget || !m_touchSelector) return;
    Ref* target = m_pTouchTarget;
    // Cleared before the call, so a second touch does nothing and the callback may subscribe anew
    // without losing its request.
    m_pTouchTarget = nullptr;
    (target->*m_touchSelector)();
}

// ---- movement -------------------------------------------------------------------------------------------

Vec2 HauntedGhost::getRandomPositon() {
    const Size window = Director::getInstance()->getWinSize();
    // The spans are at least 1, because a modulo of 0 has no result. A window of 1000 by 600 gives
    // spans of 800 and 240, so x runs from 100 to 899 and y from 240 to 479.
    const auto spanX = static_cast<uint32_t>(std::max(1, static_cast<int>(0.8f * window.width)));
    const auto spanY = static_cast<uint32_t>(std::max(1, static_cast<int>(0.4f * window.height)));
    const float x = 0.1f * window.width + static_cast<float>(RandomSource::nextModulo(spanX));
    const float y = 0.4f * window.height + static_cast<float>(RandomSource::nextModulo(spanY));
    return Vec2(x, y);
}

Vec2 HauntedGhost::getGhostPosition() const {
    const Vec2 place = m_pBody->getPosition();
    const float width = m_pBody->getContentSize().width;
    // A mirrored body turns about 0.05 of its width, a plain one about its centre.
    const float x = m_bMirrored ? place.x - 0.2f * width : place.x - 0.5f * width * m_pBody->getAnchorPoint().x;
    // The body's position counts in its container, so the container converts the point to world
    // space. With a width of 120 the x lies 24 left of the body's position when mirrored and 30
    // left when plain.
    Node* parent = m_pBody->getParent();
    return parent ? parent->convertToWorldSpace(Vec2(x, place.y)) : Vec2(x, place.y);
}

void HauntedGhost::startRandomMovement() {
    // This flag is what makes onMoveEnd start the next leg. Passing no target below also drops a
    // callback still waiting from an earlier movement.
    m_bRoaming = true;
    moveGhostTo(getRandomPositon(), nullptr, nullptr, kRoamingSpeed);
}

void HauntedGhost::moveGhostTo(const Vec2& point, Ref* target, SEL_CallFunc selector, float speed) {
    // Replaces the waiting request, whose callback is then never called.
    m_pMoveTarget = target;
    m_moveSelector = selector;
    // Both x values are in the parent's coordinates. The unscaled picture is used for travel to
    // the left, and a point with the same x counts as travel to the right.
    if (point.x < getPositionX()) {
        m_pBody->setScaleX(1.f);
        if (m_bMirrored) {
            m_bMirrored = false;
            m_pBody->setAnchorPoint(Vec2(0.5f, 0.5f));
        }
    } else {
        m_pBody->setScaleX(-1.f);
        if (!m_bMirrored) {
            m_bMirrored = true;
            m_pBody->setAnchorPoint(Vec2(0.05f, 0.5f));
        }
    }
    // A speed of 0 or less arrives at once instead of dividing by it.
    const float duration = speed > 0.f ? getPosition().distance(point) / speed : 0.f;
    // Stops only the earlier movement, since two at once would pull the ghost to two points. At a
    // speed of 150, a way of 300 points takes 2 s.
    stopActionByTag(kMoveActionTag);
    Action* move = Sequence::create(easedInOut(MoveTo::create(duration, point)),
                                    CallFunc::create(this, callfunc_selector(HauntedGhost::onMoveEnd)), nullptr);
    move->setTag(kMoveActionTag);
    runAction(move);
}

void HauntedGhost::callMovementCallback() {
    if (!m_pMoveTarget || !m_moveSelector) return;
    Ref* target = m_pMoveTarget;
    SEL_CallFunc selector = m_moveSelector;
    // The pair is copied and cleared before the call, because the callback may start a movement
    // with a callback of its own, and clearing afterwards would wipe that out.
    m_pMoveTarget = nullptr;
    m_moveSelector = nullptr;
    (target->*selector)();
}

void HauntedGhost::onMoveEnd() {
    callMovementCallback();
    // The flag is read after the callback, which may have ended the roaming, as
    // StartFlyingSackExperience does. A callback that starts a movement but leaves roaming on has
    // it replaced here.
    if (m_bRoaming) moveGhostTo(getRandomPositon(), nullptr, nullptr, kRoamingSpeed);
}

// ---- the head -------------------------------------------------------------------------------------------

void HauntedGhost::bobHead(float delay, int kind) {
    // The clamp also keeps the kind a valid index into the four sounds of playHeadSound.
    m_nHeadNodKind = std::clamp(kind, 0, 3);
    const Size head = m_pHead->getContentSize();
    const Vec2 nodDelta(-0.1f * head.width, 0.3f * head.height);
    // Each call builds a new action, since one action object cannot serve as several steps of a
    // sequence. A head of 70 by 60 moves by (-7, 18).
    auto nod = [&] { return static_cast<FiniteTimeAction*>(EaseOut::create(MoveBy::create(0.1f, nodDelta), 2.f)); };
    // Returning to the stored start also corrects a head that was stopped in the middle of a nod.
    auto back = [&] { return static_cast<FiniteTimeAction*>(EaseIn::create(MoveTo::create(0.1f, m_headStart), 2.f)); };
    std::vector<FiniteTimeAction*> steps = {DelayTime::create(delay),
                                            CallFunc::create(this, callfunc_selector(HauntedGhost::playHeadSound))};
    // Without the leading delay the nod lasts 0.2 s for kind 0, 0.5 s for kind 1, 0.8 s for kind 2
    // and 1 s for kind 3.
    switch (m_nHeadNodKind) {
        case 0:
            steps.insert(steps.end(), {nod(), back()});
            break;
        case 1:
            steps.insert(steps.end(), {nod(), back(), nod(), DelayTime::create(0.1f), back()});
            break;
        case 2:
            steps.insert(steps.end(), {nod(), back(), nod(), back(), nod(), DelayTime::create(0.2f), back()});
            break;
        default:
            steps.insert(steps.end(), {nod(), DelayTime::create(0.8f), back()});
            break;
    }
    steps.push_back(CallFunc::create(this, callfunc_selector(HauntedGhost::onHeadMovementEnd)));
    // A nod asked for from outside replaces the one pending. Otherwise two chains would run side
    // by side, each arranging its own next nod.
    m_pHead->stopActionByTag(kHeadActionTag);
    Action* action = Sequence::create(steps);
    action->setTag(kHeadActionTag);
    m_pHead->runAction(action);
}

void HauntedGhost::playHeadSound() {
    // Only the sound is skipped here; the nods themselves go on.
    if (!m_bSoundOn) return;
    static const char* const kSounds[] = {"ghost_hiccup.mp3", "ghost_cheer_1.mp3", "ghost_cheer_2.mp3",
                                          "ghost_moan_1.mp3"};
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(kSounds[m_nHeadNodKind], g_sCurrentTheme);
}

void HauntedGhost::onHeadMovementEnd() {
    // The delay runs from 0.5 s to 2.975 s in steps of 0.025 s; a draw of 50 gives 1.75 s.
    const float delay = 0.5f + 2.5f * (static_cast<float>(RandomSource::nextModulo(100)) / 100.f);
    bobHead(delay, static_cast<int>(RandomSource::nextModulo(4)));
}

// ---- possession -----------------------------------------------------------------------------------------

void HauntedGhost::runPossessAnimation(const Vec2& point, Ref* target, SEL_CallFunc selector) {
    m_pMoveTarget = target;
    m_moveSelector = selector;
    // Roaming ends and the movement under way is stopped, as either would pull the ghost off its
    // way to the point.
    m_bRoaming = false;
    stopActionByTag(kMoveActionTag);
    Node* parent = getParent();
    const Vec2 local = parent ? parent->convertToNodeSpace(point) : point;
    // The flight takes 3 s, then the ghost swells and shrinks to nothing in 0.2 s. The sequence
    // has no tag, so moveGhostTo does not stop it.
    runAction(Sequence::create(easedInOut(MoveTo::create(3.f, local)), CallFunc::create([this] {
                                   if (!m_bSoundOn) return;
                                   if (SoundHelper* sound = getSharedSoundHelper())
                                       sound->playStageEffect("ghost_whoosh.mp3", g_sCurrentTheme);
                               }),
                               easedInOut(ScaleTo::create(0.1f, 1.5f)), easedInOut(ScaleTo::create(0.1f, 0.f)),
                               CallFunc::create(this, callfunc_selector(HauntedGhost::onGhostSuckEnd)), nullptr));
}

void HauntedGhost::onGhostSuckEnd() {
    // The parts are hidden while the ghost has scale 0. When it grows again only the spread
    // picture is seen, and that is the burst.
    for (Sprite* sprite : {m_pBody, m_pHands, m_pHead}) sprite->setOpacity(0);
    m_pSpread->setOpacity(255);
    setScale(0.f);
    m_pSpread->runAction(Sequence::create(DelayTime::create(0.2f), FadeOut::create(0.5f), nullptr));
    // The callback comes after 0.3 s, while the spread needs 0.7 s to fade, so a callback that
    // removes the ghost cuts the fade short. The ghost is left at scale 1.5 with its parts hidden.
    runAction(Sequence::create(easedInOut(ScaleTo::create(0.3f, 1.5f)),
                               CallFunc::create([this] { callMovementCallback(); }), nullptr));
}

// ---- the flying sack ------------------------------------------------------------------------------------

void HauntedGhost::StartFlyingSackExperience(Ref* target, SEL_CallFunc selector, double win) {
    m_pSpecialTarget = target;
    m_specialSelector = selector;
    m_bRoaming = false;
    HauntedSack* sack = HauntedSack::create();
    if (!sack) {
        // Without a sack the experience ends at once, so the target still gets its callback.
        onSpecialGhostExperienceEnd();
        return;
    }
    // The pointer is not retained; the sack lives as a child of the ghost until
    // onSpecialGhostExperienceEnd removes it and nulls the pointer.
    m_pSack = sack;
    addChild(sack, kSackZOrder);
    sack->addParentGhost(this, this, callfunc_selector(HauntedGhost::onSpecialGhostExperienceEnd));
    sack->setPotentialWin(win);
    const Size window = Director::getInstance()->getWinSize();
    Node* parent = getParent();
    // The point is in window coordinates; the ghost moves in its parent's.
    const Vec2 world(window.width + m_pBody->getBoundingBox().size.width, 0.5f * window.height);
    const Vec2 local = parent ? parent->convertToNodeSpace(world) : world;
    // The goal is one body width past the right edge: x = 1120 for a window of 1000 and a body of
    // 120. On arrival bringFlyingSack takes over.
    moveGhostTo(local, this, callfunc_selector(HauntedGhost::bringFlyingSack), 500.f);
}

void HauntedGhost::bringFlyingSack() {
    // Only the turn to the left matters: the sack's path starts at once and must not share the ghost.
    moveGhostTo(getPosition() - Vec2(1.f, 0.f), nullptr, nullptr, 1000.f);
    // The ghost has already been turned by the call above, so stopping the movement here keeps the
    // direction and gives up only the one-point step.
    stopActionByTag(kMoveActionTag);
    holdFlyingSack(true);
    if (m_pSack) m_pSack->startMoving();
}

void HauntedGhost::onSpecialGhostExperienceEnd() {
    // The sack goes before the callback, so the target finds getFlyingSack null and can start
    // another one.
    if (m_pSack) {
        m_pSack->removeFromParentAndCleanup(true);
        m_pSack = nullptr;
    }
    // A second call ends here, because the pair is cleared before the first callback is made.
    if (!m_pSpecialTarget || !m_specialSelector) return;
    Ref* target = m_pSpecialTarget;
    SEL_CallFunc selector = m_specialSelector;
    m_pSpecialTarget = nullptr;
    m_specialSelector = nullptr;
    (target->*selector)();
}

void HauntedGhost::holdFlyingSack(bool on) {
    showPicture(m_pHands, on ? "ghost_FlyingSack" : "ghost_Hands", kHandsSize);
}

void HauntedGhost::changeHandsToPointAtBonus(bool on) {
    // Shares the hands sprite with holdFlyingSack, so the later call wins, and switching either
    // one off brings back the plain hands.
    showPicture(m_pHands, on ? "ghost_bonus" : "ghost_Hands", kHandsSize);
}

void HauntedGhost::fadeOutSpecialGhost() {
    // The nods continue through the fade and after it, so their sound is switched off first. The
    // ghost is invisible after 3 s, 1 s of waiting and 2 s of fading.
    disableSound();
    fadeOut(1.f, 2.f);
}
