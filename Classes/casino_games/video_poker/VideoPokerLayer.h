#pragma once
// Video poker ("video_poker"): a jacks-or-better table on a screen of its own beside the slot machines, opened
// by the stage factory through scene(). It bets coins only (g_eBetCurrencyType 0), from its own table of
// eleven bets, and runs the player's level progress and level-up itself.
//
// What is built: the whole screen (top bar with balances, level and its progress bar, the three buy buttons
// and the menu button; the table with five card backs, the banner, the result box and the double marks; the
// bottom bar with pay table, bet minus and plus, the bet label, deal, draw and take win, the win bar and the
// double button), the touch lock (disableTouches / enableTouches post "BASESTAGE_SET_BTN_STATES"), the banner,
// the deal and double light sweeps, the buy-button glow, the per-frame bet-label colour, the bets (the level
// unlocks them; the index is saved under "VideoPokerLineBetIndex"), the level-up (the full popup, tag
// kLevelCompletePopupTag, or the minimised tooltip, each with its bonus paid once) and the road back to the
// lobby (the menu button: the wallet is saved, the "Loading..." cover for 0.3 s, then the lobby in a 0.4 s
// fade). The hand (VideoPokerLayerDeal.cpp: deal, hold, draw, take win; VideoPokerLayerDouble.cpp: double or
// nothing), the pay-table panel (VideoPokerLayerPayTable.cpp), the stores, the out-of-coins popup, promotions
// and the special-event badge (VideoPokerLayerStores.cpp).
//
// The class is split over files:
//   VideoPokerLayer.cpp          the screen's life: entering, the touch lock, the banner, the sweeps, the frame,
//                                the road back to the lobby
//   VideoPokerLayerLayout.cpp    the layout: bars, buttons, the table, the sweeps and the labels
//   VideoPokerLayerBets.cpp      the bets, the level's highest, the saved index and the bet buttons
//   VideoPokerLayerDeal.cpp      one hand: deal, hold, draw, judgement, take win
//   VideoPokerLayerDouble.cpp    double or nothing
//   VideoPokerLayerPayTable.cpp  the pay-table panel
//   VideoPokerLayerLevel.cpp     the level progress bar and the level-up
//   VideoPokerLayerStores.cpp    the stores, the out-of-coins popup, promotions and the special-event badge
//
// How a player (and the host's scripted player) uses it: the menu button (kMenuButtonTag) leaves while no hand
// is played, and while a won hand offers take win or double (leaving takes the win); the bet buttons
// (kBetMinusButtonTag, kBetPlusButtonTag) step the bet within the level's maximum; the deal button
// (kDealButtonTag, bottom right) and the banner deal. The back key closes the pay table while it is open, else
// opens the native exit dialog.
//
// Instance(): the layer initialised last, while it is on screen or alive; nullptr once it has left its scene
// or is freed. The promotions use it while the page state is 6 (set here), and read isLeaving() before they
// fly currency to its labels. Game thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"
#include "casino_games/video_poker/VideoPokerCard.h"
#include "machines/grid/GridLevelDisplay.h"
#include "nodes/Layer.h"
#include "renderer/PicturesAhead.h"
#include "store/NoMoneyPicturesAhead.h"
#include "store/promotions/VideoPokerScreen.h"

class ComponentPlayer;
class LevelComplete;
class SpecialTimedEvent;
class VideoPokerCard;
class VideoPokerDeck;
class VipSlidingPromoLayer;
namespace qx {
class Action;
class LabelBMFont;
class Menu;
class MenuItem;
class ParticleSystemQuad;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace qx

// The eleven coin bets of the table and the level from which each may be chosen (entry 0 is read only by
// the minimised level-up announcement; bet 0 is always allowed).
constexpr int kPokerBetCount = 11;
extern const int pokerBetArray[kPokerBetCount];
extern const int pokerLevelRaiseBetArray[kPokerBetCount];

class VideoPokerLayer : public qx::Layer, public VideoPokerScreen {
public:
    static constexpr const char* kThemeTag = "video_poker";
    static constexpr int kPageState = 6;
    static constexpr int kNoMoneyLayerZOrder = 21;
    static constexpr int kTransitionZOrder = 21;
    static constexpr int kLevelCompletePopupTag = 6546445;
    static constexpr int kLevelCompletePopupZOrder = 22;
    static constexpr int kTouchBlockerZOrder = 17;
    static constexpr int kLevelUpTooltipZOrder = 16;
    static constexpr int kBuyGlowTag = 131314552;
    // The buy buttons' shine, its frames "<kBuyShine>_0" to "_33", and the coin a take win shoots.
    static constexpr const char* kBuyShine = "Others/buyBtnAnimation/generic_ui_btn_more_currency_01";
    static constexpr int kBuyShineFrames = 34;
    static constexpr const char* kTakeWinCoin = "Others/Valentine/valentine_collection_completed-coin";
    // Button tags (the host's scripted player finds them by these).
    static constexpr int kMenuButtonTag = 5146301;
    static constexpr int kBetMinusButtonTag = 5146302;
    static constexpr int kBetPlusButtonTag = 5146303;
    static constexpr int kDealButtonTag = 5146304;
    static constexpr int kDrawButtonTag = 5146305;
    static constexpr int kTakeWinButtonTag = 5146306;
    static constexpr int kDoubleButtonTag = 5146307;
    static constexpr int kPayTableButtonTag = 5146308;
    static constexpr int kBuyCoinsButtonTag = 5146309;
    static constexpr int kBuyGemsButtonTag = 5146310;
    static constexpr int kBuyBlackDiamondsButtonTag = 5146311;
    static constexpr int kDealFrameCount = 28;
    static constexpr int kDoubleFrameCount = 25;

    static qx::Scene* scene();
    static VideoPokerLayer* create();
    // The layer initialised last, while it is on screen; nullptr otherwise.
    static VideoPokerLayer* Instance();
    static qx::Sprite* createPokerSpriteWithName(const std::string& name);
    static void saveHistoryVariables();

    bool init() override;
    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void keyBackClicked() override;
    // What the table shows in the frames of its play: the cards, their hold mark and glow, the buy buttons'
    // shine, the coins of a take win and the pay table. Decoded on the workers as the table shows and kept while it is
    // open.
    static std::vector<std::string> playPictures();
    // The pay table's panel, its rows' highlights and its close button: among the play's pictures, so that the
    // pay-table button opens the panel without decoding them in its frame.
    static std::vector<std::string> payTablePictures();

    std::string getThemeTag() const { return kThemeTag; }

    // Keeps the tab shown over the game (a reference while the game lives), replacing one kept before.
    void registerVipSlidingPromoLayer(VipSlidingPromoLayer* layer) override;
    VipSlidingPromoLayer* getVipSlidingPromoLayer() const { return vipSlidingPromo; }

    // The bet in coins (a stake set from outside with setBetSum holds until the bet next changes).
    double getBetSum() const override { return betSum; }
    void setBetSum(double bet) { betSum = bet; }
    // Where bought currency flies: a label given by setBalanceLabels, else the top bar's places.
    qx::Vec2 getGlobalLabelBalancePosition() override;
    qx::Vec2 getGlobalLabelGemsPosition() override;
    qx::Vec2 getBlackDiamondsBalanceLabelGlobalPosition() override;
    void setBalanceLabels(qx::Node* coins, qx::Node* gems, qx::Node* blackDiamonds);

    // The menu button: leaves for the lobby while touches are on and no hand is played, or a won hand offers
    // take win or double (the win is paid as take win pays it); once.
    virtual void onBackHome(qx::Ref* sender = nullptr);
    bool isLeaving() const override { return isExiting; }
    qx::Node* screenNode() override { return this; }
    // The game's touches go off or on: posts "BASESTAGE_SET_BTN_STATES" with the bool "state".
    virtual void setButtonsEnabled(bool enabled);
    void disableTouches();
    void enableTouches();
    bool areTouchesEnabled() const { return touchesEnabled; }
    void toggleMenuAndBetButtons(bool on);
    bool areMenuAndBetButtonsEnabled() const { return menuAndBetButtonsEnabled; }
    void toggleAllBgButtons(bool enabled);
    void unscheduleAllTasks();
    void removeComponents();

    // A hand the balance cannot pay: the out-of-coins popup, one at a time, and "not_enough_coins".
    virtual void onNoMoreCoins();
    virtual void onNoMoneyLayerClosed();
    // The buy button: the popup goes (the game's store comes with the stores).
    virtual void onNoMoneyOpenStore();
    qx::Node* getNoMoneyLayer() const { return noMoneyLayer.get(); }

    // The stores over the table. The coin and gem stores share one opener, one guard and one darkening
    // layer (it stays while the player switches between them); the black-diamond store has its own. While a
    // store is open the table's touches stay locked; a store that cannot open unlocks them again.
    static constexpr int kStoreZOrder = 20;
    static constexpr int kStoreShadowZOrder = 20;
    static constexpr int kBlackDiamondStoreShadowZOrder = 19;
    static constexpr int kNoMoneyLayerTag = 6546441;
    static constexpr int kPromotionsZOrder = 99;
    static constexpr const char* kCoinStoreSource = "VIDEO_POKER_COIN_STORE";
    static constexpr const char* kBlackDiamondStoreSource = "video_poker";
    static std::string getPurchaseSource() { return kCoinStoreSource; }
    // The gem store's request for the coin store.
    void onBuy(qx::Ref* sender = nullptr);
    void dispCoinStoreLayer(bool gems);
    void dispBlackDiamondStore();
    // The coin and gem stores' close callback: the object tells whether the player moves to the other store.
    void removeStore(qx::Ref* switching = nullptr);
    void onFailedToOpenStore(qx::Ref* sender = nullptr);
    void removeBlackDiamondStore();
    void onFailedToOpenBlackDiamondStore();
    // The out-of-coins popup's answers: closed, or buy (the coin store opens although the deal locked touches).
    void onNoMoreCoinsLayerClosed();
    void onOpenStore();
    // A ready promotion over the table (as each frame does).
    void checkPromos();
    // 0.25 s after the enter transition: the offers waiting for the table.
    void showPromotionsAfterTransition();
    // The special timed events shown to machines, under the level label: the countdown and the name in turn
    // through a 16 s cycle, then the next such event (its icon swapped in); gone once none is active.
    static constexpr int kSpecialEventsPlace = 0;
    void manageSpecialEvents();
    void onSpecialEventLabelUpdate(float dt);
    void endSpecialEventUpdate();
    qx::Node* getSpecialEventHolder() const { return specialEventHolder; }
    SpecialTimedEvent* getCurrentSpecialEvent() const;
    double getSpecialEventElapsed() const { return specialEventElapsed; }
    // The pay-table panel over the table: the nine paying hands three to a line with their multipliers, and
    // the example hand of the highlighted row, stepping every 2.0 s from the royal flush until a row is tapped.
    static constexpr int kPayTableZOrder = 21;
    static constexpr int kPayTableShadowZOrder = 20;
    static constexpr int kPayTableCardCount = 5;
    // The close button's menu within the panel, above the rows' menu.
    static constexpr int kPayTableCloseZOrder = 3;
    void preparePayTable();
    void setPayTableCards(int result);
    void showNextPayTableHand(float dt = 0.f);
    void onSelectedPayTableItem(qx::Ref* item);
    // The close button and the back key: the panel goes and the table takes touches again; nothing while no
    // panel is shown.
    void onClosePayTable(qx::Ref* sender = nullptr);
    bool isPayTableShown() const;
    // Cards that cannot act (the pay table's examples) and the blocker under the panel.
    void doNothing(qx::Ref* sender = nullptr);
    void selectPayTableItem(int row);
    void togglePayTableButton(int row);
    qx::Sprite* getPayTableLayer() const { return payTableLayer; }
    qx::MenuItem* getPayTableItem(int row) const;
    VideoPokerCard* getPayTableCard(int i) const;
    int getSelectedPayTableItem() const { return selectedPayTableItem; }
    int getNextPayTableHand() const { return nextPayTableHand; }
    qx::Node* getOpaqueBackground() const { return opaqueBackground; }
    bool isCoinStoreShown() const { return isCoinStoreOpen; }
    bool isBlackDiamondStoreShown() const { return isBlackDiamondStoreOpen; }
    qx::Node* getCoinStore() const { return coinStore.get(); }
    qx::Node* getBlackDiamondStore() const { return blackDiamondStore.get(); }
    qx::Node* getCoinStoreShadow() const { return coinStoreShadow.get(); }
    qx::Node* getBlackDiamondStoreShadow() const { return blackDiamondStoreShadow.get(); }

protected:
    qx::RefPtr<qx::Node> coinStore;
    qx::RefPtr<qx::Node> blackDiamondStore;
    qx::RefPtr<qx::Node> coinStoreShadow;
    qx::RefPtr<qx::Node> blackDiamondStoreShadow;
    qx::Node* specialEventHolder = nullptr;
    double specialEventElapsed = 0.0;
    qx::RefPtr<qx::Ref> currentSpecialEvent;
    qx::Sprite* payTableLayer = nullptr;
    qx::Menu* payTableMenu = nullptr;
    std::array<qx::MenuItem*, 9> payTableItems{};
    // The example cards (VideoPokerCard), or none.
    std::array<qx::RefPtr<qx::Ref>, kPayTableCardCount> payTableCards;
    int selectedPayTableItem = 0;
    int nextPayTableHand = 1;

public:
    void displayBanner(const std::string& text);
    void runDealButtonAnimation();
    void runNextDealButtonFrame(float dt = 0.f);
    void runNextDoubleButtonFrame(float dt = 0.f);
    void animateBuyBtns(float dt = 0.f);
    void onFinishedUpdatingBalance(qx::Ref* object = nullptr);

    // The hand's buttons.
    void onDeal(qx::Ref* sender = nullptr);
    void onDraw(qx::Ref* sender = nullptr);
    void onTakeWin(qx::Ref* sender = nullptr);
    void onDouble(qx::Ref* sender = nullptr);
    // One hand: the table cleared (then step), the five cards laid out, the hold phase, the draw and the
    // result; a paying hand offers take win or double.
    void prepareNextGame(void (VideoPokerLayer::*step)());
    void startDealing();
    void prepareDealCardsLogic();
    // While the deck calls the card too like the cards recorded in this hand, another one is drawn.
    VideoPokerCard* replaceCard(VideoPokerCard* card, qx::SEL_MenuHandler selector);
    VideoPokerCard* generateRandomCard(qx::SEL_MenuHandler selector);
    VideoPokerCard* GetCardAtWithSelector(int index, bool red, qx::SEL_MenuHandler selector);
    void setDrawState();
    void onCardHeld(qx::Ref* item);
    void holdCard(qx::Ref* item);
    void glowCard(qx::Ref* item);
    void grayOutAllCards();
    POKER_WIN_RESULT findPokerMatches();
    void playGameResult();
    void calcGameResult();
    void displayYouWinLabels();
    void showWinningButtons();
    void afterTakeWin();
    // Pays the win offered (the owed record, once) and withdraws the menu button the offer showed.
    void payOfferedWin(const char* source);
    // While a won hand offers take win or double the menu button shows (the bet buttons stay withdrawn).
    void offerMenuButtonWithTheWin(bool offered);
    void reportDealAnalytics();
    std::string getCardsValuesAsText() const;
    void updateWinSumLabel(const std::string& text);
    // The win offered for take win or double is owed (OwedPrizes, under a fresh id of kOwedWinPrefix) from
    // the commit that shows it: the hand's result, then each won double at its pick with the doubled amount.
    // Take win pays it; a lost double withdraws it at its pick. A stop with a win on the table leaves it
    // owed, and the launch pays it.
    static constexpr const char* kOwedWinPrefix = "videoPoker.win";
    // Where an older version kept the win on the table (paid only when the table opened again).
    static constexpr const char* kKeptWinKey = "VideoPokerKeptWin";
    void oweOfferedWin();
    void withdrawOfferedWin();
    const std::string& getOwedWinId() const { return owedWinId; }
    // The launch: a win an older version kept under kKeptWinKey is owed in the one record, and the key
    // removed in the same commit (a value that is no amount is dropped, logged), so it is paid once.
    static void moveKeptWinOfAnOlderVersion();
    // Double or nothing.
    void generateDoubleOrNothingCards();
    void onDoubleCardSelected(qx::Ref* item);
    void replaceFirstCardToHighest();
    void setOtherCardToBeHighest(int picked);
    void handleDoubleOrNothingResult(bool won);
    void runDoubleButtonAnimation();
    bool getCanUserWinDouble();
    // Ace highest, suits do not count, a tie wins.
    static bool isDoubleGuessWon(int dealerValue, int pickedValue);
    VideoPokerCard* getHandCard(int i) const {
        return i >= 0 && i < 5 ? handCards[static_cast<size_t>(i)].get() : nullptr;
    }
    bool getCanWinHand() const { return canWinHand; }
    bool getHandIsFinal() const { return handIsFinal; }
    bool getIsDoubling() const { return isDoubling; }
    int getDoubleRounds() const { return doubleRounds; }
    // The table offers this win as a hand's result offers it (owed).
    void setCurrentWinForDouble(int64_t win) {
        currentWin = win;
        owedWinId.clear();
        oweOfferedWin();
    }

protected:
    std::array<qx::RefPtr<VideoPokerCard>, 5> handCards;
    void replaceHandCard(int place, VideoPokerCard* card);

public:
    void onPayTable(qx::Ref* sender = nullptr);
    void onBuyMoreCoins(qx::Ref* sender = nullptr);
    void onBuyGems(qx::Ref* sender = nullptr);
    void onBuyBlackDiamonds(qx::Ref* sender = nullptr);
    // The table back to its start: the five card backs, the maximum bet for the level, the bet buttons
    // offered again and the deal sweep.
    void resetGame();
    void refreshWinLabelWithWinSum(bool animate);
    // The current bet's experience into the level, and the bar to the new percentage.
    void updateLevelProgress();

    // Bets.
    void onBetMinus(qx::Ref* sender = nullptr);
    void onBetPlus(qx::Ref* sender = nullptr);
    // The highest index the level allows (the entries 1 to 10 of the raise table at most the level).
    static int maxBetIndexForLevel(int level);
    void calculateMaxBetIndex();
    void refreshBetLabelWithCurrentBetIndexValue();
    void dispLabelInfo() { refreshBetLabelWithCurrentBetIndexValue(); }
    void updateBetLabelDisplay();
    void updatePlusMinusButtonsStates();
    void saveCurrentBet();
    void setPreviousBet();
    void calcBet();
    // Whether the coin balance pays the current bet (compared in double).
    bool canAffordCurrentBet() const;
    static void setCurrentBetCurrencyType(int type);
    int getBetIndex() const { return betIndex; }
    int getMaxBetIndex() const { return maxBetIndex; }
    int getPreviousMaxBetIndex() const { return previousMaxBetIndex; }
    int getCurrentBet() const { return currentBet; }

    // Level progress and level-up.
    void initLevelProgress();
    void stopLevelProgressSystem();
    void setLevelCompletePending(bool pending) { levelCompletePending = pending; }
    void processlevelComplete();
    void dispLevelComplete();
    void dispLevelCompleteWithTooltipAndLevelCompleteBonus(double bonus, bool unlockedBet, int bet);
    void handleMinimizedLevelupPopup();
    // The full popup's responder: removes it and pays the level-up bonus, once per popup.
    void removeLevelComplete();
    void toggleIsLevelupShownMinimized(qx::Ref* sender = nullptr);
    void addToCurrentWin(double amount);
    void dispThemeUnlockedLayerAsTooltipWithPosition(const qx::Vec2& point);
    void onThemeUnlockedLayerTooltipClosed();
    int64_t getCurrentWin() const { return currentWin; }

    // What the tests and the host look at.
    qx::MenuItem* getMenuButton() const { return menuButton; }
    qx::MenuItem* getBetMinusButton() const { return betMinusButton; }
    qx::MenuItem* getBetPlusButton() const { return betPlusButton; }
    qx::MenuItem* getDealButton() const { return dealButton; }
    qx::MenuItem* getDrawButton() const { return drawButton; }
    qx::MenuItem* getTakeWinButton() const { return takeWinButton; }
    qx::MenuItem* getDoubleButton() const { return doubleButton; }
    qx::MenuItem* getBuyCoinsButton() const { return buyCoinsButton; }
    qx::MenuItem* getBuyGemsButton() const { return buyGemsButton; }
    qx::MenuItem* getBuyBlackDiamondsButton() const { return buyBlackDiamondsButton; }
    qx::Sprite* getBetMinusDisabled() const { return betMinusDisabled; }
    qx::Sprite* getBetPlusDisabled() const { return betPlusDisabled; }
    qx::Sprite* getBetPlusLock() const { return betPlusLock; }
    qx::Sprite* getMenuButtonDisabled() const { return menuButtonDisabled; }
    qx::LabelBMFont* getBetLabel() const { return betLabel; }
    qx::LabelBMFont* getWinLabel() const { return winLabel; }
    qx::LabelBMFont* getLevelLabel() const { return levelLabel; }
    qx::Sprite* getBannerBg() const { return bannerBg; }
    qx::LabelBMFont* getBannerLabel() const { return bannerLabel; }
    qx::Sprite* getDealButtonFrame(int i) const;
    qx::Sprite* getDoubleButtonFrame(int i) const;
    int getDealFrameIndex() const { return dealFrameIndex; }
    qx::Sprite* getCardCover(int i) const { return i >= 0 && i < 5 ? cardCovers[i] : nullptr; }
    qx::Sprite* getLevelUpTooltip() const { return levelDisplay.getTooltip(); }
    qx::Sprite* getLevelUpTooltipMaximizedMark() const { return levelDisplay.getMaximizedMarker(); }
    qx::Node* getThemeUnlockedTooltip() const { return levelDisplay.getThemeUnlocked(); }
    qx::Menu* getTouchBlockerMenu() const { return touchBlockerMenu; }
    qx::ProgressTimer* getLevelProgressBar() const { return levelProgressBar; }
    ComponentPlayer* getBalanceComponent() const { return balanceComponent; }
    VideoPokerDeck* getDeck() const { return deck.get(); }
    float getFontScale() const { return fontScale; }

protected:
    VideoPokerLayer() = default;
    ~VideoPokerLayer() override;

    void initView();
    void prepareResultBox();
    void prepareAnimationButtons();
    void prepareDisabledButtons();
    void setLabels();
    // A button of two stage images of the machine (a stand-in of finger size when they are missing).
    qx::MenuItem* stageButton(const std::string& normal, const std::string& selected,
                              void (VideoPokerLayer::*handler)(qx::Ref*), int tag);
    qx::LabelBMFont* bigLabel(const std::string& text, float scale);
    // The stores, the out-of-coins popup's store and the events ask for what is ready here.
    void showReadyPromotions();
    // The "Loading..." cover (the page state 7) and 0.3 s later the lobby through a 0.4 s fade.
    void leaveToLobby();
    void payLevelUpBonus(double bonus, const char* source);
    qx::Vec2 labelPosition(qx::Node* label, const qx::Vec2& fallback) const;

    unsigned int takeWinSoundId = 0;
    qx::Size winSize;
    qx::Sprite* background = nullptr;
    VipSlidingPromoLayer* vipSlidingPromo = nullptr;
    ComponentPlayer* balanceComponent = nullptr;
    LevelComplete* levelCompletePopup = nullptr;
    bool storeRequestedByNoCoinsPopup = false;
    bool isCoinStoreOpen = false;
    bool isBlackDiamondStoreOpen = false;
    bool hasPlayedHand = false;
    bool touchesEnabled = false;
    bool menuAndBetButtonsEnabled = false;
    bool isDoubling = false;
    bool tableCleared = false;
    bool dealerMustWinDouble = false;
    bool payTableHidBetButtons = false;
    // A won hand offers take win or double: the menu button shows and leaves with the win.
    bool winOffered = false;
    bool levelCompletePending = false;
    // Set while the full level-up popup waits to pay its bonus; its responder pays once and clears it.
    bool levelUpBonusDue = false;

public:
    bool isExiting = false;

protected:
    qx::Sprite* topBar = nullptr;
    qx::Sprite* bottomBar = nullptr;
    qx::Sprite* winBar = nullptr;
    qx::Sprite* resultBox = nullptr;
    std::array<qx::Sprite*, 5> winCardGlows{};
    qx::MenuItem* buyCoinsButton = nullptr;
    qx::MenuItem* buyGemsButton = nullptr;
    qx::MenuItem* buyBlackDiamondsButton = nullptr;
    qx::MenuItem* menuButton = nullptr;
    qx::Menu* topMenu = nullptr;
    qx::Sprite* menuButtonDisabled = nullptr;
    qx::Sprite* levelProgressSprite = nullptr;
    qx::LabelBMFont* levelProgressLabel = nullptr;
    qx::ProgressTimer* levelProgressBar = nullptr;
    qx::ParticleSystemQuad* levelProgressParticle = nullptr;
    qx::MenuItem* payTableButton = nullptr;
    qx::MenuItem* betMinusButton = nullptr;
    qx::MenuItem* betPlusButton = nullptr;
    qx::MenuItem* dealButton = nullptr;
    qx::MenuItem* drawButton = nullptr;
    qx::MenuItem* takeWinButton = nullptr;
    qx::MenuItem* doubleButton = nullptr;
    qx::MenuItem* bannerDealItem = nullptr;
    qx::Sprite* betMinusDisabled = nullptr;
    qx::Sprite* betPlusDisabled = nullptr;
    qx::Sprite* betPlusLock = nullptr;
    qx::Sprite* drawDisabled = nullptr;
    qx::Sprite* dealDisabled = nullptr;
    qx::Sprite* takeWinDisabled = nullptr;
    qx::Menu* bottomMenu = nullptr;
    qx::Menu* doubleMenu = nullptr;
    std::array<qx::Sprite*, kDealFrameCount> dealButtonFrames{};
    std::array<qx::LabelBMFont*, kDealFrameCount> dealButtonFrameLabels{};
    std::array<qx::Sprite*, kDoubleFrameCount> doubleButtonFrames{};
    int dealFrameIndex = 0;
    int doubleFrameIndex = 0;
    qx::Menu* touchBlockerMenu = nullptr;
    qx::Node* opaqueBackground = nullptr;
    qx::LabelBMFont* winLabel = nullptr;
    qx::LabelBMFont* betLabel = nullptr;
    int currentBet = 0;
    int betIndex = 0;
    int maxBetIndex = 0;
    int previousMaxBetIndex = 0;
    int64_t currentWin = 0;
    int doubleRounds = 0;
    qx::Sprite* bannerBg = nullptr;
    qx::LabelBMFont* bannerLabel = nullptr;
    qx::Sprite* doubleWinMark = nullptr;
    qx::Sprite* doubleLoseMark = nullptr;
    std::array<qx::Sprite*, 5> cardCovers{};
    qx::Menu* cardsMenu = nullptr;
    qx::LabelBMFont* resultLabel = nullptr;
    qx::LabelBMFont* blackDiamondsLabel = nullptr;
    qx::LabelBMFont* levelLabel = nullptr;
    bool handIsFinal = false;
    bool canWinHand = false;
    bool winTaken = false;
    // The id the win on the table is owed under; empty while none is.
    std::string owedWinId;
    float fontScale = 1.f;
    qx::Action* blackDiamondButtonAnimation = nullptr;
    qx::Sprite* blackDiamondButtonIcon = nullptr;
    // The level nodes and what the level-up hangs under them: the tooltip with its expand button and its
    // maximised mark, and the machine-unlocked tooltip.
    GridLevelDisplay levelDisplay;
    qx::RefPtr<VideoPokerDeck> deck;

private:
    // playPictures, held while the table is on screen.
    qx::PicturesAhead playPicturesAhead;
    double betSum = 0.0;
    qx::Node* balanceLabels[3] = {nullptr, nullptr, nullptr};
    qx::RefPtr<qx::Node> noMoneyLayer;
    // The out-of-coins popup's pictures, held while the balance is within a few deals of running out.
    NoMoneyPicturesAhead noMoneyPictures;

    // Tells noMoneyPictures the balance and the bet, as the bet is set and once a deal's bet is taken.
    void followNoMoneyChance();
};
