#pragma once
// The diagonal reel-square machine ("gears_of_fortune"): a board of 5 x 3 squares, each split along its
// diagonal from the top-left to the bottom-right corner into a lower half (legs on the left and bottom
// edges) and an upper half, 28 triangles in all ((0, 0)'s lower and (4, 2)'s upper half do not exist). Six
// strips of DiagonalReelSymbol run diagonally across it, 21, 21, 20, 20, 21 and 21 symbols long; the first
// 3, 5, 6, 6, 5 and 3 of each strip are on the board, the rest wait beyond it under the frame.
//
// How a player uses it: the spin (onSpin) charges the bet and slides every strip by 9, 8, 7, 7, 8 and 9
// symbol steps, which brings the waiting symbols onto the board; the strips are refilled with new symbols
// (those decide the next spin), and eleven fixed shapes of one symbol type pay (PATTERN_FULL_BLOCK to
// PATTERN_WINGED_COLUMN, DiagonalReelsPatternWin). Shapes wholly inside another found shape do not pay,
// except the cross and the winged column, which also start the bonus and the free spins. The wins pulse
// above a darkened board until the next spin; the round win is paid when the show has started. Auto spin
// (onAutoSpin) spins until it is switched off by a touch on its stop cover (the menu tagged
// kAutoSpinStopMenuTag, 434528, whose items lie over the spin button and the toggle, which are off between
// the spins). A win screen waits for its close (onWinScreenClosed), which goes on once however often it
// arrives.
//
// Every draw goes through RandomSource: symbols by fixed weights, one type boosted now and then for a whole
// refill. Not a BaseStage and not a singleton. Game thread only.
//
// How a player (and the host's scripted player) uses the screen: every button is an item of the machine
// menu (tag kMachineMenuTag on the machine, touch priority -259). The spin button (kSpinButtonTag, bottom
// right) spins; the auto-spin toggle (kAutoSpinToggleTag) beside it spins until switched off; the menu
// button (kMenuButtonTag, top bar) leaves for the lobby through the "Loading..." cover (0.3 s) and a 0.1 s
// fade. The bet buttons (kBetPlusButtonTag, kBetMinusButtonTag) change the bet and scroll the hint over the
// message strip; the info button (kInfoButtonTag), the store buttons and the hot areas over the balance
// labels open what their names say. The back key does nothing here.
//
// Files (the class is split over them; GridMachine holds what the two grid machines share):
//   DiagonalReelSquareMachine.cpp              creation and init, the strips, their symbols and separators
//   DiagonalReelSquareMachineBalances.cpp      the shown balances, the round's owed win, the touches, the scales
//   DiagonalReelSquareMachineBets.cpp          the bet index, bet plus and bet minus
//   DiagonalReelSquareMachineBonus.cpp         the free spins, the chest selection, the bonus game and its win
//   DiagonalReelSquareMachineCelebrations.cpp  the big, mega and Vellora win screens and the win jingle
//   DiagonalReelSquareMachineInfo.cpp          the paytable
//   DiagonalReelSquareMachineLayout.cpp        the screen: bars, strip, the menu, labels, level progress, board
//   DiagonalReelSquareMachineLevel.cpp         the level label, the level-up's bonus, bets and look
//   DiagonalReelSquareMachinePatterns.cpp      the eleven win patterns, their search, filter, order and values
//   DiagonalReelSquareMachineSpin.cpp          the funds check, the charge, the strips' slide and refill
//   DiagonalReelSquareMachineStores.cpp        the out-of-coins popup, the coin, gem and black-diamond stores
//   DiagonalReelSquareMachineVisit.cpp         the music and leaving for the lobby
//   DiagonalReelSquareMachineWins.cpp          the wins, their show, the payment, the win screen, the next spin

#include <functional>
#include <string>
#include <vector>

#include "base/Types.h"
#include "machines/grid/DiagonalReelSymbol.h"
#include "machines/grid/DiagonalReelsPatternWin.h"
#include "machines/grid/GridMachine.h"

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

enum DIAGONAL_REEL_SQUARE_MACHINE_SYMBOL_NEIGHBOR_TYPE {
    NEIGHBOR_UP = 0,
    NEIGHBOR_RIGHT = 1,
    NEIGHBOR_DOWN = 2,
    NEIGHBOR_LEFT = 3,
};

enum {
    PATTERN_FULL_BLOCK = 0,
    PATTERN_DIAGONAL_BLOCK = 1,
    PATTERN_MIDDLE_ROW = 2,
    PATTERN_CHEVRON = 3,
    PATTERN_TWO_BY_TWO = 4,
    PATTERN_COLUMN = 5,
    PATTERN_SMALL_DIAGONAL_BLOCK = 6,
    PATTERN_BIG_TRIANGLE = 7,
    PATTERN_SQUARE = 8,
    PATTERN_CROSS = 9,
    PATTERN_WINGED_COLUMN = 10,
};

class SymbolRatesService;

class DiagonalReelSquareMachine : public GridMachine {
public:
    static constexpr int kNoMoneyLayerZOrder = 21;
    static constexpr int kReelCount = 6;
    static constexpr int kPatternCount = 11;
    static constexpr int kLineCount = 35;
    // The boosted symbol type while no type is boosted.
    static constexpr int kNoBoost = 7;
    static constexpr int kSeparatorTag = 434525;
    static constexpr int kOutOfCoinsTag = 434524;
    static constexpr int kAutoSpinStopMenuTag = 434528;
    static constexpr int kAutoSpinStopMenuZOrder = 4;
    // The action that starts the next free or auto spin.
    static constexpr int kNextSpinActionTag = 434560;
    static constexpr int kDarkeningOverlayZOrder = 2;
    static constexpr const char* kSimulateSpinStartEvent = "DIAGONAL_REEL_SQUARE_MACHINE_SIMULATE_SPIN_START";
    static constexpr const char* kOddsId = "ODDS_ID_DIAGONAL_REEL_SQUARE_MACHINE";

    // Weights of symbol types 0 to 5: normal, of the boosted type, and the boost's one-in-n (0: never).
    static const int m_nOdds[DiagonalReelSymbol::kTypeCount];
    static const int m_nIncreasedOdds[DiagonalReelSymbol::kTypeCount];
    static const int m_nOddsForMultiply[DiagonalReelSymbol::kTypeCount];

    static qx::Scene* scene();
    static DiagonalReelSquareMachine* create();
    // The machine is no singleton: always none.
    static DiagonalReelSquareMachine* Instance() { return nullptr; }
    bool init() override;
    ~DiagonalReelSquareMachine() override;

    // The odds service (odds type 0): made at start-up; every eighth spin with pictures it asks the server for
    // the odds again ("getgameconstants.php", 35 lines), which this machine's draw does not use.
    virtual void initSymbolRatesService();

    // ---- reels and symbols -----------------------------------------------------------------------------
    virtual void initReels(int count);
    virtual void addSpecialFeaturesOnStage();
    void update(float dt) override;
    const std::string& getCurrentOddsID() const { return m_sOddsId; }
    static qx::Vec2 getPositionForReel(int reel);
    static int getReelLength(int reel);
    static int getNumberOfResultSymbolsOnReel(int reel);
    static int getResultSymbolCountOnReel(int reel) { return getNumberOfResultSymbolsOnReel(reel); }
    static qx::Vec2 getZeroPositionOnReel(int) { return qx::Vec2(0.f, 0.f); }
    qx::Size getSymbolDimentions() const { return m_symbolSize; }
    static float getRotationOfSymbolOnReel(int reel, int row);
    qx::Vec2 getInitialPositionForSymbolOnReel(int reel, int row) const;
    DiagonalReelSymbol* getSymbolOnReel(int reel, int row) const;
    static int getReelIndexForSymbol(const DiagonalReelSymbol* symbol);
    static int getRowIndexForSymbol(const DiagonalReelSymbol* symbol);
    static int getUniqueSymbolNumber(const DiagonalReelSymbol* symbol);
    static bool isResultSymbol(const DiagonalReelSymbol* symbol);
    static bool isCornerSymbol(const DiagonalReelSymbol* symbol);
    static int getMaxSymbolsInColumn() { return 6; }
    static int getMaxSymbolsInRow() { return 10; }
    double getBet() const { return m_dBet; }
    double getTotalBet() const { return m_dTotalBet; }
    virtual void addSymbolSeperatorToSymbol(DiagonalReelSymbol* symbol);
    virtual void setSymbolSeperatorState(bool shown, DiagonalReelSymbol* symbol);
    virtual void setVirtualReelSeperatorOnReelState(bool shown, int reel);
    virtual void setScaleOfSymbolsOnReel(int reel, float scale, float duration);
    std::vector<DiagonalReelSymbol*> getResultSymbolsForReel(int reel) const;
    virtual void cleanReelFromAllSymbolsButResult(int reel);
    qx::Node* getReelNode(int reel) const;

    // ---- the spin --------------------------------------------------------------------------------------
    virtual void onSpin(qx::Ref* sender = nullptr);
    virtual void simulateSpin();
    virtual void onAutoSpin(qx::Ref* sender = nullptr);
    virtual void stopAutoSpin(qx::Ref* sender = nullptr);
    virtual int generateItemWithOdds();
    static std::vector<int> getOddsAsVector(const int* table);
    virtual void increaseOddsForSpecificSymbol();
    virtual void resetOddsForSpecificSymbol() { m_nBoostedSymbolType = kNoBoost; }
    int getBoostedSymbolType() const { return m_nBoostedSymbolType; }
    void setBoostedSymbolType(int type) { m_nBoostedSymbolType = type; }
    virtual void setResultSymbolsFromReels();
    virtual void startReelMovement();
    virtual void onReelMovementEnded();
    virtual void resetReelPosition(int reel);
    virtual void stopWinCoroutineIfRunning();
    virtual void playSpecialEffectIfAny();
    // The strip slide of a reel, in symbol steps: 9, 8, 7, 7, 8, 9.
    static int getSlideStepsForReel(int reel);
    bool isTouchEnabledForPlay() const { return m_bTouchEnabled; }
    bool isAutoSpinOn() const { return m_bAutoSpin; }
    int getFreeSpinsRemaining() const { return m_nFreeSpinsRemaining; }
    void setFreeSpinsRemaining(int count) { m_nFreeSpinsRemaining = count; }

    // ---- win patterns ------------------------------------------------------------------------------------
    DiagonalReelSymbol* getNeighborForSymbol(const DiagonalReelSymbol* symbol, int type) const;
    DiagonalReelSymbol* getSecondNeighborForSymbol(const DiagonalReelSymbol* symbol, int first, int second) const;
    std::vector<DiagonalReelSymbol*> getAllRelevantSymbolsForPattern(int pattern,
                                                                     const DiagonalReelSymbol* symbol) const;
    std::vector<DiagonalReelSymbol*> getSpeficifPatternStartsOnSymbol(const DiagonalReelSymbol* symbol,
                                                                      int pattern) const;
    std::vector<qx::RefPtr<DiagonalReelsPatternWin>> getAllPatternsStartingAtSymbol(
        const DiagonalReelSymbol* symbol) const;
    static bool isPatternContainedInPattern(const std::vector<DiagonalReelSymbol*>& a,
                                            const std::vector<DiagonalReelSymbol*>& b);
    static void sortPatterns(std::vector<qx::RefPtr<DiagonalReelsPatternWin>>& records);
    std::vector<qx::RefPtr<DiagonalReelsPatternWin>> gatherMatchingSymbolsInPatterns() const;
    // What the result symbols pay once the slide has left them on the board, found the same way as
    // gatherMatchingSymbolsInPatterns finds it then: known from the spin's start, before they land.
    double landingRoundWin() const;
    static double getSymbolWinValueOnPattern(int pattern, int type);
    double getBetInCoins() const;
    virtual void addToRoundWin(const DiagonalReelsPatternWin* record);
    static bool isSpecialWinPattern(int pattern) {
        return pattern == PATTERN_CROSS || pattern == PATTERN_WINGED_COLUMN;
    }
    std::vector<qx::RefPtr<DiagonalReelsPatternWin>> getAllMatchingPatterns(int pattern) const;
    double getRoundWin() const { return m_dRoundWin; }

    // ---- win marking, win show and end of spin -----------------------------------------------------------
    virtual void processMatchingSymbols();
    virtual void addMatchingSymbolsToWin(const std::vector<qx::RefPtr<DiagonalReelsPatternWin>>& records);
    bool isWonSpecialPatterns() const { return m_bBonusWon || m_bFreeSpinsWon; }
    virtual void startWinCoroutineOnMatchingSymbols(const std::vector<qx::RefPtr<DiagonalReelsPatternWin>>& records);
    virtual void markAllMatchingSymbols(const std::vector<qx::RefPtr<DiagonalReelsPatternWin>>& records, float t);
    virtual void markAllMatchingSymbolsInPattern(const std::vector<DiagonalReelSymbol*>& symbols, float t);
    virtual void markAllMatchingSymbolsInPatternsOneByOne(
        const std::vector<qx::RefPtr<DiagonalReelsPatternWin>>& records, float t);
    virtual void checkIfPreEndOfSpinEventShouldfire();
    virtual void onSpinEnded();
    void checkIfPostEndOfSpinEventShouldfire() override;
    virtual void onNextSpinActionAvailable();
    // The win screen chosen at the end of a spin: "vellora", "mega", "big" or "" (none), by the round win
    // over the bet in coins; showWinScreen opens it and its close goes on once.
    std::string winScreenForRatio(double ratio) const;
    virtual void showWinScreen(const std::string& which);
    const std::string& getShownWinScreen() const { return m_sShownWinScreen; }
    const std::vector<qx::RefPtr<DiagonalReelsPatternWin>>& getWinningPatterns() const { return m_vWinningPatterns; }
    qx::Sprite* getDarkeningOverlay() const { return m_pDarkeningOverlay; }
    bool isBonusWon() const { return m_bBonusWon; }
    bool isFreeSpinsWon() const { return m_bFreeSpinsWon; }
    int getBonusPatternCount() const { return m_nBonusPatternCount; }
    int getFreeSpinPatternCount() const { return m_nFreeSpinPatternCount; }

    // ---- bets ----------------------------------------------------------------------------------------------
    // The bet index runs from getMinBetIndexAllowed (2 for coins) to getMaxBetIndexAllowed (the level's limit
    // for coins); bet plus and bet minus store the bet, play the lines message (not in a tournament nor on a
    // VIP-lounge machine) and post "DIAGONAL_REEL_SQUARE_MACHINE_BET_MINUS" either way.
    static constexpr const char* kBetChangedEvent = "DIAGONAL_REEL_SQUARE_MACHINE_BET_MINUS";
    void updateBetLabel() override;
    void onBetPlus(qx::Ref* sender = nullptr);
    void onBetMinus(qx::Ref* sender = nullptr);
    int getLineCount() const { return m_nLineCount; }

    // ---- balances, labels and button states ---------------------------------------------------------------
    // The shown balance counts towards the wallet every frame (a thirtieth of the gap), the gem and
    // black-diamond counts by at least one a frame; the bet labels turn red while the wallet cannot pay.
    void updateBalanceDisplay();
    using GridMachine::dispBlackDiamondLabel;
    void dispBlackDiamondLabel() override;
    void resetRoundWinAmount();
    void addWinAmountToRoundwin(double amount) { m_dRoundWin += amount; }
    void scaleLabelBalance();
    void scaleLabelGems() override;
    void scaleLabelBlackDiamonds();
    void scaleLabelLevel();
    void scaleBetLabel();
    void scaleTotalBetLabel();
    void scaleLabelWin() override;
    double getJackpotFactor() const;

    // ---- stores -----------------------------------------------------------------------------------------------
    // A coin spin the balance cannot pay shows the out-of-coins popup (tag kOutOfCoinsTag): its close gives the
    // buttons back, its buy button opens the coin store. The stores (tag kStoreTag) sit over a shading layer;
    // the coin and gem stores switch between each other on the same shading.
    static constexpr int kOutOfCoinsZOrder = 9;
    static constexpr int kStoreTag = 434527;
    static constexpr int kStoreZOrder = 8;
    static constexpr int kStoreShadingZOrder = 7;
    virtual void onNoMoreCoins();
    void openCoinStore(bool gems);
    void removeStore(bool keepShading) override;
    void onFailedToOpenStore(qx::Ref* sender = nullptr);
    void dispBlackDiamondStore();
    void removeBlackDiamondStore();
    void onFailedToOpenBlackDiamondStore();
    void onOpenStore(qx::Ref* sender = nullptr) override;
    void onOpenGemStore(qx::Ref* sender = nullptr);
    void onOpenBlackDiamondStore(qx::Ref* sender = nullptr);

    // ---- win celebrations ----------------------------------------------------------------------------------
    // From 800 x the bet in coins the big win, from 1200 the mega win, from 1800 the Vellora win: reported, and
    // (visual mode on) its layer (tag kWinCelebrationTag) counts up the round win; a tap on it ends it, and its
    // close (onWinScreenClosed, once) goes on with the level-up when one is due, else the next spin.
    static constexpr int kWinCelebrationTag = 434529;
    static constexpr int kWinCelebrationZOrder = 6;
    static constexpr double kBigWinRatio = 800.0;
    static constexpr double kMegaWinRatio = 1200.0;
    static constexpr double kVelloraWinRatio = 1800.0;
    bool hasBigWin() const;
    bool hasMegaWin() const;
    bool hasVelloraWin() const;
    virtual void dispBigWinLayer();
    virtual void dispMegaWinLayer();
    virtual void dispVelloraWinLayer();
    // The jingle of the spin's wins: 1 up to 200 x the bet in coins, 2 up to 400, else 3.
    virtual void playWinSound();

    // ---- free spins and bonus games ------------------------------------------------------------------------
    // A cross (pattern 9) wins a bonus game, a winged column (pattern 10) free spins, 10 for each, up to three
    // (more win none). The winning patterns pulse one by one, a second each; then the chest selection
    // (BonusSelectLayer, tag kBonusGameTag: tap a chest, then stop), the bonus game (same tag) and the bonus
    // win popup (BonusWinLayer, tag kBonusWinLayerTag: OK), whose close adds the win to the round win; the
    // free spins show FreeSpinWonLayer (tag kFreeSpinWonLayerTag: a tap) and then the counter. The bonus
    // comes first when a spin wins both. Each close goes on once.
    static constexpr int kFreeSpinWonLayerTag = 434532;
    static constexpr int kFreeSpinZOrder = 5;
    static constexpr int kBonusGameTag = 434530;
    static constexpr int kBonusGameZOrder = 7;
    static constexpr int kBonusWinLayerTag = 434531;
    static constexpr int kBonusWinZOrder = 6;
    virtual void processBonusWon();
    virtual void processFreeSpinsWon();
    virtual int getActualScatterFreeNumberOfSpins();
    virtual void showScatterWinLayer();
    void showScatterRemainingSpinsLayer() override;
    void dispBonusWinLayer(int score) override;
    // Bet in coins x the score, x 5 for two crosses, x 10 for three, the bare score for any other count;
    // doubled while free spins remain.
    double getActualBonusWinFromBonusScore(int score) override;
    virtual void onBonusEventOver();
    void setRoundWin(double win) { m_dRoundWin = win; }
    void setBonusPatternCount(int count) { m_nBonusPatternCount = count; }
    void setFreeSpinPatternCount(int count) { m_nFreeSpinPatternCount = count; }

    // ---- level progress and level-up -----------------------------------------------------------------------
    // Every spin's total bet fills the level progress bar; a full bar levels up at the end of the spin: a bonus
    // of 50 x level + 300 coins, the top bet may rise, and the full popup (LevelComplete, tag
    // GridMachineRewards::kLevelUpPopupTag) or the small tooltip under the level label tells it (its expand
    // button, GridMachineRewards::kLevelUpExpandButtonTag, switches the player's choice).
    static constexpr int kLevelUpPopupZOrder = 9;
    static constexpr int kLevelUpTooltipZOrder = 16;
    void updateLevelLabel() override;
    int getLevelCompleteBonus() const;

    // ---- screen layout ------------------------------------------------------------------------------------
    // The buttons, all items of the machine menu (kMachineMenuTag on the machine), by their tags.
    static constexpr int kMachineMenuTag = 7251500;
    static constexpr int kSpinButtonTag = 7251501;
    static constexpr int kMenuButtonTag = 7251502;
    static constexpr int kBetPlusButtonTag = 7251503;
    static constexpr int kBetMinusButtonTag = 7251504;
    static constexpr int kInfoButtonTag = 7251506;
    static constexpr int kCoinStoreButtonTag = 7251507;
    static constexpr int kGemStoreButtonTag = 7251508;
    static constexpr int kBlackDiamondStoreButtonTag = 7251509;
    static constexpr int kDoubleOrNothingButtonTag = 7251510;
    static constexpr int kAutoSpinToggleTag = 7251511;
    static constexpr int kCoinHotAreaTag = 7251512;
    static constexpr int kGemHotAreaTag = 7251513;
    static constexpr int kBlackDiamondHotAreaTag = 7251514;
    // Bars, message strip, menu and hint; the board's frame over the reels, its backdrop under them.
    static constexpr int kScreenZOrder = 4;
    static constexpr int kBoardFrameZOrder = 3;
    static constexpr int kBoardZOrder = 0;
    static constexpr const char* kGemHintText = "HIGHER GEM BET = HIGHER COIN WINS!";
    // "ALL BETS ARE MULTIPLIED X35" for coin and black-diamond bets.
    std::string getLinesHintText() const;

    // The fixed screen, built once per visit before the board and the reels.
    virtual void initUI();
    // The theme's board: its frame over the reels and its backdrop under them.
    virtual void initBackground();
    // "0" in the lobby font.
    qx::LabelBMFont* createLinesMessageLabel();
    double getNeededScoreForNextLevel() const { return m_dNeededScoreForNextLevel; }
    // What the screen's buttons and its build call of the machine's other parts (bets, labels, stores,
    // What the screen's buttons and its build call of the rest of the machine (bets, labels, stores,
    // info, double or nothing).
    virtual void onInfo(qx::Ref* sender = nullptr);
    virtual void dispDoubleOrNothingLayer(qx::Ref* sender = nullptr);

    // ---- paytable (DiagonalReelSquareMachineInfo.cpp) ----
    // The info button locks the machine's play buttons (the black-diamond store and the hot areas stay on) and
    // shows the paytable over the machine; its close button (kPaytableCloseButtonTag) takes it away and gives
    // the buttons back. One paytable at a time. It shows the frame after its pictures are decoded on the workers.
    static constexpr int kPaytableZOrder = 9;
    static constexpr int kPaytableCloseButtonTag = 7251515;
    static std::vector<std::string> paytablePictures();
    void showPaytable();
    virtual void onPaytableClosed(qx::Ref* sender = nullptr);
    qx::Node* getPaytableLayer() const { return m_pPaytableLayer.get(); }

    // ---- entry, exit, music and hint message ------------------------------------------------------------
    // The theme's music, started paused when another plays, then resumed at once.
    virtual void playBackgroundMusic();
    // The menu button: the machine is left for the lobby, once; not while a spin runs (its win is unpaid).
    virtual void onMenu(qx::Ref* sender = nullptr);
    static constexpr float kLobbyFadeSeconds = 0.1f;

protected:
    DiagonalReelSquareMachine();

    // The level-up's own parts (GridMachine takes its steps).
    LevelUpStyle levelUpStyle() const override;
    double creditLevelUpBonus() override;
    void levelUpTooltipBet(bool& big, int& unlockBet) const override;
    std::string levelUpPopupBetText(int betIndex) const override;
    bool levelUpPopupAllowed() const override;
    void continueAfterLevelUp() override;

    // The touches of the layer and of the nine buttons.
    void switchTouch(bool enabled) override;
    // 2 for coins.
    int coinMinBetIndex() const override;
    // "NOT_ENOUGH_COINS" with the theme, the currency, the total bet and the three balances.
    virtual void reportNotEnoughCurrency();
    // The stored bet held inside the currency's bet table, and its index.
    virtual void holdBetInsideTable();
    // The reel's symbols on its strip, tags 0 to length - 1 (those present).
    std::vector<DiagonalReelSymbol*> stripSymbols(int reel) const;
    DiagonalReelSymbol* makeStripSymbol(int reel, int row);

    qx::Size m_symbolSize;
    bool m_bWinSoundOn = true;
    double m_dRoundWin = 0.0;
    // What the spin's landing board pays, owed from the bet's charge (0 out of a spin).
    double m_dRoundLandingWin = 0.0;
    // The win label still shows the last spin's win, for a second of the new spin: the round owes none of it.
    bool m_bLastWinOnLabel = false;
    // The round (GridMachine keeps its record): it owes its win, at least what its landing board pays, with a
    // bonus win shown and not yet added.
    double shownRoundWin() const override;
    void openRound() override;
    double roundWinOwed() const override;
    double roundWinAsItStands() const override;
    bool roundPaysBlackDiamonds() const override;
    void beforeRoundPaid() override;
    BonusTags bonusTags() const override;
    void settleBonusWin() override;
    int winCelebrationTag() const override;
    void onWinScreenClosing() override;
    int m_nFreeSpinsRemaining = 0;
    bool m_bFreeSpinsWon = false;
    int m_nFreeSpinPatternCount = 0;
    bool m_bBonusWon = false;
    int m_nBonusPatternCount = 0;
    bool m_bSpecialPatternWon = false;
    int m_nBoostedSymbolType = kNoBoost;
    static constexpr unsigned kNoSound = static_cast<unsigned>(-1);
    unsigned m_nReelSoundId = kNoSound;
    std::string m_sOddsId;
    std::string m_sShownWinScreen;
    std::vector<qx::Node*> m_vReels;
    std::vector<std::vector<DiagonalReelSymbol*>> m_vResultSymbols;
    std::vector<qx::RefPtr<DiagonalReelsPatternWin>> m_vWinningPatterns;
    qx::RefPtr<qx::Action> m_pWinShowAction;
    // Bumped when the win show stops: a one-by-one mark of an earlier show finds it changed and does nothing.
    unsigned m_nWinShowGeneration = 0;
    qx::Sprite* m_pDarkeningOverlay = nullptr;
    qx::Sprite* m_pRightCog = nullptr;
    qx::Sprite* m_pLeftCog = nullptr;
    // Win celebrations.
    // Tags and adds the celebration and posts its notification; without a layer the spin goes on.
    void openWinCelebration(qx::Node* layer, int tier, const char* which);
    // Free spins and bonus games.
    // The spin's winning patterns of one kind pulse one by one, then (n seconds later) the popup opens.
    void markPatternsThenShow(int pattern, const std::function<void()>& show);
    // After a free spin: the counter shows what remains, or goes with the last.
    void refreshFreeSpinCounter();

    // Screen layout.
    double m_dNeededScoreForNextLevel = 0.0;

    // Bets.
    // The bet index has moved: labels, the stored bet, the lines message and the notification.
    void finishBetStep();
    // Stores.
    void closeBlackDiamondStore();
    // Paytable: on the machine while it is shown.
    qx::RefPtr<qx::Node> m_pPaytableLayer;
};
