// The brick game's frame step (the world, the bodies' sprites, the recorded contacts and their rules, the
// brick hit) and the paddle's touch steering.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/Touch.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "particles/ParticleSystemQuad.h"
#include "side_experiences/DxballGameContactListener.h"
#include "side_experiences/DxballGameLayer.h"
#include "side_experiences/DxballSideExperienceRatesService.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

void playStepEffect(const std::string& name) {
    if (SoundHelper* helper = getSharedSoundHelper()) helper->playStageEffect(name, DxballGameLayer::kTheme);
}

}  // namespace

// ---- touch steering ------------------------------------------------------------------------------------

void DxballGameLayer::registerWithTouchDispatcher() {
    registerTouchDispatcher();
}

// The paddle jumps to the finger's x at its own height, then hangs on a mouse joint until the
// touch ends or is cancelled. While a joint exists the answer is false, so a second finger is
// refused.
bool DxballGameLayer::ccTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (m_touchJoint || !m_paddleBody || !m_world) return false;
    const Vec2 point = touch->getLocation();
    const b2Vec2 target(point.x / kPointsPerMetre, m_paddleBody->GetPosition().y);
    // Moved before the joint is made: a mouse joint grips the body at the point where the target
    // lies at creation, so the grip is the paddle's middle. Otherwise the paddle would keep its
    // first offset from the finger.
    m_paddleBody->SetTransform(target, m_paddleBody->GetAngle());
    b2MouseJointDef def;
    def.bodyA = m_groundBody;
    def.bodyB = m_paddleBody;
    def.target = target;
    // The force limit grows with the mass, so the pull can reach 1000 m/s² whatever the paddle
    // weighs. The spring below swings at 5 Hz with a damping ratio of 0.7.
    def.maxForce = 1000.f * m_paddleBody->GetMass();
    b2LinearStiffness(def.stiffness, def.damping, 5.f, 0.7f, def.bodyA, def.bodyB);
    def.collideConnected = true;
    m_touchJoint = static_cast<b2MouseJoint*>(m_world->CreateJoint(&def));
    m_paddleBody->SetAwake(true);
    return true;
}

void DxballGameLayer::ccTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (!m_touchJoint || !m_paddleBody) return;
    // Only x comes from the finger, so the pull is horizontal: x 480 gives a target of 15 m.
    m_touchJoint->SetTarget(b2Vec2(touch->getLocation().x / kPointsPerMetre, m_paddleBody->GetPosition().y));
}

void DxballGameLayer::destroyTouchJoint() {
    if (m_touchJoint && m_world) m_world->DestroyJoint(m_touchJoint);
    m_touchJoint = nullptr;
}

void DxballGameLayer::ccTouchEnded(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    destroyTouchJoint();
}

void DxballGameLayer::ccTouchCancelled(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    destroyTouchJoint();
}

// ---- the step ------------------------------------------------------------------------------------------

void DxballGameLayer::tick(float dt) {
    if (!m_world) return;
    m_world->Step(dt, kVelocityIterations, kPositionIterations);

    // Gathered before this step's hits are carried out, so the wall counts as cleared one frame
    // after its last brick was destroyed.
    bool blocksRemain = false;
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        Sprite* sprite = spriteOf(body);
        if (!sprite) continue;
        if (sprite->getTag() == kBlockTag) blocksRemain = true;
        if (sprite->getTag() == kBallTag) {
            const b2Vec2 v = body->GetLinearVelocity();
            const float s = v.Length();
            // Damping and forces set here act in the next step. Above 20 m/s damping brakes the
            // ball, below that it is off. Below 12 the ball is pushed along its own velocity, at 8
            // m/s with a force of (12 - 8) * 8 = 32 N, so its direction stays.
            if (s > m_maxBallSpeed) body->SetLinearDamping(0.5f);
            if (s < m_maxBallSpeed) body->SetLinearDamping(0.f);
            const bool dynamic = body->GetType() == b2_dynamicBody;
            if (s < m_minBallSpeed && dynamic) body->ApplyForceToCenter((m_minBallSpeed - s) * v, true);
            // A ball running flat along a wall gets a push out of its groove.
            if (std::fabs(m_lastBallHeight - body->GetPosition().y) <= 0.005f && dynamic)
                body->ApplyForceToCenter(v, true);
            m_lastBallHeight = body->GetPosition().y;
        }
        const b2Vec2 p = body->GetPosition();
        sprite->setPosition(Vec2(p.x * kPointsPerMetre, p.y * kPointsPerMetre));
        // Box2D turns counter-clockwise in radians, the sprite clockwise in degrees: 0.5 rad
        // becomes about -28.65.
        sprite->setRotation(-(body->GetAngle() * 57.29578f));
    }

    // Hit bricks wait here until the pairs are read: destroying one at once would leave later
    // pairs in the copy pointing at freed fixtures. The rules that destroy bodies inside the loop
    // return straight after for the same reason.
    std::vector<b2Body*> marked;
    // A copy: the rules that end the step destroy bodies, and Box2D ends their contacts in the listener.
    const std::vector<DxballGameContactListener::Pair> contacts = m_contactListener->contacts();
    for (const auto& pair : contacts) {
        b2Fixture* a = pair.first;
        b2Fixture* b = pair.second;
        // The two fixtures may come in either order; a null fixture matches nothing.
        auto is = [a, b](const b2Fixture* x, const b2Fixture* y) {
            return x && y && ((a == x && b == y) || (a == y && b == x));
        };
        if (m_ballFixture && is(m_ballFixture, m_bottomWall)) {
            onLostBall();
            return;
        }
        if (m_specialtyFixture && is(m_specialtyFixture, m_paddleFixture)) {
            onSpecialtyHitPaddle();
            return;
        }
        if (m_specialtyFixture && is(m_specialtyFixture, m_bottomWall)) {
            removeSpecialty();
            onSpecialtyHitBottom();
            return;
        }
        // There can be many bullets and bricks, so they are known by the tag on the fixture, while
        // ball, power-up and walls are compared by member pointer.
        const bool aBullet = a->GetUserData().pointer == static_cast<uintptr_t>(kBulletTag);
        const bool bBullet = b->GetUserData().pointer == static_cast<uintptr_t>(kBulletTag);
        if (aBullet || bBullet) {
            b2Fixture* bullet = aBullet ? a : b;
            b2Fixture* other = aBullet ? b : a;
            if (other == m_topWall) {
                onBulletHitTopBorder(bullet->GetBody());
                return;
            }
            if (other->GetUserData().pointer == static_cast<uintptr_t>(kBlockTag)) {
                onBulletHitBlock(other->GetBody(), bullet->GetBody());
                return;
            }
        }
        if ((a == m_paddleSideFixtures[0] || a == m_paddleSideFixtures[1] || b == m_paddleSideFixtures[0] ||
             b == m_paddleSideFixtures[1]) &&
            m_ballBody && m_ballBody->GetType() == b2_dynamicBody) {
            m_ballBody->ApplyForceToCenter(m_ballBody->GetLinearVelocity(), true);
        }
        Sprite* sa = spriteOf(a->GetBody());
        Sprite* sb = spriteOf(b->GetBody());
        if (!sa || !sb || !m_ballSprite) continue;
        // Comparing sprites lets the piercing sensor count as the ball, since both fixtures sit on
        // one body.
        Sprite* other = sa == m_ballSprite ? sb : (sb == m_ballSprite ? sa : nullptr);
        if (!other) continue;
        if (other->getTag() == kBlockTag) {
            b2Body* brick = other == sa ? a->GetBody() : b->GetBody();
            // An earlier pair may have marked this brick, directly or through an explosion;
            // skipping it keeps it from scoring twice.
            if (std::find(marked.begin(), marked.end(), brick) == marked.end()) hitBlock(other, marked);
        } else if (other == m_paddleSprite) {
            playStepEffect("paddle_hit.mp3");
        }
    }

    for (b2Body* body : marked) {
        if (Sprite* sprite = spriteOf(body)) sprite->removeFromParent();
        destroyBody(body);
    }
    if (!blocksRemain && m_running) {
        const int bonus = m_ratesService ? m_ratesService->finishAllBlocksPoints
                                         : DxballSideExperienceRatesService::kDefaultFinishAllBlocksPoints;
        showBlockHitScoreAnimationWithScore(bonus, Vec2(m_windowSize.width / 2.f, m_windowSize.height / 2.f), 2.f);
        // The bonus goes in before finishGame(), so the final score includes it.
        m_score += bonus;
        updateScoreLabel();
        finishGame();
    } else if (!marked.empty() && !m_explosionMode) {
        char name[32];
        // nextModulo(3) yields 0 to 2, so block_hit_1 to block_hit_3 is played. In explosion mode
        // hitBlock() has played its own sound.
        std::snprintf(name, sizeof name, "block_hit_%d.mp3", static_cast<int>(RandomSource::nextModulo(3)) + 1);
        playStepEffect(name);
    }
}

// Marks bodies but destroys none; tick() does that after its loop. The hit is scored as one sum:
// four bricks at 10 points show a single label of 40.
void DxballGameLayer::hitBlock(Sprite* block, std::vector<b2Body*>& marked) {
    const int row = cellValue(block, "row");
    const int col = cellValue(block, "col");
    const int type = cellValue(block, "type");
    std::vector<std::pair<int, int>> cells = {{row, col}};
    if (m_explosionMode) {
        // Nine cells are visited in explosion mode. For a hit at row 0, column 0 five of them have
        // an index of -1 and are skipped below, leaving four.
        const std::pair<int, int> around[8] = {{row, col - 1}, {row + 1, col - 1}, {row + 1, col}, {row + 1, col + 1},
                                               {row, col + 1}, {row - 1, col + 1}, {row - 1, col}, {row - 1, col - 1}};
        cells.insert(cells.end(), std::begin(around), std::end(around));
    }
    int count = 0;
    for (const auto& [r, c] : cells) {
        if (r < 0 || r >= static_cast<int>(m_blockGrid.size())) continue;
        const auto& gridRow = m_blockGrid[static_cast<size_t>(r)];
        if (c < 0 || c >= static_cast<int>(gridRow.size())) continue;
        Sprite* cell = gridRow[static_cast<size_t>(c)];
        auto* record = dynamic_cast<Dictionary*>(cell->getUserObject());
        if (!record) continue;
        if (cellValue(cell, "type") == type) {
            // A brick already gone has no body, so its cell, still in the grid, is not counted
            // again.
            b2Body* body = getBodyForSprite(cell);
            if (body && std::find(marked.begin(), marked.end(), body) == marked.end()) {
                marked.push_back(body);
                ++count;
            }
        }
        // Outside the type test, so a neighbour of another type stays in the wall yet gives up its
        // power-up.
        const int specialty = cellValue(cell, "specialty");
        if (specialty >= SPECIALTY_PIERCING && specialty <= SPECIALTY_EXPLOSION) {
            // Cleared before the release, so a cell gives its power-up once. If another is already
            // falling, the call does nothing and this one is spent.
            record->setObject(Number::createWithInt(SPECIALTY_NONE), "specialty");
            dropSpecialtyTowardsPaddle(specialty, cell->getPosition());
        }
    }
    if (count > 0 && m_explosionMode) {
        playStepEffect("game_special_explosion.mp3");
        if (ParticleSystemQuad* poof = Tools::emitterByStageWithStage("game_block_drop_poof", kTheme)) {
            poof->setAutoRemoveOnFinish(true);
            poof->setPosition(block->getPosition());
            addChild(poof);
        }
    }
    const int perBlock =
        m_ratesService ? m_ratesService->blockHitPoints : DxballSideExperienceRatesService::kDefaultBlockHitPoints;
    const int points = count * perBlock;
    showBlockHitScoreAnimationWithScore(points, block->getPosition(), 0.8f);
    m_score += points;
    updateScoreLabel();
}

// Call it only outside the world's step. The members are cleared so that the null checks elsewhere
// hold. The sprite is not removed here; callers do that first, while the user data still leads to
// it.
void DxballGameLayer::destroyBody(b2Body* body) {
    if (!body || !m_world) return;
    if (body == m_ballBody) {
        m_ballBody = nullptr;
        m_ballFixture = nullptr;
        m_piercingSensorFixture = nullptr;
    }
    if (body == m_specialtyBody) {
        m_specialtyBody = nullptr;
        m_specialtyFixture = nullptr;
    }
    if (body == m_paddleBody) {
        // Box2D destroys a body's joints with it, so the touch joint goes first; otherwise
        // m_touchJoint would point at freed memory and the end of the touch would destroy it
        // again.
        destroyTouchJoint();
        m_paddleBody = nullptr;
        m_paddleFixture = nullptr;
        m_paddleSideFixtures[0] = m_paddleSideFixtures[1] = nullptr;
    }
    m_world->DestroyBody(body);
}
