/*
 * Runs a timed bubble-popping game on a Box2D world. After the intro, preLoadTimeCount drops waves
 * of bubbles, then starts the clock that timeCount counts down. Each bubble is a body with a
 * bubblesBodyUserData record that holds its sprite, points and taps left; update steps the world
 * and moves the sprites after the bodies. A tap runs through tapAt and bubbleTouched to popBody,
 * which scores, drops a replacement and destroys the body; a bomb burns a fuse first and its blast
 * feeds bubbleTouched again. At the end the score is owed, then handed over through onClose after
 * a delay.
 */
#include "bonus/common/Bubbles.h"

#include <box2d/box2d.h>

#include <algorithm>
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
#include "base/TouchDispatcher.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/BonusPhysics.h"
#include "bonus/common/BubbleIntroLayer.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "labels/LabelTTF.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kPopSound = "Sound/BonusBubbles/bubble-pop.mp3";

unsigned int playEffect(const char* path) {
    SoundHelper* sound = getSharedSoundHelper();
    return sound ? sound->playEffect(path) : 0u;
}

std::string picture(const std::string& name) {
    return Tools::imageNameForName("Others/Bubbles/" + name);
}

Sprite* framePicture(const char* name) {
    return BonusArt::spriteOrEmpty(picture(name), "Bubbles::initImages", std::string("Others/Bubbles/") + name);
}

// Null means a plain bubble; the callers test for it to choose between an icon and a numbered
// picture.
const char* iconOf(int special) {
    switch (special) {
        case Bubbles::kGem:
            return "gem";
        case Bubbles::kSandClock:
            return "sand_clock";
        case Bubbles::kBomb:
            return "bomb";
        default:
            return nullptr;
    }
}

// The sound of a bubble's last tap, by size and special.
const char* lastTapSound(const bubblesBodyUserData& data) {
    // Size goes first: a big bubble pops with a cork whatever its special. Medium and plain small
    // ones carry kNone and end at the default.
    if (data.size == Bubbles::kBig) return "Sound/BonusBubbles/cork-pop.mp3";
    switch (data.special) {
        case Bubbles::kGem:
            return "Sound/BonusBubbles/gem_bonus.mp3";
        case Bubbles::kSandClock:
            return "Sound/BonusBubbles/tick_tock.mp3";
        case Bubbles::kBomb:
            return "Sound/BonusBubbles/fuse_burn.mp3";
        default:
            return kPopSound;
    }
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

Bubbles::Bubbles() = default;

Bubbles* Bubbles::create() {
    auto* game = new (std::nothrow) Bubbles();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

Scene* Bubbles::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        if (Bubbles* game = Bubbles::create()) scene->addChild(game);
    }
    return scene;
}

// What the opener can decode beforehand. The bubbles' own pictures are left out because init sends
// those to be decoded itself.
std::vector<std::string> Bubbles::pictures() {
    std::vector<std::string> names;
    for (const char* name :
         {"bonusBubblesBackground", "lblBubblesWinBackground", "lblBubblesTimeBackground", "introBox", "popAsManyText",
          "collectText", "bombBox", "timeBox", "gemBox", "goButton", "goButtonPressed"})
        names.push_back(picture(name));
    return names;
}

// The order matters: initImages and createWorld read the window size, initVariables sets the time
// that initImages prints, and startGame comes last because without an intro it starts the fill at
// once.
bool Bubbles::init() {
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    setTouchEnabled(true);
    setAccelerometerEnabled(false);
    m_sizeWindow = Director::getInstance()->getWinSize();
    SmartLogger::log("Screen width %0.2f screen height %0.2f", m_sizeWindow.width, m_sizeWindow.height);
    m_fLabelScale = Tools::isHighRes() ? 1.f : 0.5f;
    // The bubbles of every size and colour, and the items inside the special ones, fall in as it plays: decoded
    // ahead.
    std::vector<std::string> later;
    // Three sizes with four numbers make 12 pictures, and the three icons bring the list to 15.
    for (const char* base : {"bubble-", "bubblemedium-", "bubblebig-"}) {
        for (int number = 1; number <= 4; ++number) later.push_back(picture(base + std::to_string(number)));
    }
    for (int special : {kGem, kSandClock, kBomb}) later.push_back(picture(iconOf(special)));
    m_picturesAhead.decode(later);
    initVariables();
    initImages();
    createWorld();
    startGame();
    return true;
}

Bubbles::~Bubbles() {
    // The world, its bodies and their records go with the helper.
    m_physics.reset();
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(m_pBackground);
    resources->removeSprite(m_pScorePlate);
    resources->removeSprite(m_pTimePlate);
    setTouchEnabled(false);
}

void Bubbles::initVariables() {
    m_nScore = 0;
    // Counted in ticks, two to a second on the label. The shown values below start equal to what
    // initImages prints, so update leaves the labels alone until something changes.
    m_nTimeLeft = kStartTimeLeft;
    m_nFillWaves = kFillWaves;
    m_nShownSeconds = kStartTimeLeft / 2;
    m_nShownScore = 0;
    m_nBombsPopped = 0;
    m_nClocksPopped = 0;
    m_nGemsPopped = 0;
    m_bClockRunning = false;
    m_bTouchLock = false;
}

void Bubbles::initImages() {
    const Size& window = m_sizeWindow;
    m_pBackground = framePicture("bonusBubblesBackground");
    m_pBackground->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
    addChild(m_pBackground, 0);

    m_pScorePlate = framePicture("lblBubblesWinBackground");
    const Size score = m_pScorePlate->getContentSize();
    m_pScorePlate->setPosition(Vec2(0.5f * score.width, window.height - 0.5f * score.height));
    addChild(m_pScorePlate, 5);
    m_pScoreLabel = LabelTTF::create("0", "Arial", 40);
    m_pScoreLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
    m_pScoreLabel->setPosition(
        Vec2(m_pScorePlate->getPositionX() + score.width / 6.f, m_pScorePlate->getPositionY() - score.height / 6.f));
    addChild(m_pScoreLabel, 5);

    m_pTimePlate = framePicture("lblBubblesTimeBackground");
    const Size time = m_pTimePlate->getContentSize();
    // The height of the score plate is used here too, which puts both plates' centres on one line.
    m_pTimePlate->setPosition(Vec2(window.width - 0.5f * time.width, window.height - 0.5f * score.height));
    addChild(m_pTimePlate, 5);
    char text[16];
    // No padding zero is written, so the start time must be at least 20 ticks to give two digits.
    std::snprintf(text, sizeof text, "00:%d", m_nTimeLeft / 2);
    m_pTimeLabel = LabelTTF::create(text, "Arial", 40);
    m_pTimeLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
    m_pTimeLabel->setPosition(
        Vec2(m_pTimePlate->getPositionX() + time.width / 6.f, m_pTimePlate->getPositionY() - time.height / 6.f));
    addChild(m_pTimeLabel, 5);
}

// Builds an open-topped box: left wall, floor, right wall. The walls go kSpawnHeight above the
// window because new bubbles start at that height, and without them a bubble could drift out
// sideways before it is seen. Lengths are divided by kPointsPerMetre, since Box2D works in metres.
void Bubbles::createWorld() {
    m_physics = std::make_unique<BonusPhysics>(b2Vec2(0.f, -10.f));
    b2World* world = m_physics->getWorld();
    world->SetAllowSleeping(true);
    // Keeps a fast bubble from passing through the thin edges between two steps.
    world->SetContinuousPhysics(true);

    const float w = m_sizeWindow.width / BonusPhysics::kPointsPerMetre;
    const float top =
        m_sizeWindow.height / BonusPhysics::kPointsPerMetre + kSpawnHeight / BonusPhysics::kPointsPerMetre;
    b2BodyDef ground;
    ground.position.Set(0.f, 0.f);
    m_pGround = m_physics->createBody(ground);
    const b2Vec2 edges[3][2] = {
        {b2Vec2(0.f, top), b2Vec2(0.f, 0.f)}, {b2Vec2(0.f, 0.f), b2Vec2(w, 0.f)}, {b2Vec2(w, 0.f), b2Vec2(w, top)}};
    for (const auto& edge : edges) {
        b2EdgeShape shape;
        shape.SetTwoSided(edge[0], edge[1]);
        m_pGround->CreateFixture(&shape, 0.f);
    }
    // The world steps from the start, behind the intro too.
    scheduleUpdate();
}

void Bubbles::startGame() {
    m_pIntro = BubbleIntroLayer::create();
    if (m_pIntro) {
        addChild(m_pIntro, 20);
    } else {
        SmartLogger::log("Bubbles::startGame - no intro, the game starts at once");
        removeIntro();
    }
}

void Bubbles::removeIntro() {
    if (m_pIntro) {
        BubbleIntroLayer* intro = m_pIntro;
        // Cleared before the removal, which may free the popup whose Go press is still running.
        m_pIntro = nullptr;
        intro->removeFromParentAndCleanup(true);
    }
    // Go reaches the game once.
    if (m_bStarted) return;
    m_bStarted = true;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playBubblesBkSound();
    schedule(schedule_selector(Bubbles::preLoadTimeCount), kTickInterval);
}

void Bubbles::preLoadTimeCount(float) {
    // The test uses the count before the decrement: with 3 waves, calls one to three see 3, 2 and
    // 1 and drop bubbles, and the fourth sees 0 and starts the clock.
    const int before = m_nFillWaves--;
    if (before > 0) {
        for (int i = 0; i < kBubblesPerWave; ++i) createRandomBubble();
        return;
    }
    unschedule(schedule_selector(Bubbles::preLoadTimeCount));
    setTouchEnabled(true);
    // The fill falls under a pull of 10; from here on it is 2, so replacements gain speed more
    // slowly.
    getWorld()->SetGravity(b2Vec2(0.f, -2.f));
    m_bClockRunning = true;
    schedule(schedule_selector(Bubbles::timeCount), kTickInterval);
}

// ---- bubbles -------------------------------------------------------------------------------------------------

int Bubbles::generateBiasedChoice() {
    // Out of 100 values, 0 to 8 give big (9), 9 to 30 medium (22) and 31 to 99 small (69).
    const uint32_t r = RandomSource::nextModulo(100);
    if (r <= 8) return kBig;
    if (r <= 30) return kMedium;
    return kSmall;
}

int Bubbles::getRandomSpecialItem() {
    // Asked for small bubbles only: 0 gives a gem, 1 a clock, 2 to 4 a bomb, and the other 95
    // values a plain bubble.
    const uint32_t s = RandomSource::nextModulo(100);
    if (s == 0) return kGem;
    if (s == 1) return kSandClock;
    if (s <= 4) return kBomb;
    return kNone;
}

int Bubbles::getRandomBubbleNumber() {
    // The low two bits give 0 to 3, hence a picture number of 1 to 4.
    return 1 + static_cast<int>(RandomSource::next() & 3u);
}

// Drops one bubble from above the window, with its centre in the middle 80 percent of the width.
// At a width of 480 the span is 384, the offset 0 to 383 and x 48 to 431. The span test keeps the
// modulo from dividing by zero.
void Bubbles::createRandomBubble() {
    const int size = generateBiasedChoice();
    const int span = static_cast<int>(m_sizeWindow.width * 0.8f);
    const uint32_t q = RandomSource::next();
    const int offset = span > 0 ? static_cast<int>(q % static_cast<uint32_t>(span)) : static_cast<int>(q);
    const float x = static_cast<float>(static_cast<int>(m_sizeWindow.width * 0.1f + static_cast<float>(offset)));
    createBubbleBodyWithPosition(Vec2(x, m_sizeWindow.height + kSpawnHeight), size);
}

// A number of 0 asks for the special's icon, any other for the numbered bubble. Returns null when
// the picture is missing, and both callers check for that.
Sprite* Bubbles::bubbleSprite(int size, int number, int special) {
    char name[48];
    if (const char* icon = number == 0 ? iconOf(special) : nullptr) {
        std::snprintf(name, sizeof name, "%s", icon);
    } else {
        const char* base = size == kBig ? "bubblebig-%d" : size == kMedium ? "bubblemedium-%d" : "bubble-%d";
        std::snprintf(name, sizeof name, base, number);
    }
    Sprite* sprite = Sprite::create(picture(name));
    if (!sprite) SmartLogger::log("Bubbles::createBubbleBodyWithPosition - Others/Bubbles/%s is missing", name);
    return sprite;
}

// Makes sprite, record and body together. The sprite comes before the body, so a missing picture
// returns null with no body left behind, and the record gets its sprite before it is attached.
b2Body* Bubbles::createBubbleBodyWithPosition(const Vec2& point, int size) {
    if (!m_physics) return nullptr;
    bubblesBodyUserData record;
    bubblesBodyUserData* data = &record;
    data->size = size;
    // Big and medium bubbles keep picture 1; small ones draw theirs.
    int number = 1;
    b2Vec2 velocity(0.f, -4.f);
    if (size == kBig) {
        velocity.Set(0.f, -7.f);
        data->special = kNone;
        data->value = 3;
        data->tapsLeft = 1;
    } else if (size == kMedium) {
        velocity.Set(0.f, -6.f);
        data->special = kNone;
        data->value = 2;
        data->tapsLeft = 1;
    } else {
        number = getRandomBubbleNumber();
        data->special = getRandomSpecialItem();
        data->value = 1;
        // A special takes two taps: the first reveals its icon, the second sets it off.
        data->tapsLeft = data->special == kNone ? 1 : 2;
    }
    Sprite* sprite = bubbleSprite(size, number, data->special);
    if (!sprite) return nullptr;
    if (Texture2D* texture = sprite->getTexture()) texture->setAntiAliasTexParameters();
    sprite->setPosition(point);
    sprite->setColor(getColorForData(data));
    addChild(sprite, 4);
    data->sprite = sprite;

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = BonusPhysics::toMetres(point);
    def.angle = 0.f;
    def.linearVelocity = velocity;
    def.angularVelocity = 0.f;
    def.linearDamping = 0.f;
    def.angularDamping = 0.f;
    // A body asleep is not moved by the step, so bubbles are kept awake and go on following
    // gravity.
    def.allowSleep = false;
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1.f;
    b2Body* body = m_physics->createBody(def);
    m_physics->attachUserData(body, record);

    // Half the picture's width is the radius, so the shape matches what the player taps.
    BonusPhysics::addCircle(body, 0.5f * sprite->getContentSize().width, 1.f, 0.f, 0.5f);
    return body;
}

bubblesBodyUserData* Bubbles::dataOf(b2Body* body) {
    // The ground has no record, so null is how the walks tell it from a bubble.
    return BonusPhysics::userDataOf<bubblesBodyUserData>(body);
}

b2World* Bubbles::getWorld() const {
    return m_physics ? m_physics->getWorld() : nullptr;
}

int Bubbles::getBubbleCount() const {
    int count = 0;
    if (m_physics)
        for (b2Body* body = m_physics->getWorld()->GetBodyList(); body; body = body->GetNext())
            if (dataOf(body)) ++count;
    return count;
}

Color3B Bubbles::getColorForData(const bubblesBodyUserData*) const {
    return Color3B(255, 255, 255);
}

// ---- the frame -----------------------------------------------------------------------------------------------

void Bubbles::update(float dt) {
    if (!m_physics) return;
    m_physics->step(dt, 8, 1);
    // The time ends at -1. From then on the world still steps but the sprites no longer follow it.
    if (m_nTimeLeft >= 0) {
        for (b2Body* body = getWorld()->GetBodyList(); body; body = body->GetNext()) {
            if (bubblesBodyUserData* data = dataOf(body)) BonusPhysics::syncNode(data->sprite, body);
        }
    }
    // Opens the tap lock again on each frame, so a finger held down does not block other taps.
    m_bTouchLock = false;
    updateTimeLabel();
    updateScoreLabel();
}

void Bubbles::updateTimeLabel() {
    const int seconds = m_nTimeLeft / 2;
    if (seconds == m_nShownSeconds) return;
    m_nShownSeconds = seconds;
    char text[16];
    // 20 ticks print "00:10", 19 print "00:09". At -1 the division rounds toward zero, so the
    // label stays at "00:00".
    std::snprintf(text, sizeof text, m_nTimeLeft > 19 ? "00:%d" : "00:0%d", seconds);
    if (m_pTimeLabel) m_pTimeLabel->setString(text);
}

void Bubbles::updateScoreLabel() {
    if (m_nScore == m_nShownScore) return;
    m_nShownScore = m_nScore;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nScore);
    if (m_pScoreLabel) m_pScoreLabel->setString(text);
}

// ---- taps ----------------------------------------------------------------------------------------------------

void Bubbles::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool Bubbles::ccTouchBegan(Touch* touch, Event*) {
    // A touch that comes while the lock is closed is refused and left to other handlers; one that
    // is taken is claimed even if it hits no bubble.
    if (m_bTouchLock) return false;
    m_bTouchLock = true;
    if (touch) tapAt(convertTouchToNodeSpace(touch));
    return true;
}

void Bubbles::ccTouchEnded(Touch*, Event*) {
    m_bTouchLock = false;
}

void Bubbles::tapAt(const Vec2& point) {
    if (!m_physics) return;
    const b2Vec2 at = BonusPhysics::toMetres(point);
    // A pop destroys the body under the walk and drops its replacement in.
    m_physics->forEachBody([this, &point, &at](b2Body* body) {
        bubblesBodyUserData* data = dataOf(body);
        if (!data || data->lit) return;
        bool hit = false;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture && !hit; fixture = fixture->GetNext())
            hit = fixture->TestPoint(at);
        if (!hit) return;
        bubbleTouched(body);
        // Works from the tap point, not from the body, which bubbleTouched may have destroyed.
        pushNearbyBubbles(point);
    });
}

// Pushes the bodies near the tap away from it. The direction is normalised, so the impulse is 1 at
// every distance inside kPushRadius. Nothing is created or destroyed here, so a plain walk of the
// body list is enough, unlike in tapAt.
void Bubbles::pushNearbyBubbles(const Vec2& point) {
    if (!m_physics) return;
    const b2Vec2 at = BonusPhysics::toMetres(point);
    for (b2Body* body = getWorld()->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() != b2_dynamicBody) continue;
        b2Vec2 direction = body->GetPosition() - at;
        if (direction.Length() >= kPushRadius) continue;
        body->SetAwake(true);
        // Normalize returns the old length. A bubble centred on the point gives 0 and gets no
        // push, having no direction.
        if (direction.Normalize() > 0.f) body->ApplyLinearImpulse(direction, at, true);
    }
}

// Takes one tap off, whether from a finger or a blast. With taps left, a special swaps its bubble
// for its icon; at zero a bomb lights its fuse and everything else pops. A blast therefore
// uncovers a hidden special instead of setting it off.
void Bubbles::bubbleTouched(b2Body* body) {
    bubblesBodyUserData* data = dataOf(body);
    if (!data) return;
    data->tapsLeft -= 1;
    if (data->tapsLeft > 0) {
        playEffect(kPopSound);
        const char* icon = data->size == kSmall ? iconOf(data->special) : nullptr;
        if (!icon) return;
        Sprite* replacement = bubbleSprite(data->size, 0, data->special);
        if (!replacement) return;
        if (Texture2D* texture = replacement->getTexture()) texture->setAntiAliasTexParameters();
        if (data->sprite) {
            // Copied so that the icon stands in place before the next update moves it.
            replacement->setPosition(data->sprite->getPosition());
            replacement->setRotation(data->sprite->getRotation());
            data->sprite->removeFromParentAndCleanup(true);
        }
        addChild(replacement, 4);
        data->sprite = replacement;
        return;
    }
    if (data->special == kSandClock && data->size == kSmall) {
        SoundHelper* sound = getSharedSoundHelper();
        // With the clock stopped, an earlier sand clock may still be ticking; its sound is cut
        // before the new one starts.
        if (sound && !m_bClockRunning) sound->stopEffect(m_nTickTockEffect);
        m_nTickTockEffect = playEffect(lastTapSound(*data));
    } else {
        playEffect(lastTapSound(*data));
    }
    if (data->special == kBomb && data->size == kSmall) {
        explosionDelay(body);
    } else {
        popBody(body);
    }
}

// ---- bombs and pops ------------------------------------------------------------------------------------------

void Bubbles::explosionDelay(b2Body* body) {
    bubblesBodyUserData* data = dataOf(body);
    if (!data) return;
    data->lit = 1;
    Node* sprite = data->sprite;
    if (sprite) {
        const Size size = sprite->getContentSize();
        if (ParticleSystemQuad* flame = Tools::emitterForName("smallFlame")) {
            flame->setDuration(kFuseTime);
            flame->setAutoRemoveOnFinish(true);
            flame->setPosition(Vec2(size.width * 0.5f, size.height - 10.f));
            sprite->addChild(flame, 10);
        }
    }
    // The fuse runs on the game, not on the flame: a flame that is missing, or that removes itself as it
    // burns out, must not keep the bomb from going off. A lit bomb is reached by nothing else, so its body
    // lives until then; the game's own clean-up cancels the step.
    runAction(Sequence::create(DelayTime::create(kFuseTime),
                               TZFuncHelper::create([this, body] { popAfterDelay(this, body); }), nullptr));
}

void Bubbles::popAfterDelay(Node*, b2Body* body) {
    playEffect("Sound/BonusBubbles/bomb_explosion.mp3");
    popBody(body);
}

void Bubbles::addEmitter(const char* name, const Vec2& at, Node* parent, int zOrder) {
    ParticleSystemQuad* emitter = Tools::emitterForName(name);
    if (!emitter || !parent) return;
    emitter->setAutoRemoveOnFinish(true);
    emitter->setPosition(at);
    parent->addChild(emitter, zOrder);
}

void Bubbles::addFloatingPoints(int points, const Vec2& at) {
    char text[16];
    std::snprintf(text, sizeof text, "+%d", points);
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("win label plus digits only"));
    if (!label) return;
    label->setScale(m_fLabelScale);
    label->setPosition(at);
    addChild(label, 9);
    label->runAction(
        Sequence::create(Spawn::create(MoveBy::create(2.f, Vec2(0.f, 200.f)), FadeTo::create(2.f, 0), nullptr),
                         RemoveSelf::create(true), nullptr));
}

// Scores and removes one bubble. One replacement is dropped per pop, so the number of bubbles
// holds steady as long as the pictures load. The record belongs to the body, so its value is read
// before destroyBubble; the sprite stays on for 0.1 s while it shrinks and fades.
void Bubbles::popBody(b2Body* body) {
    bubblesBodyUserData* data = dataOf(body);
    if (!data || !m_physics) return;
    createRandomBubble();

    Sprite* sprite = data->sprite;
    const Vec2 at = sprite ? sprite->getPosition() : BonusPhysics::toPoints(body->GetPosition());
    if (sprite) {
        sprite->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.1f, 0.f), FadeTo::create(0.1f, 0), nullptr),
                                           TZFuncHelper::create([this](Node* node) { removeNode(this, node); }),
                                           nullptr));
    }

    const bool special = data->size == kSmall && data->special != kNone;
    if (special && data->special == kBomb) {
        // The blast walks over this body too, at distance 0; lit keeps the bomb from being touched
        // again.
        data->lit = 1;
        m_nBombsPopped += 1;
        addEmitter("explodeRing", at, this, 10);
        popNearbyBubbles(at);
        processSpecialItemCombo();
    } else if (special && data->special == kSandClock) {
        m_nClocksPopped += 1;
        // With the clock already stopped, a pending restart is cancelled and a new one set below.
        // Pauses do not add up: a second sand clock popped 1 s into the pause moves the restart 1
        // s later.
        if (m_bClockRunning) {
            m_bClockRunning = false;
        } else {
            unschedule(schedule_selector(Bubbles::startClockAfterDelay));
        }
        if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
        scheduleOnce(schedule_selector(Bubbles::startClockAfterDelay), kClockStopTime);
        processSpecialItemCombo();
    } else if (special && data->special == kGem) {
        m_nGemsPopped += 1;
        // Replaces the 1 point of a small bubble, so it must be set before the score is added
        // below.
        data->value = kGemValue;
        processSpecialItemCombo();
    } else if (ParticleSystemQuad* splash = Tools::emitterForName("waterSplash")) {
        splash->setStartSize(100.f);
        splash->setAutoRemoveOnFinish(true);
        splash->setPosition(at);
        addChild(splash, 10);
    }

    m_nScore += data->value;
    addFloatingPoints(data->value, at);
    destroyBubble(body);
    // A bomb lit before the clock ran out still goes off (and may chain) after it.
    if (m_nTimeLeft < 0) oweEndScore();
}

void Bubbles::destroyBubble(b2Body* body) {
    m_physics->destroyBody(body);
}

// Sends each unlit bubble whose centre is within kBlastRadius through bubbleTouched. A bomb
// uncovered earlier is lit by this and explodes after its own fuse, so blasts chain in time and
// not by nesting.
void Bubbles::popNearbyBubbles(const Vec2& point) {
    if (!m_physics) return;
    const b2Vec2 at = BonusPhysics::toMetres(point);
    // A blast pops bubbles (destroying their bodies) and drops replacements in while it walks.
    m_physics->forEachBody([this, &at](b2Body* body) {
        bubblesBodyUserData* data = dataOf(body);
        if (!data || data->lit) return;
        if ((body->GetPosition() - at).Length() >= kBlastRadius) return;
        bubbleTouched(body);
    });
}

void Bubbles::removeNode(Node*, Node* node) {
    if (!node) return;
    node->stopAllActions();
    node->removeFromParentAndCleanup(true);
}

// ---- combos, the clock and the end ---------------------------------------------------------------------------

void Bubbles::processSpecialItemCombo() {
    // Has to run after each count of a special, since the counters are compared with ==. One call
    // grants one combo at most and resets that counter only, so the other two go on.
    const char* name = nullptr;
    if (m_nBombsPopped == kBombCombo) {
        m_nBombsPopped = 0;
        name = "BOMB MASTER";
    } else if (m_nClocksPopped == kClockCombo) {
        m_nClocksPopped = 0;
        name = "TIME WIZARD";
    } else if (m_nGemsPopped == kGemCombo) {
        m_nGemsPopped = 0;
        name = "GEM HUNTER";
    }
    if (!name) return;
    // Display only; the points are added after it, so a missing font does not cost the player the
    // combo.
    dispComboWin(name, kComboPoints);
    m_nScore += kComboPoints;
}

void Bubbles::dispComboWin(const char* name, int points) {
    playEffect("Sound/BonusBubbles/combo-win.mp3");
    const std::string font = Tools::fontNameForName("combo-font-informal");
    const float centreX = 0.5f * m_sizeWindow.width;
    LabelBMFont* combo = LabelBMFont::create("COMBO", font);
    if (!combo) {
        SmartLogger::log("Bubbles::dispComboWin - the combo font is missing");
        return;
    }
    combo->setScale(m_fLabelScale);
    combo->setPosition(Vec2(centreX, 0.5f * m_sizeWindow.height));
    addChild(combo, 9);
    const float comboHeight = combo->getContentSize().height;
    LabelBMFont* title = LabelBMFont::create(name, font);
    char text[16];
    std::snprintf(text, sizeof text, "+%d", points);
    LabelBMFont* amount = LabelBMFont::create(text, Tools::fontNameForName("combo-font-informal-winAmount"));
    // The title stands one height of the word above it and the amount one height below; a label
    // that could not be made is left out.
    for (auto [label, y] : {std::pair<LabelBMFont*, float>{title, combo->getPositionY() + comboHeight},
                            std::pair<LabelBMFont*, float>{amount, combo->getPositionY() - comboHeight}}) {
        if (!label) continue;
        label->setScale(m_fLabelScale);
        label->setPosition(Vec2(centreX, y));
        addChild(label, 9);
    }
    for (LabelBMFont* label : {combo, title, amount}) {
        // The faded labels stay in the game.
        if (label) label->runAction(Sequence::create(DelayTime::create(2.f), FadeOut::create(2.f), nullptr));
    }
    if (ParticleSystemQuad* fountain = Tools::emitterForName("coinFountain")) {
        fountain->setDuration(2.f);
        fountain->setSpeed(fountain->getSpeed() / 1.3f);
        fountain->setAutoRemoveOnFinish(true);
        fountain->setPosition(amount ? amount->getPosition() : combo->getPosition());
        addChild(fountain, 8);
    }
}

void Bubbles::timeCount(float) {
    // The schedule keeps firing while a sand clock holds the time; those ticks just do not count.
    if (!m_bClockRunning) return;
    // A start of 60 reaches 0 on the 60th counted tick and ends on the 61st, leaving -1, the value
    // update and popBody take as over.
    const int before = m_nTimeLeft--;
    if (before > 0) return;
    unschedule(schedule_selector(Bubbles::timeCount));
    setTouchEnabled(false);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBubblesBkSound();
    // Owed before the delay; a bomb that goes off during it makes popBody owe the new score again.
    oweEndScore();
    scheduleOnce(schedule_selector(Bubbles::onTimeEnds), kEndDelay);
}

// Applies the same floor as onTimeEnds, so the amount owed matches the one handed over.
void Bubbles::oweEndScore() {
    oweScore(static_cast<double>(std::max(m_nScore, kMinScore)));
}

void Bubbles::startClockAfterDelay(float) {
    unschedule(schedule_selector(Bubbles::startClockAfterDelay));
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playBubblesBkSound();
    // timeCount was not unscheduled by the pause, so this flag alone sets the time going again.
    m_bClockRunning = true;
}

void Bubbles::onTimeEnds(float) {
    unschedule(schedule_selector(Bubbles::onTimeEnds));
    unscheduleUpdate();
    if (m_nScore <= kMinScore) m_nScore = kMinScore;
    // The responder usually removes (and frees) the game while it takes the score.
    RefPtr<Bubbles> keep(this);
    onClose(static_cast<double>(m_nScore));
}
