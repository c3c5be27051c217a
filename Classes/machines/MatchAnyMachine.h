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
// The grid: 6 by 6 cells (MatchGridCell), row 0 the top, on a node centred in the window; a test fills it
// with setGridItems. explodeSpecificCells runs the machine's explosion sequence on the cells it is given and,
// when that is over, point 0 again. What the grid does of its own (matching, drops of new items, wins) grows
// here with the machine; for now an exploded cell takes a new item drawn through RandomSource.
//
// Instance(): the machine built last, while it is alive. Game thread only.

#include <array>
#include <vector>

#include "machines/MatchGridCell.h"
#include "nodes/Layer.h"
#include "stage/FlyingObjectResponder.h"

class FlyingDiamond;
class SideExperience;
class FlyingSack;
class JackpotWinLayer;
namespace qx {
class LabelBMFont;
class Sprite;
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
    // The world positions of the gem and black-diamond balance labels (a label not set: beside the balance's).
    virtual qx::Vec2 getGemBalanceLabelGlobalPosition();
    virtual qx::Vec2 getBlackDiamondsBalanceLabelGlobalPosition();
    void setGemBalanceLabel(qx::Node* label) { m_pGemBalanceLabel = label; }
    void setBlackDiamondsBalanceLabel(qx::Node* label) { m_pBlackDiamondsBalanceLabel = label; }
    // Set when the player goes back to the lobby: nothing more flies to the machine's labels.
    bool isLeaving() const { return m_bLeaving; }
    void setLeaving(bool leaving) { m_bLeaving = leaving; }
    // The machine's touches go off or on: posts "BASESTAGE_SET_BTN_STATES" with the bool "state".
    virtual void setButtonsEnabled(bool enabled);

    // A spin the balance cannot pay: the out-of-coins popup over the grid (DynamicNoMoneyLayer::showOnScreen),
    // one at a time, and the offers of "not_enough_coins".
    static constexpr int kNoMoneyLayerZOrder = 21;
    virtual void onNoMoreCoins();
    // The popup's close and its buy button: the popup goes (the machine's store grows with the machine).
    virtual void onNoMoneyLayerClosed();
    virtual void onNoMoneyOpenStore();
    qx::Node* getNoMoneyLayer() const { return m_pNoMoneyLayer.get(); }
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

    // ---- the grid -------------------------------------------------------------------------------------------
    static constexpr int kGridSize = 6;
    static constexpr float kCellWidth = 48.f;
    // The items' pictures, in points.
    static constexpr float kItemSize = 46.f;
    // The side of the board's bounds (a little over six cells).
    static constexpr float kBoardSize = 290.f;
    // The seconds an explosion sequence takes before the side experiences are asked again.
    static constexpr float kExplosionTime = 0.4f;
    static constexpr int kExplosionActionTag = 6546445;

    // Fills the grid row by row from the top-left cell (MATCH_ANY_MACHINE_ITEMS); a shorter list leaves the
    // rest, a value out of range is logged and leaves its cell.
    void setGridItems(const std::vector<int>& items);
    // nullptr outside the grid.
    MatchGridCell* getCell(int row, int column);
    // The cell whose sprite (on a parent) lies nearest the world point; with excludeSpecial bonus, scatter and
    // jackpot cells are passed over. The first found wins a tie; nullptr when none qualifies.
    MatchGridCell* getClosestItemToPoint(const qx::Vec2& point, bool excludeSpecial);
    // Up to radius steps in each of the eight directions, in the order left, right, up, down, up-left,
    // up-right, down-right, down-left; each direction stops at the edge; the cell itself is not included.
    std::vector<MatchGridCell*> getNeighboringItemsAroundCell(MatchGridCell* cell, int radius, bool excludeSpecial);
    // A coordinate (x the row, y the column) in the grid node's space.
    qx::Vec2 getItemPositionAtGridwithIndex(const qx::Vec2& coordinate);
    // A new invisible sprite of kBoardSize points, placed (in world space) over the grid: the board's bounds.
    qx::Sprite* getBoardSizeObjectRepresentation();
    qx::Node* getGridNode() const { return m_pGrid; }

    qx::Vec2 getBtnSpinGlobalPosition();
    qx::Vec2 getWinLabelGlobalPosition();
    // The spin button's node, whose world position side experiences use (nullptr: the panel's place).
    void setSpinButton(qx::Node* button) { m_pSpinButton = button; }
    double getCurrentWinAmount() const { return m_dCurrentWin; }
    // Gems count 10000 each in the total-bet report; any other currency as it is.
    void addToTotalBetReport(double amount, int currency);
    double getTotalBetReport() const { return m_dTotalBetReport; }

    // Bonus and scatter: more than 2 collected; jackpot: more than 3; any other item: false.
    bool isAboutToWinSpecialSymbol(int item);
    void setCollectedSpecialItems(int item, int count);
    bool isDuringScatter() const { return m_nScatterSpinsLeft > 0; }
    void setScatterSpinsLeft(int spins) { m_nScatterSpinsLeft = spins; }
    bool isDuringAutoSpin() const { return m_bAutoSpin; }
    void setAutoSpin(bool autoSpin) { m_bAutoSpin = autoSpin; }
    void setSpecialSymbolsAllowedOnCascade(bool allowed) { m_bSpecialSymbolsAllowedOnCascade = allowed; }
    bool areSpecialSymbolsAllowedOnCascade() const { return m_bSpecialSymbolsAllowedOnCascade; }

    // Appends the cells (without repeats) to the cells to explode and runs the explosion sequence on them;
    // cells given while a sequence runs join it. Empty: nothing.
    virtual void explodeSpecificCells(const std::vector<MatchGridCell*>& cells);
    bool isExploding() const { return m_bExploding; }
    const std::vector<MatchGridCell*>& getCellsToExplode() const { return m_vCellsToExplode; }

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
    qx::Node* m_pGemBalanceLabel = nullptr;
    qx::Node* m_pBlackDiamondsBalanceLabel = nullptr;
    bool m_bLeaving = false;
    qx::RefPtr<qx::Node> m_pNoMoneyLayer;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    double m_dSideExperiencePaid = 0.0;
    // A child of the machine while it flies.
    FlyingSack* m_pFlyingSack = nullptr;
    FlyingDiamond* m_pFlyingDiamond = nullptr;
    // A child of the machine while it is shown.
    JackpotWinLayer* m_pJackpotWinLayer = nullptr;

    // The cells in row order, each with its sprite on the grid node.
    std::vector<MatchGridCell> m_vCells;
    qx::Node* m_pGrid = nullptr;
    qx::Node* m_pSpinButton = nullptr;
    std::vector<MatchGridCell*> m_vCellsToExplode;
    bool m_bExploding = false;
    double m_dTotalBetReport = 0.0;
    std::array<int, 3> m_nCollectedSpecial{{0, 0, 0}};
    int m_nScatterSpinsLeft = 0;
    bool m_bAutoSpin = false;
    bool m_bSpecialSymbolsAllowedOnCascade = true;

    void buildGrid();
    void showItem(MatchGridCell& cell, int item);
    void finishExplosions();

private:
    qx::Vec2 balanceTarget() const;
    qx::Vec2 labelTarget(qx::Node* label, float belowBalance) const;
};
