#pragma once
// One dwarf of the catch-the-dwarf game: it enters from either side at 0.35 H, walks through one or two
// random spots of the field (x in 0.2..0.9 W, y in 0.15..0.35 H) at 300 points a second and leaves at
// 0.3 H, at x = 0 on the left or W plus its width on the right, the last leg at double speed. Its picture
// is its tap area (a menu item in a menu at -259 inside the picture).
//
// A tap counts while the dwarf is tappable and not frozen: it posts kTapEvent with the dwarf, recoils,
// plays its tap and blink for a second and walks on to its next spot. No tap counts during that second or
// on the last leg; a frozen dwarf (the game is over) ignores taps and keeps walking. When the last leg ends
// it posts kLeavesSceneEvent; the game removes it.
//
// Each of its six looks (type 1..6) has the frames "dwarf_<type>_idle_1..2", "_run_1..4" and "_tap_1..3"
// of the feature package, kept in the sprite-frame cache under those names. A missing frame costs only its
// picture: the animations keep their time. Every draw goes through RandomSource.

#include <deque>
#include <string>
#include <vector>

#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {
class FiniteTimeAction;
class MenuItem;
class Sprite;
}  // namespace qx

class Dwarf : public qx::Node {
public:
    static constexpr const char* kTapEvent = "dwarf_tap_event";
    static constexpr const char* kLeavesSceneEvent = "dwarf_leaves_scene_event";
    static constexpr int kTypes = 6;
    static constexpr int kMenuTag = 131;
    static constexpr float kWalkSpeed = 300.f;
    static constexpr float kLegPause = 0.4f;
    static constexpr float kTapRecovery = 1.0f;

    static Dwarf* create();
    // Every look's frames, for the game to have decoded as it opens: a dwarf's look is drawn as it comes.
    static std::vector<std::string> pictures();
    bool init() override;

    void spawn();
    void tapMe(qx::Ref* sender = nullptr);

    void moveToNextPositionWithAnimation();
    void moveToPosition(const qx::Vec2& target, float duration, bool isLast);
    void startMovementAnimation();
    qx::FiniteTimeAction* getStandIdleAnimation();
    void startTapAnimation();
    qx::FiniteTimeAction* getBlinkingAction();
    qx::Vec2 getRandomPositionInMovementArea() const;
    void leaveScene();
    void cacheAnimationFrames();

    void setFrozen(bool value) { frozen = value; }
    bool isFrozen() const { return frozen; }
    bool isTappable() const { return tappable; }
    int getType() const { return type; }
    int getDirection() const { return direction; }
    const qx::Vec2& getStartPosition() const { return startPosition; }
    const std::deque<qx::Vec2>& getWaypoints() const { return waypoints; }
    const std::deque<float>& getLegDurations() const { return legDurations; }
    qx::Sprite* getSprite() const { return sprite; }
    qx::MenuItem* getTapItem() const { return tapItem; }

protected:
    Dwarf() = default;
    // The frame name of one of this dwarf's animations ("idle", "run", "tap") and frame number.
    std::string frameName(const char* animation, int frame) const { return frameName(type, animation, frame); }
    static std::string frameName(int look, const char* animation, int frame);
    // The animation of frames 1..count over the total time; a plain wait of that time without frames.
    qx::FiniteTimeAction* frameAnimation(const char* animation, int count, float total);
    void walkStep();
    void appendLeg(const qx::Vec2& from, const qx::Vec2& to);

    int type = 1;
    qx::Sprite* sprite = nullptr;
    qx::MenuItem* tapItem = nullptr;
    bool tappable = true;
    bool frozen = false;
    int direction = 1;
    qx::Size winSize;
    qx::Vec2 startPosition;
    std::deque<qx::Vec2> waypoints;
    std::deque<float> legDurations;
    qx::Vec2 currentTarget;
    float currentDuration = 0.f;
};
