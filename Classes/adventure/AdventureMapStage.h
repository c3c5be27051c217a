#pragma once
// One stage of an adventure map: the stage marker with its number and medals, bound to the challenges of
// its stage in the challenge manager. The map places it; the player taps the marker to see the stage's
// current challenge (showCurrentChallenge), and the challenge window's play opens it
// (startCurrentChallenge). Making one marks that the player is on the challenges' road (g_isInChallenge)
// until the lobby clears it.

#include <string>

#include "nodes/Node.h"

namespace qx {
class Array;
}  // namespace qx

class AdventureModeChallenge;

class AdventureMapStage : public qx::Node {
public:
    // The window of the stage's challenge opens this long after the tap.
    static constexpr float kShowChallengeDelay = 0.3f;

    // Nothing when it cannot initialise.
    static AdventureMapStage* createWithMapTag(const std::string& mapTag);
    virtual bool initWithMapTag(const std::string& mapTag);
    ~AdventureMapStage() override;

    // The 1-based number; binds the challenges of stage number - 1.
    void setStageNumber(int number);
    int getStageNumber() const { return n_StageNumber; }
    void setIsInView(bool inView) { b_IsInView = inView; }
    bool getIsInView() const { return b_IsInView; }
    void setAngleOnWorldMap(float degrees) { f_AngleOnWorldMap = degrees; }
    float getAngleOnWorldMap() const { return f_AngleOnWorldMap; }
    bool isLocked() const;
    bool isComplete() const;
    const std::string& getMapTag() const { return s_MapTag; }

    // The manager's current challenge of the stage, opened in its machine or bonus game.
    void startCurrentChallenge();
    // After kShowChallengeDelay, the window of the stage's current challenge at the marker.
    void showCurrentChallenge();
    // The tutorial's step: the window of the stage's current challenge at once, its buttons off.
    void showCurrentChallengeForFirstExperience();
    // The halo "popup-medal_halo" over the medal of the stage's current challenge (kMedalHaloTag).
    void markCurrentChallenge();
    static constexpr int kMedalHaloTag = 23110010;
    std::string getCurrentChallengeThemeTag() const;

protected:
    AdventureMapStage() = default;
    AdventureModeChallenge* currentChallenge() const;

private:
    std::string s_MapTag;
    int n_StageNumber = 0;
    bool b_IsInView = false;
    float f_AngleOnWorldMap = 0.f;
    qx::Array* p_Challenges = nullptr;
};
