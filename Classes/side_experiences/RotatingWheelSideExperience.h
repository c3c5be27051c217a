#pragma once
// The prize wheel of "spin_of_fortune". At every accepted spin the wheel turns to a segment drawn by weight;
// when the reels have stopped (point 6) the side experience pays that segment (coins or black diamonds by the
// total bet, free spins, or bonus symbols changed onto the reels) and counts the spin's bar symbols (type 7).
// A bar of 300 starts the super spin: the wheel comes down into view, every segment's amount grows by its
// kind's multiplier, the wheel turns again and its prize is paid; free spins and a bonus won there play at the
// bet the player averaged while filling the bar. The bar and the bet totals are kept for the whole game.
//
// A coin or black-diamond segment is owed (OwedPrizes) from the draw at the spin's start, and the super
// spin's from the frame its wheel stops, in the commit that empties the bar; the payment pays what is owed,
// so a stop in between pays it once at the next launch. (Free spins and bonus symbols are no currency: they
// play on the reels, and a stop before them loses them as it loses the spin.)
//
// Timing of a firing, d = 1.75 s (0.88 s at turbo) and e = 0.2 s (1.5 s on a bonus segment): the prize is paid
// d after the fire; the host is called back d + e after it without bar symbols, max(d + e, 1.5 s) with some,
// and at the end of the super spin when they fill the bar. The host is called back exactly once per firing.
//
// Amounts are computed from each segment's value in single precision (0.1 at a total bet of 10 pays 2: the
// single value is a little above 0.1 and amounts are rounded up). Rendering thread only.
//
// The class is split over files: the mechanics (RotatingWheelSideExperience.cpp) and the screen
// (RotatingWheelSideExperienceScreen.cpp).

#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "side_experiences/SideExperience.h"

namespace qx {
class Array;
class Dictionary;
class LabelBMFont;
class LayerColor;
class MenuItem;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace qx
class BaseStage;
class ModalLayer;
class RotatingWheelSideExperienceRatesService;
class SymbolSprite;

enum ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES {
    REVEAL_STATE_PARTIAL = 0,
    REVEAL_STATE_FULL = 1,
};

class RotatingWheelSideExperience : public SideExperience {
public:
    static constexpr int kSegments = 30;
    static constexpr int kBarGoal = 300;
    static constexpr int kBarSymbolType = 7;
    static constexpr int kBonusSymbolType = 12;
    static constexpr int kMaxBonusSymbols = 5;
    static constexpr int kMaxBonusDraws = 100;
    static constexpr int kMaxFlyingDiamonds = 15;
    static constexpr int kLayerZOrder = 6;
    static constexpr int kInfoScreenZOrder = 16;
    static constexpr int kInfoScreenTag = 24021750;
    static constexpr int kDimLayerTag = 231144;
    static constexpr const char* kBarProgressKey = "RotatingWheelBarProgress";
    static constexpr const char* kTotalBetsKey = "TotalAggregatedTotalBetsDuringBarFill";
    static constexpr const char* kSpinsKey = "NumberOfSpinsDuringBarFill";
    static constexpr const char* kWinEvent = "SIDE_EXPERIENCE_ROTATING_WHEEL_WIN";

    static RotatingWheelSideExperience* create() {
        return qx::createWith(new (std::nothrow) RotatingWheelSideExperience());
    }
    ~RotatingWheelSideExperience() override;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // [7] on "spin_of_fortune", none elsewhere.
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& tag);
    // "currency", "freespins", "bonus"; "" for another kind.
    static std::string kindName(int kind);

    // ---- mechanics (RotatingWheelSideExperience.cpp) ------------------------------------------------------
    bool init() override;
    // On a line host: the screen, the layer on the stage (z-order 6) and the stage's spin and button events.
    // On any other target only the rates and the promotion events: it answers yes at point 6 but pays nothing
    // that needs the stage.
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;

    void onRatesServiceDone(qx::Ref* sender = nullptr);
    void updateWheelValuesFromRateService();
    void onSlidingPromoOpened(qx::Ref* = nullptr) { slidingPromoOpened = true; }
    void onSlidingPromoClosed(qx::Ref* = nullptr) { slidingPromoOpened = false; }
    void onValidSpinStarted(qx::Ref* sender = nullptr);
    void onBtnStateChanged(qx::Ref* dictionary);
    void enableBarPress() { barPressEnabled = true; }
    void disableBarPress() { barPressEnabled = false; }

    // One weighted draw over the segments' weights; segment 0 when they total nothing.
    int returnIndexToRotateTo();
    void updateAverageBet();
    void getTotalBetsAndSpins();
    void saveTotalBetsAndSpins();
    void resetAverageBetParameters();

    // Pays the segment; REVEAL_STATE_FULL is the super form (the multiplier's addition, the averaged bet). A
    // currency segment pays what its draw owes, when it owes it.
    void givePrizeForIndex(int index, ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state);
    static constexpr const char* kPrizeIdPrefix = "rotatingWheel";
    // Owes the currency the segment pays at the host's total bet (queued: the caller's next commit carries
    // it); nothing for another segment, without a line host, or in simulation.
    void owePrizeForIndex(int index, ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state);
    // The owed prize of the current draw; "" when none is owed.
    const std::string& getPrizeId() const { return prizeId; }
    // The segment's amount with its multiplier's addition, as the super spin shows it.
    double getTotalPrizeAmountForBothWheelPrizesOnLabelAtIndex(int index);
    float getDelayRequiredForPrizeAwardExperienceAtWheelIndex(int index) const;
    std::vector<SymbolSprite*> getAffectedSymbols();
    void addToBarCollectedSymbols(const std::vector<SymbolSprite*>& symbols);
    void shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol);
    int getBarProgress() const;
    void saveBarProgress(int progress);
    void updateBarProgress();
    void startSuperSpinExperience();
    void endSideExperience(float delay);
    void endCurrentExperience();

    int getSpinSpeed();
    double getLastSpinWin();
    std::vector<SymbolSprite*> getCurrentResultSymbols();
    bool isListenerOfSpinMachineType() const;

    // ---- screen (RotatingWheelSideExperienceScreen.cpp) ------------------------------------------------------
    void loadUI();
    void registerOnSpinMachine();
    void loadInfoScreen() {}
    void setWheelRevealState(ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state, bool animated);
    void rotateWheelToIndex(int index);
    void updateBarLabels();
    void updatePrizeLabels(qx::Ref* sender = nullptr);
    void combineWheelInnerLabelsWithOuterLabel();
    void shootBlackDiamondsAtBalance(int count);
    void removeLayer(qx::Node* node, qx::Sprite* sprite);
    void removeSprite(qx::Node* sender, qx::Sprite* sprite);
    void showInfoScreen(qx::Ref* sender = nullptr);
    void onPlayButtonPressed(qx::Ref* sender);
    void removeInfoScreen(qx::Ref* sender = nullptr);
    qx::Vec2 getWheelPositionInRevealState(ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state) const;
    qx::Vec2 getWheelFramePositionInRevealState(ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state) const;
    qx::Vec2 getArrowPositionInRevealState(ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state) const;
    qx::Vec2 getShineMaskSpriteRelativePosition(ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state) const;

    // ---- read by tests and the host ----
    const std::vector<std::pair<int, float>>& getWheelPrizes() const { return wheelPrizes; }
    const std::vector<int>& getWheelRates() const { return wheelRates; }
    float getInnerMultiplier(int kind) const;
    int getCurrentWheelIndex() const { return currentWheelIndex; }
    ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES getRevealState() const { return revealState; }
    int getBarGoal() const { return barGoal; }
    int getCurrentBarProgress() const { return barProgress; }
    double getTotalBetsDuringBarFill() const { return totalBetsDuringBarFill; }
    int getSpinsDuringBarFill() const { return spinsDuringBarFill; }
    double getAverageBet() const { return averageBet; }
    int64_t getWinAmount() const { return winAmount; }
    int64_t getSecondWinAmount() const { return secondWinAmount; }
    const std::string& getRewardType() const { return rewardType; }
    bool isBarPressEnabled() const { return barPressEnabled; }
    bool isInfoScreenShown() const { return infoScreenShown; }
    bool isSlidingPromoOpened() const { return slidingPromoOpened; }
    RotatingWheelSideExperienceRatesService* getRatesService() const { return ratesService; }
    qx::Array* getOuterLabels() const { return outerLabels; }
    qx::Array* getInnerLabels() const { return innerLabels; }
    qx::Sprite* getWheelSprite() const { return wheelSprite; }
    qx::Sprite* getShineMaskSprite() const { return shineMaskSprite; }
    qx::ProgressTimer* getBarFillTimer() const { return barFillTimer; }
    qx::LabelBMFont* getBarProgressLabel() const { return barProgressLabel; }
    qx::MenuItem* getBarTouchArea() const { return barTouchArea; }
    ModalLayer* getInfoScreen() const { return infoScreen; }
    qx::LayerColor* getDimLayer() const { return dimLayer; }

protected:
    RotatingWheelSideExperience() = default;

private:
    BaseStage* lineHost() const;
    void reportWin(bool superForm);
    void setShine(bool on);
    void flyBonusSparkTo(SymbolSprite* symbol, float delay);
    void changeToBonusSymbol(SymbolSprite* symbol);
    void runBarSparks();
    qx::Vec2 wheelPointerWorldPosition() const;
    qx::Sprite* picture(const std::string& name, float width, float height) const;
    void playEffect(const std::string& name) const;
    // The coins (currency 0 or 1) or black diamonds (2) of a currency segment at the host's total bet, and its
    // two parts; false for another segment or without a line host.
    bool currencyPrizeFor(int index, ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state, int64_t& first,
                          int64_t& second, int& currency) const;

    std::vector<std::pair<int, float>> wheelPrizes;
    std::vector<int> wheelRates;
    // Integer key 0..2 to the kind's multiplier (a double holding the single value).
    qx::Dictionary* innerMultipliers = nullptr;
    RotatingWheelSideExperienceRatesService* ratesService = nullptr;
    int currentWheelIndex = 0;
    ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES revealState = REVEAL_STATE_PARTIAL;
    int barGoal = kBarGoal;
    int barProgress = 0;
    double totalBetsDuringBarFill = 0.0;
    int spinsDuringBarFill = 0;
    double averageBet = 0.0;
    int64_t winAmount = 0;
    int64_t secondWinAmount = 0;
    std::string rewardType;
    std::string prizeId;
    bool barPressEnabled = false;
    bool infoScreenShown = false;
    bool slidingPromoOpened = false;
    bool observing = false;
    bool onLineHost = false;
    // Set when a firing's completion is scheduled; cleared at the next fire, so each firing calls back once.
    bool completionScheduled = false;

    qx::Node* rootNode = nullptr;
    qx::Node* barNode = nullptr;
    qx::LayerColor* dimLayer = nullptr;
    qx::Sprite* barBackground = nullptr;
    qx::Sprite* barCounterBox = nullptr;
    qx::LabelBMFont* barGoalLabel = nullptr;
    qx::LabelBMFont* barProgressLabel = nullptr;
    qx::ProgressTimer* barFillTimer = nullptr;
    qx::Sprite* wheelSprite = nullptr;
    qx::Sprite* wheelFrameSprite = nullptr;
    qx::Sprite* arrowSprite = nullptr;
    qx::Sprite* shineMaskSprite = nullptr;
    qx::MenuItem* barTouchArea = nullptr;
    // Retained: one label per segment, in segment order.
    qx::Array* outerLabels = nullptr;
    qx::Array* innerLabels = nullptr;
    ModalLayer* infoScreen = nullptr;
    int wheelTurns = 0;
    unsigned int spinEffectId = 0;
};
