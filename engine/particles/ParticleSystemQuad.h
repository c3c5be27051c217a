#pragma once
// The particle system games create: each particle shows a region of the texture (the whole texture
// unless a rectangle or a sprite frame says otherwise). Headless and in the software renderer the
// particles are drawn as dots; the region is kept for callers that read it.

#include <string>

#include "base/Types.h"
#include "particles/ParticleSystem.h"

namespace qx {

class SpriteFrame;

class ParticleSystemQuad : public ParticleSystem {
public:
    // 150 particles, nothing else set.
    static ParticleSystemQuad* create();
    // nullptr when the list is missing or is not a particle list.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

    // The whole texture.
    void setTexture(Texture2D* texture) override;
    // A region in points.
    void setTexture(Texture2D* texture, const Rect& rect);
    // The frame's texture and rectangle.
    void setDisplayFrame(SpriteFrame* frame);
    const Rect& getTextureRect() const { return _textureRect; }

protected:
    ParticleSystemQuad() = default;

private:
    Rect _textureRect;
};

}  // namespace qx
