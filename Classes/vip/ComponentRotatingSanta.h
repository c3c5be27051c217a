#pragma once
// The ornament of the rotating Santa over a lounge machine's tile: a bobbing, swaying Santa with glitter
// behind and falling gifts in front. No screen places it yet. Pure presentation: no input, no game state.

#include "nodes/Node.h"

namespace qx {
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class ComponentRotatingSanta : public qx::Node {
public:
    // Built around centre (in the coordinates of the node it is added to); the caller owns the one
    // reference it holds.
    static ComponentRotatingSanta* createWithCenterPosition(const qx::Vec2& center);
    void update(float) override {}

    qx::Sprite* getSanta() const { return m_santa; }

private:
    ComponentRotatingSanta() = default;
    void loadMainBody(const qx::Vec2& center);
    void loadParticles(const qx::Vec2& center);

    qx::Sprite* m_santa = nullptr;
    qx::ParticleSystemQuad* m_glitter = nullptr;
    qx::ParticleSystemQuad* m_gifts = nullptr;
};
