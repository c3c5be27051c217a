/*
 * Runs one winged sack of the sack hunt as a menu item: it waits unseen for a random time, flies
 * up a random curve and asks to be removed when the flight ends or it is caught. It does not
 * remove itself; it posts notifications with itself as the object. takeEffect and markRemoved are
 * one-time latches for the code that handles the sack. The caught and removed flags are never
 * cleared here, so a sack serves for one flight.
 */
#include "bonus/action/SackForBonus.h"

#include <new>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/action/SackHuntBonus.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

struct SackLook {
    const char* sack;
    const char* leftWing;
    const char* rightWing;
};

// By SACK_FOR_BONUS_TYPES: the shotgun and bomb sacks fly on the coin sack's wings.
constexpr SackLook kLooks[] = {
    {"sack_hunt_bonus_coin_sack", "sack_hunt_bonus_coin_wing_left", "sack_hunt_bonus_coin_wing_right"},
    {"sack_hunt_bonus_gem_sack", "sack_hunt_bonus_gem_wing_left", "sack_hunt_bonus_gem_wing_right"},
    {"sack_hunt_bonus_shutgun_sack", "sack_hunt_bonus_coin_wing_left", "sack_hunt_bonus_coin_wing_right"},
    {"sack_hunt_bonus_bomb_sack", "sack_hunt_bonus_coin_wing_left", "sack_hunt_bonus_coin_wing_right"},
};

// A kind outside the table gets the first row, the coin sack. The bound 4 is the number of rows in
// kLooks and has to grow with it.
const SackLook& lookOf(SACK_FOR_BONUS_TYPES kind) {
    const int index = static_cast<int>(kind);
    return kLooks[index >= 0 && index < 4 ? index : 0];
}

void antiAlias(Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
}

}  // namespace

const char* SackForBonus::sackPictureName(SACK_FOR_BONUS_TYPES kind) {
    return lookOf(kind).sack;
}

std::vector<std::string> SackForBonus::pictureNames() {
    std::vector<std::string> names;
    // Gives 12 names of which 8 differ, because the coin wings appear in three rows.
    for (const SackLook& look : kLooks) names.insert(names.end(), {look.sack, look.leftWing, look.rightWing});
    return names;
}

SackForBonus* SackForBonus::createWithTarget(Ref* target, SEL_MenuHandler selector, SACK_FOR_BONUS_TYPES kind) {
    auto* sack = new (std::nothrow) SackForBonus();
    if (sack && sack->initWithTarget(target, selector, kind)) {
        sack->autorelease();
        return sack;
    }
    delete sack;
    return nullptr;
}

bool SackForBonus::initWithTarget(Ref* target, SEL_MenuHandler selector, SACK_FOR_BONUS_TYPES kind) {
    if (!MenuItem::initWithTarget(target, selector)) return false;
    winSize = Director::getInstance()->getWinSize();
    sackType = kind;
    onScreen = false;
    const SackLook& look = lookOf(kind);
    sackSprite = SackHuntBonus::featurePicture(look.sack, Size(90.f, 100.f));
    leftWing = SackHuntBonus::featurePicture(look.leftWing, Size(70.f, 50.f));
    rightWing = SackHuntBonus::featurePicture(look.rightWing, Size(70.f, 50.f));
    antiAlias(leftWing);
    antiAlias(rightWing);
    caught = false;
    sackSprite->setAnchorPoint(Vec2::ZERO);
    sackSprite->setPosition(Vec2::ZERO);
    addChild(sackSprite, 2);
    // The wings are children of the sack sprite, so they travel with it, and their negative order
    // draws them behind it.
    sackSprite->addChild(leftWing, -1);
    sackSprite->addChild(rightWing, -1);
    const Size picture = sackSprite->getContentSize();
    // The sprite sits at the item's lower left corner, so a tap area larger than the picture
    // extends to the right and upwards.
    setContentSize(Size(picture.width * kTapAreaFactor, picture.height * kTapAreaFactor));
    for (Sprite* sprite : {sackSprite, leftWing, rightWing}) sprite->setOpacity(0);
    // Hidden while it waits below the screen: nothing can reach it before it takes off.
    setVisible(false);
    // A draw of 150 waits 1.5 s; the longest wait is 1.99 s, which spreads out sacks made
    // together.
    const float wait = static_cast<float>(RandomSource::nextModulo(200)) * 0.01f;
    runAction(Sequence::create(DelayTime::create(wait), TZFuncHelper::create([this] {
                                   startMoving();
                                   flapWings();
                               }),
                               nullptr));
    return true;
}

void SackForBonus::startMoving() {
    if (removed) return;
    setVisible(true);
    // Opacity was set to 0 on each sprite separately, so each one needs its own fade.
    for (Sprite* sprite : {sackSprite, leftWing, rightWing}) sprite->runAction(FadeIn::create(0.1f));
    const float h = getFlightTime();
    const float W = winSize.width;
    const float H = winSize.height;
    // The draws are taken in a fixed order; swapping them changes the flights that a given random
    // sequence produces.
    const auto r1 = static_cast<float>(RandomSource::nextModulo(99));
    const auto r2 = static_cast<float>(RandomSource::nextModulo(200));
    const auto r3 = static_cast<float>(RandomSource::nextModulo(99));
    const auto r4 = static_cast<float>(RandomSource::nextModulo(20));
    const auto r5 = static_cast<float>(RandomSource::nextModulo(30));
    const Vec2 control1(W * (r1 + 1.f) / 100.f, H * (r4 + 30.f) / 100.f);
    // The second control point may lie off to the side: with W = 1000 its x runs from -500 to
    // 1490, which bends the path beyond the edges. The first stays between 10 and 990.
    const Vec2 control2(W * (r2 - 50.f) / 100.f, H * (r5 + 50.f) / 100.f);
    const float top = sackType == SACK_FOR_BONUS_GEM ? 2.1f : 1.1f;
    const Vec2 end(W * (r3 + 1.f) / 100.f, top * H);
    // The curve starts from wherever the sack stands at this moment. A sack that nobody catches
    // asks for removal at the end of it.
    runAction(Sequence::create(BezierTo::create(h, Tools::buildBezierWithEndPoint(end, control1, control2)),
                               TZFuncHelper::create([this] { requestSackToBeRemoved(); }), nullptr));
    // The gem sack leaves the sky at 0.75 of its higher flight.
    const float offScreen = sackType == SACK_FOR_BONUS_GEM ? 0.75f * h : h;
    // Runs beside the flight as a second action. With h = 4 s, onScreen turns true at 0.4 s and
    // false at 3 s for a gem sack, at 4 s for the others.
    runAction(Sequence::create(DelayTime::create(h / 10.f), TZFuncHelper::create([this] { onScreen = true; }),
                               DelayTime::create(offScreen - h / 10.f),
                               TZFuncHelper::create([this] { onScreen = false; }), nullptr));
}

void SackForBonus::flapWings() {
    const Size sack = sackSprite->getContentSize();
    const float y = sack.height / (sackType == SACK_FOR_BONUS_GEM ? 1.8f : 2.2f);
    // The anchors put each wing's hinge on its inner edge. On a sack 90 wide the hinges are at x =
    // 30 and x = 60, and the opposite angles make the wings beat as mirror images.
    leftWing->setAnchorPoint(Vec2(1.f, 0.5f));
    leftWing->setPosition(Vec2(sack.width / 3.f, y));
    rightWing->setAnchorPoint(Vec2(0.f, 0.5f));
    rightWing->setPosition(Vec2(sack.width / 1.5f, y));
    leftWing->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(0.3f, -20.f), RotateTo::create(0.3f, 20.f), nullptr)));
    rightWing->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(0.3f, 20.f), RotateTo::create(0.3f, -20.f), nullptr)));
}

// The sprites run actions of their own, which stopping the item's actions does not reach. Pending
// callbacks are dropped too, so onScreen keeps its last value and the flight no longer asks for
// removal.
void SackForBonus::stopEverything() {
    stopAllActions();
    for (Sprite* sprite : {sackSprite, leftWing, rightWing}) sprite->stopAllActions();
}

void SackForBonus::sackClicked() {
    // Also turns away a tap on a sack that an explosion or a blast has already claimed.
    if (caught) return;
    caught = true;
    stopEverything();
    // The screen may hide this sack while it handles the posts; the sack stays alive through them.
    RefPtr<SackForBonus> keep(this);
    NotificationCenter* centre = NotificationCenter::getInstance();
    if (sackType == SACK_FOR_BONUS_SHUTGUN) centre->postNotification(kShutgunEvent, this);
    if (sackType == SACK_FOR_BONUS_BOMB) centre->postNotification(kBombEvent, this);
    centre->postNotification(kClickedEvent, this);
    // Needed because stopEverything cancelled the request at the end of the flight. It comes last,
    // after the posts for the sack's effect and the click.
    centre->postNotification(kReadyToBeRemovedEvent, this);
}

void SackForBonus::explodeSack() {
    caught = true;
    // The delay runs from 0.01 to 0.5 s, so sacks exploded together vanish one after another. The
    // flight goes on meanwhile and may ask for removal first.
    removeAfter(static_cast<float>(RandomSource::nextModulo(50) + 1) * 0.01f);
}

void SackForBonus::shutGunBlastSack() {
    caught = true;
    removeAfter(0.01f);
}

void SackForBonus::removeAfter(float seconds) {
    // A removed sack gets no new timer, which would ask for its removal again.
    if (removed) return;
    runAction(Sequence::create(DelayTime::create(seconds), TZFuncHelper::create([this] { requestSackToBeRemoved(); }),
                               nullptr));
}

void SackForBonus::requestSackToBeRemoved() {
    // A handler may drop the last other reference to the sack during the post.
    RefPtr<SackForBonus> keep(this);
    NotificationCenter::getInstance()->postNotification(kReadyToBeRemovedEvent, this);
}

// True on the first call only, so a caller that checks it applies the sack's effect once even when
// several events reach the same sack.
bool SackForBonus::takeEffect() {
    if (effectTaken) return false;
    effectTaken = true;
    return true;
}

// Returns false on a repeated call, which lets a handler ignore a second removal request. It
// cancels pending timers and hides the sack but does not detach it from its parent.
bool SackForBonus::markRemoved() {
    if (removed) return false;
    removed = true;
    setEnabled(false);
    stopEverything();
    setVisible(false);
    return true;
}
