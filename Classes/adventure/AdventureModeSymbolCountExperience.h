#pragma once
// The effect after a spin of a symbol-count challenge: every counted symbol on the reels flashes, and a spark
// flies from it to the challenge bar's medal. The start function runs once per symbol as its flash starts,
// the landed function once per symbol as its spark lands (the challenge manager updates the bar there).
//
// A layer at (0, 0) on the machine screen (z-order 100) for one spin: all symbols play together, and the layer
// removes itself 2.3 s after the start. Symbol places come from the spin's "symbolsCountDictionary": the
// symbol index as decimal text to a list of {"x_pos", "y_pos"} texts in the machine screen's coordinates. With no
// entry for the symbol the layer shows nothing and stays until the machine screen goes.

#include "base/Selectors.h"
#include "base/Types.h"
#include "nodes/Layer.h"

namespace qx {
class Dictionary;
class Node;
class Ref;
}  // namespace qx

class AdventureModeChallenge;

class AdventureModeSymbolCountExperience : public qx::Layer {
public:
    static constexpr const char* kAssetStage = "adventure_world";
    static constexpr int kZOrder = 100;
    static constexpr float kFlashSeconds = 0.3f;
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kTailSeconds = 2.f;

    // Autoreleased and added to the node; nullptr when the layer cannot be initialised.
    static AdventureModeSymbolCountExperience* create(qx::Node* node, AdventureModeChallenge* challenge);
    bool initAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge);
    ~AdventureModeSymbolCountExperience() override;

    // Plays the flight of every counted symbol towards the target point (world coordinates); nothing
    // without a dictionary or a challenge. The targets are not retained.
    void startAnimation(const qx::Vec2& targetPoint, qx::Dictionary* symbolsDictionary, qx::Ref* startTarget,
                        qx::SEL_CallFunc startFunction, qx::Ref* landedTarget, qx::SEL_CallFunc landedFunction);
    // Restart or stop the particle system passed as data (the node is the runner of the action).
    void resetEmitter(qx::Node* node, void* system);
    void stopEmitter(qx::Node* node, void* system);
    // The spark's flight from its symbol to the target, then the landed function.
    void sparkBezier(qx::Node* node, void* system);
    void autoRemove();

    const qx::Vec2& getTargetPoint() const { return _targetPoint; }

protected:
    AdventureModeSymbolCountExperience() = default;

private:
    AdventureModeChallenge* _challenge = nullptr;
    qx::Node* _stage = nullptr;
    qx::Vec2 _targetPoint;
    qx::Ref* _startTarget = nullptr;
    qx::SEL_CallFunc _startFunction = nullptr;
    qx::Ref* _landedTarget = nullptr;
    qx::SEL_CallFunc _landedFunction = nullptr;
};
