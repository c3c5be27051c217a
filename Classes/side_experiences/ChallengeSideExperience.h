#pragma once
// The timed challenges of "mermaids_tale": a progress bar with a countdown above the middle of the screen
// sets the player one challenge at a time, of one of four kinds drawn at random (never the kind of the one
// before). Every spin that advances the challenge adds total bet x steps x the kind's reward factor to a pot;
// a full bar shows the pot on a win screen, paid on Collect, and a challenge of another kind starts. When the
// countdown runs out first the pot is lost and a challenge of another kind starts.
//
// Only on the line host (BaseStageWithSideExperienceEntryPoints), which asks it at ENTRY_POINT_PRE_SPIN_STOPPED
// (6); on any other host it builds nothing and never fires. A spin is counted once, at its first point-6
// question: the host asks again while it tests whether a point is pending, and those answers come from that
// count. A firing ends with exactly one call of the host's completion operation; a completion keeps the host
// waiting until Collect.
//
// The countdown runs in real time while the machine is open and stops during the long events of the stage
// (genie, bonus, leprechaun, hot machine, lottery call) and while a completed challenge's win screen is up.
// Nothing is persisted: leaving the machine abandons the challenge and its pot. Everything it schedules runs
// on itself or its panel, so unregistering cancels it.

#include <new>
#include <string>

#include "side_experiences/SideExperience.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace qx

class BaseStage;
class ModalLayer;
class SideExperienceChallenge;
class SymbolSprite;
class TimedEvent;

class ChallengeSideExperience : public SideExperience {
public:
    static constexpr int kZOrder = 16;
    static constexpr int kWinScreenTag = 111;
    static constexpr int kWinScreenMenuZOrder = 101;
    // The delayed end of a firing runs as an action of this tag on the side experience.
    static constexpr int kEndActionTag = 5108001;
    // Redraws of a kind equal to the one before; past them the next kind in order stands.
    static constexpr int kMaxKindRedraws = 32;

    static ChallengeSideExperience* create() { return qx::createWith(new (std::nothrow) ChallengeSideExperience()); }
    ~ChallengeSideExperience() override;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    // Calls the host's completion operation, once per firing.
    void endCurrentExperience();

    // ---- notification handlers ----
    void handleStartOfLongEvent(qx::Ref* sender);
    void handleEndOfLongEvent(qx::Ref* sender);
    void onSpinStarted(qx::Ref* sender);

    // ---- the countdown's responder operations ----
    void onClockTick();
    void onTimeEnded();

    // ---- the win screen ----
    // The Collect button; acts once per win screen.
    void onCollect(qx::Ref* sender = nullptr);

    // ---- state ----
    bool isOnLineHost() const { return m_bOnLineHost; }
    SideExperienceChallenge* getCurrentChallenge() const { return m_pCurrentChallenge; }
    double getPot() const { return m_dPot; }
    bool isFiring() const { return m_bFiring; }
    qx::Node* getPanel() const { return m_pPanel; }
    qx::Sprite* getBarBackground() const { return m_pBarBackground; }
    qx::ProgressTimer* getFill() const { return m_pFill; }
    qx::LabelBMFont* getCountdownLabel() const { return m_pCountdownLabel; }
    qx::LabelBMFont* getGoalLabel() const { return m_pGoalLabel; }
    TimedEvent* getCountdown() const { return m_pCountdown; }
    // The open win screen; nullptr when none is open.
    ModalLayer* getWinScreen() const;
    qx::MenuItem* getCollectButton() const { return m_pCollectButton; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    // The goal title with the progress text: "REACH 150 SPINS (3 / 150)".
    std::string returnGoalTitle() const;
    // The win label's scale for a pot: 0.65 above 999,999,999, 0.75 above 9,999,999, else 1.
    static float winLabelScaleForPot(double pot);

protected:
    ChallengeSideExperience() = default;

private:
    BaseStage* stage() const;
    void loadUI();
    void resetToRandomChallenge();
    void updateBarProgress();
    // The completion test after the bar has moved: the win screen, or the end of the firing after 0.01 s.
    void finishShowingProgress();
    void shootSparks();
    void displayWinScreen();
    void removeWinLayer();
    void resetBarProgress();
    void showFailTooltip();
    void updateCountdownLabel();
    void showGoal();
    void fitOnBar(qx::LabelBMFont* text, float widthShare, float scale);
    void endAfter(float delay);
    void playSound(const char* name);
    void observeLongEvents(bool observe);
    qx::Sprite* picture(const char* name);
    qx::LabelBMFont* label(const char* font, const std::string& text);

    qx::Node* m_pPanel = nullptr;
    qx::Sprite* m_pBarBackground = nullptr;
    qx::ProgressTimer* m_pFill = nullptr;
    qx::LabelBMFont* m_pCountdownLabel = nullptr;
    qx::LabelBMFont* m_pGoalLabel = nullptr;
    TimedEvent* m_pCountdown = nullptr;
    double m_dPot = 0.0;
    bool m_bCollectPressed = false;
    // Retained from the moment it is chosen until it is replaced or the side experience is unregistered.
    SideExperienceChallenge* m_pCurrentChallenge = nullptr;
    bool m_bOnLineHost = false;
    // From the completion of a challenge until the next one starts: the countdown stays paused.
    bool m_bCompleted = false;
    // The spin's one count, and what it answered.
    bool m_bSpinCounted = false;
    bool m_bSpinAdvanced = false;
    // Set from fireExperience to its one endCurrentExperience.
    bool m_bFiring = false;
    int m_nSparksInFlight = 0;
    qx::MenuItem* m_pCollectButton = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    std::string m_sTheme;
};
