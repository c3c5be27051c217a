#pragma once
// The crane of the blocks game: it swings the next block to and fro near the top of the screen, between a
// left and a right stop given in thirtieths of the window's width, and travels off the screen to the right
// after every landing to fetch the next block. Every new block makes the swing wider (one thirtieth at each
// end, down to 4/30 and up to 26/30) and the travel faster (times 0.87).
//
// The crane's motion changes only its x (a tween of "x"), so the game can lift the crane with its scrolling
// camera while it swings: the crane keeps its place on the screen as the view climbs.
//
// Coming back from off the screen it posts kOutOfScreenEvent, which the game answers by hanging the next
// block on it.

#include <string>
#include <vector>

#include "actions/ActionTween.h"
#include "nodes/Node.h"

namespace qx {
class Sprite;
}  // namespace qx

class VelloraBlocksCrane : public qx::Node, public qx::ActionTweenDelegate {
public:
    static constexpr const char* kOutOfScreenEvent = "crane_out_of_screen_event";
    static constexpr int kStartLeftStop = 14;
    static constexpr int kStartRightStop = 16;
    static constexpr int kLeftStopLimit = 4;
    static constexpr int kRightStopLimit = 26;
    static constexpr float kSpeedUp = 0.87f;
    // Points a second, on average, of a swing and of the way back from off the screen.
    static constexpr float kSlowSpeed = 130.f;
    static constexpr float kFastSpeed = 250.f;

    static VelloraBlocksCrane* create();
    // The package's names of the pictures it is made of.
    static std::vector<std::string> pictureNames();
    bool init() override;

    void startCraneMovement(bool fast);
    void sendCraneOutOfScreen();
    void stopCraneMovement();
    void increaseCraneSpeed();
    void moveCraneHorizontally(float x, float duration);

    void updateTweenAction(float value, const std::string& key) override;

    bool isMoving() const { return moving; }
    float getTravelFactor() const { return travelFactor; }
    int getLeftStop() const { return leftStop; }
    int getRightStop() const { return rightStop; }
    qx::Sprite* getCraneSprite() const { return craneSprite; }

protected:
    VelloraBlocksCrane() = default;
    // Ease-in-out of rate 2 to x, then the step.
    void travelTo(float x, float duration, bool thenComeBack);

    qx::Size screenSize;
    qx::Sprite* craneSprite = nullptr;
    float travelFactor = 1.f;
    bool moving = false;
    int leftStop = kStartLeftStop;
    int rightStop = kStartRightStop;
};
