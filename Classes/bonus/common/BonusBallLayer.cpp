/*
 * Plays a physics ball drop in which Box2D bodies carry a record that links them to their sprites.
 * A tap turns the cannon's angle into a ball body, and tick then steps the world, moves the
 * sprites, clears hit pegs and looks for a landing. Landings by contact and by time-out both end
 * in landInBox, which either starts another round or ends the game and schedules the close.
 * canFire, ballsLeft, ball and gameOver hold the state of the round between these steps. Bodies
 * are laid out in metres and sprites in points, so positions cross through BonusPhysics.
 */
#include "bonus/common/BonusBallLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/MyContactListener.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "labels/LabelTTF.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kLabelFont = "Helvetica-Bold";
constexpr float kLabelSize = 30.f;
constexpr float kCannonSwing = 85.f;
constexpr float kCannonSwingTime = 0.5f;

std::string number(int value) {
    // Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// Closed intervals: a ball that only touches a box's edge lands in it.
bool overlapsOrTouches(const Rect& a, const Rect& b) {
    return a.origin.x <= b.origin.x + b.size.width && b.origin.x <= a.origin.x + a.size.width &&
           a.origin.y <= b.origin.y + b.size.height && b.origin.y <= a.origin.y + a.size.height;
}

}  // namespace

const std::array<BonusBallLayer::BoxInfo, BonusBallLayer::kBoxCount>& BonusBallLayer::boxTable() {
    // landInBox reads a row by its slot, so row i must have slot i. The test orders must be 1 to 7
    // without repeats, because detectBallInBoxWithBodyData turns each into an array index.
    static const std::array<BoxInfo, kBoxCount> kBoxes = {{
        {"extrabox1", "extrabox2", 0, 1, 0, true},
        {"pinkBox", "pinkBoxTop", 1, 5, 120, false},
        {"yellowBox", "yellowBoxTop", 2, 3, 40, false},
        {"cyanBox", "cyanBoxTop", 3, 7, 100, false},
        {"purpleBox", "purpleBoxTop", 4, 4, 60, false},
        {"eightooBox1", "eightooBox2", 5, 2, 200, false},
        {"blueBox", "blueBoxTop", 6, 6, 80, false},
    }};
    return kBoxes;
}

std::vector<std::string> BonusBallLayer::pictures() {
    std::vector<std::string> names;
    // These names must match those passed to featureSprite; a picture missing here is not decoded
    // ahead and loads when its sprite is first made.
    for (const char* name : {"mainBG", "statBarBG", "canon", "peg", "fireBall"})
        names.push_back(Tools::imageNameByFeatureTag(name, kFeature));
    for (const BoxInfo& box : boxTable()) {
        names.push_back(Tools::imageNameByFeatureTag(box.front, kFeature));
        names.push_back(Tools::imageNameByFeatureTag(box.top, kFeature));
    }
    return names;
}

BonusBallLayer* BonusBallLayer::create() {
    auto* game = new (std::nothrow) BonusBallLayer();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

Scene* BonusBallLayer::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        // If the game fails to initialise, the scene still comes back, just empty.
        if (BonusBallLayer* game = BonusBallLayer::create()) scene->addChild(game);
    }
    return scene;
}

BonusBallLayer::~BonusBallLayer() {
    // Runs first, while the base classes still hold the children, because it works through raw
    // pointers to their sprites.
    removeSceneCache();
    // The world goes before its listener.
    m_physics.reset();
    contactListener.reset();
}

bool BonusBallLayer::init() {
    SmartLogger::log("BonusBallLayer init");
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    // The ball shows at each shot, the pegs again with each new field: held while the game lasts.
    m_picturesAhead.decode(pictures());
    // The order of the setup matters. Every step lays out from winSize; createWorld and
    // setupLabels measure the bar made by setupBG; startCanonAction needs the world and its
    // listener for the pegs; createBoxWalls reads the height of a box front made by setupBoxs.
    // tick is scheduled last because it uses all of them.
    winSize = Director::getInstance()->getWinSize();
    gameOver = false;
    setupBG();
    createWorld();
    startCanonAction();
    setupBoxs();
    setupLabels();
    createBoxWalls();
    schedule(schedule_selector(BonusBallLayer::tick));
    return true;
}

void BonusBallLayer::onExit() {
    SmartLogger::log("BonusBallLayer::onExit");
    ModalLayer::onExit();
}

void BonusBallLayer::draw() {
    // No debug drawer is attached: the world draws nothing.
    if (m_physics) m_physics->getWorld()->DebugDraw();
}

void BonusBallLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kBallTouchPriority, true);
}

void BonusBallLayer::ccTouchEnded(Touch*, Event*) {
    // Both tests are needed: landInBox sets canFire again even after the last ball, and then only
    // ballsLeft, at 0, blocks another shot in the second before the close.
    if (canFire && ballsLeft > 0) fireBallAction();
}

Sprite* BonusBallLayer::featureSprite(const char* name) {
    // A package without the picture still plays, with nothing drawn for it.
    return BonusArt::spriteOrEmpty(Tools::imageNameByFeatureTag(name, kFeature), "BonusBallLayer::featureSprite", name);
}

void BonusBallLayer::setupBG() {
    const float W = winSize.width;
    const float H = winSize.height;
    background = featureSprite("mainBG");
    background->setPosition(Tools::getCenterOfScreen());
    addChild(background, 0);
    statBar = featureSprite("statBarBG");
    // The bar's height also sets the cannon's place and, in createWorld, the ceiling. An empty
    // sprite in its place gives 0, which puts both at the top of the screen.
    const float barHeight = statBar->getContentSize().height;
    statBar->setPosition(Vec2(W / 2, H - barHeight / 2));
    addChild(statBar, 0);
    cannon = featureSprite("canon");
    cannon->setPosition(Vec2(W / 2, H - barHeight));
    if (Texture2D* texture = cannon->getTexture()) texture->setAntiAliasTexParameters();
    // Layers from back to front: background and bar 0, box tops 1, labels 3, pegs and ball 4, box
    // fronts 5, cannon 6. A ball therefore drops in front of a box's top and behind its front.
    addChild(cannon, 6);
}

void BonusBallLayer::setupBoxs() {
    const float W = winSize.width;
    const int first = static_cast<int>(RandomSource::nextModulo(kBoxCount));
    for (const BoxInfo& box : boxTable()) {
        const auto slot = static_cast<size_t>(box.slot);
        Sprite* front = featureSprite(box.front);
        Sprite* top = featureSprite(box.top);
        // The modulo wraps the row round the screen and keeps its cyclic order. With first = 5,
        // slot 3 gets column 8 % 7 = 1, centred at 1.5 * W / 7.
        const int column = (first + box.slot) % kBoxCount;
        m_columnOfSlot[slot] = column;
        const Size frontSize = front->getContentSize();
        const float x = (static_cast<float>(column) + 0.5f) * W / kBoxCount;
        front->setPosition(Vec2(x, frontSize.height / 2));
        // The top rests on the front, 2 points into it.
        top->setPosition(Vec2(x, frontSize.height + top->getContentSize().height / 2 - 2));
        addChild(front, 5);
        addChild(top, 1);
        m_boxFronts[slot] = front;
        m_boxTops[slot] = top;
    }
}

void BonusBallLayer::setupLabels() {
    const float W = winSize.width;
    const float H = winSize.height;
    score = 0;
    ballsLeft = kStartBalls;
    const float barWidth = statBar->getContentSize().width;
    scoreLabel = LabelTTF::create(number(score), kLabelFont, kLabelSize);
    ballsLabel = LabelTTF::create(number(ballsLeft), kLabelFont, kLabelSize);
    if (scoreLabel) {
        scoreLabel->setColor(Color3B(255, 255, 0));
        scoreLabel->setPosition(Vec2(W / 2 - barWidth * 0.5f * 0.357f, H * 12.45f / 13));
        addChild(scoreLabel, 3);
    }
    if (ballsLabel) {
        ballsLabel->setColor(Color3B(255, 255, 0));
        ballsLabel->setPosition(Vec2(W / 2 + barWidth * 0.5f * 0.69f, H * 12.45f / 13));
        addChild(ballsLabel, 3);
    }
}

void BonusBallLayer::createWorld() {
    const float W = winSize.width;
    const float H = winSize.height;
    m_physics = std::make_unique<BonusPhysics>(b2Vec2(0.f, -10.f * g_rY));
    b2World* world = m_physics->getWorld();
    // The ball must not fall asleep while play waits for it to land. Continuous physics keeps a
    // fast ball from passing through the static edges and pegs between two steps.
    world->SetAllowSleeping(false);
    world->SetContinuousPhysics(true);
    contactListener = std::make_unique<MyContactListener>();
    m_physics->setContactListener(contactListener.get());

    b2BodyDef groundDef;
    groundDef.position.Set(0.f, 0.f);
    b2Body* ground = m_physics->createBody(groundDef);
    // The ground body closes the field with four edges: the floor, a ceiling at the bar's lower
    // edge and the two sides. It gets no user data, and the walks over the bodies skip it for that
    // reason.
    const float right = W / BonusPhysics::kPointsPerMetre;
    const float top = (H - statBar->getContentSize().height) / BonusPhysics::kPointsPerMetre;
    const b2Vec2 edges[4][2] = {
        {b2Vec2(0.f, 0.f), b2Vec2(right, 0.f)},
        {b2Vec2(0.f, top), b2Vec2(right, top)},
        {b2Vec2(0.f, top), b2Vec2(0.f, 0.f)},
        {b2Vec2(right, top), b2Vec2(right, 0.f)},
    };
    for (const auto& edge : edges) {
        b2EdgeShape shape;
        shape.SetTwoSided(edge[0], edge[1]);
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 0.f;
        // Box2D clones the shape into the fixture, so the local shape may go out of scope at the
        // end of each pass.
        ground->CreateFixture(&def);
    }
}

void BonusBallLayer::createBoxWalls() {
    const float W = winSize.width;
    const float frontHeight = m_boxFronts[0]->getContentSize().height;
    // Seven columns need eight posts, one on each boundary, the first and last centred on the
    // screen's sides. All take their height from the front in slot 0, so the fronts are expected
    // to be equally high. Like the ground, the posts carry no user data.
    for (int i = 0; i <= kBoxCount; ++i) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = BonusPhysics::toMetres(Vec2(static_cast<float>(i) * W / kBoxCount, frontHeight));
        b2Body* post = m_physics->createBody(def);
        // 0.8 m wide, 3 m down from the top of the box fronts, ending in a point 0.2 m above them.
        const b2Vec2 vertices[5] = {
            b2Vec2(-0.2f * g_rX, -1.5f * g_rY), b2Vec2(0.2f * g_rX, -1.5f * g_rY), b2Vec2(0.2f * g_rX, 0.f),
            b2Vec2(0.f, 0.1f * g_rY),           b2Vec2(-0.2f * g_rX, 0.f),
        };
        b2PolygonShape shape;
        shape.Set(vertices, 5);
        BonusPhysics::addFixture(post, shape, 1.f, 0.8f, 0.f);
    }
}

void BonusBallLayer::startCanonAction() {
    // Clears the pegs left from the last round before laying a full field, or old and new ones
    // would overlap. RepeatForever never ends by itself: each shot stops it, which keeps a second
    // swing from running on top of the first. The new swing starts from the angle the cannon
    // stopped at.
    removePegs();
    createPegArray();
    auto* swing = Sequence::create(RotateTo::create(kCannonSwingTime, kCannonSwing),
                                   RotateTo::create(kCannonSwingTime, -kCannonSwing), nullptr);
    cannon->runAction(RepeatForever::create(swing));
}

void BonusBallLayer::stopCanonAction() {
    cannon->stopAllActions();
}

void BonusBallLayer::removePegs() {
    if (!m_physics) return;
    m_physics->forEachBody([this](b2Body* body) {
        auto* data = BonusPhysics::userDataOf<bodyUserData>(body);
        // Bodies without a record (ground and posts) and the ball stay; only pegs go, each with
        // its sprite.
        if (!data || data->kind != kKindPeg) return;
        m_physics->destroyBodyAndSprite(body);
    });
}

void BonusBallLayer::createPegArray() {
    contactListener->ResetPegsNumber();
    const float W = winSize.width;
    const float H = winSize.height;
    for (int i = 0; i < kPegRows; ++i) {
        // The rows run from 0.6 H downwards in steps of H / 19.2. On a screen 960 high, the first
        // is at 576 and the eighth at 576 - 7 * 50 = 226.
        const float y = static_cast<float>(H * 1.2 * 0.5) - static_cast<float>(H / 19.2) * static_cast<float>(i);
        // Odd rows sit one step (W / 31) to the right: the rows are staggered.
        const int shift = (i % 2 == 0) ? -1 : 0;
        // j takes the 15 even values 2 to 30. Even rows use steps 1 to 29 and odd rows 2 to 30, so
        // each row's pegs stand over the gaps of the next.
        for (int j = 2; j <= 2 * kPegsPerRow; j += 2) {
            const float x = (W / 31) * static_cast<float>(j + shift);
            createPegBodyWithPosition(Vec2(x, y), featureSprite("peg"));
        }
    }
    canFire = true;
}

void BonusBallLayer::createPegBodyWithPosition(const Vec2& point, Sprite* sprite) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = BonusPhysics::toMetres(point);
    def.allowSleep = false;
    b2Body* body = m_physics->createBody(def);
    m_physics->attachUserData(body, bodyUserData{kKindPeg, 0, sprite, 0});
    // The circle is a tenth smaller than the picture: a peg 40 points wide collides with a radius
    // of 18.
    BonusPhysics::addCircle(body, 0.9f * (sprite->getContentSize().width / 2), 0.5f, 0.f, 0.f);
    sprite->setPosition(point);
    addChild(sprite, 4);
}

void BonusBallLayer::fireBallAction() {
    getSharedSoundHelper()->playFeatureEffect("bonus_ball_shoot.mp3", kFeature);
    // The cannon's picture points down at rotation 0; the engine turns clockwise.
    const float theta = 90.f - cannon->getRotation() + 180.f;
    const float radians = theta * static_cast<float>(M_PI) / 180.f;
    const float reach = cannon->getContentSize().height / 2;
    const Vec2 start(cannon->getPositionX() + reach * std::cos(radians),
                     cannon->getPositionY() + reach * std::sin(radians));
    createBallBodyWithPosition(start, theta);
    stopCanonAction();
    // Stays false until the ball lands, so there is one ball in flight at most, which the single
    // ball pointer and flight time rely on.
    canFire = false;
    ballsLeft -= 1;
    m_fFlightTime = 0.f;
}

void BonusBallLayer::createBallBodyWithPosition(const Vec2& point, float angle) {
    Sprite* sprite = featureSprite("fireBall");
    sprite->setPosition(point);
    addChild(sprite, 4);
    // The draw adds 0, 1 or 2 to the speed, so two shots at the same angle can differ.
    const float speed = g_rX * 6.4f + static_cast<float>(RandomSource::nextModulo(3));
    const float radians = angle * static_cast<float>(M_PI) / 180.f;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = BonusPhysics::toMetres(point);
    def.linearVelocity = b2Vec2(speed * std::cos(radians), speed * std::sin(radians));
    def.angle = 0.f;
    def.allowSleep = false;
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1.f;
    ball = m_physics->createBody(def);
    // The record carries the score as it stood at the shot; the landing starts from it again
    // before adding the box's points.
    m_physics->attachUserData(ball, bodyUserData{kKindBall, 0, sprite, score});
    BonusPhysics::addCircle(ball, sprite->getContentSize().width / 2, 0.5f, 0.f, 0.8f);
}

void BonusBallLayer::removeBallBody() {
    if (!ball) return;
    m_physics->destroyBodyAndSprite(ball);
    // The destroyed body must not be reached again: tick, the time-out and getBall take a null
    // pointer to mean no ball is flying.
    ball = nullptr;
}

int BonusBallLayer::getPegCount() const {
    int pegs = 0;
    for (b2Body* body = m_physics->getWorld()->GetBodyList(); body; body = body->GetNext()) {
        auto* data = BonusPhysics::userDataOf<bodyUserData>(body);
        // A peg already hit still counts until tick destroys its body.
        if (data && data->kind == kKindPeg) ++pegs;
    }
    return pegs;
}

void BonusBallLayer::tick(float dt) {
    // Box2D forbids destroying bodies while it steps, so a hit peg is only marked and goes in the
    // walk below, after the step. The flight time counts the unscaled dt: ten seconds for the
    // player are 12.5 in the world.
    m_physics->step(dt * kWorldSpeed, 8, 2);
    if (ball) m_fFlightTime += dt;
    // The walk has to bear changes to the body list. A landing found here destroys the ball and,
    // with balls left, runs removePegs and createPegArray, so a second walk and new bodies come
    // inside this one.
    m_physics->forEachBody([this](b2Body* body) {
        auto* data = BonusPhysics::userDataOf<bodyUserData>(body);
        if (!data) return;
        if (data->kind == kKindBall) {
            if (data->sprite && data->sprite->isVisible()) {
                BonusPhysics::syncNode(data->sprite, body);
                // May land the ball: its body and record are gone after this.
                detectBallInBoxWithBodyData(data);
            }
        } else if (data->hit == 1) {
            m_physics->destroyBodyAndSprite(body);
        } else {
            BonusPhysics::syncNode(data->sprite, body);
        }
    });
    // A landing in the walk above has already cleared ball, so the same ball cannot land twice in
    // one frame.
    if (ball && !gameOver && m_fFlightTime >= kMaxFlightTime) {
        const float columnWidth = winSize.width / kBoxCount;
        const float x = BonusPhysics::toPoints(ball->GetPosition()).x;
        // The clamp keeps a ball at the right edge in the last column. On a screen 700 wide, x =
        // 350 gives column 3, while x = 700 would give 7 and is held to 6. The loop then finds the
        // slot that stands in that column.
        const int column = std::clamp(static_cast<int>(std::floor(x / columnWidth)), 0, kBoxCount - 1);
        for (int slot = 0; slot < kBoxCount; ++slot) {
            if (m_columnOfSlot[static_cast<size_t>(slot)] != column) continue;
            SmartLogger::log("BonusBallLayer::tick - ball still flying after %.0f s, landed in column %d",
                             static_cast<double>(kMaxFlightTime), column);
            landInBox(slot);
            break;
        }
    }
    if (scoreLabel) scoreLabel->setString(number(score));
    if (ballsLabel) ballsLabel->setString(number(ballsLeft));
}

void BonusBallLayer::detectBallInBoxWithBodyData(bodyUserData* data) {
    if (gameOver || !data || !data->sprite) return;
    // Read before landInBox destroys the ball and its record. Nothing changes the score during a
    // flight, so the time-out, which skips this step, starts from the same value.
    score = data->value;
    const Vec2 at = data->sprite->getPosition();
    const Size ballSize = data->sprite->getContentSize();
    // The test rectangle lies one ball above the ball's centre, as the landings were tuned.
    const Rect ballRect(at.x - ballSize.width / 2, at.y + ballSize.height / 2, ballSize.width, ballSize.height);
    std::array<int, kBoxCount> byTestOrder{};
    // Turns the table into a list of slots by test order: 0, 5, 2, 4, 1, 6, 3. The first match
    // wins, so a ball touching both pink (fifth) and yellow (third) scores yellow's 40.
    for (const BoxInfo& box : boxTable()) byTestOrder[static_cast<size_t>(box.testOrder - 1)] = box.slot;
    for (int slot : byTestOrder) {
        const Sprite* front = m_boxFronts[static_cast<size_t>(slot)];
        const Size size = front->getContentSize();
        // Only the upper half of the front counts, as its position is its centre. With a front 100
        // high and a ball 20 high, the box covers 50 to 100 and the ball's rectangle starts 10
        // above its centre, so the ball lands once its centre is at 90 or lower.
        const Rect boxRect(front->getPositionX() - size.width / 2, front->getPositionY(), size.width, size.height / 2);
        if (overlapsOrTouches(ballRect, boxRect)) {
            landInBox(slot);
            return;
        }
    }
}

void BonusBallLayer::landInBox(int slot) {
    const BoxInfo& box = boxTable()[static_cast<size_t>(slot)];
    // The extra balls are added before the test for the end. A last ball in this box takes
    // ballsLeft from 0 to 2 and the game goes on.
    if (box.extraBalls) {
        ballsLeft += kExtraBalls;
        if (ballsLabel) ballsLabel->setString(number(ballsLeft));
    }
    removeBallBody();
    boxParticleActionWithPosition(m_boxFronts[static_cast<size_t>(slot)]->getPosition());
    canFire = true;
    if (ballsLeft > 0) {
        startCanonAction();
    } else {
        // From here tick and detectBallInBoxWithBodyData accept no further landing, so the end is
        // scheduled once.
        gameOver = true;
    }
    // Comes before oweScore, so the amount owed includes this box. A ball fired at 40 that lands
    // in the 200 box makes 240.
    score += box.points;
    if (scoreLabel) scoreLabel->setString(number(score));
    if (!gameOver) return;
    // The last ball's landing makes the score final: owed from here, before the delay to the close.
    oweScore(score);
    schedule(schedule_selector(BonusBallLayer::onBonusBallEnd), kEndDelay);
}

void BonusBallLayer::boxParticleActionWithPosition(const Vec2& point) {
    getSharedSoundHelper()->playFeatureEffect("bonus_ball_winning_item.mp3", kFeature);
    ParticleSystemQuad* emitter = Tools::emitterByFeatureWithFeature("ExplodingRing", kFeature);
    // The sound has already played; a missing effect costs only the ring, and the landing carries
    // on.
    if (!emitter) return;
    // Without variance in life or speed, particles that start together travel equally far and
    // vanish together, and the very high rate releases them almost at once.
    emitter->setLifeVar(0.f);
    emitter->setLife(1.f);
    emitter->setSpeed(50.f);
    emitter->setSpeedVar(0.f);
    emitter->setEmissionRate(10000.f);
    emitter->setAutoRemoveOnFinish(true);
    emitter->setPosition(point);
    addChild(emitter, 10);
    boxEmitter = emitter;
}

void BonusBallLayer::onBonusBallEnd(float) {
    // A scheduled selector repeats every interval, so it is taken off at its first call.
    unschedule(schedule_selector(BonusBallLayer::onBonusBallEnd));
    // The responder removes (and may free) the game while it takes the score.
    RefPtr<BonusBallLayer> keep(this);
    onClose(score);
}

void BonusBallLayer::removeSceneCache() {
    // Called from the destructor only. Each pointer is cleared once its sprite is handed over, so
    // none is left pointing at a sprite that may be gone.
    ResourceManager::sharedResourceManager()->removeSprite(background);
    background = nullptr;
    for (size_t slot = 0; slot < m_boxFronts.size(); ++slot) {
        ResourceManager::sharedResourceManager()->removeSprite(m_boxFronts[slot]);
        ResourceManager::sharedResourceManager()->removeSprite(m_boxTops[slot]);
        m_boxFronts[slot] = nullptr;
        m_boxTops[slot] = nullptr;
    }
}
