#pragma once
// The teleporting sack's picture: a sprite that draws only a horizontal band of itself, centred on its
// position, of half-height content height x visible percent / 100 (100: the whole picture, 0: nothing). The
// band is pushed on the renderer's scissor stack for the sprite's own visit (children included) and popped
// after it, so it narrows whatever clip the parents set and ends with the visit.
//
// The band, in the parent's coordinates, with (x, y) the position, w and h the content size, p the percent:
// left x - 2w, bottom y - h + h (100 - p) / 100, width 4w, height 2h - 2h (100 - p) / 100. It is handed to
// the renderer in world points (the renderer scales points to a target's pixels itself).

#include <string>

#include "sprites/Sprite.h"

class SackSprite : public qx::Sprite {
public:
    // Autoreleased; nullptr when the picture cannot be loaded.
    static SackSprite* create(const std::string& file);
    bool initWithFile(const std::string& file) override;
    ~SackSprite() override;

    // Clamped to 0..100.
    void setRectHeightPercent(float percent);
    float getRectHeightPercent() const { return m_fVisiblePercent; }
    // The band in the parent's coordinates.
    qx::Rect clipRectInParent() const;

    void visit() override;

protected:
    SackSprite() = default;

    float m_fVisiblePercent = 100.f;
};
