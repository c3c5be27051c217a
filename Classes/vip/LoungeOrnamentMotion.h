#pragma once
// The motion the lounge's ornaments share: a sprite that bobs down and up and sways left and right, both
// for ever and eased (ease in-out, rate 2).

namespace qx {
class Sprite;
}  // namespace qx

class LoungeOrnamentMotion {
public:
    LoungeOrnamentMotion() = delete;

    // Bob: down by bobBy over bobSeconds, a 0.1 s pause, up by bobBy, a 0.1 s pause. Sway at the same time:
    // +2 degrees over swaySeconds, -4 over twice that, +2 over swaySeconds, a 1 s pause.
    static void bobAndSway(qx::Sprite* sprite, float bobBy, float bobSeconds, float swaySeconds);
};
