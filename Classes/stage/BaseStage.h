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
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "data/CurrencyType.h"
#include "data/ShellGlobals.h"
#include "data/StoreHooks.h"
#include "nodes/Layer.h"
#include "renderer/PicturesAhead.h"
#include "stage/BonusHost.h"
#include "stage/GambleHost.h"
#include "stage/OddsType.h"
#include "stage/PaylineEvaluator.h"
#include "stage/ReelSymbolGenerator.h"
#include "stage/SpinFlow.h"
#include "stage/SpinState.h"
#include "tools/FreeSpinsStage.h"

namespace qx {
class Animate;
class Array;
class Dictionary;
class Event;
class LabelBMFont;
class Menu;
class MenuItem;
class ParticleSystemQuad;
class ProgressTimer;
class Sprite;
class Touch;
class Node;
class Ref;
class Scene;
}  // namespace qx

class ExperienceFactorService;
class LastSpinResultData;
class SpinOptionsLayer;
class SymbolInfo;
class SymbolRatesService;
class SymbolSprite;

// Spins started since the app started, across machines; not saved.
extern int g_nSpinCount;
// The payline count of the open machine's definition.
extern int g_nMaxLineNum;

// The bet tables, by bet index: the coin line bet, the whole gem bet, the black-diamond line bet; and the
// player level at which each coin bet index opens (their sizes in data/CurrencyType.h).
extern const float nBetArray[kCoinBetCount];
extern const float nGemBetArray[kGemBetCount];
extern const float nBlackDiamondBetArray[kBlackDiamondBetCount];
extern const int nLevelRaiseBetArray[kCoinBetCount];
// The table of a bet currency (CURRENCY_TYPE) and its size; a null table (size 0) for a value that is no
// currency.
const float* betTable(int currency, int& count);
// The downward move of each of the twelve stop steps of a reel, in design points: 100 in all, an overshoot
// of 125 and 25 back.
constexpr int kReelStopSteps = 12;
extern const int nStopArray[kReelStopSteps];

constexpr int kReelCount = 5;
constexpr int kMaxReelLength = 200;

class BaseStage : public qx::Layer, public BonusHost, public GambleHost, public FreeSpinsStage {
public:
    // A new scene holding a new plain stage; nullptr (logged) when the stage cannot open, so the caller stays
    // where it is.
    static qx::Scene* scene();
    static BaseStage* create();
    static BaseStage* Instance();
    static BaseStage* getpinstance() { return Instance(); }

    // ---- lifecycle (BaseStage.cpp) ----------------------------------------------------------------------
    bool init() override;

private:
    // The steps of init, in its order. A machine whose definition did not load does not open: the page
    // before it stays (previousPageState).
    void takeCurrentTheme();
    void enterMachinePage();
    bool loadMachineDefinition(int previousPageState);
    void loadReelsAndControls();
    void addSpinHighlight();
    void showFirstExperienceGuidance();
    void showRotatingEventsOfTheDay();
    void observeAndAnnounceEntry();
    void explainBetCurrency();
    // The jackpot bar stays on every machine but a few themes, the instant-jackpot machines and the
    // black-diamond bets.
    bool hasJackpotBar() const;

public:
    ~BaseStage() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // Has the texture cache decode ahead the pictures of the popups any spin's end may open.
    void preloadSpinEndPictures();
    // Tells the out-of-coins popup's watch the coin balance and the coin bet, once a spin's bet is taken and
    // as the bet changes: the popup's pictures are decoded ahead once it is likely.
    void followNoMoneyChance();
    // The pictures a spin's start may show at once, drawn in that very frame (the flying sack; a machine's
    // own: the ghost, the tall wilds), decoded with the spin-end popups' and kept as long.
    virtual void preloadSpinStartPictures();
    // The speed buttons' and the jackpot header's looks and the spin options' states, which a tap or a bet's change
    // swaps in its frame: decoded with the spin start's pictures and kept as long.
    std::vector<std::string> frameSwapPictures() const;
    // The bands' symbols beside the total bet and their popups: a bet button may step into any band.
    static std::vector<std::string> bigNumberSymbolPictures();
    // The 58 frames of the max bet's flourish: the button's glow (the VIP lounge's own), then the shine.
    static std::vector<std::string> maxBetFlourishPictures(bool vip);
    // The pictures of the explanation of a bet in the currency, or of the confirmation of the first paid spin
    // in it (none for coins): asked for ahead as the explanation is due (a machine may show it a frame later)
    // and, for the confirmation, while it has not been seen, with the spin start's pictures.
    static std::vector<std::string> betPromptPictures(int currency, bool confirmation);
    void preloadFirstPaidSpinConfirmation();
    // The pictures of the popups this spin's result opens, decoded on the texture cache's worker while the
    // reels run (the result is drawn when they start): the win screens when its line wins come near a big
    // win, the free-spins popup and the bonus chooser when its scatters or bonus symbols are enough. Called as
    // the reels start; lets go of the last spin's.
    void preloadSpinResultPictures();
    // Runs the preloads inside this spin's preload scope (released at the next spin or when the machine goes).
    void preloadForThisSpin(void (*preloads)());
    // The same in a later frame (deferSpinStartWork).
    void preloadForThisSpinLater(void (*preloads)());
    // Lets go of this spin's preloads: bound like any picture no node holds.
    void releaseSpinPreloads();
    // Work a spin's start asks for that a later frame can do (the pictures of the popups its end may open):
    // done in the second frame from now, while the reels run, or at once when the reels stop or the next
    // spin starts before that. In the order asked for; dropped when the machine leaves.
    void deferSpinStartWork(std::function<void()> work);
    void runDeferredSpinStartWork();
    void onDeferredSpinStartWorkFrame(float);
    // Work for the frame after the one that asks for it, one timer of the owner under the key (the scheduler
    // owns what must outlive the machine). Asked for by the input handled before a frame's logic (a tap that
    // ends the spin), it waits for the frame after that one too.
    static void runInFrameAfter(qx::Ref* owner, const std::string& key, std::function<void()> work);
    // The bonus screens' preloads of the stage hooks (none when nothing is installed).
    static void preloadBonusChooserPictures();
    // The big, mega and Vellora win screens' pictures. A machine whose win grows past the line wins the
    // spin's start sees (its cascades, its re-spins) asks for them for this spin as that growth begins.
    static void preloadWinScreenPictures();
    static void preloadJackpotWinPictures();
    static void preloadMiniJackpotWinPictures();
    static void preloadBonusTotalPictures();
    void onExitTransitionDidStart() override;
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
    // The odds request itself, for the odds of that currency ("coins" or "gems"), without the notification.
    void requestSymbolRatesFromServer(const std::string& currency);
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
    double getBigWinFactor() const { return m_fBigWinFactor; }
    bool areLinesLocked() const { return m_bLinesLocked; }
    virtual void setExitToOption(const std::string& exitTo) { m_sExitTo = exitTo; }
    virtual void setDisableMoveToNewMachineOnLevelUp(bool disable) { m_bDisableMoveToNewMachineOnLevelUp = disable; }
    virtual bool getIsFirstTimeExperienceDisplayed() { return m_bIsFirstTimeExperienceDisplayed; }
    virtual void onFirstExperienceSpinPressed();
    void setScatterBackgroundSoundDefaultState();
    virtual void displayJackpotBar();
    virtual void removeJackpotBar();
    bool isJackpotBarShown() const { return m_bJackpotBarShown; }
    // Hooks of the base class for machine classes and the later screen code; the base does nothing.
    virtual void lockLines() {}
    virtual void updateAdventureModeProgressBar() {}
    // The kinds with a spin flow of their own answer theirs (SpinFlow.h).
    virtual SpinFlow getSpinFlow() const { return SpinFlow::Plain; }
    virtual void playLobbyTransitionEffect() {}
    virtual void preloadAllEffects();
    virtual void unloadAllEffects();
    virtual void addEditableInfoScreen();
    virtual void pollServerForFlyingGemMachines();
    virtual void dispDailyLeprechaunPopup();
    virtual void dispBurningWinBar();
    virtual void dispDailyHotMachinePopup();
    virtual void dispRotatingJackpotPopupWithPaytable(bool);
    virtual void setShouldOverrideBalanceDisplay(bool);
    virtual void updateLevelLabel(qx::Ref* = nullptr);
    virtual void removeSymbolLayer(qx::Ref* = nullptr);
    virtual void onBetChanged(qx::Ref* = nullptr);
    virtual void dispLabelInfo();
    virtual void dispWinLabel(double);
    virtual void updateLevelProgress();
    virtual void hideJackpotBarAfterSpinOrTimout();
    // The jackpot header, its particle effect and its label follow whether the bet can win the jackpot
    // (BaseStageLabels.cpp).
    virtual void processJackpotEligiblity();
    virtual void processFlyingDiamond();
    virtual void processFlyingSack();
    virtual void removeRemainFreeSpinLayer();
    virtual void setBtnEnabled(bool);
    virtual void processAutoSpin();
    virtual bool isDuringAutoSpin();
    virtual void dispNoMoneyLayer();
    virtual void onBuyGems(qx::Ref* = nullptr);
    virtual void onBuyBlackDiamonds(qx::Ref* = nullptr);
    virtual void showBetWithGemPrompt();
    virtual void showBetWithBlackDiamondsPrompt();
    virtual void showAboutToBetWithGemsPopup();
    virtual void showAboutToBetWithBlackDiamondsPopup();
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
    void setBet(float value) override;
    // Whether the bet table of the machine's bet currency holds the value (what setBet selects).
    bool hasBetInTable(float value) const override;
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
    // After a bet change: the message strip rises while the lines message crosses the window; one at a time.
    virtual void animateLinesMessage();
    // The end of the lines message: the label hidden, the next bet change may show it again.
    virtual void coolDownLineMessage();
    // The side-bet indicator's text, fitted to its box under the bet buttons.
    virtual void setSideBetIndicatorMessage(const std::string& message);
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
    // The speed of the spin-options panel (0 normal, 1 quick, 2 turbo); the stage's own before it exists.
    virtual int getSpinSpeedState();
    void setSpinSpeedState(int speed);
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

    // Wallet operations of the stage: the signed amount on the global, through the wallet's put step
    // (data/Wallet.h: stored at once, logged with the source).
    virtual void addToBalanceAndSave(double amount, const char* source = "BaseStage::addToBalanceAndSave");
    virtual void addToGemsAndSave(int64_t amount, const char* source = "BaseStage::addToGemsAndSave");
    virtual void addToBlackDiamondsAndSave(int64_t amount, const char* source = "BaseStage::addToBlackDiamondsAndSave");
    // A win shown before it is paid (a run's total, a bonus game's win) is owed under its id from the commit
    // that shows it, committed here: whole black diamonds on a black-diamond machine, coins on the others. A
    // later call owes the id's new amount. The payment pays what is owed, nothing when a launch paid it
    // already, and answers that amount in the machine's currency.
    void oweWin(const std::string& id, double win, const char* source);
    double payOwedWin(const std::string& id, const char* source);

    // ---- machine screen (BaseStageScreen.cpp, BaseStageScreenLayout.cpp, BaseStageAccess.cpp) --------------
    // The frame around the reels, built once by init: backgrounds, bars, menus, buttons, the first reel
    // screen, the payline markers and the spin-options panel; the saved spin speed is replayed.
    virtual void loadLayers();
    virtual void loadTableSprite();
    virtual void loadBoardSprite();
    virtual void loadGenericUI();
    // The payline markers on both sides of the reels (active and inactive image of every side entry).
    virtual void loadLineBtns();
    virtual void onLeftLineBtns(qx::Ref* sender = nullptr);
    virtual void onRightLineBtns(qx::Ref* sender = nullptr);
    virtual void onQuickSpinPressed(qx::Ref* sender = nullptr);
    virtual void onTurboSpinPressed(qx::Ref* sender = nullptr);
    virtual void onQuickSpinUnselected();
    virtual void onTurboSpinUnselected();
    virtual void setTurboButtonEffectEnable(bool on);
    // Releases the screen's pictures when the stage is cleaned up.
    virtual void removeSceneCache();
    virtual qx::MenuItem* getSpinButton() { return m_pSpinButton; }
    // The info button that opens the paytable (dispSymbolLayer).
    virtual qx::MenuItem* getInfoButton() { return m_pInfoButton; }
    qx::MenuItem* getSpinButtonInactive() const { return m_pSpinButtonInactive; }
    // The up bar's menu button: back to where the machine was opened from.
    qx::MenuItem* getMenuButton() const { return m_pMenuButton; }
    qx::MenuItem* getInfoButton() const { return m_pInfoButton; }
    qx::MenuItem* getStopAutoSpinButton() const { return m_pStopAutoSpinButton; }
    qx::MenuItem* getQuickSpinButton() const { return m_pQuickSpinButton; }
    qx::MenuItem* getTurboSpinButton() const { return m_pTurboSpinButton; }
    // The double-or-nothing button, shown while the last win can be gambled.
    qx::MenuItem* getGambleButton() const { return m_pGambleButton; }
    qx::Node* getBetPlusButton() const { return m_pBetPlusButton; }
    qx::MenuItem* getBuyBlackDiamondsButton() const { return m_pBuyBlackDiamondsButton; }
    qx::Sprite* getUpBar() const { return m_pUpBar; }
    qx::Sprite* getDownBar() const { return m_pDownBar; }
    qx::Sprite* getBoardSprite() const { return m_pBoardSprite; }
    qx::Sprite* getTableSprite() const { return m_pTableSprite; }
    qx::Menu* getTopMenu() const { return m_pTopMenu; }
    qx::Menu* getBottomMenu() const { return m_pBottomMenu; }
    // Active (true) or inactive payline marker of a side entry; null outside the side's entries.
    qx::MenuItem* getLineMarker(bool left, int entry, bool active) const;

protected:
    // Bar layout: x = 0.5 W(bar) + k unit, y = f H(bar), in the bar's coordinates.
    static qx::Vec2 barPosition(qx::Node* bar, float unit, float k, float f);
    // The steps of loadGenericUI; s is the theme's picture suffix ("_vip" in the VIP lounge).
    void loadTopBar(const std::string& s);
    void loadJackpotHeader(const std::string& s);
    void layoutAndShowGenericUI();
    void layoutGenericUI();
    void layoutTwinsAndTouchAreas();
    void layoutMovedJackpotHeader();
    void layoutForBetCurrency();
    void layoutLevelProgressBar();
    void replaceSpeedButton(qx::MenuItem*& button, const std::string& image,
                            const std::function<void(qx::Ref*)>& handler);
    // The speed step of the quick (true) or turbo button, saved for the next machine.
    virtual void changeSpinSpeed(bool quick);

public:
    // Operations of the screen's other parts that the frame calls while it is built; least forms here until
    // their owners define them.
    virtual void onBuyPressed(qx::Ref* = nullptr);
    virtual void onBuyGemsPressed(qx::Ref* sender = nullptr);
    virtual void onMenu(qx::Ref* = nullptr);
    virtual void onInfo(qx::Ref* = nullptr);
    virtual void toggleJackpotHeader(qx::Ref* = nullptr);
    virtual void displayTotalBetWithBigNumberSymbol();
    virtual void displayTotalBetBigNumberSymbolPopup();
    virtual void dispScoreLabel();
    virtual void initLevelProgress();
    // The labels of the bars (bet, total bet, side bet, win, balance, gems, level, score, jackpot, black
    // diamonds, lines message), created in that order, placed and added to the bars.
    virtual void loadScreenLabels();
    // The first values of the labels and counters once the frame stands.
    virtual void dispScreenFirstValues();

    // ---- touches, symbol access and accessors (BaseStageAccess.cpp) --------------------------------------
    // A one-touch delegate of priority 0 that swallows what it claims; a tap on the reels spins.
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    virtual float getGenieTimeFactor() { return 1.f; }
    virtual double getCurrentSpinTotalBet() { return m_dTotalBet; }
    // The level at which a bet index opens (0 to 19; 0 outside).
    virtual int getMinimalLevelForBetIndex(int index);
    virtual void highlightSpin() {}
    virtual void stopHighlightSpin() {}
    // The particle emitter a machine class runs on its spin button while it highlights it; none in the base.
    virtual qx::ParticleSystemQuad* getEmitter() { return m_pEmitter; }
    // The visible cell 0 to 14 in reading order from the top left.
    virtual SymbolSprite* getSymbolAtIndex(int index);
    // During a spin: the symbol that stands in row `row` (0 top, 2 bottom) when the reel stops.
    virtual SymbolSprite* getNextResultSymbolAtRow(int row, int reel);
    virtual std::vector<SymbolSprite*> getAllNextResultSymbolsArray();
    virtual std::vector<SymbolSprite*> getResultsSymbolsOfType(int type);
    virtual int symbolInColumn(int reel, int type);
    virtual int wildsInColumn(int reel) { return symbolInColumn(reel, 15); }
    virtual int specialSymbolsInColumn(int reel);
    virtual int wildsOnScreen();
    virtual void moveSymbolsOnTopIfNeeded();
    virtual void moveSymbolOnTop(int type);
    // World positions; (0, 0) for a missing node or parent.
    virtual qx::Vec2 getGlobalPositionForNode(qx::Node* node);
    virtual qx::Vec2 getResultSymbolsPositionOnScreen(SymbolSprite* symbol);
    virtual qx::Vec2 getGlobalBalancePosition();
    virtual qx::Vec2 getGlobalGemBalancePosition();
    virtual qx::Vec2 getGlobalBlackDiamondBalancePosition();
    // The balance label of the machine's bet currency: coins, gems or black diamonds.
    virtual qx::Vec2 getBalanceLabelGlobalPositionForMachineCurrency();
    virtual qx::Vec2 getGlobalWinLabelPosition();
    // The bet label on a gem machine, the total-bet label otherwise.
    virtual qx::Vec2 getGlobalTotalBetPosition();
    // The win label back to white at its fitted scale, its pulse stopped.
    virtual void stopWinLabelPulse();
    virtual qx::Vec2 getBgBoardPosition();
    virtual qx::Size getBgBoardSize();
    virtual void addExternalNode(qx::Node* node, int tag, const qx::Vec2& position, int z);
    virtual void removeExternalNodeWithTag(int tag);
    virtual void removeExternalNodeWithNode(qx::Node* node);
    virtual qx::Layer* addDarkLayerOnZOrder(int z, float duration, float opacity);
    virtual void removeNode(qx::Node* sender, qx::Node* node);
    virtual void removeSprite(qx::Node* sender, qx::Node* sprite);
    // The free-spin music step of a free spin.
    virtual void processScatterSpinSound();
    int getScatterMusicState() const { return m_nScatterMusicState; }
    virtual void logUserActivity();

    // ---- kept from the stage's least form (stage factory, admin free spins) ---------------------------
    // The stage as the stage factory hands it the server's free spins (tools/FreeSpinsStage.h).
    qx::Node* asNode() override { return this; }
    // The first free spin starts after the delay, and each one the next as it ends.
    void continueFreeSpinsAfter(float seconds) override;
    void setBtnStates(bool enabled) override;
    // Idle (true) or busy, as setBtnStates last set it.
    bool areButtonsEnabled() const;
    // Gives the machine `count` free spins as if a spin had won them.
    void simulateFreeSpinsWin(int count) override;
    int getFreeSpinsLeft() const { return m_nFreeSpinsLeft; }
    // The banner of the free spins the server granted.
    void showAdminFreeSpins() override;
    bool isShowingAdminFreeSpins() const { return _showingAdminFreeSpins; }
    // Free spins started so far.
    int getFreeSpinsStarted() const { return _freeSpinsStarted; }
    // Starts the next free or automatic spin when nothing holds it back; a schedule selector, so it takes
    // the frame time.
    virtual void continueFreeSpinIfNeeded(float dt = 0.f);
    // What holds the next free spin and the next auto spin: a popup or celebration up or pending, or any
    // feature's wait.
    bool isFreeSpinContinuationHeld() const;
    // What refuses the next automatic spin besides a spin under way: a popup, a presentation or a wait.
    bool isAutoSpinHeld() const;
    // An automatic run refused by a hold goes on once the hold has gone (each frame until then); whoever
    // started a spin meanwhile ends the wait.
    void resumeRefusedAutoSpin(float dt = 0.f);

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
    // The reel's own resetPosition and removeBeforeSprites steps (those of reel 4 for a reel past it), which
    // a machine class may override.
    void landReel(int reel);
    // The theme's music, faded in: started paused first when another one (the lobby's, a feature's) plays.
    // Whether a scatter sound plays is the caller's to weigh.
    void resumeThemeMusic();
    static qx::SEL_SCHEDULE reelStepSelector(int reel);

    // Bet helpers (BaseStageBets.cpp).
    void showBetPlusTwin(bool locked);
    void showBetMinusTwin(bool disabled);
    void playButtonSound(bool increase);
    void changeLinesTo(int lines, bool withLog);
    // The max-bet button's glow, the shine over the total bet and its sparks; not again while a glow runs.
    void playMaxBetFlourish();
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
    // In double: the tiers' thresholds are products of it compared with a win's ratio to the line bet, and
    // 0.3 in single precision puts the first tier just above 60 line bets.
    double m_fBigWinFactor = 1.0;
    // A spin's win opens a win screen from this many line bets times m_fBigWinFactor (processBigWin).
    static constexpr double kBigWinFromLineBets = 200.0;
    bool m_bIsFirstTimeExperienceDisplayed = false;
    bool m_bDisableMoveToNewMachineOnLevelUp = false;
    std::string m_sExitTo;
    int m_nScatterMusicState = 0;
    bool m_bSelfRetained = false;
    bool m_bNotificationsRegistered = false;
    SymbolRatesService* m_pSymbolRatesService = nullptr;
    ExperienceFactorService* m_pExperienceFactorService = nullptr;
    LastSpinResultData* m_pLastSpinResultData = nullptr;
    // The texture cache's scope of the spin-end popups' preloads (TextureCache::beginPreloadScope), and that of
    // the popups the current spin's result opens.
    uint64_t m_nPreloadScope = 0;
    uint64_t m_nSpinPreloadScope = 0;
    // The out-of-coins popup's pictures, held while the balance is within a few bets of running out; from the
    // machine's showing to its leaving.
    std::unique_ptr<NoMoneyPicturesWatch> m_noMoneyPictures;
    // deferSpinStartWork's work, and the frame it was asked for in.
    std::vector<std::function<void()>> m_vDeferredSpinStartWork;
    uint64_t m_nDeferredSpinStartFrame = 0;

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
    // The state of the spin under way, made new as each spin starts.
    SpinState m_spin;

    // ---- machine screen members ----
    qx::Size m_sizeWindow;
    qx::Sprite* m_pTableSprite = nullptr;
    qx::Sprite* m_pBoardSprite = nullptr;
    qx::Sprite* m_pUpBar = nullptr;
    qx::Sprite* m_pDownBar = nullptr;
    qx::Sprite* m_pQuickTurboBackground = nullptr;
    qx::Sprite* m_pMessageStrip = nullptr;
    qx::Menu* m_pTopMenu = nullptr;
    qx::Menu* m_pBottomMenu = nullptr;
    qx::Menu* m_pSpinMenu = nullptr;
    qx::Menu* m_pSpinMenuInactive = nullptr;
    qx::MenuItem* m_pBuyCoinsButton = nullptr;
    qx::MenuItem* m_pBuyCoinsButtonInactive = nullptr;
    qx::MenuItem* m_pBuyGemsButton = nullptr;
    qx::MenuItem* m_pBuyGemsButtonInactive = nullptr;
    qx::MenuItem* m_pBuyBlackDiamondsButton = nullptr;
    qx::MenuItem* m_pBuyBlackDiamondsButtonInactive = nullptr;
    qx::MenuItem* m_pBalanceTouchArea = nullptr;
    qx::MenuItem* m_pGemsTouchArea = nullptr;
    qx::MenuItem* m_pBlackDiamondsTouchArea = nullptr;
    qx::Sprite* m_pBlackDiamondIcon = nullptr;
    qx::Animate* m_pBlackDiamondAnimation = nullptr;
    qx::MenuItem* m_pMenuButton = nullptr;
    qx::MenuItem* m_pMenuButtonInactive = nullptr;
    qx::MenuItem* m_pJackpotHeaderButton = nullptr;
    qx::Sprite* m_pJackpotHeaderArrow = nullptr;
    qx::Sprite* m_pJackpotHeader = nullptr;
    qx::MenuItem* m_pInfoButton = nullptr;
    qx::MenuItem* m_pInfoButtonInactive = nullptr;
    qx::Sprite* m_pBetPlusLock = nullptr;
    qx::MenuItem* m_pMaxBetButton = nullptr;
    qx::MenuItem* m_pMaxBetButtonInactive = nullptr;
    qx::MenuItem* m_pSpinButton = nullptr;
    qx::MenuItem* m_pSpinButtonInactive = nullptr;
    qx::MenuItem* m_pStopAutoSpinButton = nullptr;
    qx::MenuItem* m_pQuickSpinButton = nullptr;
    qx::MenuItem* m_pTurboSpinButton = nullptr;
    qx::MenuItem* m_pGambleButton = nullptr;
    qx::LabelBMFont* m_pLinesMessageLabel = nullptr;
    qx::MenuItem* m_pLeftLineMarkers[100] = {};
    qx::MenuItem* m_pRightLineMarkers[100] = {};
    qx::MenuItem* m_pLeftLineMarkersOff[100] = {};
    qx::MenuItem* m_pRightLineMarkersOff[100] = {};
    bool m_bRestoringSpinSpeed = false;
    qx::ParticleSystemQuad* m_pEmitter = nullptr;
    bool m_bTouchBegan = false;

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

    int _freeSpinsStarted = 0;
    bool _showingAdminFreeSpins = false;

    // The steps of processSpin, in their order. refusesSpin answers true when no spin is taken (no symbols,
    // no funds, the bet currency's popup first); clearLastSpin answers the last spin's jackpot symbols.
    bool refusesSpin(bool freeSpin);
    int clearLastSpin();
    double takeSpinBet(bool freeSpin);
    void countSpin();
    void recordSpinStart(double recordedTotalBet);
    void prepareScreenForSpin(bool freeSpin);
    void addSpinToLevelProgress();
    void startJackpotCounting(int lastJackpotSymbolCount);
    void fillAndStartReels();
    void startScatterAnticipation();

    // ==== machine definition and symbol table (BaseStageMachineInfo.cpp) ====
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
    // The symbol table of the definition just read: each symbol's run, pays and stand-ins.
    void fillSymbolInfoTable();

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
    // Headless spins, without sprites or run-up. beginHeadlessSpins reads the symbol table and the weights
    // once for a run of spins (a player's spin reads them at the start of its fill); fillResultGrid then
    // draws one spin's result into a result grid (cell = row * 5 + reel, row 0 the top): the rows of every
    // reel as fillReel draws them, with the fill's draw table and special rule (the reels' special flags set
    // alike), and no forced rows: headless spins have no server result queue or first-run result set.
    void beginHeadlessSpins();
    void fillResultGrid(int* grid);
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
    // The same grid while the reels run, read from where fillReel put the result rows (positions length - 4
    // to length - 2, the top row highest): what getResultGrid will read once they have stopped.
    void getComingResultGrid(int* grid);
    virtual int getTopVisibleSymbol(SymbolSprite** symbols, int length);
    virtual bool isReelSpinning(SymbolSprite** symbols, int length);
    // Turns a symbol into table entry `index` in place, with the new picture where the old one was.
    virtual void changeSymbol(SymbolSprite* symbol, int index);
    // Puts a new symbol of a type at a reel position in place of the one there, which is recycled: the new
    // one takes its reel point, anchor, visibility and its picture's position, z-order and parent (the stage
    // at z-order 2 when there was none). The new symbol; null (logged, the position untouched) for a type
    // that cannot be drawn.
    SymbolSprite* replaceReelSymbol(int reel, int position, int type);
    // Moves a reel's result (its last four positions) down by k positions and drops the positions above.
    virtual void offSetResultSymbols(SymbolSprite** symbols, int length, int k);
    virtual bool isNormalSymbol(int type);
    // Redraws of drawNormalSymbol before the first normal symbol of the table stands.
    static constexpr int kMaxNormalSymbolRedraws = 64;
    // A normal symbol's (types 0 to 10) table entry drawn with the machine's weights, at most
    // kMaxNormalSymbolRedraws times; then the table's first normal entry; -1 when the table has none.
    int drawNormalSymbol();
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
    // The jackpot label of the machine screen (BaseStageLabels.cpp).
    virtual void dispJackpotLabel();
    // The jackpot counter's factor of the total bet (0.5 at the smallest bet up to 50000).
    virtual double getJackpotFactor();
    virtual void processBigWin();
    // The spin's win meter: m_dLastWin grows and the win label shows it.
    virtual void addToCurrentWin(double amount);
    // The tier of a big win by its ratio to the line bet: Vellora from 800 x m_fBigWinFactor, mega from 400 x,
    // big below; posts "BASESTAGE_VELLORA_WIN_EVENT", "BASESTAGE_MEGA_WIN_EVENT" or "BASESTAGE_BIG_WIN_EVENT".
    // After a level-up in the same frame (a cascade's spin end) the layer comes in the next frame as a screen
    // opens, the controls off and the touches held meanwhile: the level-up's frame has work enough.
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
    // Level-up at the end of a spin (BaseStageLevel.cpp); nothing unless a level-up waits.
    virtual void processlevelComplete();

protected:
    // What follows a level-up in the two frames after it (BaseStageLevel.cpp): offers and report, then backups.
    void scheduleLevelUpFollowUps();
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
    bool m_bReelFillActive = false;
    // The fill's draw table and result-row rule, kept from spin to spin.
    ReelSymbolGenerator m_reelGenerator;
    // The reel's special flags from the generator's rows.
    void keepReelSpecials(int reel);
    // Reel symbols taken off the reels, kept (one reference each) for the next fills to reuse instead of
    // making a symbol per position. A kept picture that was on the stage stays among its children, hidden,
    // with nothing running on it; any other is off the screen.
    std::vector<SymbolSprite*> m_vSpareReelSymbols;
    // A kept symbol turned into the record, else a new one; the caller owns the reference. Its picture may
    // still be a (shown) child of the stage: the caller puts it in place with attachReelPicture.
    SymbolSprite* takeReelSymbol(SymbolInfo* info);
    // Puts a taken symbol's picture into the parent at the z-order, drawn after the siblings of that z-order
    // as a child added now is.
    void attachReelPicture(qx::Sprite* picture, qx::Node* parent, int zOrder);
    // Stops what runs on the symbol's picture and keeps the symbol (the caller's reference) for reuse: its
    // picture hidden on the stage, or taken off the screen when it was elsewhere or the symbol is not kept.
    void recycleReelSymbol(SymbolSprite* symbol);
    void releaseSpareReelSymbols();
    // The evaluation's tables and working lists, kept from spin to spin so that an evaluation allocates
    // nothing but its win records. The symbol table goes into the evaluator at every evaluation (pays and
    // run lengths may change between spins); the paylines only after the line table was loaded again
    // (releaseMachineInfo marks them stale) or its size changed.
    void prepareLineEvaluator();
    // A headless spin's pay in line bets: the played lines' wins on the grid, one win per line, with the
    // evaluator's tables as prepareLineEvaluator left them (no records, no specials, no jackpot).
    double headlessLinePay(const int* grid);
    // The same into the given list.
    double linePayOf(const int* grid, std::vector<GridWin>& wins);
    // The line wins of a result grid in line bets, as the reels start (preloadSpinResultPictures): the
    // evaluator's tables ready (prepareLineEvaluator). A machine with lines of its own prices them its way.
    virtual double comingLineWinInLineBets(const int* grid);
    PaylineEvaluator m_lineEvaluator;
    std::vector<EvaluatedSymbol> m_vEvaluatedSymbols;
    std::vector<SymbolInfo*> m_vEvaluatedSymbolInfos;
    std::vector<GridWin> m_vLineWins;
    // The line wins of a spin's result as its reels start (preloadSpinResultPictures).
    std::vector<GridWin> m_vResultLineWins;
    std::vector<int> m_vSpecialCells[PaylineEvaluator::KIND_COUNT];
    bool m_bEvaluatorPaylinesStale = true;
    size_t m_nEvaluatorPaylineCount = 0;
    // ==== end of reel symbols, evaluation and end of spin ====

    // ==== controls, level progress, labels and spin options ====
public:
    // ---- control states, store buttons and currency prompts (BaseStageControls.cpp) ----
    bool getBtnState() const { return m_bBtnState; }
    virtual void toggleBuyBtnAnimation(bool on);
    // Once: a second call finds the tagged highlight sprites and adds nothing.
    virtual void highlightBuyButtons();
    virtual void stopButtonBuyhighlight();
    // The store buttons always stop auto spin and post "BASESTAGE_ON_OPEN_STORE_PRESSED"; they open their store
    // only while the machine is idle. While areStoresHeld answers true they do nothing at all.
    virtual void onBuy(qx::Ref* sender = nullptr);
    // A machine's own run that a store button would stop (the auto spin that plays a re-spin run, a roll that
    // waits): the three store buttons (their inactive twins answer too) are ignored meanwhile. None here.
    virtual bool areStoresHeld() const { return false; }
    virtual void dispGemStoreLayer();
    virtual void dispBlackDiamondStore();
    virtual void onSkipChallengeWithNoGemsAttempt();
    // The one-time explanation of a gem or black-diamond machine (seen per machine); the controls stay busy
    // until it closes.
    virtual void onShowBetWithGemsPromptClose(qx::Ref* sender = nullptr);
    virtual void onShowBetWithBlackDiamondsPromptClose(qx::Ref* sender = nullptr);
    // The confirmation before a paid spin in gems (once for all machines) or black diamonds (per machine):
    // spin-it spins, cancel charges nothing, stops auto spin and asks again at the next paid spin.
    virtual void onAboutToBetwithGemsAlertClosedWithSpinIt(qx::Ref* sender = nullptr);
    virtual void onAboutToBetwithGemsAlertClosedWithCancel(qx::Ref* sender = nullptr);
    virtual void onAboutToBetwithBlackDiamondsAlertClosedWithSpinIt(qx::Ref* sender = nullptr);
    virtual void onAboutToBetwithBlackDiamondsAlertClosedWithCancel(qx::Ref* sender = nullptr);

    // ---- controls, stores and leaving (BaseStageControls.cpp) ----
    bool isBtnEnabled() const { return m_bButtonsEnabled; }
    // The quick-spin and turbo-spin buttons.
    virtual void setSpeedButtonState(bool on);
    // Opens the coin store (or the VIP coin store; the gem store once asked for) through the store opener,
    // the machine as responder. One store at a time: a second call while a store is open does nothing.
    virtual void dispCoinStoreLayer();
    virtual void onFailedToOpenStore(qx::Ref* = nullptr);
    // The store's closed callback (a Bool object: whether it closes to switch stores, keeping the overlay).
    virtual void onStoreClosed(qx::Ref* switching);
    virtual void removeStore(bool keepOverlay);
    virtual void onFailedToOpenBlackDiamondStore();
    virtual void removeBlackDiamondStore();
    bool isCoinStoreOpen() const { return m_bCoinStoreOpen; }
    bool isBlackDiamondStoreOpen() const { return m_bBlackDiamondStoreOpen; }
    qx::Node* getCoinStoreLayer() const { return m_pCoinStoreLayer.get(); }
    qx::Node* getBlackDiamondStoreLayer() const { return m_pBlackDiamondStoreLayer.get(); }
    // Before the scene is replaced: the labels and every reel symbol hidden.
    virtual void setHiddenReplaceScene();
    void keyBackClicked() override;

    // ---- spin options (SpinOptionsLayer) ----
    SpinOptionsLayer* getSpinOptionsLayer() const { return m_pSpinOptionsLayer; }

    // ---- level progress and wallet counters (BaseStageLevel.cpp) ----
    // The per-frame update, scheduled by init: counters, bet buttons, bet colours, ready promotions.
    void update(float dt) override;
    virtual void updateBalanceDisplay();
    virtual void updateGemsDisplay();
    virtual void updateBlackDiamondDisplay();
    // The bet labels turn red when the wallet of the machine's currency cannot pay the next spin.
    virtual void updateBetLabelsColor();
    virtual void checkPromos();
    virtual void saveHistoryVariables();
    virtual void stopLevelProgressSystem();
    virtual void stopAutoSpinOnLevelUp();
    float getLevelProgress() const { return m_fLevelProgress; }
    bool isLevelUpPending() const { return m_bLevelUpPending; }
    double getDisplayedBalance() const { return m_dDisplayedBalance; }
    int64_t getDisplayedGems() const { return m_nDisplayedGems; }
    int64_t getDisplayedBlackDiamonds() const { return m_nDisplayedBlackDiamonds; }
    qx::ProgressTimer* getLevelProgressBar() const { return m_pLevelProgressBar; }

    // ---- labels and number display (BaseStageLabels.cpp) ----
    virtual qx::LabelBMFont* createLevelLabel();
    virtual qx::LabelBMFont* createBalanceLabel();
    virtual qx::LabelBMFont* createGemsLabel();
    virtual qx::LabelBMFont* createTotalBetLabel();
    virtual qx::LabelBMFont* createBetLabel();
    virtual qx::LabelBMFont* createWinLabel();
    virtual qx::LabelBMFont* createScoreLabel();
    virtual qx::LabelBMFont* createJackpotLabel();
    virtual qx::LabelBMFont* createLinesMessagesLabel();
    virtual qx::LabelBMFont* createSideBetIndicationLabel();
    virtual void dispBalanceLabel(double balance);
    virtual void dispGemsLabel(int64_t gems);
    virtual void dispBlackDiamondLabel();
    // Total bets from 100000 are written short with a thousand, million or billion symbol; crossing into a
    // band pops its symbol up once.
    virtual void showCurrentTotalBetOnALabel(qx::LabelBMFont* label);
    virtual void processBigNumberDisplay();
    virtual qx::LabelBMFont* getWinLabel() { return m_pWinLabel; }
    virtual void dispJackpotTooltip();
    virtual bool getIsShowingJackpotTooltip() { return m_bShowingJackpotTooltip; }
    // Divisions by 10 while the value is at least 1 (0 below 1).
    virtual int getNumberOfDigitsInNumber(double x);
    bool isJackpotHeaderShown() const { return m_bJackpotHeaderShown; }
    bool isJackpotHeaderMoving() const { return m_bJackpotHeaderMoving; }
    qx::LabelBMFont* getLevelLabel() const { return m_pLevelLabel; }
    qx::LabelBMFont* getBalanceLabel() const { return m_pBalanceLabel; }
    qx::LabelBMFont* getGemsLabel() const { return m_pGemsLabel; }
    qx::LabelBMFont* getBlackDiamondsLabel() const { return m_pBlackDiamondsLabel; }
    qx::LabelBMFont* getScoreLabel() const { return m_pScoreLabel; }
    qx::LabelBMFont* getJackpotLabel() const { return m_pJackpotLabel; }
    qx::LabelBMFont* getBetLabel() const { return m_pBetLabel; }
    qx::LabelBMFont* getTotalBetLabel() const { return m_pTotalBetLabel; }

protected:
    void stopAutoSpinIfRunning();
    void showBetPrompt(int tag, const char* image, float buttonY, qx::SEL_MenuHandler onClose);
    qx::Node* showAboutToBetPopup(int tag);
    // Takes the store (and the overlay, when given) down and gives the controls back.
    void closeStore(qx::RefPtr<qx::Node>& store, qx::RefPtr<qx::Node>* overlay);
    // Progress = bets since the last level-up x experience factor / the level's threshold, at most 1 (a
    // level-up then waits for the end of the spin, and the level-up popup's pictures are decoded meanwhile).
    float calculateLevelProgress();
    qx::Vec2 levelProgressTip(float progress) const;
    bool mayRollCounters() const;
    qx::LabelBMFont* createStageLabel(const std::string& text, const std::string& vipFont, const std::string& font);
    qx::LabelBMFont* createScaledStageLabel(const std::string& text, const std::string& vipFont,
                                            const std::string& font);
    bool isBigNumberCurrency() const;
    // The bet on gem machines, the total bet elsewhere, with the side bet.
    double getBigNumberAmount();
    qx::LabelBMFont* getBigNumberLabel() const;
    void onJackpotHeaderMoved();

    bool m_bBtnState = true;
    bool m_bButtonsEnabled = true;
    SpinOptionsLayer* m_pSpinOptionsLayer = nullptr;
    // Stores opened from the machine and their dark overlays, kept while shown.
    qx::RefPtr<qx::Node> m_pCoinStoreLayer;
    qx::RefPtr<qx::Node> m_pCoinStoreOverlay;
    qx::RefPtr<qx::Node> m_pBlackDiamondStoreLayer;
    qx::RefPtr<qx::Node> m_pStoreOverlay;
    bool m_bCoinStoreOpen = false;
    bool m_bGemStoreRequested = false;
    bool m_bBlackDiamondStoreOpen = false;

    float m_fLevelProgress = 0.f;
    qx::ProgressTimer* m_pLevelProgressBar = nullptr;
    qx::ParticleSystemQuad* m_pLevelProgressParticle = nullptr;
    double m_dDisplayedBalance = 0.0;
    int64_t m_nDisplayedGems = 0;
    int64_t m_nDisplayedBlackDiamonds = 0;
    bool m_bShouldOverrideBalanceDisplay = false;

    qx::LabelBMFont* m_pLevelLabel = nullptr;
    qx::LabelBMFont* m_pBalanceLabel = nullptr;
    qx::LabelBMFont* m_pGemsLabel = nullptr;
    qx::LabelBMFont* m_pBlackDiamondsLabel = nullptr;
    qx::LabelBMFont* m_pScoreLabel = nullptr;
    qx::LabelBMFont* m_pJackpotLabel = nullptr;
    qx::LabelBMFont* m_pBetLabel = nullptr;
    qx::LabelBMFont* m_pTotalBetLabel = nullptr;
    qx::LabelBMFont* m_pSideBetIndicationLabel = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    double m_dDisplayedAdditionalTotalBet = 0.0;
    qx::Sprite* m_pBigNumberSymbol = nullptr;
    bool m_bJackpotHeaderMoving = false;
    bool m_bShowingJackpotTooltip = false;
    // ==== end of controls, level progress, labels and spin options ====

    // ==== win display, paylines and celebrations ====
public:
    // ---- win display cycle and symbol animation (BaseStageWinDisplay.cpp) ----
    // One tick of the cycle (every getTimeInterval()): the timer grows by 0.05; phases of 1.1 (shown up to
    // 0.8, hidden after), all lines first, then each win, then all again; each phase twice without auto spin.
    // Reaching a scatter, bonus, jackpot or mystery-box record while its hand-off waits opens it.
    virtual void onMatchDisp(float dt);
    virtual void playWinSound();
    virtual void drawSingleLineFromWinInfo(class WinInfo* record);
    // Draws the line, then blinks it `times` times (0.5 s shown, 0.5 s hidden); lines outside 1 to 100 refused.
    virtual void drawSingleLineFromWinInfoWithBlink(class WinInfo* record, int times);
    virtual void displayAllWinningLinesTogether();
    virtual void animateAllWinningLinesOnWin();
    virtual void dispSymbolAni(int index, float duration, bool playSound);
    virtual void stopSymbolAni(int index);
    virtual void runAnimationForSymbol(SymbolSprite* symbol, float duration);
    // Frames 1 to n - 1 of the type's animation, cached; retained (the caller releases it).
    virtual qx::Array* getAnimationForSymbol(int type);
    // The pictures of those frames, for what runs the animation in the frame a symbol lands to have them
    // decoded ahead.
    std::vector<std::string> symbolAnimationPictures(int type);
    virtual std::string getItemNameForSymbolType(int type);
    virtual void preloadSymbolAnimationsOnTheme(const std::string& theme);
    void setDrawLineWithBoxes(bool boxes) { m_bDrawLineWithBoxes = boxes; }
    float getMatchDispTimer() const { return m_fMatchDispTimer; }
    int getMatchDispIndex() const { return m_nMatchDispIndex; }
    int getMatchDispRepeat() const { return m_nMatchDispRepeat; }
    bool isShowingAllLines() const { return m_bShowAllLines; }

    // ---- paylines, indicators and scatter fire (BaseStageWinDisplay.cpp) ----
    // One DrawLine per payline, on the stage at z-order 5, all hidden.
    virtual void drawLineMode();
    virtual void nonVisibleLineSys();
    virtual void dispLineSysInfo(int lines);
    // Lights the indicators of the played lines (the unlit twin above the played count).
    virtual void dispLineInfos();
    virtual void setLineVisible(bool visible, int index);
    virtual int getCurrentMaxLines() { return m_nMaxLines; }
    class DrawLine* getDrawLine(int index) const;
    // Whether indicator i of a side shows its lit (played) image; set by dispLineInfos.
    bool isLineIndicatorLit(bool left, int i) const;
    virtual void loadAllFireWalls();
    // The fire round reel 3, 4 or 5 during scatter anticipation.
    virtual void processScatterAni(int reel);
    virtual void removeScatterAni(int reel);
    bool isScatterFireBurning(int reel) const;

    // ---- win celebrations and their layers (BaseStageCelebrations.cpp) ----
    virtual void dispMegaWinLayer(double win);
    virtual void dispVelloraWinLayer(double win);
    virtual void removeWinLayer();
    virtual void removeMegaWinLayer();
    virtual void removeVelloraWinLayer();
    virtual void dispJackLayer();
    // Three jackpot symbols on the machine of the rotating mini jackpot open its own screen.
    bool isMiniJackpotWin(int jackpotSymbols) const;
    virtual void removeJackWinLayer();
    qx::Node* returnWinLayer() const { return m_pBigWinLayer; }
    qx::Node* returnJackLayer() const { return m_pJackpotWinLayer; }
    qx::Node* returnMegaWinLayer() const { return m_pMegaWinLayer; }
    qx::Node* returnVelloraWinLayer() const { return m_pVelloraWinLayer; }
    virtual void setJackpotType(const std::string& type) { m_sJackpotType = type; }
    virtual bool getJackpotParticleEffectEnabled() { return m_bJackpotParticleEffectEnabled; }
    virtual void setJackpotParticleEffectEnabled(bool enabled) { m_bJackpotParticleEffectEnabled = enabled; }

    // ---- special timed-events indicator (BaseStageSpecialEvents.cpp) ----
    // Builds the indicator under the level label when special events show in machines.
    virtual void manageSpecialEvents();
    virtual void onSpecialEventLabelUpdate(float dt);
    virtual void endSpecialEventUpdate();
    virtual qx::Node* getSpecialTimedEventsIndicationBaseNode() { return m_pSpecialTimedEventsIndicationBaseNode; }
    // The node the indicator hangs under (the level label); the indicator goes on the stage without one.
    virtual qx::Node* getSpecialEventsAnchorNode();

protected:
    // The payline nodes and the fire emitters are children of the stage and live as long as it does.

    static constexpr int kMaxDrawLines = 100;
    static constexpr int kScatterFireCount = 12;
    float m_fMatchDispTimer = 0.f;
    int m_nMatchDispRepeat = 0;
    int m_nMatchDispIndex = 0;
    bool m_bShowAllLines = false;
    bool m_bAllLinesAnimated = false;
    bool m_bLastWinAnimated = false;
    class DrawLine* m_pDrawLines[kMaxDrawLines] = {};
    bool m_bLeftLineLit[kMaxDrawLines] = {};
    bool m_bRightLineLit[kMaxDrawLines] = {};
    qx::Node* m_pScatterFires[kScatterFireCount] = {};
    bool m_bScatterFireBurning[kReelCount] = {};
    qx::Node* m_pBigWinLayer = nullptr;
    qx::Node* m_pMegaWinLayer = nullptr;
    qx::Node* m_pVelloraWinLayer = nullptr;
    qx::Node* m_pJackpotWinLayer = nullptr;
    qx::Node* m_pSpecialTimedEventsIndicationBaseNode = nullptr;
    class SpecialTimedEvent* m_pSpecialTimedEvent = nullptr;
    double m_dSpecialEventLabelTime = 0.0;
    // ==== end of win display, paylines and celebrations ====

    // ==== free spins, bonus hand-off and level complete ====
public:
    // ---- free spins (BaseStageFreeSpins.cpp) ----
    // Logs "Got %d free spins" and answers n.
    virtual int reportFreeSpins(int n);
    // The free-spins popup for a scatter count; dropped while one is shown.
    virtual void dispFreeSpinWonLayer(int scatterCount);
    // Called by the popup when it closes: starts the run when nothing else holds it.
    virtual void removeFreeSpinWonLayer();
    // Adds the spins of the spin's scatter win to the count, counts off the spin about to start and shows
    // the counter.
    virtual void processRemainFreeSpin();
    // Starts the run of won free spins: free-spin mode, the won spins counted in, the first one spun.
    virtual void processFreeWonSpin();
    virtual void dispRemainFreeSpinLayer();
    virtual void displayFreeSpinsWinSumLayer();
    virtual void closeFreeSpinsWinSumLayer(qx::Ref* sender = nullptr);
    virtual qx::Node* returnFreeSpinWonLayer() { return m_pFreeSpinWonLayer; }
    virtual qx::Node* returnRemainFreeSpinLayer() { return m_pRemainFreeSpinLayer; }
    virtual int getExternalFreeSpinsAddition() { return m_nExternalFreeSpinsAddition; }
    virtual void setExternalFreeSpinsAddition(int addition) { m_nExternalFreeSpinsAddition = addition; }
    bool isFreeSpinWonDisplayed() const { return m_bFreeSpinWonDisplayed; }
    bool isRemainFreeSpinLayerShown() const { return m_bRemainFreeSpinLayerShown; }
    int getFreeSpinsInWinSum() const { return m_nFreeSpinsInWinSum; }

    // ---- bonus hand-off (BaseStageBonus.cpp) ----
    // The bonus chooser; refused while a bonus is displayed.
    virtual void dispBonusBoxedLayer();
    // The chooser's pick.
    virtual void removeBonusBoxedLayer(int kind);
    // Opens a bonus game directly.
    virtual void startBonus(int kind);
    // Makes the game of m_nBonusKind and shows it with the stage as its responder.
    virtual void dispBonusLayer();
    // The responder of every game: the score as a qx::Double (or qx::Integer).
    virtual void onBonusEnded(qx::Ref* score);
    virtual void removeBonusLayer(double score);
    // A bonus game's score, final (its last pick) or as it stands, owed from this call as the win it makes
    // (committed here): a stop before the game closes pays it at the next launch. The game's close, and the
    // win popup after it, owe the same prize again with the closing score, so it is owed once, never twice.
    void oweBonusScore(double score) override;
    // Lets go of the catch-the-dwarf game's extra reference (once it is off the machine, and at the end).
    void releaseCatchTheDwarfBonus();
    // Clears every slot that points at the game, once it has left the machine (it may be freed by then).
    void forgetBonusGame(const qx::Node* game);
#ifdef QX_DEBUG_TOOLS
    // Builds with the debug tools only: skips a running bonus as a score of 200.
    virtual void debugBlock(qx::Ref* sender = nullptr);
#endif
    virtual void dispBonusWinLayer(double score);
    virtual void removeBonusWinLayer();
    virtual void onBonusDelay(float dt = 0.f);
    // The win of a bonus score: the score itself on the royal jackpot bonus, else score x line bet x 1, 2
    // or 3 by the bonus symbols (3, 4, 5 or more), times the external win multiplier.
    virtual double getBonusWinForScore(double score);
    // The game object of a kind (nullptr for kinds this class does not make); autoreleased.
    virtual qx::Node* createBonusGame(int kind);
    // The "bonusName" of the "BONUS_RESULT" report.
    virtual std::string getBonusReportName(int kind);
    virtual qx::Node* returnBubblesLayer() {
        return m_pBonusGames[0];
    }
    int getBonusKind() const {
        return m_nBonusKind;
    }
    bool isBonusDisplayed() const {
        return m_bBonusIsDisplayed;
    }
    bool isBonusPending() const {
        return m_bBonusPending;
    }
    qx::Node* getBonusChooser() const {
        return m_pBonusChooser;
    }
    qx::Node* getBonusWinLayer() const {
        return m_pBonusWinLayer;
    }
    qx::Node* getBonusGame(int kind) const;

    // ---- level complete (BaseStageLevelComplete.cpp) ----
    // Announces the level just reached: the popup, or the tooltip on non-coin machines and while the
    // always-minimised setting is on (never at level 250).
    virtual void dispLevelComplete();
    virtual void dispLevelCompleteWithTooltipAndLevelCompleteBonus(double bonus, bool isNewBet, double newBet);
    virtual void toggleIsLevelupShownMinimized(qx::Ref* sender = nullptr);
    virtual void dispThemeUnlockedLayerAsTooltipWithPosition(const qx::Vec2& point);
    virtual void onThemeUnlockedLayerTooltipClosed();
    // Closes the popup and pays the level-up bonus, once per popup: a second call (a layer inside the
    // popup closing without a responder after the popup itself) pays nothing.
    virtual void removeLevelComplete();
    virtual bool isLevelCompletePopupDisplayed() {
        return m_bLevelCompleteDisplayed;
    }
    virtual bool shouldCheckForNewBetUnlock() {
        return m_bShouldCheckForNewBetUnlock;
    }
    virtual void setShouldCheckForNewBetUnlock(bool check) {
        m_bShouldCheckForNewBetUnlock = check;
    }
    // The world point the tooltip hangs from: just below the level label of the top bar.
    virtual qx::Vec2 getLevelupTooltipWorldPosition();
    virtual void onLevelupTooltipEnded();
    // The level label of the top bar (nullptr without one).
    virtual qx::Node* levelLabelForTooltip();
    // nullptr also while the popup of a spin's level-up waits for its frame (see m_levelCompletePopup).
    class LevelComplete* getLevelComplete() const {
        return m_pLevelComplete;
    }
    qx::Sprite* getLevelupTooltip() const {
        return m_pLevelupTooltip;
    }
    bool isLevelUpShownMinimized() const {
        return m_bLevelUpShownMinimized;
    }

protected:
    int m_nFreeSpinsInWinSum = 0;
    qx::Node* m_pFreeSpinWonLayer = nullptr;
    qx::Node* m_pRemainFreeSpinLayer = nullptr;
    qx::Node* m_pFreeSpinsWinSumLayer = nullptr;

    static constexpr int kBonusKindSlots = 29;
    int m_nBonusKind = 0;
    double m_dBonusScore = 0.0;
    // A bonus win shown and not yet settled: removeBonusWinLayer settles it once, paying the prize owed
    // under m_sBonusPrizeId.
    bool m_bBonusWinOpen = false;
    std::string m_sBonusPrizeId;
    // The gain of the open gamble's right guesses over its stake, owed from the guess to the gamble's close.
    std::string m_sGamblePrizeId;
    qx::Node* m_pBonusChooser = nullptr;
    // The game open of each kind 0 to 28 (the machine-specific ones in m_pThemedBonus); the scene graph owns
    // them, these only point, and are cleared when removeBonusLayer takes the game away.
    qx::Node* m_pBonusGames[kBonusKindSlots] = {};
    qx::Node* m_pThemedBonus = nullptr;
    // Kind 22's game: only machine classes fill it.
    qx::Node* m_pThemeMatchBonus = nullptr;
    // The catch-the-dwarf game keeps one extra reference held here.
    qx::Ref* m_pCatchTheDwarfBonus = nullptr;
    qx::Node* m_pBonusWinLayer = nullptr;

    class LevelComplete* m_pLevelComplete = nullptr;
    // What the level-up popup shows, settled when the level is reached. At a spin's end the popup is built
    // in the next frame (the end and the level's bookkeeping fill that one); the bet, the flags that hold
    // the next spin and the notifications are all set at once, so only the nodes wait.
    struct LevelCompletePopupContent {
        std::string bonus;
        std::string unlockBet;  // "" when the level opens no higher bet
        int level = 0;
        bool allowOpenTheme = false;
    };
    LevelCompletePopupContent m_levelCompletePopup;
    // Set by the spin's level-up around its dispLevelComplete: the popup's nodes come in the next frame.
    bool m_bLevelCompleteBuildDeferred = false;
    // The frame count of the last level-up (dispBigWinLayer builds no layer in that frame).
    uint64_t m_nLevelUpFrame = UINT64_MAX;
    // The win layer of the win's tier, built at once.
    void showWinLayer(double win);
    void buildLevelCompletePopup();
    qx::Sprite* m_pLevelupTooltip = nullptr;
    qx::Sprite* m_pLevelupTooltipMaximizedMark = nullptr;
    qx::MenuItem* m_pLevelupTooltipExpandButton = nullptr;
    // The maximized mark, held decoded while the tooltip is up: a tap on its button shows it in its frame.
    qx::PicturesAhead m_levelupTooltipPictures;
    qx::Node* m_pThemeUnlockedTooltip = nullptr;
    // ==== end of free spins, bonus hand-off and level complete ====

    // ==== server odds and spin results (BaseStageServerOdds.cpp) ====
public:
    // The server's spin-result queue and the first-run result sets of this machine; the stage owns it.
    class SpecialSpinResultController* getSpecialSpinResultController() const {
        return m_pSpecialSpinResultController;
    }
    // Made when the machine opens (it asks the server whether the queue is on), released with the stage.
    virtual void initSpecialSpinResultController();
    virtual void releaseSpecialSpinResultController();
    // Around the fill of the reels of a spin: the next queued result forces the visible rows of this
    // spin only.
    virtual void beginServerSpinResult();
    virtual void endServerSpinResult();
    // The odds id of the spin's report: the id of the server result in use, else the odds service's.
    virtual std::string getSpinResultOddsID();

protected:
    SpecialSpinResultController* m_pSpecialSpinResultController = nullptr;
    // ==== end of server odds and spin results ====

    // ==== surprises: triggers, flying sack and diamond, genie ====
public:
    // ---- triggers (BaseStageSurprises.cpp) ----
    // One chance in P (a draw that is 0 modulo P, never for P <= 0) and more than M spins since the last
    // one shown. The flying items are drawn by processSpin; genie and leprechaun after a losing spin
    // without wilds; the hot machine once per visit on a winning spin of the day's hot machine.
    virtual void processGenie();
    virtual void processLeprechaunSurprise();
    virtual void processHotMachineSurprise();
    virtual void processRotatingSantaSurprise() {}

    // ---- flying sack and flying diamond ----
    // On a machine of the teleporting sack (AppSettings::doesMachineHaveTeleportingSack) the coin sack is that
    // one, added at TeleportingSack::kTag with its prize range the flying sack's; the gem sack stays the flying one.
    virtual void dispFlyingSackLayer();
    void dispTeleportingSack();
    virtual void dispFlyingDiamondLayer();
    // The sack while it is on the machine, else nullptr (what a tap must catch: its getFlyingObject()).
    class FlyingSack* getFlyingSack() const {
        return m_pFlyingSack;
    }
    // Called by the flying item once it has left the screen (collected or flown off).
    virtual void removeFlyingSackLayer();
    virtual void removeFlyingDiamondLayer();
    // The coins the spin's surprises paid into the balance (the flying sack's); cleared when a spin starts.
    virtual void addToSurpriseWinsOfSpin(double amount) {
        m_spin.surpriseWins += amount;
    }
    double getSurpriseWinsOfSpin() const {
        return m_spin.surpriseWins;
    }
    // The reply of "getflyinggemmachines.php": the two machine lists, stored only when both are arrays
    // of strings.
    virtual void responsePollServerForFlyingGemMachines(qx::Ref* response);

    // ---- genie (BaseStageGenie.cpp) ----
    virtual void dispGenie();
    // The genie and its lamp, decoded on the workers as a spin's genie is due, a second before it shows.
    static void preloadGeniePictures();
    virtual void genieRandomSymbolChange(qx::Ref* sender, qx::Ref* genie);
    virtual void changeSymbolToWild(qx::Ref* sender, SymbolSprite* symbol);
    virtual void playGenieTouchesSymbolEffect();
    virtual void addFireOverSymbol(qx::Ref* sender, SymbolSprite* symbol);
    virtual void removeGenie(qx::Ref* sender, qx::Ref* genie);
    // The wilds the genie plants: min + r mod (max - min), so min to max - 1; min when max is not above min.
    virtual int drawGenieWildCount();
    virtual void startBackgroundEmitter(qx::Ref* sender, qx::Ref* emitter);
    virtual void removeBackgroundEmitter(qx::Ref* sender, qx::Ref* emitter);
    virtual void pauseBackgroundEmitter(qx::Ref* sender, qx::Ref* emitter);
    virtual void resumeBackgroundEmitter(qx::Ref* sender, qx::Ref* emitter);
    bool isGenieDisplayed() const {
        return m_bGenieDisplayed;
    }
    // The prize factor of a flying item: an integer from min to max inclusive (min when max < min).
    static int drawSurprisePrizeFactor(int minWin, int maxWin);

protected:
    // The world point a flying item starts from: the gem or coin balance label (its parent converts),
    // scaled by `factor` first; the top left of the play area when the label is missing.
    qx::Vec2 surpriseStartPoint(bool gem, float factor);
    void onDispGenieDelay(float dt);
    void onDispLeprechaunDelay(float dt);
    // Puts the 15 visible symbol pictures at that z-order.
    void setVisibleSymbolsZOrder(int zOrder);

    bool m_bFlyingGemSack = false;
    bool m_bFlyingGem = false;
    bool m_bGenieDue = false;
    bool m_bLeprechaunDue = false;
    bool m_bHotMachineDue = false;
    bool m_bHotMachineTested = false;
    float m_fGenieSoundPitch = 1.f;
    class FlyingSack* m_pFlyingSack = nullptr;
    qx::Node* m_pFlyingDiamond = nullptr;
    // The flying diamond's (and gem's) pictures, held from the first spin on while the machine is open.
    qx::PicturesAhead m_flyingDiamondPictures;
    // Laid over the machine while the genie or the leprechaun runs; a child of the stage.
    qx::Node* m_pSurpriseDarkLayer = nullptr;
    // The genie's nodes while it runs (children of the stage, not retained); the timeline node carries the
    // stage's own steps of the show, so removing it cancels them.
    qx::Node* m_pGenie = nullptr;
    qx::Node* m_pGenieTimeline = nullptr;
    qx::Node* m_pGenieLamp = nullptr;
    qx::Node* m_pGenieSmoke = nullptr;
    qx::Node* m_pGenieFireWalls[4] = {};
    // ==== end of surprises: triggers, flying sack and diamond, genie ====

    // ==== surprises: leprechaun, hot machine, rotating Santa, behind reels ====
public:
    // ---- leprechaun (BaseStageLeprechaun.cpp) ----
    // The show over a losing spin of the day's leprechaun machine: the rainbow crosses from 3.5 s to 13.5 s,
    // then gold coins replace some symbols; for 5 s each tapped coin pays half the total bet and turns its
    // symbol wild. Then the untapped symbols come back and the stop processing runs again on the new grid.
    virtual void dispLeprechaunSurprise();
    virtual void leprechaunSurpriseShowCoins();
    // The pointing hand over the first coin of a player's first leprechaun; proceeding opens the tapping.
    virtual void loadFirstExperienceLeprechaun(qx::Ref* item);
    virtual void startLeprechaunSurpriseGame();
    virtual void onDiamondTouch(qx::Ref* item);
    virtual void removeLeprechaunSurprise();
    // The number of coins: min + r mod (max - min) of the odds service, so min to max - 1; never fewer than
    // one, never more than `candidates` (logged when the service's bounds are out of order).
    virtual int drawLeprechaunCoinCount(int candidates);
    // The coin's menu item on the symbol at that place of m_pSurpriseSymbols (its tag), or nullptr where no
    // coin is (any more).
    qx::MenuItem* getLeprechaunCoinItem(int place);
    int getLeprechaunCoinCount();

    // ---- hot machine and the daily machines (BaseStageHotMachine.cpp) ----
    // A bonus of 15 % of the spin's win with fire over the win bar; the big-win check then tests the win
    // with the bonus. The next free or auto spin waits until the fire has gone.
    virtual void dispHotMachineSurprise();
    virtual void removeHotMachineSurprise(qx::Ref* sender = nullptr);
    virtual void dispRotatingSantaSurprise();
    virtual void onRotatingSantaClosed();
    qx::Sprite* getHotMachineLobbySprite() const {
        return m_pHotMachineLobbySprite;
    }
    // From the start of the hot-machine surprise until its own big-win check: the caller of the surprise
    // test skips its big-win check then (m_bHotMachineDisplayed is already clear when the test returns).
    bool isHotMachineSurpriseRunning() const {
        return m_bHotMachineSurpriseRunning;
    }

    // ---- behind-reels experience (BaseStageBehindReels.cpp) ----
    // After a losing spin the reels slide off to the left over a feature standing behind them (the money
    // train); when it ends they slide back and the spin finishes. The spin stays unfinished meanwhile.
    virtual bool doesSupportBehindReels();
    virtual void processBehindReels();
    virtual void removeBehindReels();
    // The overlay chosen by weight and created, or nullptr.
    virtual class BehindReels* GetBehindReelsExperience();
    virtual void onBehindReelsClosed(qx::Ref* sender);
    virtual void onBehindReelsCollected(qx::Ref* sender);
    virtual void dispBehindReels();
    virtual bool isBehindReelsDisplayed() {
        return m_bBehindReelsDisplayed;
    }
    // The level-up popup is on its way: shown to the game, its nodes built in the next frame.
    bool isLevelCompletePopupDue() const {
        return m_bLevelCompleteDisplayed && !m_pLevelComplete;
    }
    bool isBehindReelsDue() const {
        return m_bBehindReelsDue;
    }

protected:
    // The spin-options panel's buttons on or off (nothing before the screen has the panel).
    void setSpinOptionsButtonsEnabled(bool enabled);
    // The win label of the screen, or nullptr before the screen has one.
    qx::Node* surpriseWinLabel();
    void finishHotMachineSurprise(qx::Node* emitter);
    void payHotMachineBonus(double bonus, qx::Node* label, float rise);
    void onDispBehindReelsDelay(float dt);
    void onRemoveBehindReelsOverlay(float dt);
    void onBehindReelsReturned(float dt);
    // The smoke of the reels' slide: two stopped emitters at z 98, or none without the art.
    void addBehindReelsSmoke(qx::Node* smoke[2]);
    void moveBehindReels(bool away);

    bool m_bBehindReelsDue = false;
    bool m_bRotatingSantaDue = false;
    qx::Node* m_pCloverEmitter = nullptr;
    qx::Sprite* m_pHotMachineLobbySprite = nullptr;
    bool m_bHotMachineSurpriseRunning = false;
    // The badge's running blink (a qx::Action of the stage), stopped when the bonus is paid.
    qx::Ref* m_pHotMachineBlinkAction = nullptr;
    // ==== end of surprises: leprechaun, hot machine, rotating Santa, behind reels ====

    // ==== simulated wins, leaving, gamble, info screens, unlocked layer, puzzle ====
public:
    // ---- simulated wins and currency shooting (BaseStageSimulatedWins.cpp) ----
    // Features outside the reels name themselves (a qx::String) as the source of the wins they simulate.
    virtual void setCurrentlyReportedWinSource(qx::Ref* source);
    virtual void resetCurrentlyReportedWinSource();
    const std::string& getCurrentlyReportedWinSource() const {
        return m_sCurrentlyReportedWinSource;
    }
    // A mystery prize of total bet x the odds' mystery value x 1 to 3, shown by the box popup.
    virtual void simulateMysteryBoxWin();
    virtual void simulateBonusWin();
    // Coins paid at once (flying from the spin button to the balance when shoot); reported as whole coins.
    virtual void simulateCoinsWin(double coins, bool shoot);
    virtual void addFreeSpinSource(qx::Node* node);
    virtual void reportSimulatedCoinsWinToBalance(int64_t amount);
    // Only animates: 20 icons to each wallet label whose flag is set; the callback (on the stage) runs once
    // per currency shot. The caller credits the currencies.
    virtual void shootCurrencyToBalanceFromPosition(const qx::Vec2& from, qx::SEL_CallFunc callback, bool coins,
                                                    bool gems, bool blackDiamonds);

    // ---- leaving the machine (BaseStageExit.cpp) ----
    virtual void exitScene();
    virtual void exit();
    // Posts "BASESTAGE_PREPARE_TO_EXIT_MACHINE" (an observer may hold the exit with delayExitMachine), cleans
    // the stage up and opens the destination behind the transition layer.
    virtual void exitTo(const std::string& destination);
    virtual void delayExitMachine();
    virtual void cancelDelayExitMachine();
    virtual void continueToExitMachine();
    virtual void stageCleanup();
    const std::string& getExitTo() const {
        return m_sExitTo;
    }
    bool isExitDelayed() const {
        return m_bDelayExitMachine;
    }
    bool isExiting() const {
        return m_bIsExiting;
    }

    // ---- double or nothing, no money, mystery box (BaseStageGamble.cpp) ----
    // False (nothing opens) while the machine is busy.
    virtual bool dispDoubleOrNothingLayer();
    // The gamble layer closes: `played` reports win against the stake m_dLastWin and pays the gain its guesses owe
    // (a lost stake was charged by the guess that lost it).
    virtual bool removeDoubleOrNothingLayerWithWin(double win, bool played);
    // A guess of the open gamble: a right one owes the gain over m_dLastWin, a wrong one charges m_dLastWin, each
    // in a commit of its own (black diamonds in whole counts).
    void settleGambleGuess(double win) override;
    virtual void scaleInDoubleOrNothingBtn();
    virtual void scaleOutDoubleOrNothingBtn();
    virtual void removeNoMoneyLayer();
    virtual qx::Node* returnNoMoneyLayer() {
        return m_pNoMoneyLayer;
    }
    virtual void dispMysteryLayer();
    virtual void removeMysteryLayer();
    virtual void dispMysteryWinLayer();
    // Pays the mystery prize (black diamonds in whole units).
    virtual void removeMysteryWinLayer();
    virtual void onMysteryBoxDelay(float dt = 0.f);
    bool isDoubleOrNothingDisplayed() const {
        return m_bDoubleOrNothingDisplayed;
    }
    qx::Node* getDoubleOrNothingLayer() const {
        return m_pDoubleOrNothing;
    }
    qx::Node* getMysteryBoxLayer() const {
        return m_pMysteryBoxLayer;
    }
    qx::Node* getMysteryBoxWinLayer() const {
        return m_pMysteryBoxWinLayer;
    }

    // ---- info and paytable screens (BaseStageInfo.cpp) ----
    virtual void dispSymbolLayer();
    virtual void openInfoScreen();
    // The pictures the paged info screen opens with, decoded on the workers before it is built.
    virtual std::vector<std::string> infoScreenPictures();
    virtual qx::Node* returnSymbolLayer() {
        return m_pInfoScreenLayer;
    }
    virtual void dispSpecialPaytableScreen();
    virtual void onSpecialPaytableClosed(qx::Ref* sender = nullptr);
    virtual void addInfoScreenPage(qx::Node* page);
    // Opens the single-picture paytable the frame after its picture and close button are decoded on the workers;
    // `first` runs just before it is built (the screen it takes the place of closing).
    void openSpecialPaytableScreen(std::function<void()> first = nullptr);
    static std::vector<std::string> specialPaytablePictures();
    // The current machine's pictures of these names (Tools::imageNameByStage), as a screen of it declares them.
    static std::vector<std::string> stagePictures(std::initializer_list<const char*> names);
    virtual void removeEditableInfoScreen();
    qx::Node* getEditableInfoScreen() const {
        return m_pEditableInfoScreen;
    }
    virtual bool getIsInfoScreenDisp() {
        return m_bIsInfoScreenDisp;
    }
    // The machines that show one paytable picture of their own instead of the paged info screen.
    static bool hasSinglePicturePaytable(const std::string& theme);

protected:
    bool m_bDelayExitMachine = false;
    bool m_bIsExiting = false;
    bool m_bExitFromMenu = false;
    qx::Node* m_pDoubleOrNothing = nullptr;
    bool m_bDoubleOrNothingDisplayed = false;
    // Retained while shown.
    qx::Node* m_pNoMoneyLayer = nullptr;
    qx::Node* m_pMysteryBoxLayer = nullptr;
    qx::Node* m_pMysteryBoxWinLayer = nullptr;
    // The prize popup is up and its prize not yet paid.
    bool m_bMysteryPrizeUnpaid = false;
    qx::Node* m_pInfoScreenLayer = nullptr;
    bool m_bIsInfoScreenDisp = false;
    qx::Node* m_pSpecialPaytableLayer = nullptr;
    qx::Node* m_pEditableInfoScreen = nullptr;
    // ==== end of simulated wins, leaving, gamble, info screens, unlocked layer, puzzle ====
};
