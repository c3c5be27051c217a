#pragma once
// The match-any machine: a 6 by 6 grid played beside BaseStage, not on its reels. What is here is what the
// surprises and the jackpot screen need of it: the open machine, its bets and its current win, the flying
// sack and the flying diamond it opens with itself as responder (one flying object at a time), and the
// jackpot win screen it answers the close of.
//
// Side experiences: init registers those of the current theme (BombExperienceLayer, then CascadeBarExperience
// on "casino_match"); when a spin has no more explosions they are asked in order at
// ENTRY_POINT_MATCH_POST_EXPLOSIONS, one at a time, each that fires waited for until it calls back, and then
// the end-of-spin check runs. A completion may come from inside fireExperience: the loop is re-entrant.
//
// Instance(): the machine built last, while it is alive. Game thread only.

#include <vector>

#include "nodes/Layer.h"
#include "stage/FlyingObjectResponder.h"

class FlyingDiamond;
class SideExperience;
class FlyingSack;
class JackpotWinLayer;
namespace qx {
class LabelBMFont;
}  // namespace qx

class MatchAnyMachine : public qx::Layer, public FlyingObjectResponder {
public:
    static constexpr int kFlyingSackTag = 6546444;
    static constexpr int kFlyingSackZOrder = 15;
    static constexpr int kFlyingDiamondZOrder = 15;
    static constexpr int kJackpotWinLayerTag = 6546443;
    static constexpr int kJackpotWinLayerZOrder = 14;
    // The win label's room on the machine's panel.
    static constexpr float kWinLabelMaxWidth = 260.f;

    static MatchAnyMachine* create();
    static MatchAnyMachine* Instance();
    bool init() override;
    void onExit() override;
    ~MatchAnyMachine() override;

    virtual void registerSideExperiences();
    virtual void unregisterSideExperiences();
    // The spin has no more explosions: point 0 for the side experiences, then the end-of-spin check.
    virtual void onPostExplosions();
    // Asks the current side experience and fires it on yes; otherwise moves to the next (past the last, the
    // end-of-spin check).
    virtual void fireNextPostExplosionsSideExperience();
    // The completion operation of the registered side experiences.
    virtual void onNextPostExplosionSideExperienceOver();
    // Whether the pre-end-of-spin event is due; the grid's end of spin grows here with the machine.
    virtual void checkIfPreEndOfSpinEventShouldFire() {}
    const std::vector<SideExperience*>& getSideExperiences() const { return m_vSideExperiences; }
    bool isFiringPostExplosionSideExperiences() const { return m_bFiringSideExperiences; }

    double getBet() override { return m_dBet; }
    double getTotalBet() override { return m_dTotalBet; }
    void setBets(double bet, double totalBet);
    // The theme bets gems ("casino_match" does).
    virtual bool isBetWithGems();

    // The spin's moments its side experiences follow: a spin starts (posts
    // "NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START" and clears the spin's win and side payments), and an
    // explosion wave begins (posts "NOTIFICATION_MATCH_MACHINE_CASCADE" before its cells are scored).
    virtual void simulateSpin();
    virtual void explodeCells();
    // The bet buttons: each posts "NOTIFICATION_MATCH_MACHINE_BET_MINUS" or "NOTIFICATION_MATCH_MACHINE_BET_PLUS"
    // with the boolean "is_bet_with_gems" and the double "total_bet" of the bet in force.
    virtual void onBetMinus(qx::Ref* sender = nullptr);
    virtual void onBetPlus(qx::Ref* sender = nullptr);
    virtual void onMaxBet(qx::Ref* sender = nullptr);

    // The world position of the balance label (coins paid by side experiences fly there).
    virtual qx::Vec2 getBalanceLabelGlobalPosition() { return balanceTarget(); }
    // An amount a side experience paid: part of the spin's win, shown, and summed apart as paid straight
    // into the balance (the spin's own payment must not pay it again).
    virtual void addWinAmountToRoundwin(double amount) { m_dCurrentWin += amount; }
    virtual void refreshWinLabel();
    virtual void onSideExperienceAddedAmountDirectlyToBalance(double amount) { m_dSideExperiencePaid += amount; }
    double getSideExperiencePaid() const { return m_dSideExperiencePaid; }
    // The label that shows the spin's win (nullptr: none shown).
    void setWinLabel(qx::LabelBMFont* label) { m_pWinLabel = label; }
    // The odds' bounds of the sack's prize factor, both included.
    void setFlyingSackWinRange(int minWin, int maxWin);
    void setFlyingDiamondWinRange(int minWin, int maxWin);
    // The spin's win so far (the jackpot adds to it); the spin's payment pays it.
    double getCurrentWin() const { return m_dCurrentWin; }
    // The balance label, whose world position is where the sack's coins fly (nullptr: the top left).
    void setBalanceLabel(qx::Node* label) { m_pBalanceLabel = label; }

    // Opens the sack over the grid (at x = the left margin, as the stage places it): prize = total bet x a
    // whole factor drawn from the odds' range.
    virtual void dispFlyingSackLayer();
    // Opens the diamond over the grid, the same way: prize = total bet x a whole factor of its range.
    virtual void dispFlyingDiamondLayer();
    // The flying object has finished: it goes.
    virtual void onFlyingObjectClose();
    // At once on a catch: the data is the prize as a qx::String ("%f"), paid to the balance.
    virtual void onFlyingObjectCollected(qx::Node* node, void* data);
    FlyingSack* getFlyingSack() const { return m_pFlyingSack; }
    FlyingDiamond* getFlyingDiamond() const { return m_pFlyingDiamond; }

    // The jackpot screen over the grid, the win added to the current win; it closes through the machine.
    virtual void showJackpotWinLayer(double win);
    // The screen's close: the machine removes it.
    virtual void onJackpotWinLayerClosed();
    JackpotWinLayer* getJackpotWinLayer() const { return m_pJackpotWinLayer; }

protected:
    MatchAnyMachine() = default;

    // Not owned: each stays on the machine's layer while registered.
    std::vector<SideExperience*> m_vSideExperiences;
    int m_nSideExperienceIndex = 0;
    bool m_bFiringSideExperiences = false;
    double m_dBet = 0.0;
    double m_dTotalBet = 0.0;
    int m_nFlyingSackMinWin = 1;
    int m_nFlyingSackMaxWin = 1;
    int m_nFlyingDiamondMinWin = 1;
    int m_nFlyingDiamondMaxWin = 1;
    double m_dCurrentWin = 0.0;
    qx::Node* m_pBalanceLabel = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    double m_dSideExperiencePaid = 0.0;
    // A child of the machine while it flies.
    FlyingSack* m_pFlyingSack = nullptr;
    FlyingDiamond* m_pFlyingDiamond = nullptr;
    // A child of the machine while it is shown.
    JackpotWinLayer* m_pJackpotWinLayer = nullptr;

private:
    qx::Vec2 balanceTarget() const;
};
