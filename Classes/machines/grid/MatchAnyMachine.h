#pragma once
// The match-any machine: a 6 by 6 grid played beside BaseStage, not on its reels.
//
// How a player (and the host's scripted player) uses the screen: every button is an item of the machine
// menu (tag kMachineMenuTag on the machine, touch priority -259). The spin button (kSpinButtonTag, bottom
// right) spins; the menu button (kMenuButtonTag, top bar) leaves for the lobby through the "Loading..." cover
// (0.3 s) and a 0.4 s fade; the back key opens the native exit dialog. The bet buttons (kBetPlusButtonTag,
// kBetMinusButtonTag, kMaxBetButtonTag) change the bet and scroll the hint over the message strip; the
// auto-spin toggle (kAutoSpinToggleTag) spins until a touch on its stop cover (kAutoSpinStopCoverTag, over
// the spin button and the toggle, which are off between the spins) stops it; the info button
// (kInfoButtonTag), the store buttons and the hot areas over the balance labels, the double-or-nothing button
// (kDoubleOrNothingButtonTag, shown after a win) and the jackpot header button (kJackpotHeaderButtonTag) open
// what their names say. Promotions ready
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
// payment of the round win with its celebration, the level-up and the scatter follow in that order. With the
// visual mode off (simulations, tests) nothing is drawn, no popup opens and the whole spin runs at once; with
// it on, the board falls in, each run is outlined and explodes and each refill falls on the engine's clock (the
// drop and explosion visuals below), and each popup waits for its close. Every draw goes through RandomSource.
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
//
// Files (the class is split over them; GridMachine holds what the two grid machines share):
//   MatchAnyMachine.cpp               creation, init and exit, the side experiences' loop, the grid and its cells
//   MatchAnyMachineBalances.cpp       the shown balances, the round's owed win, the touches, the buy buttons'
//                                     glow, the label scales, the jackpot counter and the big-number sign
//   MatchAnyMachineBets.cpp           the bet index, bet plus, bet minus and max bet, the bet currency
//   MatchAnyMachineBonus.cpp          the scatters' free spins, the chest selection, the bonus game and its win
//   MatchAnyMachineBreakdown.cpp      the board and a win's streaks written to the log, for a developer
//   MatchAnyMachineCelebrations.cpp   the big, mega and Vellora win celebrations and the win jingle
//   MatchAnyMachineChainedWins.cpp    the banners of a win that grows while explosions chain
//   MatchAnyMachineCharacter.cpp      the character beside the board, its track 0 and the machine's touches
//   MatchAnyMachineCharacterWins.cpp  the character's celebrations, small to huge
//   MatchAnyMachineChristmas.cpp      the Christmas collection, its golden gift and the gift screen
//   MatchAnyMachineDrop.cpp           the board's fall, the outlines, the explosions and the items' animations
//   MatchAnyMachineEvents.cpp         the special-event badge and the sliding jackpot header
//   MatchAnyMachineGenie.cpp          the genie that turns items of a losing board wild
//   MatchAnyMachineInfo.cpp           the machine's info and the paytable
//   MatchAnyMachineJackpot.cpp        the jackpot, the flying sack and the flying diamond
//   MatchAnyMachineLayout.cpp         the screen: bars, strip, table, board, the menu, labels and level progress
//   MatchAnyMachineLevel.cpp          the experience factor, the level label, the level-up's bonus, bets, look
//   MatchAnyMachineNextSpin.cpp       the spin's report, the next spin and the double-or-nothing card game
//   MatchAnyMachinePrompts.cpp        the gem and black-diamond bet prompts
//   MatchAnyMachineSimulation.cpp     a run of spins played by itself, with its statistics labels
//   MatchAnyMachineSpin.cpp           the odds, the spin, the run search, the explosions and the refill
//   MatchAnyMachineStores.cpp         the out-of-coins popup, the coin, gem and black-diamond stores
//   MatchAnyMachineVisit.cpp          the music, the promotions, the back key and leaving for the lobby
//   MatchAnyMachineWildShots.cpp      the character's shots that turn the genie's cells wild

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/Wallet.h"
#include "machines/grid/GridMachine.h"
#include "machines/grid/MatchGridCell.h"
#include "machines/grid/MatchGridShapeLine.h"
#include "stage/ExperienceFactorService.h"
#include "stage/FlyingObjectResponder.h"
#include "stage/GambleHost.h"

class ExperienceFactorService;
class FlyingDiamond;
class SideExperience;
class FlyingSack;
class JackpotWinLayer;
class SymbolRatesService;
namespace qx {
class Action;
class Animation;
class LabelBMFont;
class Menu;
class MenuItem;
class MenuItemToggle;
class ParticleSystemQuad;
class ProgressTimer;
class Scene;
class SkeletonAnimation;
class Sprite;
class TrackEntry;
}  // namespace qx

class MatchAnyMachine : public GridMachine, public FlyingObjectResponder, public GambleHost {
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
    void checkIfPostEndOfSpinEventShouldfire() override;
    // The spin is over: the buttons come back, or free spins and auto spin spin again after 0.5 s.
    virtual void onNextSpinActionAvailable();
    static constexpr int kNextSpinActionTag = 6546448;
    const std::vector<SideExperience*>& getSideExperiences() const { return m_vSideExperiences; }
    bool isFiringPostExplosionSideExperiences() const { return m_bFiringSideExperiences; }

    double getBet() override { return m_dBet; }
    double getTotalBet() override { return m_dTotalBet; }
    // The bet and the total bet as they are, whatever the bet index (a test's or a side experience's stake).
    void setBets(double bet, double totalBet);

    // The spin: posts "NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START", clears the spin's win and side
    // payments, tests the funds (none: the out-of-coins popup, nothing taken), takes the stake (a free spin
    // takes none) and deals the new board. An explosion step posts "NOTIFICATION_MATCH_MACHINE_CASCADE",
    // pays the cells to explode and lets the items above fall into their places.
    virtual void simulateSpin();
    virtual void explodeCells();

    // The world position of the balance label (coins paid by side experiences fly there).
    virtual qx::Vec2 getBalanceLabelGlobalPosition() { return balanceTarget(); }
    // The world positions of the gem and black-diamond balance labels (a label not set: beside the balance's).
    virtual qx::Vec2 getGemBalanceLabelGlobalPosition();
    virtual qx::Vec2 getBlackDiamondsBalanceLabelGlobalPosition();
    void setGemBalanceLabel(qx::Node* label) { m_pGemBalanceLabel = label; }
    void setBlackDiamondsBalanceLabel(qx::Node* label) { m_pBlackDiamondsBalanceLabel = label; }
    // Set when the player goes back to the lobby: nothing more flies to the machine's labels.
    void setLeaving(bool leaving) { m_bLeaving = leaving; }
    // The machine's touches go off or on (disableTouch, enableTouch).
    virtual void setButtonsEnabled(bool enabled);
    // An amount a side experience paid: part of the spin's win, shown, and summed apart as paid straight
    // into the balance (the spin's own payment must not pay it again).
    virtual void addWinAmountToRoundwin(double amount) { m_dCurrentWin += amount; }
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
    // The window point of the top-left cell's centre, by theme (the board stands beside the theme's character):
    // (w/2 + 40, h/2 + 200) on "casino_match", (w/2 + 40, h/2 + 190) on "dragon_match", (w/2 + 65, h/2 + 180) on
    // "christmas_2015_match", the window's centre on any other.
    static qx::Vec2 getZeroPosition();
    // A new invisible sprite of kBoardSize points, placed (in world space) over the grid: the board's bounds.
    qx::Sprite* getBoardSizeObjectRepresentation();
    qx::Node* getGridNode() const { return m_pGrid; }

    qx::Vec2 getBtnSpinGlobalPosition();
    qx::Vec2 getWinLabelGlobalPosition();
    // The spin button, whose world position side experiences use (nullptr: the panel's place).
    void setSpinButton(qx::MenuItem* button) { m_pSpinButton = button; }
    double getCurrentWinAmount() const { return m_dCurrentWin; }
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
    // 0 coins, 1 gems, 2 black diamonds.
    void setBetCurrency(int currency) { m_nBetCurrency = currency; }
    int getFreeSpinsRemaining() const { return m_nScatterSpinsLeft; }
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
    // The new board falls in (MatchAnyMachineDrop.cpp); the last landing starts the search.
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

    // ---- diagnostics (MatchAnyMachineBreakdown.cpp): no play calls them; they write to the log ------------
    // A line of 37 "=", a line of kinds per row, the "=" line again.
    virtual void printVisualGrid();
    // One line per row: " " for a cell not to explode, "W" for a wild one, else its kind.
    virtual void printCellsToExplode();
    // The breakdown of a win into streaks of like items: one list of streaks per kind, emptied here.
    virtual void resetSpinResultBreakdown();
    // Splits the amount into streaks of 6 to 3 items of random kinds at their single values, until what is
    // left is at most 3 times the bet in coins (at most 1000 attempts).
    virtual void breakWinAmountIntoElements(double amount);
    virtual void addElementsToCurrentSpinBreakdown(int item, int count);
    // A streak of count items worth value each still fits the amount.
    static bool canMakeAStreakOfElements(int count, int value, double amount) { return amount - count * value >= 0; }
    // Per kind its streaks' cells and their lengths, then the score the streaks add up to.
    virtual void printBreakDownResults();
    using SpinResultBreakdown = std::array<std::vector<MatchGridShapeLine>, MatchGridCell::kKindCount>;
    const SpinResultBreakdown& getSpinResultBreakdown() const { return m_spinResultBreakdown; }

    // ---- the end of the spin's hooks (their screens come with the machine's presentation) ----------------
    virtual void onJackpotWon();
    // The end-of-spin steps in the order they ran this spin ("jackpot", "bonus", "pay", "scatter", "next").
    const std::vector<std::string>& getEndOfSpinSteps() const { return m_vEndOfSpinSteps; }

    // ---- win celebrations ----------------------------------------------------------------------------------
    // After the payment the round win over the bet in coins picks one celebration: Vellora from 400, mega from
    // 250, big from 150. Each is reported ("BIG_WIN", "MEGA_WIN", "VELLORA_WIN"); with the visual mode on its
    // layer (tag kWinCelebrationTag) counts up the win, and its close (onWinScreenClosed, once) goes on with
    // the post check; with it off the post check follows at once.
    static constexpr int kWinCelebrationTag = 6546435;
    static constexpr int kWinCelebrationZOrder = 12;
    static constexpr double kBigWinRatio = 150.0;
    static constexpr double kMegaWinRatio = 250.0;
    static constexpr double kVelloraWinRatio = 400.0;
    virtual bool hasBigWin();
    virtual bool hasMegaWin();
    virtual bool hasVelloraWin();
    virtual void dispBigWinLayer();
    virtual void dispMegaWinLayer();
    virtual void dispVelloraWinLayer();
    // The jingle of an explosion step by the win so far: 1 up to 40 x the bet in coins, 2 up to 100, else 3.
    virtual void playWinSound();
    // The payment's last step: the highest celebration the win reaches (counted), else the post check.
    void showWinCelebrationOrGoOn();
    int getSessionBigWins() const { return m_nSessionBigWins; }
    int getSessionMegaWins() const { return m_nSessionMegaWins; }
    int getSessionVelloraWins() const { return m_nSessionVelloraWins; }

    // ---- free spins and bonus games ------------------------------------------------------------------------
    // Three to five scatters win 5, 10 or 15 free spins (more win none): with the visual mode on the scatters
    // play their animation, 2 s later FreeSpinWonLayer (tag kFreeSpinWonLayerTag; a tap closes it) shows the
    // number and its close adds them to the counter. Three or more bonus items open the chest selection
    // (BonusSelectLayer, tag kBonusSelectLayerTag: tap a chest, then its stop button), its choice the bonus
    // game (tag kBonusGameTag), its score the bonus win popup (BonusWinLayer, tag kBonusWinLayerTag: OK),
    // whose close adds the win to the round win. With the visual mode off the scatters go straight to the
    // counter and the bonus scores a draw of 250 to 600. Each close goes on once.
    static constexpr int kFreeSpinWonLayerTag = 6546439;
    static constexpr int kFreeSpinZOrder = 11;
    static constexpr int kBonusSelectLayerTag = 6546436;
    static constexpr int kBonusGameTag = 6546438;
    static constexpr int kBonusGameZOrder = 13;
    static constexpr int kBonusWinLayerTag = 6546437;
    static constexpr int kBonusWinZOrder = 12;
    static constexpr float kNoticeTime = 2.f;
    // Plays the special animation on every item of the kind (6 bonus, 7 scatter, 8 jackpot).
    virtual void makeItemsNoticible(int kind);
    // The animation an item of a kind plays to be noticed (none: nothing plays).
    virtual qx::Action* getAnimationSpecialForItem(int kind);
    virtual int getActualScatterFreeNumberOfSpins();
    virtual void showScatterWinLayer();
    void showScatterRemainingSpinsLayer() override;
    void dispBonusWinLayer(int score) override;
    // Bet in coins x the score, x 2 for 4 bonus items, x 3 for 5, the bare score for any other count; doubled
    // while free spins remain.
    double getActualBonusWinFromBonusScore(int score) override;
    virtual void onBonusEventOver();
    int getSessionFreeSpins() const { return m_nSessionFreeSpins; }

    // ---- level progress and level-up -----------------------------------------------------------------------
    // Every spin moves the level progress bar by its stake (times the experience factor); a full bar levels up
    // at the end of the spin: the bonus is paid, the top bet may rise, and the full popup (LevelComplete, tag
    // kLevelUpPopupTag, visual mode only) or the tooltip under the level label tells it. The tooltip's expand
    // button (GridMachineRewards::kLevelUpExpandButtonTag) switches the player's choice between the two.
    static constexpr int kLevelUpPopupTag = 6546445;
    static constexpr int kLevelUpPopupZOrder = 14;
    static constexpr int kLevelUpTooltipZOrder = 10;
    void updateLevelLabel() override;
    void initExperienceFactorService();
    void loadExperienceFactorFromServer();
    bool isLevelUpBonusPending() const { return m_bLevelUpBonusPending; }
    void setLevelUpBonusPending(bool pending) { m_bLevelUpBonusPending = pending; }
    ExperienceFactorService* getExperienceFactorService() const { return m_pExperienceFactorService.get(); }
    // ---- jackpot and flying objects -----------------------------------------------------------------------
    // The odds of the machine's surprises and of the double-or-nothing card (odds type 0), made by init.
    virtual void initSymbolRatesService();
    // The odds again: the machine's own request, then the odds service's ("getgameconstants.php", 35 lines); at
    // start-up and on every eighth spin with pictures.
    virtual void loadSymbolRatesFromServer();
    // Bet index 7 or above, or a bet in gems or black diamonds.
    virtual bool isEligibleToWinJackpot();
    // The jackpot header in its eligible or masked look; the jackpot label shows only when eligible.
    virtual void processJackpotEligiblity();
    // The jackpot header's look with and without the bet's eligibility, which a bet's change swaps in its frame.
    static std::string jackpotHeaderPicture(bool eligible);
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
    // Tests set the factor the bet change would compute.
    void setJackpotFactor(double factor) { m_dJackpotFactor = factor; }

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
    // win becomes the game's win (0 unless it grew) and the gain its guesses owe is paid.
    virtual void onDoubleOrNothingClosedWithWin(qx::Ref* result);
    // A guess of the open card game, the round win its stake: a right one owes the gain in the bet currency, a
    // wrong one charges the stake, each in a commit of its own.
    void settleGambleGuess(double win) override;
    qx::Node* getDoubleOrNothingLayer() const { return m_pDoubleOrNothing; }
    // The level-up due flag (isLevelUpPending reads it).
    void setLevelUpPending(bool pending) { m_bLevelUpDue = pending; }

    // ---- genie ---------------------------------------------------------------------------------------------
    // No level-up pending, no flying object, at most 2 scatter items, no scatter won, no wild on the board, no
    // win, more spins since the last genie than the odds ask; then one chance in the odds' genie probability.
    virtual bool shouldDisplayGenie();
    virtual int getNumberOfWildsOnBoard();
    // 6, 9 or 12 wilds on cells that are no orthogonal neighbours of one another. On the three character themes
    // in visual mode the show turns them wild in groups of three (a remainder of the chosen cells is dropped at
    // random) and searches the board at its end; on any other theme, and always while spins are simulated, they
    // turn wild and the board is searched again at once.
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
    qx::Sprite* getTableBackground() const { return m_pTableBackground; }
    qx::MenuItem* getMaxBetButton() const { return m_pMaxBetButton; }
    qx::MenuItem* getJackpotHeaderButton() const { return m_pJackpotHeaderButton; }
    qx::Sprite* getJackpotHeaderArrow() const { return m_pJackpotHeaderArrow; }
    qx::Sprite* getJackpotHeader() const { return m_pJackpotHeader; }
    qx::LabelBMFont* getJackpotLabel() const { return m_pLblJackpot; }
    bool isLevelUpPending() const { return m_bLevelUpDue; }
    // What the screen's buttons and its build call of the rest of the machine (bets, labels, level
    // progress, stores, jackpot, double or nothing).
    // The spin button: the spin's start sound, then the spin.
    virtual void onSpin(qx::Ref* sender = nullptr);
    // The auto-spin toggle: switched on, it spins at once unless a spin runs; the stop cover
    // (kAutoSpinStopCoverTag) lies over the spin button and the toggle while it is on.
    virtual void onAutoSpin(qx::Ref* sender = nullptr);
    // Auto spin off (the cover goes); the spin under way is the last.
    virtual void stopAutoSpin();
    static constexpr int kAutoSpinStopCoverTag = 6546447;
    static constexpr int kAutoSpinStopCoverZOrder = 8;
    virtual void onInfo(qx::Ref* sender = nullptr);
    virtual void onOpenStorePressed(qx::Ref* sender = nullptr);
    virtual void onOpenGemStorePressed(qx::Ref* sender = nullptr);
    virtual void onOpenBlackDiamondStore(qx::Ref* sender = nullptr);
    virtual void toggleJackpotHeader(qx::Ref* sender = nullptr);
    virtual void hideJackpotBarAfterSpinOrTimout();
    virtual void updateJackpot(float dt = 0.f);
    virtual void scaleLabelJackpot();
    virtual void displayTotalBetWithBigNumberSymbol();

    // ---- bets ----------------------------------------------------------------------------------------------
    // The bet index runs from getMinBetIndexAllowed (the server's ladder for coins) to getMaxBetIndexAllowed
    // (the level's limit for coins). Bet plus and bet minus store the bet, move the jackpot, report "Bet
    // changed to %.1f", play the lines message (not in a tournament nor in the VIP lounge) and post
    // "NOTIFICATION_MATCH_MACHINE_BET_PLUS" or "NOTIFICATION_MATCH_MACHINE_BET_MINUS" with "is_bet_with_gems",
    // "is_bet_with_black_diamonds", "bet" and "total_bet". Max bet picks the highest bet the wallet pays (the
    // lowest when none) and posts the plus notification with "is_bet_with_gems" and "total_bet" only; it
    // stores nothing.
    static constexpr int kLineCount = 36;
    static constexpr int kMaxBetAnimationTag = 230320173;
    static constexpr const char* kBetPlusEvent = "NOTIFICATION_MATCH_MACHINE_BET_PLUS";
    static constexpr const char* kBetMinusEvent = "NOTIFICATION_MATCH_MACHINE_BET_MINUS";
    void updateBetLabel() override;
    virtual void onBetPlus(qx::Ref* sender = nullptr);
    virtual void onBetMinus(qx::Ref* sender = nullptr);
    virtual void onMaxBet(qx::Ref* sender = nullptr);
    // The max bet's flourish, once its frames are decoded; not again while one runs.
    void playMaxBetFlourish();
    // The bet notifications' observer: the big-number popup when the stake enters a higher bracket.
    virtual void onBetChanged(qx::Ref* info);
    virtual bool isBetWithGems();
    virtual double getBalanceByCurrency();
    virtual int64_t getBetByCurrency();
    // Gems count 10000 each in the total-bet report; any other currency as it is.
    virtual void addToTotalBetReport(double amount, int currency);
    virtual void setCurrentBetCurrencyType(int currency);

    // ---- balances, labels and button states ---------------------------------------------------------------
    // Every frame the shown balance counts towards the wallet (a thirtieth of the gap), the gem and
    // black-diamond counts by at least one a frame, the bet labels turn red while the wallet cannot pay and
    // a stake of 100,000 or more is shown in thousands, millions or billions beside its sign.
    static constexpr int kBigNumberSymbolTag = 230320174;
    static constexpr int kBigNumberPopupTag = 230320175;
    static constexpr int kBuyButtonHighlightTag = 6546451;
    static constexpr int kBlackDiamondBuyButtonHighlightTag = 15654657;
    static constexpr const char* kBuyButtonShine = "Others/buyBtnAnimation/generic_ui_btn_more_currency_01";
    static constexpr int kBuyButtonShineFrames = 34;
    void update(float dt) override;
    virtual void updateBalanceDisplay();
    virtual void resetRoundWinAmount();
    bool isTouchOn() const { return m_bTouchEnabled; }
    virtual void highlightBuyButtons();
    virtual void stopHighlightAroundbuyButtons();
    virtual void scaleLabelBalance();
    void scaleLabelGems() override;
    virtual void scaleLabelLevel();
    virtual void scaleBetLabel();
    virtual void scaleTotalBetLabel();
    void scaleLabelWin() override;
    virtual double getJackpotFactor();
    // Every 0.5 s and on each bet change: the shared jackpot grows by its interval and is shown times the
    // factor of the total bet.
    virtual void displayTotalBetBigNumberSymbolPopup();
    virtual void incrementCoinNumberShot() { ++m_nCoinsShot; }
    virtual void incrementCoinNumberReached() { ++m_nCoinsReached; }
    double getJackpotFactorValue() const { return m_dJackpotFactor; }

    // ---- stores -------------------------------------------------------------------------------------------
    // A coin spin the balance cannot pay shows the out-of-coins popup (tag kOutOfCoinsTag): its close gives
    // the buttons back, its buy button opens the coin store. The stores (tag kStoreTag) sit over a shading
    // layer; the coin and gem stores switch between each other on the same shading; the black-diamond store
    // opens once at a time.
    static constexpr int kOutOfCoinsTag = 6546441;
    static constexpr int kOutOfCoinsZOrder = 14;
    static constexpr int kStoreTag = 6546442;
    static constexpr int kStoreZOrder = 23;
    static constexpr int kStoreShadingZOrder = 22;
    virtual void onNoMoreCoins();
    virtual void openCoinStore(bool gems);
    void removeStore(bool keepShading) override;
    virtual void onFailedToOpenStore(qx::Ref* sender = nullptr);
    virtual void onFailedToOpenStoreGems(qx::Ref* sender = nullptr);
    virtual void dispBlackDiamondStore();
    virtual void removeBlackDiamondStore();
    virtual void onFailedToOpenBlackDiamondStore();
    void onOpenStore(qx::Ref* sender = nullptr) override;
    virtual void onOpenGemStore(qx::Ref* sender = nullptr);
    using GridMachine::dispBlackDiamondLabel;
    void dispBlackDiamondLabel() override;
    bool isBlackDiamondStoreOpen() const { return m_bBlackDiamondStoreOpen; }

    // ---- entry, exit, music and hint message ------------------------------------------------------------
    // The theme's music, started paused when another plays, then faded in over 0.5 s.
    virtual void playBackgroundMusic();
    // The menu button: the machine is left for the lobby, once; not while a spin runs (its win is unpaid).
    virtual void onMenu(qx::Ref* sender = nullptr);
    // 0.25 s after the entry, the promotions may show (under the machine at kPromotionsZOrder).
    void onEnterTransitionDidFinish() override;
    // A promotion ready is shown under the machine (each frame, from update).
    virtual void checkPromos();
    // The back key: the native exit dialog.
    void keyBackClicked() override;
    static constexpr int kPromotionsZOrder = 19;
    // g_nPageState while the machine is open.
    static constexpr int kPageState = 5;
    static constexpr float kPromotionsDelay = 0.25f;
    static constexpr float kLobbyFadeSeconds = 0.4f;

    // ---- drop and explosion visuals ----
    // Every visible step of a spin's grid: the new board's fall, the landing sounds, the wilds' reveal, the
    // comet outline around each run, the items' explosions, the cascade's amount flying to the win label and
    // the items' frame animations. Each step hands back to the play when its effect is over; with the visual
    // mode off it plays nothing, touches no sprite and hands back at once, so a simulated spin takes the same
    // path in no time. The frame animations exist only for the three match themes (the tables in
    // MatchAnyMachineDrop.cpp); under any other theme every exploding item scales out and leaves a poof.
    //
    // The drop: column c of row r waits kDropColumnDelay x c + kDropRowDelay x (5 - r), then falls the height
    // of the board in kDropFallTime; the top-right item lands last (1.65 s) and kDropSettleTime later the
    // wilds are revealed (kWildRevealTime more) or the search starts.
    static constexpr float kDropColumnDelay = 0.2f;
    static constexpr float kDropRowDelay = 0.05f;
    static constexpr float kDropFallTime = 0.4f;
    static constexpr float kDropSettleTime = 0.25f;
    static constexpr float kWildRevealTime = 2.5f;
    static constexpr float kWildTransformTime = 2.f;
    // The comets run round a run for kHighlightTime before the explosion; each side takes kCometSideTime.
    static constexpr float kHighlightTime = 1.f;
    static constexpr float kCometSideTime = 0.25f;
    static constexpr float kCometFadeTime = 0.5f;
    static constexpr int kCometZOrder = 2;
    static constexpr float kExplosionAnimationTime = 0.6f;
    static constexpr float kSpecialAnimationTime = 2.f;
    // An item that falls into a hole of a cascade takes this long per row.
    static constexpr float kCascadeFallTimePerRow = 0.075f;
    static constexpr int kWinAmountZOrder = 14;
    static constexpr int kDropSettleActionTag = 6546460;
    static constexpr int kWildRevealActionTag = 6546461;
    static constexpr int kHighlightActionTag = 6546462;
    // The explosion, special and wild-transform frames of every kind that has them, into the frame cache.
    virtual void preloadAssets();
    // The four corners always sound on landing, the rest of the top and bottom rows never, the rows between
    // on one draw in two (an even draw).
    virtual bool shouldCellPlayDroppedSound(MatchGridCell* cell);
    // One of the five impact sounds, drawn.
    virtual void playRandomItemHitSound();
    virtual void onFinalItemDropAnimationEnded();
    // Every wild cell of the board shows its transformation, then the search starts.
    virtual void revealWildsOnDropEnd();
    // The cell's item turns wild before the eyes (visual mode only).
    virtual void revealWildOnCell(MatchGridCell* cell);
    // A comet outline round each run found (one sound for all), then explodeCells after kHighlightTime.
    virtual void highlightExplodingCellsBeforeExploding();
    // Two comets run round the rectangle (corners in the machine's space, clockwise from the top left), one
    // from the top left, one from the bottom right; each goes kCometFadeTime after its third side.
    virtual void drawHighLightParticleRectangle(const qx::Vec2& topLeft, const qx::Vec2& topRight,
                                                const qx::Vec2& bottomRight, const qx::Vec2& bottomLeft);
    // The item explodes; only the last cell of the step hands over to the gravity.
    virtual void runExplodeAnimationOnCell(MatchGridCell* cell, bool last);
    // The cascade step's amount ("%+1.0f") grows over the board's centre and flies to the win label, which
    // then shows the round win.
    virtual void showWinAmountOnGrid(double amount);
    // In the machine's space: where the four middle cells meet.
    virtual qx::Vec2 getTheCenterOfTheBoard();
    virtual bool isItemHasExplosionAnimation(int kind);
    virtual bool isItemHasSpecialAnimation(int kind);
    // Frame counts of the current theme; 0 for a kind or theme without frames.
    virtual int getItemAnimationFramesForExplosion(int kind);
    virtual int getItemAnimationFramesForWildTransform(int kind);
    virtual void loadAnimationFramesToCacheForItem(int kind);
    virtual void loadAnimationWildTransformFramesToCacheForItem(int kind);
    // New animate actions (tag 0, not run), or nullptr when the kind has no frames.
    virtual qx::Action* getAnimationExplosionForItem(int kind);
    virtual qx::Action* getAnimationTransformIntoWildForItem(int kind);
    // The cell's neighbour when it is among the cells to explode, else nullptr.
    MatchGridCell* getRightNeighborForExplodingCell(const MatchGridCell* cell);
    MatchGridCell* getLeftNeighborForExplodingCell(const MatchGridCell* cell);
    MatchGridCell* getLowerNeighborForExplodingCell(const MatchGridCell* cell);
    MatchGridCell* getUpperNeighborForExplodingCell(const MatchGridCell* cell);
    // The straight runs of 3 or more among the cells to explode (visual mode): a run's first cell is its
    // rightmost or lowest, its last its leftmost or topmost.
    const std::vector<std::vector<MatchGridCell*>>& getRunsFound() const { return m_vRunsFound; }

    // ---- character, touch input and the character's celebrations ----
    // The theme's character beside the board (none on other themes), a child of the machine at z 4, its
    // animations on track 0 a quarter faster than authored: Santa ("christmas_2015_match"), the cocktail
    // glass ("casino_match") and the dragon ("dragon_match", under the table's front picture at z 5). Once
    // made it plays its big celebration as its entrance.
    virtual void initSpineCharacter();
    // The character and the dragon's table front leave the machine (with clean-up) and are forgotten: the way to
    // take them off, so that no celebration asked later reaches a removed node (leaving for the lobby).
    virtual void removeCharacter();
    qx::SkeletonAnimation* getCharacter() const { return m_pCharacter; }
    // The dragon's table front (nullptr on the other themes).
    qx::Sprite* getCharacterTableFront() const { return m_pCharacterTableFront; }
    // "Idle" for the dragon, "idle" for the others.
    static const char* getCharacterIdleAnimation();
    bool isWildTransformBusy() const { return m_bWildTransformBusy; }
    bool isCharacterVoiceOn() const { return m_bCharacterVoiceOn; }
    void setCharacterVoiceOn(bool on) { m_bCharacterVoiceOn = on; }
    // The one way the character's track 0 is cleared or set: every flag that marks what the character plays
    // (the four celebrations, the wild transform) is cleared with the track, so none outlives its animation.
    // playCharacterAnimationThenIdle clears the track, plays the animation once, queues the idle animation
    // (looping) behind it and sets *flag; the flag is cleared when that idle starts on track 0 or is dropped
    // before it started (the track cleared or set anew). Returns the queued idle entry; nullptr (the flag left
    // clear, the character back in its idle) without a character or when an animation is missing. The wild
    // shots pass &m_bWildTransformBusy.
    virtual qx::TrackEntry* playCharacterAnimationThenIdle(const std::string& animation, bool* flag);
    virtual void clearCharacterTrack();

    // Touches: the machine is its own single-touch delegate at priority 0 and claims every touch. A touch
    // that ends over an item of the board spins (onCellPressed); over the character, with no item hit, it
    // makes the character celebrate (onSpineAnimationTouched). Nothing while touch is off or free spins remain.
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    // A random small, medium or big celebration, refused while the character celebrates or shoots; after an
    // accepted touch the character rests kSkeletonTouchPause seconds.
    virtual void onSpineAnimationTouched();
    virtual void enableSkeletonTouches();
    virtual void disableSkeletonTouches();
    // The cell itself is not used: any item starts the same spin.
    virtual void onCellPressed(MatchGridCell* cell);
    bool areSkeletonTouchesEnabled() const { return m_bSkeletonTouchesEnabled; }
    bool isTouchBegan() const { return m_bTouchBegan; }
    static constexpr float kSkeletonTouchPause = 3.f;
    static constexpr float kCharacterTimeScale = 1.25f;
    static constexpr int kCharacterTableFrontZOrder = 5;

    // The character's celebrations, small to huge: a one-shot animation, then the idle animation, with the
    // theme's sounds at fixed delays, each played only while the character voice is on when it is due. The
    // same celebration asked again while it plays is ignored; another replaces it at once (the sounds of the
    // replaced one still play). Nothing with the visual mode off or without a character.
    virtual void playAnimationOnHugeWin();
    virtual void playAnimationOnBigWin();
    virtual void playAnimationOnMediumWin();
    virtual void playAnimationOnSmallWin();
    enum CharacterCelebration { kSmallCelebration, kMediumCelebration, kBigCelebration, kHugeCelebration };
    void playCharacterCelebration(CharacterCelebration size);
    bool isSmallWinAnimationPlaying() const { return m_bSmallWinAnimationPlaying; }
    bool isMediumWinAnimationPlaying() const { return m_bMediumWinAnimationPlaying; }
    bool isBigWinAnimationPlaying() const { return m_bBigWinAnimationPlaying; }
    bool isHugeWinAnimationPlaying() const { return m_bHugeWinAnimationPlaying; }
    bool isCharacterCelebrating() const {
        return m_bSmallWinAnimationPlaying || m_bMediumWinAnimationPlaying || m_bBigWinAnimationPlaying ||
               m_bHugeWinAnimationPlaying;
    }

    // ---- wild shots, chained wins and the genie's timelines ----
    // The genie's show on the three themes with a character is one action sequence on the machine (tag
    // kGenieShowActionTag): the announcement, the opening (dark screen, items and character lifted above it),
    // one group of three chosen cells turned wild every kGenieGroupSeconds from the theme's first-group time,
    // the screen cleared, the closing search. Each group is shot at by the character: fire balls on
    // "dragon_match", a comet of sparkles on "christmas_2015_match", ice cubes on "casino_match"; a cell turns
    // wild when its projectile arrives. A group handed over while the previous one is still being shot is
    // dropped whole.
    static constexpr int kGenieShowActionTag = 6546452;
    static constexpr float kGenieGroupSeconds = 4.5f;
    static constexpr int kGenieEmitterZOrder = 15;
    // Seconds from the start of the show to its first group (0 on a theme without a show).
    static float genieFirstGroupSeconds(const std::string& theme);
    virtual void playAnimationTransformItemToWild(std::vector<MatchGridCell*> group);
    virtual void shootFireBallToCellAndTurnItToWild(const qx::Vec2& origin, MatchGridCell* cell, bool last);
    virtual void shootSparklesToCellAndTurnItToWild(const qx::Vec2& origin, MatchGridCell* cell, bool last);
    virtual void shootIceCubeToCellAndTurnItToWild(const qx::Vec2& origin, MatchGridCell* cell, bool last);
    // Degrees: 0 for a ball flying straight down, -90 for one flying to the right.
    static float getAngleForFireBall(const qx::Vec2& from, const qx::Vec2& to);
    // a + (b - a) x r, r drawn in [0, 1) from the low 31 bits of one draw.
    static float randomFloatBetween(float a, float b);
    // The emitters around the screen during the dragon's and Santa's show (empty otherwise).
    const std::vector<qx::RefPtr<qx::Node>>& getGenieEmitters() const { return m_vGenieEmitters; }
    // The show's steps (public for the timeline's call steps).
    void runGenieTimeline(int groups);
    void genieAnnouncement();
    void genieOpening();
    void genieEmittersEnter();
    void genieGroupStep();
    void genieStopEmitters();
    void genieClosing();
    void makeGenieEmitters();
    // A projectile has reached its cell: the cell turns wild before the eyes.
    void turnShotCellWild(MatchGridCell* cell, bool last);
    // Where a shot aims: the cell's item in the machine's space.
    qx::Vec2 shotTarget(const MatchGridCell* cell);
    int shotZOrder() const;

    // Chained wins: 0.2 s after each explosion step the spin's win so far over the bet in coins picks one level
    // (1: 50 to 100, 2: above 100 up to 175, 3: up to 250, 4: above 250); a level not yet shown this spin is
    // marked and, in visual mode, praised: the character's win animation, the level's banner sweeping across
    // from the right with a trail of stars (z kChainedBannerZOrder), the level's sound.
    static constexpr int kChainedLevelCount = 4;
    static constexpr int kChainedBannerZOrder = 14;
    static constexpr float kChainedFeedbackDelay = 0.2f;
    // 0 for none, else 1 to 4.
    static int chainedProgressionLevelForRatio(float ratio);
    // The banner of a level (1 to 4) on the current theme.
    static std::string chainedBannerPicture(int level);
    virtual void addChainedProgressionExperienceIfNeeded();
    bool isChainedLevelShown(int level) const;
    // The spin starts: no level shown yet.
    void resetChainedProgressionLevels() { m_bChainedLevelShown.fill(false); }
    // explodeCells' step: the check 0.2 s later in visual mode, at once otherwise (the explosion that follows
    // runs the rest of a simulated spin before it returns).
    void scheduleChainedProgressionCheck();

    // ---- bet prompts, info and paytable popups, odds debug menu ----
    // A machine that bets gems or black diamonds tells the player so on the first entry (the entry prompt,
    // once per machine; its play button kEntryPromptPlayButtonTag closes it) and before the first spin that
    // takes gems (once for every machine) or black diamonds (once per machine): the spin alert holds that spin,
    // its spin-it button (kAlertSpinItButtonTag) spins and its cancel button (kAlertCancelButtonTag) gives the
    // buttons back. Each seen flag is stored when its popup opens, so a popup never shows twice. With the visual
    // mode off, or while spins are simulated, no alert opens.
    static constexpr int kGemEntryPromptTag = 89629457;
    static constexpr int kBlackDiamondsEntryPromptTag = 89629458;
    static constexpr int kGemSpinAlertTag = 89629459;
    static constexpr int kBlackDiamondsSpinAlertTag = 89629460;
    static constexpr int kGemEntryPromptZOrder = 14;
    static constexpr int kBlackDiamondsEntryPromptZOrder = 21;
    static constexpr int kSpinAlertZOrder = 21;
    static constexpr int kEntryPromptPlayButtonTag = 89629461;
    static constexpr int kAlertSpinItButtonTag = 89629462;
    static constexpr int kAlertCancelButtonTag = 89629463;
    virtual void showBetWithGemPrompt();
    virtual void showBetWithBlackDiamondsPrompt();
    virtual void onShowBetWithGemsPromptClose(qx::Ref* sender = nullptr);
    virtual void onShowBetWithBlackDiamondsPromptClose(qx::Ref* sender = nullptr);
    virtual void showAboutToBetWithGemsPopup();
    virtual void showAboutToBetWithBlackDiamondsPopup();
    // Spin-it: the alert goes and the spin starts again, now past the alert. Cancel: the alert goes, auto spin
    // stops and the buttons come back. A second answer to an alert already gone does nothing.
    virtual void onAboutToBetwithGemsAlertClosedWithSpinIt(qx::Ref* sender = nullptr);
    virtual void onAboutToBetwithGemsAlertClosedWithCancel(qx::Ref* sender = nullptr);
    virtual void onAboutToBetwithBlackDiamondsAlertClosedWithSpinIt(qx::Ref* sender = nullptr);
    virtual void onAboutToBetwithBlackDiamondsAlertClosedWithCancel(qx::Ref* sender = nullptr);
    // The spin's reminder: true when the spin alert of the bet currency opened and the spin stops there (no
    // stake taken, no spin under way).
    bool holdSpinForBetAlert();
    // The pictures of the spin alert of a currency (1 gems, 2 black diamonds; none for coins), and those of the
    // machine's currency while that alert is still to come, decoded ahead so the spin that opens it decodes
    // nothing in its frame.
    static std::vector<std::string> spinAlertPictures(int currency);
    std::vector<std::string> spinAlertPicturesToCome() const;

    // The info button: on "casino_match" and "christmas_2015_match" the machine's info (tag kMachineInfoTag,
    // which also opens by itself on the first entry) with its close button (kInfoCloseButtonTag) and a first
    // button (kInfoFirstButtonTag): play (closes it) until the player has been in the machine, then the
    // paytable. On any other theme the paytable at once (tag kPayTableTag, close button kPayTableCloseButtonTag).
    // The buttons stay on under the info (the popup swallows the touches below it) and off under the paytable.
    static constexpr int kMachineInfoTag = 6546450;
    static constexpr int kPayTableTag = 6546440;
    static constexpr int kInfoPopupZOrder = 14;
    static constexpr int kInfoFirstButtonTag = 6546452;
    static constexpr int kInfoCloseButtonTag = 6546453;
    static constexpr int kPayTableCloseButtonTag = 6546454;
    virtual void displayPayTable(qx::Ref* sender = nullptr);
    // Each takes its popup away and gives the buttons back; without the popup, nothing changes while a spin
    // runs.
    virtual void onInfoClosed(qx::Ref* sender = nullptr);
    virtual void onPayTableClosed(qx::Ref* sender = nullptr);
    // The start-up's popups: the entry prompt of the bet currency, then the info on a first entry.
    void showEntryPopups();

    // ---- special event badge, jackpot header and the Christmas collection ----
    // The badge under the level label shows the special timed events whose indication belongs in machines,
    // one after the other: each event's icon with its remaining time, its name from the 6th to the 9th tick
    // of the 1.0 s schedule, the next event after the 17th (the cycle's 16 s are over); built once, when the
    // machine opens, and gone at the tick after the events are over.
    static constexpr int kSpecialEventsPlace = 0;
    // Its nodes and tags are SpecialTimedEventManager's machine badge.
    virtual void manageSpecialEvents();
    virtual void onSpecialEventLabelUpdate(float dt);
    virtual void endSpecialEventUpdate();
    qx::Node* getSpecialEventIndication() const { return m_pSpecialEventIndication; }
    class SpecialTimedEvent* getActiveSpecialTimedEvent() const;
    double getSpecialEventIndicationSeconds() const { return m_dSpecialEventIndicationSeconds; }
    // The jackpot header (toggleJackpotHeader, hideJackpotBarAfterSpinOrTimout above) slides 0.6 of its
    // height, overshooting by kJackpotHeaderOvershoot; a tap during a slide is ignored. Opened by the button,
    // it closes by itself kJackpotHeaderCloseDelay later; every spin closes it at its start. Outside the
    // visual mode it moves at once.
    static constexpr float kJackpotHeaderTravel = 0.6f;
    static constexpr float kJackpotHeaderOvershoot = 0.053f;
    static constexpr float kJackpotHeaderCloseDelay = 7.f;
    bool isJackpotHeaderOpen() const { return m_bJackpotHeaderOpen; }
    bool isJackpotHeaderBusy() const { return m_bJackpotHeaderBusy; }

    // The Christmas collection ("christmas_2015_match" only): every exploding item counts towards its kind's
    // goal (a wild towards all six), shown in six boxes left of the board; a golden gift under the board
    // shakes every kChristmasGiftShakeSeconds, harder the fuller the collection. A spin that ends with every
    // goal reached opens the gift screen (kChristmasGiftScreenTag) instead of paying: the scripted player taps
    // its collect button (kChristmasGiftCollectButtonTag), which takes a tap once it has faded in, 5.5 s after
    // the screen opened. kChristmasGiftCoins coins then fly to the balance; the first to land credits the prize
    // (3 % of the total bet played since the collection began) and resets the collection in one store commit,
    // the last closes the screen and the spin ends normally. Outside the visual mode the prize is paid and the
    // collection reset at once. The counts and the total bet survive restarts (AppSettings).
    static constexpr const char* kChristmasCollectionTheme = "christmas_2015_match";
    static constexpr int kChristmasItemKinds = 6;
    static constexpr int kChristmasGiftScreenTag = 6546470;
    static constexpr int kChristmasGiftCopyTag = 6546471;
    static constexpr int kChristmasGiftCollectButtonTag = 6546472;
    static constexpr int kChristmasGiftScreenZOrder = 12;
    static constexpr int kChristmasCollectionZOrder = 6;
    static constexpr int kChristmasCoinShootingActionTag = 43242342;
    static constexpr int kChristmasGiftCoins = 15;
    static constexpr float kChristmasGiftShakeSeconds = 5.f;
    static const std::array<int, 6>& christmasCollectionGoals();
    // floor(total bet x 0.03), the share taken in single precision as the prize always was: 1,000,000 gives
    // 29,999. Never below 0.
    static double christmasGiftPrize(double aggregatedTotalBet);
    bool isChristmasCollectionTheme() const;
    virtual void addChristmasSpecialAddons();
    virtual void loadCollectionProgress();
    virtual void saveCollectionProgress();
    virtual void updateCollectionLabels();
    virtual void addCollectionItemsCounter();
    virtual void scheduledChrsitmasGiftShake(float dt);
    // The six counts over the six goals, at most 1.
    virtual float getCompletionPercentOfCollection();
    virtual qx::Vec2 getChristmasGoldenGiftStartPosition();
    virtual void addExplodingCellToCollectedScore(MatchGridCell* cell);
    virtual bool getIsAllItemsColleted();
    virtual void showAllItemsCollectedExperience();
    virtual void resetCollectionStatus();
    virtual void showAllItemsCollectedScreen();
    virtual void onChristmasGiftScreenCollectPressed(qx::Ref* sender = nullptr);
    virtual void onLastChristmasCollectGiftCoinCollectedToBalance();
    // Every spin adds its total bet (free spins too); the Christmas machine saves its progress then.
    void addTotalBetToChristmasCollection(double totalBet);
    // The end of a spin on the Christmas machine with every goal reached: true when the gift screen takes the
    // spin over (it ends the spin itself); outside the visual mode the gift is paid here and false returned.
    bool holdSpinEndForChristmasGift();
    int getCollectedCount(int kind) const;
    double getAggregatedTotalBet() const { return m_dAggregatedTotalBet; }
    double getChristmasGiftWin() const { return m_dChristmasGiftWin; }
    qx::Sprite* getChristmasGoldenGift() const { return m_pChristmasGoldenGift; }
    qx::Sprite* getChristmasBox(int kind) const;
    qx::LabelBMFont* getChristmasCountLabel(int kind) const;
    qx::ParticleSystemQuad* getChristmasCompletionRing(int kind) const;
    int getCoinsShot() const { return m_nCoinsShot; }
    int getCoinsReached() const { return m_nCoinsReached; }

protected:
    MatchAnyMachine();

    // Not owned: each stays on the machine's layer while registered.
    std::vector<SideExperience*> m_vSideExperiences;
    int m_nSideExperienceIndex = 0;
    bool m_bFiringSideExperiences = false;
    double m_dCurrentWin = 0.0;
    qx::Node* m_pBalanceLabel = nullptr;
    qx::Node* m_pGemBalanceLabel = nullptr;
    qx::Node* m_pBlackDiamondsBalanceLabel = nullptr;
    double m_dSideExperiencePaid = 0.0;
    // The Christmas gift shown on its screen, owed with the collection's reset until its first coin lands.
    std::string m_sChristmasGiftPrizeId;
    // The win of a double-or-nothing game beyond its stake, owed from each right guess to the game's close.
    std::string m_sGambleGainPrizeId;
    // A credit of the amount in the bet currency's wallet (black diamonds as a whole count, otherwise coins);
    // false for an amount that is no count.
    bool creditInBetCurrency(double amount, Wallet::Credit& credit) const;
    // The round (GridMachine keeps its record): it owes the win so far less what side experiences paid, with a
    // bonus win shown and not yet added.
    double shownRoundWin() const override;
    double roundWinOwed() const override;
    double roundWinAsItStands() const override;
    bool roundPaysBlackDiamonds() const override;
    // A child of the machine while it flies.
    FlyingSack* m_pFlyingSack = nullptr;
    FlyingDiamond* m_pFlyingDiamond = nullptr;
    // A child of the machine while it is shown.
    JackpotWinLayer* m_pJackpotWinLayer = nullptr;

    // The cells in row order, each with its sprite on the grid node.
    std::vector<MatchGridCell> m_vCells;
    qx::Node* m_pGrid = nullptr;
    std::vector<MatchGridCell*> m_vCellsToExplode;
    SpinResultBreakdown m_spinResultBreakdown;
    bool m_bExploding = false;
    double m_dTotalBetReport = 0.0;
    std::array<int, 3> m_nCollectedSpecial{{0, 0, 0}};
    int m_nScatterSpinsLeft = 0;
    bool m_bSpecialSymbolsAllowedOnCascade = true;

    // Odds and spin state.
    std::vector<int> m_vWildOdds;
    double m_dNonWinDropRate = kDefaultNonWinDropRate;
    bool m_bShouldGenerateWilds = true;
    unsigned m_nWildDropRate = kDefaultWildDropRate;
    std::string m_sOddsId = kDefaultOddsId;
    bool m_bOddsRequestInFlight = false;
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
    // Win celebrations.
    int m_nSessionBigWins = 0;
    int m_nSessionMegaWins = 0;
    int m_nSessionVelloraWins = 0;
    // Tags and adds the celebration of the tier and posts its notification; without a layer the post check.
    void openWinCelebration(qx::Node* layer, int tier);
    // Free spins and bonus games.
    int m_nSessionFreeSpins = 0;
    // The sound, the items' animation and after kNoticeTime the chest selection (bonus) or the free-spins popup.
    void noticeSpecialItemsThenShow(int kind);
    // After a free spin: the counter shows what remains, or goes with the last.
    void refreshFreeSpinCounter();
    BonusTags bonusTags() const override;
    // The bonus win shown joins the round win, then the bonus event is over.
    void settleBonusWin() override;
    int winCelebrationTag() const override;
    // Level progress and level-up: the machine's own parts (GridMachine takes their steps).
    float levelExperienceFactor() const override;
    void onLevelUpBecameDue() override;
    LevelUpStyle levelUpStyle() const override;
    double creditLevelUpBonus() override;
    void levelUpTooltipBet(bool& big, int& unlockBet) const override;
    std::string levelUpPopupBetText(int betIndex) const override;
    void continueAfterLevelUp() override;
    bool m_bLevelUpBonusPending = false;
    qx::RefPtr<ExperienceFactorService> m_pExperienceFactorService;

    // Jackpot and flying objects.
    // The sack or the diamond: its prize drawn, then shown (or, while spins are simulated, won at once).
    void showFlyingObject(bool sack);
    bool m_bFlyingObjectShowing = false;
    bool m_bFlyingObjectCaught = false;
    double m_dFlyingObjectWin = 0.0;
    int m_nSessionFlyingObjects = 0;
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
    int m_nSessionFreeSpinsWon = 0;
    int m_nSessionChainedSpins = 0;
    float m_fSessionMeanChain = 0.f;
    int m_nSessionLongestChain = 0;
    std::vector<qx::LabelBMFont*> m_vSimulationLabels;

    // Screen layout: the nodes, each a descendant of the machine.
    float m_fResolutionScale = 1.f;
    qx::Sprite* m_pTableBackground = nullptr;
    qx::MenuItem* m_pMaxBetButton = nullptr;
    qx::MenuItem* m_pJackpotHeaderButton = nullptr;
    qx::Sprite* m_pJackpotHeaderArrow = nullptr;
    qx::Sprite* m_pJackpotHeader = nullptr;
    qx::LabelBMFont* m_pLblJackpot = nullptr;

    void buildGrid();
    void showItem(MatchGridCell& cell, int item);
    // The cell's sprite for its kind (visual mode), or none.
    void refreshSprite(MatchGridCell& cell);
    void explodeVisibleMatchingCells();
    void onLastExplodingItemWasReplaced();
    bool payStake();
    // "NOT_ENOUGH_COINS" with the odds id, the theme, the bet's currency, the total bet and the three balances.
    void reportNotEnoughCoins();

    // Bets.
    // The stake the big-number popup last saw (the bet for gems, else the total bet).
    double m_dPreviousBetAmount = 0.0;
    // Reads the stored bet of the currency into the bet index and the bets; observes the bet notifications.
    void initBets();
    // The bet index has moved: labels, jackpot, report, stored bet, lines message, notification.
    void finishBetStep(const char* event);
    // Balances, labels and button states.
    double m_dJackpotInterval = 0.0;
    double m_dJackpotResetValue = 0.0;
    int m_nCoinsShot = 0;
    int m_nCoinsReached = 0;
    void initBalances();
    // The layer's and the fifteen buttons' touches (the coin hot area always off), the bet buttons' state,
    // the buy buttons' glow, then "BASESTAGE_SET_BTN_STATES" with the bool "state".
    void switchTouch(bool enabled) override;
    // The server's ladder for coins.
    int coinMinBetIndex() const override;
    // The jackpot's factor follows the total bet.
    void onBetSet() override;
    // Stores.
    bool m_bBlackDiamondStoreOpen = false;
    void closeCoinStore(bool keepShading, const char* logLine);
    void closeBlackDiamondStore();

    // Drop and explosion visuals.
    std::vector<std::vector<MatchGridCell*>> m_vRunsFound;
    // The first item to land in a cascade's refill sounds, the others not.
    bool m_bHitSoundPlayedThisPass = false;
    // The runs among the cells to explode, for the outline (part of the search).
    void collectRunsFound();
    // The item's side in points as the grid shows it, measured on a new item of a random kind of the theme.
    float measureItemSideOfTheme();
    // A point of the grid node in the machine's space.
    qx::Vec2 gridPointInMachine(const qx::Vec2& point) const;
    qx::Action* buildItemAnimation(const std::string& base, int frames, float duration, bool restore, bool log);
    void loadFramesToCache(const std::string& base, int frames);
    void addPoofAt(qx::Sprite* sprite);
    // A cascade's item falls into its new cell; the last one hands over to the next search.
    void dropReplacingItem(MatchGridCell* target, int rows, bool last);
    // What the per-frame total-bet display last wrote (displayTotalBetWithBigNumberSymbol skips a frame that
    // would write the same again: part of a frame's cost while a board falls in).
    qx::LabelBMFont* m_pBigNumberShownLabel = nullptr;
    double m_dBigNumberShownAmount = 0.0;
    std::string m_sBigNumberShownText;
    bool m_bBigNumberSignShown = false;
    // The buy buttons' shine, its 34 frames made once and held while the machine is open: the shine comes back
    // at every spin's end, and its pictures, let go between, would be looked up and decoded there again.
    qx::Animation* m_pBuyButtonShine = nullptr;

    // Character, touch input and the character's celebrations.
    qx::SkeletonAnimation* m_pCharacter = nullptr;
    // The win animations play their sounds only while it is on (the genie's show turns it off).
    bool m_bCharacterVoiceOn = true;
    // From the start of a wild shot until the character is back in its idle animation.
    bool m_bWildTransformBusy = false;
    static constexpr int kCharacterZOrder = 4;
    qx::Sprite* m_pCharacterTableFront = nullptr;
    bool m_bSkeletonTouchesEnabled = true;
    bool m_bTouchBegan = false;
    bool m_bSmallWinAnimationPlaying = false;
    bool m_bMediumWinAnimationPlaying = false;
    bool m_bBigWinAnimationPlaying = false;
    bool m_bHugeWinAnimationPlaying = false;

    // Wild shots, chained wins and the genie's timelines.
    std::array<bool, kChainedLevelCount> m_bChainedLevelShown{{false, false, false, false}};
    // Retained while the show runs (ParticleSystemQuad each).
    std::vector<qx::RefPtr<qx::Node>> m_vGenieEmitters;

    // Special event badge, jackpot header and the Christmas collection.
    // A child of the top bar while shown.
    qx::Node* m_pSpecialEventIndication = nullptr;
    double m_dSpecialEventIndicationSeconds = 0.0;
    // Held: the manager may drop its events while the badge still shows one.
    qx::RefPtr<qx::Ref> m_pActiveSpecialTimedEvent;
    bool m_bJackpotHeaderBusy = false;
    bool m_bJackpotHeaderOpen = true;
    std::array<int, 6> m_nCollectedItems{{0, 0, 0, 0, 0, 0}};
    std::array<int, 6> m_nCollectionGoals{{950, 800, 500, 350, 200, 75}};
    double m_dAggregatedTotalBet = 0.0;
    // Each a descendant of its box, the boxes and the gift children of the machine.
    std::array<qx::Sprite*, 6> m_pCollectionBoxes{};
    std::array<qx::LabelBMFont*, 6> m_pCollectionCountLabels{};
    std::array<qx::LabelBMFont*, 6> m_pCollectionGoalLabels{};
    std::array<qx::ParticleSystemQuad*, 6> m_pCompletionRings{};
    qx::Sprite* m_pChristmasGoldenGift = nullptr;
    bool m_bChristmasCollectPressed = false;
    // Set when the first coin of the open gift screen lands: its prize is credited once, whatever lands after.
    bool m_bChristmasGiftCredited = false;
    // The gift was offered this spin (cleared by the next spin): a spin never opens it twice.
    bool m_bChristmasGiftOfferedThisSpin = false;
    unsigned int m_nChristmasBellsLoop = 0;
    // The coins of the gift screen, shot by the machine's repeating action.
    void shootChristmasGiftCoin();
    void onChristmasGiftCoinLanded();
    // The prize into the bet currency's wallet and the collection back to 0, stored in one commit; false
    // (nothing changed, logged) when the store refuses it.
    bool creditChristmasGiftAndResetCollection(double prize);
    // The gift of the screen that opens owed, with the stored collection back to 0, in one commit.
    void oweChristmasGiftAndResetCollection();
    // The spark at the kind's count label; a wild's sparks are drawn larger.
    void showCollectionSpark(int kind, bool wild);

private:
    qx::Vec2 balanceTarget() const;
    qx::Vec2 labelTarget(qx::Node* label, float belowBalance) const;
};
