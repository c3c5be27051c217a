#pragma once
// The adventure mode's first-time tutorial. In a machine it points at the challenge's progress bar; the
// player taps the bar's spot (onProgressBarPressed), which calls what the challenge manager registered.

#include "adventure/AdventureModeChallengeCallback.h"
#include "nodes/Layer.h"

class AdventureMapFirstExperienceLayer : public qx::Layer {
public:
    static constexpr int kMachineStep = 7;

    static AdventureMapFirstExperienceLayer* create();
    void registerSelectorsForProgressBar(qx::Ref* target, qx::SEL_CallFunc selector);
    // The tutorial's machine steps.
    void startFirstExperienceFromMachine() { n_Step = kMachineStep; }
    void onProgressBarPressed(qx::Ref* sender = nullptr);
    int getStep() const { return n_Step; }

protected:
    AdventureMapFirstExperienceLayer() = default;

private:
    AdventureModeChallengeCallback _onProgressBar;
    int n_Step = 0;
};
