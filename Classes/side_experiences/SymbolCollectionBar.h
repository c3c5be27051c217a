#pragma once
// The phoenix side bar of "phoenix_synergy": a vertical bar at the machine's left that fills one step on every
// paid spin whose visible symbols hold the three top symbols (types 0, 1 and 2). kTarget steps fill it; a full
// bar opens PhoenixSynergyBonus with the base prize the bar built from the bets played while it filled, and
// pays what the bonus returns, by the stage's bet currency. It is no side experience: ConstantReelsStage makes
// it in its init, slides it away while chosen free games play and back when they end.
//
// A spin: at the stage's "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT" (once a spin) the bar counts the spin's total
// bet (not during free spins) and, with the triple in view, holds the stop (delayStopSpin, startWaiting) while
// it animates the step, releasing it after. The step that fills the bar keeps the hold until the bonus ends.
// A bonus that cannot be made releases the hold; the full bar starts it again at the next paid spin, as after a
// restart (a stored full bar starts it at the next paid spin whether or not that spin shows the triple).
//
// Base prize = ceil((bets during fill / spins during fill) x 4.8f + phoenix bonus), the phoenix bonus growing
// by the total bet x 0.02f a step (single-precision constants, as the machine's figures have them); computed
// in 64 bits. Progress is stored after every handled spin and every bonus under "phoenixSynergyBarProgress".
//
// The bar is a child of its stage and keeps no reference on it. Game thread only.

#include <string>

#include "nodes/Node.h"
#include "renderer/PicturesAhead.h"

class BaseStage;
namespace qx {
class Dictionary;
class Layer;
class LabelBMFont;
class MenuItem;
class ProgressTimer;
class Sprite;
}  // namespace qx

class SymbolCollectionBar : public qx::Node {
public:
    static constexpr int kTarget = 20;
    static constexpr int kBonusZOrder = 21;
    static constexpr int kMenuPriority = -259;
    static constexpr float kSlideDuration = 0.6f;
    // The stage stays held this long between the filling step and the bonus.
    static constexpr float kBonusDelay = 1.5f;
    static constexpr float kTooltipTime = 5.0f;
    static constexpr const char* kProgressKey = "phoenixSynergyBarProgress";
    static constexpr const char* kCompleteEvent = "TOP_THREE_SYMBOLS_COLLECTION_BAR_COMPLETE";

    // Exact, case-sensitive match of the whole tag: "phoenix_synergy" only.
    static bool doesThemeHaveSideBar(const std::string& tag);
    // Autoreleased; nullptr without a stage. A stage that is no BaseStage gets a bar that shows itself but
    // counts, holds and pays nothing.
    static SymbolCollectionBar* createWithStage(qx::Layer* stage);
    bool initWithStage(qx::Layer* stage);
    ~SymbolCollectionBar() override;

    void onEnter() override;
    void onExit() override;

    // Slides the bar sprite four of its widths left in kSlideDuration and turns its button off; a bar already
    // away stays where it is. moveSideBarBackIn slides it back and turns the button on.
    void moveSideBarAway();
    void moveSideBarBackIn();

    // ---- notification handlers ----
    void onSpinStarted(qx::Ref* sender = nullptr);
    void onResultSymbolProcessed(qx::Ref* sender = nullptr);
    // A dictionary of "prize" (a double) and "multiplier" (an integer); acts only while its bonus is open.
    void onBarBonusEnded(qx::Ref* info);
    void onSlidingPromoOpened(qx::Ref* = nullptr) { m_bPromotionOpen = true; }
    void onSlidingPromoClosed(qx::Ref* = nullptr) { m_bPromotionOpen = false; }

    void fireBarExperience();
    void finishBarExperience(bool animated);
    void addStep();
    void updateSideBarPrize();
    void saveProgressToSettings();
    void readProgressFromSavedSettings();
    void showBarTooltip(qx::Ref* sender = nullptr);
    void hideBarTooltip();

    // The prize label's text: thousands commas, shortened with K, M or B above 99,999, 99,999,999 and
    // 99,999,999,999.
    static std::string prizeText(double prize);
    // ceil(average x 4.8f + phoenix bonus) in 64 bits; the average term is 0 without a counted spin.
    static double basePrize(double betsDuringFill, int spinsDuringFill, double phoenixBonus);

    int getCount() const { return m_nCount; }
    double getPrize() const { return m_dPrize; }
    double getBetsDuringFill() const { return m_dBetsDuringFill; }
    int getSpinsDuringFill() const { return m_nSpinsDuringFill; }
    double getPhoenixBonus() const { return m_dPhoenixBonus; }
    bool isHoldingStage() const { return m_bHoldingStage; }
    bool isBonusOpen() const { return m_bBonusOpen; }
    bool isAway() const { return m_bAway; }
    bool isButtonEnabled() const { return m_bButtonEnabled; }
    bool isTooltipShown() const { return m_bTooltipShown; }
    bool isPromotionOpen() const { return m_bPromotionOpen; }
    qx::Sprite* getBarSprite() const { return m_pBarSprite; }
    qx::LabelBMFont* getCountLabel() const { return m_pCountLabel; }
    qx::LabelBMFont* getPrizeLabel() const { return m_pPrizeLabel; }
    const qx::Vec2& getHomePosition() const { return m_homePosition; }

private:
    SymbolCollectionBar() = default;
    void addSideBar();
    void runFill();
    void holdStage();
    void releaseStage();
    void startBonus();
    void updateCountLabel();
    bool hasTopThreeSymbols();
    void flyParticle(const std::string& name, const qx::Vec2& from, const qx::Vec2& to);
    void playSound(const std::string& name);

    bool m_bPromotionOpen = false;
    qx::LabelBMFont* m_pPrizeLabel = nullptr;
    qx::LabelBMFont* m_pCountLabel = nullptr;
    qx::Sprite* m_pBarSprite = nullptr;
    qx::Sprite* m_pGlowMask = nullptr;
    qx::Sprite* m_pFooter = nullptr;
    qx::Sprite* m_pTooltip = nullptr;
    qx::ProgressTimer* m_pFill = nullptr;
    qx::MenuItem* m_pTooltipButton = nullptr;
    qx::Layer* m_pContainer = nullptr;
    double m_dPrize = 0.0;
    int m_nTarget = kTarget;
    int m_nCount = 0;
    bool m_bTooltipShown = false;
    double m_dBetsDuringFill = 0.0;
    int m_nSpinsDuringFill = 0;
    double m_dPhoenixBonus = 0.0;
    bool m_bSpinHandled = false;
    // Not owned: the stage owns this bar. nullptr when the stage given is no BaseStage.
    BaseStage* m_pStage = nullptr;
    qx::Vec2 m_homePosition;
    bool m_bAway = false;
    bool m_bButtonEnabled = true;
    bool m_bHoldingStage = false;
    bool m_bBonusOpen = false;
    bool m_bObserving = false;
    // The bonus's pictures, decoded from the fill that brings it until it has ended.
    qx::PicturesAhead m_bonusPictures;
};
