// The brick game's power-ups: the one falling from its brick, and what it does once the paddle catches it
// (the piercing ball, the guns paddle, the explosion ball). Its effects last until the ball is lost or the
// game stops.

#include <cstdint>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "particles/ParticleSystemQuad.h"
#include "side_experiences/DxballGameLayer.h"
#include "side_experiences/DxballSideExperienceRatesService.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

void playPowerUpEffect(const std::string& name) {
    if (SoundHelper* helper = getSharedSoundHelper()) helper->playStageEffect(name, DxballGameLayer::kTheme);
}

// Gives nullptr for SPECIALTY_NONE and unknown numbers, which makes dropSpecialtyTowardsPaddle()
// log and release nothing.
const char* specialtyImage(int kind) {
    switch (kind) {
        case DxballGameLayer::SPECIALTY_PIERCING:
            return "game_special_piercing_ball";
        case DxballGameLayer::SPECIALTY_GUNS:
            return "game_special_guns";
        case DxballGameLayer::SPECIALTY_EXPLOSION:
            return "game_special_explosion";
        default:
            return nullptr;
    }
}

}  // namespace

// The body carries the sprite in its user data, so tick() moves the picture. It meets walls
// (0x0001) and the paddle (0x0004) only: mask 0x0005 lacks the brick bit 0x0008 and the ball bit
// 0x0002, so it drops past both.
void DxballGameLayer::dropSpecialtyTowardsPaddle(int kind, const Vec2& point) {
    if (m_specialtySprite || !m_world) return;
    const char* image = specialtyImage(kind);
    if (!image) {
        SmartLogger::log("DxballGameLayer::dropSpecialtyTowardsPaddle - unknown kind %d", kind);
        return;
    }
    m_specialtySprite = picture(image);
    if (!m_specialtySprite) return;
    m_specialtySprite->setPosition(point);
    m_specialtySprite->setUserObject(Number::createWithInt(kind));
    addChild(m_specialtySprite, 0, kSpecialtyTag);

    const b2Vec2 at(point.x / kPointsPerMetre, point.y / kPointsPerMetre);
    m_specialtyBody = createBody(b2_dynamicBody, at, m_specialtySprite);
    m_specialtyBody->SetGravityScale(1.f);
    m_specialtyFixture = addBoxFixture(m_specialtyBody, m_specialtySprite->getContentSize(), 5.f, 0.f, 0.f,
                                       kSpecialtyCategory, kSpecialtyMask);

    // A slide along the vertical axis against the ground body. Box2D keeps jointed bodies from
    // colliding unless collideConnected is set, so without it the power-up would miss any fixture
    // of the ground body.
    b2PrismaticJointDef slide;
    slide.Initialize(m_specialtyBody, m_groundBody, m_specialtyBody->GetWorldCenter(), b2Vec2(0.f, 1.f));
    slide.collideConnected = true;
    m_world->CreateJoint(&slide);
    m_specialtyBody->SetFixedRotation(true);
    m_specialtyBody->ResetMassData();
    // The joint takes the sideways part away: it is pushed straight down.
    m_specialtyBody->ApplyLinearImpulse(b2Vec2(m_launchImpulse, -6.f * m_launchImpulse), at, true);
}

// Applies the caught kind, then clears the falling sprite and body. A sprite without a Number
// reads as SPECIALTY_NONE: the sound plays and no effect starts.
void DxballGameLayer::onSpecialtyHitPaddle() {
    auto* value = m_specialtySprite ? dynamic_cast<Number*>(m_specialtySprite->getUserObject()) : nullptr;
    const int read = value ? ParseUtils::getIntegerFromCCObject(value) : ParseUtils::MISSING;
    const int kind = read == ParseUtils::MISSING ? SPECIALTY_NONE : read;
    playPowerUpEffect("specialty_hit_paddle.mp3");
    if (kind == SPECIALTY_PIERCING && m_ballBody && m_ballFixture && m_ballSprite) {
        b2Filter through = m_ballFixture->GetFilterData();
        // Dropping the brick bit 0x0008 from the ball's own mask means bricks no longer deflect
        // it, while walls and the paddle still do.
        through.maskBits = kPiercingBallMask;
        m_ballFixture->SetFilterData(through);
        b2CircleShape circle;
        // The sensor's mask 0x000D keeps the brick bit, so tick() still gets brick contacts, which
        // it matches by the body's sprite and not by the fixture. A ball picture 32 points wide
        // gives a radius of 19.2 points, 0.6 m. The lost-ball test looks at m_ballFixture alone,
        // so this circle touching the bottom costs no life.
        circle.m_radius = 0.6f * m_ballSprite->getContentSize().width / kPointsPerMetre;
        b2FixtureDef sensor;
        sensor.shape = &circle;
        sensor.density = 1.f;
        sensor.friction = 0.f;
        sensor.restitution = 1.f;
        sensor.isSensor = true;
        sensor.filter = collisionFilter(kBallCategory, kPiercingSensorMask);
        m_piercingSensorFixture = m_ballBody->CreateFixture(&sensor);
        if (ParticleSystemQuad* trail =
                Tools::emitterByStageWithStage("game_special_piercing_ball_particles", kTheme)) {
            trail->setAutoRemoveOnFinish(true);
            trail->setPositionType(ParticleSystem::PositionType::FREE);
            const Size ball = m_ballSprite->getContentSize();
            trail->setPosition(Vec2(ball.width / 2.f, ball.height / 2.f));
            m_ballSprite->addChild(trail);
            m_ballEffectEmitter = trail;
        }
        if (SoundHelper* helper = getSharedSoundHelper()) {
            // A second catch must end the first loop before its handle is overwritten, or nothing
            // could stop that sound later; 0 stands for no loop.
            if (m_piercingSoundHandle != 0) helper->stopLoopedEffect(m_piercingSoundHandle);
            m_piercingSoundHandle =
                static_cast<int>(helper->playStageEffectLooped("game_special_piercing_ball.mp3", kTheme));
        }
    } else if (kind == SPECIALTY_GUNS && m_paddleSprite) {
        removeGunsPaddle();
        m_gunsSprite = picture("game_special_guns_paddle");
        if (m_gunsSprite) {
            const Size paddle = m_paddleSprite->getContentSize();
            m_gunsSprite->setAnchorPoint(Vec2(0.5f, 0.f));
            // Coordinates are the paddle sprite's own, so the guns ride along with it. On a 200 by
            // 40 point paddle the middle of their lower edge sits at (100, -6).
            m_gunsSprite->setPosition(Vec2(0.5f * paddle.width, -0.15f * paddle.height));
            m_paddleSprite->addChild(m_gunsSprite, 0, kGunsTag);
            startShootingFromGunsPaddle();
        }
    } else if (kind == SPECIALTY_EXPLOSION && m_ballSprite) {
        m_explosionMode = true;
        if (ParticleSystemQuad* glow =
                Tools::emitterByStageWithStage("game_special_explosion_ball_particles", kTheme)) {
            glow->setAutoRemoveOnFinish(true);
            glow->setPositionType(ParticleSystem::PositionType::GROUPED);
            const Size ball = m_ballSprite->getContentSize();
            glow->setPosition(Vec2(ball.width / 2.f, ball.height / 2.f));
            m_ballSprite->addChild(glow);
            m_ballEffectEmitter = glow;
        }
    }
    // Only now, since the kind was read from this sprite. The body still holds the removed sprite
    // in its user data until the next call destroys it, so both must happen before tick() walks
    // the bodies again.
    removeSpecialty();
    onSpecialtyHitBottom();
}

void DxballGameLayer::removeSpecialty() {
    if (m_specialtySprite) m_specialtySprite->removeFromParent();
    m_specialtySprite = nullptr;
}

// Clean-up shared by a catch and a miss. Destroying the body also ends its slide joint, as Box2D
// drops the joints of a destroyed body.
void DxballGameLayer::onSpecialtyHitBottom() {
    removeSpecialty();
    if (m_specialtyBody) destroyBody(m_specialtyBody);
    m_specialtyBody = nullptr;
    m_specialtyFixture = nullptr;
}

// Stopping the tagged action first keeps one volley chain running, so a second catch does not
// double the rate of fire. The delay leads the sequence: the first volley comes after 1 s.
void DxballGameLayer::startShootingFromGunsPaddle() {
    stopActionByTag(kGunsActionTag);
    Action* guns = RepeatForever::create(
        Sequence::create(DelayTime::create(1.f), TZFuncHelper::create([this] { fireVolley(); }), nullptr));
    guns->setTag(kGunsActionTag);
    m_gunsAction = runAction(guns);
}

// The repeating action may come round when the game is not running or the guns are gone; such a
// turn does nothing.
void DxballGameLayer::fireVolley() {
    if (!m_running || !m_paddleSprite || !m_gunsSprite || !m_world) return;
    const float gunsWidth = m_gunsSprite->getContentSize().width;
    const Vec2 paddle = m_paddleSprite->getPosition();
    // Guns 200 points wide shoot from 77 points left and right of the paddle's middle.
    const Vec2 points[2] = {Vec2(paddle.x - 0.385f * gunsWidth, paddle.y),
                            Vec2(paddle.x + 0.385f * gunsWidth, paddle.y)};
    for (const Vec2& point : points) {
        Sprite* bullet = picture("game_special_guns_paddle_bullet");
        if (!bullet) continue;
        bullet->setPosition(point);
        addChild(bullet, m_gunsSprite->getZOrder() - 1, kBulletTag);
        const b2Vec2 at(point.x / kPointsPerMetre, point.y / kPointsPerMetre);
        b2Body* body = createBody(b2_dynamicBody, at, bullet);
        body->SetGravityScale(0.f);
        // A sensor, so a bullet reports a brick without pushing it. Its mask 0x0009 holds the wall
        // and brick bits but not the paddle's 0x0004, so it does not meet the paddle it starts
        // from.
        addBoxFixture(body, bullet->getContentSize(), 5.f, 0.f, 0.f, kBulletCategory, kBulletMask,
                      static_cast<uintptr_t>(kBulletTag), true);
        b2PrismaticJointDef slide;
        slide.Initialize(body, m_groundBody, body->GetWorldCenter(), b2Vec2(0.f, 1.f));
        slide.collideConnected = true;
        m_world->CreateJoint(&slide);
        body->SetFixedRotation(true);
        body->ResetMassData();
        body->ApplyLinearImpulse(b2Vec2(m_launchImpulse, 6.f * m_launchImpulse), body->GetPosition(), true);
    }
    playPowerUpEffect("game_special_guns_paddle_bullet.mp3");
}

void DxballGameLayer::stopShootingFromGunsPaddleAndRemoveGunsPaddle() {
    if (m_gunsAction) stopActionByTag(kGunsActionTag);
    m_gunsAction = nullptr;
    removeGunsPaddle();
}

void DxballGameLayer::removeGunsPaddle() {
    if (m_gunsSprite) m_gunsSprite->removeFromParent();
    m_gunsSprite = nullptr;
}

// Runs from tick() after the step, as Box2D forbids destroying bodies while the world steps. One
// bullet takes one brick, even in explosion mode, and the brick's power-up is not released here.
void DxballGameLayer::onBulletHitBlock(b2Body* block, b2Body* bullet) {
    if (Sprite* sprite = spriteOf(block)) {
        const int points =
            m_ratesService ? m_ratesService->blockHitPoints : DxballSideExperienceRatesService::kDefaultBlockHitPoints;
        showBlockHitScoreAnimationWithScore(points, sprite->getPosition(), 0.8f);
        m_score += points;
        updateScoreLabel();
        sprite->removeFromParent();
    }
    destroyBody(block);
    removeBullet(bullet);
}

void DxballGameLayer::onBulletHitTopBorder(b2Body* bullet) {
    removeBullet(bullet);
}

// Sprite first: it is reached through the body's user data, which is gone once the body is
// destroyed.
void DxballGameLayer::removeBullet(b2Body* bullet) {
    if (!bullet || !m_world) return;
    if (Sprite* sprite = spriteOf(bullet)) sprite->removeFromParent();
    destroyBody(bullet);
}
