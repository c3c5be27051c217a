#pragma once
// A stage of the Easter map: the map stage with one medal, the bunny (the gold medal's sprite, which the
// Easter set draws as a bunny), bound to the stage's first challenge only, and no stage number. The
// player taps it as any map stage; the Easter map flies the bunny out of a won stage from
// getBunnyMedalPositionGlobal.

#include <string>

#include "adventure/AdventureMapStage.h"

class AdventureMapEasterStage : public AdventureMapStage {
public:
    // Nothing when it cannot initialise.
    static AdventureMapEasterStage* createWithMapTag(const std::string& mapTag);
    bool initWithMapTag(const std::string& mapTag) override;

    void changeStageState(bool enabled) override;
    // Easter stages show no number.
    void showStageNumber() override {}
    // Only the first challenge counts: it decides the bunny, the lock and the complete flag.
    void setChallenges(qx::Array* challenges) override;
    // Unlocked, with the won bunny.
    virtual void showCompletedState();

    // The bunny medal's position in world coordinates.
    qx::Vec2 getBunnyMedalPositionGlobal() const;

protected:
    AdventureMapEasterStage() = default;

private:
    void placeBunny();
};
