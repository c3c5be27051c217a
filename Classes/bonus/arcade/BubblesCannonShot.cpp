// The flight of a fired bubble: the side walls, the launch along the cannon, the bounce, the loss of a ball
// that meets nothing, where a ball that meets the grid comes to rest, and the frame step.

#include <cmath>
#include <cstdio>
#include <limits>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "bonus/arcade/BubblesCannon.h"
#include "bonus/common/BonusPhysics.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

using Cell = BubblesCannonBubble;

bool hasLink(const Cell* cell, int direction) {
    return cell->getNeighbor(direction) != nullptr;
}

}  // namespace

// ---- the walls --------------------------------------------------------------------------------------------------

void BubblesCannon::createWorldWalls() {
    // Builds the two side walls as static edges running from the bottom of the window to its top,
    // in metres. No edge closes the top or the bottom here, so a ball that leaves that way is
    // ended by the loss timers.
    if (!m_physics) return;
    const float top = m_winSize.height / BonusPhysics::kPointsPerMetre;
    const float right = m_winSize.width / BonusPhysics::kPointsPerMetre;
    auto makeWall = [this, top](float x) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(0.f, 0.f);
        def.allowSleep = false;
        b2Body* wall = m_physics->createBody(def);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(x, 0.f), b2Vec2(x, top));
        BonusPhysics::addFixture(wall, edge, 10.f, 0.2f, 0.f);
        // The contact listener skips bodies without a record, so a wall without this one would not
        // bounce a ball.
        BubbleBodyData data;
        data.isWall = true;
        m_physics->attachUserData(wall, data);
        return wall;
    };
    m_leftWall = makeWall(0.f);
    m_rightWall = makeWall(right);
}

// ---- the shot ---------------------------------------------------------------------------------------------------

void BubblesCannon::playRandomCannonShotEffect() {
    // The added 1 turns a draw of 0 to 2 into the file numbers 1 to 3.
    char name[64];
    std::snprintf(name, sizeof name, "bubbles_cannon_music_cannon_shot_%u.mp3", RandomSource::nextModulo(3) + 1);
    playEffect(name);
}

// Hands the loaded ball from the cannon to the layer and sets its body moving. A call during a
// flight, without a ball, or with a loaded sprite that is not the one in the ball's record does
// nothing.
void BubblesCannon::shootTheCannon() {
    if (m_isBallInFlight || !m_cannon || !m_cannonBall) return;
    BubbleBodyData* record = BonusPhysics::userDataOf<BubbleBodyData>(m_cannonBall);
    Sprite* sprite = loadedSprite();
    if (!record || !sprite || sprite != record->sprite.get()) return;
    // Held here because leaving the cannon drops the parent's reference before addChild() takes a
    // new one.
    RefPtr<Sprite> shot(sprite);
    const Vec2 p0 = sprite->getPosition();
    addEmitter("bubbles_cannon_particle_cannon_blast", m_cannon, p0, sprite->getZOrder());
    playRandomCannonShotEffect();

    // Along the cannon's axis, a window and a half out: the ball covers that way in one second.
    const Vec2 target = convertToNodeSpace(m_cannon->convertToWorldSpace(Vec2(0.f, 1.5f * m_winSize.height)));
    // p0 is in the cannon's coordinates, so it has to be read before the sprite is moved to its
    // position in the layer.
    const Vec2 start = convertToNodeSpace(m_cannon->convertToWorldSpace(p0));
    sprite->stopAllActions();
    sprite->removeFromParentAndCleanup(false);
    sprite->setPosition(start);
    // As a child the sprite turned with the cannon. Outside it, it needs the cannon's rotation as
    // its own or it would visibly jump.
    sprite->setRotation(m_cannon->getRotation());
    addChild(sprite, 4, kLoadedBubbleTag);

    m_shotVelocity = b2Vec2((target.x - start.x) / BonusPhysics::kPointsPerMetre,
                            (target.y - start.y) / BonusPhysics::kPointsPerMetre);
    m_cannonBall->SetTransform(BonusPhysics::toMetres(start), m_cannonBall->GetAngle());
    m_cannonBall->SetLinearVelocity(m_shotVelocity);
    m_cannonBall->SetAngularVelocity(Tools::randomFloatBetween(0.f, 25.f));
    m_cannonBall->SetAwake(true);
    m_isBallInFlight = true;
    record->kind = BUBBLE_TYPE_FLYING;
    // The loss timer runs on the sprite, so stopAllActions() on the sprite cancels it. onWallHit()
    // relies on this to start a new timer, and bubbleHit() to keep a ball that has landed.
    sprite->runAction(Sequence::create(DelayTime::create(kShotLossTime), TZFuncHelper::create([this] {
                                           m_removeBallOnShotOver = true;
                                           onCannonBallShotOver();
                                       }),
                                       nullptr));
}

// Ends a shot that met nothing and loads the next bubble. The flight flag is cleared first, so
// update() no longer follows the body destroyed below. The sprite is held in a local reference
// because its parent lets go of it while one of its own actions is still calling this method.
void BubblesCannon::onCannonBallShotOver() {
    m_isBallInFlight = false;
    m_isCannonCharged = false;
    BubbleBodyData* record = BonusPhysics::userDataOf<BubbleBodyData>(m_cannonBall);
    RefPtr<Sprite> sprite = record ? record->sprite : RefPtr<Sprite>();
    if (sprite) sprite->stopAllActions();
    if (m_removeBallOnShotOver && m_cannonBall) {
        if (sprite) sprite->removeFromParentAndCleanup(true);
        m_physics->destroyBody(m_cannonBall);
        m_cannonBall = nullptr;
        m_cannonBubble.reset();
    }
    loadBubbleFromStack();
}

// Mirrors the stored shot velocity, since a sensor gets no collision response from Box2D: (6, 9)
// becomes (-6, 9) with the speed unchanged. A bounce also replaces the running loss timer, so the
// ball has kBounceLossTime from its latest wall.
void BubblesCannon::onWallHit(b2Body* wall, b2Body* ball) {
    if (!ball || (wall != m_leftWall && wall != m_rightWall)) return;
    m_shotVelocity.x = -m_shotVelocity.x;
    ball->SetLinearVelocity(m_shotVelocity);
    BubbleBodyData* record = BonusPhysics::userDataOf<BubbleBodyData>(ball);
    if (!record || !record->sprite) return;
    record->sprite->stopAllActions();
    record->sprite->runAction(Sequence::create(DelayTime::create(kBounceLossTime), TZFuncHelper::create([this] {
                                                   m_removeBallOnShotOver = true;
                                                   onCannonBallShotOver();
                                               }),
                                               nullptr));
}

// Takes the first valid touch of a shot. One step can report several bubbles, and m_isHitHandled
// turns the later ones away until settleLandedBall() clears it.
void BubblesCannon::onBubbleHit(b2Body* other) {
    if (m_isHitHandled || !m_cannonBall) return;
    const BubbleBodyData* record = BonusPhysics::userDataOf<BubbleBodyData>(other);
    // Only a bubble that is in the grid stops a ball.
    if (!record || !record->bubble || getBubbleAtIndex(record->bubble->getBubbleIndex()) != record->bubble) return;
    m_isHitHandled = true;
    bubbleHit(other);
}

// Finds the grid cell and the resting point for a ball at the given position. Indices hold the row
// in x and the column in y. The landing rule is tried first, then the nearest free neighbour. On
// false, cell and point are left as the caller set them.
bool BubblesCannon::chooseLanding(const BubblesCannonBubble* hit, const Vec2& ball, Vec2& cell, Vec2& point) const {
    const BubbleBodyData* record = recordOf(hit);
    if (!record) return false;
    const Vec2 h = record->sprite ? record->sprite->getPosition() : hit->getPosition();
    const Vec2 index = hit->getBubbleIndex();
    const float w = m_bubbleSize.width;
    const float bh = m_bubbleSize.height;
    const bool below = ball.y < h.y;
    const bool left = ball.x < h.x;
    // With a 60 by 60 bubble at (200, 300), a ball at (165, 310) is level, as 310 lies between 270
    // and 330, and to the left. Without a left neighbour it rests at (140, 300). A ball at (165,
    // 260) is not level and heads for the lower left cell, at x 170.
    const bool level = h.y - bh / 2 < ball.y && ball.y < h.y + bh / 2;

    // The landing rules: a side cell when the ball comes level with a bubble that has no neighbour on that
    // side, else the diagonal cell towards the ball, unless a bubble already fills it.
    const int side = left ? Cell::kLeft : Cell::kRight;
    const int diagonal =
        below ? (left ? Cell::kLowerLeft : Cell::kLowerRight) : (left ? Cell::kUpperLeft : Cell::kUpperRight);
    const float dy = (below ? -kRowStep : kRowStep) * bh;
    int direction = diagonal;
    Vec2 rulePoint(h.x + (left ? -w / 2 : w / 2), h.y + dy);
    bool ruleCell = true;
    // A level ball whose side is taken keeps the diagonal chosen above without a look at that
    // link. The isFree() test below still turns down a filled cell.
    if (level) {
        if (!hasLink(hit, side)) {
            direction = side;
            rulePoint = Vec2(h.x + (left ? -w : w), h.y);
        }
    } else if (hasLink(hit, diagonal)) {
        ruleCell = false;
    }

    // Rows from m_rows on count as free when the column is valid, which lets a ball rest below the
    // bottom row. Indices are stored as floats, so they are rounded before use.
    auto isFree = [this](const Vec2& at) {
        const int r = static_cast<int>(std::lround(at.x));
        const int c = static_cast<int>(std::lround(at.y));
        if (r >= m_rows) return c >= 0 && c < m_columns;
        return r >= 0 && c >= 0 && c < m_columns && !getBubbleAtIndex(at);
    };
    if (ruleCell) {
        const Vec2 candidate = neighbourIndex(index, direction);
        if (isFree(candidate)) {
            cell = candidate;
            point = rulePoint;
            return true;
        }
    }
    // The free cell around the hit bubble nearest the ball.
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (int d = 0; d < Cell::kDirections; ++d) {
        const Vec2 candidate = neighbourIndex(index, d);
        if (!isFree(candidate)) continue;
        const Vec2 centre = getPositionForbubbleAtRow(static_cast<int>(std::lround(candidate.x)),
                                                      static_cast<int>(std::lround(candidate.y)));
        const float distance = centre.distance(ball);
        // The strict comparison gives a tie to the lower direction number. The point comes from
        // the grid's own layout here, not from an offset to the hit bubble's sprite.
        if (distance < best) {
            best = distance;
            cell = candidate;
            point = centre;
            found = true;
        }
    }
    return found;
}

// Stops the ball and books its cell, but does not move the body. This runs from a contact callback
// inside the physics step, where Box2D does not allow a body to be moved or destroyed. Clearing
// m_isBallInFlight makes update() go through the bodies right after that step, and
// settleLandedBall() then finishes the landing in the same frame.
void BubblesCannon::bubbleHit(b2Body* other) {
    b2Body* ball = m_cannonBall;
    BubbleBodyData* record = BonusPhysics::userDataOf<BubbleBodyData>(ball);
    const BubbleBodyData* hitRecord = BonusPhysics::userDataOf<BubbleBodyData>(other);
    if (!record || !hitRecord) return;
    ball->SetLinearVelocity(b2Vec2(0.f, 0.f));
    ball->SetAngularVelocity(0.f);
    m_removeBallOnShotOver = false;
    m_isBallInFlight = false;
    m_isCannonCharged = false;
    if (record->sprite) record->sprite->stopAllActions();

    const Vec2 at = BonusPhysics::toPoints(ball->GetPosition());
    Vec2 cell;
    Vec2 point = at;
    BubblesCannonBubble* ballCell = record->bubble;
    // point starts as the ball's present position, so a ball without a cell stays where it stopped
    // until it is taken off.
    if (chooseLanding(hitRecord->bubble, at, cell, point)) {
        if (ballCell) ballCell->setPosition(point);
        updateGridAtIndex(cell, ballCell);
    } else if (ballCell) {
        // Nowhere to rest: the ball is taken off when it settles.
        ballCell->setBubbleIndex(Vec2(-1.f, -1.f));
    }
    record->landingPoint = point;
    record->hasLanded = true;
}

// Completes a landing after the physics step: body and sprite go to the stored point, the ball
// becomes a grid bubble, and the hit guard opens for the next shot. m_cannonBall has to be cleared
// before loadBubbleFromStack(), because this body is no longer the cannon's.
void BubblesCannon::settleLandedBall(b2Body* ball, BubbleBodyData* record) {
    record->hasLanded = false;
    record->kind = BUBBLE_TYPE_GRID;
    if (record->sprite) record->sprite->setPosition(record->landingPoint);
    ball->SetTransform(BonusPhysics::toMetres(record->landingPoint), ball->GetAngle());
    m_isHitHandled = false;
    // Keeps the bubble alive after m_cannonBubble lets go of it, as it is needed for the explosion
    // check at the end.
    RefPtr<BubblesCannonBubble> cell(record->bubble);
    if (ball == m_cannonBall) {
        m_cannonBall = nullptr;
        m_cannonBubble.reset();
    }
    // A ball without a cell has index (-1, -1). Its row is below m_rows, so it does not count as
    // bottom either and is removed.
    const bool inGrid = cell && getBubbleAtIndex(cell->getBubbleIndex()) == cell.get();
    const bool bottom = cell && cell->getBubbleIndex().x >= static_cast<float>(m_rows);
    if (!inGrid && !bottom) {
        if (record->sprite) record->sprite->removeFromParentAndCleanup(true);
        m_physics->destroyBody(ball);
        loadBubbleFromStack();
        return;
    }
    // A ball resting below the bottom row stays on screen; the grid holds every other one.
    if (!inGrid) m_outsideBubbles.push_back(cell);
    loadBubbleFromStack();
    checkIfToExplodeBubblesAroundBubble(cell.get());
}

// ---- the frame step ---------------------------------------------------------------------------------------------

void BubblesCannon::update(float dt) {
    if (!m_physics) return;
    // Contacts are reported during this call, so a hit has already cleared m_isBallInFlight when
    // it is tested next.
    m_physics->step(dt, kPhysicsIterations, kPhysicsIterations);
    if (m_isBallInFlight) {
        if (const BubbleBodyData* record = BonusPhysics::userDataOf<BubbleBodyData>(m_cannonBall))
            BonusPhysics::syncNode(record->sprite.get(), m_cannonBall);
    } else {
        // Grid sprites follow their bodies only while no ball is flying. A bubble waiting in the
        // cannon is neither of the grid nor landed, so it is left alone.
        m_physics->forEachBody([this](b2Body* body) {
            BubbleBodyData* record = BonusPhysics::userDataOf<BubbleBodyData>(body);
            if (!record || record->isWall) return;
            if (record->kind == BUBBLE_TYPE_GRID) {
                if (record->sprite) record->sprite->setPosition(BonusPhysics::toPoints(body->GetPosition()));
            } else if (record->hasLanded) {
                settleLandedBall(body, record);
            }
        });
    }
    processPendingRemovals();
    checkIfThereAreSeperatedBubblesAndExplodeThem();
    if (m_isGameOver) oweClosingScore();
}
