/*
 * Flies a dragon to and fro across the screen by chaining one move action after another. Each
 * finished flight calls back, turns the direction round and starts the next, so the loop keeps
 * itself going once init has started it. A hit cuts the flight short by its tag and starts another
 * from where the dragon is. Flight and swell act on the node, while the wing beat and the fade act
 * on its child sprite, so they run side by side.
 */
#include "bonus/arcade/Dragon.h"

#include <cstdio>
#include <new>
#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kEaseRate = 2.f;
constexpr int kFireZOrder = 50;
const Size kStandIn(300.f, 200.f);

std::string framePath(int frame) {
    char name[16];
    std::snprintf(name, sizeof name, "dragon%d", frame);
    return Tools::imageNameByStage(name);
}

}  // namespace

std::vector<std::string> Dragon::pictures() {
    std::vector<std::string> frames;
    for (int f = 1; f <= kFrames; ++f) frames.push_back(framePath(f));
    return frames;
}

Dragon* Dragon::create() {
    auto* dragon = new (std::nothrow) Dragon();
    if (dragon && dragon->init()) {
        dragon->autorelease();
        return dragon;
    }
    delete dragon;
    return nullptr;
}

bool Dragon::init() {
    if (!Node::init()) return false;
    winSize = Director::getInstance()->getWinSize();
    preloadAnimation();
    sprite = BonusArt::spriteOrStandIn(framePath(1), "Dragon", "dragon1", kStandIn);
    if (!sprite) return false;
    addChild(sprite);
    const float halfWidth = 0.5f * sprite->getContentSize().width;
    // Half a picture beyond the edge, so the dragon turns out of sight. The height given here
    // counts only for the starting position, as every flight draws its own.
    rightSpot = Vec2(winSize.width + halfWidth, 2.f * winSize.height / 3.f);
    leftSpot = Vec2(-halfWidth, 2.f * winSize.height / 3.f);
    baseSpeed = winSize.width / 3.f;
    speed = baseSpeed;
    // Position and speed have to be set before the first flight, whose duration is worked out from
    // both.
    setPosition(rightSpot);
    startDragonFlyAnimation();
    startDragonMovement(DRAGON_HEADING_LEFT);
    schedule(schedule_selector(Dragon::flySound), kWingSoundInterval);

    ParticleSystemQuad* fire = ParticleSystemQuad::create(Tools::plistPathForName("magicFire"));
    if (fire) {
        // This extra reference is the one the destructor releases. The emitter is then stopped and
        // stays quiet until onHit resets it.
        fire->retain();
        fire->stopSystem();
        fireEffect = fire;
        addChild(fireEffect, kFireZOrder);
    } else {
        SmartLogger::log("Dragon::init - no fire effect magicFire");
    }
    return true;
}

Dragon::~Dragon() {
    if (fireEffect) fireEffect->release();
    fireEffect = nullptr;
}

void Dragon::preloadAnimation() {
    TextureCache* textures = TextureCache::getInstance();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (int f = 1; f <= kFrames; ++f) {
        const std::string path = framePath(f);
        // A frame already cached under its path is reused, and a picture that fails to load is
        // passed over.
        if (frames->spriteFrameByName(path)) continue;
        Texture2D* texture = textures->addImage(path);
        if (!texture) continue;
        const Size size = texture->getContentSize();
        if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height)))
            frames->addSpriteFrame(frame, path);
    }
}

void Dragon::startDragonFlyAnimation() {
    if (!sprite) return;
    Array* cached = Array::create();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (int f = 1; f <= kFrames; ++f) {
        if (SpriteFrame* frame = frames->spriteFrameByName(framePath(f))) cached->addObject(frame);
    }
    // A machine without its frames keeps its still picture.
    if (cached->count() == 0) return;
    // The length follows the frames found: 12 take 0.84 s, 10 would take 0.7 s, so the beat keeps
    // its pace.
    Animation* wings = Tools::buildAnimationWithSpriteFrames(cached, kFrameTime * static_cast<float>(cached->count()));
    if (!wings) return;
    if (Animate* animate = Animate::create(wings)) sprite->runAction(RepeatForever::create(animate));
}

float Dragon::getMotionTime(const Vec2& from, const Vec2& to, float pace) {
    // Guards the division. On a screen 960 wide with a picture 300 wide, a level crossing from x =
    // 1110 to -150 is 1260 points at 320 a second, about 3.9 s.
    if (pace <= 0.f) return 0.f;
    return from.distance(to) / pace;
}

void Dragon::startDragonMovement(int way) {
    direction = way;
    setScaleX(facing(way));
    goal = way != DRAGON_HEADING_LEFT ? rightSpot : leftSpot;
    goal.y = 0.5f * winSize.height +
             static_cast<float>(RandomSource::nextModulo(static_cast<uint32_t>(winSize.height / 3.f)));
    stopActionByTag(kFlightActionTag);
    // The duration is fixed here, so a later change of speed counts only from the next flight.
    Action* flight = Sequence::create(MoveTo::create(getMotionTime(getPosition(), goal, speed), goal),
                                      TZFuncHelper::create([this] { onDragonMotionComplete(); }), nullptr);
    flight->setTag(kFlightActionTag);
    runAction(flight);
}

void Dragon::onDragonMotionComplete() {
    speed = baseSpeed;
    startDragonMovement(direction != DRAGON_HEADING_LEFT ? DRAGON_HEADING_LEFT : DRAGON_HEADING_RIGHT);
}

void Dragon::flySound(float) {
    playOpenMachineEffect("dragon-wing.mp3");
}

void Dragon::onHit(const Vec2& point) {
    stopActionByTag(kFlightActionTag);
    if (fireEffect) {
        fireEffect->setPosition(convertToNodeSpace(point));
        fireEffect->resetSystem();
    }
    playOpenMachineEffect("fireball.mp3");
    // The factor compounds: two hits in one crossing make 1.44 times the base speed, unless a
    // reset comes between them.
    speed *= kHitSpeedUp;
    startDragonMovement(direction);
    if (RandomSource::oneChanceIn(kTurnChance)) {
        speed = baseSpeed;
        const float across = winSize.width > 0.f ? getPositionX() / winSize.width : 0.f;
        if (across > 0.35f && across < 0.65f)
            startDragonMovement(direction != DRAGON_HEADING_LEFT ? DRAGON_HEADING_LEFT : DRAGON_HEADING_RIGHT);
    }
    // The swell ends facing the way the dragon now flies.
    const float sx = facing(direction);
    // The x scale keeps its sign throughout: heading right it goes to -1.3 and back to -1. Without
    // sx the picture would flip over during the swell.
    runAction(Sequence::create(ScaleTo::create(kSwellTime, kSwellScale * sx, kSwellScale),
                               ScaleTo::create(kSwellTime, sx, 1.f), nullptr));
}

Size Dragon::getDragonSize() const {
    return sprite ? sprite->getContentSize() : Size::ZERO;
}

void Dragon::setDragonPositionAndDirection(const Vec2& point, int way) {
    setPosition(point);
    setScaleX(facing(way));
    direction = way;
}

// Only the picture fades; the node's flight goes on underneath.
void Dragon::runFadeOutAnimation(float seconds) {
    if (sprite) sprite->runAction(EaseInOut::create(FadeOut::create(seconds), kEaseRate));
}
