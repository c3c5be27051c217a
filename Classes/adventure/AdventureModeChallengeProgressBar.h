#pragma once
// The adventure challenge's gauge on the machine screen: a vertical gauge at the left edge with the challenge's
// medal under it and a counter of progress against target ("3/10"); it moves when the challenge advances.
//
// How the player (and the host's scripted player) uses it: tapping the bar (its invisible touch item,
// kTouchItemTag, over the background) calls the registered function; the challenge manager opens the
// challenge's progress popup with it (RESUME or SKIP).
//
// The challenge manager makes it, registers the callback and feeds it; the bar reads the challenge (not owned)
// and never changes it. A bonus-score challenge shows no bar: the bar is built, hidden and never added, so its
// holder keeps the reference. The percentage is not clamped (a count past its target moves the spark above the
// full gauge); a target of 0 or below reads 100 %.

#include <string>

#include "base/Selectors.h"
#include "nodes/Layer.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Node;
class ParticleSystemQuad;
class ProgressTimer;
class Ref;
class Sprite;
}  // namespace qx

class AdventureModeChallenge;

class AdventureModeChallengeProgressBar : public qx::Layer {
public:
    static constexpr const char* kAssetStage = "adventure_world";
    static constexpr int kTouchItemTag = 38232380;
    static constexpr int kZOrder = 100;
    // The opacity of its pictures on the board and bar machines, where it stands over the game.
    static constexpr int kSeeThroughOpacity = 175;
    static constexpr float kMoveSeconds = 2.f;
    static constexpr float kFirstRefreshSeconds = 0.5f;

    // create, then show; the bar (nullptr when it cannot be built). The index is not read.
    static AdventureModeChallengeProgressBar* showAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge,
                                                                int index, const std::string& mapTag);
    // Autoreleased; nullptr when the layer cannot be initialised.
    static AdventureModeChallengeProgressBar* create(qx::Node* node, AdventureModeChallenge* challenge, int index,
                                                     const std::string& mapTag);
    bool initAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge, int index, const std::string& mapTag);
    ~AdventureModeChallengeProgressBar() override;

    // Added to the machine screen at kZOrder; a bonus-score challenge's bar only hides.
    void show();
    void registerOnButtonTarget(qx::Ref* target, qx::SEL_CallFunc function);
    void onButton(qx::Ref* sender = nullptr);
    // The counter and percentage from the challenge; the gauge moves when the percentage changed.
    void updateProgress();
    // The gauge, spark and bubbles to the stored percentage (nothing unless a change is pending).
    void updateProgressBar(bool animated);
    // The touch item's state: a disabled or hidden item does not call the function.
    void setEnabledState(bool enabled);
    void setVisibleState(bool visible);
    bool getEnabledState() const;
    bool getVisibleState() const;
    // In world coordinates: the background's position, and the medal's (where counted symbols fly).
    qx::Vec2 getBackgroundPosition() const;
    qx::Vec2 getChallengeMarkPosition() const;
    // "bronze", "silver", "gold" for 0, 1, 2; empty for any other mark.
    static std::string getMarkImageNameForMark(int mark);
    // The counter's text and the percentage of a challenge, by its kind (a bonus score gives no text).
    static bool counterTextFor(const AdventureModeChallenge* challenge, std::string& text);
    static float percentageFor(const AdventureModeChallenge* challenge);

    // State a test or the host reads.
    float getPercentage() const { return _percentage; }
    bool isReady() const { return _ready; }
    int getMark() const { return _mark; }
    qx::LabelBMFont* getCounterLabel() const { return _counter; }
    qx::ProgressTimer* getGauge() const { return _gauge; }
    qx::Sprite* getMedal() const { return _medal; }
    qx::ParticleSystemQuad* getSpark() const { return _spark; }
    qx::ParticleSystemQuad* getBubbles() const { return _bubbles; }
    qx::MenuItem* getTouchItem() const { return _touchItem; }
    // The pictures and the counter, which go see-through on the board and bar machines.
    qx::Sprite* getBackground() const { return _background; }
    qx::Sprite* getFrame() const { return _frame; }
    qx::Sprite* getBarFrame() const { return _barFrame; }
    qx::Sprite* getFrameBar() const { return _frameBar; }
    // Gauge animations started (a test counts how many updates animated).
    int getAnimationCount() const { return _animationCount; }

protected:
    AdventureModeChallengeProgressBar() = default;

private:
    void buildLayout();
    void onFirstRefresh(float dt);

    qx::Node* _stage = nullptr;
    AdventureModeChallenge* _challenge = nullptr;
    std::string _mapTag;
    int _mark = 0;
    float _percentage = 0.f;
    bool _ready = false;
    float _scaleFactor = 1.f;
    int _animationCount = 0;

    qx::Sprite* _background = nullptr;
    qx::Sprite* _frame = nullptr;
    qx::Sprite* _frameBar = nullptr;
    qx::Sprite* _barFrame = nullptr;
    qx::LabelBMFont* _counter = nullptr;
    qx::ProgressTimer* _gauge = nullptr;
    qx::Sprite* _medal = nullptr;
    qx::ParticleSystemQuad* _spark = nullptr;
    qx::ParticleSystemQuad* _bubbles = nullptr;
    qx::MenuItem* _touchItem = nullptr;
    qx::Menu* _menu = nullptr;

    // Retained while registered.
    qx::Ref* _target = nullptr;
    qx::SEL_CallFunc _function = nullptr;
};
