#pragma once
// The money train, the behind-reels feature of the slot stage. The stage slides its reels aside; behind them
// a small train crosses in the distance (3.5 s), long cars rush past from 13 s, the hand brake blinks from
// 15 s, and the player pulls it: the car sent on the next car tick brakes with the final train hung behind
// it, 8.3 s later the chest car opens, and after a 2 s fade the reward popup shows coins, gems or both,
// scaled by the bet handed in, owed from then on. The collect tap flies the currency to the balance and pays
// what is owed at once; 4 s later the popup's pieces fade away, and 6 s after the tap the train stops
// its music and calls the stage back, once: the closed callback with no object, then the collected one
// with [coin reward (double), gem reward (integer)]. Removing the layer is the stage's business.
//
// Everything runs on the game thread; every draw (car pictures, the chest kind, flight times) goes through
// RandomSource. The pictures, emitters, font and sounds are the "money_train" feature package's; a picture
// the package lacks is logged and stands as an empty sprite, so the feature plays on to its hand-back.
//
// The chest kind is one weighted draw over the both, coin and gem chest odds, in that order (the first
// whose running remainder turns negative wins). Odds that sum to 0 or less, or past what one draw covers,
// give the coin chest: the draw's modulus would be 0 or negative.
//
// The nodes the train adds to the stage (brake, hand, tooltip, popup, lights, chests, overlay, collect
// button, flying currency) are the stage's children; the train's own sequences drive them, so nothing
// calls back into a train that has gone.

#include <cstdint>
#include <string>
#include <vector>

#include "stage/BehindReels.h"

namespace qx {
class Action;
class LabelBMFont;
class LayerColor;
class Menu;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace qx

class BaseStage;
class SymbolRatesService;

class MoneyTrain : public BehindReels {
public:
    static constexpr const char* kFeatureTag = "money_train";
    static constexpr int kOverlayTag = 231144;
    static constexpr float kCallbackDelay = 6.f;
    static constexpr float kAssetsRemovalDelay = 4.f;
    static constexpr float kCarCrossingTime = 1.f;
    static constexpr int kMaxGemReward = 5;
    static constexpr int kCoinsFlown = 25;
    // The stage z-orders of the pieces the train puts there.
    static constexpr int kBrakeZ = 18;
    static constexpr int kPopupZ = 20;
    static constexpr int kCollectZ = 50;
    static constexpr int kFlyingZ = 100;
    // The pictures of the currency flying to the balance.
    static constexpr const char* kFlyingCoinPicture = "coin_collect";
    static constexpr const char* kFlyingGemPicture = "gem";

    enum ChestKind { CHEST_NONE = -1, CHEST_BOTH = 0, CHEST_COIN = 1, CHEST_GEM = 2 };

    // Autoreleased; nullptr when the target is missing or is not a slot stage.
    static MoneyTrain* createWithResponder(qx::Ref* target, qx::SEL_CallFuncO closedSelector,
                                           qx::SEL_CallFuncO collectedSelector, double bet, int currency,
                                           SymbolRatesService* ratesService);
    bool initWithResponder(qx::Ref* target, qx::SEL_CallFuncO closedSelector, qx::SEL_CallFuncO collectedSelector,
                           double bet, int currency, SymbolRatesService* ratesService);
    // With no target: always fails.
    bool init() override;
    bool initWithResponder(qx::Ref* target, qx::SEL_CallFuncO closedSelector,
                           qx::SEL_CallFuncO collectedSelector) override;
    ~MoneyTrain() override;
    // Leaving a stage that stays: the pieces the train put on the stage and has not removed yet go too.
    void onExit() override;

    // The pictures of the train's whole run, each named as its sprite is made of: the scene and the brake it
    // opens with, the cars and their doors, the chest and the reward popup, the flying coins and gems. Its
    // stage has them decoded on the workers while the reels end the spin that brings it; a train opened
    // without that notice has those past its first frame decoded from its start (its flying currency's once
    // its chest kind is drawn), so that no later frame of the run decodes one.
    static std::vector<std::string> pictures();

    // The chest kind of one weighted draw over the three odds (both, coin, gem); the coin chest when they
    // sum to 0 or less. Negative odds count as 0.
    static ChestKind drawChestKind(int bothOdds, int coinOdds, int gemOdds);

    bool isListenerOfSpinMachineType() const;

    // ---- the scene, the cars, the brake and the final train (MoneyTrain.cpp) ----------------------------------
    void onStopClick(qx::Ref* sender);
    void runTrain(float dt);
    void LoadFinalTrainsOverTime();
    void runFinalTrains();
    void runHandBrake();

    // ---- the chest, the reward popup, the collect and the hand-back (MoneyTrainReward.cpp) ---------------------
    void onTrainOpen();
    void DisplayWinningScreen();
    void runLights();
    void onCollectClick(qx::Ref* sender);
    void removeAssetsFromBaseStage();
    void removeLayerOnDelay();
    void removeSprite(qx::Node* sprite);
    // Reads the odds, factors and cap from the rates service and draws the chest kind.
    void initPrizeOdds();
    void setReward();
    void dispRewardLabel(double amount);
    void dispRewardSecondaryLabel(double amount);
    void shootCoinsAtBalance(int count);
    void shootGemsAtBalance(int count);
    void shootCurrencyAtBalance();
    void reportAnalytics();
    // The whole reward at once, without the popup: odds, kind, reward, analytics, flight and credit, then
    // the collected callback (no closed one), once.
    void calcAndShootReward() override;
    void removeLayer(qx::Node* node, qx::Sprite* sprite);
    void closePopupInDebug() {}
    void pullLever() {}
    void shootCoinOnDelay() {}
    void shootCoinAt() {}

    // ---- state, for the stage and tests -------------------------------------------------------------------
    double getBet() const { return m_dBet; }
    int getCurrency() const { return m_eCurrency; }
    double getCoinReward() const { return m_dCoinReward; }
    int getGemReward() const { return m_nGemReward; }
    ChestKind getChestKind() const;
    bool isStopRequested() const { return m_bStopRequested; }
    bool isBrakeReady() const { return m_bBrakeReady; }
    bool areDoorsOpen() const { return m_bDoorsOpen; }
    bool isCollected() const { return m_bCollected; }
    float getSpeedFactor() const { return m_fSpeedFactor; }
    qx::Sprite* getCurrentCar() const { return m_pCurrentCar; }
    qx::LabelBMFont* getMainLabel() const { return m_pMainLabel; }
    qx::LabelBMFont* getSecondaryLabel() const { return m_pSecondaryLabel; }
    qx::MenuItemImage* getCollectItem() const { return m_pCollectItem; }
    qx::MenuItem* getStopItem() const { return m_pStopItem; }
    int getPreparedCarCount() const { return static_cast<int>(m_preparedCars.size()); }

protected:
    MoneyTrain() = default;

    // A picture of the feature package; an empty sprite (logged) when the package lacks it.
    static qx::Sprite* picture(const std::string& name);
    // The package's files of some of those pictures: the start's, the rest of the run's up to the popup, the
    // flying coins' or gems' (a mask of these).
    enum PictureSet { START_PICTURES = 1, RUN_PICTURES = 2, COIN_PICTURES = 4, GEM_PICTURES = 8 };
    static std::vector<std::string> picturesOf(int sets);
    static void playFeatureEffect(const char* name);
    // (a × width, b × height) of the size.
    static qx::Vec2 at(const qx::Size& size, float a, float b);
    static void fadeTo(qx::Node* node, float duration, uint8_t opacity);
    // Opacity of a node that has one (sprites, labels, layers, menu items); others are left alone / read 0.
    static void setOpacityOf(qx::Node* node, uint8_t opacity);
    static uint8_t opacityOf(qx::Node* node);
    // An action kept past its own end (it may be stopped later); the previous one is let go.
    static void keep(qx::Action*& slot, qx::Action* action);
    static void removeFromStage(qx::Node* node);
    qx::LabelBMFont* rewardLabel();
    void startTimeline();
    void prepareFinalCar(int step);
    void addStageNode(qx::Node* node, int z);
    void removeStageNodes();
    // The reward shown is owed from the commit that shows it (a stop before the collect pays it at the next
    // launch); the collect pays the owed record, coins (black diamonds on a black-diamond machine) and gems in
    // one credit, nothing when a launch paid it already.
    void oweReward();
    void payReward();
    void flyToBalance(const std::string& pictureName, const qx::Vec2& target, int count);
    void fadeInLater(qx::Node* node);

    BaseStage* m_pStage = nullptr;
    // Not owned: the stage's odds service outlives its train.
    SymbolRatesService* m_pRatesService = nullptr;
    double m_dBet = 0.0;
    int m_eCurrency = 0;

    qx::Sprite* m_pNearBackground = nullptr;
    qx::Sprite* m_pFarBackground = nullptr;
    qx::Sprite* m_pSmallTrain = nullptr;
    double m_dCoinReward = 0.0;
    int m_nGemReward = 0;
    std::string m_sPrizeId;

    qx::Sprite* m_pPopup = nullptr;
    qx::Sprite* m_pChestBoth = nullptr;
    qx::Sprite* m_pChestCoin = nullptr;
    qx::Sprite* m_pChestGems = nullptr;
    qx::Sprite* m_pCoinIcon = nullptr;
    qx::Sprite* m_pGemIcon = nullptr;
    qx::Sprite* m_pRewardBox = nullptr;
    qx::LabelBMFont* m_pMainLabel = nullptr;
    qx::LabelBMFont* m_pSecondaryLabel = nullptr;
    qx::MenuItemImage* m_pCollectItem = nullptr;
    qx::Menu* m_pCollectMenu = nullptr;

    qx::Sprite* m_pStopOn = nullptr;
    qx::Sprite* m_pStopOff = nullptr;
    qx::Sprite* m_pHand = nullptr;
    qx::Sprite* m_pTooltip = nullptr;
    qx::MenuItem* m_pStopItem = nullptr;
    qx::Menu* m_pStopMenu = nullptr;

    bool m_bStopRequested = false;
    bool m_bFirstCar = true;
    bool m_bDoorsOpen = false;
    float m_fCarCrossingTime = kCarCrossingTime;
    bool m_bBrakeReady = false;
    qx::Sprite* m_pCurrentCar = nullptr;
    qx::Action* m_pCurrentCarMove = nullptr;
    qx::Action* m_pLightsAction = nullptr;
    qx::Action* m_pBrakeBlinkAction = nullptr;
    qx::Action* m_pHandBobAction = nullptr;
    float m_fSpeedFactor = 1.f;
    unsigned int m_nPassingSoundId = 0;
    qx::Sprite* m_pChestInCar = nullptr;

    // Green, red, yellow; left then right.
    qx::Sprite* m_pLights[6] = {};
    qx::LayerColor* m_pOverlay = nullptr;
    // The car the stop attaches (with its two doors), then the eight prepared ones and their twelve doors,
    // all retained until the tear-down.
    qx::Sprite* m_pFirstFinalCar = nullptr;
    qx::Sprite* m_pFirstFinalDoors[2] = {};
    std::vector<qx::Sprite*> m_preparedCars;
    std::vector<qx::Sprite*> m_preparedDoors;
    qx::Sprite* m_pChestCarDoors[2] = {};
    qx::Sprite* m_pChestCar = nullptr;

    bool m_bCollected = false;
    bool m_bGemChest = false;
    bool m_bCoinChest = false;
    bool m_bBothChest = false;
    int m_nBothChestOdds = 0;
    int m_nCoinChestOdds = 0;
    int m_nGemChestOdds = 0;
    int m_nCoinBothFactor = 0;
    int m_nGemBothFactor = 0;
    int m_nCoinFactor = 0;
    int m_nGemFactor = 0;
    int64_t m_lMaxCoinsReward = 0;
    qx::Vec2 m_balancePoint;
    qx::Vec2 m_chestPoint;
    float m_fLabelScaleBase = 1.f;
};
