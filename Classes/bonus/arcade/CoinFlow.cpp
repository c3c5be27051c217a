/*
 * Runs a timed game in a Box2D world: a tube at the top pours coins towards the touched point
 * while glasses cross the screen in two lanes and a bell can set off a rain of coins. The world
 * steps from createWorld on, but the coins, glasses and bell start in removeIntro and are stopped
 * by timeCount. After that the world goes on stepping until onTimeEnds hands over the score. Every
 * body carries a record; after the steps of a frame moveBodies acts on the records' states, and
 * updateScoreLabel reads the score from the record of the edges body.
 */
#include "bonus/arcade/CoinFlow.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "bonus/arcade/CoinFlowIntroLayer.h"
#include "bonus/common/BonusArt.h"
#include "data/SmartLogger.h"
#include "labels/LabelTTF.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteBatchNode.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/CoinFlow/";
constexpr const char* kLabelFont = "Arial";
constexpr float kLabelSize = 40.f;
constexpr float kDegreesPerRadian = 57.29577951308232f;
constexpr float kPi = 3.14159265358979f;
// A pulse is a fade in, a hold and a fade out of this length. The three together must not outlast
// kBellPulseInterval, or the bell would jump to its next place while still visible.
constexpr float kPulseFade = 1.f / 3.f;
constexpr float kBellPulseInterval = 1.f;
// The order in depth matters: coins lie behind the glasses, so they seem to drop into them, the
// tube covers the coins that start inside it, and the intro covers everything.
constexpr int kCoinZ = 4;
constexpr int kLabelZ = 5;
constexpr int kPlatformZ = 10;
constexpr int kBellZ = 10;
constexpr int kTubeZ = 19;
constexpr int kIntroZ = 20;

// Stand-in sizes (design points) of the pictures the layout reads, for a package that lacks them.
const Size kPanelStandIn(260.f, 80.f);
const Size kTubeStandIn(160.f, 200.f);
const Size kCoinStandIn(40.f, 40.f);
const Size kBellStandIn(100.f, 100.f);
// Indexed by glass type minus 1. init takes the number of glass pictures from this table's length,
// so a further glass needs an entry here as well as a wider clamp and a case in
// createMovingPlatformAtHeight.
const Size kGlassStandIn[] = {Size(180.f, 120.f), Size(160.f, 120.f), Size(200.f, 120.f)};

std::string imageName(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

float randomFraction() {
    // Gives 0 to 0.9999 in steps of 0.0001, so 1 is never reached.
    return static_cast<float>(RandomSource::nextModulo(10000)) / 10000.f;
}

b2Vec2 metres(float x, float y) {
    return BonusPhysics::toMetres(Vec2(x, y));
}

void addEdge(b2Body* body, const b2Vec2& from, const b2Vec2& to, float density, bool sensor) {
    b2EdgeShape edge;
    edge.SetTwoSided(from, to);
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.density = density;
    fixture.isSensor = sensor;
    // CreateFixture clones the shape, so the local edge may go out of scope afterwards.
    body->CreateFixture(&fixture);
}

}  // namespace

CoinFlow* CoinFlow::create() {
    auto* game = new (std::nothrow) CoinFlow();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

CoinFlow::~CoinFlow() {
    SmartLogger::log("CoinFlow::~CoinFlow");
    if (coinBatch1) coinBatch1->removeAllChildrenWithCleanup(true);
    if (coinBatch2) coinBatch2->removeAllChildrenWithCleanup(true);
    // The records go with the world (the helper owns them); the listener outlives it.
    m_physics.reset();
}

std::vector<std::string> CoinFlow::pictures() {
    std::vector<std::string> names;
    for (const char* name :
         {"coinflow_bonusBackground", "coinflow_lblWinBackground", "coinflow_lblTimeBackground", "coinflow_coin-1",
          "coinflow_coin-2", "coinTube", "coinflow_intro", "coinflow_go", "coinflow_go-pressed"})
        names.push_back(imageName(name));
    return names;
}

bool CoinFlow::init() {
    if (!BonusGameLayer::init()) return false;
    m_bSharedPlay = false;
    winSize = Director::getInstance()->getWinSize();
    // The glasses and their badges glide in and the bell rings the rain in play: decoded ahead.
    std::vector<std::string> later;
    for (size_t glass = 1; glass <= sizeof kGlassStandIn / sizeof kGlassStandIn[0]; ++glass)
        later.push_back(imageName("glass-" + std::to_string(glass)));
    for (const char* name : {"coinflow_x2", "coinflow_x3", "coinRainBell"}) later.push_back(imageName(name));
    m_picturesAhead.decode(later);
    // The order of these calls counts: the time label reads shownSeconds, the tube's body needs
    // the world, and all of them need winSize.
    initVariables();
    initImages();
    createWorld();
    createCannon();
    startGame();
    return true;
}

void CoinFlow::initVariables() {
    halfSecondsLeft = kStartHalfSeconds;
    shownSeconds = kStartHalfSeconds / 2;
    shownScore = 0;
    // The bottom centre, straight under the tube: until the first touch the coins get no sideways
    // speed.
    aimPoint = Vec2(winSize.width * 0.5f, 0.f);
    // On a screen 768 points high the lanes lie at about 202 and 427 points.
    lowerLaneHeight = winSize.height / 3.8f;
    upperLaneHeight = winSize.height / 1.8f;
    lowerLaneTimer = kFirstPlatformTime;
    upperLaneTimer = kFirstPlatformTime;
    rainTime = 0.f;
    raining = false;
    bellUsed = false;
    playing = false;
    stepTime = 0.f;
}

Sprite* CoinFlow::picture(const std::string& name, const Size& standIn) const {
    return BonusArt::spriteOrStandIn(imageName(name), "CoinFlow::picture", name, standIn);
}

void CoinFlow::initImages() {
    const float W = winSize.width;
    const float H = winSize.height;
    background = BonusArt::spriteOrEmpty(imageName("coinflow_bonusBackground"), "CoinFlow::initImages",
                                         "coinflow_bonusBackground");
    background->setPosition(Vec2(W * 0.5f, H * 0.5f));
    addChild(background, 0);

    scoreBackground = picture("coinflow_lblWinBackground", kPanelStandIn);
    const Size scoreSize = scoreBackground->getContentSize();
    scoreBackground->setPosition(Vec2(scoreSize.width * 0.5f, H - scoreSize.height * 0.5f));
    addChild(scoreBackground, kLabelZ);
    scoreLabel = LabelTTF::create("0", kLabelFont, kLabelSize);
    if (scoreLabel) {
        // An anchor under the label's middle lifts the text by 15% of its height above the panel's
        // centre; the time label does the same.
        scoreLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
        scoreLabel->setPosition(scoreBackground->getPosition() + Vec2(scoreSize.width / 10, 0.f));
        addChild(scoreLabel, kLabelZ);
    }

    timeBackground = picture("coinflow_lblTimeBackground", kPanelStandIn);
    const Size timeSize = timeBackground->getContentSize();
    timeBackground->setPosition(Vec2(W - timeSize.width * 0.5f, H - timeSize.height * 0.5f));
    addChild(timeBackground, kLabelZ);
    timeLabel = LabelTTF::create(stringWithFormat("00:%d", shownSeconds), kLabelFont, kLabelSize);
    if (timeLabel) {
        timeLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
        timeLabel->setPosition(timeBackground->getPosition() + Vec2(timeSize.width / 5, 0.f));
        addChild(timeLabel, kLabelZ);
    }

    // Without its picture a coin kind has no batch: its coins go on the layer itself.
    coinBatch1 = SpriteBatchNode::create(imageName("coinflow_coin-1"), SpriteBatchNode::DEFAULT_CAPACITY);
    coinBatch2 = SpriteBatchNode::create(imageName("coinflow_coin-2"), SpriteBatchNode::DEFAULT_CAPACITY);
    if (coinBatch1) addChild(coinBatch1, kCoinZ);
    if (coinBatch2) addChild(coinBatch2, kCoinZ);
}

void CoinFlow::createWorld() {
    m_physics = std::make_unique<BonusPhysics>(b2Vec2(0.f, kGravity));
    b2World* world = m_physics->getWorld();
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    // Set before any body exists, so no contact goes unreported.
    m_physics->setContactListener(&contactListener);

    const float W = winSize.width;
    const float H = winSize.height;
    b2BodyDef def;
    edgesBody = m_physics->createBody(def);
    // This body's record doubles as the score keeper: updateScoreLabel reads the score from its
    // value, so the body has to live as long as the game.
    m_physics->attachUserData(edgesBody, CoinFlowBodyData{CoinFlowBodyData::kEdges, 0, nullptr, 0, false});
    // Both side edges are sensors: they report contacts, but coins pass through them and leave the
    // screen.
    addEdge(edgesBody, metres(0.f, H), metres(0.f, 0.f), 0.f, true);
    addEdge(edgesBody, metres(W, H), metres(W, 0.f), 0.f, true);
    scheduleUpdate();
}

void CoinFlow::createCannon() {
    tubeSprite = picture("coinTube", kTubeStandIn);
    tubeSprite->setTag(kTubeTag);
    // The tube turns about a point 65% up its picture. Placed at the screen's top, 35% of it is
    // above the edge and 65% hangs below, which is why the fixtures below run from 0.35h to
    // -0.65h.
    tubeSprite->setAnchorPoint(Vec2(0.5f, 0.65f));
    tubeSprite->setPosition(Vec2(winSize.width * 0.5f, winSize.height));
    addChild(tubeSprite, kTubeZ);

    b2BodyDef def;
    // Kinematic, so neither gravity nor coins move the tube; it turns only when
    // updateCannonAngleWithLocation sets its angle.
    def.type = b2_kinematicBody;
    def.position = BonusPhysics::toMetres(tubeSprite->getPosition());
    def.allowSleep = false;
    tubeBody = m_physics->createBody(def);
    m_physics->attachUserData(tubeBody, CoinFlowBodyData{CoinFlowBodyData::kTube, 0, tubeSprite, 0, false});
    const Size size = tubeSprite->getContentSize();
    const float w = size.width;
    const float h = size.height;
    // A funnel and a spout, in the body's own coordinates. For a tube of 160 by 200 the walls
    // narrow from 53.3 to 26.7 points either side of the middle between y 70 and -70, then run
    // straight down to -130.
    addEdge(tubeBody, metres(w / 3, 0.35f * h), metres(w / 6, -0.35f * h), 1.f, true);
    addEdge(tubeBody, metres(-w / 3, 0.35f * h), metres(-w / 6, -0.35f * h), 1.f, true);
    addEdge(tubeBody, metres(w / 6, -0.35f * h), metres(w / 6, -0.65f * h), 1.f, true);
    addEdge(tubeBody, metres(-w / 6, -0.35f * h), metres(-w / 6, -0.65f * h), 1.f, true);
}

void CoinFlow::startGame() {
    introLayer = CoinFlowIntroLayer::create();
    if (introLayer) addChild(introLayer, kIntroZ);
    SoundHelper* sound = getSharedSoundHelper();
    sound->preloadEffect(CoinFlowContactListener::kGlassHitSound);
    sound->preloadEffect(kBellSound);
}

void CoinFlow::onStart(Ref*) {
    removeIntro();
}

void CoinFlow::removeIntro() {
    // A second press (one queued with the first) starts nothing twice.
    if (playing || isClosed()) return;
    playing = true;
    // Only the pointer is dropped here; this method does not take the layer off the screen.
    introLayer = nullptr;
    setTouchEnabled(true);
    getSharedSoundHelper()->playCoinFlowBkSound();
    schedule(schedule_selector(CoinFlow::timeCount), kClockInterval);
    // Without an interval this runs every frame, as do the two glass timers, which count the
    // frame's time themselves. The bell is tried once a second.
    schedule(schedule_selector(CoinFlow::coinStream));
    schedule(schedule_selector(CoinFlow::generateBell), 1.f);
    schedule(schedule_selector(CoinFlow::generatePlatform1));
    schedule(schedule_selector(CoinFlow::generatePlatform3));
}

void CoinFlow::timeCount(float) {
    const int before = halfSecondsLeft;
    halfSecondsLeft = before - 1;
    // Tests the count before this tick, so play ends one tick after 0: a count of 2 goes to 1, to
    // 0, and the third tick leaves -1. updateScoreLabel relies on that negative count to know that
    // play is over.
    if (before > 0) return;
    unschedule(schedule_selector(CoinFlow::timeCount));
    unschedule(schedule_selector(CoinFlow::coinStream));
    unschedule(schedule_selector(CoinFlow::generateBell));
    unschedule(schedule_selector(CoinFlow::generatePlatform1));
    unschedule(schedule_selector(CoinFlow::generatePlatform3));
    playing = false;
    // The stream has stopped: the score is owed from here, and grows while the coins in the air drain.
    oweScore(static_cast<double>(shownScore));
    // update stays scheduled during this delay, so coins in the air go on falling and can still
    // raise the score.
    scheduleOnce(schedule_selector(CoinFlow::onTimeEnds), kDrainTime);
}

bool CoinFlow::generateBiasedChoice() {
    return RandomSource::nextModulo(100) < static_cast<uint32_t>(kCoinKindChance);
}

void CoinFlow::coinStream(float) {
    if (!tubeSprite) return;
    const Vec2 tube = tubeSprite->getPosition();
    const Size size = tubeSprite->getContentSize();
    // Node rotation is clockwise in degrees, while the formula below turns counterclockwise in
    // radians, hence the minus sign.
    const float turn = -tubeSprite->getRotation() * 0.017453292f;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    // The row is laid out as if the tube hung straight, then turned with it. For a tube 160 wide x
    // runs from 5.4 left of the middle in steps of 6 to 12.6 right of it: four tries a frame, many
    // of which the overlap test can refuse.
    for (float x = tube.x - size.width / 14 + 6.f; x < tube.x + size.width / 8 - 6.f; x += 6.f) {
        const int kind = generateBiasedChoice() ? 1 : 0;
        // For a tube 200 high this is 106 to 125 points under the screen's top, just inside the
        // mouth at 130.
        const Vec2 p(x, winSize.height - size.height / 1.6f + static_cast<float>(RandomSource::nextModulo(20)));
        const Vec2 d = p - tube;
        // Turns the offset about the tube's pivot. With the tube rotated 30 degrees clockwise, an
        // offset of (0, -100) becomes about (-50, -87), so the coins still start in the mouth, now
        // swung to the left.
        createCoinBodyWithPosition(tube + Vec2(d.x * c - d.y * s, d.x * s + d.y * c), aimPoint, kind);
    }
}

Sprite* CoinFlow::coinSprite(int kind) const {
    const char* name = kind == 1 ? "coinflow_coin-2" : "coinflow_coin-1";
    SpriteBatchNode* batch = getCoinBatch(kind);
    // Children of a batch node must share its texture, so the coin is made from the batch's own;
    // coinParent picks the same batch for the same kind.
    Sprite* coin = batch ? Sprite::createWithTexture(batch->getTexture()) : picture(name, kCoinStandIn);
    if (!coin) coin = picture(name, kCoinStandIn);
    return coin;
}

Node* CoinFlow::coinParent(int kind) {
    SpriteBatchNode* batch = getCoinBatch(kind);
    return batch ? static_cast<Node*>(batch) : this;
}

b2Body* CoinFlow::createCoinBodyWithPosition(const Vec2& position, const Vec2& aim, int kind) {
    Sprite* coin = coinSprite(kind);
    if (Texture2D* texture = coin->getTexture()) texture->setAntiAliasTexParameters();
    coin->setScale(kCoinScale);
    coin->setPosition(position);

    // The overlap test over every body: it alone bounds how many coins the stream and the rain add.
    const Rect box = coin->getBoundingBox();
    bool overlaps = false;
    for (b2Body* body = m_physics->getWorld()->GetBodyList(); body && !overlaps; body = body->GetNext()) {
        // Coins start within the tube's picture, so testing against it would refuse every coin of
        // the stream.
        if (body == tubeBody) continue;
        auto* record = BonusPhysics::userDataOf<CoinFlowBodyData>(body);
        if (record && record->sprite && record->sprite->getBoundingBox().intersectsRect(box)) overlaps = true;
    }
    // The refused sprite has no parent and no body yet, so there is nothing to undo; callers must
    // expect nullptr.
    if (overlaps) return nullptr;

    coinParent(kind)->addChild(coin, kCoinZ);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = BonusPhysics::toMetres(position);
    def.allowSleep = false;
    def.angle = randomFraction() * 6.28f;
    const float spin = randomFraction() * 2.5f;
    def.angularVelocity = RandomSource::nextModulo(2) == 1 ? spin : -spin;
    // Only the sideways part of this direction is used; the fall speed is the same for every coin.
    // With the top centre at (512, 768) and the aim at (812, 368) the difference is (300, -400),
    // its length 500, and the sideways speed 0.6 of kCoinSpread.
    Vec2 towards = aim - Vec2(winSize.width * 0.5f, winSize.height);
    const float length = towards.length();
    // An aim right at the top centre has no direction: the division is skipped and the coin falls
    // straight down.
    if (length >= 1.f / 8388608.f) towards = towards / length;
    def.linearVelocity = b2Vec2(towards.x * kCoinSpread, -kCoinFallSpeed);
    b2Body* body = m_physics->createBody(def);
    m_physics->attachUserData(body, CoinFlowBodyData{CoinFlowBodyData::kCoin, CoinFlowBodyData::kInPlay, coin, 1});

    // A coin of no picture still gets a body of a point.
    BonusPhysics::addCircle(body, std::max(0.45f * coin->getContentSize().width * kCoinScale, 0.5f), 1.f, 0.f, 0.f);
    return body;
}

void CoinFlow::generatePlatform1(float dt) {
    lowerLaneTimer -= dt;
    if (lowerLaneTimer > 0.f) return;
    createMovingPlatformAtHeight(lowerLaneHeight, false, kLowerLaneSpeed,
                                 static_cast<int>(RandomSource::nextModulo(3)) + 1);
    // 15 to 35 tenths: the next glass follows in 1.5 to 3.5 seconds.
    lowerLaneTimer = static_cast<float>(RandomSource::nextModulo(21) + 15) / 10.f;
}

void CoinFlow::generatePlatform3(float dt) {
    upperLaneTimer -= dt;
    if (upperLaneTimer > 0.f) return;
    // Unlike the lower lane, this one sends only type 3, and from the right, so the two lanes
    // cross in opposite directions.
    createMovingPlatformAtHeight(upperLaneHeight, true, kUpperLaneSpeed, 3);
    upperLaneTimer = static_cast<float>(RandomSource::nextModulo(21) + 15) / 10.f;
    SmartLogger::log("TimeToNextPlatform3: %f", upperLaneTimer);
}

b2Body* CoinFlow::createMovingPlatformAtHeight(float height, bool fromRight, float speed, int type) {
    // Keeps the index into kGlassStandIn in range: a type of 0 becomes 1, a type of 7 becomes 3.
    type = std::clamp(type, 1, 3);
    Sprite* glass = picture("glass-" + std::to_string(type), kGlassStandIn[type - 1]);
    glass->setTag(kGlassTag);
    const Size size = glass->getContentSize();
    const float w = size.width;
    const float h = size.height;
    // Half a width beyond the edge, so the glass starts just out of sight and glides in.
    glass->setPosition(Vec2(fromRight ? winSize.width + w / 2 : -w / 2, height));
    addChild(glass, kPlatformZ);

    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position = BonusPhysics::toMetres(glass->getPosition());
    def.allowSleep = false;
    def.linearVelocity = b2Vec2(fromRight ? -speed : speed, 0.f);
    b2Body* body = m_physics->createBody(def);
    b2World* world = m_physics->getWorld();
    // These two are settings of the whole world, not of this glass: from the first glass on they
    // replace the continuous physics that createWorld turned on.
    world->SetContinuousPhysics(false);
    world->SetSubStepping(false);

    int multiplier = 1;
    // Draws of 0 to 14 pass, 15 in 100. Type 2 has no badge, so it stays at a multiplier of 1 even
    // when the draw passes.
    if (RandomSource::nextModulo(100) <= 14) {
        if (type == 1) {
            multiplier = 2;
            Sprite* badge = BonusArt::spriteOrEmpty(imageName("coinflow_x2"), "CoinFlow::createMovingPlatformAtHeight");
            badge->setPosition(Vec2(w / 2, h / 1.25f));
            glass->addChild(badge);
        } else if (type == 3) {
            multiplier = 3;
            Sprite* badge = BonusArt::spriteOrEmpty(imageName("coinflow_x3"), "CoinFlow::createMovingPlatformAtHeight");
            badge->setPosition(Vec2(w / 2, h / 1.6f));
            glass->addChild(badge);
        }
    }
    // The record is attached only now because it carries the multiplier drawn above.
    m_physics->attachUserData(body, CoinFlowBodyData{CoinFlowBodyData::kPlatform, 0, glass, multiplier, fromRight});

    switch (type) {
        // A V with its tip at the picture's centre. In all three shapes the edges are solid, not
        // sensors, and the top is open for coins to fall in.
        case 1:
            addEdge(body, metres(-w / 2, h / 2), metres(0.f, 0.f), 0.f, false);
            addEdge(body, metres(w / 2, h / 2), metres(0.f, 0.f), 0.f, false);
            break;
        // A straight cup set left of the centre: for a picture 160 wide its walls stand at -64 and
        // about 29.
        case 2:
            addEdge(body, metres(-w / 2.5f, -h / 2.5f), metres(w / 5.5f, -h / 2.5f), 0.f, false);
            addEdge(body, metres(-w / 2.5f, h / 2), metres(-w / 2.5f, -h / 2.5f), 0.f, false);
            addEdge(body, metres(w / 5.5f, h / 2), metres(w / 5.5f, -h / 2.5f), 0.f, false);
            break;
        // A tub with slanting walls: for a picture of 200 by 120 the floor spans 66.7 points
        // either side at y -46, and the walls widen to 80 at y 60.
        default:
            addEdge(body, metres(-w / 3, -h / 2.6f), metres(w / 3, -h / 2.6f), 0.f, false);
            addEdge(body, metres(-w / 2.5f, h / 2), metres(-w / 3, -h / 2.6f), 0.f, false);
            addEdge(body, metres(w / 2.5f, h / 2), metres(w / 3, -h / 2.6f), 0.f, false);
            break;
    }
    return body;
}

void CoinFlow::generateBell(float) {
    // One bell a game at most: once bellUsed is set no further draw is made, and removeBell leaves
    // it set.
    if (bellUsed || RandomSource::nextModulo(100) >= static_cast<uint32_t>(kBellChance)) return;
    bellUsed = true;
    bellSprite = picture("coinRainBell", kBellStandIn);
    addChild(bellSprite, kBellZ);
    const Size size = bellSprite->getContentSize();
    b2BodyDef def;
    def.type = b2_staticBody;
    // Waits beyond the right edge, its lower side on the screen's bottom; the first bellPulse
    // brings it in, and the height stays the same from then on.
    def.position = metres(winSize.width + size.width / 2, size.height / 2);
    def.allowSleep = false;
    bellBody = m_physics->createBody(def);
    bellSprite->setPosition(BonusPhysics::toPoints(def.position));
    m_physics->attachUserData(bellBody, CoinFlowBodyData{CoinFlowBodyData::kBell, 0, bellSprite, 0, false});
    BonusPhysics::addCircle(bellBody, std::max(0.45f * size.width * bellSprite->getScale(), 0.5f), 0.f, 0.2f, 0.f,
                            true);

    // Pulses at 0, 1 and 2 seconds and removal at 3. The sequence runs on the layer and not on the
    // bell's sprite, because bellPulse stops all actions of the sprite and would cut it off.
    Action* sequence =
        Sequence::create(TZFuncHelper::create([this] { bellPulse(); }), DelayTime::create(kBellPulseInterval),
                         TZFuncHelper::create([this] { bellPulse(); }), DelayTime::create(kBellPulseInterval),
                         TZFuncHelper::create([this] { bellPulse(); }), DelayTime::create(kBellPulseInterval),
                         TZFuncHelper::create([this] { removeBell(); }), nullptr);
    // The tag lets removeBell stop the sequence when the bell is rung before its time is up.
    sequence->setTag(kBellSequenceTag);
    runAction(sequence);
}

void CoinFlow::bellPulse() {
    if (!bellSprite || !bellBody) return;
    const float width = bellSprite->getContentSize().width;
    // A bell as wide as the screen (or wider) still finds a place: the range is at least 1.
    const auto range = static_cast<uint32_t>(std::max(1, static_cast<int>(winSize.width - width)));
    // Keeps the whole bell on the screen: on a width of 1024 a bell 100 wide gets a centre from 50
    // to 973.
    const float x = width / 2 + static_cast<float>(RandomSource::nextModulo(range));
    const float y = bellSprite->getPositionY();
    bellSprite->stopAllActions();
    // The body has to move along with the sprite, as moveBodies puts the sprite back on its body
    // after the next step.
    bellBody->SetTransform(metres(x, y), bellBody->GetAngle());
    bellSprite->setPosition(Vec2(x, y));
    bellSprite->setOpacity(0);
    bellSprite->runAction(Sequence::create(FadeIn::create(kPulseFade), DelayTime::create(kPulseFade),
                                           FadeOut::create(kPulseFade), nullptr));
}

void CoinFlow::removeBell() {
    // Needed when the bell is rung early: the pulses still waiting would otherwise run on. At the
    // sequence's own end there is nothing left to wait for.
    stopActionByTag(kBellSequenceTag);
    if (bellBody) removeBody(bellBody);
    bellBody = nullptr;
    bellSprite = nullptr;
}

void CoinFlow::startCoinRain() {
    rainTime = 0.f;
    raining = true;
    schedule(schedule_selector(CoinFlow::coinRainTick));
}

void CoinFlow::coinRainTick(float dt) {
    rainTime += dt;
    // The tick that ends the rain still drops its row of coins below.
    if (rainTime > kRainTime) {
        rainTime = 0.f;
        raining = false;
        unschedule(schedule_selector(CoinFlow::coinRainTick));
    }
    // Straight under the top centre, so rain gets no sideways speed wherever the player is aiming.
    const Vec2 down(winSize.width * 0.5f, 0.f);
    for (float x = kRainSpacing; x < winSize.width - kRainSpacing; x += kRainSpacing) {
        const int kind = generateBiasedChoice() ? 1 : 0;
        createCoinBodyWithPosition(Vec2(x, winSize.height), down, kind);
    }
}

void CoinFlow::updateTimeLabel() {
    // Division rounds towards zero, so the final count of -1 still shows 0 seconds.
    const int seconds = halfSecondsLeft / 2;
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    // The zero is added below ten seconds: 20 half seconds give 00:10, 19 give 00:09.
    if (timeLabel) timeLabel->setString(stringWithFormat(halfSecondsLeft > 19 ? "00:%d" : "00:0%d", seconds));
}

void CoinFlow::updateScoreLabel() {
    auto* edges = BonusPhysics::userDataOf<CoinFlowBodyData>(edgesBody);
    if (!edges || edges->value == shownScore) return;
    shownScore = edges->value;
    if (scoreLabel) scoreLabel->setString(stringWithFormat("%d", shownScore));
    // A coin still in the air at the clock's end scores as it drains: what is owed grows with it.
    if (halfSecondsLeft < 0) oweScore(static_cast<double>(shownScore));
}

void CoinFlow::update(float dt) {
    if (!m_physics) return;
    if (dt > 0.f) stepTime += dt;
    int steps = 0;
    // A hair of slack: frames of 1/60 s make a step every other frame despite rounding.
    while (stepTime >= kStep - 1e-6f && steps < kMaxStepsPerFrame) {
        m_physics->step(kStep, 8, 1);
        stepTime -= kStep;
        ++steps;
    }
    // Having hit the limit, at most one step's worth of time is kept: after a stall the game loses
    // the rest instead of rushing to catch up.
    if (steps == kMaxStepsPerFrame) stepTime = std::min(stepTime, kStep);
    // Bodies are removed here, after the steps, because Box2D does not allow it while it is
    // stepping. Without a step nothing has moved, so the pass is skipped.
    if (steps > 0) moveBodies();
    updateTimeLabel();
    updateScoreLabel();
}

void CoinFlow::moveBodies() {
    const float W = winSize.width;
    m_physics->forEachBody([&](b2Body* body) {
        auto* record = BonusPhysics::userDataOf<CoinFlowBodyData>(body);
        if (!record || !record->sprite) return;
        Sprite* sprite = record->sprite;
        switch (record->kind) {
            case CoinFlowBodyData::kCoin: {
                const float x = sprite->getPositionX();
                if (x < 0.f || x > W) {
                    // Beyond either side the coin's sprite is no longer synced, and the body is
                    // removed only once its state says kGone.
                    if (record->state == CoinFlowBodyData::kGone) removeBody(body);
                } else if (sprite->getPositionY() + sprite->getContentSize().height < 0.f) {
                    // The test adds the unscaled picture height, so the coin's centre is at least
                    // that far under the screen before it goes.
                    removeBody(body);
                } else {
                    BonusPhysics::syncNode(sprite, body);
                }
                break;
            }
            case CoinFlowBodyData::kBell:
                BonusPhysics::syncNode(sprite, body);
                if (record->state == CoinFlowBodyData::kRung) {
                    // The bell's body and sprite are given up here, so the sync has to come before
                    // and neither may be used after.
                    removeBell();
                    getSharedSoundHelper()->playEffect(kBellSound);
                    startCoinRain();
                }
                break;
            case CoinFlowBodyData::kPlatform: {
                const float x = sprite->getPositionX();
                const float w = sprite->getContentSize().width;
                // Two widths of margin, well past the half width at which a glass starts, so a new
                // one is not removed at once. A glass 180 wide starts on the left at -90 and would
                // go there at -360.
                if (x + 2 * w < 0.f || x - 2 * w > W) {
                    removeBody(body);
                } else {
                    BonusPhysics::syncNode(sprite, body);
                }
                break;
            }
            case CoinFlowBodyData::kTube:
                // A touch turns only the body; this sync brings the picture along, and coinStream
                // takes its tilt from the picture.
                BonusPhysics::syncNode(sprite, body);
                break;
            default:
                break;
        }
    });
}

void CoinFlow::removeBody(b2Body* body) {
    m_physics->destroyBodyAndSprite<CoinFlowBodyData>(body);
}

int CoinFlow::countBodies(int kind) const {
    int count = 0;
    for (b2Body* body = m_physics->getWorld()->GetBodyList(); body; body = body->GetNext()) {
        auto* record = BonusPhysics::userDataOf<CoinFlowBodyData>(body);
        if (record && record->kind == kind) ++count;
    }
    return count;
}

void CoinFlow::onTimeEnds(float) {
    unschedule(schedule_selector(CoinFlow::onTimeEnds));
    // No step follows this, so the score handed over below can no longer change.
    unscheduleUpdate();
    getSharedSoundHelper()->stopBackgroundMusic();
    // The responder removes (and may free) the game while it takes the score.
    RefPtr<CoinFlow> keep(this);
    onClose(static_cast<double>(shownScore));
}

void CoinFlow::updateCannonAngleWithLocation(const Vec2& point) {
    // The aim is kept as touched even where the tilt is clamped, so coins may head further to the
    // side than the tube points.
    aimPoint = point;
    if (!tubeBody || !tubeSprite) return;
    const Vec2 tube = tubeSprite->getPosition();
    // Measured from straight down and positive to the left: a tube at (512, 768) and a touch at
    // (212, 468) give 45 degrees, before the clamp to kMaxTilt.
    const float degrees =
        std::clamp(std::atan2(tube.x - point.x, tube.y - point.y) * kDegreesPerRadian, -kMaxTilt, kMaxTilt);
    // Box2D counts angles counterclockwise, so the minus sign swings the mouth towards the touch.
    // The angle is set outright, so repeated touches do not add up.
    tubeBody->SetTransform(tubeBody->GetPosition(), -degrees * kPi / 180.f);
}

bool CoinFlow::ccTouchBegan(Touch* touch, Event*) {
    updateCannonAngleWithLocation(convertTouchToNodeSpace(touch));
    // Claims the touch; without this the moves and the end of it would not arrive, and dragging
    // would not aim.
    return true;
}

void CoinFlow::ccTouchMoved(Touch* touch, Event*) {
    updateCannonAngleWithLocation(convertTouchToNodeSpace(touch));
}

void CoinFlow::ccTouchEnded(Touch* touch, Event*) {
    updateCannonAngleWithLocation(convertTouchToNodeSpace(touch));
}
