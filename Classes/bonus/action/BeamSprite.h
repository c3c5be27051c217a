#pragma once
// One laser beam of the gem miner: a sprite drawn only inside its mask rectangle (in world points), so that
// the part of the long beam picture that trails back past the cannon's pivot never shows. The mask goes
// through the renderer's scissor stack, so it also stays inside any clip already in force around it.
// The tag says which of the game's two beam slots ("normal" or "extra") the beam holds; origin is where it
// started, where it and a caught item return to.

#include <string>

#include "sprites/Sprite.h"

class BeamSprite : public qx::Sprite {
public:
    static BeamSprite* create(const std::string& imageFile);
    bool initWithFile(const std::string& filename) override;
    void visit() override;

    void setMaskRect(const qx::Rect& rect) { maskRect = rect; }
    const qx::Rect& getMaskRect() const { return maskRect; }
    void setBeamTag(const std::string& tag) { beamTag = tag; }
    const std::string& getBeamTag() const { return beamTag; }
    void setHit(bool flag) { hit = flag; }
    bool isHit() const { return hit; }
    void setOrigin(const qx::Vec2& point) { origin = point; }
    const qx::Vec2& getOrigin() const { return origin; }

protected:
    BeamSprite() = default;

    qx::Rect maskRect;
    std::string beamTag;
    bool hit = false;
    qx::Vec2 origin;
};
