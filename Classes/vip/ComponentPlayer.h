#pragma once
// The player's wallet and level on a screen's top bar: the screen makes the bitmap-font labels (balance,
// gems, black diamonds, level, level percent) and hands them over; the panel redraws them, counts the
// shown values towards the wallet frame by frame and fits each label into its slot art. It reads the
// wallet and level globals and the experience figures of GameApplication and changes none of them.
//
// Counting: a balance rise of 3,000 coins or more moves by a thirtieth of the remainder per frame until
// that thirtieth falls below 100 coins, then lands; a smaller rise or any fall lands at once. Each landing
// posts "COMPONENT_PLAYER_FINISHED_BALANCE_UPDATE" (no object). Gems and black diamonds move by a thirtieth
// of the remainder, at least one, per frame; the level climbs one per frame.
//
// Rendering thread only. The labels belong to the caller's scene graph; the panel keeps plain pointers, so
// it must leave the scene with them.

#include <cstdint>

#include "nodes/Node.h"

namespace qx {
class LabelBMFont;
class Sprite;
}  // namespace qx

class ComponentPlayer : public qx::Node {
public:
    static constexpr const char* kFinishedBalanceUpdateEvent = "COMPONENT_PLAYER_FINISHED_BALANCE_UPDATE";
    static constexpr double kRollFrames = 30.0;
    // A per-frame step below this lands the balance at once.
    static constexpr double kBalanceLandingStep = 100.0;
    static constexpr double kBalanceSnap = 0.01;

    // Returns the panel holding one reference the caller owns. Balance and level labels are needed (else
    // nothing); the others may be absent, and a currency without its label is neither shown nor counted.
    static ComponentPlayer* createWithLabelForBalance(qx::LabelBMFont* balanceLabel, qx::LabelBMFont* gemsLabel,
                                                      qx::LabelBMFont* blackDiamondsLabel, qx::LabelBMFont* levelLabel,
                                                      qx::LabelBMFont* scoreLabel, qx::Sprite* progressSprite);
    ~ComponentPlayer() override;

    void update(float dt) override;

    void dispBalanceLabel();
    void dispGemsLabel();
    void dispBlackDiamondLabel();
    void dispLevelLabel();
    // The level progress into the score label ("57%"), the level-completed flag and the last experience.
    void dispScoreLabel();
    bool getIsLevelCompletedState() const { return m_isLevelCompleted; }
    // Current experience over the needed score; not clamped (above 1 once the level is complete).
    float getLevelProgress();
    void registerCaller(qx::Node* caller) { m_caller = caller; }
    // Nothing to take down: the labels belong to the caller.
    void destroy() {}

    double getShownBalance() const { return m_shownBalance; }
    int64_t getShownGems() const { return m_shownGems; }
    int64_t getShownBlackDiamonds() const { return m_shownBlackDiamonds; }
    int getShownLevel() const { return m_shownLevel; }

    // One frame of the balance count from shown towards target; sets landed when this frame posts.
    static double nextShownBalance(double shown, double target, bool& landed);
    // The default scales before a screen's own fit.
    static float defaultBalanceScale(double balance);
    static float defaultGemsScale(int64_t gems);
    static float defaultBlackDiamondsScale(int64_t blackDiamonds);
    static float defaultLevelScale(int level);

protected:
    ComponentPlayer() = default;

private:
    enum class Slot { Balance, Gems, BlackDiamonds, Level };
    // The scale of a label in its slot: the default, or the fit of the screen it sits in.
    float slotScale(Slot slot, qx::LabelBMFont* label, float defaultScale) const;
    // Experience over the needed score (200 when the application gives none); stores the whole experience.
    float computeProgress();

    int m_shownLevel = 0;
    int64_t m_shownGems = 0;
    int64_t m_shownBlackDiamonds = 0;
    double m_shownBalance = 0.0;
    int m_lastWholeExperience = 0;
    bool m_isLevelCompleted = false;
    qx::LabelBMFont* m_balanceLabel = nullptr;
    qx::LabelBMFont* m_levelLabel = nullptr;
    qx::LabelBMFont* m_scoreLabel = nullptr;
    qx::LabelBMFont* m_gemsLabel = nullptr;
    qx::LabelBMFont* m_blackDiamondsLabel = nullptr;
    qx::Sprite* m_progressSprite = nullptr;
    qx::Node* m_caller = nullptr;
};
