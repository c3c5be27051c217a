#pragma once
// The brick game's record of touching fixture pairs. Box2D reports a contact's beginning and end while the
// world steps, when bodies cannot be destroyed; the game reads this list after the step instead. Pairs are
// kept in the order they began, as (fixture A, fixture B) of the contact.

#include <box2d/box2d.h>

#include <utility>
#include <vector>

class DxballGameContactListener : public b2ContactListener {
public:
    using Pair = std::pair<b2Fixture*, b2Fixture*>;

    void BeginContact(b2Contact* contact) override;
    // Removes the first recorded entry equal to the contact's pair, in the same order, if any.
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    // Box2D also ends the touching contacts of a body it destroys, so the list loses entries then.
    const std::vector<Pair>& contacts() const { return m_contacts; }

private:
    std::vector<Pair> m_contacts;
};
