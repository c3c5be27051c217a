#include "bonus/common/BonusPhysics.h"

#include "data/ResourceManager.h"
#include "nodes/Node.h"
#include "sprites/Sprite.h"

void BonusPhysics::syncNode(qx::Node* node, const b2Body* body) {
    if (!node || !body) return;
    node->setPosition(toPoints(body->GetPosition()));
    node->setRotation(-body->GetAngle() * kDegreesPerRadian);
}

BonusPhysics::BonusPhysics(const b2Vec2& gravity) : m_world(std::make_unique<b2World>(gravity)) {
    m_world->SetContactListener(&m_guard);
}

// The world goes first: destroying it destroys its bodies, and their records must outlive that.
BonusPhysics::~BonusPhysics() {
    m_world.reset();
    m_records.clear();
}

void BonusPhysics::step(float dt, int32_t velocityIterations, int32_t positionIterations) {
    m_guard.m_offThisStep.clear();
    m_world->Step(dt, velocityIterations, positionIterations);
    m_guard.m_offThisStep.clear();
}

void BonusPhysics::destroyBody(b2Body* body) {
    if (!body) return;
    if (m_walkDepth > 0) m_destroyedInWalk.insert(body);
    m_world->DestroyBody(body);
    m_records.erase(body);
}

void BonusPhysics::removeSprite(qx::Sprite*& sprite) {
    ResourceManager::sharedResourceManager()->removeSprite(sprite);
    sprite = nullptr;
}

void BonusPhysics::addFixture(b2Body* body, const b2Shape& shape, float density, float friction, float restitution) {
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = density;
    fixture.friction = friction;
    fixture.restitution = restitution;
    body->CreateFixture(&fixture);
}

void BonusPhysics::addCircle(b2Body* body, float radiusPoints, float density, float friction, float restitution,
                             bool sensor) {
    b2CircleShape circle;
    circle.m_radius = radiusPoints / kPointsPerMetre;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = density;
    fixture.friction = friction;
    fixture.restitution = restitution;
    fixture.isSensor = sensor;
    body->CreateFixture(&fixture);
}

void BonusPhysics::forEachBody(const std::function<void(b2Body*)>& visit) {
    std::vector<b2Body*> bodies;
    bodies.reserve(static_cast<size_t>(m_world->GetBodyCount()));
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) bodies.push_back(body);
    ++m_walkDepth;
    for (size_t i = 0; i < bodies.size(); ++i) {
        b2Body* body = bodies[i];
        // A body destroyed earlier in this walk (or an enclosing one) may have left its address to a body
        // made since; that one waits for the next walk too.
        if (m_destroyedInWalk.count(body)) continue;
        visit(body);
    }
    if (--m_walkDepth == 0) m_destroyedInWalk.clear();
}

void BonusPhysics::ContactGuard::BeginContact(b2Contact* contact) {
    if (!m_listener) return;
    m_listener->BeginContact(contact);
    if (!contact->IsEnabled()) m_offThisStep.insert(contact);
}

void BonusPhysics::ContactGuard::EndContact(b2Contact* contact) {
    // A contact that ends may be freed and its address reused by a new one in the same step.
    m_offThisStep.erase(contact);
    if (m_listener) m_listener->EndContact(contact);
}

void BonusPhysics::ContactGuard::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    if (m_listener) m_listener->PreSolve(contact, oldManifold);
    if (m_offThisStep.count(contact)) contact->SetEnabled(false);
}

void BonusPhysics::ContactGuard::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    if (m_listener) m_listener->PostSolve(contact, impulse);
}
