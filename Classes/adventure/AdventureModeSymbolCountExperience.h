#pragma once
// The flight of a spin's counted symbols from the reels to the progress bar's medal, on the machine screen.
// It calls its start callback as the symbols leave and its landed callback when they arrive, then removes
// itself.

#include "adventure/AdventureModeChallengeCallback.h"
#include "nodes/Layer.h"

namespace qx {
class Dictionary;
}  // namespace qx

class AdventureModeChallenge;

class AdventureModeSymbolCountExperience : public qx::Layer {
public:
    static constexpr int kZOrder = 100;

    // A layer at (0, 0) on the node at kZOrder.
    static AdventureModeSymbolCountExperience* create(qx::Node* node, AdventureModeChallenge* challenge);
    bool initAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge);
    ~AdventureModeSymbolCountExperience() override;

    void startAnimation(const qx::Vec2& targetPoint, qx::Dictionary* symbolsDictionary, qx::Ref* startTarget,
                        qx::SEL_CallFunc startFunction, qx::Ref* landedTarget, qx::SEL_CallFunc landedFunction);
    void autoRemove();

protected:
    AdventureModeSymbolCountExperience() = default;

private:
    AdventureModeChallenge* _challenge = nullptr;
    qx::Vec2 _target;
    AdventureModeChallengeCallback _onStart;
    AdventureModeChallengeCallback _onLanded;
};
