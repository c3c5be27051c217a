/*
 * Runs a claw machine on a Box2D world: cupcakes are dynamic bodies whose pictures follow them,
 * while the claw's body follows its picture, which engine actions move. init builds pictures,
 * world, claw and pile in that order and sets the claw swinging; removeIntro then turns on touch
 * and the clock. A tap drops the claw, and each frame update steps the world and then syncBodies
 * acts on the state in every body's record, so states are how actions, physics and scoring talk to
 * each other. A vacuum glass brings a cleaner that swallows free cupcakes and blows them to the
 * score. When the clock ends, timeCount stops play and owes the score, and onTimeEnds hands it
 * over after a delay.
 */
#include "bonus/arcade/ClawCrane.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Touch.h"
#include "bonus/arcade/ClawCraneIntroLayer.h"
#include "bonus/common/BonusArt.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "labels/LabelTTF.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kGemSound = "gem_bonus.mp3";
constexpr const char* kCollectSound = "collect-money-rise-done.mp3";
constexpr const char* kVacuumSound = "vacuum-sound.mp3";
constexpr const char* kOpenClip = "open-clip";
constexpr const char* kCloseClip = "close-clip";
constexpr const char* kLabelFont = "Arial";
constexpr float kLabelSize = 40.f;
// The order of these layers matters: cupcakes are behind the claw and the claw is behind the
// machine's frame, while pop-ups and the vacuum cleaner are drawn over everything, the intro
// included.
constexpr int kBackgroundZ = 0;
constexpr int kCupcakeZ = 4;
constexpr int kClawZ = 18;
constexpr int kFrameZ = 19;
constexpr int kIntroZ = 20;
constexpr int kPopUpZ = 100;
constexpr float kCupcakeScale = 0.8f;
constexpr float kDropWait = 0.5f;
constexpr float kLurchWait = 0.1f;
constexpr float kReleaseDelay = 0.5f;
constexpr float kReleaseSpacing = 0.1f;
constexpr float kVacuumMoveTime = 1.f;
constexpr float kVacuumSuckTime = 0.5f;
constexpr float kVacuumTurnTime = 0.5f;
constexpr float kPopUpTime = 2.f;
// Negative, and y grows upwards here, so the points label drifts 200 points down while it fades.
constexpr float kPopUpRise = -200.f;
// Frames that add up to a whole step but for float rounding still take it.
constexpr double kStepSlack = 1e-6;

// The pictures laid out by their size have a stand-in size when the package lacks them.
const Size kBoxStandIn(260.f, 80.f);
const Size kClawStandIn(120.f, 150.f);
const Size kChainStandIn(24.f, 500.f);
const Size kCakeStandIn(100.f, 100.f);
const Size kVacuumStandIn(300.f, 200.f);

struct CupcakeType {
    int kind;
    int points;
    float radiusFactor;
};
// Indexed by type, which is the position in this table and not the kind stored in it.
// kGoldenCakeType and kVacuumGlassType name positions 3 and 4, so a new row has to go in together
// with those constants, cupcakeTypeForDraw and cupcakePictureName.
constexpr CupcakeType kCupcakeTypes[] = {
    {1, 2, 0.45f},
    {2, 5, 0.45f},
    {3, 10, 0.45f},
    {ClawCraneBodyData::kGoldenCakeKind, 35, 0.45f},
    {ClawCraneBodyData::kVacuumGlassKind, 0, 0.5f},
};
constexpr int kGoldenCakeType = 3;
constexpr int kVacuumGlassType = 4;

Sprite* picture(const std::string& name, const Size& standIn) {
    return BonusArt::spriteOrStandIn(Tools::imageBonusNameByStage(name), "ClawCrane", name, standIn);
}

// A draw below a bound taken from a window size: at least 1, so a window of no size draws 0.
uint32_t drawBelow(float size) {
    return RandomSource::nextModulo(static_cast<uint32_t>(std::max(1, static_cast<int>(size))));
}

// The picture's name of a cupcake type; the plain cakes draw one of their pictures.
std::string cupcakePictureName(int type) {
    // The three plain types share cake1 to cake8 without overlap: type 0 takes 1 to 3, type 1
    // takes 4 to 6 and type 2 takes 7 or 8. Only these cases use up a random draw.
    switch (type) {
        case 0:
            return "cake" + std::to_string(1 + RandomSource::nextModulo(3));
        case 1:
            return "cake" + std::to_string(4 + RandomSource::nextModulo(3));
        case 2:
            return "cake" + std::to_string(7 + RandomSource::nextModulo(2));
        case kGoldenCakeType:
            return "golden-cake";
        default:
            return "vacuum-glass";
    }
}

}  // namespace

std::vector<std::string> ClawCrane::pictures() {
    std::vector<std::string> names;
    for (const char* name :
         {"clawcrane-bg", "machineBg", "lblWinBackground", "lblTimeBackground", kOpenClip, "clawChain", "golden-cake",
          "vacuum-glass", "Collect-the-cupcakes", "clawcrane-go-1", "clawcrane-go-2"})
        names.push_back(Tools::imageBonusNameByStage(name));
    // Has to cover the same eight cakes that cupcakePictureName can draw; a cake added there needs
    // adding here too, or it is left out of the list.
    for (int cake = 1; cake <= 8; ++cake) names.push_back(Tools::imageBonusNameByStage("cake" + std::to_string(cake)));
    return names;
}

// Returns an autoreleased game, so the caller has to add it to a parent or retain it. A failed
// init deletes the half-built object and gives null.
ClawCrane* ClawCrane::create() {
    auto* game = new (std::nothrow) ClawCrane();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

ClawCrane::~ClawCrane() {
    // The world goes before the listener it reports to; the records go with the world.
    m_physics.reset();
    contactListener.reset();
    vacuumContents.clear();
}

bool ClawCrane::init() {
    if (!BonusGameLayer::init()) return false;
    m_bSharedPlay = false;
    setTouchEnabled(false);
    winSize = getContentSize();
    // The claw closes on a catch and opens again: both its pictures are decoded ahead and held, so neither is
    // decoded again after the other has shown a while. The vacuum cleaner a glass brings comes in play too.
    m_picturesAhead.decode({Tools::imageBonusNameByStage(kCloseClip), Tools::imageBonusNameByStage(kOpenClip),
                            Tools::imageBonusNameByStage("vacuum-big")});
    SoundHelper* sound = getSharedSoundHelper();
    for (const char* name : {kGemSound, kCollectSound, kVacuumSound}) sound->preloadStageEffect(name, g_sCurrentTheme);
    running = false;
    score = 0;
    halfSecondsLeft = kStartHalfSeconds;
    // Set before initImages, which writes this value into the time label; from then on syncBodies
    // rewrites a label only when its number differs from the one shown.
    shownSeconds = kStartHalfSeconds / 2;
    shownScore = 0;
    introDismissed = false;
    // Every move's time divides by it: a layer of no height keeps the design's speeds.
    speedScale = winSize.height > 0.f ? winSize.height / kDesignHeight : 1.f;
    headingLeft = true;
    vacuumActive = false;
    vacuumFromLeft = false;
    stepTime = 0.f;
    initImages();
    createWorld();
    createCrane();
    startGame();
    return true;
}

// Lays out the static pictures and both labels. The labels sit relative to their box: for a box
// 260 points wide the number is about 47 points right of its centre. A label can be null when it
// can't be made, so its later users check for that.
void ClawCrane::initImages() {
    const Vec2 centre(winSize.width * 0.5f, winSize.height * 0.5f);
    background = picture("clawcrane-bg", winSize);
    background->setPosition(centre);
    addChild(background, kBackgroundZ);
    machineFrame = picture("machineBg", winSize);
    machineFrame->setPosition(centre);
    addChild(machineFrame, kFrameZ);

    const Size backgroundSize = background->getContentSize();
    scoreBox = picture("lblWinBackground", kBoxStandIn);
    scoreBox->setPosition(Tools::getTopLeftCornerForObject(winSize, backgroundSize, scoreBox->getContentSize()));
    addChild(scoreBox, kFrameZ);
    timeBox = picture("lblTimeBackground", kBoxStandIn);
    timeBox->setPosition(Tools::getTopRightCornerForObject(winSize, backgroundSize, timeBox->getContentSize()));
    addChild(timeBox, kFrameZ);

    auto label = [this](Sprite* box, int value) {
        LabelTTF* made = LabelTTF::create(std::to_string(value), kLabelFont, kLabelSize);
        if (!made) return made;
        made->setAnchorPoint(Vec2(0.5f, 0.35f));
        made->setPosition(Vec2(box->getPositionX() + box->getContentSize().width / 5.5f, box->getPositionY() / 1.01f));
        addChild(made, kFrameZ);
        return made;
    };
    scoreLabel = label(scoreBox, score);
    timeLabel = label(timeBox, shownSeconds);
}

// Builds the world with a floor 50 points up and side walls 25 points in from the edges; there is
// no ceiling. The walls' body gets no record, and that is how the loops over all bodies tell it
// apart and skip it.
void ClawCrane::createWorld() {
    m_physics = std::make_unique<BonusPhysics>(b2Vec2(0.f, -15.f));
    b2World* world = m_physics->getWorld();
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(false);
    contactListener = std::make_unique<ClawCraneContactListener>();
    m_physics->setContactListener(contactListener.get());

    const float W = winSize.width / BonusPhysics::kPointsPerMetre;
    const float H = winSize.height / BonusPhysics::kPointsPerMetre;
    const float floorY = 50.f / BonusPhysics::kPointsPerMetre;
    const float inset = 25.f / BonusPhysics::kPointsPerMetre;
    b2BodyDef def;
    walls = m_physics->createBody(def);
    const b2Vec2 edges[][2] = {
        {b2Vec2(0.f, floorY), b2Vec2(W, floorY)},
        {b2Vec2(inset, H), b2Vec2(inset, 0.f)},
        {b2Vec2(W - inset, H), b2Vec2(W - inset, 0.f)},
    };
    const b2FixtureDef defaults;
    for (const auto& edge : edges) {
        b2EdgeShape shape;
        shape.SetTwoSided(edge[0], edge[1]);
        BonusPhysics::addFixture(walls, shape, 0.f, defaults.friction, defaults.restitution);
    }
    // Physics runs from here on, so the cupcakes already fall and settle behind the intro, before
    // the clock starts.
    scheduleUpdate();
}

// Makes the claw's picture, its chain and its body. The body's origin is the picture's anchor,
// 0.65 of the height above the bottom edge, so the jaw coordinates below are offsets from that
// point. Changing the anchor moves the picture against its sensors.
void ClawCrane::createCrane() {
    Sprite* claw = picture(kOpenClip, kClawStandIn);
    const Size size = claw->getContentSize();
    claw->setAnchorPoint(Vec2(0.5f, 0.65f));
    claw->setPosition(Vec2(winSize.width / 2.f, winSize.height - size.height));
    claw->setTag(kClawTag);
    addChild(claw, kClawZ);
    // The chain hangs as a child of the claw, behind it, with its anchor at its own bottom end, so
    // it reaches upwards and travels with every claw move without actions of its own.
    chain = picture("clawChain", kChainStandIn);
    chain->setAnchorPoint(Vec2(0.5f, 0.f));
    chain->setPosition(Vec2(size.width / 1.94f, size.height / 1.1f));
    claw->addChild(chain, -1);

    b2BodyDef def;
    // A kinematic body isn't moved by gravity or impacts and meets only dynamic bodies in Box2D,
    // so the claw makes no contacts with the walls or with cupcakes turned static in the vacuum.
    def.type = b2_kinematicBody;
    def.position = BonusPhysics::toMetres(claw->getPosition());
    def.allowSleep = false;
    crane = m_physics->createBody(def);
    ClawCraneBodyData record;
    record.kind = ClawCraneBodyData::kClawKind;
    record.category = ClawCraneBodyData::kClaw;
    record.sprite = claw;
    m_physics->attachUserData(crane, record);

    // Two slanted jaws and two straight fingers below them, all sensors: the claw never pushes a cupcake.
    const float w = size.width;
    const float h = size.height;
    // For an open claw of 120 by 150 points the right jaw runs from (40, 52.5) to (20, -52.5) and
    // its finger on down to (20, -97.5), the picture's bottom edge. The shapes are cut once from
    // the open picture and stay the same when the claw shows its closed one.
    const Vec2 jaws[][2] = {
        {Vec2(w / 3.f, 0.35f * h), Vec2(w / 6.f, -0.35f * h)},
        {Vec2(-w / 3.f, 0.35f * h), Vec2(-w / 6.f, -0.35f * h)},
        {Vec2(w / 6.f, -0.35f * h), Vec2(w / 6.f, -0.65f * h)},
        {Vec2(-w / 6.f, -0.35f * h), Vec2(-w / 6.f, -0.65f * h)},
    };
    for (const auto& jaw : jaws) {
        b2EdgeShape shape;
        shape.SetTwoSided(BonusPhysics::toMetres(jaw[0]), BonusPhysics::toMetres(jaw[1]));
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.f;
        fixture.isSensor = true;
        crane->CreateFixture(&fixture);
    }
}

// The record's sprite is the one place the claw's picture is kept, so null here means the crane
// has no record either.
Sprite* ClawCrane::getClaw() const {
    const ClawCraneBodyData* data = dataOf(crane);
    return data ? data->sprite : nullptr;
}

// Fills the machine and starts the claw. The glass goes in before the pile because a cupcake that
// overlaps an earlier one is refused: placed first it has no cupcake to overlap, and the pile
// forms around it.
void ClawCrane::startGame() {
    running = true;
    const float W = winSize.width;
    // For a window 1000 points wide the draw is 0 to 799, giving x from 100 to 899, so cupcakes
    // start clear of the outer tenth on each side.
    const int glassX = static_cast<int>(0.1f * W + static_cast<float>(drawBelow(0.8f * W)));
    // The draw of 0 to 19 leaves a factor of 38 down to 19, so the glass starts between 840 and
    // 460 points up, in steps of 20.
    const int glassY = (38 - static_cast<int>(RandomSource::nextModulo(20))) * 20 + 80;
    const Vec2 target(W / 2.f, 0.f);
    createCupcakeBodyWithPosition(Vec2(static_cast<float>(glassX), static_cast<float>(glassY)), target,
                                  kVacuumGlassType);
    for (int row = 0; row < kPileRows; ++row) {
        const float y = 80.f + 20.f * static_cast<float>(row);
        for (int i = 0; i < kPileAttemptsPerRow; ++i) createRandomCupcakeAtHeight(y);
    }
    introLayer = ClawCraneIntroLayer::create();
    if (introLayer) addChild(introLayer, kIntroZ);
    startCraneMovement();
}

// Maps a draw of 0 to 99 to a type: 66 to 99 gives type 0 (34 in 100), 36 to 65 type 1 (30), 11 to
// 35 type 2 (25) and 0 to 10 the golden cake (11). The vacuum glass never comes from here;
// startGame places it.
int ClawCrane::cupcakeTypeForDraw(int r) {
    if (r >= 66) return 0;
    if (r >= 36) return 1;
    if (r >= 11) return 2;
    return kGoldenCakeType;
}

b2Body* ClawCrane::createRandomCupcakeAtHeight(float y) {
    const int type = cupcakeTypeForDraw(static_cast<int>(RandomSource::nextModulo(100)));
    const float W = winSize.width;
    const int x = static_cast<int>(0.1f * W + static_cast<float>(drawBelow(0.8f * W)));
    return createCupcakeBodyWithPosition(Vec2(static_cast<float>(x), y), Vec2(W / 2.f, 0.f), type);
}

// Makes one cupcake, picture and body, or returns null for an unknown type or when its place is
// taken. The target only steers the sideways speed of the throw.
b2Body* ClawCrane::createCupcakeBodyWithPosition(const Vec2& position, const Vec2& target, int type) {
    if (type < 0 || type > kVacuumGlassType) {
        SmartLogger::log("ClawCrane::createCupcakeBodyWithPosition - no cupcake type %d", type);
        return nullptr;
    }
    const CupcakeType& kind = kCupcakeTypes[type];
    Sprite* cake = picture(cupcakePictureName(type), kCakeStandIn);
    if (Texture2D* texture = cake->getTexture()) texture->setAntiAliasTexParameters();
    cake->setScale(kCupcakeScale);
    cake->setPosition(position);
    if (kind.kind == ClawCraneBodyData::kGoldenCakeKind || kind.kind == ClawCraneBodyData::kVacuumGlassKind) {
        if (ParticleSystemQuad* twinkle = Tools::emitterForName("cupcake-twinkle")) {
            const Size size = cake->getContentSize();
            twinkle->setPositionType(ParticleSystem::PositionType::GROUPED);
            twinkle->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
            twinkle->setPosVar(Vec2(size.width / 3.f, size.height / 3.f));
            twinkle->setAutoRemoveOnFinish(false);
            cake->addChild(twinkle);
        }
    }

    // Compares scaled bounding boxes, not circles, so cupcakes whose corners alone would touch are
    // refused as well. The claw is left out, as it hangs over the pile without taking up room. The
    // check comes before addChild and createBody, so a refusal leaves nothing on the layer or in
    // the world.
    const Rect box = cake->getBoundingBox();
    bool overlaps = false;
    m_physics->forEachBody([&](b2Body* body) {
        const ClawCraneBodyData* other = dataOf(body);
        if (overlaps || !other || other->category == ClawCraneBodyData::kClaw || !other->sprite) return;
        overlaps = other->sprite->getBoundingBox().intersectsRect(box);
    });
    if (overlaps) return nullptr;

    addChild(cake, kCupcakeZ);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = BonusPhysics::toMetres(position);
    def.angle = static_cast<float>(RandomSource::nextModulo(62800)) / 10000.f;
    const float spin = static_cast<float>(RandomSource::nextModulo(25000)) / 10000.f;
    def.angularVelocity = RandomSource::nextModulo(2) == 0 ? spin : -spin;
    // The heading is measured from the top centre of the window. A target at W / 2, as startGame
    // and createRandomCupcakeAtHeight pass, gives u = 0 and a start straight down at 6 metres a
    // second; a target to the side adds up to 9.375 sideways.
    const Vec2 heading = target - Vec2(winSize.width / 2.f, winSize.height);
    const float length = heading.length();
    const float u = length > 0.f ? heading.x / length : 0.f;
    def.linearVelocity = b2Vec2(9.375f * u, -6.f);
    def.allowSleep = false;
    b2Body* body = m_physics->createBody(def);
    ClawCraneBodyData record;
    record.kind = kind.kind;
    record.category = ClawCraneBodyData::kCupcake;
    record.state = ClawCraneBodyData::kFree;
    record.sprite = cake;
    record.points = kind.points;
    m_physics->attachUserData(body, record);

    // A body of at least a point: a picture of no width still makes a cupcake.
    BonusPhysics::addCircle(body, std::max(kind.radiusFactor * cake->getContentSize().width * kCupcakeScale, 1.f), 0.1f,
                            0.1f, 0.05f);
    return body;
}

// Begins the timed part of the game. The claw has been swinging since init, but without touch it
// can't be launched until now.
void ClawCrane::removeIntro() {
    // A second press (one queued with the first) starts nothing twice.
    if (introDismissed || isClosed()) return;
    introDismissed = true;
    introLayer = nullptr;
    setTouchEnabled(true);
    getSharedSoundHelper()->playClawCraneBkSound();
    schedule(schedule_selector(ClawCrane::timeCount), kClockInterval);
}

// Turns a distance into a move's duration, with speed in tens of points a second at the design
// height: 500 points at speed 25 and scale 1 take 50 / 25 = 2 s. On a layer twice as tall the same
// 500 points take 1 s, so a move across the same share of the height lasts as long.
float ClawCrane::timeFromSource(const Vec2& from, const Vec2& to, float speed) const {
    return (from.distance(to) / 10.f) / (speedScale * speed);
}

// Stops half a claw's width short of the edge, so the picture stays wholly inside the window. The
// y is the claw's own, which keeps the swing level.
Vec2 ClawCrane::swingEnd(bool left) const {
    Sprite* claw = getClaw();
    const float half = claw ? claw->getContentSize().width / 2.f : 0.f;
    const float y = claw ? claw->getPositionY() : winSize.height;
    return Vec2(left ? half : winSize.width - half, y);
}

// Starts the swing from wherever the claw is, then hands over to the endless loop. Both branches
// reach that hand-over at the left end, because the loop opens with a full leg to the right timed
// from there. Setting kSwinging here is what lets launchCrane accept the next tap.
void ClawCrane::startCraneMovement() {
    Sprite* claw = getClaw();
    if (!claw) return;
    dataOf(crane)->state = ClawCraneBodyData::kSwinging;
    claw->stopAllActions();
    const Vec2 left = swingEnd(true);
    const Vec2 right = swingEnd(false);
    auto toggle = [this] { return TZFuncHelper::create([this] { toggleCraneMovementDirection(); }); };
    auto endless = TZFuncHelper::create([this] { startCraneEndlessMovement(); });
    if (headingLeft) {
        claw->runAction(Sequence::create(MoveTo::create(timeFromSource(claw->getPosition(), left, kSwingSpeed), left),
                                         toggle(), endless, nullptr));
        return;
    }
    claw->runAction(Sequence::create(MoveTo::create(timeFromSource(claw->getPosition(), right, kSwingSpeed), right),
                                     toggle(), MoveTo::create(timeFromSource(right, left, kSwingSpeed), left), toggle(),
                                     endless, nullptr));
}

void ClawCrane::startCraneEndlessMovement() {
    Sprite* claw = getClaw();
    if (!claw) return;
    claw->stopAllActions();
    const Vec2 left = swingEnd(true);
    const Vec2 right = swingEnd(false);
    const float leg = timeFromSource(left, right, kSwingSpeed);
    claw->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(leg, right), TZFuncHelper::create([this] { toggleCraneMovementDirection(); }),
        MoveTo::create(leg, left), TZFuncHelper::create([this] { toggleCraneMovementDirection(); }), nullptr)));
}

void ClawCrane::stopCraneMovement() {
    if (Sprite* claw = getClaw()) claw->stopAllActions();
}

bool ClawCrane::ccTouchBegan(Touch*, Event*) {
    if (running) launchCrane();
    return true;
}

// Accepts a tap only while the claw swings, so taps during a drop or a lift do nothing. The
// sequence is the empty-handed case: down, close, wait 0.5 s, back up, open, swing on. A catch
// cuts it short, as syncClaw stops these actions and runs lurchCrane instead.
void ClawCrane::launchCrane() {
    Sprite* claw = getClaw();
    ClawCraneBodyData* data = dataOf(crane);
    // The claw is tested first because data is null whenever the crane has no record, and then the
    // claw is null too.
    if (!claw || data->state != ClawCraneBodyData::kSwinging) return;
    claw->stopAllActions();
    const float height = claw->getContentSize().height;
    const Vec2 bottom(claw->getPositionX(), height / 2.f);
    const Vec2 top(claw->getPositionX(), winSize.height - height);
    claw->runAction(Sequence::create(MoveTo::create(timeFromSource(claw->getPosition(), bottom, kDropSpeed), bottom),
                                     TZFuncHelper::create([this] { closeCrane(); }), DelayTime::create(kDropWait),
                                     MoveTo::create(timeFromSource(bottom, top, kDropSpeed), top),
                                     TZFuncHelper::create([this] { openCrane(); }),
                                     TZFuncHelper::create([this] { startCraneMovement(); }), nullptr));
    data->state = ClawCraneBodyData::kDropping;
}

void ClawCrane::setClawPicture(const char* name) {
    Sprite* claw = getClaw();
    if (!claw) return;
    const std::string path = Tools::imageBonusNameByStage(name);
    if (Texture2D* texture = TextureCache::getInstance()->addImage(path)) {
        claw->setTexture(texture);
        // The two claw pictures may differ in size, so the rect is set from the new texture and
        // the chain is hung again from the new size. A missing picture leaves the old one showing.
        claw->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    } else {
        SmartLogger::log("ClawCrane::setClawPicture - missing picture %s", name);
    }
    const Size size = claw->getContentSize();
    if (chain) chain->setPosition(Vec2(size.width / 1.94f, size.height / 1.1f));
}

void ClawCrane::closeCrane() {
    setClawPicture(kCloseClip);
}

void ClawCrane::openCrane() {
    setClawPicture(kOpenClip);
}

// Lifts a catch: up from the current height, 0.1 s at the top, count the cupcake, then 0.5 s
// before the claw opens and swings again. syncBodies keeps the cupcake at the claw meanwhile. If
// the clock ends before the count, stopCraneMovement cancels this sequence and the cupcake adds
// nothing.
void ClawCrane::lurchCrane() {
    Sprite* claw = getClaw();
    if (!claw) return;
    claw->stopAllActions();
    const Vec2 top(claw->getPositionX(), winSize.height - claw->getContentSize().height);
    claw->runAction(Sequence::create(MoveTo::create(timeFromSource(claw->getPosition(), top, kDropSpeed), top),
                                     DelayTime::create(kLurchWait),
                                     TZFuncHelper::create([this] { pickUpCaughtCupcake(); }),
                                     DelayTime::create(kDropWait), TZFuncHelper::create([this] { openCrane(); }),
                                     TZFuncHelper::create([this] { startCraneMovement(); }), nullptr));
}

void ClawCrane::pickUpCaughtCupcake() {
    pickUpCupcake(caughtCupcake);
}

// Advances the physics in equal steps whatever the frame rate and carries the remainder over. With
// a step of 1/60 s, a frame of 0.04 s makes two steps and leaves about 0.0067 s for the next
// frame. Returns the number of steps made.
int ClawCrane::stepWorld(float dt) {
    int steps = 0;
    stepTime += dt;
    while (stepTime + kStepSlack >= kStep) {
        // After a long stall the backlog is dropped, so the world falls behind real time instead
        // of spending ever longer frames catching up.
        if (steps == kMaxStepsPerFrame) {
            stepTime = 0.f;
            break;
        }
        m_physics->step(kStep, kVelocityIterations, kPositionIterations);
        stepTime -= kStep;
        ++steps;
    }
    // The slack can let a step go when the sum is a hair short of it, which leaves a tiny negative
    // remainder.
    stepTime = std::max(stepTime, 0.f);
    return steps;
}

// The step has to be over before syncBodies, since Box2D doesn't allow bodies to be moved, retyped
// or destroyed while the world is stepping.
void ClawCrane::update(float dt) {
    if (!m_physics) return;
    stepWorld(dt);
    syncBodies();
}

void ClawCrane::syncClaw(b2Body* body, ClawCraneBodyData* data) {
    if (data->state == ClawCraneBodyData::kHasCaught) {
        // Leaving kHasCaught at once makes the lift start a single time. The claw closes before
        // lurchCrane runs, because that reads the height of the picture then showing to work out
        // the top.
        data->state = ClawCraneBodyData::kLifting;
        closeCrane();
        if (data->sprite) data->sprite->stopAllActions();
        lurchCrane();
    }
    // The claw goes where its actions take its picture.
    if (data->sprite) body->SetTransform(BonusPhysics::toMetres(data->sprite->getPosition()), 0.f);
}

// Removes a cupcake together with every pointer the game keeps to it. The picture goes first, with
// cleanup, because actions queued on it by unleashCakesFromVacuum hold this body and must not run
// once it is destroyed.
void ClawCrane::removeCupcake(b2Body* body, ClawCraneBodyData* data) {
    if (data->sprite) data->sprite->removeFromParentAndCleanup(true);
    data->sprite = nullptr;
    if (caughtCupcake == body) caughtCupcake = nullptr;
    vacuumContents.erase(std::remove(vacuumContents.begin(), vacuumContents.end(), body), vacuumContents.end());
    m_physics->destroyBody(body);
}

// Brings pictures and bodies together after the step. Free and caught cupcakes have their picture
// follow the body; swallowed ones are both pinned to the nozzle; blown ones have the body follow
// the picture's flight. A collected cupcake is destroyed during the walk, so forEachBody has to
// allow the visited body to go.
void ClawCrane::syncBodies() {
    m_physics->forEachBody([this](b2Body* body) {
        ClawCraneBodyData* data = dataOf(body);
        if (!data) return;
        if (data->category == ClawCraneBodyData::kClaw) {
            syncClaw(body, data);
            return;
        }
        Sprite* cake = data->sprite;
        switch (data->state) {
            case ClawCraneBodyData::kCollected:
                removeCupcake(body, data);
                return;
            case ClawCraneBodyData::kCaught:
                // Set anew every frame, which overrides whatever gravity did in the step and holds
                // the cupcake at the claw; its picture is then placed by the common code below.
                body->SetTransform(crane->GetPosition() + b2Vec2(0.f, kCaughtLift), body->GetAngle());
                caughtCupcake = body;
                break;
            case ClawCraneBodyData::kInVacuum:
                if (cake) cake->setPosition(vacuumNozzle);
                body->SetTransform(BonusPhysics::toMetres(vacuumNozzle), 0.f);
                return;
            case ClawCraneBodyData::kBlownToScore:
                if (cake) body->SetTransform(BonusPhysics::toMetres(cake->getPosition()), 0.f);
                return;
            default:
                break;
        }
        if (!cake) return;
        const Vec2 at = BonusPhysics::toPoints(body->GetPosition());
        cake->setPosition(Vec2(at.x, at.y - kSpriteDrop));
        // Box2D turns anticlockwise in radians and a node clockwise in degrees, hence the sign and
        // the factor.
        cake->setRotation(-body->GetAngle() * BonusPhysics::kDegreesPerRadian);
    });

    // Two ticks make one shown second: 61 and 60 both show 30. The -1 left when the clock ends
    // would still divide to 0.
    const int seconds = halfSecondsLeft / 2;
    if (seconds != shownSeconds) {
        shownSeconds = seconds;
        if (timeLabel) timeLabel->setString(std::to_string(seconds));
    }
    if (score != shownScore) {
        shownScore = score;
        if (scoreLabel) scoreLabel->setString(std::to_string(score));
    }
}

// Counts a cupcake, whether lifted by the claw or blown in by the vacuum. The switch to kCollected
// makes it count once, and the body itself is left for the next syncBodies to destroy.
void ClawCrane::pickUpCupcake(b2Body* body) {
    ClawCraneBodyData* data = dataOf(body);
    if (!data || data->category != ClawCraneBodyData::kCupcake || data->state == ClawCraneBodyData::kCollected) return;
    score += data->points;
    data->state = ClawCraneBodyData::kCollected;
    // A cupcake blown towards the score before the clock ran out adds to what is owed.
    if (halfSecondsLeft < 0) oweScore(static_cast<double>(score));
    // Needs the picture's position, so it runs while the picture still exists; the glass is worth
    // 0 and shows no label.
    if (data->points > 0 && data->sprite) popUpPoints(data->points, data->sprite->getPosition());
    if (data->kind == ClawCraneBodyData::kVacuumGlassKind) {
        startVacuumCleaner();
    } else if (data->kind == ClawCraneBodyData::kGoldenCakeKind) {
        playOpenMachineEffect(kGemSound);
    } else {
        playOpenMachineEffect(kCollectSound);
    }
}

void ClawCrane::popUpPoints(int points, const Vec2& at) {
    LabelBMFont* label =
        LabelBMFont::create("+" + std::to_string(points), Tools::fontBonusForName("komika-clawcrane-win"));
    if (!label) {
        SmartLogger::log("ClawCrane::popUpPoints - no pop-up font");
        return;
    }
    label->setColor(Color3B(255, 255, 0));
    if (!Tools::isHighRes()) label->setScale(0.5f);
    label->setPosition(at);
    addChild(label, kPopUpZ);
    label->runAction(Sequence::create(
        Spawn::create(MoveBy::create(kPopUpTime, Vec2(0.f, kPopUpRise)), FadeTo::create(kPopUpTime, 0), nullptr),
        RemoveSelf::create(), nullptr));
}

// Slides the cleaner in from a random side until its outer edge meets the window's edge, then lets
// it suck for 0.5 s more. vacuumStep runs through both parts, about 1.5 s in all. A glass
// collected before clearVacuumCleaner has run brings no second cleaner.
void ClawCrane::startVacuumCleaner() {
    if (vacuumActive) return;
    vacuumActive = true;
    playOpenMachineEffect(kVacuumSound);
    vacuum = picture("vacuum-big", kVacuumStandIn);
    addChild(vacuum, kPopUpZ);
    const float half = vacuum->getContentSize().width / 2.f;
    const float y = winSize.height / 2.f;
    vacuumFromLeft = RandomSource::next() % 2 == 0;
    Vec2 in(half, y);
    if (vacuumFromLeft) {
        vacuum->setPosition(Vec2(-half, y));
    } else {
        vacuum->setFlipX(true);
        vacuum->setPosition(Vec2(winSize.width + half, y));
        in = Vec2(winSize.width - half, y);
    }
    vacuum->runAction(Sequence::create(MoveTo::create(kVacuumMoveTime, in), DelayTime::create(kVacuumSuckTime),
                                       TZFuncHelper::create([this] { unleashCakesFromVacuum(); }), nullptr));
    schedule(schedule_selector(ClawCrane::vacuumStep));
}

// Works out the nozzle from the cleaner's position each frame: the edge that leads into the
// window, a third of the height below centre. A 300 by 200 picture at (150, 400) coming from the
// left has its nozzle at (300, 333.3).
void ClawCrane::vacuumStep(float) {
    if (!vacuum) return;
    const Size size = vacuum->getContentSize();
    const Vec2 at = vacuum->getPosition();
    const float x = vacuumFromLeft ? at.x + size.width / 2.f : at.x - size.width / 2.f;
    vacuumNozzle = Vec2(x, at.y - size.height / 3.f);
    suckNearbyBallons(BonusPhysics::toMetres(vacuumNozzle));
}

void ClawCrane::suckNearbyBallons(const b2Vec2& nozzle) {
    m_physics->forEachBody([&](b2Body* body) {
        ClawCraneBodyData* data = dataOf(body);
        // Only free cupcakes are drawn in, so one held by the claw stays there and one already
        // swallowed isn't stored twice.
        if (!data || data->category != ClawCraneBodyData::kCupcake || data->state != ClawCraneBodyData::kFree) return;
        const b2Vec2 towards = nozzle - body->GetPosition();
        const float d = towards.Length();
        if (d < kSuckReach && body->GetType() == b2_dynamicBody) {
            // From one metre outwards, up to kSuckReach, the pull is a flat kSuckForce; nearer it
            // can grow as 1 / d, with kMinSuckDistance keeping it finite. At d = 0 there is no
            // direction to pull in, so the force is zero.
            const float magnitude = kSuckForce * std::max(1.f / std::max(d, kMinSuckDistance), 1.f);
            const b2Vec2 direction = d > 0.f ? (1.f / d) * towards : b2Vec2_zero;
            body->ApplyForce(magnitude * direction, body->GetPosition(), true);
        }
        if (d < kSuckInDistance) storeCakeInVacuum(body);
    });
}

void ClawCrane::storeCakeInVacuum(b2Body* body) {
    ClawCraneBodyData* data = dataOf(body);
    if (!data) return;
    vacuumContents.push_back(body);
    if (data->sprite) data->sprite->setVisible(false);
    data->state = ClawCraneBodyData::kInVacuum;
    // As a sensor the hidden cupcake pushes nothing while it is carried along with the nozzle, and
    // as a static body it no longer falls.
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) fixture->SetSensor(true);
    body->SetType(b2_staticBody);
}

// Turns the cleaner so that its nozzle side faces the score. Unturned it faces right when it came
// from the left, so a score straight to the right gives 90 - 90 = 0 degrees, and one straight
// above gives 90 + 180 = 270 clockwise, which is up.
void ClawCrane::directVacuumAtScore() {
    if (!vacuum) return;
    const Vec2 at = vacuum->getPosition();
    const Vec2 label = scoreLabel ? scoreLabel->getPosition() : scoreBox->getPosition();
    const float angle = std::atan2(at.x - label.x, at.y - label.y) * BonusPhysics::kDegreesPerRadian;
    const float rotation = (vacuumFromLeft ? 90.f : -90.f) + angle;
    // Clockwise, as the engine turns a node.
    const float radians = rotation / BonusPhysics::kDegreesPerRadian;
    // The nozzle is turned by the same angle about the cleaner's centre: with the centre at (150,
    // 400) and the nozzle at (300, 333.3), 270 degrees takes it to (216.7, 550). It jumps there at
    // once, while the picture takes 0.5 s to turn.
    const Vec2 arm = vacuumNozzle - at;
    vacuumNozzle = at + Vec2(arm.x * std::cos(radians) + arm.y * std::sin(radians),
                             -arm.x * std::sin(radians) + arm.y * std::cos(radians));
    vacuum->runAction(RotateTo::create(kVacuumTurnTime, rotation));
}

// Queues the release of everything swallowed. vacuumStep has to stop first, or it would put the
// nozzle back to its unturned place. The first cupcake leaves after 0.5 s, when the turn is done,
// and the others follow 0.1 s apart; with three they go at 0.5, 0.6 and 0.7 s and the cleaner
// withdraws at 0.8 s.
void ClawCrane::unleashCakesFromVacuum() {
    unschedule(schedule_selector(ClawCrane::vacuumStep));
    directVacuumAtScore();
    const Vec2 label = scoreLabel ? scoreLabel->getPosition() : scoreBox->getPosition();
    const float flight = timeFromSource(vacuumNozzle, label, kDropSpeed);
    for (size_t i = 0; i < vacuumContents.size(); ++i) {
        b2Body* body = vacuumContents[i];
        Sprite* cake = dataOf(body)->sprite;
        if (!cake) continue;
        cake->runAction(Sequence::create(DelayTime::create(kReleaseDelay + kReleaseSpacing * static_cast<float>(i)),
                                         TZFuncHelper::create([this, body] { releaseCakeFromVacuum(body); }),
                                         MoveTo::create(flight, label),
                                         TZFuncHelper::create([this, body] { pickUpCupcake(body); }), nullptr));
    }
    if (!vacuum) return;
    vacuum->runAction(
        Sequence::create(DelayTime::create(kReleaseDelay + kReleaseSpacing * static_cast<float>(vacuumContents.size())),
                         TZFuncHelper::create([this] { stopVacuumCleaner(); }), nullptr));
}

void ClawCrane::releaseCakeFromVacuum(b2Body* body) {
    ClawCraneBodyData* data = dataOf(body);
    if (!data) return;
    // Without this change syncBodies would put the picture back on the nozzle every frame and the
    // flight would go nowhere.
    data->state = ClawCraneBodyData::kBlownToScore;
    if (data->sprite) data->sprite->setVisible(true);
}

// Runs after the last release, so the list can be emptied; the flying cupcakes are reached through
// their own actions. The cleaner turns level again before sliding out on the side it came from.
void ClawCrane::stopVacuumCleaner() {
    vacuumContents.clear();
    if (!vacuum) return;
    const float half = vacuum->getContentSize().width / 2.f;
    const Vec2 out(vacuumFromLeft ? -half : winSize.width + half, vacuum->getPositionY());
    vacuum->runAction(Sequence::create(RotateTo::create(kVacuumTurnTime, 0.f), MoveTo::create(kVacuumMoveTime, out),
                                       TZFuncHelper::create([this] { clearVacuumCleaner(); }), nullptr));
}

void ClawCrane::clearVacuumCleaner() {
    vacuumActive = false;
    if (vacuum) vacuum->removeFromParentAndCleanup(true);
    vacuum = nullptr;
}

// One tick of the clock. The tick that finds 0 ends the game, so there is one tick more than
// kStartHalfSeconds, and the count is left at -1, which pickUpCupcake reads as the clock having
// run out.
void ClawCrane::timeCount(float) {
    const int before = halfSecondsLeft--;
    if (before > 0) return;
    // The physics, the timers (the vacuum's too) and the claw stop; cupcakes already blown towards the score
    // still arrive and count.
    unschedule(schedule_selector(ClawCrane::timeCount));
    unscheduleUpdate();
    stopAllActions();
    unscheduleAllSelectors();
    stopCraneMovement();
    if (vacuum) vacuum->stopAllActions();
    running = false;
    // The score is owed from the clock's end, before the delay to the close.
    oweScore(static_cast<double>(score));
    // Has to come after unscheduleAllSelectors, which would otherwise cancel the close as well.
    scheduleOnce(schedule_selector(ClawCrane::onTimeEnds), kEndDelay);
}

void ClawCrane::onTimeEnds(float) {
    unschedule(schedule_selector(ClawCrane::onTimeEnds));
    getSharedSoundHelper()->stopBackgroundMusic();
    // The responder removes (and may free) the game while it takes the score.
    RefPtr<ClawCrane> keep(this);
    onClose(static_cast<double>(score));
}
