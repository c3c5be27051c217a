#pragma once
// The cascade count bar of three cascading machines: a column of steps beside the reels lights one step per
// cascade of the spin. At the end of the last cascade (ENTRY_POINT_ALL_CASCADES_END) a bar with enough lit
// steps pays:
//  - "cavemen", "jungle_fever" (free spins): a win screen grants free spins by the lit steps (4 give 5, 5 give 7,
//    6 give 10, 7 give 20, 8 give 50); the host waits until the player collects;
//  - "wolfpack" (win multiplier): the spin's win is multiplied by the lit steps; the extra amount flies to the
//    win label and is paid in the machine's currency. The host waits until it is paid, so the extra belongs
//    to the spin that earned it and cannot be lost by leaving the machine before it lands.
// It serves only the cascading host: on another host it builds nothing and never fires. Its machines play
// fixed odds: attaching switches the stage to the bar's odds type and keeps server odds out.
// Nothing is persisted: the lit steps live for one spin (cleared when the next spin's symbols drop).

#include <new>
#include <string>
#include <vector>

#include "side_experiences/SideExperience.h"

namespace qx {
class Menu;
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class CascadeCountBarSideExperience : public SideExperience {
public:
    static constexpr int kWinScreenTag = 232428;
    // The win screen's collect button, so a scripted player can find it.
    static constexpr int kCollectButtonTag = 232429;
    static constexpr int kLayerZOrder = 7;
    static constexpr int kEffectZOrder = 9;
    static constexpr int kAmountLabelZOrder = 10;
    static constexpr int kMenuPriority = -259;
    static constexpr const char* kFireEvent = "SIDE_EXPERIENCE_CASCADE_BAR_FIRE";
    // The themes' emitters: every theme plays the "wolfpack" ones.
    static constexpr const char* kEmitterTheme = "wolfpack";

    static CascadeCountBarSideExperience* create() {
        return qx::createWith(new (std::nothrow) CascadeCountBarSideExperience());
    }
    // Exact, case-sensitive match of "cavemen", "wolfpack" or "jungle_fever".
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // The free spins granted for that many lit steps.
    static int freeSpinsForSteps(int steps);
    // A stage that is dropped without leaving the scene (never entered) takes the bar with it: its observers
    // must not outlive it.
    ~CascadeCountBarSideExperience() override;

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;

    // Adds the layer to the running cascading stage, sets its odds, builds the bar and starts observing.
    void registerOnCascadingMachine();

    // ---- notification handlers (on the cascading host only) ----
    void onCascade(qx::Ref* sender = nullptr);
    void onSpinStart(qx::Ref* sender = nullptr);
    // A dictionary with a boolean under "state".
    void onBtnStateChanged(qx::Ref* info);

    void openBarPressed(qx::Ref* sender = nullptr);
    void showWinScreen();
    // Acts only while the win screen is open, so free spins are granted once.
    void onWinScreenClosed(qx::Ref* sender = nullptr);
    void fireWolfpackThemeCallBlock();

    // ---- the bar ----
    void initBarOnCascadingMachine();
    void setStepState(int step, bool enabled);
    // nullptr for a step outside 0 to step count - 1 or without a picture.
    qx::Sprite* getStepSpriteForStep(int step, bool enabled);
    std::string stepPictureName(int step, bool enabled) const;
    // The lit steps, which the cascades of a spin light one by one in their frames: decoded on the workers as the
    // bar is built and kept while it is on the machine.
    std::vector<std::string> litStepPictures() const;
    void resetBar();
    qx::Vec2 getBarBgPositionForTheme(const std::string& tag);
    qx::Vec2 getPositionOnBarForStep(int step);
    // World position and content size of a step's sprite; zero outside 0 to step count - 1.
    qx::Vec2 getCurrentPositionForStep(int step);
    qx::Size getCurrentContentSizeForStep(int step);

    // ---- rewards ----
    int getFreeSpinsReward();
    // On "wolfpack" with a lit step the smaller of step count and lit steps; otherwise 1.
    int getWinMultiplierReward();
    // Into the coin balance for coins and gems, into the black diamonds (whole) for black diamonds.
    void addRewardToBalanceAndSave(double amount);

    // A timed particle effect in the layer's parent; nothing in simulation mode or without its file.
    void playEffectByNameWithPosition(const std::string& name, const qx::Vec2& point, float duration);

    // Calls the host back; endSideExperience does so once after the delay (negative counts as 0).
    void endCurrentExperience();
    void endSideExperience(float delay);

    int getStepCount() const { return m_nStepCount; }
    int getLitSteps() const { return m_nLitSteps; }
    int getFiringThreshold() const { return m_nFiringThreshold; }
    int getBetCurrency() const { return m_nBetCurrency; }
    bool isAttached() const { return m_bAttached; }
    qx::Node* getBarContainer() const { return m_pBarContainer; }
    qx::Sprite* getBarBackground() const { return m_pBarBackground; }
    qx::MenuItem* getOpenBarItem() const { return m_pOpenBarItem; }
    // What the last multiplier celebration paid (0 before one).
    double getLastMultiplierPayment() const { return m_dLastPayment; }

protected:
    CascadeCountBarSideExperience() = default;

    bool isOnCascadingHost() const;
    bool isFreeSpinsTheme() const;
    bool isMultiplierTheme() const;
    void payMultiplierExtra(qx::Node* label, double amount, const qx::Vec2& target);

    // Owned by the layer (its children).
    qx::Node* m_pBarContainer = nullptr;
    qx::Sprite* m_pBarBackground = nullptr;
    qx::MenuItem* m_pOpenBarItem = nullptr;
    int m_nStepCount = 0;
    int m_nLitSteps = 0;
    int m_nFiringThreshold = 0;
    int m_nBetCurrency = 0;
    // Free spins the open win screen grants.
    int m_nFreeSpinsOnScreen = 0;
    bool m_bAttached = false;
    bool m_bCompletionScheduled = false;
    double m_dLastPayment = 0.0;
    std::string m_sTheme;
};
