#pragma once
// A game's bodies copied (BareBodies) into a world of their own with the game world's gravity, sleeping and
// continuous-physics settings and no listener: the bare reference a frame benchmark steps beside the game.

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "BareBodies.h"

class BareWorld {
public:
    explicit BareWorld(const b2World* source);

    // Every dynamic body back where it was read, at rest and awake.
    void relay();
    void step(float dt, int velocityIterations, int positionIterations) {
        _world->Step(dt, velocityIterations, positionIterations);
    }
    int bodyCount() const { return _world->GetBodyCount(); }

private:
    BareBodies _copies;
    std::unique_ptr<b2World> _world;
    std::vector<b2Body*> _bodies;
};
