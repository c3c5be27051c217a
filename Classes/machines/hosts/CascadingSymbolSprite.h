#pragma once
// A symbol of the tumbling-reels machine. It does not ride a reel strip: its picture falls by itself under
// a move action, so its stored position follows the picture (position free) and the stage only says how far
// it still has to fall (the fall offset, in stage points, zero once its fall has been started).
//
// create() hands the caller one reference, as SymbolSprite::create does.

#include "stage/SymbolSprite.h"

class CascadingSymbolSprite : public SymbolSprite {
public:
    // The tag of the pulse action on the picture of a winning symbol.
    static constexpr int kPulseActionTag = 10;
    static constexpr float kPulseDuration = 0.8f;

    static CascadingSymbolSprite* create(SymbolInfo* info);

    // Visibility and anchor go onto the picture; the stored position follows the picture while the position
    // is free, else the picture is put on it.
    void draw() override;
    bool initClass(SymbolInfo* info) override;
    // A pulse on the picture, repeated until stopped, for a symbol with animation and frames.
    void dispAnimation() override;
    void stopAnimation() override;
    void setIsSymbolPositionFree(bool free) override;

    qx::Vec2 getFallOffset() const { return m_fallOffset; }
    void setFallOffset(const qx::Vec2& offset) { m_fallOffset = offset; }

protected:
    CascadingSymbolSprite() = default;

    qx::Vec2 m_fallOffset;
};
