#pragma once
// A layer holding only the top band of the symbol screen, for screens that draw their own band of symbols
// over it. The band stands centred on the 480-point grid, moved right by the horizontal offset (0 unless
// set before init).

#include "nodes/Layer.h"

namespace qx {
class Sprite;
}  // namespace qx

class TopSymbolLayer : public qx::Layer {
public:
    static TopSymbolLayer* create();
    static TopSymbolLayer* createWithOffset(float offset);
    bool init() override;
    void dealloc() {}
    void removeSceneCache() {}
    qx::Sprite* getBand() const { return m_pBand; }
    float getOffset() const { return m_fOffset; }

protected:
    TopSymbolLayer() = default;

    qx::Sprite* m_pBand = nullptr;
    float m_fOffset = 0.f;
};
