/*
 * Runs a timed collecting game on the "sushi_machine" theme: a random recipe asks for amounts of
 * symbol kinds, the symbols of stopped spins fill it, and filling it before the clock runs out
 * opens a win screen with a prize. Registration picks the recipe, hangs the clock on the stage and
 * builds the display; a spin start then starts the clock and raises the prize, and the fire after
 * the stop counts symbols and judges the recipe. Failure and collect both end in
 * clearOldValuesForNewRecipe, clearLabels and loadLabels, in that order, as the labels are built
 * from the new recipe. The amounts in currentRecipe drop to 0 as ingredients are filled, while
 * requiredAmounts keeps the originals for the progress bar.
 */
#include "side_experiences/RotatingTimedSymbolCollectionSideExperience.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "actions/ActionsProgress.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "data/TimedEvent.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/reels/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "sprites/Sprite.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/CShadowLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kTheme = "sushi_machine";
constexpr const char* kOwner = "RotatingTimedSymbolCollectionSideExperience";
constexpr const char* kKeyPrefix = "NORMAL_SYMBOL";
// Marks the pending call back to the host, so that endSideExperience can replace it and
// unregisterSideExperience can cancel it.
constexpr int kCompletionActionTag = 0x53555331;
// Within this layer the win overlay lies below the win screen, and the collect menu one step above
// the screen, so the dimming covers neither.
constexpr int kOverlayZOrder = 24;
constexpr int kScreenZOrder = 25;
constexpr int kDiamondZOrder = 9;
constexpr float kBarRunTime = 1.5f;
// Single precision, as the share is kept: 0.10000000149011612 in double.
constexpr float kContributionShare = 0.1f;

// Offsets from the window's centre in widths of the first ingredient's picture, 0.85 apart. With a
// picture 64 points wide, ingredient 1 stands 185.6 points left of the centre and ingredient 8
// stands 195.2 points right of it.
const float kIngredientColumns[RotatingTimedSymbolCollectionSideExperience::kIngredientCount] = {
    -2.9f, -2.05f, -1.2f, -0.35f, 0.5f, 1.35f, 2.2f, 3.05f};

// The stand-ins of the package's pictures while it is not on the device (design points).
Size standInOf(const std::string& name) {
    if (name == "timer") return Size(130.f, 44.f);
    if (name == "recipe_name") return Size(200.f, 44.f);
    if (name == "bar_sprite") return Size(500.f, 30.f);
    if (name == "bar_fill") return Size(490.f, 22.f);
    if (name == "fail_tooltip") return Size(520.f, 130.f);
    if (name == "win_screen") return Size(760.f, 480.f);
    if (name == "goal_win_collect" || name == "goal_win_collect-selected") return Size(240.f, 86.f);
    if (name == "black_diamonds") return Size(44.f, 44.f);
    // The ingredient pictures have no entry of their own above and take this square. Since
    // loadLabels spaces the row by the first picture's size, this size also sets the spacing when
    // that picture is missing.
    return Size(64.f, 64.f);
}

// The name is built from kTheme, not from the theme now running. Callers check the result for null
// before they use it.
Sprite* picture(const std::string& name) {
    return BarStage::themePicture(Tools::imageNameByStageWithStage(name, kTheme), standInOf(name), kOwner);
}

void playSound(const std::string& name, bool simulation) {
    if (simulation) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, kTheme);
}

// Builds the map key of ingredient n, such as "NORMAL_SYMBOL4" for 4; ingredientNumber turns it
// back, so the two must change together.
std::string key(int n) {
    return kKeyPrefix + std::to_string(n);
}

// Each pair is an ingredient number from 1 and its amount. A number given twice would keep the
// later amount, as the assignment overwrites the map entry.
SushiRecipe recipe(const char* name, std::initializer_list<std::pair<int, int>> amounts) {
    SushiRecipe made;
    made.name = name;
    for (const auto& [n, amount] : amounts) made.ingredients[key(n)] = amount;
    return made;
}

}  // namespace

bool RotatingTimedSymbolCollectionSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return tag == kTheme;
}

// A symbol type here is the ingredient number minus 1: type 3 is ingredient 4. fireExperience
// relies on this offset when it matches symbols to the recipe.
std::vector<int> RotatingTimedSymbolCollectionSideExperience::getTriggeringSymbolsTypeForStage(const std::string& tag) {
    if (tag != kTheme) return {};
    return {0, 1, 2, 3, 4, 5, 6, 7};
}

// The master list is built once and stays constant. The game works on the copy in recipes, from
// which played recipes are erased, and on a further copy in currentRecipe, whose amounts are
// zeroed.
const std::vector<SushiRecipe>& RotatingTimedSymbolCollectionSideExperience::recipeTable() {
    static const std::vector<SushiRecipe> kRecipes = {
        recipe("Salmon Roll", {{1, 8}, {4, 8}, {5, 8}}),
        recipe("Spicy Salmon", {{4, 4}, {5, 3}, {6, 2}, {8, 2}}),
        recipe("I/O", {{1, 4}, {2, 3}, {3, 2}, {4, 2}, {8, 1}}),
        recipe("Tuna Deluxe", {{7, 5}, {8, 5}, {3, 5}, {5, 5}, {2, 5}, {4, 5}}),
        recipe("Chef's Special", {{1, 10}, {2, 5}, {3, 7}, {4, 4}, {5, 1}, {6, 15}, {7, 6}, {8, 6}}),
    };
    return kRecipes;
}

// Returns 0 for a name that is not the prefix and one digit from 1 to kIngredientCount, and
// callers skip on 0. The length test comes first, so "NORMAL_SYMBOL12" is refused rather than read
// as 1, and the digit is not read past the end of a short name.
int RotatingTimedSymbolCollectionSideExperience::ingredientNumber(const std::string& name) {
    const size_t prefix = std::char_traits<char>::length(kKeyPrefix);
    if (name.size() != prefix + 1 || name.compare(0, prefix, kKeyPrefix) != 0) return 0;
    const int n = name[prefix] - '0';
    return n >= 1 && n <= kIngredientCount ? n : 0;
}

const char* RotatingTimedSymbolCollectionSideExperience::ingredientImage(int n) {
    static const char* const kImages[kIngredientCount] = {"avocado_symbol", "ginger_symbol", "likra_symbol",
                                                          "rice_symbol",    "salmon_symbol", "soy_symbol",
                                                          "tuna_symbol",    "wasabe_symbol"};
    // Numbers count from 1, the array from 0; a number out of range gives an empty name instead of
    // a read outside the array.
    return n >= 1 && n <= kIngredientCount ? kImages[n - 1] : "";
}

// Takes the original amounts, so it must run before any of them is zeroed by collecting. "Salmon
// Roll" has 3 ingredients and 24 pieces: 7 * (3 + 24) = 189. "Spicy Salmon" has 4 and 11: 7 * 15 =
// 105. All recipes of the table have more than 5 pieces and more than 2 ingredients, so they take
// the factor 7.
float RotatingTimedSymbolCollectionSideExperience::timeLimitFor(const SushiRecipe& made) {
    int total = 0;
    for (const auto& entry : made.ingredients) total += entry.second;
    const int distinct = static_cast<int>(made.ingredients.size());
    const int factor = total <= 5 ? 5 : (distinct > 2 ? 7 : 1);
    return static_cast<float>(factor * (distinct + total));
}

RotatingTimedSymbolCollectionSideExperience::~RotatingTimedSymbolCollectionSideExperience() {
    // Covers a destruction without unregisterSideExperience: a notification left registered would
    // call into freed memory.
    NotificationCenter::getInstance()->removeAllObservers(this);
    // A stage dropped without leaving the scene takes this one along while it lets go of its children: the clock
    // is only stopped here (it never calls into this one again), not taken out of the list being walked.
    if (recipeTimer) {
        recipeTimer->pauseTimer();
        recipeTimer->release();
    }
}

// Also false for a null target, so after unregistering, the checks that rest on it stop the
// counting and the flights.
bool RotatingTimedSymbolCollectionSideExperience::isOnLineHost() const {
    return dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget) != nullptr;
}

// A wider test than isOnLineHost: any BaseStage passes. The result is null without a target, which
// callers have to check.
BaseStage* RotatingTimedSymbolCollectionSideExperience::stage() const {
    return dynamic_cast<BaseStage*>(m_pTarget);
}

// ---- registration --------------------------------------------------------------------------------------------

void RotatingTimedSymbolCollectionSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    // The target is stored first because isOnLineHost and stage() both read it.
    storeTarget(target, selector);
    if (isOnLineHost()) {
        registerOnSpinMachine();
        return;
    }
    stayOnHost();
}

// The order matters: the recipe gives the time limit, the clock takes that limit, and loadUI shows
// recipe, prize and time. The observers come last, so no notification meets a half-built game.
void RotatingTimedSymbolCollectionSideExperience::registerOnSpinMachine() {
    startTimerOnNextSpin = true;
    isRecipeComplete = false;
    isTimeExpired = false;
    isSpinRunning = false;
    prizeContribution = 0.0;
    prize = 0.0;
    progressPercent = 0.f;
    currentRecipeIndex = -1;
    collectedCounts.fill(0);
    requiredAmounts.fill(0);
    progressCount = 0;
    BaseStage* host = stage();
    // A layer that already has a parent is left where it is; a node can't be added to a second
    // one.
    if (!getParent()) host->addChild(this, kLayerZOrder);

    initRecipeDictionary();
    chooseRandomRecipe();
    loadCollectedValuesIntoArray();
    calculateTimeAndPrizeForRecipe();

    // No retain follows, yet both unregisterSideExperience and the destructor release the clock:
    // the reference it is created with belongs to this class.
    recipeTimer = TimedEvent::createWithResponder(
        this, callfunc_selector(RotatingTimedSymbolCollectionSideExperience::timeUpdate),
        callfunc_selector(RotatingTimedSymbolCollectionSideExperience::timeCompleted));
    if (recipeTimer) {
        const Size window = Director::getInstance()->getWinSize();
        // The clock is hung on the stage, not on this layer, so removing the layer does not remove
        // it; unregisterSideExperience takes it off by itself.
        host->addExternalNode(recipeTimer, kTimerTag, Vec2(window.width - 90.f, window.height - 80.f), kTimerZOrder);
        // This sets the clock up without starting it. It starts in spinPressed, so a player who
        // has not spun yet loses no time.
        recipeTimer->setDurationAndFrequency(timeLimit, 1.f);
    }
    loadUI();
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, callfuncO_selector(RotatingTimedSymbolCollectionSideExperience::spinPressed),
                        kSpinStartEvent);
    centre->addObserver(this, callfuncO_selector(RotatingTimedSymbolCollectionSideExperience::onEndOfSpinFeature),
                        kLeprechaunStartEvent);
    centre->addObserver(this, callfuncO_selector(RotatingTimedSymbolCollectionSideExperience::onEndOfFeature),
                        kDoubleOrNothingEndEvent);
    schedule(schedule_selector(RotatingTimedSymbolCollectionSideExperience::timeUpdateScheduled), 1.0f);
    m_bAttached = true;
}

void RotatingTimedSymbolCollectionSideExperience::unregisterSideExperience() {
    if (m_bAttached) {
        NotificationCenter* centre = NotificationCenter::getInstance();
        // These are the three events registerOnSpinMachine observes; an event added there has to
        // be added here too.
        for (const char* name : {kSpinStartEvent, kLeprechaunStartEvent, kDoubleOrNothingEndEvent}) {
            centre->removeObserver(this, name);
        }
        unschedule(schedule_selector(RotatingTimedSymbolCollectionSideExperience::timeUpdateScheduled));
        m_bAttached = false;
    }
    // The clock answers to this one: it stops and leaves the stage first.
    if (recipeTimer) {
        // The clock is paused before it goes, then taken off the stage, and this class's own
        // reference is released last, which keeps the pointer valid through the removal. The null
        // afterwards keeps the destructor from releasing it a second time.
        recipeTimer->pauseTimer();
        recipeTimer->removeFromParentAndCleanup(true);
        recipeTimer->release();
        recipeTimer = nullptr;
    }
    // A completion still waiting would otherwise call the host back after this experience has been
    // detached from it.
    stopActionByTag(kCompletionActionTag);
    // A prize on the win screen is the player's even when the machine is left before the collect.
    if (payOwedPrize("RotatingTimedSymbolCollectionSideExperience::unregisterSideExperience")) m_bCollected = true;
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // May free this one: nothing of it is touched afterwards.
    if (getParent()) removeFromParentAndCleanup(true);
}

// ---- recipes -------------------------------------------------------------------------------------------------

void RotatingTimedSymbolCollectionSideExperience::initRecipeDictionary() {
    recipes = recipeTable();
}

// Picks an index into the recipes not yet played. The refill before the draw keeps the modulo from
// being taken of 0. currentRecipeIndex is kept so that clearOldValuesForNewRecipe can erase this
// recipe later.
void RotatingTimedSymbolCollectionSideExperience::chooseRandomRecipe() {
    if (recipes.empty()) initRecipeDictionary();
    currentRecipeIndex = static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(recipes.size())));
    currentRecipe = recipes[static_cast<size_t>(currentRecipeIndex)];
}

// Saves the full amounts before collecting zeroes them in currentRecipe. It writes just the
// ingredients the recipe has, so the array must have been filled with 0 beforehand, or amounts of
// the last recipe would stay.
void RotatingTimedSymbolCollectionSideExperience::loadCollectedValuesIntoArray() {
    for (const auto& [name, amount] : currentRecipe.ingredients) {
        const int n = ingredientNumber(name);
        if (n > 0) requiredAmounts[static_cast<size_t>(n - 1)] = amount;
    }
}

void RotatingTimedSymbolCollectionSideExperience::calculateTimeAndPrizeForRecipe() {
    totalRequired = 0;
    for (const auto& entry : currentRecipe.ingredients) totalRequired += entry.second;
    timeLimit = timeLimitFor(currentRecipe);
    BaseStage* host = stage();
    // Each recipe starts with a prize of one total bet, read at this moment; a later change of the
    // bet affects the contributions but not this base.
    prize = host ? host->getTotalBet() : 0.0;
}

// Takes the played recipe out of the pool and starts the next one. The erase needs
// currentRecipeIndex, so it precedes the reset to -1. A recipe therefore does not return until the
// pool has run empty and been refilled; right after a refill, the one just played can be drawn
// again.
void RotatingTimedSymbolCollectionSideExperience::clearOldValuesForNewRecipe() {
    if (currentRecipeIndex >= 0 && currentRecipeIndex < static_cast<int>(recipes.size())) {
        recipes.erase(recipes.begin() + currentRecipeIndex);
    }
    collectedCounts.fill(0);
    requiredAmounts.fill(0);
    if (recipes.empty()) initRecipeDictionary();
    currentRecipeIndex = -1;
    totalRequired = 0;
    progressCount = 0;
    progressPercent = 0.f;
    if (progressFill) progressFill->setPercentage(0.f);
    runBarTo(0.f);
    chooseRandomRecipe();
    calculateTimeAndPrizeForRecipe();
    loadCollectedValuesIntoArray();
    if (recipeTimer) recipeTimer->setDurationAndFrequency(timeLimit, 1.f);
    // The new clock waits for the next spin, just as after registering, and both end flags are
    // cleared so that timeCompleted and checkifFinishedRecipe judge the new recipe.
    startTimerOnNextSpin = true;
    isRecipeComplete = false;
    isTimeExpired = false;
}

// Takes the index from 0 and shows the count, never more than the amount. When the amount is
// reached, the recipe's entry becomes 0, which marks the ingredient as done. With an amount of 2
// and three symbols in one spin, the label shows 1, then 2, and the third call returns at the test
// for 0.
void RotatingTimedSymbolCollectionSideExperience::updateSymbolCollectedAndLabel(int index) {
    if (index < 0 || index >= kIngredientCount) return;
    auto found = currentRecipe.ingredients.find(key(index + 1));
    if (found == currentRecipe.ingredients.end() || found->second <= 0) return;
    const int amount = found->second;
    const int collected = collectedCounts[static_cast<size_t>(index)];
    LabelBMFont* label = collectedLabels[static_cast<size_t>(index)];
    char text[24];
    if (collected < amount) {
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(collected));
    } else {
        std::snprintf(text, sizeof text, "%d", amount);
        found->second = 0;
    }
    if (label) label->setString(text);
}

// The recipe is complete when every amount has been brought to 0. An expired clock is tested
// first, so a recipe does not win once its time is up, however full it is.
void RotatingTimedSymbolCollectionSideExperience::checkifFinishedRecipe() {
    isRecipeComplete = std::all_of(currentRecipe.ingredients.begin(), currentRecipe.ingredients.end(),
                                   [](const auto& entry) { return entry.second == 0; });
    if (isTimeExpired) {
        prizeContribution = 0.0;
        failRecipe();
    } else if (isRecipeComplete && recipeTimer && recipeTimer->getRemainingDuration() > 0.f) {
        // The clock is stopped before the win screen opens, so it can't run out while the player
        // looks at the prize. The contributions start again from 0 for the next recipe.
        recipeTimer->pauseTimer();
        prizeContribution = 0.0;
        winScreenExperience();
    }
    progressCount = 0;
}

// The notice hangs on panelNode, which clearLabels leaves alone, so it plays on while the labels
// beneath it change to the new recipe.
void RotatingTimedSymbolCollectionSideExperience::failRecipe() {
    failScreenExperience();
    clearOldValuesForNewRecipe();
    clearLabels();
    loadLabels();
}

// ---- the spin ------------------------------------------------------------------------------------------------

std::vector<SymbolSprite*> RotatingTimedSymbolCollectionSideExperience::getAffectedSymbols() {
    std::vector<SymbolSprite*> affected;
    BaseStage* host = stage();
    if (!host) return affected;
    // The types are asked for the running theme, so on any theme but kTheme the list is empty and
    // no symbol counts.
    const std::vector<int> types = getTriggeringSymbolsTypeForStage(g_sCurrentTheme);
    for (SymbolSprite* symbol : host->getResultSymbolSprites()) {
        SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
        if (info && std::find(types.begin(), types.end(), static_cast<int>(info->getNType())) != types.end()) {
            affected.push_back(symbol);
        }
    }
    return affected;
}

void RotatingTimedSymbolCollectionSideExperience::spinPressed(Ref*) {
    isSpinRunning = true;
    m_bContributionCounted = false;
    // prizeContribution is a running total that this does not reset. With a bet of 1,000 it stands
    // at 0, 100 and 200 on the first three presses after registering, so the prize goes 1,000,
    // 1,100, 1,300. The prize thus grows at the press after a stop, not at the stop.
    prize += std::floor(static_cast<float>(prizeContribution));
    updatePrizeLabel();
    if (startTimerOnNextSpin && recipeTimer) {
        recipeTimer->startTimer();
        startTimerOnNextSpin = false;
    }
}

bool RotatingTimedSymbolCollectionSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // Done for every entry point, before the tests: once the host has asked, a clock that runs out
    // fails the recipe at once in timeCompleted instead of waiting.
    isSpinRunning = false;
    if (point != ENTRY_POINT_PRE_SPIN_STOPPED || !m_bAttached || !isOnLineHost()) return false;
    // The flag, cleared in spinPressed, lets a spin add its share once however often this point is
    // asked. The share is added even when no symbol counts and the answer is false.
    if (!m_bContributionCounted) {
        m_bContributionCounted = true;
        prizeContribution += static_cast<double>(kContributionShare) * stage()->getTotalBet();
    }
    return !getAffectedSymbols().empty();
}

void RotatingTimedSymbolCollectionSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    BaseStage* host = stage();
    const int speed = host ? host->getSpinSpeedState() : 0;
    // Speed state 1 waits 1 s, state 2 waits 0.6 s, and any other value, also a missing host,
    // waits 1.6 s.
    const float delay = speed == 1 ? 1.0f : (speed == 2 ? 0.6f : 1.6f);
    // With the time up, the symbols of this spin are not counted: the recipe fails and the next
    // one is set up before the host is called back.
    if (isTimeExpired) {
        checkifFinishedRecipe();
        endSideExperience(delay);
        return;
    }
    const std::vector<SymbolSprite*> affected = getAffectedSymbols();
    // The entries are taken by reference, while updateSymbolCollectedAndLabel zeroes them through
    // its own lookup. That changes values but adds or removes no entry, so the loop stays valid.
    for (auto& [name, amount] : currentRecipe.ingredients) {
        // Read once: further symbols of an ingredient completed in this pass still count and fly.
        if (amount <= 0) continue;
        const int n = ingredientNumber(name);
        if (n == 0) continue;
        for (SymbolSprite* symbol : affected) {
            if (static_cast<int>(symbol->getSymbolInfo()->getNType()) + 1 != n) continue;
            ++collectedCounts[static_cast<size_t>(n - 1)];
            if (Sprite* image = symbol->getM_sprite()) {
                Vec2 at = image->getPosition();
                if (image->getParent()) at = image->getParent()->convertToWorldSpace(at);
                playEffectByNameWithPosition("symbol_highlight", at, 3.f);
            }
            shootMarkFromSymbolToCounterAndIncreaseCount(symbol, ingredientSprites[static_cast<size_t>(n - 1)], n);
            updateSymbolCollectedAndLabel(n - 1);
        }
    }
    int counted = 0;
    for (int i = 0; i < kIngredientCount; ++i) {
        // Extra symbols must not fill the bar for other ingredients, so each count is capped at
        // its original amount. In "Spicy Salmon", three symbols of ingredient 6 against an amount
        // of 2 count as 2, and the bar goes to 2 / 11, about 18.2 percent.
        counted += std::min(collectedCounts[static_cast<size_t>(i)], requiredAmounts[static_cast<size_t>(i)]);
    }
    progressCount = std::min(counted, totalRequired);
    progressPercent =
        totalRequired > 0 ? static_cast<float>(progressCount) / static_cast<float>(totalRequired) * 100.f : 0.f;
    runBarTo(progressPercent);
    checkifFinishedRecipe();
    runAction(Sequence::create(DelayTime::create(1.35f), TZFuncHelper::create([this] {
                                   playSound("ingredients_collected_sushi_machine.mp3", m_bRunInSimulationMode);
                               }),
                               nullptr));
    // With the win screen open the experience ends only after the player collects.
    if (winScreen) return;
    endSideExperience(delay);
}

void RotatingTimedSymbolCollectionSideExperience::endCurrentExperience() {
    notifyTarget();
}

// An earlier completion is stopped first, so two calls in a row lead to one call back, after the
// later delay.
void RotatingTimedSymbolCollectionSideExperience::endSideExperience(float delay) {
    stopActionByTag(kCompletionActionTag);
    Action* completion = Sequence::create(DelayTime::create(std::max(delay, 0.f)),
                                          TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    completion->setTag(kCompletionActionTag);
    runAction(completion);
}

// ---- the clock -----------------------------------------------------------------------------------------------

void RotatingTimedSymbolCollectionSideExperience::onEndOfSpinFeature(Ref*) {
    if (recipeTimer && recipeTimer->getRemainingDuration() > 0.f) recipeTimer->pauseTimer();
}

void RotatingTimedSymbolCollectionSideExperience::onEndOfFeature(Ref*) {
    // Only a clock that runs for its recipe: one waiting for the first spin or paused for the win screen stays.
    if (!recipeTimer || startTimerOnNextSpin || isRecipeComplete) return;
    if (recipeTimer->getRemainingDuration() > 0.f) recipeTimer->continueTimer();
}

// Called by the clock and, once a second, by timeUpdateScheduled. Without a clock or without time
// left it shows zeros.
void RotatingTimedSymbolCollectionSideExperience::timeUpdate() {
    if (!timeLabel) return;
    const float remaining = recipeTimer ? recipeTimer->getRemainingDuration() : 0.f;
    timeLabel->setString(remaining > 0.f ? Tools::parseHourlyTimeAsFloatToString(remaining) : "00:00:00");
}

void RotatingTimedSymbolCollectionSideExperience::timeUpdateScheduled(float) {
    timeUpdate();
}

// A completed recipe is left alone, so a late call of the clock can't fail it under its win
// screen. Otherwise the expiry is recorded first, because checkifFinishedRecipe decides by that
// flag when the spin's fire comes.
void RotatingTimedSymbolCollectionSideExperience::timeCompleted() {
    if (isRecipeComplete) return;
    isTimeExpired = true;
    timeUpdate();
    // During a spin the failure waits for its collection pass.
    if (isSpinRunning) return;
    failRecipe();
}

// ---- screens and payment -------------------------------------------------------------------------------------

void RotatingTimedSymbolCollectionSideExperience::failScreenExperience() {
    playSound("recipe_failed_sushi_machine.mp3", m_bRunInSimulationMode);
    if (!panelNode) return;
    Sprite* notice = picture("fail_tooltip");
    if (!notice) return;
    const Size window = Director::getInstance()->getWinSize();
    notice->setPosition(Vec2(window.width * 0.5f, window.height - notice->getContentSize().height * 0.5f));
    notice->setOpacity(0);
    panelNode->addChild(notice, kScreenZOrder);
    notice->runAction(Sequence::create(FadeIn::create(0.5f), DelayTime::create(1.5f), FadeOut::create(0.5f),
                                       TZFuncHelper::create([notice] { notice->removeFromParentAndCleanup(true); }),
                                       nullptr));
}

void RotatingTimedSymbolCollectionSideExperience::winScreenExperience() {
    if (winScreen) return;
    m_bCollected = false;
    // The recipe completed in time earns the prize: owed from here (the recipe lives in memory, so in a
    // commit of its own), paid by the collect, the machine's leaving or the next launch.
    Wallet::Credit credit;
    // When the prize can't be turned into a whole count, the credit is set to 0 instead of keeping
    // whatever the failed call left in it.
    if (!Wallet::wholeCountOf(std::floor(static_cast<float>(prize)), credit.blackDiamonds)) credit.blackDiamonds = 0;
    m_sOwedPrizeId =
        OwedPrizes::oweCommitted(kPrizeId, credit, "RotatingTimedSymbolCollectionSideExperience::winScreen");
    const Size window = Director::getInstance()->getWinSize();
    winOverlay = Tools::initOpaqueBGEffect(this, 0.5f, 210.f, true);
    if (winOverlay) winOverlay->setZOrder(kOverlayZOrder);
    Sprite* screen = picture("win_screen");
    // winScreen is also the sign that the win is open: fireExperience holds back its completion
    // and onCollect accepts a tap by it. So a plain node stands in when there is no picture.
    winScreen = screen ? static_cast<Node*>(screen) : Node::create();
    winScreen->setTag(kWinScreenTag);
    winScreen->setPosition(Vec2(window.width * 0.5f, window.height / 1.8f));
    addChild(winScreen, kScreenZOrder);
    collectButton = BarStage::themeButton(Tools::imageNameByStageWithStage("goal_win_collect", kTheme),
                                          Tools::imageNameByStageWithStage("goal_win_collect-selected", kTheme), this,
                                          menu_selector(RotatingTimedSymbolCollectionSideExperience::onCollect),
                                          standInOf("goal_win_collect"), kOwner);
    if (collectButton) {
        collectButton->setTag(kCollectButtonTag);
        collectButton->setPosition(Vec2(window.width * 0.5f, window.height / 4.5f));
        winMenu = Menu::create(collectButton, nullptr);
    }
    if (winMenu) {
        // With the menu at the origin, the button's position counts from the layer's corner, where
        // shootBlackDiamondsAtBalance starts its flight too.
        winMenu->setPosition(Vec2(0.f, 0.f));
        winMenu->setTouchPriority(kMenuPriority);
        addChild(winMenu, kScreenZOrder + 1);
    }
    playSound("recipe_completed.mp3", m_bRunInSimulationMode);
}

void RotatingTimedSymbolCollectionSideExperience::onCollect(Ref*) {
    // The button leaves only in the next frame: a second tap before then must not pay again.
    if (m_bCollected || !winScreen) return;
    m_bCollected = true;
    prize = std::floor(static_cast<float>(prize));
    // What the completed recipe owed: nothing when a launch paid it already.
    const int64_t diamonds = OwedPrizes::owedCredit(m_sOwedPrizeId).blackDiamonds;
    const bool paid = payOwedPrize("RotatingTimedSymbolCollectionSideExperience::onCollect");
    if (BaseStage* host = stage(); host && paid) host->addToCurrentWin(static_cast<double>(diamonds));
    m_nLastPayment = paid ? diamonds : 0;
    // The number of diamonds is for show and does not follow the amount: a prize of 499 sends 5,
    // one of 500 sends 20.
    shootBlackDiamondsAtBalance(prize >= 500.0 ? 20 : 5);
    onClose();
}

// The id is cleared whether or not the payment succeeds, so a second call, such as leaving the
// machine after a collect, returns false and pays nothing.
bool RotatingTimedSymbolCollectionSideExperience::payOwedPrize(const char* source) {
    if (m_sOwedPrizeId.empty()) return false;
    const bool paid = OwedPrizes::pay(m_sOwedPrizeId, source);
    m_sOwedPrizeId.clear();
    return paid;
}

// The members are cleared at once, so the win counts as closed, while the nodes go in a later
// action: this runs inside the collect button's own callback, and the button must outlive it. The
// host, kept waiting since the fire, is called back 0.5 s later.
void RotatingTimedSymbolCollectionSideExperience::onClose() {
    Node* menu = winMenu;
    Node* overlay = winOverlay;
    Node* screen = winScreen;
    winMenu = nullptr;
    winOverlay = nullptr;
    winScreen = nullptr;
    collectButton = nullptr;
    runAction(Sequence::create(DelayTime::create(0.f), TZFuncHelper::create([menu, overlay, screen] {
                                   for (Node* node : {menu, overlay, screen}) {
                                       if (node) node->removeFromParentAndCleanup(true);
                                   }
                               }),
                               nullptr));
    runBarTo(0.f);
    clearOldValuesForNewRecipe();
    clearLabels();
    loadLabels();
    endSideExperience(0.5f);
}

void RotatingTimedSymbolCollectionSideExperience::shootBlackDiamondsAtBalance(int count) {
    BaseStage* host = stage();
    if (!host || m_bRunInSimulationMode) return;
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 from(window.width * 0.5f, window.height / 4.5f);
    const Vec2 target = host->getGlobalBlackDiamondBalancePosition();
    for (int i = 0; i < count; ++i) {
        Sprite* diamond = picture("black_diamonds");
        if (!diamond) return;
        diamond->setPosition(from);
        // All diamonds start at the same point, so each stays hidden until its turn, 0.1 s after
        // the one before; the last of 20 leaves after 1.9 s.
        diamond->setVisible(false);
        addChild(diamond, kDiamondZOrder);
        BezierConfig flight;
        flight.controlPoint_1 = Vec2(target.x + 60.f, target.y);
        flight.controlPoint_2 = Vec2(target.x + 20.f, target.y);
        flight.endPosition = target;
        // The draw of 0 to 4 plus 1 gives flights of 1 s, 0.5 s, 0.33 s, 0.25 s or 0.2 s; the plus
        // 1 also avoids a division by 0.
        const float duration = 1.f / static_cast<float>(RandomSource::nextModulo(5) + 1);
        diamond->runAction(Sequence::create(DelayTime::create(0.1f * static_cast<float>(i)),
                                            TZFuncHelper::create([diamond] { diamond->setVisible(true); }),
                                            BezierTo::create(duration, flight), TZFuncHelper::create([this, diamond] {
                                                diamond->removeFromParentAndCleanup(true);
                                                playSound("goal_coins.mp3", m_bRunInSimulationMode);
                                            }),
                                            nullptr));
    }
}

// Shows the flight alone; the counting is done in fireExperience, so leaving early here, as in
// simulation mode, loses no symbol. A copy flies and the reel's own sprite stays untouched.
void RotatingTimedSymbolCollectionSideExperience::shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol,
                                                                                               Node* target, int) {
    if (m_bRunInSimulationMode || !isOnLineHost() || !symbol) return;
    Sprite* image = symbol->getM_sprite();
    if (!image || !image->getTexture()) return;
    Sprite* copy = Sprite::createWithTexture(image->getTexture());
    if (!copy) return;
    copy->setContentSize(image->getContentSize());
    Vec2 at = image->getPosition();
    if (image->getParent()) at = convertToNodeSpace(image->getParent()->convertToWorldSpace(at));
    copy->setPosition(at);
    addChild(copy);
    // The goal is worked out now as a point in this layer, so the flight does not need the target
    // sprite later. Without a target the copy shrinks where it stands.
    Vec2 to = at;
    if (target && target->getParent())
        to = convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()));
    // The copy swells for 1 s, then flies and shrinks for 0.5 s, and is removed 3 s after landing,
    // 4.5 s in all.
    copy->runAction(Sequence::create(
        ScaleTo::create(0.25f, 1.2f), ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.6f, 1.15f),
        TZFuncHelper::create([this] { playSound("faction_collection_effect.mp3", m_bRunInSimulationMode); }),
        Spawn::create(MoveTo::create(0.5f, to), ScaleTo::create(0.5f, 0.001f), nullptr), DelayTime::create(3.0f),
        TZFuncHelper::create([copy] { copy->removeFromParentAndCleanup(true); }), nullptr));
}

void RotatingTimedSymbolCollectionSideExperience::playEffectByNameWithPosition(const std::string& name,
                                                                               const Vec2& point, float seconds) {
    if (m_bRunInSimulationMode) return;
    playTimedEffect(getParent(), name, kTheme, point, kOverlayZOrder, seconds);
}

// ---- display -------------------------------------------------------------------------------------------------

void RotatingTimedSymbolCollectionSideExperience::runBarTo(float percent) {
    if (progressFill) progressFill->runAction(ProgressTo::create(kBarRunTime, percent));
}

void RotatingTimedSymbolCollectionSideExperience::updatePrizeLabel() {
    if (!prizeLabel) return;
    char text[48];
    std::snprintf(text, sizeof text, "Prize : %.0f", prize);
    prizeLabel->setString(text);
}

// Builds the parts that last from recipe to recipe: the panel, the backgrounds and the bar. What
// depends on the recipe is left to loadLabels, which hangs on these nodes and so comes last.
void RotatingTimedSymbolCollectionSideExperience::loadUI() {
    const Size window = Director::getInstance()->getWinSize();
    panelNode = Node::create();
    if (!panelNode) return;
    panelNode->setContentSize(window);
    panelNode->setAnchorPoint(Vec2(0.f, 0.f));
    panelNode->setPosition(Vec2(0.f, 0.f));
    addChild(panelNode);
    timeBackground = picture("timer");
    if (timeBackground) {
        const Size s = timeBackground->getContentSize();
        // Offsets are multiples of the picture's own size: a 130 by 44 picture stands 338 points
        // right of the centre and 92.4 above it.
        timeBackground->setPosition(Vec2(window.width * 0.5f + 2.6f * s.width, window.height * 0.5f + 2.1f * s.height));
        addChild(timeBackground);
    }
    prizeBackground = picture("timer");
    if (prizeBackground) {
        const Size s = prizeBackground->getContentSize();
        prizeBackground->setPosition(
            Vec2(window.width * 0.5f - 2.6f * s.width, window.height * 0.5f + 1.3f * s.height));
        addChild(prizeBackground);
    }
    recipeNameBackground = picture("recipe_name");
    if (recipeNameBackground) {
        const Size s = recipeNameBackground->getContentSize();
        recipeNameBackground->setPosition(
            Vec2(window.width * 0.5f - 2.2f * s.width, window.height * 0.5f + 2.2f * s.height));
        addChild(recipeNameBackground);
    }
    progressBarSprite = picture("bar_sprite");
    float barHeight = 0.f;
    if (progressBarSprite) {
        barHeight = progressBarSprite->getContentSize().height;
        progressBarSprite->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f + 4.f * barHeight));
        panelNode->addChild(progressBarSprite, 22);
    }
    if (Sprite* fill = picture("bar_fill")) {
        progressFill = ProgressTimer::create(fill);
        if (progressFill) {
            progressFill->setType(ProgressTimer::Type::BAR);
            // With the midpoint at the left edge and a change rate in x alone, the fill grows from
            // left to right at full height.
            progressFill->setMidpoint(Vec2(0.f, 0.f));
            progressFill->setBarChangeRate(Vec2(1.f, 0.f));
            progressFill->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f + 4.03f * barHeight));
            progressFill->setPercentage(progressPercent);
            panelNode->addChild(progressFill, 23);
            runBarTo(progressPercent);
        }
    }
    loadLabels();
}

void RotatingTimedSymbolCollectionSideExperience::loadLabels() {
    if (!panelNode) return;
    const Size window = Director::getInstance()->getWinSize();
    const std::string font = Tools::fontNameForName("LobbyFont");
    Size first;
    for (int n = 1; n <= kIngredientCount; ++n) {
        const auto index = static_cast<size_t>(n - 1);
        // The slots are emptied first, since an ingredient the recipe does not need leaves the
        // loop early and would otherwise keep an old pointer.
        ingredientSprites[index] = nullptr;
        collectedLabels[index] = nullptr;
        requiredLabels[index] = nullptr;
        Sprite* image = picture(ingredientImage(n));
        if (!image) continue;
        // Its size is the unit for the whole row, so the picture of ingredient 1 is made even when
        // the recipe has no use for it; the test of the recipe comes after this.
        if (n == 1) first = image->getContentSize();
        image->setPosition(Vec2(window.width * 0.5f + kIngredientColumns[index] * first.width,
                                window.height * 0.5f + 2.25f * first.height));
        auto found = currentRecipe.ingredients.find(key(n));
        // Pictures not needed are never added to the panel. The others keep their fixed column, so
        // the row has gaps where the recipe skips an ingredient.
        if (found == currentRecipe.ingredients.end() || found->second <= 0) continue;
        panelNode->addChild(image);
        ingredientSprites[index] = image;
        const Size size = image->getContentSize();
        char text[24];
        std::snprintf(text, sizeof text, "%d", collectedCounts[index]);
        if (LabelBMFont* collected = LabelBMFont::create(text, font)) {
            collected->setScale(0.8f);
            collected->setPosition(Vec2(0.4f * size.width, 0.35f * size.height));
            image->addChild(collected, 1);
            collectedLabels[index] = collected;
        }
        std::snprintf(text, sizeof text, "/%d", found->second);
        if (LabelBMFont* required = LabelBMFont::create(text, font)) {
            required->setScale(0.8f);
            required->setColor(Color3B(255, 255, 0));
            required->setPosition(Vec2(0.4f * size.width + 6.f, 0.35f * size.height));
            image->addChild(required, 1);
            requiredLabels[index] = required;
        }
    }
    // Gives null when the background or the label could not be made; the code that uses these
    // labels later tests for it.
    auto labelOn = [&font](Sprite* background, const std::string& text, float scale) -> LabelBMFont* {
        if (!background) return nullptr;
        LabelBMFont* label = LabelBMFont::create(text, font);
        if (!label) return nullptr;
        label->setScale(scale);
        const Size size = background->getContentSize();
        label->setPosition(Vec2(size.width * 0.5f, size.height * 0.6f));
        background->addChild(label);
        return label;
    };
    char prizeText[48];
    std::snprintf(prizeText, sizeof prizeText, "Prize : %.0f", prize);
    prizeLabel = labelOn(prizeBackground, prizeText, 0.75f);
    timeLabel = labelOn(timeBackground, Tools::parseHourlyTimeAsFloatToString(timeLimit), 1.f);
    recipeNameLabel = labelOn(recipeNameBackground, currentRecipe.name, 0.8f);
}

void RotatingTimedSymbolCollectionSideExperience::clearLabels() {
    for (size_t i = 0; i < ingredientSprites.size(); ++i) {
        // The count labels are children of the ingredient picture and go with it, so their
        // pointers are just set to null.
        if (ingredientSprites[i]) ingredientSprites[i]->removeFromParentAndCleanup(true);
        ingredientSprites[i] = nullptr;
        collectedLabels[i] = nullptr;
        requiredLabels[i] = nullptr;
    }
    // The backgrounds of these three stay on the screen for the next recipe, so the labels have to
    // be removed one by one.
    for (LabelBMFont** label : {&prizeLabel, &timeLabel, &recipeNameLabel}) {
        if (*label) (*label)->removeFromParentAndCleanup(true);
        *label = nullptr;
    }
}
