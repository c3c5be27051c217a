#pragma once
// The challenge's progress bar over the machine: the goal's counter and gauge and the medal the symbol
// flight lands on. The player taps the bar (its touch item) to open the challenge's progress popup; the
// challenge manager registers what the tap calls. A bonus-score challenge shows no bar.

#include <string>

#include "adventure/AdventureModeChallengeCallback.h"
#include "nodes/Layer.h"

class AdventureModeChallenge;

class AdventureModeChallengeProgressBar : public qx::Layer {
public:
    static constexpr int kZOrder = 100;

    // create then show; the index is not read.
    static AdventureModeChallengeProgressBar* showAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge,
                                                                int index, const std::string& mapTag);
    static AdventureModeChallengeProgressBar* create(qx::Node* node, AdventureModeChallenge* challenge, int index,
                                                     const std::string& mapTag);
    bool initAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge, int index, const std::string& mapTag);
    ~AdventureModeChallengeProgressBar() override;

    // On the machine at kZOrder; a bonus-score challenge's bar is only hidden.
    void show();
    void registerOnButtonTarget(qx::Ref* target, qx::SEL_CallFunc function);
    void onButton(qx::Ref* sender = nullptr);
    // The counter and percentage from the challenge.
    void updateProgress();
    void updateProgressBar(bool animated);
    void setEnabledState(bool enabled) { _enabled = enabled; }
    bool getEnabledState() const { return _enabled; }
    void setVisibleState(bool visible) { setVisible(visible); }
    bool getVisibleState() const { return isVisible(); }
    qx::Vec2 getBackgroundPosition() const;
    qx::Vec2 getChallengeMarkPosition() const;
    float getPercentage() const { return _percentage; }
    int getProgressUpdates() const { return _progressUpdates; }

protected:
    AdventureModeChallengeProgressBar() = default;

private:
    qx::Node* _node = nullptr;
    AdventureModeChallenge* _challenge = nullptr;
    std::string _mapTag;
    AdventureModeChallengeCallback _onButton;
    bool _enabled = true;
    float _percentage = 0.f;
    int _progressUpdates = 0;
};
