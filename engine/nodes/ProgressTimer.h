#pragma once
// Shows part of a sprite as a progress indicator: a bar that grows from the midpoint, or a radial wipe
// that turns clockwise from twelve o'clock around the midpoint.
//
// Bar: the shown rectangle (in the sprite's unit square) grows with the percentage along the axes
// whose change rate is non-zero; on an axis with rate 0 the whole length shows, and rates in between
// start that axis partly shown. The rectangle is centred on the midpoint and slid back inside the unit
// square, so midpoint (0, y) with rate (1, 0) fills left to right and (x, 0) with rate (0, 1) bottom to
// top. Reverse direction fills from the opposite side (the midpoint mirrored).
// Radial: the swept sector around the midpoint; reverse direction turns counter-clockwise.
//
// The percentage is clamped to 0..100. The timer's content size is the sprite's; the sprite is not a
// child, it is drawn in the timer's space with the colour and opacity of the timer (forwarded to it).
// Defaults: radial, midpoint (0.5, 0.5), change rate (1, 1), percentage 0.

#include <vector>

#include "nodes/NodeRGBA.h"

namespace qx {

class Sprite;

class ProgressTimer : public NodeRGBA {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    ~ProgressTimer() override;

    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);

    Type getType() const { return _type; }
    void setType(Type type) { _type = type; }
    float getPercentage() const { return _percentage; }
    void setPercentage(float percentage);
    const Vec2& getMidpoint() const { return _midpoint; }
    // Each coordinate is clamped to 0..1.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setBarChangeRate(const Vec2& rate);
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool reverse) { _reverseDirection = reverse; }

    // The part of the unit square shown by a bar now: (min x, min y, width, height).
    Rect barRect() const;
    // The outline of the radial sector now in the unit square (empty at 0 %, the whole square at 100 %).
    std::vector<Vec2> radialPolygon() const;

    void setColor(const Color3B& color) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;

    void draw() override;

protected:
    ProgressTimer() = default;

private:
    void forwardColor();

    Sprite* _sprite = nullptr;
    Type _type = Type::RADIAL;
    float _percentage = 0.f;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.f, 1.f};
    bool _reverseDirection = false;
};

}  // namespace qx
