#pragma once
// The match-any machine: a 6 by 6 grid played beside BaseStage, not on its reels.
//
// How a player (and the host's scripted player) uses the screen: every button is an item of the machine
// menu (tag kMachineMenuTag on the machine, touch priority -259). The spin button (kSpinButtonTag, bottom
// right) spins; the menu button (kMenuButtonTag, top bar) leaves for the lobby through the "Loading..." cover
// (0.3 s) and a 0.4 s fade; the back key opens the native exit dialog. The bet buttons (kBetPlusButtonTag,
// kBetMinusButtonTag, kMaxBetButtonTag) change the bet and scroll the hint over the message strip; the
// auto-spin toggle (kAutoSpinToggleTag), the info button (kInfoButtonTag), the store buttons and the hot
// areas over the balance labels, the double-or-nothing button (kDoubleOrNothingButtonTag, shown after a
// win) and the jackpot header button (kJackpotHeaderButtonTag) open what their names say. Promotions ready
// on entry show under the machine at z kPromotionsZOrder, 0.25 s after the entry. What is here is what the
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
// with setGridItems. A spin (simulateSpin) pays its stake, deals a new board (one without any run of three on
// the share of spins the odds ask, else a free draw that may carry wilds) and searches it: every horizontal or
// vertical run of three or more like items (a wild matches any regular kind; bonus, scatter and jackpot never
// join a run) explodes and pays, the items above fall into the holes, new ones drop in from the top, and the
// search runs again until it finds nothing. Then the side experiences (below), the jackpot, the bonus, the
// payment of the round win and the scatter follow in that order. With the visual mode off (simulations, tests)
// nothing is drawn and the whole spin runs at once; with it on, each explosion waits kExplosionTime and each
// new search a moment more on the engine's clock. Every draw goes through RandomSource.
//
// The odds: the drop weights of the nine kinds are process-wide (a black-diamond machine zeroes the jackpot's
// for the rest of the run); "MatchAnyMachine/getmachineodds.php" tunes the share of boards dealt without wins,
// the wild drops and the odds id (getGameOdds, answered through the notification "GET_GAME_ODDS").
//
// After the payment: the genie (a losing spin, now and then: 6, 9 or 12 items turn wild and the board is searched
// again), the level-up, the scatter, then the next-spin step (onNextSpinActionAvailable): the spin's report, then
// the next free, auto or simulated spin, or the player's turn. The popups of a spin and what the scripted player
// taps: the jackpot screen (kJackpotWinLayerTag: its close or collect button) after four or more jackpot items;
// a flying sack or diamond (kFlyingSackTag) over some boards dealt without wins, caught by a tap on it, the end
// of the spin held until it has left; after a win, the double-or-nothing button (kDoubleOrNothingButtonTag) opens
// the card game (kDoubleOrNothingTag: DoubleOrNothing's red, black, take-win and close buttons). Each popup's
// close goes on once. simulateNubmerOfSpins plays a run of spins by itself with statistics labels on the left.
//
// Instance(): the machine built last, while it is alive. Game thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "machines/MatchGridCell.h"
#include "machines/MatchGridShapeLine.h"
#include "nodes/Layer.h"
#include "stage/FlyingObjectResponder.h"

class ExperienceFactorService;
class FlyingDiamond;
class SideExperience;
class FlyingSack;
class JackpotWinLayer;
class SymbolRatesService;
namespace qx {
class Action;
class LabelBMFont;
class Menu;
class MenuItem;
class MenuItemToggle;
class ParticleSystemQuad;
class ProgressTimer;
class Scene;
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

    // A new scene holding a new machine (none when the machine cannot be built).
    static qx::Scene* scene();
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
    // The end of the spin, in this order: each jackpot (more than 3 jackpot items, the player eligible), each
    // bonus (3 or more bonus items), then onSpinEnded.
    virtual void checkIfPreEndOfSpinEventShouldFire();
    // Pays the round win less what side experiences paid already, counts the spin, then the post check.
    virtual void onSpinEnded();
    // The scatter (3 or more scatter items) or the hand-over to the next spin.
    virtual void checkIfPostEndOfSpinEventShouldfire();
    // The spin is over: the buttons come back, or free spins and auto spin spin again after 0.5 s.
    virtual void onNextSpinActionAvailable();
    static constexpr int kNextSpinActionTag = 6546448;
    const std::vector<SideExperience*>& getSideExperiences() const { return m_vSideExperiences; }
    bool isFiringPostExplosionSideExperiences() const { return m_bFiringSideExperiences; }

    double getBet() override { return m_dBet; }
    double getTotalBet() override { return m_dTotalBet; }
    void setBets(double bet, double totalBet);
    // The theme bets gems ("casino_match" does).
    virtual bool isBetWithGems();

    // The spin: posts "NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START", clears the spin's win and side
    // payments, tests the funds (none: the out-of-coins popup, nothing taken), takes the stake (a free spin
    // takes none) and deals the new board. An explosion step posts "NOTIFICATION_MATCH_MACHINE_CASCADE",
    // pays the cells to explode and lets the items above fall into their places.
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
    // The spin's win so far (the jackpot adds to it); the spin's payment pays it.
    double getCurrentWin() const { return m_dCurrentWin; }
    // The balance label, whose world position is where the sack's coins fly (nullptr: the top left).
    void setBalanceLabel(qx::Node* label) { m_pBalanceLabel = label; }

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
    // The spin button, whose world position side experiences use (nullptr: the panel's place).
    void setSpinButton(qx::MenuItem* button) { m_pSpinButton = button; }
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

    // Appends the cells (a cell listed already is passed over, so no column falls twice for one hole) and
    // explodes them as a cascade step; cells given while an explosion runs join it and are paid with it. With
    // nothing to explode the spin goes on as after a search that found none.
    virtual void explodeSpecificCells(const std::vector<MatchGridCell*>& cells);
    bool isExploding() const { return m_bExploding; }
    const std::vector<MatchGridCell*>& getCellsToExplode() const { return m_vCellsToExplode; }

    // ---- odds ---------------------------------------------------------------------------------------------
    static constexpr const char* kOddsEndpoint = "MatchAnyMachine/getmachineodds.php";
    static constexpr const char* kOddsNotification = "GET_GAME_ODDS";
    static constexpr const char* kDefaultOddsId = "MATCH_ANY_6X6";
    static constexpr double kDefaultNonWinDropRate = 52.0;
    static constexpr unsigned kDefaultWildDropRate = 10;
    // The drop weights of the nine kinds, shared by every machine of the process.
    static std::array<int, MatchGridCell::kKindCount>& dropWeights();
    static const std::vector<int>& defaultWildOdds();
    // Sets the drop weight of each kind given (a kind outside 0..8 is logged and passed over).
    static void overrideSpecificOddsWithOddsDictionary(const std::map<int, int>& odds);
    // The machine's weighted pick: r = a draw modulo the total (the draw itself for a total of 0), the weights
    // taken off in order until r falls below 1, so the first entry wins one value more than its weight.
    // Drop weights: after the eighth kind, the jackpot when r is at most its weight, else kind 5.
    static int pickDropKind(const std::array<int, MatchGridCell::kKindCount>& weights);
    // Wild counts: entry k means k + 1 wilds; past the list its length (0 for an empty list).
    static int pickWildCount(const std::vector<int>& weights);
    virtual int generateItemWithOdds();
    // Sends the odds request unless one is in flight.
    virtual void getGameOdds();
    // The reply: each key read (an absent or null key takes its default; a value of a wrong type or out of
    // range is logged and the value in force stays).
    virtual void getGameOddsResponse(qx::Ref* reply);
    bool isOddsRequestInFlight() const { return m_bOddsRequestInFlight; }
    double getNonWinDropRate() const { return m_dNonWinDropRate; }
    bool getShouldGenerateWilds() const { return m_bShouldGenerateWilds; }
    unsigned getWildDropRate() const { return m_nWildDropRate; }
    const std::vector<int>& getWildOdds() const { return m_vWildOdds; }
    std::string getCurrentOddsID() const { return m_sOddsId; }

    // ---- spin and fill ------------------------------------------------------------------------------------
    // With the visual mode off nothing is drawn and a spin runs to its end at once.
    bool isVisualMode() const { return m_bVisualMode; }
    void setVisualMode(bool visual) { m_bVisualMode = visual; }
    // 0 coins, 1 gems, 2 black diamonds.
    int getBetCurrency() const { return m_nBetCurrency; }
    void setBetCurrency(int currency) { m_nBetCurrency = currency; }
    int getFreeSpinsRemaining() const { return m_nScatterSpinsLeft; }
    bool isSpinInProgress() const { return m_bSpinInProgress; }
    int getCascadesThisSpin() const { return m_nCascadesThisSpin; }
    int getPlacedSpecialItems(int item) const;
    bool getWildsGeneratedThisSpin() const { return m_bWildsGeneratedThisSpin; }
    void cleanGridAndDropNewItems();
    void cleanGridFromCurrentCells();
    void fillGridWithNewCells();
    void fillGridWithNewCellsThatDontGenerateWin();
    // A candidate for the place (x the row, y the column), drawn until it may be placed; not placed.
    MatchGridCell generateCellAtIndex(const qx::Vec2& coordinate);
    // The item a cascade drops into the cell's place (specials limited as on a cascade); in visual mode it
    // counts as placed.
    MatchGridCell generateReplacingCellForCell(const MatchGridCell& cell, int rows);
    bool isValidCellToPlaceOnCurrentBoard(const MatchGridCell& cell, bool onCascade) const;
    // Puts the candidate's item on the board cell at its coordinate and counts it.
    void placeCellOnBoard(const MatchGridCell& cell);
    void updateGridInfoAfterCellAddition(const MatchGridCell& cell);
    bool shouldGenerateWildsOnDrop();
    int getNumberOfWildsToGenerate() { return pickWildCount(m_vWildOdds); }
    void generateWildsOnDrop();
    // Regular cells that are not wild yet, drawn one by one; fewer when the board has fewer.
    virtual std::vector<MatchGridCell*> getItemsToBecomeWildWithNumberOfWilds(int number);
    // The board is down: the search starts.
    virtual void dropAllVisualItemsOnGrid();

    // ---- matching and scoring -----------------------------------------------------------------------------
    MatchGridCell* getCellAtRow(int row, int column) { return getCell(row, column); }
    // The bet for coin and black-diamond bets; for gem bets floor(bet x 10000 / lines).
    double getBetInCoins() const;
    // Kinds 0..5: 2, 5, 8, 10, 20, 30 times the bet in coins, doubled while free spins remain; specials 0.
    double getSingleItemValue(int item) const;
    // A wild cell: 40 times the bet in coins, never doubled.
    virtual double getCellValue(const MatchGridCell& cell) const;
    // One search step: explodes what it finds, or ends the cascades.
    virtual void explodeMatchingCells();
    void processBoardMatches();
    void processMatchesAroundCell(MatchGridCell* cell);
    int processMatchesAroundCell(MatchGridCell* cell, int item, int count, bool rightward);
    void removeMarksFromAllCells();
    void explodeCellsInCellsToExplodeArray(bool highlight);
    void addExplodingCellsToScore();
    void generateReplacingItemsOverExplodingOnes();
    static MatchGridCell* getLowestCellToExplodeOnColumn(const std::vector<MatchGridCell*>& cells);
    MatchGridCell* getReplacingCellForExplodingCellFromExistingGrid(const MatchGridCell* cell,
                                                                    const std::vector<MatchGridCell*>& used);
    // The cascades of the spin are over: the side experiences, then the end of the spin.
    virtual void onNoMoreExplosionsThisSpin() { onPostExplosions(); }
    static constexpr float kSearchDelay = 0.3f;
    static constexpr int kSearchActionTag = 6546449;

    // ---- the end of the spin's hooks (their screens come with the machine's presentation) ----------------
    virtual void onJackpotWon() {}
    // The coins a bonus score of 250 to 600 wins.
    virtual double getActualBonusWinFromBonusScore(int score) { return score * getBetInCoins(); }
    // The scatter's free spins (the screens come later): the spin hands over.
    virtual void showScatterRemainingSpinsLayer() { onNextSpinActionAvailable(); }
    // The end-of-spin steps in the order they ran this spin ("jackpot", "bonus", "pay", "scatter", "next").
    const std::vector<std::string>& getEndOfSpinSteps() const { return m_vEndOfSpinSteps; }

    // ---- jackpot and flying objects -----------------------------------------------------------------------
    // The odds of the machine's surprises and of the double-or-nothing card (odds type 0), made by init.
    virtual void initSymbolRatesService();
    SymbolRatesService* getSymbolRatesService() const { return m_pSymbolRatesService; }
    // Bet index 7 or above, or a bet in gems or black diamonds.
    virtual bool isEligibleToWinJackpot();
    // The jackpot header in its eligible or masked look; the jackpot label shows only when eligible.
    virtual void processJackpotEligiblity();
    // 0 when not eligible; else the factor x the shared jackpot (half of it for exactly 4 jackpot items),
    // doubled while free spins remain.
    virtual double calculateJackpotWinAmount();
    // Stops the jackpot's growth, reports the win, adds it to the round win and shows it over the grid.
    virtual void showJackpotWinLayer();
    // The screen's close (once): the jackpot starts again, the screen goes and the end of the spin goes on.
    virtual void onJackpotWinLayerClosed();
    JackpotWinLayer* getJackpotWinLayer() const { return m_pJackpotWinLayer; }
    // Whether a flying object is shown on this board (asked only for boards dealt without wins): a classic
    // theme, no free spins, enough spins since the last one of its kind, then one chance in its probability
    // (for a probability of 0, only a draw of 0).
    virtual bool shouldDisplayFlyingSack();
    virtual bool shouldDisplayFlyingDiamond();
    // Prize = total bet x a whole factor of the odds' range (min when the range is upside down). In visual
    // mode the object flies over the grid (one at a time, x = the left margin); while spins are simulated the
    // prize goes straight into the round win.
    virtual void dispFlyingSackLayer();
    virtual void dispFlyingDiamondLayer();
    // The flying object has left (once): it goes, and a spin that ended while it flew hands over now.
    virtual void onFlyingObjectClose();
    // At once on a catch: the data is the prize as a qx::String, paid to the bet currency's balance.
    virtual void onFlyingObjectCollected(qx::Node* node, void* data);
    FlyingSack* getFlyingSack() const { return m_pFlyingSack; }
    FlyingDiamond* getFlyingDiamond() const { return m_pFlyingDiamond; }
    bool isFlyingObjectShowing() const { return m_bFlyingObjectShowing; }
    double getFlyingObjectWin() const { return m_dFlyingObjectWin; }
    // stub: built with bets
    int getBetIndex() const { return m_nBetIndex; }
    // stub: built with bets
    void setBetIndex(int index) { m_nBetIndex = index; }
    // stub: built with bets
    virtual int getMinBetIndexAllowed() { return 0; }
    // stub: built with balances
    virtual void addToBalanceAndSave(double amount);
    // stub: built with balances
    virtual void addToBlackDiamondsAndSave(long long amount);
    // stub: built with balances
    virtual void enableTouch() { setButtonsEnabled(true); }
    // stub: built with balances
    virtual void disableTouch() { setButtonsEnabled(false); }
    // stub: built with balances
    void setJackpotFactor(double factor) { m_dJackpotFactor = factor; }
    // stub: built with the character
    virtual void playAnimationOnHugeWin() {}
    // stub: built with the character
    virtual void playAnimationOnBigWin() {}
    // stub: built with the character
    virtual void playAnimationOnSmallWin() {}
    // stub: built with free spins and bonus games
    virtual void makeItemsNoticible(int item) { (void)item; }

    // ---- next spin and double or nothing ------------------------------------------------------------------
    static constexpr int kDoubleOrNothingTag = 6546446;
    static constexpr int kDoubleOrNothingZOrder = 14;
    static constexpr int kDoubleOrNothingShowActionTag = 230320171;
    static constexpr int kDoubleOrNothingHideActionTag = 230320172;
    // Shows and enables the double-or-nothing button (0.1 s).
    virtual void scaleInDoubleOrNothingBtn();
    // Flattens, disables and hides it (0.1 s).
    virtual void scaleOutDoubleOrNothingBtn();
    // The double-or-nothing button: the card game over the grid, the round win as its stake.
    virtual void dispDoubleOrNothingLayer(qx::Ref* sender = nullptr);
    // The card game's end (once), with a retained qx::Array of [qx::Double win, qx::Bool guessed]: the round
    // win becomes the game's win (0 unless it grew) and the difference is settled in the bet currency.
    virtual void onDoubleOrNothingClosedWithWin(qx::Ref* result);
    qx::Node* getDoubleOrNothingLayer() const { return m_pDoubleOrNothing; }
    // stub: built with the level progress
    void setLevelUpBonusPending(bool pending) { m_bLevelUpBonusPending = pending; }
    // stub: built with the level progress
    void setLevelUpPending(bool pending) { m_bLevelUpPending = pending; }

    // ---- genie ---------------------------------------------------------------------------------------------
    // No level-up pending, no flying object, at most 2 scatter items, no scatter won, no wild on the board, no
    // win, more spins since the last genie than the odds ask; then one chance in the odds' genie probability.
    virtual bool shouldDisplayGenie();
    virtual int getNumberOfWildsOnBoard();
    // 6, 9 or 12 wilds on cells that are no orthogonal neighbours of one another; then the board is searched
    // again at once (themes without a character, and always while spins are simulated).
    virtual void displayGenieExperience();
    virtual void moveAllCellsToZOrder(int z);
    virtual void moveWildCellsToZOrder(int z);
    // On: a new darkening overlay over the table and the board (z 2), faded in to 130 over the duration. Off:
    // faded out and removed, or removed at once for a duration of 0 or less.
    virtual void darkenScreen(bool on, float duration);
    qx::Node* getDarkeningOverlay() const { return m_pDarkeningOverlay.get(); }
    const std::vector<MatchGridCell*>& getGenieChosenCells() const { return m_vGenieCells; }

    // ---- spin simulation ------------------------------------------------------------------------------------
    static constexpr int kSimulationLabelCount = 19;
    // Plays count spins by itself (touches off), with or without visuals, and writes the statistics on the
    // labels before each spin. For a host or a developer control.
    virtual void simulateNubmerOfSpins(int count, bool withVisuals);
    virtual void addSimulationLabels();
    virtual void updateSimulationProgress();
    virtual void onSessionSimulationEnd();
    virtual void printSessionResults() {}
    virtual void resetSessionCounters();
    bool isSimulationRunning() const { return m_bSimulationRunning; }
    int getSimulatedSpinsLeft() const { return m_nSimulatedSpinsLeft; }
    const std::vector<qx::LabelBMFont*>& getSimulationLabels() const { return m_vSimulationLabels; }
    // The label texts for the statistics as they stand (a rate whose divisor is 0 shows "-").
    std::vector<std::string> simulationLabelTexts() const;
    int getSessionSpins() const { return m_nSessionSpins; }
    int getSessionChainedSpins() const { return m_nSessionChainedSpins; }
    float getSessionMeanChain() const { return m_fSessionMeanChain; }
    int getSessionLongestChain() const { return m_nSessionLongestChain; }

    // ---- screen layout ------------------------------------------------------------------------------------
    // The buttons, all items of the machine menu (kMachineMenuTag on the machine), by their tags.
    static constexpr int kMachineMenuTag = 7251600;
    static constexpr int kSpinButtonTag = 7251601;
    static constexpr int kMenuButtonTag = 7251602;
    static constexpr int kBetPlusButtonTag = 7251603;
    static constexpr int kBetMinusButtonTag = 7251604;
    static constexpr int kMaxBetButtonTag = 7251605;
    static constexpr int kInfoButtonTag = 7251606;
    static constexpr int kCoinStoreButtonTag = 7251607;
    static constexpr int kGemStoreButtonTag = 7251608;
    static constexpr int kBlackDiamondStoreButtonTag = 7251609;
    static constexpr int kDoubleOrNothingButtonTag = 7251610;
    static constexpr int kAutoSpinToggleTag = 7251611;
    static constexpr int kCoinHotAreaTag = 7251612;
    static constexpr int kGemHotAreaTag = 7251613;
    static constexpr int kBlackDiamondHotAreaTag = 7251614;
    static constexpr int kJackpotHeaderButtonTag = 7251615;
    // Bars, message strip, menu and hint on the machine; the table over the grid, the board under it.
    static constexpr int kScreenZOrder = 8;
    static constexpr int kTableZOrder = 2;
    static constexpr int kBoardZOrder = 0;
    static constexpr const char* kCoinHintText = "MATCH 3 OR MORE SYMBOLS TO TRIGGER A WIN";
    static constexpr const char* kGemHintText = "HIGHER GEM BET = HIGHER COIN WINS!";

    // The grid's first content: emptied, then a board without a run of three.
    virtual void loadLogic();
    // The fixed screen, built once per visit.
    virtual void loadUI();
    // "0" in the lobby font.
    qx::LabelBMFont* createLinesMessageLabel();
    const qx::Size& getWindowSize() const { return m_windowSize; }
    // 1 with high-resolution pictures, else 0.5.
    float getResolutionScale() const { return m_fResolutionScale; }
    qx::Sprite* getTopBar() const { return m_pTopBar; }
    qx::Sprite* getBottomBar() const { return m_pBottomBar; }
    qx::Sprite* getMessageStrip() const { return m_pMessageStrip; }
    qx::LabelBMFont* getLinesMessageLabel() const { return m_pLblLinesMessage; }
    qx::Sprite* getTableBackground() const { return m_pTableBackground; }
    qx::Menu* getMachineMenu() const { return m_pMachineMenu; }
    qx::MenuItem* getSpinButton() const { return m_pSpinButton; }
    qx::MenuItem* getMenuButton() const { return m_pMenuButton; }
    qx::MenuItem* getBetPlusButton() const { return m_pBetPlusButton; }
    qx::Sprite* getBetPlusLock() const { return m_pBetPlusLock; }
    qx::MenuItem* getBetMinusButton() const { return m_pBetMinusButton; }
    qx::MenuItem* getMaxBetButton() const { return m_pMaxBetButton; }
    qx::MenuItem* getInfoButton() const { return m_pInfoButton; }
    qx::MenuItem* getCoinStoreButton() const { return m_pCoinStoreButton; }
    qx::MenuItem* getGemStoreButton() const { return m_pGemStoreButton; }
    qx::MenuItem* getBlackDiamondStoreButton() const { return m_pBlackDiamondStoreButton; }
    qx::MenuItem* getDoubleOrNothingButton() const { return m_pDoubleOrNothingButton; }
    qx::MenuItemToggle* getAutoSpinToggle() const { return m_pAutoSpinToggle; }
    qx::MenuItem* getCoinHotArea() const { return m_pCoinHotArea; }
    qx::MenuItem* getGemHotArea() const { return m_pGemHotArea; }
    qx::MenuItem* getBlackDiamondHotArea() const { return m_pBlackDiamondHotArea; }
    qx::MenuItem* getJackpotHeaderButton() const { return m_pJackpotHeaderButton; }
    qx::Sprite* getJackpotHeaderArrow() const { return m_pJackpotHeaderArrow; }
    qx::Sprite* getJackpotHeader() const { return m_pJackpotHeader; }
    qx::Sprite* getBlackDiamondButtonSprite() const { return m_pBlackDiamondButtonSprite; }
    qx::LabelBMFont* getBlackDiamondLabel() const { return m_pLblBlackDiamonds; }
    qx::LabelBMFont* getBalanceLabel() const { return m_pLblBalance; }
    qx::LabelBMFont* getGemsLabel() const { return m_pLblGems; }
    qx::LabelBMFont* getLevelProgressLabel() const { return m_pLblLevelProgress; }
    qx::LabelBMFont* getLevelLabel() const { return m_pLblLevel; }
    qx::LabelBMFont* getJackpotLabel() const { return m_pLblJackpot; }
    qx::LabelBMFont* getBetLabel() const { return m_pLblBet; }
    qx::LabelBMFont* getTotalBetLabel() const { return m_pLblTotalBet; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    qx::ProgressTimer* getLevelProgressBar() const { return m_pLevelProgressBar; }
    qx::ParticleSystemQuad* getLevelProgressParticle() const { return m_pLevelProgressParticle; }
    double getLevelProgressFraction() const { return m_dLevelProgressFraction; }
    bool isLevelUpPending() const { return m_bLevelUpPending; }
    bool isLevelUpBonusPending() const { return m_bLevelUpBonusPending; }
    int64_t getShownGems() const { return m_lShownGems; }
    int64_t getShownBlackDiamonds() const { return m_lShownBlackDiamonds; }
    // What the screen's buttons and its build call of the machine's other parts (bets, labels, level
    // progress, stores, jackpot, double or nothing).
    virtual void onSpin(qx::Ref* sender = nullptr);
    virtual void onAutoSpin(qx::Ref* sender = nullptr);
    virtual void onInfo(qx::Ref* sender = nullptr);
    virtual void onOpenStorePressed(qx::Ref* sender = nullptr);
    virtual void onOpenGemStorePressed(qx::Ref* sender = nullptr);
    virtual void onOpenBlackDiamondStore(qx::Ref* sender = nullptr);
    virtual void toggleJackpotHeader(qx::Ref* sender = nullptr);
    virtual void hideJackpotBarAfterSpinOrTimout();
    virtual void updateJackpot(float dt = 0.f);
    virtual void scaleLabelJackpot();
    virtual void displayTotalBetWithBigNumberSymbol();
    virtual void updateBetLabel();
    virtual void scaleBetLabel();
    virtual void scaleLabelWin();
    virtual void scaleLabelBalance();
    virtual void scaleLabelGems();
    virtual void scaleLabelLevel();
    virtual void scaleLabelScore();
    virtual void updateLevelLabel();
    virtual void dispScoreLabel();
    virtual void dispGemsLabel(double amount);
    virtual void dispBlackDiamondLabel(double amount);
    virtual void dispBlackDiamondLabel();
    virtual double calculateLevelPointNeededForNextLevel();
    virtual void initExperienceFactorService();
    virtual void resetSpinResultBreakdown();

    // ---- entry, exit, music and hint message ------------------------------------------------------------
    // The hint over the message strip, once at a time (a press while it runs changes nothing).
    virtual void animateLinesMessage();
    bool isMessageBusy() const { return m_bMessageBusy; }
    // The theme's music, started paused when another plays, then faded in over 0.5 s.
    virtual void playBackgroundMusic();
    virtual void fadeoutBackgroundMusic();
    virtual void stopBackgroundMusic();
    // The wallet, the jackpot, the level and the experience to the store.
    virtual void saveHistoryVariables();
    // The menu button: the machine is left for the lobby, once; not while a spin runs (its win is unpaid).
    virtual void onMenu(qx::Ref* sender = nullptr);
    // 0.25 s after the entry, the promotions may show (under the machine at kPromotionsZOrder).
    void onEnterTransitionDidFinish() override;
    // A promotion ready is shown under the machine (each frame, from update).
    virtual void checkPromos();
    // The back key: the native exit dialog.
    void keyBackClicked() override;
    void update(float dt) override;
    static constexpr int kPromotionsZOrder = 19;
    static constexpr float kPromotionsDelay = 0.25f;
    static constexpr float kLobbyFadeSeconds = 0.4f;

protected:
    MatchAnyMachine() = default;

    // Not owned: each stays on the machine's layer while registered.
    std::vector<SideExperience*> m_vSideExperiences;
    int m_nSideExperienceIndex = 0;
    bool m_bFiringSideExperiences = false;
    double m_dBet = 0.0;
    double m_dTotalBet = 0.0;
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
    qx::MenuItem* m_pSpinButton = nullptr;
    std::vector<MatchGridCell*> m_vCellsToExplode;
    bool m_bExploding = false;
    double m_dTotalBetReport = 0.0;
    std::array<int, 3> m_nCollectedSpecial{{0, 0, 0}};
    int m_nScatterSpinsLeft = 0;
    bool m_bAutoSpin = false;
    bool m_bSpecialSymbolsAllowedOnCascade = true;

    // Odds and spin state.
    std::vector<int> m_vWildOdds;
    double m_dNonWinDropRate = kDefaultNonWinDropRate;
    bool m_bShouldGenerateWilds = true;
    unsigned m_nWildDropRate = kDefaultWildDropRate;
    std::string m_sOddsId = kDefaultOddsId;
    bool m_bOddsRequestInFlight = false;
    bool m_bVisualMode = true;
    int m_nBetCurrency = 0;
    bool m_bSpinInProgress = false;
    bool m_bWildsGeneratedThisSpin = false;
    bool m_bScatterWon = false;
    int m_nCascadesThisSpin = 0;
    std::vector<std::string> m_vEndOfSpinSteps;
    // Session statistics.
    int m_nSessionSpins = 0;
    int m_nSessionWinningSpins = 0;
    int m_nSessionSpinsWonAtLeastBet = 0;
    double m_dSessionTotalWin = 0.0;
    double m_dSessionTotalBet = 0.0;
    int m_nSessionWildDrops = 0;
    double m_dSessionMeanWilds = 0.0;
    int m_nSessionJackpots = 0;
    int m_nSessionBonuses = 0;
    int m_nSessionScatters = 0;

    // Jackpot and flying objects.
    // The sack or the diamond: its prize drawn, then shown (or, while spins are simulated, won at once).
    void showFlyingObject(bool sack);
    // One reference, released by the destructor.
    SymbolRatesService* m_pSymbolRatesService = nullptr;
    bool m_bFlyingObjectShowing = false;
    bool m_bFlyingObjectCaught = false;
    double m_dFlyingObjectWin = 0.0;
    int m_nSessionFlyingObjects = 0;
    int m_nBetIndex = 0;
    double m_dJackpotFactor = 1.0;
    // Next spin and double or nothing.
    qx::Node* m_pDoubleOrNothing = nullptr;
    double m_dChristmasGiftWin = 0.0;
    // Genie.
    std::vector<MatchGridCell*> m_vGenieCells;
    std::vector<MatchGridCell*> m_vGenieGroup;
    int m_nGenieGroupIndex = 0;
    float m_fSessionGenies = 0.f;
    qx::RefPtr<qx::Node> m_pDarkeningOverlay;
    // Spin simulation.
    bool m_bSimulationRunning = false;
    int m_nSimulatedSpinsLeft = 0;
    int m_nSessionBigWins = 0;
    int m_nSessionMegaWins = 0;
    int m_nSessionVelloraWins = 0;
    int m_nSessionFreeSpinsWon = 0;
    int m_nSessionChainedSpins = 0;
    float m_fSessionMeanChain = 0.f;
    int m_nSessionLongestChain = 0;
    std::vector<qx::LabelBMFont*> m_vSimulationLabels;

    // Screen layout: the nodes, each a descendant of the machine.
    qx::Size m_windowSize;
    float m_fResolutionScale = 1.f;
    qx::Sprite* m_pTopBar = nullptr;
    qx::Sprite* m_pBottomBar = nullptr;
    qx::Sprite* m_pMessageStrip = nullptr;
    qx::LabelBMFont* m_pLblLinesMessage = nullptr;
    qx::Sprite* m_pTableBackground = nullptr;
    qx::Menu* m_pMachineMenu = nullptr;
    qx::MenuItem* m_pMenuButton = nullptr;
    qx::MenuItem* m_pBetPlusButton = nullptr;
    qx::Sprite* m_pBetPlusLock = nullptr;
    qx::MenuItem* m_pBetMinusButton = nullptr;
    qx::MenuItem* m_pMaxBetButton = nullptr;
    qx::MenuItem* m_pInfoButton = nullptr;
    qx::MenuItem* m_pCoinStoreButton = nullptr;
    qx::MenuItem* m_pGemStoreButton = nullptr;
    qx::MenuItem* m_pBlackDiamondStoreButton = nullptr;
    qx::MenuItem* m_pDoubleOrNothingButton = nullptr;
    qx::MenuItemToggle* m_pAutoSpinToggle = nullptr;
    qx::MenuItem* m_pCoinHotArea = nullptr;
    qx::MenuItem* m_pGemHotArea = nullptr;
    qx::MenuItem* m_pBlackDiamondHotArea = nullptr;
    qx::MenuItem* m_pJackpotHeaderButton = nullptr;
    qx::Sprite* m_pJackpotHeaderArrow = nullptr;
    qx::Sprite* m_pJackpotHeader = nullptr;
    qx::Sprite* m_pBlackDiamondButtonSprite = nullptr;
    // Runs on the black-diamond button sprite for the whole visit.
    qx::Action* m_pBlackDiamondButtonAnimation = nullptr;
    qx::LabelBMFont* m_pLblBlackDiamonds = nullptr;
    qx::LabelBMFont* m_pLblBalance = nullptr;
    qx::LabelBMFont* m_pLblGems = nullptr;
    qx::LabelBMFont* m_pLblLevelProgress = nullptr;
    qx::LabelBMFont* m_pLblLevel = nullptr;
    qx::LabelBMFont* m_pLblJackpot = nullptr;
    qx::LabelBMFont* m_pLblBet = nullptr;
    qx::LabelBMFont* m_pLblTotalBet = nullptr;
    qx::ProgressTimer* m_pLevelProgressBar = nullptr;
    qx::ParticleSystemQuad* m_pLevelProgressParticle = nullptr;
    double m_dLevelProgressFraction = 0.0;
    bool m_bLevelUpPending = false;
    bool m_bLevelUpBonusPending = false;
    int64_t m_lShownGems = 0;
    int64_t m_lShownBlackDiamonds = 0;
    // Owned: one reference, given up by the destructor.
    ExperienceFactorService* m_pExperienceFactorService = nullptr;
    // Entry, exit, music and hint message.
    bool m_bMessageBusy = false;

    void buildGrid();
    void showItem(MatchGridCell& cell, int item);
    // The cell's sprite for its kind (visual mode), or none.
    void refreshSprite(MatchGridCell& cell);
    void explodeVisibleMatchingCells();
    void onLastExplodingItemWasReplaced();
    bool payStake();

private:
    qx::Vec2 balanceTarget() const;
    qx::Vec2 labelTarget(qx::Node* label, float belowBalance) const;
};
