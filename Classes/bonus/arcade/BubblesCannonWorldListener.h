#pragma once
// The contacts of the bubbles cannon: every bubble is a sensor, so a flying ball passes into what it meets and
// the game reacts to the first touch. A wall touched by a flying ball bounces it; a grid bubble touched by a
// flying ball that has not landed yet stops it there. Everything else (bubbles of the grid touching each
// other, the waiting bubble, a ball that has already landed) is left alone, and so is a body without a
// record. The game's own state (the current shot has taken its hit) is checked by the game.

#include <box2d/box2d.h>

class BubblesCannon;

class BubblesCannonWorldListener : public b2ContactListener {
public:
    explicit BubblesCannonWorldListener(BubblesCannon* game) : m_game(game) {}
    ~BubblesCannonWorldListener() override = default;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact*) override {}
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

private:
    BubblesCannon* m_game;
};
