/*
 * Plans a dwarf's whole walk when it is created, then plays it back leg by leg. init() draws the
 * look and the route into two parallel queues, waypoints and legDurations; spawn() places the node
 * and starts a repeating loop whose rounds call walkStep(), which sends off a leg and takes it
 * from both queues. The node carries the movement while its child sprite carries the frame
 * animations and the blink, so either can be stopped on its own. A tap cancels the loop, plays the
 * reaction and starts a new loop on what is left of the queues.
 */
#include "bonus/arcade/Dwarf.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/arcade/CatchTheDwarfBonus.h"
#include "bonus/common/BonusArt.h"
#include "data/Array.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/RandomSource.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The dwarf's art size, for a package that lacks its pictures.
const Size kStandInSize(110.f, 150.f);
constexpr int kMoveTag = 1;

struct FrameSet {
    const char* animation;
    int count;
};
// Drives both the list of pictures and the frame caching. The counts are repeated in the calls to
// frameAnimation(), so a change here has to be made there too.
constexpr FrameSet kFrameSets[] = {{"idle", 2}, {"run", 4}, {"tap", 3}};

}  // namespace

Dwarf* Dwarf::create() {
    return createWith(new (std::nothrow) Dwarf());
}

std::string Dwarf::frameName(int look, const char* animation, int frame) {
    // The names this table gives are at most 14 characters, as in dwarf_6_idle_2; snprintf would
    // cut a name that outgrew the buffer.
    char name[48];
    std::snprintf(name, sizeof name, "dwarf_%d_%s_%d", look, animation, frame);
    return name;
}

// Six looks with 2 + 4 + 3 frames make 54 paths.
std::vector<std::string> Dwarf::pictures() {
    std::vector<std::string> names;
    for (int look = 1; look <= kTypes; ++look) {
        for (const FrameSet& set : kFrameSets) {
            for (int n = 1; n <= set.count; ++n)
                names.push_back(
                    Tools::imageNameByFeatureTag(frameName(look, set.animation, n), CatchTheDwarfBonus::kFeature));
        }
    }
    return names;
}

bool Dwarf::init() {
    if (!Node::init()) return false;
    frozen = false;
    tappable = true;
    // A draw of 0 to 5 becomes a look of 1 to 6. It has to come before the frame names below,
    // which carry the type.
    type = static_cast<int>(RandomSource::nextModulo(kTypes)) + 1;
    direction = 1;
    winSize = Director::getInstance()->getWinSize();
    const float W = winSize.width;
    const float H = winSize.height;

    cacheAnimationFrames();
    const std::string first = frameName("idle", 1);
    SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(first);
    sprite = frame ? Sprite::createWithSpriteFrame(frame)
                   : BonusArt::spriteOrStandIn(Tools::imageNameByFeatureTag(first, CatchTheDwarfBonus::kFeature),
                                               "Dwarf::init", first, kStandInSize);
    if (!sprite) return false;
    addChild(sprite);
    const Size size = sprite->getContentSize();
    tapItem = MenuItem::create(this, menu_selector(Dwarf::tapMe));
    if (!tapItem) return false;
    tapItem->setContentSize(size);
    // The menu sits at the picture's corner and the item at its middle, so the tap area covers the
    // picture and travels with it.
    tapItem->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    Menu* menu = Menu::createWithItem(tapItem);
    if (!menu) return false;
    menu->setTag(kMenuTag);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->setPosition(Vec2::ZERO);
    sprite->addChild(menu);

    // The low bit picks one or two spots; with the exit, the queues hold two or three legs. The
    // draws run in a fixed order (look, count, side, spots, exit), and moving one gives a
    // different dwarf for the same random sequence.
    const int waypointCount = (RandomSource::next() & 1u) ? 2 : 1;
    startPosition = (RandomSource::next() & 1u) ? Vec2(W + size.width, 0.35f * H) : Vec2(-size.width, 0.35f * H);
    Vec2 previous = startPosition;
    for (int i = 0; i < waypointCount; ++i) {
        const Vec2 spot = getRandomPositionInMovementArea();
        appendLeg(previous, spot);
        previous = spot;
    }
    // The left exit is the screen's edge itself, the right one a whole dwarf beyond it.
    const Vec2 exit = (RandomSource::next() & 1u) ? Vec2(W + size.width, 0.3f * H) : Vec2(0.f, 0.3f * H);
    appendLeg(previous, exit);
    return true;
}

// Adds to both queues together, since walkStep() pops them as a pair. A leg of 600 points gets 600
// / 300 = 2 seconds.
void Dwarf::appendLeg(const Vec2& from, const Vec2& to) {
    waypoints.push_back(to);
    legDurations.push_back(from.distance(to) / kWalkSpeed);
}

Vec2 Dwarf::getRandomPositionInMovementArea() const {
    // Separate statements fix the order of the two draws; as constructor arguments they could be
    // evaluated in either order.
    const float x = winSize.width * Tools::randomFloatBetween(0.2f, 0.9f);
    const float y = winSize.height * Tools::randomFloatBetween(0.15f, 0.35f);
    return Vec2(x, y);
}

void Dwarf::cacheAnimationFrames() {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    FileUtils* files = FileUtils::getInstance();
    for (const FrameSet& set : kFrameSets) {
        for (int n = 1; n <= set.count; ++n) {
            const std::string name = frameName(set.animation, n);
            // Another dwarf of the same look may have stored the frame already. A missing file is
            // passed over, and frameAnimation() copes with the gap.
            if (cache->findSpriteFrame(name)) continue;
            const std::string path = Tools::imageNameByFeatureTag(name, CatchTheDwarfBonus::kFeature);
            if (!files->isFileExist(path)) continue;
            Sprite* picture = Sprite::create(path);
            if (SpriteFrame* frame = picture ? picture->displayFrame() : nullptr) cache->addSpriteFrame(frame, name);
        }
    }
}

FiniteTimeAction* Dwarf::frameAnimation(const char* animation, int count, float total) {
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int n = 1; n <= count; ++n) {
        if (SpriteFrame* frame = cache->findSpriteFrame(frameName(animation, n))) frames->addObject(frame);
    }
    if (frames->count() > 0) {
        if (Animation* built = Tools::buildAnimationWithSpriteFrames(frames, total)) {
            built->setRestoreOriginalFrame(false);
            if (Animate* animate = Animate::create(built)) return animate;
        }
    }
    // Reached when no frame was cached or the animation could not be built; the wait keeps the
    // sequences around it on time.
    return DelayTime::create(total);
}

// ---- the walk ------------------------------------------------------------------------------------------------

void Dwarf::spawn() {
    setPosition(startPosition);
    moveToNextPositionWithAnimation();
}

void Dwarf::moveToNextPositionWithAnimation() {
    if (!waypoints.empty()) {
        // Reads the head of the queues without popping it, which is walkStep()'s job. After a tap
        // the interrupted leg is already popped, so the dwarf heads for the spot after it.
        currentTarget = waypoints.front();
        currentDuration = legDurations.front();
    }
    // The pause is worked out once for this run of the loop, from the leg it starts with.
    runAction(RepeatForever::create(Sequence::create(TZFuncHelper::create([this] { walkStep(); }),
                                                     DelayTime::create(currentDuration + kLegPause), nullptr)));
}

// One round of the loop. With legs of 2, 3 and 1 seconds a round lasts 2 + 0.4 = 2.4 seconds, so
// the last leg takes over from the second after 2.4 of its 3 seconds.
void Dwarf::walkStep() {
    startMovementAnimation();
    if (waypoints.size() >= 2) {
        // The leg starts before the next one is loaded, because the target is passed as a
        // reference to currentTarget.
        moveToPosition(currentTarget, currentDuration, false);
        waypoints.pop_front();
        legDurations.pop_front();
        currentTarget = waypoints.front();
        currentDuration = legDurations.front();
    } else if (waypoints.size() == 1) {
        // Taps are shut before the exit leg sets off: a tap would stop the move, and with the
        // queues empty no later leg would lead to leaveScene().
        tappable = false;
        if (tapItem) tapItem->setEnabled(false);
        moveToPosition(currentTarget, currentDuration, true);
        waypoints.pop_front();
        legDurations.pop_front();
    }
}

void Dwarf::moveToPosition(const Vec2& target, float duration, bool isLast) {
    // The sign points against the walk: -1 when heading right, 1 when heading left.
    // startTapAnimation() multiplies its recoil by it.
    direction = getPositionX() < target.x ? -1 : 1;
    // One leg at a time: a leg that starts before the last one ended takes over from where the dwarf is.
    stopActionByTag(kMoveTag);
    // Half the time gives the exit leg double speed: 600 points take 1 second instead of 2.
    Action* move = Sequence::create(MoveTo::create(isLast ? duration * 0.5f : duration, target),
                                    TZFuncHelper::create([this, isLast] {
                                        if (isLast) {
                                            leaveScene();
                                            return;
                                        }
                                        // The run cycle repeats on the sprite, so it has to be
                                        // stopped there. One idle round lasts 0.4 seconds, as long
                                        // as kLegPause.
                                        sprite->stopAllActions();
                                        sprite->runAction(getStandIdleAnimation());
                                    }),
                                    nullptr);
    move->setTag(kMoveTag);
    runAction(move);
}

void Dwarf::leaveScene() {
    NotificationCenter::getInstance()->postNotification(kLeavesSceneEvent, this);
}

// ---- animations ----------------------------------------------------------------------------------------------

void Dwarf::startMovementAnimation() {
    // Without this the idle or run frames of the previous step would go on changing the picture
    // beside the new cycle.
    sprite->stopAllActions();
    sprite->runAction(RepeatForever::create(frameAnimation("run", 4, 0.4f)));
}

FiniteTimeAction* Dwarf::getStandIdleAnimation() {
    return frameAnimation("idle", 2, 0.4f);
}

FiniteTimeAction* Dwarf::getBlinkingAction() {
    Sprite* picture = sprite;
    // Three rounds of 0.15 + 0.15 seconds make 0.9 and end at full opacity. That fits within
    // kTapRecovery; a longer blink could be cut off by the next run cycle while the picture is at
    // opacity 120.
    return Repeat::create(
        Sequence::create(TZFuncHelper::create([picture] { picture->setOpacity(120); }), DelayTime::create(0.15f),
                         TZFuncHelper::create([picture] { picture->setOpacity(255); }), DelayTime::create(0.15f),
                         nullptr),
        3);
}

// Forward 0.3, backward 0.3 and idle 0.4 seconds add up to the 1 second of kTapRecovery, so the
// sequence is over as the walk resumes. The blink is a separate action that runs beside it.
void Dwarf::startTapAnimation() {
    FiniteTimeAction* forward = frameAnimation("tap", 3, 0.3f);
    FiniteTimeAction* backward = forward->reverse();
    if (!backward) backward = DelayTime::create(0.3f);
    sprite->runAction(Sequence::create(forward, backward, getStandIdleAnimation(), nullptr));
    sprite->runAction(getBlinkingAction());
    // A small recoil against the way it walks.
    runAction(MoveBy::create(0.15f, Vec2(0.25f * sprite->getContentSize().width * static_cast<float>(direction), 0.f)));
}

// ---- the tap -------------------------------------------------------------------------------------------------

void Dwarf::tapMe(Ref*) {
    if (!tappable || frozen) return;
    // The game counts the tap (and may end on it) before the dwarf reacts.
    RefPtr<Dwarf> keep(this);
    // An observer may remove the dwarf while it handles this, so the reference above keeps the
    // object alive for the lines that follow.
    NotificationCenter::getInstance()->postNotification(kTapEvent, this);
    if (tapItem) tapItem->setEnabled(false);
    tappable = false;
    // Ends the walk loop as well as the leg under way; a loop left running would go on beside the
    // one started after the recovery.
    stopAllActions();
    sprite->stopAllActions();
    runAction(Sequence::create(TZFuncHelper::create([this] { startTapAnimation(); }), DelayTime::create(kTapRecovery),
                               TZFuncHelper::create([this] {
                                   // Taps reopen before the walk resumes, because its first step
                                   // shuts them again when just the exit leg is left.
                                   tappable = true;
                                   if (tapItem) tapItem->setEnabled(true);
                                   moveToNextPositionWithAnimation();
                               }),
                               nullptr));
}
