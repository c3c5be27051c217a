/*
 * Runs a ship-shooting game on a Box2D world. init builds the screen, the world and the cannon and
 * puts up the intro; onStart then opens touches and schedules the clock and the ship generator.
 * Each tick steps the world and walks its bodies, and the record attached to a body names its
 * sprite and state, which moveBall and moveShip act on. A hit ship burns, scores and later sinks;
 * a fire ball burns all ships still sailing. One close-up can suspend the schedules until reset
 * restores them. timeCount ends play and onTimeEnds hands the score to the base.
 */
#include "bonus/arcade/PiratesCannon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "bonus/arcade/PiratesCannonIntroLayer.h"
#include "bonus/common/BonusArt.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "labels/LabelTTF.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

using Data = PiratesCannonBodyData;

constexpr const char* kStage = PiratesCannon::kStage;
constexpr const char* kLoadSound = "bonus_load_cannons_pirateslegends.mp3";
constexpr const char* kMusic = "bonus_background_music_pirateslegends.mp3";
constexpr const char* kLaunchSound = "bonus_mortar_launch_pirateslegends.mp3";
constexpr const char* kFuseSound = "fuse_burn_pirateslegends.mp3";
constexpr const char* kBombSound = "bomb_explosion_pirateslegends.mp3";
constexpr const char* kZoomSound = "bonus_zoomed_speech_pirateslegends.mp3";
constexpr const char* kLifeBoatSound = "Sound/BonusBubbles/gem_bonus.mp3";
constexpr const char* kLabelFont = "Arial";
constexpr float kLabelSize = 40.f;
constexpr float kShrinkPerSecond = 0.45f;
// A body's circle takes 0.45 of its picture's width as radius, a little inside the half: a ball 48
// points wide gets 21.6.
constexpr float kRadiusShare = 0.45f;
// Box2D needs a circle of some size: a picture of no size still gets a body of a point.
constexpr float kLeastRadius = 0.5f;  // points
const Color4F kGreen(0.f, 1.f, 0.f, 1.f);

// The sizes a missing picture stands in with, those of the machine's own art.
const Size kBackgroundSize(1664.f, 640.f);
const Size kBoxSize(280.f, 90.f);
const Size kCannonSize(120.f, 150.f);
const Size kBallSize(48.f, 48.f);
const Size kShipSize(200.f, 160.f);
const Size kLifeBoatSize(110.f, 60.f);
const Size kLifeBoatBigSize(800.f, 440.f);

Sprite* picture(const char* name, const Size& standIn) {
    return BonusArt::existingSpriteOrStandIn(Tools::imageNameByStageWithStage(name, kStage), "PiratesCannon::picture",
                                             standIn);
}

// The pattern must hold exactly one %d, and the result is cut at 23 characters.
std::string format(const char* pattern, int value) {
    char text[24];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// May be null, so each use tests the helper first and the game also plays silently.
SoundHelper* sound() {
    return getSharedSoundHelper();
}

void antiAlias(Sprite* sprite) {
    if (Texture2D* texture = sprite ? sprite->getTexture() : nullptr) texture->setAntiAliasTexParameters();
}

// A missing emitter is logged and returned as null; the callers then skip the effect and carry on
// with the game's own logic.
ParticleSystemQuad* emitter(const char* name) {
    ParticleSystemQuad* made = Tools::emitterForName(name);
    if (!made) SmartLogger::log("PiratesCannon - no emitter %s", name);
    return made;
}

// A green flame of the fire ball's effects: angle variance 20, green from start to end.
ParticleSystemQuad* greenFire(const char* name, const Vec2& at, const Vec2& variance) {
    ParticleSystemQuad* fire = emitter(name);
    if (!fire) return nullptr;
    fire->setPosition(at);
    fire->setPosVar(variance);
    fire->setStartColor(kGreen);
    fire->setEndColor(kGreen);
    fire->setAngleVar(20.f);
    return fire;
}

// A draw of 0..bound-1 hundredths.
float drawHundredths(uint32_t bound) {
    // A bound of 628 gives 0 to 6.27, nearly a full turn in radians.
    return static_cast<float>(RandomSource::nextModulo(bound)) / 100.f;
}

b2Body* addCircleBody(BonusPhysics& physics, const b2BodyDef& def, float radiusPoints, bool sensor) {
    // A sensor circle reports contacts but is not pushed by them. Balls are made as sensors and
    // ships are not, so a ball passes through a ship without bouncing off.
    b2Body* body = physics.createBody(def);
    BonusPhysics::addCircle(body, std::max(radiusPoints, kLeastRadius), 1.f, 0.f, 0.f, sensor);
    return body;
}

}  // namespace

// ---- the ship kinds ------------------------------------------------------------------------------------------

const std::array<PiratesCannon::ShipKind, 4>& PiratesCannon::shipKinds() {
    // The rows must stay in falling order of their lowest draw, ending at 0, because kindForDraw
    // takes the first row that fits. The second number must stay the row's index plus one, since
    // createRandomShip turns it back into an index.
    static const std::array<ShipKind, 4> kKinds = {{
        {61, 1, "ship_1", 5, 4.8f},
        {31, 2, "ship_2", 10, 6.0f},
        {11, 3, "ship_3", 20, 7.2f},
        {0, 4, "nessie", 35, 10.8f},
    }};
    return kKinds;
}

const PiratesCannon::ShipKind& PiratesCannon::kindForDraw(int draw) {
    // A draw of 45 fails 61 and passes 31, so it gives ship_2. The last row accepts anything from
    // 0 up, and a negative draw ends there as well.
    for (const ShipKind& kind : shipKinds()) {
        if (draw >= kind.lowestDraw) return kind;
    }
    return shipKinds().back();
}

// ---- creation ----------------------------------------------------------------------------------------------

std::vector<std::string> PiratesCannon::pictures() {
    std::vector<std::string> names = PiratesCannonIntroLayer::pictures();
    for (const char* name : {"bonusbackground", "lblWinBackground", "lblTimeBackground", "cannon-ball", "cannon"})
        names.push_back(Tools::imageNameByStageWithStage(name, kStage));
    return names;
}

PiratesCannon* PiratesCannon::create() {
    auto* game = new (std::nothrow) PiratesCannon();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    // Also reached when the allocation failed, where deleting null does nothing. After a failed
    // init the destructor may meet a game without a world, and resetting the empty pointer is
    // fine.
    delete game;
    return nullptr;
}

PiratesCannon::~PiratesCannon() {
    // The records go with the world (the helper owns them); the listener outlives it.
    m_physics.reset();
    if (SoundHelper* helper = sound()) {
        // Pairs with the two preloads in init.
        helper->unloadStageEffect(kBombSound, kStage);
        helper->unloadStageEffect(kFuseSound, kStage);
    }
}

bool PiratesCannon::init() {
    if (!BonusGameLayer::init()) return false;
    m_bSharedPlay = false;
    // Touches stay off until onStart, so nothing can be shot while the intro is up.
    setTouchEnabled(false);
    setAccelerometerEnabled(false);
    winSize = Director::getInstance()->getWinSize();
    SmartLogger::log("Screen width %0.2f screen height %0.2f", winSize.width, winSize.height);
    // The ships sail in, the lifeboats row off and the spyglass looks out in play: decoded ahead.
    std::vector<std::string> later;
    for (const ShipKind& kind : shipKinds()) later.push_back(Tools::imageNameByStageWithStage(kind.image, kStage));
    for (const char* name : {"lifeboatpirates", "lifeboatpirates_big", "pirate_vision"})
        later.push_back(Tools::imageNameByStageWithStage(name, kStage));
    m_picturesAhead.decode(later);
    if (SoundHelper* helper = sound()) {
        helper->preloadStageEffect(kBombSound, kStage);
        helper->preloadStageEffect(kFuseSound, kStage);
    }
    // The order matters: the labels show the starting values, and startGame may begin play at once
    // when there is no intro, so the world and the cannon have to exist before it.
    initVariables();
    initImages();
    createWorld();
    createCannon();
    startGame();
    scheduleUpdate();
    return true;
}

void PiratesCannon::initVariables() {
    startScore = kStartScore;
    halfSecondsLeft = kStartHalfSeconds;
    // The shown values start equal to the texts initImages writes, so the labels are first
    // rewritten when a number really changes.
    shownSeconds = kStartHalfSeconds / 2;
    shownScore = kStartScore;
    score = kStartScore;
    fireBallLoaded = false;
    // Starts as if the last shot were already long enough ago, so the first shot need not wait.
    timeSinceShot = kShotInterval;
    zooming = false;
    zoomScale = kZoomScale;
    zoomShown = false;
    lifeBoatLaunched = false;
    running = false;
    started = false;
}

void PiratesCannon::onExit() {
    // A game taken away during the close-up takes its scope off the parent with it.
    scopeReset();
    BonusGameLayer::onExit();
}

void PiratesCannon::initImages() {
    const float W = winSize.width;
    const float H = winSize.height;
    background = picture("bonusbackground", kBackgroundSize);
    background->setPosition(Vec2(W * 0.5f, H * 0.5f));
    addChild(background, 0);

    scoreBox = picture("lblWinBackground", kBoxSize);
    const Size scoreSize = scoreBox->getContentSize();
    scoreBox->setPosition(Vec2(scoreSize.width * 0.5f, H - scoreSize.height * 0.5f));
    addChild(scoreBox, 5);
    timeBox = picture("lblTimeBackground", kBoxSize);
    const Size timeSize = timeBox->getContentSize();
    timeBox->setPosition(Vec2(W - timeSize.width * 0.5f, H - timeSize.height * 0.5f));
    addChild(timeBox, 5);

    const auto labelOn = [this](Sprite* box, const std::string& text) {
        LabelTTF* label = LabelTTF::create(text, kLabelFont, kLabelSize);
        // Returning the null label rather than nullptr keeps a single return type for the lambda,
        // which deduces it from its returns. The label functions test for this null later.
        if (!label) return label;
        const Size size = box->getContentSize();
        label->setAnchorPoint(Vec2(0.5f, 0.35f));
        // The label is a child of the layer, not of the box, so it is placed from the box's
        // position. For a box of 280 by 90 it sits 40 points right of the middle and 3 below.
        label->setPosition(box->getPosition() + Vec2(size.width / 7.f, -size.height / 30.f));
        addChild(label, 5);
        return label;
    };
    scoreLabel = labelOn(scoreBox, format("%d", startScore));
    timeLabel = labelOn(timeBox, format("00:%d", kStartHalfSeconds / 2));

    // A hidden sprite that holds the ball's texture. shootCannonBall makes each ball from it and
    // does not look the picture up again.
    cannonBallTemplate = picture("cannon-ball", kBallSize);
    cannonBallTemplate->setVisible(false);
    addChild(cannonBallTemplate);
}

void PiratesCannon::createWorld() {
    m_physics = std::make_unique<BonusPhysics>(b2Vec2(0.f, -10.f));
    b2World* world = m_physics->getWorld();
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    // The world keeps a plain pointer to a member of this game, so the world has to be gone before
    // that member is.
    m_physics->setContactListener(&contactListener);
    // tick runs from here on, before play starts; with no ships and no balls yet it steps an empty
    // world.
    schedule(schedule_selector(PiratesCannon::tick));
}

void PiratesCannon::createCannon() {
    cannon = picture("cannon", kCannonSize);
    cannon->setTag(kCannonTag);
    cannon->setPosition(Vec2(winSize.width * 0.5f, cannon->getContentSize().height / 3.f));
    // One above the balls, which use the window's height, so a ball appears from behind the
    // muzzle. Ships get lower orders and stay behind both.
    addChild(cannon, static_cast<int>(winSize.height + 1.f));
}

void PiratesCannon::startGame() {
    introLayer = PiratesCannonIntroLayer::create();
    if (introLayer) addChild(introLayer, 20);
    if (SoundHelper* helper = sound()) helper->playStageEffect(kLoadSound, kStage);
    // Without its popup there is no button to press: play starts at once.
    if (!introLayer) onStart(nullptr);
}

void PiratesCannon::removeIntro() {
    // The pointer is dropped so that it cannot outlive the popup, and play begins.
    introLayer = nullptr;
    onStart(nullptr);
}

void PiratesCannon::onStart(Ref*) {
    // Both the popup and a missing popup lead here, so a second call must not schedule the clock
    // and the generator again, and a closed game must not start.
    if (started || isClosed()) return;
    started = true;
    setTouchEnabled(true);
    schedule(schedule_selector(PiratesCannon::timeCount), kClockInterval);
    schedule(schedule_selector(PiratesCannon::shipGenerator), kSpawnInterval);
    running = true;
    if (SoundHelper* helper = sound()) helper->playBonusBackgroundMusic(kMusic, kStage, false);
}

// ---- the clock ---------------------------------------------------------------------------------------------

void PiratesCannon::timeCount(float) {
    // Compares the value before the subtraction, so a count of 1 goes to 0 and play goes on, and
    // the next call finds 0, leaves -1 and ends play. That -1 is what torchShip takes as the sign
    // that the clock is out.
    const int before = halfSecondsLeft--;
    if (before > 0) return;
    unschedule(schedule_selector(PiratesCannon::timeCount));
    unschedule(schedule_selector(PiratesCannon::shipGenerator));
    running = false;
    // Play is over: the score is owed from here, and what still scores until the close is owed as it comes.
    oweScore(static_cast<double>(score));
    // tick stays scheduled through this delay, so balls in the air can still hit and ships still
    // burn and score.
    scheduleOnce(schedule_selector(PiratesCannon::onTimeEnds), kEndDelay);
}

void PiratesCannon::onTimeEnds(float) {
    unschedule(schedule_selector(PiratesCannon::onTimeEnds));
    // Stops the world before the score is handed over, so nothing can change it during the close.
    unschedule(schedule_selector(PiratesCannon::tick));
    if (SoundHelper* helper = sound()) helper->stopBackgroundMusic();
    // The responder removes (and may free) the game while it takes the score.
    RefPtr<PiratesCannon> keep(this);
    onClose(static_cast<double>(score));
}

void PiratesCannon::updateTimeLabel() {
    // Two half-second counts share one shown second. 20 left gives "00:10", while 19 gives 9 and
    // needs the padded pattern for "00:09". The final -1 divides to 0, since integer division
    // rounds towards zero, so the label stays at "00:00".
    const int seconds = halfSecondsLeft / 2;
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    if (timeLabel) timeLabel->setString(format(halfSecondsLeft > 19 ? "00:%d" : "00:0%d", seconds));
}

void PiratesCannon::updateScoreLabel() {
    // Compared once a frame, so several hits in one tick rewrite the label a single time.
    if (score == shownScore) return;
    shownScore = score;
    if (scoreLabel) scoreLabel->setString(format("%d", score));
}

// ---- the frame -------------------------------------------------------------------------------------------------

void PiratesCannon::tick(float dt) {
    // Counts only while tick is scheduled, so the wait between shots stands still during the
    // close-up.
    timeSinceShot += dt;
    // Box2D reports contacts during the step, so a state changed by a contact is already dealt
    // with by the walk of the same frame.
    m_physics->step(dt, 1, 1);
    // The work on one body may destroy that body, add a lifeboat's body or start a second walk
    // through torchAllShips, so the walk has to stand all three.
    m_physics->forEachBody([&](b2Body* body) {
        Data* record = recordOf(body);
        if (!record) return;
        if (record->type == Data::kShip) {
            moveShip(body, *record);
        } else {
            moveBall(body, *record, dt);
        }
    });
    updateTimeLabel();
    updateScoreLabel();
}

void PiratesCannon::moveBall(b2Body* body, Data& ball, float dt) {
    // Depth grows with time alone and stands for the distance flown out to sea; past kSplashDepth
    // the ball can fall into the water.
    ball.depth += kDepthPerSecond * dt;
    Sprite* sprite = ball.sprite;
    // The sprite has not been moved yet this frame, so the tests below use the place where the
    // ball was last drawn. Without a sprite the body's own position serves.
    const Vec2 at = sprite ? sprite->getPosition() : BonusPhysics::toPoints(body->GetPosition());
    const float height = sprite ? sprite->getContentSize().height : 0.f;
    const bool deep = ball.depth > kSplashDepth;
    // A ball ends past either side, below the bottom, when deep and already falling, or once its
    // state is kSpent. Leaving by the top does not end it, because gravity brings it back.
    const bool finished = at.x < 0.f || at.x > winSize.width || at.y + height < 0.f ||
                          (deep && body->GetLinearVelocity().y < 0.f) || ball.state == Data::kSpent;
    if (finished) {
        ball.state = Data::kSpent;
        // The splash reads the sprite's position and the type is read from the record, so both
        // come before removeBody, after which neither may be used.
        if (deep) splashAt(sprite);
        const bool fire = ball.type == Data::kFireBall;
        removeBody(body, ball);
        // A fire ball sets the ships alight however it ends, by a hit, in the water or off the
        // screen.
        if (fire) torchAllShips();
        return;
    }
    if (!sprite) return;
    BonusPhysics::syncNode(sprite, body);
    // Shrinks the ball as it flies away. At 60 frames a second each frame divides the scale by
    // 1.0075, which leaves about 0.64 of it after a second, so a ball of 48 points looks about 31
    // wide. Only the picture shrinks here; the body's circle keeps its radius.
    sprite->setScale(sprite->getScale() / (1.f + kShrinkPerSecond * dt));
    antiAlias(sprite);
}

void PiratesCannon::moveShip(b2Body* body, Data& ship) {
    Sprite* sprite = ship.sprite;
    const float x = sprite ? sprite->getPositionX() : BonusPhysics::toPoints(body->GetPosition()).x;
    const Size size = sprite ? sprite->getContentSize() : Size();
    // A ship starts half its width outside the window, so the limit has to lie further out or it
    // would be removed on entry. At 200 points wide it starts 100 points outside and is dropped
    // after 400.
    if (x + 2.f * size.width < 0.f || x - 2.f * size.width > winSize.width || ship.state == Data::kSunk) {
        removeBody(body, ship);
        return;
    }
    if (ship.state == Data::kHit) {
        // The third kind launches a lifeboat, once in a game. This has to come before torchShip,
        // which stops the ship: the boat takes its speed from the ship's.
        if (ship.kind == 3 && !lifeBoatLaunched) {
            lifeBoatLaunched = true;
            createLifeBoat(body);
        }
        if (SoundHelper* helper = sound()) helper->playStageEffect(kFuseSound, kStage);
        // Moves the state from kHit to kBurning, so this branch runs once for a hit and the ship
        // then waits for drownShip.
        torchShip(body);
        return;
    }
    if (!sprite) return;
    const Vec2 at = BonusPhysics::toPoints(body->GetPosition());
    // The body's centre sits half a picture's height above the sprite's position, so the circle
    // lies around the top of the picture. Ship and lifeboat creation set up the same offset.
    sprite->setPosition(Vec2(at.x, at.y - size.height * 0.5f));
    // Box2D counts radians counter-clockwise and the sprite degrees clockwise, hence the minus.
    sprite->setRotation(-body->GetAngle() * BonusPhysics::kDegreesPerRadian);
}

void PiratesCannon::removeBody(b2Body* body, Data& record) {
    // Takes the sprite off the layer and then destroys the body, which ends the record too. The
    // caller's body pointer and record reference are dead afterwards.
    if (record.sprite) record.sprite->removeFromParentAndCleanup(true);
    record.sprite = nullptr;
    m_physics->destroyBody(body);
}

void PiratesCannon::splashAt(const Sprite* ball) {
    if (!ball) return;
    ParticleSystemQuad* splash = emitter("waterSplash");
    if (!splash) return;
    // Half the speed and half the life keep the splash small and short. It takes the ball's draw
    // order and removes itself when it finishes.
    splash->setSpeed(splash->getSpeed() * 0.5f);
    splash->setSpeedVar(splash->getSpeedVar() * 0.5f);
    splash->setLife(splash->getLife() * 0.5f);
    splash->setPosition(ball->getPosition());
    splash->setAutoRemoveOnFinish(true);
    addChild(splash, ball->getZOrder());
}

bool PiratesCannon::isInWorld(const b2Body* body) const {
    if (!m_physics || !body) return false;
    // Compares addresses and never reads through the pointer asked about, so it can be asked about
    // a body that has been destroyed.
    for (const b2Body* each = m_physics->getWorld()->GetBodyList(); each; each = each->GetNext()) {
        if (each == body) return true;
    }
    return false;
}

// ---- ships -------------------------------------------------------------------------------------------------------

void PiratesCannon::shipGenerator(float) {
    createRandomShip();
}

const PiratesCannon::ShipKind& PiratesCannon::generateBiasedChoice() {
    // Draws 0 to 99. By the table that means 39 in 100 for ship_1, 30 for ship_2, 20 for ship_3
    // and 11 for nessie, so the higher the points, the rarer the ship.
    return kindForDraw(static_cast<int>(RandomSource::nextModulo(100)));
}

void PiratesCannon::createRandomShip() {
    const ShipKind& kind = generateBiasedChoice();
    // At a window height of 640 this gives 256 to 285, so successive ships do not sail on exactly
    // one line.
    const float y = winSize.height / 2.5f + static_cast<float>(RandomSource::nextModulo(30));
    const bool fromLeft = RandomSource::nextModulo(2) == 1;
    const Vec2 start(fromLeft ? 0.f : winSize.width, y);
    createShipBodyWithPosition(start, Vec2(fromLeft ? 1.f : -1.f, 0.f), kind.kind - 1);
}

b2Body* PiratesCannon::createShipBodyWithPosition(const Vec2& position, const Vec2& direction, int type) {
    // The type is an index from 0, one less than the kind number in the table; anything outside is
    // logged and makes no ship.
    if (type < 0 || type >= static_cast<int>(shipKinds().size())) {
        SmartLogger::log("PiratesCannon::createShipBodyWithPosition - no ship kind %d", type);
        return nullptr;
    }
    const ShipKind& kind = shipKinds()[static_cast<size_t>(type)];
    const float facing = direction.x < 0.f ? -1.f : 1.f;
    Sprite* ship = picture(kind.image, kShipSize);
    ship->setTag(kShipTag);
    // A ship sailing left is mirrored by a negative x scale. Code that needs the plain size must
    // therefore use the y scale, as addShipBody does.
    ship->setScaleX(ship->getScaleX() * facing);
    const Size size = ship->getContentSize();
    // Moves the start back by half a width against the sailing direction, so the ship comes into
    // view from just outside the edge.
    const float x = position.x - size.width * 0.5f * facing;
    ship->setPosition(Vec2(x, position.y));

    // Ships are not compared with each other, only with the balls in the air.
    const Rect box = ship->boundingBox();
    bool blocked = false;
    m_physics->forEachBody([&](b2Body* body) {
        const Data* record = recordOf(body);
        if (blocked || !record || record->type == Data::kShip || !record->sprite) return;
        blocked = record->sprite->boundingBox().intersectsRect(box);
    });
    // A ball in the way means no ship this time, and the generator simply tries again at its next
    // turn. The sprite was never added to the layer, so there is nothing to take back.
    if (blocked) return nullptr;

    // The lower a ship sails, the higher its order, so nearer ships cover farther ones. At 640
    // high, y 256 and a picture 160 high give 464, still below the balls at 640.
    addChild(ship, static_cast<int>(winSize.height - position.y + size.height * 0.5f));
    b2Body* body = addShipBody(Vec2(x, position.y + size.height * 0.5f), b2Vec2(kind.speed * facing, 0.f), ship);
    m_physics->attachUserData(body, Data{Data::kShip, Data::kSailing, kind.kind, ship, kind.points, position.y});
    return body;
}

b2Body* PiratesCannon::addShipBody(const Vec2& at, const b2Vec2& velocity, Sprite* picture) {
    b2BodyDef def;
    // A kinematic body keeps the velocity it is given: neither gravity nor a contact changes it.
    // Two kinematic bodies also do not collide, so ships pass through each other.
    def.type = b2_kinematicBody;
    def.position = BonusPhysics::toMetres(at);
    def.angle = 0.f;
    def.linearVelocity = velocity;
    def.allowSleep = false;
    const float radius = picture->getContentSize().width * picture->getScaleY() * kRadiusShare;
    return addCircleBody(*m_physics, def, radius, false);
}

b2Body* PiratesCannon::createLifeBoat(b2Body* ship) {
    const Data* hit = recordOf(ship);
    // Without the ship's sprite there is no place to put the boat, so none is made.
    if (!hit || !hit->sprite) return nullptr;
    const float H = winSize.height;
    Sprite* boat = picture("lifeboatpirates", kLifeBoatSize);
    boat->setTag(kLifeBoatTag);
    const Size own = boat->getContentSize();
    if (ParticleSystemQuad* twinkle = emitter("cupcake-twinkle")) {
        twinkle->setPositionType(ParticleSystem::PositionType::GROUPED);
        twinkle->setPosition(Vec2(own.width * 0.5f, own.height * 0.5f));
        twinkle->setPosVar(Vec2(own.width / 3.f, own.height / 4.f));
        twinkle->setStartSpinVar(500.f);
        // The twinkle lives as long as the boat: it is the boat's child and leaves with it.
        twinkle->setAutoRemoveOnFinish(false);
        boat->addChild(twinkle, 1);
    }
    const Sprite* from = hit->sprite;
    boat->setScaleX(from->getScaleX());
    // Starts a third of the ship's height below the ship's position and faces the same way,
    // through the copied x scale.
    boat->setPosition(Vec2(from->getPositionX(), from->getPositionY() - from->getContentSize().height / 3.f));
    addChild(boat, static_cast<int>(H - boat->getPositionY() + own.height * 0.5f));

    const b2Vec2 shipVelocity = ship->GetLinearVelocity();
    b2Body* body = addShipBody(boat->getPosition(), b2Vec2(shipVelocity.x * kLifeBoatSpeedShare, 0.f), boat);
    // The record has the same type and state as a sailing ship, so the boat can be hit, or burnt
    // by a fire ball, for its own points.
    m_physics->attachUserData(
        body, Data{Data::kShip, Data::kSailing, kLifeBoatKind, boat, kLifeBoatPoints, boat->getPositionY()});
    const Vec2 at = BonusPhysics::toPoints(body->GetPosition());
    // The body was made at the sprite's position, so the sprite drops half its height to reach the
    // offset moveShip keeps. Without this it would jump on the next tick.
    boat->setPosition(Vec2(at.x, at.y - own.height * 0.5f));

    // The close-up belongs to play: once the clock is out nothing may start it again.
    const Vec2 centre(winSize.width * 0.5f, H * 0.5f);
    // Half the distance from a corner to the middle. On a window of 960 by 640 that distance is
    // 577, so the close-up is shown for a boat within about 288 points of the centre.
    const float nearness = centre.length() * 0.5f;
    if (running && !zoomShown && boat->getPosition().distance(centre) < nearness) {
        zoomShown = true;
        // Blocks aiming and firing during the close-up; reset turns it on again.
        running = false;
        boat->setOpacity(0);
        Sprite* big = picture("lifeboatpirates_big", kLifeBoatBigSize);
        big->setScale(0.25f);
        // setScale sets both axes, so the mirrored x has to be set after it.
        big->setScaleX(-0.25f);
        big->setPosition(Vec2(own.width * 0.5f, own.height * 0.5f));
        antiAlias(big);
        boat->addChild(big);
        zoomInOnPosition(boat->getPosition(), kZoomIn, kZoomHold, kZoomOut, kZoomScale, boat);
    }
    return body;
}

void PiratesCannon::torchShip(b2Body* body) {
    Data* ship = recordOf(body);
    if (!ship) return;
    score += ship->points;
    // After the clock (it stands below 0 then) the score is owed as it grows.
    if (halfSecondsLeft < 0) oweScore(static_cast<double>(score));
    Sprite* sprite = ship->sprite;
    if (ship->points >= 1 && sprite) showPoints(sprite->getPosition(), ship->points);
    if (ship->kind == kLifeBoatKind) {
        if (SoundHelper* helper = sound()) helper->playEffect(kLifeBoatSound);
    }
    // Neither moveShip's hit branch nor torchAllShips takes a burning ship, so its points are
    // counted once even if a fire ball ends meanwhile.
    ship->state = Data::kBurning;
    body->SetLinearVelocity(b2Vec2(0.f, 0.f));
    if (sprite) {
        const Size size = sprite->getContentSize();
        if (ParticleSystemQuad* fire = emitter("ship_fire_effect")) {
            fire->setPosition(Vec2(size.width * 0.5f, 0.f));
            fire->setPosVar(Vec2(size.width / 3.f, 0.f));
            sprite->addChild(fire, sprite->getZOrder());
        }
    }
    // The action runs on the layer and holds a bare body pointer, which is why drownShip checks
    // the world before it touches the body. It is independent of tick, so a ship can reach kSunk
    // during the close-up and is removed by the first tick after it.
    runAction(Sequence::create(DelayTime::create(kBurnTime), TZFuncHelper::create([this, body] { drownShip(body); }),
                               nullptr));
}

void PiratesCannon::showPoints(const Vec2& at, int points) {
    LabelBMFont* label =
        LabelBMFont::create(format("+%d", points), Tools::fontNameByStageWithStageWithNoCache("komika-win", kStage));
    if (!label) return;
    label->setColor(Color3B(255, 255, 0));
    label->setPosition(at);
    addChild(label, static_cast<int>(winSize.height));
    label->runAction(
        Sequence::create(Spawn::create(MoveBy::create(2.f, Vec2(0.f, 200.f)), FadeTo::create(2.f, 0), nullptr),
                         RemoveSelf::create(), nullptr));
}

void PiratesCannon::drownShip(b2Body* body) {
    // The ship may have gone with its world meanwhile: only a body still in it is touched.
    if (!isInWorld(body)) return;
    // Only marks the ship; the next tick removes it during its walk, so no body is destroyed from
    // inside an action.
    if (Data* ship = recordOf(body)) ship->state = Data::kSunk;
}

void PiratesCannon::torchAllShips() {
    if (SoundHelper* helper = sound()) {
        helper->playStageEffect(kBombSound, kStage);
        helper->playStageEffect(kFuseSound, kStage);
    }
    const float W = winSize.width;
    const float H = winSize.height;
    if (ParticleSystemQuad* blast = greenFire("wild_fire_effect", Vec2(W * 0.5f, H / 3.f), Vec2(W * 0.5f, 100.f))) {
        // The flames spread over the whole width at a third of the height, burn for half a second
        // and then remove themselves.
        blast->setDuration(0.5f);
        blast->setAutoRemoveOnFinish(true);
        blast->setPositionType(ParticleSystem::PositionType::GROUPED);
        addChild(blast);
    }
    // Usually runs inside the walk of tick, and changes only records, velocities and effects; it
    // destroys no body. Ships already hit are left to their own branch in moveShip, and burning
    // ones have scored.
    m_physics->forEachBody([this](b2Body* body) {
        const Data* record = recordOf(body);
        if (record && record->type == Data::kShip && record->state == Data::kSailing) torchShip(body);
    });
}

// ---- balls -----------------------------------------------------------------------------------------------------

b2Body* PiratesCannon::shootCannonBall() {
    Texture2D* texture = cannonBallTemplate ? cannonBallTemplate->getTexture() : nullptr;
    Sprite* ball = texture ? Sprite::createWithTexture(texture) : nullptr;
    // Without a texture the ball is an empty sprite of the template's size, so its launch and its
    // circle stay the same.
    if (!ball) {
        ball = Sprite::create();
        ball->setContentSize(cannonBallTemplate ? cannonBallTemplate->getContentSize() : kBallSize);
    }
    antiAlias(ball);
    // The ball leaves from the top edge of the cannon, half the cannon's height above its
    // position.
    const Vec2 launch(cannon->getPositionX(), cannon->getPositionY() + cannon->getContentSize().height * 0.5f);
    ball->setPosition(launch);
    addChild(ball, static_cast<int>(winSize.height));

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = BonusPhysics::toMetres(launch);
    def.angle = drawHundredths(628);
    def.linearVelocity = b2Vec2(0.f, kBallSpeed);
    const float spin = drawHundredths(650);
    // Spins up to 6.49 radians a second, either way with equal chance.
    def.angularVelocity = RandomSource::nextModulo(2) == 0 ? spin : -spin;
    def.allowSleep = false;
    def.gravityScale = 1.f;
    const float radius = ball->getContentSize().width * ball->getScaleY() * kRadiusShare;
    b2Body* body = addCircleBody(*m_physics, def, radius, true);
    m_physics->attachUserData(body, Data{Data::kCannonBall, Data::kInFlight, 0, ball, 0, 0.f});
    return body;
}

void PiratesCannon::processFireBall() {
    // One ordinary shot in kFireBallOdds loads a fire ball, on average. It is loaded before the
    // glow is made, so a missing emitter costs only the glow.
    if (RandomSource::nextModulo(kFireBallOdds) != 0) return;
    fireBallLoaded = true;
    const Size size = cannon->getContentSize();
    ParticleSystemQuad* glow = greenFire("wild_fire_effect", Vec2(size.width * 0.5f, size.height * 0.5f),
                                         Vec2(size.width / 3.f, size.height * 0.5f));
    if (!glow) return;
    glow->setTotalParticles(5);
    glow->setSpeed(glow->getSpeed() * 0.5f);
    // A list without a life keeps its own rate rather than an endless one.
    if (glow->getLife() > 0.f) glow->setEmissionRate(static_cast<float>(glow->getTotalParticles()) / glow->getLife());
    // Stopped at the shot, it leaves once its last flames are out.
    glow->setAutoRemoveOnFinish(true);
    cannon->addChild(glow);
}

b2Body* PiratesCannon::shootFireBall() {
    b2Body* body = shootCannonBall();
    // Launches an ordinary ball and turns it into a fire ball. The record is certain to be there,
    // since shootCannonBall has just attached it.
    Data* ball = recordOf(body);
    ball->type = Data::kFireBall;
    // A fire ball flies upright and unspun, because the flame is a child of the sprite and would
    // turn with it.
    body->SetAngularVelocity(0.f);
    body->SetTransform(body->GetPosition(), 0.f);
    if (Sprite* sprite = ball->sprite) {
        const Size size = sprite->getContentSize();
        if (ParticleSystemQuad* fire = greenFire("ship_fire_effect", Vec2(size.width * 0.5f, size.height * 0.5f),
                                                 Vec2(size.width / 2.5f, size.height / 3.f))) {
            fire->setPositionType(ParticleSystem::PositionType::GROUPED);
            sprite->addChild(fire);
        }
    }
    return body;
}

// ---- touches ---------------------------------------------------------------------------------------------------

void PiratesCannon::updateCannonPositionWithLocation(const Vec2& location) {
    if (cannon) cannon->setPositionX(location.x);
}

bool PiratesCannon::ccTouchBegan(Touch* touch, Event*) {
    if (timeSinceShot >= kShotInterval && running) updateCannonPositionWithLocation(touch->getLocation());
    // Claiming the touch even when the cannon is not ready lets its later moves and its release
    // still be reported, so a finger put down too early can aim and fire once the wait is over.
    return true;
}

void PiratesCannon::ccTouchMoved(Touch* touch, Event*) {
    if (timeSinceShot >= kShotInterval && running) updateCannonPositionWithLocation(touch->getLocation());
}

void PiratesCannon::ccTouchEnded(Touch* touch, Event*) {
    // A cannon still running its recoil does not fire.
    if (!(timeSinceShot >= kShotInterval && running) || cannon->getNumberOfRunningActions() > 0) return;
    if (SoundHelper* helper = sound()) helper->playStageEffect(kLaunchSound, kStage);
    // The cannon is moved before the ball is made, so the shot starts from where the finger was
    // lifted.
    updateCannonPositionWithLocation(touch->getLocation());
    if (fireBallLoaded) {
        shootFireBall();
        fireBallLoaded = false;
        // Stops the glow loaded by processFireBall. Since no draw is made after a fire ball, two
        // of them never follow each other directly.
        Tools::stopAllSubEmitters(cannon);
    } else {
        shootCannonBall();
        processFireBall();
    }
    timeSinceShot = 0.f;
    const float recoil = cannon->getContentSize().height / 5.f;
    // The two moves cancel out: a cannon 150 points high dips 30 and comes back within 0.25 s.
    cannon->runAction(Sequence::create(MoveBy::create(0.025f, Vec2(0.f, -recoil)),
                                       MoveBy::create(0.225f, Vec2(0.f, recoil)), nullptr));
}

// ---- the close-up ----------------------------------------------------------------------------------------------

void PiratesCannon::zoomInOnPosition(const Vec2& focus, float zoomIn, float hold, float zoomOut, float scale,
                                     Node* subject) {
    // Drops an earlier scope first, so at most one is held.
    scopeReset();
    scope = picture("pirate_vision", kBackgroundSize);
    scope->setPosition(Vec2(winSize.width * 0.5f, winSize.height * 0.5f));
    scope->setOpacity(0);
    // The scope is added to the parent, so it keeps its place and size while this layer is scaled
    // and shifted beneath it.
    if (Node* parent = getParent()) parent->addChild(scope.get(), 1001);

    // Clock, ship generator and world all stop, so the close-up costs no playing time and the boat
    // stays in the picture. The frame update keeps running, since it moves the layer during the
    // zoom.
    unschedule(schedule_selector(PiratesCannon::timeCount));
    unschedule(schedule_selector(PiratesCannon::shipGenerator));
    unschedule(schedule_selector(PiratesCannon::tick));
    if (SoundHelper* helper = sound()) {
        helper->pauseBackgroundMusic();
        helper->playStageEffect(kZoomSound, kStage);
    }
    zooming = true;
    zoomFocus = focus;
    zoomScale = scale;

    // Both callbacks use the boat later, so they share a counted reference to it that lasts as
    // long as the sequence.
    RefPtr<Node> held(subject);
    runAction(Sequence::create(ScaleTo::create(zoomIn, scale),
                               TZFuncHelper::create([this, held] { onZoomAction(held.get()); }),
                               DelayTime::create(hold), ScaleTo::create(zoomOut, 1.f),
                               TZFuncHelper::create([this, held] { reset(held.get()); }), nullptr));
    // Its own end removes it: the scope sits on the parent, which may outlive the game.
    scope->runAction(Sequence::create(FadeIn::create(zoomIn), DelayTime::create(hold), FadeOut::create(zoomOut),
                                      RemoveSelf::create(), nullptr));
}

void PiratesCannon::onZoomAction(Node* subject) {
    // Brings the boat in front of the ships and the cannon once the zoom is full.
    if (subject && subject->getParent()) subject->getParent()->reorderChild(subject, 1000);
}

void PiratesCannon::reset(Node* subject) {
    zooming = false;
    // Setting this without asking the clock is right, because a close-up starts only while play is
    // running and the clock stands still until it is over.
    running = true;
    setPosition(Vec2::ZERO);
    if (subject && subject->getParent()) subject->getParent()->reorderChild(subject, 1000);
    scopeReset();
    // The count of half seconds left is kept, but both intervals begin anew, so the next ship
    // comes a full interval after the close-up.
    schedule(schedule_selector(PiratesCannon::timeCount), kClockInterval);
    schedule(schedule_selector(PiratesCannon::shipGenerator), kSpawnInterval);
    schedule(schedule_selector(PiratesCannon::tick));
    if (SoundHelper* helper = sound()) helper->resumeBackgroundMusic();
}

void PiratesCannon::scopeReset() {
    // The scope may already have removed itself at the end of its own fade, so it is taken off
    // only if it still has a parent. The reference is given up either way.
    if (scope && scope->getParent()) scope->removeFromParentAndCleanup(true);
    scope.reset();
}

void PiratesCannon::update(float) {
    if (!zooming) return;
    // The focus reaches the middle at full zoom; at scale 1 the layer is back in place.
    const float stretch = zoomScale - 1.f;
    // A full scale of 1 would divide by zero below, and such a zoom needs no shift.
    if (std::fabs(stretch) < 1e-6f) {
        setPosition(Vec2::ZERO);
        return;
    }
    const Vec2 p = Vec2(winSize.width * 0.5f, winSize.height * 0.5f) - zoomFocus;
    // The share runs from 0 at scale 1 to the full scale at full zoom. With a full scale of 2 and
    // a focus 100 points left of the middle, the shift is 100 at scale 1.5, which leaves the focus
    // 50 short, and 200 at scale 2, which brings it exactly to the middle.
    setPosition(p * (zoomScale * (getScale() - 1.f) / stretch));
}
