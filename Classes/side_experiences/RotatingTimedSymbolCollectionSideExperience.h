#pragma once
// The sushi recipes of "sushi_machine" (a black-diamond machine): a recipe names ingredients, each a normal
// symbol type 0 to 7 with an amount to collect, and a time limit. The clock starts with the recipe's first spin
// and then runs in real time while the machine is open; every ingredient symbol that lands flies to its
// ingredient and counts (point 6, the reels stopped). A prize starts at the total bet and grows at every spin
// start by the floor of a contribution of 10 percent of the total bets of the spins since it was last reset.
// Completing the recipe in time pauses the clock and opens a win screen: its collect pays floor(prize) black
// diamonds once and a new recipe starts; the host waits until then. When the time runs out the recipe fails
// (at once between spins, else at the next collection) and a new one starts. The five recipes come in random
// order without repetition, then all five again.
//
// It serves only the line host: registered elsewhere it builds nothing and never fires. Nothing is stored;
// the clock is the stage's child (addExternalNode), stopped and taken off the stage when this one unregisters,
// so it never ticks into a side experience that has gone.

#include <array>
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "side_experiences/SideExperience.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace qx
class BaseStage;
class SymbolSprite;
class TimedEvent;

// One recipe: its name and, by ingredient key ("NORMAL_SYMBOL1" to "NORMAL_SYMBOL8", the number the symbol
// type + 1), the amount to collect.
struct SushiRecipe {
    std::string name;
    std::map<std::string, int> ingredients;
};

class RotatingTimedSymbolCollectionSideExperience : public SideExperience {
public:
    static constexpr int kIngredientCount = 8;
    static constexpr int kLayerZOrder = 5;
    static constexpr int kTimerTag = 1;
    static constexpr int kTimerZOrder = 23;
    static constexpr int kWinScreenTag = 232440;
    // The prefix of a completed recipe's prize in the owed prizes.
    static constexpr const char* kPrizeId = "sushiRecipe.prize";
    // The win screen's collect button, so a scripted player can find it.
    static constexpr int kCollectButtonTag = 232441;
    static constexpr int kMenuPriority = -259;
    static constexpr const char* kSpinStartEvent = "BASESTAGE_PROCESS_SPIN_START_EVENT";
    static constexpr const char* kLeprechaunStartEvent = "BASESTAGE_LEPRECHAUN_EVENT_START";
    static constexpr const char* kDoubleOrNothingEndEvent = "BASESTAGE_DOUBLE_OR_NOTHING_EVENT_END";

    static RotatingTimedSymbolCollectionSideExperience* create() {
        return qx::createWith(new (std::nothrow) RotatingTimedSymbolCollectionSideExperience());
    }
    // Exact, case-sensitive match of the whole tag ("sushi_machine").
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // The types 0 to 7 on "sushi_machine", none elsewhere.
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& tag);
    // The five recipes in their order.
    static const std::vector<SushiRecipe>& recipeTable();
    // The ingredient number of a key (the digit after "NORMAL_SYMBOL"); 0 for another key.
    static int ingredientNumber(const std::string& key);
    // The image of ingredient n (1 to 8): "avocado_symbol" to "wasabe_symbol".
    static const char* ingredientImage(int n);
    // The time limit of a recipe: 5, 7 or 1 seconds per distinct ingredient and amount.
    static float timeLimitFor(const SushiRecipe& recipe);
    ~RotatingTimedSymbolCollectionSideExperience() override;

    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;

    void registerOnSpinMachine();
    // The host's result symbols of the triggering types, in board order.
    std::vector<SymbolSprite*> getAffectedSymbols();

    // ---- recipes ----
    void initRecipeDictionary();
    void chooseRandomRecipe();
    void loadCollectedValuesIntoArray();
    void calculateTimeAndPrizeForRecipe();
    void clearOldValuesForNewRecipe();
    void updateSymbolCollectedAndLabel(int index);
    void checkifFinishedRecipe();

    // ---- notification handlers and the clock ----
    void spinPressed(qx::Ref* sender = nullptr);
    void onEndOfSpinFeature(qx::Ref* sender = nullptr);
    void onEndOfFeature(qx::Ref* sender = nullptr);
    void timeUpdate();
    void timeUpdateScheduled(float dt);
    void timeCompleted();

    // ---- screens and payment ----
    void failScreenExperience();
    void winScreenExperience();
    // Acts once per win screen: a second tap (the button goes only in the next frame) pays nothing.
    void onCollect(qx::Ref* sender = nullptr);
    void onClose();
    void shootBlackDiamondsAtBalance(int count);
    void shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol, qx::Node* target, int n);
    void playEffectByNameWithPosition(const std::string& name, const qx::Vec2& point, float seconds);

    // ---- display ----
    void loadUI();
    void loadLabels();
    void clearLabels();

    void endCurrentExperience();
    void endSideExperience(float delay);

    bool isAttached() const { return m_bAttached; }
    const std::vector<SushiRecipe>& getRecipes() const { return recipes; }
    int getCurrentRecipeIndex() const { return currentRecipeIndex; }
    const SushiRecipe& getCurrentRecipe() const { return currentRecipe; }
    const std::string& getCurrentRecipeName() const { return currentRecipe.name; }
    int getRequiredAmount(int index) const { return requiredAmounts[static_cast<size_t>(index)]; }
    int getCollectedCount(int index) const { return collectedCounts[static_cast<size_t>(index)]; }
    int getTotalRequired() const { return totalRequired; }
    float getProgressPercent() const { return progressPercent; }
    float getTimeLimit() const { return timeLimit; }
    double getPrize() const { return prize; }
    double getPrizeContribution() const { return prizeContribution; }
    bool isRecipeCompleteNow() const { return isRecipeComplete; }
    bool isTimeExpiredNow() const { return isTimeExpired; }
    bool willStartTimerOnNextSpin() const { return startTimerOnNextSpin; }
    TimedEvent* getRecipeTimer() const { return recipeTimer; }
    // The labels: the collected count of ingredient n - 1 (nullptr when it is not in the recipe).
    qx::LabelBMFont* getCollectedLabel(int index) const { return collectedLabels[static_cast<size_t>(index)]; }
    qx::LabelBMFont* getTimeLabel() const { return timeLabel; }
    qx::LabelBMFont* getPrizeLabel() const { return prizeLabel; }
    qx::LabelBMFont* getRecipeNameLabel() const { return recipeNameLabel; }
    qx::Node* getWinScreen() const { return winScreen; }
    qx::MenuItem* getCollectButton() const { return collectButton; }
    // Black diamonds the last collect paid (0 before one).
    int64_t getLastPayment() const { return m_nLastPayment; }

protected:
    RotatingTimedSymbolCollectionSideExperience() = default;

    bool isOnLineHost() const;
    BaseStage* stage() const;
    void updatePrizeLabel();
    void runBarTo(float percent);
    // The failure of an expired recipe: the notice, a new recipe and its labels.
    void failRecipe();
    // Pays the completed recipe's owed prize; false when nothing was owed or a launch paid it already.
    bool payOwedPrize(const char* source);

    std::vector<SushiRecipe> recipes;
    int currentRecipeIndex = -1;
    SushiRecipe currentRecipe;
    std::array<int, kIngredientCount> requiredAmounts{};
    std::array<int, kIngredientCount> collectedCounts{};
    int totalRequired = 0;
    int progressCount = 0;
    float progressPercent = 0.f;
    float timeLimit = 0.f;
    double prize = 0.0;
    double prizeContribution = 0.0;
    bool isSpinRunning = false;
    bool isRecipeComplete = false;
    bool startTimerOnNextSpin = false;
    bool isTimeExpired = false;
    // Owned (one reference); a child of the stage while registered.
    TimedEvent* recipeTimer = nullptr;

    // Display, owned by the layer or the panel (their children).
    qx::Node* panelNode = nullptr;
    qx::Sprite* timeBackground = nullptr;
    qx::Sprite* prizeBackground = nullptr;
    qx::Sprite* recipeNameBackground = nullptr;
    qx::Sprite* progressBarSprite = nullptr;
    qx::ProgressTimer* progressFill = nullptr;
    std::array<qx::Sprite*, kIngredientCount> ingredientSprites{};
    std::array<qx::LabelBMFont*, kIngredientCount> collectedLabels{};
    std::array<qx::LabelBMFont*, kIngredientCount> requiredLabels{};
    qx::LabelBMFont* timeLabel = nullptr;
    qx::LabelBMFont* prizeLabel = nullptr;
    qx::LabelBMFont* recipeNameLabel = nullptr;
    qx::Node* winScreen = nullptr;
    qx::Node* winOverlay = nullptr;
    qx::Menu* winMenu = nullptr;
    qx::MenuItem* collectButton = nullptr;

    bool m_bAttached = false;
    // The spin's contribution is counted at its first point-6 question only: the host asks again while it
    // tests whether a point is pending.
    bool m_bContributionCounted = false;
    bool m_bCollected = false;
    int64_t m_nLastPayment = 0;
    // The completed recipe's prize owed (OwedPrizes) until it is paid.
    std::string m_sOwedPrizeId;
};
