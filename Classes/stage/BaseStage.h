#pragma once
// The machine screen: a layer inside its own scene, base of every five-reel machine class. Engine callbacks
// (scheduled steps, notification observers, delayed calls) always reach the virtual operation, so a machine
// class's override is the one that runs.
//
// Life: scene() or the stage factory builds it; init() loads the machine definition (a machine whose
// definition does not load refuses to open: init answers false, logged), the odds and experience services
// and the bet. While it is on screen the stage holds a reference on itself (taken in onEnter, given back
// as the last step of onExit), so a stage that is never shown is still freed. Exactly one stage is open at
// a time. Instance(): the stage that was built last, while it is alive; a freed stage stops being the
// instance, so nothing reaches a dead machine through it.
//
// The collect-bonus countdown is not ticked here: the catalogue (GameConstants) ticks it once a second for
// the life of the process, whichever screens are open.
//
// A spin: onSpinPressed -> onSpin -> processSpin (bet taken in the machine's currency, reels filled and
// started) -> onItemsAni1..5 (one scheduled step per reel; the reels stop left to right) -> processStopSpin
// (evaluation, unless a side feature holds the stop) -> the end of the spin.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "nodes/Layer.h"
#include "stage/OddsType.h"

namespace qx {
class Array;
class Dictionary;
class Node;
class Ref;
class Scene;
}  // namespace qx

class ExperienceFactorService;
class LastSpinResultData;
class SymbolInfo;
class SymbolRatesService;
class SymbolSprite;

// How the running spin was paid for: 0 normal spin, 1 free spin, 2 re-spin.
extern int g_eSpinType;
// The currency of the machine's bet: 0 coins, 1 gems, 2 black diamonds.
extern int g_eBetCurrencyType;
// Cleared when a stage starts.
extern bool g_isInTournament;
// Set when a machine is opened from the adventure map, cleared when the lobby starts.
extern bool g_isInChallenge;
// Spins started since the app started, across machines; not saved.
extern int g_nSpinCount;
// The payline count of the open machine's definition.
extern int g_nMaxLineNum;

// The bet tables, by bet index: the coin line bet, the whole gem bet, the black-diamond line bet; and the
// player level at which each coin bet index opens.
constexpr int kCoinBetCount = 20;
constexpr int kGemBetCount = 14;
constexpr int kBlackDiamondBetCount = 11;
extern const float nBetArray[kCoinBetCount];
extern const float nGemBetArray[kGemBetCount];
extern const float nBlackDiamondBetArray[kBlackDiamondBetCount];
extern const int nLevelRaiseBetArray[kCoinBetCount];
// The downward move of each of the twelve stop steps of a reel, in design points: 100 in all, an overshoot
// of 125 and 25 back.
constexpr int kReelStopSteps = 12;
extern const int nStopArray[kReelStopSteps];

constexpr int kReelCount = 5;
constexpr int kMaxReelLength = 200;

class BaseStage : public qx::Layer {
public:
    // A new scene holding a new plain stage; nullptr (logged) when the stage cannot open, so the caller stays
    // where it is.
    static qx::Scene* scene();
    static BaseStage* create();
    static BaseStage* Instance();
    static BaseStage* getpinstance() { return Instance(); }

    // ---- lifecycle ------------------------------------------------------------------------------------
    bool init() override;
    ~BaseStage() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // Pushes every reel symbol's place and visibility onto its picture, once a frame.
    void draw() override;
    void onExit() override;
    virtual void registerNotifications();
    virtual void unregisterNotifications();
    virtual void initSymbolRatesService();
    virtual void initExperienceFactorService();
    // Posts "BASESTAGE_POLL_SERVER_ODDS_EVENT" and asks the server for the machine's odds; a failed request
    // puts the compiled-in odds in force.
    virtual void loadSymbolRatesFromServer();
    virtual void loadExperienceFactorFromServer();
    // The odds reply, posted by the request hub under the theme tag.
    virtual void responseLoadSymbolRates(qx::Ref* reply);
    virtual std::string getCurrentOddsID();
    // "IsLineLocked" of the machine definition is "true" or "YES".
    virtual bool isLineLockedByDefinition();
    SymbolRatesService* getSymbolRatesService() const { return m_pSymbolRatesService; }
    ExperienceFactorService* getExperienceFactorService() const { return m_pExperienceFactorService; }
    LastSpinResultData* getLastSpinResultData() const { return m_pLastSpinResultData; }

    const std::string& getThemeTag() const { return m_sThemeTag; }
    float getBigWinFactor() const { return m_fBigWinFactor; }
    bool areLinesLocked() const { return m_bLinesLocked; }
    virtual void setExitToOption(const std::string& exitTo) { m_sExitTo = exitTo; }
    virtual void setDisableMoveToNewMachineOnLevelUp(bool disable) { m_bDisableMoveToNewMachineOnLevelUp = disable; }
    virtual bool getIsFirstTimeExperienceDisplayed() { return m_bIsFirstTimeExperienceDisplayed; }
    virtual void onFirstExperienceSpinPressed(qx::Ref* sender = nullptr);
    void setScatterBackgroundSoundDefaultState();
    virtual void displayJackpotBar();
    virtual void removeJackpotBar();
    bool isJackpotBarShown() const { return m_bJackpotBarShown; }
    // Hooks of the base class for machine classes and the later screen code; the base does nothing.
    virtual void lockLines() {}
    virtual void updateAdventureModeProgressBar() {}
    virtual void playLobbyTransitionEffect() {}
    virtual void loadLayers() {}
    virtual void preloadAllEffects() {}
    virtual void unloadAllEffects() {}
    virtual void addEditableInfoScreen() {}
    virtual void preloadSymbolAnimationsOnTheme(const std::string&) {}
    virtual void manageSpecialEvents() {}
    virtual void logUserActivity() {}
    virtual void pollServerForFlyingGemMachines() {}
    virtual void dispDailyLeprechaunPopup() {}
    virtual void dispBurningWinBar() {}
    virtual void dispDailyHotMachinePopup() {}
    virtual void dispRotatingJackpotPopupWithPaytable(bool) {}
    virtual void setShouldOverrideBalanceDisplay(bool) {}
    virtual void updateLevelLabel(qx::Ref* = nullptr) {}
    virtual void removeSymbolLayer(qx::Ref* = nullptr) {}
    virtual void onBetChanged(qx::Ref* = nullptr) {}
    virtual void dispLabelInfo() {}
    virtual void dispLineInfos() {}
    virtual void dispWinLabel(double) {}
    virtual void updateLevelProgress() {}
    virtual void hideJackpotBarAfterSpinOrTimout() {}
    virtual void stopWinLabelPulse() {}
    virtual void nonVisibleLineSys() {}
    virtual void dispLineSysInfo(int) {}
    virtual void processJackpotEligiblity() {}
    virtual void moveSymbolsOnTopIfNeeded() {}
    virtual void processFlyingDiamond() {}
    virtual void processFlyingSack() {}
    virtual void processScatterSpinSound() {}
    virtual void processScatterAni(int) {}
    virtual void removeScatterAni(int) {}
    virtual void removeRemainFreeSpinLayer() {}
    virtual void setBtnEnabled(bool) {}
    virtual void processAutoSpin() {}
    virtual bool isDuringAutoSpin() { return false; }
    virtual void dispNoMoneyLayer() {}
    virtual void onBuyGems(qx::Ref* = nullptr) {}
    virtual void onBuyBlackDiamonds(qx::Ref* = nullptr) {}
    virtual void showBetWithGemPrompt() {}
    virtual void showBetWithBlackDiamondsPrompt() {}
    virtual void showAboutToBetWithGemsPopup() {}
    virtual void showAboutToBetWithBlackDiamondsPopup() {}
    virtual void onMatchDisp(float) {}
    virtual void onJackPot(float dt);

    // ---- bets and lines (BaseStageBets.cpp) -----------------------------------------------------------
    virtual float getBetForIndex(int index);
    virtual float getGemBetForIndex(int index);
    // A copy of the table of the machine's currency; empty for an unknown currency.
    virtual std::vector<float> getBetArray();
    virtual void calcBet();
    virtual void calculateTotalBet();
    // The cost of a spin in whole units of the machine's currency; -1 for an unknown currency.
    virtual double getTotalBetByCurrency();
    virtual double getBalanceByCurrency();
    virtual double getLineBetInCurrentCurrency();
    virtual void setBet(float value);
    virtual void setBetIndex(int index);
    virtual void setBetIndexWithouNotification(int index);
    virtual int getMinBetIndex() { return m_nMinBetIndex; }
    virtual int getMaxBetIndex() { return m_nMaxBetIndex; }
    virtual int getBetIndex() { return m_nBetIndex; }
    virtual double getBet() { return m_dBet; }
    virtual double getTotalBet() { return m_dTotalBet; }
    virtual int getNumberOfBetLines() { return m_nNumberOfBetLines; }
    virtual void setNumberOfBetLines(int lines) { m_nNumberOfBetLines = lines; }
    virtual double getAdditionalTotalBet() { return m_dAdditionalTotalBet; }
    virtual void setAdditionalTotalBet(double bet) { m_dAdditionalTotalBet = bet; }
    virtual void calcMinBetIdx();
    virtual void calcMaxBetIdx();
    virtual void calcLevelPointTh();
    float getLevelPointTh() const { return m_fLevelPointTh; }
    virtual void setAllBetsOpenWithMinBetIndex(int minIndex);
    virtual void setCurrentBetCurrencyType(int currency);
    virtual int getCurrentBetCurrencyType() { return m_eBetCurrencyType; }
    virtual void onBetPlus(qx::Ref* sender = nullptr);
    virtual void onBetMinus(qx::Ref* sender = nullptr);
    virtual void onMaxBet();
    virtual void onBet(qx::Ref* sender = nullptr);
    virtual void onLinePlus(qx::Ref* sender = nullptr);
    virtual void onLineMinus(qx::Ref* sender = nullptr);
    virtual void onLine(qx::Ref* sender = nullptr);
    virtual void onMaxLine(qx::Ref* sender = nullptr);
    virtual void updateButtonsBetState();
    virtual void updateBetPlusButtonState();
    virtual void updateBetMinusButtonState();
    virtual bool isBetPlusLockShouldAppear();
    virtual void animateLinesMessage() {}
    // Which twin of the bet buttons shows (the screen's buttons follow when they exist).
    bool isBetPlusLockedTwinShown() const { return m_bBetPlusLockedShown; }
    bool isBetMinusDisabledTwinShown() const { return m_bBetMinusDisabledShown; }
    // The machine screen hands over its bet buttons and their twins (any may be null).
    void setBetButtons(qx::Node* plus, qx::Node* plusLocked, qx::Node* minus, qx::Node* minusDisabled);

    // ---- spin cycle (BaseStageSpin.cpp) ---------------------------------------------------------------
    virtual void onSpinPressed(qx::Ref* sender = nullptr);
    virtual void onSpin(qx::Ref* sender = nullptr);
    virtual void processSpin();
    virtual bool isValidSpin();
    virtual void processNonSpin();
    virtual bool isContinueProcess();
    virtual void setCurrentSpinType(int type);
    virtual int getCurrentSpinType() { return g_eSpinType; }
    virtual void onItemsAni1(float dt);
    virtual void onItemsAni2(float dt);
    virtual void onItemsAni3(float dt);
    virtual void onItemsAni4(float dt);
    virtual void onItemsAni5(float dt);
    virtual void resetStopPosition1();
    virtual void resetStopPosition2();
    virtual void resetStopPosition3();
    virtual void resetStopPosition4();
    virtual void resetStopPosition5();
    virtual void resetPosition1();
    virtual void resetPosition2();
    virtual void resetPosition3();
    virtual void resetPosition4();
    virtual void resetPosition5();
    virtual void removeBeforeSprites1();
    virtual void removeBeforeSprites2();
    virtual void removeBeforeSprites3();
    virtual void removeBeforeSprites4();
    virtual void removeBeforeSprites5();
    virtual void processScatter(int startReel);
    virtual void playWheelStopSound();
    virtual void playScatterStopEffect(const std::string& path);
    virtual void playScatterReelBuildupSoundForNumberOfScatterItems(int count);
    virtual void processStopSpin();
    virtual void delayStopSpin();
    virtual int delayStopSpinCount() { return m_nDelayStopSpinCount; }
    virtual void continueStopSpin();
    virtual bool shouldLeaveButtonStateDisabledOnSpinStopped();
    virtual void onProcessStopSpinEnd() {}
    virtual void immediateStopReels();
    virtual void manualStopSpin();
    virtual void processFreeSpin();
    virtual bool shouldCancelFreeSpinProcessing();
    virtual void validateBetIndex();
    virtual void playBackgroundMusic();
    virtual void stopBackgroundMusic();
    virtual bool isScatterSoundPlaying();
    virtual void reportLastSpin();
    // Tells the server the outcome of the given spin record.
    virtual void reportLastSpin(LastSpinResultData* data);
    virtual bool isFlyingSackDisplayed() { return m_bFlyingSackDisplayed; }
    virtual bool isFlyingDiamondDisplayed() { return m_bFlyingDiamondDisplayed; }
    virtual int getFreeSpinNum() { return m_nFreeSpinsLeft; }
    virtual void setSymbolsCountOnColumn(int reel, int count);
    virtual float getTimeInterval() { return 1.f / 48.f; }
    virtual float getSpinTimeInterval();
    virtual float getFreeSpinTimeInterval() { return 1.f / 52.f; }
    virtual float getReelStopStep();
    virtual float getNoWinShortDelay() { return 0.25f; }
    virtual float getNoWinLongDelay() { return 0.5f; }
    virtual float getNormalSpinReelSpeedForMachine(const std::string& theme, int speed);
    virtual float getNormalSpinReelAccelerationForMachine(const std::string& theme, int speed);
    virtual int getNormalSpinReelSymbolNumberAdditionForMachine(const std::string& theme, int speed);
    virtual int getResetReelStopPositionMultiplier();
    virtual int getSpinSpeedState() { return m_nSpinSpeed; }
    void setSpinSpeedState(int speed) { m_nSpinSpeed = speed; }
    virtual int getSDSymbolSize() { return 75; }
    virtual int getHDSymbolSize() { return 150; }
    // Column x of a reel and row y of a reel position, in the stage's coordinates.
    virtual float getReelColumnX(int reel);
    virtual float getReelRowY(int position);
    // A new symbol of table entry tableIndex at that reel position: centred, placed on its column and row,
    // hidden until it enters the window, its image on the stage at z-order 2. Null (logged) for an entry
    // that cannot be drawn.
    virtual SymbolSprite* placeReelSymbol(int reel, int position, int tableIndex);
    // Positions 0 to 3 of every reel before the first spin: a drawn result and its spare.
    virtual void initItemsLoad();
    virtual void addToSumTotalBetForLevelProgress(double amount);
    bool isReelScheduled(int reel) const;
    int getSessionSpins() const { return m_nSessionSpins; }
    bool isFreeSpinMode() const { return m_bFreeSpinMode; }
    bool getSpinFlag() const { return m_bSpinFlag; }

    // Wallet operations of the stage: add to the global and persist at once.
    virtual void addToBalanceAndSave(double amount);
    virtual void addToGemsAndSave(int64_t amount);
    virtual void addToBlackDiamondsAndSave(int64_t amount);

    // ---- kept from the stage's least form (stage factory, admin free spins) ---------------------------
    virtual void setBtnStates(bool enabled);
    bool areButtonsEnabled() const { return _buttonsEnabled; }
    // Gives the machine `count` free spins as if a spin had won them.
    virtual void simulateFreeSpinsWin(int count);
    int getFreeSpinsLeft() const { return m_nFreeSpinsLeft; }
    // The banner of the free spins the server granted.
    virtual void showAdminFreeSpins();
    bool isShowingAdminFreeSpins() const { return _showingAdminFreeSpins; }
    // Free spins started so far.
    int getFreeSpinsStarted() const { return _freeSpinsStarted; }
    // Starts the next free or automatic spin when nothing holds it back; a schedule selector, so it takes
    // the frame time.
    virtual void continueFreeSpinIfNeeded(float dt = 0.f);

protected:
    BaseStage();

    // Reel step and placements shared by the five reels (reel 0 to 4).
    void stepReel(int reel, float dt);
    void resetStopPositionOfReel(int reel);
    void resetPositionOfReel(int reel);
    void removeBeforeSpritesOfReel(int reel);
    void playStopSoundOfReel(int reel);
    void startReel(int reel, int speed);
    void finishReel(int reel, bool withStage);
    static qx::SEL_SCHEDULE reelStepSelector(int reel);

    // Bet helpers (BaseStageBets.cpp).
    void showBetPlusTwin(bool locked);
    void showBetMinusTwin(bool disabled);
    void playButtonSound(bool increase);
    void changeLinesTo(int lines, bool withLog);
    int getMaxLinesForBets() { return m_nMaxLines; }
    // The stored minimum bet index of the machine (machines that demand a higher bet).
    virtual int machineMinBetIndexFromSettings();
    // "MinBetIndex" of the machine definition; false when the definition has none.
    virtual bool getMinBetIndexFromDefinition(int& index);
    // The server's minimum bet index for the machine's currency.
    virtual int minBetIndexFromServer();
    // The active challenge's minimum bet index (0 without one).
    virtual int challengeMinBetIndex();

    // ---- lifecycle members ----
    std::string m_sThemeTag;
    float m_fLabelScale = 1.f;
    int m_nSymbolsPerLine = 5;
    bool m_bDrawLineWithBoxes = true;
    int m_nLastAnimatedWin = -1;
    std::string m_sCurrentlyReportedWinSource = "BASESTAGE_WIN_SOURCE";
    std::string m_sJackpotType = "normal_jackpot";
    bool m_bJackpotParticleEffectEnabled = true;
    bool m_bShouldCheckForNewBetUnlock = true;
    bool m_bJackpotHeaderShown = true;
    bool m_bJackpotBarShown = true;
    float m_fExternalWinMultiplier = 1.f;
    int m_nExternalFreeSpinsAddition = 0;
    bool m_bIsVipLoungeTheme = false;
    float m_fBigWinFactor = 1.f;
    bool m_bIsFirstTimeExperienceDisplayed = false;
    bool m_bDisableMoveToNewMachineOnLevelUp = false;
    std::string m_sExitTo;
    int m_nScatterMusicState = 0;
    bool m_bSelfRetained = false;
    bool m_bNotificationsRegistered = false;
    SymbolRatesService* m_pSymbolRatesService = nullptr;
    ExperienceFactorService* m_pExperienceFactorService = nullptr;
    LastSpinResultData* m_pLastSpinResultData = nullptr;

    // ---- bet members ----
    int m_eBetCurrencyType = 0;
    int m_nBetIndex = 0;
    int m_nMinBetIndex = 0;
    int m_nMaxBetIndex = 0;
    int m_nPrevMaxBetIndex = 0;
    double m_dBet = 0.0;
    double m_dTotalBet = 0.0;
    double m_dAdditionalTotalBet = 0.0;
    int m_nNumberOfBetLines = 1;
    float m_fLevelPointTh = 200.f;
    bool m_bLinesLocked = false;
    bool m_bLinesMessageShowing = false;
    bool m_bBetPlusLockedShown = false;
    bool m_bBetMinusDisabledShown = false;
    qx::Node* m_pBetPlusButton = nullptr;
    qx::Node* m_pBetPlusButtonLocked = nullptr;
    qx::Node* m_pBetMinusButton = nullptr;
    qx::Node* m_pBetMinusButtonInactive = nullptr;

    // ---- spin members ----
    SymbolSprite* m_pReelSymbols[kReelCount][kMaxReelLength] = {};
    int m_nReelLength[kReelCount] = {};
    float m_fReelSpeed[kReelCount] = {};
    float m_fReelMaxSpeed[kReelCount] = {};
    float m_fReelAcceleration[kReelCount] = {};
    bool m_bReelSpinning[kReelCount] = {};
    int m_nReelStopStep[kReelCount] = {};
    int m_nStopArray[kReelStopSteps] = {};
    bool m_bReelHasScatter[kReelCount] = {};
    bool m_bReelHasMysteryBox[kReelCount] = {};
    bool m_bReelHasBonus[kReelCount] = {};
    bool m_bReelHasJackpot[kReelCount] = {};
    bool m_bReelScheduled[kReelCount] = {};
    int m_nScatterReelCount = 0;
    int m_nScatterReelsStopped = 0;
    bool m_bScatterAnticipation = false;
    bool m_bFirstScatterSoundPlayed = false;
    bool m_bFreeSpinMode = false;
    bool m_bFreeSpinReelsStarted = false;
    int m_nFreeSpinsLeft = 0;
    bool m_bRemainFreeSpinLayerShown = false;
    int m_nDelayStopSpinCount = 0;
    double m_dBalanceAtSpinStart = 0.0;
    int64_t m_nGemsAtSpinStart = 0;
    int64_t m_nBlackDiamondsAtSpinStart = 0;
    int m_nSessionSpins = 0;
    int m_nSpinSpeed = 0;
    double m_dLastWin = 0.0;
    double m_dSpinWin = 0.0;
    double m_dLineWin = 0.0;
    bool m_bFlyingSackDue = false;
    bool m_bFlyingDiamondDue = false;
    bool m_bJackpotCounting = false;
    int m_nJackpotSymbolCount = 0;
    float m_fJackpotResetValue = 10000000.f;
    bool m_bHotMachineConsidered = false;
    std::vector<std::string> m_vFreeSpinSources;

    // ---- spin state flags (the end of the spin reads and clears them) ----
    bool m_bSpinFlag = false;
    bool m_fBigWin = false;
    bool m_bScatterIsDisplayed = false;
    bool m_bJackpotIsDisplayed = false;
    bool m_bJackpotWinPending = false;
    bool m_bBonusIsDisplayed = false;
    bool m_bBonusPending = false;
    bool m_bMysteryBoxIsDisplayed = false;
    bool m_bMysteryWinPending = false;
    bool m_bFlyingSackDisplayed = false;
    bool m_bFlyingDiamondDisplayed = false;
    bool m_bSpinEndNotified = true;
    int m_nWaitCount = 0;
    bool m_bWillDispFreeSpinsWon = false;
    bool m_bFreeSpinWonDisplayed = false;
    bool m_bLevelCompleteDisplayed = false;
    bool m_bWinningSpin = false;
    bool m_bBigWinPending = false;
    bool m_bBigWinBalanceHold = false;
    bool m_bLevelUpPending = false;
    bool m_bLevelUpShownMinimized = false;
    bool m_bNoMoneyLayerShown = false;
    bool m_bGenieDisplayed = false;
    bool m_bLeprechaunDisplayed = false;
    bool m_bRotatingSantaDisplayed = false;
    bool m_bHotMachineDisplayed = false;
    bool m_bBehindReelsDisplayed = false;

private:
    static BaseStage* s_instance;

    bool _buttonsEnabled = true;
    int _freeSpinsStarted = 0;
    bool _showingAdminFreeSpins = false;

    // ==== machine definition and symbol table ====
public:
    // Reads the machine definition (Tools::getMachineInfoPlistByStage) into the payline, indicator and symbol
    // tables. False, with a log line naming the file and the key, when the file is missing or malformed (a
    // required key absent, a number that is not one, no paylines or more than 100, a cell that is not on its
    // reel): the tables are then left empty (m_nMaxLines 0) and the machine must not open.
    virtual bool loadLineSystemInfo();
    // Prepares the play state after the definition: the open stage, lines, bet, totals and display flags.
    virtual void initInfo();
    // The 16 run-length counts of the symbol table as strings, by symbol type.
    virtual qx::Array* getSymbolsMatchesArray();
    // "3" on the rotating mini-jackpot machine (when the rotating jackpot is on for it) and on the
    // rainbow-jackpot machines, else "2".
    virtual std::string getMatchingJackpotAsString();
    // "NOT_A_SYMBOL" for 10 and for any index outside 0-15.
    virtual std::string getSymbolName(int index);
    // The symbol types 0 to 15 in order.
    std::vector<int> getSymbolTypes();
    // Plays `lines` paylines (1 to m_nMaxLines, only while the stage is idle).
    virtual void callLineSystem(int lines);
    // Every stored pay value again from the current odds service.
    void reloadPayTableValuesAtSymbolInfoArray();
    // A new odds service of the given type in place of the old one, then the odds asked of the server.
    void setNewSymbolRatesOdds(OddsType type);
    qx::Array* getSymbolInfoArray() const { return m_pSymbolInfoArray; }
    // The symbol record of a type; nullptr outside the table.
    SymbolInfo* getSymbolInfoAt(int type) const;
    qx::Array* getLineSystemInfoArray() const { return m_pLineSystemInfoArray; }
    qx::Array* getWinInfoArray() const { return m_pWinInfoArray; }
    qx::Dictionary* getMachineInfo() const { return m_pMachineInfo; }
    int getMaxLines() const { return m_nMaxLines; }

protected:
    // Releases the tables of the definition (the destructor and a second load call it).
    void releaseMachineInfo();

    // The whole definition, kept for later reads ("IsLineLocked", "MinBetIndex").
    qx::Dictionary* m_pMachineInfo = nullptr;
    int m_nMaxLines = 0;
    int m_nSideLeftLineCount = 0;
    int m_nSideRightLineCount = 0;
    // LineInfo records of the indicators, in item order.
    qx::Array* m_pLeftLineInfos = nullptr;
    qx::Array* m_pRightLineInfos = nullptr;
    // qx::Integer payline numbers of the indicator slots.
    qx::Array* m_pLeftLineIdxs = nullptr;
    qx::Array* m_pRightLineIdxs = nullptr;
    // LineSystemInfo records; index 0 is payline 1.
    qx::Array* m_pLineSystemInfoArray = nullptr;
    // The 16 SymbolInfo records, index = symbol type.
    qx::Array* m_pSymbolInfoArray = nullptr;
    // WinInfo records of the last evaluation.
    qx::Array* m_pWinInfoArray = nullptr;
    qx::Array* m_pSurpriseSymbols = nullptr;
    // The total bet the label shows, the jackpot counter's factor and the genie's sound pitch, set up by
    // initInfo.
    double m_dDisplayedTotalBet = 0.0;
    double m_dJackpotFactor = 1.0;
    float m_fGeniePitch = 1.f;
    // ==== end of machine definition and symbol table ====

    // ==== layout positions and symbol sprites ====
public:
    // The reel grid comes from the machine's layout file, which init copies into the key-value store with
    // PositionSetting::defineUserDefaults() before anything is placed. getReelColumnX / getReelRowY (declared
    // with the spin above) are defined with these in BaseStageLayout.cpp.
    // The centre of a symbol on reel `reel` (0 to 4) at strip position `position` (0 the bottom row).
    qx::Vec2 getReelSymbolPosition(int reel, int position);
    // The layout's point for the cell of reel `reel` at row `index` (0 bottom), plus the left margin.
    virtual qx::Vec2 getSymbolGlobalPositionFromSymbolIndexOnReel(int reel, int index);
    // ==== end of layout positions and symbol sprites ====

    // ==== reel symbols, evaluation and end of spin ====
public:
    // ---- reel symbols and the result grid (BaseStageReels.cpp) ----
    // A table entry drawn with the weights of the odds service, network or classic odds by machine.
    virtual int generateRandomIdx();
    // Fills positions 4 to length - 1 of a reel for the spin: run-up and spare drawn, the three result rows
    // forced by the server result queue or drawn with at most one random special of each kind per reel.
    // Reel 0 starts the fill (clears the reels' special flags and reads the weights once for the spin).
    virtual void fillReel(int reel);
    // The first table entry of a type; 0 when there is none.
    virtual int returnIdxBySymbolIdx(int type);
    virtual bool isSymbolExistsInResults(int type, const std::vector<int>& types);
    // Table entry `type`; nullptr outside the table.
    virtual SymbolInfo* getSymbolInfoForSymbolType(int type);
    // The reel's row of positions; nullptr for a reel outside 0 to 4.
    virtual SymbolSprite** getSymbolsForReel(int reel);
    virtual int getReelLength(int reel);
    // The symbol of cell row * 5 + reel (row 0 the top row) between spins; nullptr when there is none.
    virtual SymbolSprite* getCurrentResultSymbolAtRow(int row, int reel);
    virtual SymbolSprite* getSymbolAtRow(int row, int reel);
    // The 15 result cells in cell order: their types (10 where no symbol is) and their symbols.
    virtual std::vector<int> getResultSymbols();
    virtual std::vector<SymbolSprite*> getResultSymbolSprites();
    // The 15 result cells as table entries, the grid the evaluation reads (-1 where no symbol is).
    virtual void getResultGrid(int* grid);
    virtual int getTopVisibleSymbol(SymbolSprite** symbols, int length);
    virtual bool isReelSpinning(SymbolSprite** symbols, int length);
    // Turns a symbol into table entry `index` in place, with the new picture where the old one was.
    virtual void changeSymbol(SymbolSprite* symbol, int index);
    // Moves a reel's result (its last four positions) down by k positions and drops the positions above.
    virtual void offSetResultSymbols(SymbolSprite** symbols, int length, int k);
    virtual bool isNormalSymbol(int type);
    virtual bool symbolBehavesLikeJackpot(SymbolInfo* symbol);
    virtual bool isJackpotSymbol(SymbolInfo* symbol);

    // ---- evaluation, win scoring and payment (BaseStageEvaluation.cpp) ----
    virtual void processMatchingSymbols();
    virtual void scatterCalculation(int count, SymbolInfo* symbol, const std::vector<int>& cells);
    virtual void jackpotCalculation(int count, SymbolInfo* symbol, const std::vector<int>& cells);
    // A special win (scatter, bonus, jackpot, mystery box) of that type is already in the win list.
    virtual bool isValidSymbol(int type);
    virtual void makeSymbolLog(int type);
    virtual bool isWinningSpin();
    virtual bool willDispFreeSpinsWon() { return m_bWillDispFreeSpinsWon; }
    // Autoreleased arrays of the line wins and of the special wins of the win list.
    virtual qx::Array* getWinningLinesOnly();
    virtual qx::Array* getSpecialWinningInfoOnly();
    virtual class LineSystemInfo* getLineInfoFromWinInfo(class WinInfo* winInfo);
    virtual void repeatWinRemove();
    virtual void calcWinScore();
    virtual double getScoreFromWinInfo(SymbolInfo* symbol, int index);
    virtual float getLineWinFactor() { return 1.f; }
    virtual double getAdditionalWinsFromExternalSources() { return 0.0; }
    virtual float freeSpinWinMultiplier();
    virtual bool isScattersReceivedAreEnoughToTriggerFreeSpins(int count) { return count > 2; }
    virtual int mysteryAmplificationFactor(int index);
    virtual float getExternalWinMultiplier() { return m_fExternalWinMultiplier; }
    virtual void setExternalWinMultiplier(float multiplier) { m_fExternalWinMultiplier = multiplier; }
    virtual double getLineWin() { return m_dLineWin; }
    virtual double getLastWin() { return m_dLastWin; }
    double getSpinWin() const { return m_dSpinWin; }
    double getMysteryPrize() const { return m_fMysteryPrize; }
    int getScatterCount() const { return m_nScatterCount; }
    int getBonusCount() const { return m_nBonusCount; }
    int getJackpotSymbolCount() const { return m_nJackpotSymbolCount; }
    virtual void onNoWin() {}
    virtual void handleJackpotWinInfo(SymbolInfo* symbol, int index);
    virtual void calculateJackpotPrize(SymbolInfo* symbol, int index);
    virtual bool isEligibleToWinJackpot();
    virtual void setDidWinJackpot(bool won, double amount);
    // The jackpot label of the machine screen (its least form shows nothing).
    virtual void dispJackpotLabel() {}
    // The jackpot counter's factor of the total bet (0.5 at the smallest bet up to 50000).
    virtual double getJackpotFactor();
    virtual void processBigWin();
    // The spin's win meter: m_dLastWin grows and the win label shows it.
    virtual void addToCurrentWin(double amount);
    // The tier of a big win by its ratio to the line bet: Vellora from 800 x m_fBigWinFactor, mega from 400 x,
    // big below; posts "BASESTAGE_VELLORA_WIN_EVENT", "BASESTAGE_MEGA_WIN_EVENT" or "BASESTAGE_BIG_WIN_EVENT".
    virtual void dispBigWinLayer(double win);
    virtual double getFreeSpinsWinSum() { return m_dFreeSpinsWinSum; }
    virtual void setShouldCalcFreeSpinsWinSum(bool calc) { m_bShouldCalcFreeSpinsWinSum = calc; }
    virtual bool shouldCalcFreeSpinsWinSum() { return m_bShouldCalcFreeSpinsWinSum; }
    // After the evaluation: the result into the spin record, then pricing and payment of a winning spin, or
    // the short pause of a losing one; the end of the spin once nothing is shown.
    virtual void dispMatchingInfo();
    virtual void dispMatchingInfoEnd();
    virtual void onDelayNonMatch(float dt);
    // 5, 10, 15 free spins for 3, 4, 5 scatters (5 otherwise), four times that on mega-free-spins machines,
    // plus the features' addition.
    virtual int getNumberOfFreeSpinsFromMatchNumber(int matchNum);

    // ---- end of spin and spin reporting (BaseStageEndOfSpin.cpp) ----
    virtual void setSpinFlag(bool flag) { m_bSpinFlag = flag; }
    virtual void setM_fBigWin(bool shown);
    virtual bool getM_fBigWin() { return m_fBigWin; }
    virtual void setBonusIsDiplayed(bool shown);
    virtual void setScatterIsDisplayed(bool shown);
    virtual void setJackpotIsDisplayed(bool shown);
    virtual void setMysteryBoxIsDisplayed(bool shown);
    virtual void setFlyingSackIsDisplayed(bool shown);
    virtual void setFlyingDiamondIsDisplayed(bool shown);
    virtual bool isDuringSpin();
    // Runs the end of the spin the first time nothing is running any more, once per spin.
    virtual void notifyIfSpinEnd();
    virtual void endOfSpin();
    virtual void reportEndOfSpinEvent();
    // The symbols on screen by type: {"%d" type: [{"x_pos", "y_pos"} upper left corners]}; autoreleased.
    virtual qx::Dictionary* gatherVisibleSymbols();
    virtual void setWinAmountAfterLevelupWasDisplayedMinimized();
    // Holds on the next free or automatic spin.
    virtual void startWaiting();
    virtual void stopWaiting();
    int getWaitCount() const { return m_nWaitCount; }
    bool isSpinEndNotified() const { return m_bSpinEndNotified; }
    // Won free spins may start: no big win, jackpot, bonus or mystery win waits, no level-up popup, no hold.
    virtual bool isContinueFreeSpin();
    virtual void processFreeWonSpin() {}
    virtual void processlevelComplete() {}

protected:
    // Closes the free-spin, bonus, jackpot and mystery hand-offs of a winning spin at once (see
    // dispMatchingInfoEnd).
    virtual void closeHandOffsWithoutPresentations();
    // Clears the reels' special flags and reads the table and the weights once for the spin's fill.
    virtual void beginReelFill();
    // The entry forced on a result row (0 top to 2 bottom) by the server result queue or the first-run
    // result sets; 17 for none.
    virtual int getForcedResultSymbol(int row, int reel);
    // The machine draws with the slot-network odds (else the classic percentage draw).
    virtual bool isUsingSlotNetworkOdds();

    int m_nScatterCount = 0;
    int m_nBonusCount = 0;
    double m_dFreeSpinsWinSum = 0.0;
    bool m_bShouldCalcFreeSpinsWinSum = false;
    // A coin amount: kept in a double so that no whole coin is lost at the largest bets.
    double m_fMysteryPrize = 0.0;
    float m_fJackpotIncrement = 1.f;
    // The symbol table's types, jackpot marks and weights for the fill under way (read by beginReelFill).
    std::vector<int> m_vFillTypes;
    std::vector<bool> m_vFillJackpotSymbols;
    std::vector<int> m_vFillWeights;
    int m_nFillRateTotal = 0;
    bool m_bFillNetworkOdds = false;
    bool m_bReelFillActive = false;
    // ==== end of reel symbols, evaluation and end of spin ====

    // ==== controls, level progress, labels and spin options ====
public:
    // ==== end of controls, level progress, labels and spin options ====

    // ==== win display, paylines and celebrations ====
public:
    // ==== end of win display, paylines and celebrations ====

    // ==== free spins, bonus hand-off and level complete ====
public:
    // ==== end of free spins, bonus hand-off and level complete ====

    // ==== server odds and spin results ====
public:
    // ==== end of server odds and spin results ====

    // ==== surprises: triggers, flying sack and diamond, genie ====
public:
    // ==== end of surprises: triggers, flying sack and diamond, genie ====

    // ==== surprises: leprechaun, hot machine, rotating Santa, behind reels ====
public:
    // ==== end of surprises: leprechaun, hot machine, rotating Santa, behind reels ====

    // ==== simulated wins, leaving, gamble, info screens, unlocked layer, puzzle ====
public:
    // ==== end of simulated wins, leaving, gamble, info screens, unlocked layer, puzzle ====
};
