/*
 * Runs a touch game on two clocks: a half-second tick counts the time down and drops new gifts,
 * while the frame update steps the Box2D world, moves the pictures after their bodies and
 * refreshes the labels. A gift is a body, a picture and a GiftRecord that ties the two together. A
 * touch finds a body, scores its record and destroys it, and may set off a burst or a blast that
 * leads back into the same code. The end has two steps: the clock stops and fixes the score, then
 * after a delay the machine receives it.
 */
#include "events/christmas/FallingGifts.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "data/SmartLogger.h"
#include "events/christmas/ChristmasBaseStage.h"
#include "events/christmas/FallingGiftsIntroLayer.h"
#include "labels/LabelTTF.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "FallingGifts";
// 180 / pi with the sign turned, because Box2D counts angles counter-clockwise in radians and the
// sprites turn clockwise in degrees: a body angle of 1.5708 is shown as -90.
constexpr float kRadiansToDegrees = -57.29578f;
// Gifts lie at 4, so they pass behind the plates; the points labels, the blast and the
// introduction follow above.
constexpr int kPlateZOrder = 5;
constexpr int kBlastZOrder = 10;
constexpr int kPointsLabelZOrder = 9;
constexpr float kGiftStandIn = 80.f;
constexpr const char* kBackground = "christmas_bonus_background";
constexpr const char* kScorePlate = "christmas_bonus_win";
constexpr const char* kTimePlate = "christmas_bonus_time";

// The row number is the kind that kindForDraw returns and that giftClusterFromPosition passes as
// 2, so rows cannot be reordered alone. Fall speeds are in metres a second: 3 is 96 points a
// second at the start. A kinematic body is not moved by gravity, so the parachute keeps that speed
// while the others accelerate.
const FallingGifts::GiftKind kKinds[FallingGifts::kKindCount] = {
    {"christmas_bonus_gift-orange", false, 3.f, true, 1, FallingGifts::kPlain},
    {"christmas_bonus_gift-green", false, 3.f, true, 2, FallingGifts::kPlain},
    {"christmas_bonus_gift-purple", false, 5.f, true, 3, FallingGifts::kPlain},
    {"christmas_bonus_gift-parachute", true, 3.f, false, 0, FallingGifts::kParachute},
    {"christmas_bonus_gift-dynamite", false, 3.f, true, 0, FallingGifts::kDynamite},
    {"christmas_bonus_gift-gold", false, 7.f, true, 20, FallingGifts::kGold},
};

Sprite* picture(const char* name, const Size& standIn) {
    return StandInPicture::create(Tools::imageBonusNameByStage(name), standIn, kOwner);
}

void playEffect(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, FallingGifts::kStage);
}

// Null for a null body and for a body without a record.
FallingGifts::GiftRecord* recordOf(b2Body* body) {
    return body ? reinterpret_cast<FallingGifts::GiftRecord*>(body->GetUserData().pointer) : nullptr;
}

// The counter runs in half seconds: 60 gives "00:30", 20 gives "00:10", and 19 gives 9 and needs
// the extra zero, "00:09".
std::string timeText(int counter) {
    char text[32];
    std::snprintf(text, sizeof text, counter > 19 ? "00:%d" : "00:0%d", counter / 2);
    return text;
}

}  // namespace

// A kind outside the table is treated as row 0, so the reference is valid for every argument.
const FallingGifts::GiftKind& FallingGifts::giftKind(int kind) {
    return kKinds[kind >= 0 && kind < kKindCount ? kind : 0];
}

// The limits must be tested in rising order, as each test relies on the ones before it. Out of 100
// draws the shares are 4 gold, 7 dynamite, 8 parachute, 12 purple, 20 green and 49 orange, an
// average direct value of (4 * 20 + 12 * 3 + 20 * 2 + 49) / 100 = 2.05 points a gift.
int FallingGifts::kindForDraw(uint32_t r) {
    if (r <= 3) return 5;
    if (r <= 10) return 4;
    if (r <= 18) return 3;
    if (r <= 30) return 2;
    if (r <= 50) return 1;
    return 0;
}

// The names go through the same imageBonusNameByStage call as in picture(), so what is decoded
// ahead is what the sprites ask for later.
std::vector<std::string> FallingGifts::pictures() {
    std::vector<std::string> names;
    for (const char* name : {kBackground, kScorePlate, kTimePlate}) names.push_back(Tools::imageBonusNameByStage(name));
    for (const GiftKind& kind : kKinds) names.push_back(Tools::imageBonusNameByStage(kind.picture));
    const std::vector<std::string> intro = FallingGiftsIntroLayer::pictures();
    names.insert(names.end(), intro.begin(), intro.end());
    return names;
}

FallingGifts* FallingGifts::create() {
    return createWith(new (std::nothrow) FallingGifts());
}

FallingGifts::FallingGifts() = default;

FallingGifts::~FallingGifts() {
    for (Texture2D* texture : m_heldGiftPictures) texture->release();
    if (m_pWorld) {
        // Destroying the world frees the bodies but not what their user data points to, so the
        // records are deleted while the body list can still be walked.
        for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) delete recordOf(body);
    }
    m_gifts.clear();
    m_pWorld.reset();
}

// The order matters: the size is needed by the pictures and the spawn positions, and the time
// label is built from the counter that initVariables sets.
bool FallingGifts::init() {
    if (!ModalLayer::init()) return false;
    m_size = getContentSize();
    initVariables();
    initImages();
    // Decoded ahead by the game's opener (pictures()); a kind whose picture is not in yet is decoded as it falls.
    for (const GiftKind& kind : kKinds) {
        if (Texture2D* texture = TextureCache::getInstance()->loadedImage(Tools::imageBonusNameByStage(kind.picture))) {
            // Balanced by the release in the destructor.
            texture->retain();
            m_heldGiftPictures.push_back(texture);
        }
    }
    makeWorld();
    scheduleUpdate();
    startGame();
    PromotionsManager::getPromotionsManager()->disableDisplay();
    // The flag pairs this hold with a single release, made by either onTimeEnds or onExit,
    // whichever comes first.
    m_bPromotionsHeld = true;
    return true;
}

void FallingGifts::onExit() {
    // Taken off before handing its score over (the machine closed under it): the offers come back.
    if (m_bPromotionsHeld) {
        SmartLogger::log("FallingGifts::onExit - left before its end, promotions shown again");
        PromotionsManager::getPromotionsManager()->enableDisplay();
        m_bPromotionsHeld = false;
    }
    ModalLayer::onExit();
}

void FallingGifts::initVariables() {
    m_nScore = 0;
    m_nTimeCounter = kStartCounter;
    // The shown values match the texts the labels are created with, so they are first rewritten
    // when something changes.
    m_nShownTime = kStartCounter / 2;
    m_nShownScore = 0;
    m_bTouchLock = false;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* name : {"bomb_explosion.mp3", "gem_bonus.mp3", "para-gift-pop.mp3", "gift-hit-dull.mp3",
                                 "falling-gifts-bg.mp3"}) {
            sound->preloadStageEffect(name, kStage);
        }
    }
}

void FallingGifts::initImages() {
    const float w = m_size.width;
    const float h = m_size.height;
    m_pBackground = picture(kBackground, m_size);
    if (m_pBackground) {
        m_pBackground->setPosition(Vec2(w / 2.f, h / 2.f));
        addChild(m_pBackground, 0);
    }
    m_pScorePlate = picture(kScorePlate, Size(240.f, 80.f));
    if (m_pScorePlate) {
        const Size plate = m_pScorePlate->getContentSize();
        m_pScorePlate->setPosition(Vec2(plate.width / 2.f, h - plate.height / 2.f));
        addChild(m_pScorePlate, kPlateZOrder);
        m_pScoreLabel = LabelTTF::create("0", "Arial", 40.f);
        if (m_pScoreLabel) {
            m_pScoreLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
            m_pScoreLabel->setPosition(
                Vec2(m_pScorePlate->getPositionX() + plate.width / 10.f, m_pScorePlate->getPositionY()));
            addChild(m_pScoreLabel, kPlateZOrder);
        }
    }
    m_pTimePlate = picture(kTimePlate, Size(240.f, 80.f));
    if (m_pTimePlate) {
        const Size plate = m_pTimePlate->getContentSize();
        m_pTimePlate->setPosition(Vec2(w - plate.width / 2.f, h - plate.height / 2.f));
        addChild(m_pTimePlate, kPlateZOrder);
        m_pTimeLabel = LabelTTF::create(timeText(m_nTimeCounter), "Arial", 40.f);
        if (m_pTimeLabel) {
            m_pTimeLabel->setAnchorPoint(Vec2(0.5f, 0.35f));
            m_pTimeLabel->setPosition(
                Vec2(m_pTimePlate->getPositionX() + plate.width / 5.f, m_pTimePlate->getPositionY()));
            addChild(m_pTimeLabel, kPlateZOrder);
        }
    }
}

void FallingGifts::makeWorld() {
    // An existing world is kept, because replacing it would lose the records its bodies carry.
    if (m_pWorld) return;
    m_pWorld = std::make_unique<b2World>(b2Vec2(0.f, -5.f));
    m_pWorld->SetAllowSleeping(true);
    m_pWorld->SetContinuousPhysics(true);
}

void FallingGifts::createWorld() {
    makeWorld();
    scheduleUpdate();
}

void FallingGifts::startGame() {
    m_pIntro = FallingGiftsIntroLayer::create();
    if (!m_pIntro) {
        SmartLogger::log("FallingGifts::startGame - no introduction: the game starts at once");
        removeIntro();
        return;
    }
    addChild(m_pIntro, kIntroZOrder);
}

// Starts the music and the clock; taking the introduction off the layer is left to onStart. The
// pointer is cleared first, so getIntro does not return a layer that has gone.
void FallingGifts::removeIntro() {
    m_pIntro = nullptr;
    // A second start changes nothing: it neither restarts the music and the clock nor revives an
    // ended game.
    if (m_bClockRunning || m_bEnded) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFallingGiftsBkSound();
    m_bClockRunning = true;
    schedule(schedule_selector(FallingGifts::timeCount), kTick);
}

void FallingGifts::onStart(Ref*) {
    // The introduction is removed here only while it is still a child of this layer.
    if (m_pIntro && m_pIntro->getParent() == this) removeChild(m_pIntro, true);
    removeIntro();
}

// The value before the decrement decides. Ticks that find 60 down to 1 spawn gifts, 60 ticks with
// 60 to 180 gifts in total; the next one finds 0 and ends the game, leaving the counter at -1.
void FallingGifts::timeCount(float) {
    const int old = m_nTimeCounter;
    m_nTimeCounter = old - 1;
    if (old <= 0) {
        unschedule(schedule_selector(FallingGifts::timeCount));
        // Without the frame update the world stands still, so the gifts freeze on screen until
        // onTimeEnds.
        unscheduleUpdate();
        m_bClockRunning = false;
        m_bEnded = true;
        setTouchEnabled(false);
        // Nothing scores after the clock: the score is owed from here, before the machine takes it.
        if (ChristmasBaseStage* machine = ChristmasBaseStage::instance()) {
            machine->oweBonusScore(static_cast<double>(m_nScore));
        }
        scheduleOnce(schedule_selector(FallingGifts::onTimeEnds), kEndDelay);
        return;
    }
    const uint32_t count = 1 + RandomSource::nextModulo(3);
    for (uint32_t i = 0; i < count; ++i) createRandomCoin();
}

void FallingGifts::onTimeEnds(float) {
    unschedule(schedule_selector(FallingGifts::onTimeEnds));
    unscheduleUpdate();
    setTouchEnabled(true);
    // The score is handed over once, even if this is called again.
    if (m_bScoreHandedOver) return;
    m_bScoreHandedOver = true;
    if (m_bPromotionsHeld) {
        PromotionsManager::getPromotionsManager()->enableDisplay();
        // Cleared before the machine takes the layer off, so that the onExit which follows does
        // not show the promotions a second time.
        m_bPromotionsHeld = false;
    }
    // The machine removes (and so frees) this game.
    RefPtr<FallingGifts> keep(this);
    if (ChristmasBaseStage* machine = ChristmasBaseStage::instance()) {
        machine->removeBonusLayer(static_cast<double>(m_nScore));
    }
    // Still having a parent means that no machine removed the layer.
    if (getParent()) {
        // Left on screen it would hold every touch.
        SmartLogger::log("FallingGifts::onTimeEnds - no Christmas machine took the game");
        removeFromParentAndCleanup(true);
    }
}

int FallingGifts::generateBiasedChoice() {
    return kindForDraw(RandomSource::nextModulo(100));
}

void FallingGifts::createRandomCoin() {
    const int kind = generateBiasedChoice();
    // At least 1, since the draw below is a modulo by this span.
    const auto span = static_cast<uint32_t>(std::max(1.f, std::floor(0.8f * m_size.width)));
    const float x = std::floor(0.1f * m_size.width + static_cast<float>(RandomSource::nextModulo(span)));
    const float y = 1.1f * m_size.height + static_cast<float>(RandomSource::nextModulo(50));
    createGiftBodyWithPosition(Vec2(x, y), kind);
}

// Builds the picture, the record and the body of one gift and links them. Returns null without a
// world or a picture, and then no record or body is left behind. The point is in layer points, the
// body's position in metres.
b2Body* FallingGifts::createGiftBodyWithPosition(const Vec2& point, int kind) {
    if (!m_pWorld) return nullptr;
    const GiftKind& type = giftKind(kind);
    // Spin size in radians a second, from 0 to just under 1.01. This word and the next one are
    // drawn for kinds that do not spin as well, so each gift uses the same number of random words.
    const float u = static_cast<float>(static_cast<double>(RandomSource::next()) * 1.01 / 4294967296.0);
    const float sign = (RandomSource::next() & 1u) ? 1.f : -1.f;

    Sprite* sprite = picture(type.picture, Size(kGiftStandIn, kGiftStandIn));
    if (!sprite) {
        SmartLogger::log("FallingGifts::createGiftBodyWithPosition - no picture %s", type.picture);
        return nullptr;
    }
    if (Texture2D* texture = sprite->getTexture()) texture->setAntiAliasTexParameters();
    sprite->setPosition(point);
    addChild(sprite, kGiftZOrder);

    auto* record = new GiftRecord();
    // Ids are not reused during a game, so a stored id cannot come to mean another gift.
    record->id = m_nNextId++;
    record->special = type.special;
    record->picture = sprite;
    record->value = type.value;
    record->kind = kind;

    b2BodyDef def;
    def.type = type.kinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position.Set(point.x / kPointsPerMetre, point.y / kPointsPerMetre);
    def.angle = 0.f;
    def.linearVelocity.Set(0.f, -type.fallSpeed);
    def.angularVelocity = type.spins ? u * sign : 0.f;
    def.linearDamping = 0.f;
    def.angularDamping = 0.f;
    // A sleeping body would stop in mid-air, so gifts stay awake although the world allows sleep.
    def.allowSleep = false;
    def.awake = true;
    def.fixedRotation = false;
    def.bullet = false;
    def.enabled = true;
    def.gravityScale = 1.f;
    // The body's user data owns the record; m_gifts is an index by id and frees nothing.
    def.userData.pointer = reinterpret_cast<uintptr_t>(record);
    b2Body* body = m_pWorld->CreateBody(&def);
    record->body = body;

    b2CircleShape circle;
    circle.m_p.Set(0.f, 0.f);
    // Larger than half the picture, which makes gifts easier to hit: a picture 80 points high gets
    // a radius of 52 points, or 1.625 m. The same circle serves for collisions and touches.
    circle.m_radius = 0.65f * sprite->getContentSize().height / kPointsPerMetre;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.f;
    fixture.friction = 0.f;
    fixture.restitution = 0.5f;
    // A sensor takes no part in collisions, but TestPoint still finds it, so a parachute can be
    // touched.
    fixture.isSensor = type.special == kParachute;
    body->CreateFixture(&fixture);
    m_gifts[record->id] = record;
    return body;
}

// Ends a gift's body, index entry and record, in an order that reads the record before it is
// freed. The picture is the caller's to remove: update does so at once, giftTouched lets it fade
// first.
void FallingGifts::destroyGift(b2Body* body) {
    GiftRecord* record = recordOf(body);
    if (record) m_gifts.erase(record->id);
    m_pWorld->DestroyBody(body);
    delete record;
}

void FallingGifts::update(float dt) {
    if (!m_pWorld) return;
    m_pWorld->Step(dt, 8, 1);
    for (b2Body* body = m_pWorld->GetBodyList(); body;) {
        // Taken first, because destroyGift may free the current body.
        b2Body* next = body->GetNext();
        GiftRecord* record = recordOf(body);
        Sprite* sprite = record ? record->picture : nullptr;
        if (sprite) {
            const b2Vec2 at = body->GetPosition();
            if (record->special != kPlain) {
                sprite->setPosition(Vec2(at.x * kPointsPerMetre, at.y * kPointsPerMetre));
                sprite->setRotation(body->GetAngle() * kRadiansToDegrees);
            } else {
                // The tests use the position shown by the last frame. A plain gift 80 points high
                // goes once that position is below -80, when its picture is wholly out of sight.
                const Vec2 shown = sprite->getPosition();
                const Size size = sprite->getContentSize();
                if (shown.x < -size.width || shown.x > m_size.width + size.width) {
                    // Off to a side: left where it is (the body keeps falling).
                } else if (shown.y + size.height < 0.f) {
                    sprite->removeFromParentAndCleanup(true);
                    destroyGift(body);
                } else {
                    sprite->setPosition(Vec2(at.x * kPointsPerMetre, at.y * kPointsPerMetre));
                    sprite->setRotation(body->GetAngle() * kRadiansToDegrees);
                }
            }
        }
        body = next;
    }
    // Opens the layer for the next touch, which limits hits to one touch a frame.
    m_bTouchLock = false;
    updateTimeLabel();
    updateScoreLabel();
}

void FallingGifts::updateTimeLabel() {
    // Two counter values share a second, 59 and 58 both giving 29, so the text is rebuilt once a
    // second and not on each tick.
    const int shown = m_nTimeCounter / 2;
    if (shown == m_nShownTime) return;
    m_nShownTime = shown;
    if (m_pTimeLabel) m_pTimeLabel->setString(timeText(m_nTimeCounter));
}

void FallingGifts::updateScoreLabel() {
    // A chain of blasts may raise the score many times within one touch; the label is rewritten
    // once, in the next frame.
    if (m_nScore == m_nShownScore) return;
    m_nShownScore = m_nScore;
    if (m_pScoreLabel) m_pScoreLabel->setString(std::to_string(m_nScore));
}

void FallingGifts::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// A touch that hits no gift is claimed too. One that comes while the lock is set is not claimed.
bool FallingGifts::ccTouchBegan(Touch* touch, Event*) {
    if (m_bTouchLock) return false;
    touchAt(convertTouchToNodeSpace(touch));
    return true;
}

void FallingGifts::ccTouchEnded(Touch*, Event*) {
    m_bTouchLock = false;
}

// The lock is set before the search, so a miss uses up the frame's touch as well. Box2D puts new
// bodies at the head of its list, so where gifts overlap the newest one is hit.
bool FallingGifts::touchAt(const Vec2& point) {
    if (m_bTouchLock) return false;
    m_bTouchLock = true;
    if (!m_pWorld) return false;
    const b2Vec2 at(point.x / kPointsPerMetre, point.y / kPointsPerMetre);
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            if (fixture->TestPoint(at)) {
                giftTouched(body);
                // The walk must end here: giftTouched has destroyed the body and the fixture it
                // stands on.
                return true;
            }
        }
    }
    return false;
}

// Scores one gift, removes it and sets off its effect. Blasts call this again for each gift they
// reach; the chain ends because every call destroys a gift and bursts add plain gifts, which set
// nothing off.
void FallingGifts::giftTouched(b2Body* body) {
    GiftRecord* record = recordOf(body);
    if (!record || record->touched) return;
    record->touched = 1;
    Sprite* sprite = record->picture;
    // Copied by value, since the effects below need the place after the body and the record have
    // gone.
    const Vec2 at = sprite ? sprite->getPosition()
                           : Vec2(body->GetPosition().x * kPointsPerMetre, body->GetPosition().y * kPointsPerMetre);
    if (sprite) {
        sprite->stopAllActions();
        // The picture outlives its body by 0.1 s while it shrinks and fades, then removes itself.
        // With the body gone, update no longer moves it.
        sprite->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.1f, 0.f), FadeTo::create(0.1f, 0), nullptr),
                                           RemoveSelf::create(), nullptr));
    }
    m_nScore += record->value;
    // Parachutes and dynamite are worth 0 and show no points.
    if (record->value >= 1) {
        if (LabelTTF* points = LabelTTF::create("+" + std::to_string(record->value), "Arial Rounded MT Bold", 65.f)) {
            points->setColor(Color3B(255, 255, 0));
            points->setPosition(at);
            addChild(points, kPointsLabelZOrder);
            points->runAction(
                Sequence::create(Spawn::create(MoveBy::create(2.f, Vec2(0.f, 200.f)), FadeTo::create(2.f, 0), nullptr),
                                 RemoveSelf::create(), nullptr));
        }
    }
    const int special = record->special;
    // Destroyed before the effect runs, so a dynamite is not found by its own blast. Nothing may
    // read the record from here on, which is why special was copied.
    destroyGift(body);
    switch (special) {
        case kDynamite:
            giftBlastFromPosition(at);
            break;
        case kParachute:
            giftClusterFromPosition(at);
            break;
        case kGold:
            playEffect("gem_bonus.mp3");
            break;
        default:
            playEffect("gift-hit-dull.mp3");
            break;
    }
}

// Throws ten purple gifts from one point, worth 30 points if all are caught.
void FallingGifts::giftClusterFromPosition(const Vec2& point) {
    playEffect("para-gift-pop.mp3");
    for (int i = 0; i < kClusterSize; ++i) {
        b2Body* body = createGiftBodyWithPosition(point, 2);
        if (!body) continue;
        // Replaces the kind's own fall speed. The sideways speeds run from -5 to 4 m/s, so the
        // gifts fan out, and the sixth (i = 5) drops straight down.
        body->SetLinearVelocity(b2Vec2(static_cast<float>(i - 5), -1.f));
        body->SetAwake(true);
    }
}

// The ring is decoration: without its emitter the blast still takes the gifts in reach.
void FallingGifts::giftBlastFromPosition(const Vec2& point) {
    playEffect("bomb_explosion.mp3");
    if (ParticleSystemQuad* ring = Tools::emitterForName("explodeRing")) {
        ring->setPosition(point);
        ring->setAutoRemoveOnFinish(true);
        addChild(ring, kBlastZOrder);
    } else {
        SmartLogger::log("FallingGifts::giftBlastFromPosition - no emitter explodeRing");
    }
    if (!m_pWorld) return;
    // The gifts in reach now, in the world's order, by id: a chained blast may destroy some of them before
    // their turn (they are skipped), and the gifts a burst creates meanwhile are not among them.
    const b2Vec2 centre(point.x / kPointsPerMetre, point.y / kPointsPerMetre);
    std::vector<uint64_t> inReach;
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        GiftRecord* record = recordOf(body);
        if (!record || record->touched) continue;
        // Measured between centres and strictly below 10 m, which is 320 points; the size of a
        // gift does not count.
        if ((body->GetPosition() - centre).Length() < kBlastRadius) inReach.push_back(record->id);
    }
    // Each dynamite met here makes its own list when its turn comes. If a parachute earlier in
    // this list has already burst, that later blast can catch the new purple gifts, though this
    // one does not.
    for (uint64_t id : inReach) {
        auto found = m_gifts.find(id);
        if (found == m_gifts.end() || found->second->touched) continue;
        giftTouched(found->second->body);
    }
}

void FallingGifts::removeNode(Ref*, Node* node) {
    if (!node) return;
    node->stopAllActions();
    if (node->getParent() == this) removeChild(node, true);
}

// The pointers stay owned by their bodies and are good until the next touch or frame update,
// either of which may destroy gifts.
std::vector<FallingGifts::GiftRecord*> FallingGifts::getGifts() const {
    std::vector<GiftRecord*> gifts;
    if (!m_pWorld) return gifts;
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        if (GiftRecord* record = recordOf(body)) gifts.push_back(record);
    }
    return gifts;
}
