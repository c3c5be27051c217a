/*
 * Runs a physics game in which bills, fans and clocks tumble through a Box2D world and count once
 * they come near a well at the bottom of the screen. init builds the pictures, the world and the
 * objects, and starts update and switchWell at once, while touches and the countdown wait for
 * startGame. An update steps the world, then moveObjects syncs sprites, applies the blowers and
 * collects or removes objects. The GrabObject record ties a body to its sprite, so destroyBody
 * takes both away together. When timeCount runs out, onTimeEnds stops play and passes the score to
 * onClose.
 */
#include "bonus/action/MoneyGrabbersLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "base/WallClock.h"
#include "bonus/action/MoneyGrabbersIntroLayer.h"
#include "bonus/common/BonusArt.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "labels/LabelTTF.h"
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

constexpr const char* kFolder = "Others/MoneyGrabbers/";
constexpr const char* kBigFanFrames = "Others/MoneyGrabbers/moneygrabbers_big-fan";
// Frames are numbered from 1. The numbers in kSpinUpFrames and kLoopFrames must stay within this
// count, because preloadAnimations caches no others.
constexpr int kBigFanFrameCount = 4;
constexpr const char* kClockSound = "Sound/MoneyGrabbers/moneygrabbers_clock_pickup.mp3";
constexpr const char* kDollarSound = "Sound/MoneyGrabbers/moneygrabbers_dollar_pickup.mp3";
constexpr const char* kFanSound = "Sound/MoneyGrabbers/moneygrabbers_fan_sound.mp3";
constexpr const char* kLabelFont = "Arial";
constexpr float kLabelSize = 40.f;
constexpr float kFrameTime = 0.1f;
constexpr float kEaseRate = 2.f;
// The big fan's frames of its start and stop, and of its loop.
constexpr int kSpinUpFrames[] = {1, 2, 1, 2, 1, 2, 1, 2};
constexpr int kLoopFrames[] = {3, 4};

std::string picture(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

Sprite* sprite(const std::string& name) {
    return BonusArt::spriteOrEmpty(picture(name), "MoneyGrabbersLayer::sprite", name);
}

// The buffer holds 23 characters and the closing zero; longer text is cut. The longest pattern
// used here gives moneygrabbers_50dollar, 22 characters, so a three-digit bill would still fit and
// a four-digit one would lose its last letter.
std::string format(const char* pattern, int value) {
    char text[24];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// One name serves twice: as the key in the sprite frame cache and, through imageNameForName, as
// the picture to load. For index 3 it ends in big-fan-3.
std::string frameName(int index) {
    char name[96];
    std::snprintf(name, sizeof name, "%s-%i", kBigFanFrames, index);
    return name;
}

// A draw below a bound taken from a window size: at least 1, so a window of no size draws 0.
uint32_t drawBelow(float size) {
    return RandomSource::nextModulo(static_cast<uint32_t>(std::max(1, static_cast<int>(size))));
}

// The unit vector along v; none for a vector of no length.
Vec2 normalised(const Vec2& v) {
    const float length = v.length();
    return length > 0.f ? v / length : Vec2();
}

// Frames that preloadAnimations could not load are skipped, so a missing picture shortens the
// animation instead of stopping it. The eight spin-up frames at 0.1 s last 0.8 s before easing.
Animation* fanAnimation(const int* frames, size_t count) {
    std::vector<SpriteFrame*> list;
    for (size_t i = 0; i < count; ++i) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(frameName(frames[i]))) {
            list.push_back(frame);
        }
    }
    return Animation::createWithSpriteFrames(list, kFrameTime);
}

}  // namespace

std::vector<std::string> MoneyGrabbersLayer::pictures() {
    std::vector<std::string> names = MoneyGrabbersIntroLayer::pictures();
    for (const char* name : {"moneygrabbers_bg", "moneygrabbers_score", "moneygrabbers_time", "moneygrabbers_arrow",
                             "moneygrabbers_fan-money", "moneygrabbers_small-fan", "moneygrabbers_fan-parachute",
                             "moneygrabbers_clock", "moneygrabbers_clock-parachute", "moneygrabbers_big-fan"})
        names.push_back(picture(name));
    // Bill pictures are named from the spawn table, so a new bill value there is decoded ahead
    // without another edit here.
    for (const SpawnKind& kind : spawnTable()) {
        if (kind.type == kBill) names.push_back(picture(format("moneygrabbers_%ddollar", kind.value)));
    }
    for (int i = 1; i <= kBigFanFrameCount; ++i) names.push_back(Tools::imageNameForName(frameName(i)));
    return names;
}

// Each row's first number is an exclusive upper bound, so a kind's share is the gap from the row
// before: 140 draws give a 1, 60 a 5, 5 a 20, 3 a 50, 5 a fan and 5 a clock. The rows must stay in
// rising order, since kindForDraw takes the first that fits.
const std::array<MoneyGrabbersLayer::SpawnKind, 6>& MoneyGrabbersLayer::spawnTable() {
    static const std::array<SpawnKind, 6> kKinds = {{
        {140, kBill, 1},
        {200, kBill, 5},
        {205, kBill, 20},
        {208, kBill, 50},
        {213, kFan, 0},
        {218, kClock, 0},
    }};
    return kKinds;
}

// A draw of 204 is the first below 205 and gives a 20; 205 itself passes on to the 50. A draw at
// or above the last bound falls back to the last row.
const MoneyGrabbersLayer::SpawnKind& MoneyGrabbersLayer::kindForDraw(int r) {
    for (const SpawnKind& kind : spawnTable()) {
        if (r < kind.below) return kind;
    }
    return spawnTable().back();
}

MoneyGrabbersLayer* MoneyGrabbersLayer::create() {
    auto* game = new (std::nothrow) MoneyGrabbersLayer();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

MoneyGrabbersLayer::~MoneyGrabbersLayer() {
    SoundHelper* sound = getSharedSoundHelper();
    sound->unloadEffect(kClockSound);
    sound->unloadEffect(kDollarSound);
    sound->unloadEffect(kFanSound);
    // The records go with the world (the helper owns them).
    m_physics.reset();
    // The floor belonged to the world just destroyed, so the pointer is dropped with it.
    floor = nullptr;
}

// Splits the time into whole seconds and a rounded rest. A rest just under a second can round up
// to 1000000 microseconds without raising the seconds; ccTouchBegan adds both differences, so its
// interval still comes out right.
void MoneyGrabbersLayer::readClock(long long& seconds, long long& microseconds) {
    const double now = WallClock::nowPrecise();
    const double whole = std::floor(now);
    seconds = static_cast<long long>(whole);
    microseconds = static_cast<long long>(std::llround((now - whole) * 1e6));
}

bool MoneyGrabbersLayer::init() {
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    winSize = Director::getInstance()->getWinSize();
    // Taps are timed from here, so the first one counts only once kMinTapInterval has passed since
    // the game was opened.
    readClock(lastTapSeconds, lastTapMicroseconds);
    score = 0;
    timeLeft = kStartTimeLeft;
    // Holds half seconds here but whole seconds afterwards. For a positive start value the two
    // differ, so the first tick always redraws the label.
    shownSeconds = kStartTimeLeft;
    fanTimer = 0.f;
    fanActive = false;
    rightBlowerOn = false;
    leftBlowerOn = false;
    collectRadius = kCollectRadius;
    fanForce = kFanForce;
    m_bPlaying = false;
    setTouchEnabled(false);

    SoundHelper* sound = getSharedSoundHelper();
    sound->preloadEffect(kClockSound);
    sound->preloadEffect(kDollarSound);
    sound->preloadEffect(kFanSound);
    labelScale = Tools::isHighRes() ? 1.f : 0.5f;
    // Held while it lives: the bills, fans and clocks drop in as it plays.
    m_picturesAhead.decode(pictures());

    // The order matters: spawnObject needs the world that createWorld makes, and moveObjects reads
    // wellPosition, which CreateWell sets, from the first update on.
    initImages();
    preloadAnimations();
    createWorld();
    createDollars();
    CreateWell();
    CreateFan();
    addIntroLayer();
    scheduleUpdate();
    schedule(schedule_selector(MoneyGrabbersLayer::switchWell), kSwitchInterval);
    return true;
}

void MoneyGrabbersLayer::initImages() {
    const float W = winSize.width;
    const float H = winSize.height;
    Sprite* background = sprite("moneygrabbers_bg");
    background->setPosition(Vec2(W * 0.5f, H * 0.5f));
    addChild(background, 0);

    Sprite* scorePanel = sprite("moneygrabbers_score");
    const Size scoreSize = scorePanel->getContentSize();
    scorePanel->setPosition(Vec2(scoreSize.width * 0.5f, H - scoreSize.height * 0.5f));
    addChild(scorePanel, 5);
    scoreLabel = LabelTTF::create(format("%d", score), kLabelFont, kLabelSize);
    if (scoreLabel) {
        scoreLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
        scoreLabel->setPosition(scorePanel->getPosition() + Vec2(scoreSize.width / 5, 0.f));
        addChild(scoreLabel, 5);
    }

    Sprite* timePanel = sprite("moneygrabbers_time");
    const Size timeSize = timePanel->getContentSize();
    timePanel->setPosition(Vec2(W - timeSize.width * 0.5f, H - timeSize.height * 0.5f));
    addChild(timePanel, 5);
    timeLabel = LabelTTF::create(format("00:%d", timeLeft / 2), kLabelFont, kLabelSize);
    if (timeLabel) {
        timeLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
        timeLabel->setPosition(timePanel->getPosition() + Vec2(timeSize.width / 5, 0.f));
        addChild(timeLabel, 5);
    }

    Sprite* arrow = sprite("moneygrabbers_arrow");
    arrow->setPosition(Vec2(W * 0.5f, H * 0.15f));
    addChild(arrow, 5);
    const float rise = arrow->getContentSize().height * 0.5f;
    // Up by half the arrow's height in a second and down by the same in the next, so it comes back
    // to where it began and does not drift.
    arrow->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.f, Vec2(0.f, rise)), MoveBy::create(1.f, Vec2(0.f, -rise)), nullptr)));
}

// Registers the fan's pictures under the names fanAnimation looks up; it must run before the first
// fan is caught. A picture that fails to load is logged and left out.
void MoneyGrabbersLayer::preloadAnimations() {
    for (int i = 1; i <= kBigFanFrameCount; ++i) {
        const std::string name = frameName(i);
        Texture2D* texture = TextureCache::getInstance()->addImage(Tools::imageNameForName(name));
        if (!texture) {
            SmartLogger::log("MoneyGrabbersLayer::preloadAnimations - missing frame %s", name.c_str());
            continue;
        }
        const Size size = texture->getContentSize();
        if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height))) {
            SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        }
    }
}

void MoneyGrabbersLayer::createWorld() {
    m_physics = std::make_unique<BonusPhysics>(b2Vec2(0.f, -9.8f));
    m_physics->getWorld()->SetContinuousPhysics(true);

    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = BonusPhysics::toMetres(Vec2(winSize.width * 0.5f, 0.f));
    // The floor gets no user data. moveObjects and ccTouchBegan rely on that to pass it over, and
    // getObjectCount subtracts it.
    floor = m_physics->createBody(def);
    b2PolygonShape shape;
    // The width is the window's width read as metres: the floor reaches far past both edges.
    shape.SetAsBox(winSize.width, winSize.height * 0.01f / BonusPhysics::kPointsPerMetre);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 0.f;
    fixture.friction = 0.2f;
    // Box2D takes the larger restitution of two touching fixtures, so objects bounce at 0.8
    // although their own is 0. Friction is the geometric mean, the root of 0.2 * 0.9, about 0.42.
    fixture.restitution = 0.8f;
    fixture.filter.categoryBits = kFloorCategory;
    fixture.filter.maskBits = kObjectCategory;
    floor->CreateFixture(&fixture);
}

void MoneyGrabbersLayer::createDollars() {
    for (int i = 0; i < kObjectCount; ++i) createDollar();
}

// In a window 1000 wide a draw of 0 gives x = 750 and a draw of 999 gives 250. An object takes its
// draws in a fixed order: x, y, kind, the two parts of its direction, spin. Reordering them
// changes what a given run of random numbers produces.
void MoneyGrabbersLayer::createDollar() {
    const float W = winSize.width;
    const float H = winSize.height;
    // Within the middle half of the screen both ways.
    const int x = static_cast<int>(W * 0.75f - static_cast<float>(drawBelow(W)) * 0.5f);
    const int y = static_cast<int>(H * 0.75f - static_cast<float>(drawBelow(H)) * 0.5f);
    spawnObject(Vec2(static_cast<float>(x), static_cast<float>(y)));
}

const MoneyGrabbersLayer::SpawnKind& MoneyGrabbersLayer::makeRandomObject() {
    return kindForDraw(static_cast<int>(RandomSource::nextModulo(kSpawnRange)));
}

// The small fan and the parachute are children, so they turn, move and vanish with the main
// sprite. They do not add to its content size, so the body made from that size covers the main
// picture alone. The parachute's bottom middle sits on the top edge.
Sprite* MoneyGrabbersLayer::createFanSprite() {
    Sprite* fan = sprite("moneygrabbers_fan-money");
    const Size size = fan->getContentSize();
    Sprite* small = sprite("moneygrabbers_small-fan");
    small->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    fan->addChild(small);
    Sprite* parachute = sprite("moneygrabbers_fan-parachute");
    parachute->setAnchorPoint(Vec2(0.5f, 0.f));
    parachute->setPosition(Vec2(size.width * 0.5f, size.height));
    fan->addChild(parachute);
    return fan;
}

Sprite* MoneyGrabbersLayer::createClockSprite() {
    Sprite* clock = sprite("moneygrabbers_clock");
    const Size size = clock->getContentSize();
    Sprite* parachute = sprite("moneygrabbers_clock-parachute");
    parachute->setAnchorPoint(Vec2(0.5f, 0.f));
    parachute->setPosition(Vec2(size.width * 0.5f, size.height));
    clock->addChild(parachute);
    return clock;
}

// Makes one random object as a sprite and a body that share a centre. The record attached to the
// body is what later code finds the sprite, kind and value by; fans and clocks have the value 0.
b2Body* MoneyGrabbersLayer::spawnObject(const Vec2& point) {
    const SpawnKind& kind = makeRandomObject();
    Sprite* picture = nullptr;
    int tag = kBillTag;
    if (kind.type == kFan) {
        picture = createFanSprite();
        tag = kFanTag;
    } else if (kind.type == kClock) {
        picture = createClockSprite();
        tag = kClockTag;
    } else {
        picture = sprite(format("moneygrabbers_%ddollar", kind.value));
    }
    if (Texture2D* texture = picture->getTexture()) texture->setAntiAliasTexParameters();
    picture->setTag(tag);
    picture->setPosition(point);
    addChild(picture, 0);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = BonusPhysics::toMetres(point);
    def.angularDamping = 0.1f;
    b2Body* body = m_physics->createBody(def);
    m_physics->attachUserData(body, GrabObject{kind.type, 0, picture, kind.value});

    const Size size = picture->getContentSize();
    b2PolygonShape shape;
    // Box2D refuses a box without area: a picture of no size still gets a body of a point.
    shape.SetAsBox(std::max(size.width * 0.5f, 0.5f) / BonusPhysics::kPointsPerMetre,
                   std::max(size.height * 0.5f, 0.5f) / BonusPhysics::kPointsPerMetre);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.f;
    fixture.friction = 0.9f;
    fixture.restitution = 0.f;
    fixture.filter.categoryBits = kObjectCategory;
    // Objects collide with the floor alone. They pass through one another, so a crowd never blocks
    // the way to the well.
    fixture.filter.maskBits = kFloorCategory;
    body->CreateFixture(&fixture);

    // Each part lies between -0.4999 and 0.5. After normalising only the direction is left, and
    // the speed is 5 metres a second whatever was drawn. Two draws of 5000 give a zero vector,
    // which Normalize leaves alone, so that object starts at rest.
    const float vx = 0.5f - static_cast<float>(RandomSource::nextModulo(10000)) / 10000.f;
    const float vy = 0.5f - static_cast<float>(RandomSource::nextModulo(10000)) / 10000.f;
    b2Vec2 velocity(vx, vy);
    velocity.Normalize();
    body->SetLinearVelocity(5.f * velocity);
    // Between 0 and 9.9 radians a second, always the same way round.
    body->SetAngularVelocity(static_cast<float>(RandomSource::nextModulo(100)) / 10.f);
    return body;
}

void MoneyGrabbersLayer::CreateWell() {
    // Set before the emitter is looked up, so pushing and collecting work even when the particle
    // effect is missing.
    wellPosition = Vec2(winSize.width * 0.5f, winSize.height * 0.04f);
    well = Tools::emitterForName("GravityWell");
    if (!well) {
        SmartLogger::log("MoneyGrabbersLayer::CreateWell - no GravityWell emitter");
        return;
    }
    well->setStartRadius(well->getStartRadius() * 2.f);
    well->setPosition(wellPosition);
    addChild(well, 1);
}

void MoneyGrabbersLayer::CreateFan() {
    bigFan = sprite("moneygrabbers_big-fan");
    // Hung by its top edge, so moveObjects, which measures from this position, blows from the top
    // of the picture. It stays hidden until a fan is caught.
    bigFan->setAnchorPoint(Vec2(0.5f, 1.f));
    bigFan->setPosition(Vec2(winSize.width * 0.5f, winSize.height * 0.95f));
    bigFan->setVisible(false);
    addChild(bigFan, 2);
}

void MoneyGrabbersLayer::addIntroLayer() {
    if (MoneyGrabbersIntroLayer* intro = MoneyGrabbersIntroLayer::create()) addChild(intro, 0);
}

// Only starts play; the popup itself is not touched here.
void MoneyGrabbersLayer::removeIntro() {
    startGame();
}

void MoneyGrabbersLayer::startGame() {
    // A second press (one queued with the first) starts nothing twice.
    if (m_bPlaying || isClosed()) return;
    m_bPlaying = true;
    setTouchEnabled(true);
    getSharedSoundHelper()->playMoneyGrabbersBkSound();
    schedule(schedule_selector(MoneyGrabbersLayer::timeCount), kClockInterval);
}

// A blower never runs for two intervals in a row. Only a resting one takes a random number, so a
// call draws none, one or two.
void MoneyGrabbersLayer::switchWell(float) {
    // Right, then left: one that blows stops; one that rests starts at even odds.
    if (rightBlowerOn) {
        rightBlowerOn = false;
    } else {
        rightBlowerOn = RandomSource::nextModulo(100) < 50;
    }
    if (leftBlowerOn) {
        leftBlowerOn = false;
    } else {
        leftBlowerOn = RandomSource::nextModulo(100) < 50;
    }
}

// The end is judged by the value before the decrement. From 1 the clock goes to 0 and play goes
// on; the next tick sees 0 and ends it. Starting from n therefore takes n + 1 ticks if no clock is
// caught.
void MoneyGrabbersLayer::timeCount(float) {
    const int before = timeLeft;
    timeLeft -= 1;
    if (before <= 0) {
        unschedule(schedule_selector(MoneyGrabbersLayer::timeCount));
        // Decided on the tick after the last, so a clock caught in the last half second still counts.
        scheduleOnce(schedule_selector(MoneyGrabbersLayer::onTimeEnds), 0.f);
    }
    updateTimeLabel();
}

// Two ticks make a second, so every other call usually changes nothing and returns early. At 20
// the text is 00:10; at 19 the division gives 9 and the padded pattern shows 00:09. The final -1
// divides to 0, so no minus sign appears.
void MoneyGrabbersLayer::updateTimeLabel() {
    const int seconds = timeLeft / 2;
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    if (timeLabel) timeLabel->setString(format(timeLeft < 20 ? "00:0%d" : "00:%d", seconds));
}

void MoneyGrabbersLayer::addToScore(int points) {
    score += points;
    if (scoreLabel) scoreLabel->setString(format("%d", score));
}

void MoneyGrabbersLayer::onTimeEnds(float) {
    getSharedSoundHelper()->stopMoneyGrabbersBkSound();
    unschedule(schedule_selector(MoneyGrabbersLayer::onTimeEnds));
    // From here on no body moves and nothing more can be collected, so the score raised to the
    // minimum below is the one handed over.
    unscheduleUpdate();
    setTouchEnabled(false);
    m_bPlaying = false;
    score = std::max(score, kMinScore);
    // The responder removes (and may free) the game while it takes the score.
    RefPtr<MoneyGrabbersLayer> keep(this);
    onClose(static_cast<double>(score));
}

int MoneyGrabbersLayer::getObjectCount() const {
    if (!m_physics) return 0;
    return m_physics->getBodyCount() - (floor ? 1 : 0);
}

// The world advances by the fixed kStep on each frame, whatever dt is, so the pace of the objects
// follows the frame rate. Only the fan's timer uses the real dt.
void MoneyGrabbersLayer::update(float dt) {
    if (!m_physics) return;
    m_physics->step(kStep, 8, 1);
    moveObjects(dt);
}

void MoneyGrabbersLayer::moveObjects(float dt) {
    const Vec2 W = wellPosition;
    // Counted down once a frame, outside the loop over the bodies; inside it the fan would run out
    // faster the more objects there were.
    if (fanActive) fanTimer -= dt;
    const Vec2 fanAt = bigFan ? bigFan->getPosition() : Vec2(winSize.width * 0.5f, winSize.height * 0.95f);
    const Vec2 middle(winSize.width * 0.5f, winSize.height * 0.4f);
    const float boundary = winSize.width * 0.4f;
    // Reaches 40 percent above the window, so objects thrown over the top edge can fall back in.
    // There is no such margin at the sides or below.
    const Rect area(0.f, 0.f, winSize.width, winSize.height * 1.4f);

    m_physics->forEachBody([&](b2Body* body) {
        auto* object = BonusPhysics::userDataOf<GrabObject>(body);
        if (!object) return;
        Sprite* picture = object->sprite;
        BonusPhysics::syncNode(picture, body);
        const Vec2 at = BonusPhysics::toPoints(body->GetPosition());

        // The soft boundary: an object far from the middle and moving outwards is turned back, its inward
        // speed 0.8 of the outward one.
        const float distance = at.distance(middle);
        const b2Vec2 v = body->GetLinearVelocity();
        // The velocity is added only to see whether the distance grows. An object already on its
        // way back fails this test and is not turned round again.
        if (distance > boundary && (at + Vec2(v.x, v.y)).distance(middle) > distance) {
            const Vec2 n = normalised(middle - at);
            const float along = v.x * n.x + v.y * n.y;
            // n points inwards, so along is negative for an outward move. With along = -5 the
            // inward part becomes -5 + 9 = 4, which is 0.8 of 5; the sideways part is kept.
            body->SetLinearVelocity(b2Vec2(v.x - n.x * along * 1.8f, v.y - n.y * along * 1.8f));
        }

        applyForceFromWell(W, body, kWellPush);
        if (leftBlowerOn) applyForceFromWell(Vec2(W.x - winSize.width * 0.4f, W.y), body, kSideBlowerPush);
        if (rightBlowerOn) applyForceFromWell(Vec2(W.x + winSize.width * 0.4f, W.y), body, kSideBlowerPush);

        if (object->state != kCollected && at.distance(W) < static_cast<float>(collectRadius)) {
            // Marked at once, and the same mark has the body destroyed at the end of this pass, so
            // an object pays only once.
            object->state = kCollected;
            // A collected object is replaced straight away. One that leaves the area is removed
            // without a replacement.
            createDollar();
            animateDollarSucktion(picture, object->value);
            addToScore(object->value);
            if (object->type == kFan) {
                if (!fanActive) {
                    getSharedSoundHelper()->playEffect(kFanSound);
                    startFanAnimation();
                }
                fanActive = true;
                // A second fan caught while one blows refills the time instead of adding to it,
                // and the running animation is not restarted.
                fanTimer = kFanTime;
                if (bigFan) bigFan->setVisible(true);
            } else if (object->type == kClock) {
                timeLeft += kClockBonus;
                getSharedSoundHelper()->playEffect(kClockSound);
            }
        }

        // The fan stops once its time is out; until then it blows every body down.
        if (fanTimer <= 0.f) {
            // The first body visited after the time runs out switches the fan off; the flag keeps
            // the others in the loop from starting the spin-down again.
            if (fanActive) {
                stopFanAnimation();
                fanActive = false;
            }
        } else if (body->GetType() == b2_dynamicBody) {
            // At least a point away: a body right at the fan would otherwise take an endless push.
            const float t = std::max(at.distance(fanAt), 1.f);
            // The push weakens with distance: at 200 points it is half of fanForce, at 50 points
            // twice.
            body->ApplyForce(b2Vec2(0.f, -100.f * (fanForce / t)), body->GetPosition(), true);
        }

        const Size size = picture ? picture->getContentSize() : Size();
        const Rect box(at.x - size.width * 0.5f, at.y - size.height * 0.5f, size.width, size.height);
        // Left to the end because the steps above still use the body, its record and its sprite.
        if (object->state == kCollected || !box.intersectsRect(area)) destroyBody(body);
    });
}

// Pushes a body away from the given point when strength is positive. In a window 1000 wide the
// reach is 450; at 225 points the push is 225 * 0.5 = 112.5 times strength, and at 45 or 405
// points it is 40.5 times strength.
void MoneyGrabbersLayer::applyForceFromWell(const Vec2& from, b2Body* body, float strength) {
    if (!body || body->GetType() != b2_dynamicBody) return;
    const Vec2 p = BonusPhysics::toPoints(body->GetPosition());
    const float d = p.distance(from);
    const float reach = winSize.width * 0.45f;
    if (!(d < reach)) return;
    // Unnormalised: nothing at the blower and at its reach, strongest half way.
    const Vec2 force = (p - from) * (strength - (d / reach) * strength);
    body->ApplyForce(b2Vec2(force.x, force.y), body->GetPosition(), true);
}

bool MoneyGrabbersLayer::ccTouchBegan(Touch* touch, Event*) {
    long long seconds = 0;
    long long microseconds = 0;
    readClock(seconds, microseconds);
    const double milliseconds = static_cast<double>(microseconds - lastTapMicroseconds) / 1000.0 +
                                static_cast<double>(seconds - lastTapSeconds) * 1000.0;
    // Rounded to whole milliseconds. From 10 s 900000 to 11 s 100000 the parts are -800 and 1000
    // ms, giving 0.2 s. A tap that comes too soon leaves the stored time alone, so the wait runs
    // from the last accepted tap.
    const double interval = std::floor(milliseconds + 0.5) / 1000.0;
    if (interval < kMinTapInterval) return false;
    lastTapSeconds = seconds;
    lastTapMicroseconds = microseconds;

    const Vec2 p = touch->getLocation();
    const b2Vec2 target = BonusPhysics::toMetres(p);
    const Vec2 W = wellPosition;
    bool hit = false;
    m_physics->forEachBody([&](b2Body* body) {
        // Once one object is hit the rest are passed over, so a tap on a pile sends only the first
        // body visited.
        if (hit || !BonusPhysics::userDataOf<GrabObject>(body)) return;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            if (!fixture->TestPoint(target)) continue;
            hit = true;
            // From now on it passes through the floor: one that misses the well falls out of the game.
            fixture->SetSensor(true);
            if (body->GetType() != b2_staticBody) {
                const Vec2 towards = normalised(W - p);
                // The old velocity is replaced, not added to, so the object heads for the well at
                // kTapSpeed however it was moving. Gravity and the blowers can still bend its
                // path.
                body->SetLinearVelocity(kTapSpeed * b2Vec2(towards.x, towards.y));
            }
            return;
        }
    });
    return true;
}

void MoneyGrabbersLayer::startFanAnimation() {
    if (!bigFan) return;
    // A fan caught during the spin-down must cancel that sequence, or its closing hideFan would
    // hide the fan while it blows.
    bigFan->stopAllActions();
    Animation* spinUp = fanAnimation(kSpinUpFrames, sizeof kSpinUpFrames / sizeof kSpinUpFrames[0]);
    if (!spinUp) return;
    bigFan->runAction(Sequence::create(EaseIn::create(Animate::create(spinUp), kEaseRate),
                                       TZFuncHelper::create([this] { goIntoRepatAnimation(); }), nullptr));
}

// Runs when the spin-up ends and repeats until stopFanAnimation clears the fan's actions.
void MoneyGrabbersLayer::goIntoRepatAnimation() {
    if (!bigFan) return;
    Animation* loop = fanAnimation(kLoopFrames, sizeof kLoopFrames / sizeof kLoopFrames[0]);
    if (loop) bigFan->runAction(RepeatForever::create(Animate::create(loop)));
}

// Plays the spin-up frames again, but eased out, so they begin fast and slow down. The fan is
// hidden only when they finish, or at once if there is no animation.
void MoneyGrabbersLayer::stopFanAnimation() {
    if (!bigFan) return;
    bigFan->stopAllActions();
    Animation* spinDown = fanAnimation(kSpinUpFrames, sizeof kSpinUpFrames / sizeof kSpinUpFrames[0]);
    if (!spinDown) {
        hideFan();
        return;
    }
    bigFan->runAction(Sequence::create(EaseOut::create(Animate::create(spinDown), kEaseRate),
                                       TZFuncHelper::create([this] { hideFan(); }), nullptr));
}

void MoneyGrabbersLayer::hideFan() {
    if (bigFan) bigFan->setVisible(false);
}

// Fans and clocks are worth 0, so they get no dollar sound and no label, but they shrink into the
// well as the bills do.
void MoneyGrabbersLayer::animateDollarSucktion(Sprite* source, int value) {
    if (value > 0) {
        getSharedSoundHelper()->playEffect(kDollarSound);
        showFlyingLabel(format("+%d", value), wellPosition, 0.f);
    }
    if (!source) return;
    // The collected sprite is removed in the same pass of moveObjects, so a copy has to carry the
    // one-second animation. It is made from the main texture alone: a fan or clock goes in without
    // its parachute.
    Sprite* copy = source->getTexture() ? Sprite::createWithTexture(source->getTexture()) : Sprite::create();
    if (!copy) return;
    copy->setPosition(source->getPosition());
    copy->setRotation(source->getRotation());
    addChild(copy, 0);
    copy->runAction(
        Sequence::create(Spawn::create(ScaleTo::create(1.f, 0.f), MoveTo::create(1.f, wellPosition), nullptr),
                         RemoveSelf::create(), nullptr));
}

void MoneyGrabbersLayer::showFlyingLabel(const std::string& text, const Vec2& point, float delay) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("win label plus digits only"));
    if (!label) return;
    // Kept hidden through the delay, so a label that has to wait does not stand still on the
    // screen before it rises.
    label->setVisible(false);
    label->setPosition(point);
    label->setScale(labelScale);
    addChild(label, 1);
    label->runAction(Sequence::create(DelayTime::create(delay),
                                      TZFuncHelper::create([this, label] { showNode(label); }),
                                      MoveBy::create(0.5f, Vec2(0.f, 100.f)), RemoveSelf::create(), nullptr));
}

void MoneyGrabbersLayer::destroyBody(b2Body* body) {
    if (!body) return;
    if (auto* object = BonusPhysics::userDataOf<GrabObject>(body)) {
        // The sprite goes first because the record that points to it is reached through the body.
        removeNode(object->sprite);
        object->sprite = nullptr;
    }
    m_physics->destroyBody(body);
}

void MoneyGrabbersLayer::removeNode(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void MoneyGrabbersLayer::showNode(Node* node) {
    if (node) node->setVisible(true);
}
