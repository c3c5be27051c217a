/*
 * Runs a timed catching game: coins fall in a physics world while the player drags a box along the
 * bottom, and the caught total is owed and handed on at the end. Setting up builds the pictures,
 * the start button, the world and the box body, in that order, with touches off until start is
 * pressed. From then on two schedules work side by side: the clock drops new coins, and the frame
 * tick steps the world, moves the sprites after their bodies and refreshes both labels. The
 * running total lives in the user data of the box's body, so the score label, the owed amount and
 * the closing call all read the same number. When the clock runs out both schedules stop, which
 * freezes that number until the game closes.
 */
#include "bonus/common/BonusVaultLayer.h"

#include <cstdio>
#include <new>
#include <string>

#include "base/Director.h"
#include "base/Touch.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/VelloraContactListener.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kLabelFont = "Arial";
constexpr float kLabelSize = 20.f;
// A full turn as the drawn start angle scales it (2^32 draws to 6.28 rad), and the largest spin.
constexpr double kTurn = 6.28;
constexpr double kMaxSpin = 2.5;
constexpr double kDrawRange = 4294967296.0;

std::string picture(const char* name) {
    return Tools::imageNameForName(std::string("Others/BonusVaultScreen/") + name);
}

// Callers use the result without a null check, so this has to yield a sprite even for a picture
// that cannot be had.
Sprite* sprite(const char* name) {
    return BonusArt::spriteOrEmpty(picture(name), "BonusVaultLayer::sprite", name);
}

std::string format(const char* pattern, int value) {
    char text[24];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

// The rows must stay in falling order of lowestDraw and end with 0, because kindForDraw takes the
// first row the draw reaches. Of the draws 0 to 99, 59 give the 1 coin (41 to 99), 27 the 2, 7 the
// 5, 4 the 10 and 3 the bag of 25. Rarer kinds start with a faster fall, and the bag alone neither
// turns nor spins.
const std::array<BonusVaultLayer::CoinKind, 5>& BonusVaultLayer::coinTable() {
    static const std::array<CoinKind, 5> kKinds = {{
        {41, "coin-1", 1, -4.f, true},
        {14, "coin-2", 2, -6.f, true},
        {7, "coin-5", 5, -7.f, true},
        {3, "coin-10", 10, -8.f, true},
        {0, "coinbag-25", 25, -12.f, false},
    }};
    return kKinds;
}

// A draw of 13 misses 41 and 14 but reaches 7, so it gives index 2, the coin worth 5. A negative
// draw reaches no row and falls through to the last kind.
int BonusVaultLayer::kindForDraw(int r) {
    for (size_t kind = 0; kind < coinTable().size(); ++kind) {
        if (r >= coinTable()[kind].lowestDraw) return static_cast<int>(kind);
    }
    return static_cast<int>(coinTable().size()) - 1;
}

// The fixed names repeat those the init methods load, so a picture added there belongs here too.
// The coin pictures come from the table and follow it by themselves.
std::vector<std::string> BonusVaultLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name : {"bonusBackground", "lblWinBackground", "lblTimeBackground", "velloraFirstTitle",
                             "velloraStartBtn-1", "velloraStartBtn-2", "coinbox-bottom", "coinbox-top"})
        names.push_back(picture(name));
    for (const CoinKind& coin : coinTable()) names.push_back(picture(coin.picture));
    return names;
}

// A game whose init fails is deleted here, so the destructor has to cope with a world and a
// listener that were never made.
BonusVaultLayer* BonusVaultLayer::create() {
    auto* game = new (std::nothrow) BonusVaultLayer();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

Scene* BonusVaultLayer::scene() {
    SmartLogger::log("BonusVaultLayer::scene INICIO");
    Scene* scene = Scene::create();
    if (scene) {
        if (BonusVaultLayer* game = BonusVaultLayer::create()) scene->addChild(game);
    }
    SmartLogger::log("BonusVaultLayer::scene END");
    return scene;
}

BonusVaultLayer::~BonusVaultLayer() {
    dealloc();
}

// The box body belongs to the world and goes with it. Clearing the pointer makes getBoxValue
// answer 0 and updateBoxWallBodysPosition do nothing afterwards.
void BonusVaultLayer::dealloc() {
    // The world goes before its listener.
    m_physics.reset();
    contactListener.reset();
    box = nullptr;
}

bool BonusVaultLayer::init() {
    SmartLogger::log("BonusVaultLayer init");
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    setTouchEnabled(false);
    // The coins fall one kind after another through the play: held while the game lasts.
    m_picturesAhead.decode(pictures());
    // The order matters from here on: boxStart needs winSize, the time label reads the timeLeft
    // set by initVariables, and the box body needs the world of createWorld.
    winSize = Director::getInstance()->getWinSize();
    initVariables();
    boxStart = Vec2(winSize.width / 5, winSize.height / 10);
    initImages();
    initButtons();
    createWorld();
    createBoxWallBodys();
    return true;
}

// timeLeft counts clock calls, two to each second on the label. The shown values start equal to
// what initImages writes, so the labels are not set again until something changes.
void BonusVaultLayer::initVariables() {
    timeLeft = kStartTimeLeft;
    shownSeconds = kStartTimeLeft / 2;
    shownScore = 0;
}

void BonusVaultLayer::onExit() {
    SmartLogger::log("BonusVaultLayer::onExit");
    ModalLayer::onExit();
}

void BonusVaultLayer::draw() {
    // No debug drawer is attached: the world draws nothing.
    if (m_physics) m_physics->getWorld()->DebugDraw();
}

void BonusVaultLayer::initImages() {
    const float W = winSize.width;
    const float H = winSize.height;
    Sprite* background = sprite("bonusBackground");
    background->setPosition(Tools::getCenterOfScreen());
    addChild(background, 0);

    Sprite* winPlate = sprite("lblWinBackground");
    const Size winPlateSize = winPlate->getContentSize();
    winPlate->setPosition(Vec2(winPlateSize.width * 0.5f, H - winPlateSize.height * 0.5f));
    addChild(winPlate, 5);
    scoreLabel = LabelTTF::create("0", kLabelFont, kLabelSize * g_rScale);
    if (scoreLabel) {
        scoreLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
        scoreLabel->setPosition(Vec2(winPlate->getPositionX() + winPlateSize.width / 10, winPlate->getPositionY()));
        addChild(scoreLabel, 5);
    }

    Sprite* timePlate = sprite("lblTimeBackground");
    const Size timePlateSize = timePlate->getContentSize();
    timePlate->setPosition(Vec2(W - timePlateSize.width * 0.5f, winPlate->getPositionY()));
    addChild(timePlate, 5);
    timeLabel = LabelTTF::create(format("00:%d", timeLeft / 2), kLabelFont, kLabelSize * g_rScale);
    if (timeLabel) {
        timeLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
        timeLabel->setPosition(Vec2(timePlate->getPositionX() + timePlateSize.width / 5, timePlate->getPositionY()));
        addChild(timeLabel, 5);
    }

    dimmer = Tools::initOpaqueBGEffectModalLayer(this, 0.5f, 180.f);
    // Depth 9 puts the dimmer over the plates (5) and the box (4 and 8) but under the title and
    // the start button (10).
    if (dimmer) reorderChild(dimmer, 9);
}

void BonusVaultLayer::initButtons() {
    const float W = winSize.width;
    const float H = winSize.height;
    title = sprite("velloraFirstTitle");
    title->setPosition(Vec2(W * 0.5f, H * 0.6f));
    addChild(title, 10);
    startItem = PictureButton::create(picture("velloraStartBtn-1"), picture("velloraStartBtn-2"), this,
                                      menu_selector(BonusVaultLayer::onStart), Size(260.f, 100.f),
                                      "BonusVaultLayer::initButtons");
    if (!startItem) return;
    startItem->setTag(kStartButtonTag);
    startItem->setPosition(Vec2(W * 0.5f, H * 0.3f));
    if (Menu* menu = Menu::create(startItem, nullptr)) {
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 10);
    }
}

void BonusVaultLayer::createWorld() {
    m_physics = std::make_unique<BonusPhysics>(b2Vec2(0.f, -10.f));
    b2World* world = m_physics->getWorld();
    // Sleeping is allowed for the world, yet the box and the coins each refuse it in their own
    // definitions, so none of them dozes off.
    world->SetAllowSleeping(true);
    // Continuous collision keeps a fast coin from passing through the thin static box between two
    // steps.
    world->SetContinuousPhysics(true);
    contactListener = std::make_unique<VelloraContactListener>();
    m_physics->setContactListener(contactListener.get());
    // The tick runs from now on, before start is pressed; until then the world holds only the box.
    schedule(schedule_selector(BonusVaultLayer::tick));
}

void BonusVaultLayer::createBoxWallBodys() {
    boxBottom = sprite("coinbox-bottom");
    boxBottom->setPosition(boxStart);
    addChild(boxBottom, 8);
    boxTop = sprite("coinbox-top");
    // The coins (z-order 4) show between the two halves.
    boxTop->setPosition(
        Vec2(boxStart.x, boxStart.y + boxBottom->getContentSize().height / 2 + boxTop->getContentSize().height / 2));
    addChild(boxTop, 4);

    b2BodyDef def;
    // A static body is not moved by gravity or by coins landing on it; only
    // updateBoxWallBodysPosition shifts it.
    def.type = b2_staticBody;
    def.position = BonusPhysics::toMetres(boxBottom->getPosition());
    def.allowSleep = false;
    box = m_physics->createBody(def);
    // The last field is the running total, starting at 0. The sprite is null because the box has
    // two pictures, which moveBoxTo places itself.
    m_physics->attachUserData(box, bodyUserData{kKindBox, 0, nullptr, 0});
    b2PolygonShape shape;
    // SetAsBox takes half extents, so the box is 3.5 by 1.2 metres before the screen scaling. It
    // is centred on the lower picture; the upper one has no body.
    shape.SetAsBox(1.75f * g_rX, 0.6f * g_rY);
    BonusPhysics::addFixture(box, shape, 1.f, 0.8f, 0.f);
}

void BonusVaultLayer::onStart(Ref*) {
    // The button is gone once pressed; a second press (one queued with the first) starts nothing twice.
    if (!title->isVisible()) return;
    title->setVisible(false);
    if (startItem) {
        startItem->setVisible(false);
        startItem->setEnabled(false);
    }
    if (dimmer) dimmer->setVisible(false);
    setTouchEnabled(true);
    getSharedSoundHelper()->playVaultBkSound();
    schedule(schedule_selector(BonusVaultLayer::timeCount), kClockInterval);
}

// The test uses the count from before the decrement. At 1 the call still drops coins and leaves 0;
// the next one finds 0, ends the play and leaves -1, which integer division still shows as 0
// seconds.
void BonusVaultLayer::timeCount(float) {
    const int before = timeLeft;
    timeLeft -= 1;
    if (before > 0) {
        const int coins = static_cast<int>(RandomSource::nextModulo(3)) + 1;
        for (int i = 0; i < coins; ++i) createRandomCoin();
        return;
    }
    // The world and every sprite stop where they are; the music plays on.
    unschedule(schedule_selector(BonusVaultLayer::timeCount));
    unschedule(schedule_selector(BonusVaultLayer::tick));
    setTouchEnabled(false);
    // Nothing is caught any more: the box's total is owed from here, before the delay to the close.
    oweScore(getBoxValue());
    scheduleOnce(schedule_selector(BonusVaultLayer::onTimeEnds), kEndDelay);
    // The tick that normally refreshes the label has just been stopped, so the last change is
    // written here.
    updateTimeLabel();
}

int BonusVaultLayer::generateBiasedChoice() {
    return kindForDraw(static_cast<int>(RandomSource::nextModulo(100)));
}

// Coins start above the top edge, up to 49 units apart in height, so that those of one clock call
// do not fall in a line. On a width of 1000 the span is 800 and x runs from 100 to 899, which
// keeps a tenth of the screen free on either side. The zero check avoids a modulo by zero.
void BonusVaultLayer::createRandomCoin() {
    const float W = winSize.width;
    const float H = winSize.height;
    const int kind = generateBiasedChoice();
    const auto j = static_cast<int>(RandomSource::nextModulo(50));
    const uint32_t q = RandomSource::next();
    const auto span = static_cast<uint32_t>(static_cast<int>(W * 0.8f));
    const uint32_t offset = span == 0 ? q : q % span;
    const float x = static_cast<float>(static_cast<int>(W * 0.1f + static_cast<float>(static_cast<int>(offset))));
    createCoinBodyWithPosition(Vec2(x, H * 1.1f + static_cast<float>(j)), kind);
}

void BonusVaultLayer::createCoinBodyWithPosition(const Vec2& point, int kind) {
    const CoinKind& coin = coinTable()[static_cast<size_t>(kind)];
    // These three draws are made for the bag too, though it ignores them, so each coin makes the
    // same calls to RandomSource whatever its kind. A draw of 2^31 gives an angle of 3.14.
    // Positive spin is counterclockwise in Box2D, hence the minus for clockwise.
    const double a = RandomSource::next();
    const double b = RandomSource::next();
    const bool clockwise = RandomSource::nextModulo(2) == 1;
    float angle = 0.f;
    float spin = 0.f;
    if (coin.spins) {
        angle = static_cast<float>(a * kTurn / kDrawRange);
        spin = static_cast<float>(b * kMaxSpin / kDrawRange) * (clockwise ? -1.f : 1.f);
    }
    Sprite* picture = sprite(coin.picture);
    if (coin.spins) {
        if (Texture2D* texture = picture->getTexture()) texture->setAntiAliasTexParameters();
    }
    picture->setPosition(point);
    addChild(picture, 4);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = BonusPhysics::toMetres(point);
    def.angle = angle;
    def.linearVelocity = b2Vec2(0.f, coin.speedFactor * g_rY);
    def.angularVelocity = spin;
    def.allowSleep = false;
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1.f;
    b2Body* body = m_physics->createBody(def);
    m_physics->attachUserData(body, bodyUserData{kKindCoin, 0, picture, coin.value});
    // The shape is a circle half the picture's width in radius, for the bag as well.
    BonusPhysics::addCircle(body, picture->getContentSize().width / 2, 1.f, 0.f, 0.5f);
}

bool BonusVaultLayer::ccTouchBegan(Touch* touch, Event*) {
    moveBoxTo(touch->getLocation().x);
    return true;
}

void BonusVaultLayer::ccTouchMoved(Touch* touch, Event*) {
    moveBoxTo(touch->getLocation().x);
}

// The box jumps to the finger, on the first touch as well as on a drag, and keeps its height. x is
// not held within the screen.
void BonusVaultLayer::moveBoxTo(float x) {
    boxBottom->setPositionX(x);
    boxTop->setPositionX(x);
    updateBoxWallBodysPosition();
}

void BonusVaultLayer::updateBoxWallBodysPosition() {
    if (box) box->SetTransform(BonusPhysics::toMetres(boxBottom->getPosition()), box->GetAngle());
}

void BonusVaultLayer::tick(float dt) {
    m_physics->step(dt, 8, 1);
    m_physics->forEachBody([this](b2Body* body) {
        auto* data = BonusPhysics::userDataOf<bodyUserData>(body);
        if (!data || data->kind == kKindBox) return;
        // Coins are created with hit at 0; one found at 1 leaves the world here, after the step,
        // because Box2D lets no body be destroyed while it is stepping.
        if (data->hit == 1) {
            m_physics->destroyBodyAndSprite(body);
            return;
        }
        BonusPhysics::syncNode(data->sprite, body);
    });
    updateTimeLabel();
    updateScoreLabel();
}

void BonusVaultLayer::updateTimeLabel() {
    const int seconds = timeLeft / 2;
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    // From 20 counts up the seconds have two digits; 19 counts are 9 seconds and need the padding
    // zero, "00:09".
    if (timeLabel) timeLabel->setString(format(timeLeft > 19 ? "00:%d" : "00:0%d", seconds));
}

void BonusVaultLayer::updateScoreLabel() {
    const int value = getBoxValue();
    if (value == shownScore) return;
    shownScore = value;
    if (scoreLabel) scoreLabel->setString(format("%d", value));
}

int BonusVaultLayer::getBoxValue() const {
    const auto* data = box ? BonusPhysics::userDataOf<bodyUserData>(box) : nullptr;
    return data ? data->value : 0;
}

// The box is the one body left out; a caught coin still counts until the tick destroys it.
int BonusVaultLayer::getCoinCount() const {
    return m_physics ? m_physics->getBodyCount() - 1 : 0;
}

void BonusVaultLayer::onTimeEnds(float) {
    unschedule(schedule_selector(BonusVaultLayer::onTimeEnds));
    // The responder removes (and may free) the game while it takes the total.
    RefPtr<BonusVaultLayer> keep(this);
    // The world has not been stepped since the clock ran out, so this is the same total that
    // timeCount passed to oweScore.
    onClose(getBoxValue());
}

// Each call adds another emitter, and boxEmitter points at the latest only. With no variance in
// life or speed the particles age and travel alike, which holds the ring together.
void BonusVaultLayer::boxParticleActionWithPosition(const Vec2& point) {
    ParticleSystemQuad* emitter = ParticleSystemQuad::create(Tools::plistPathForName("ExplodingRing"));
    if (!emitter) return;
    emitter->setLifeVar(0.f);
    emitter->setLife(1.f);
    emitter->setSpeed(50.f);
    emitter->setSpeedVar(0.f);
    emitter->setEmissionRate(10000.f);
    emitter->setPosition(point);
    addChild(emitter, 10);
    boxEmitter = emitter;
}
