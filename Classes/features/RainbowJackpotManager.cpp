/*
 * Keeps three growing jackpot amounts (medium, major, grand) and attaches them to whichever slot
 * machine is open. Scheduler timers raise the base amounts and save them to settings, whether or
 * not a machine is attached. Attaching observes the stage's notifications, sets the symbol rates,
 * redraws the jackpot symbols and opens the bets; detaching undoes the observers and drops the
 * node pointers. During play, the current bet sets a multiplier over the base amounts, and the
 * count of jackpot symbols in a result picks the tier that is paid and then reset.
 */
#include "features/RainbowJackpotManager.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "nodes/Layer.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Observers are matched by these strings, so each must equal the posted name exactly; a mistyped
// one would simply never fire.
constexpr const char* kSpinEnd = "BASESTAGE_PROCESS_SPIN_END_EVENT";
constexpr const char* kGuaranteedWildResult = "GUARANTEED_WILD_SYMBOL_RESULT_EVENT";
constexpr const char* kExited = "BASESTAGE_EXITED_MACHINE";
constexpr const char* kBetChanged = "BASESTAGE_CHANGED_BET_EVENT";
constexpr const char* kLevelUp = "BASESTAGE_LEVEL_UP_EVENT";
constexpr const char* kMaxBetCalculated = "BASESTAGE_CALCULATED_MAX_BET_INDEX_EVENT";
constexpr const char* kJackpotCalculated = "BASESTAGE_JACKPOT_WIN_AMOUNT_CALCULATED_EVENT";

// Compared with g_nPageState when a machine exits and when the manager detaches; both take a
// different path outside this state.
constexpr int kReelPageState = 3;
// The picture added on a jackpot symbol, so that drawing the symbol again replaces it.
constexpr int kSymbolPictureTag = 1310110;

// Keys of the refresh schedules running on toolbarLayer. Detaching stops them by key, so a
// schedule added under another key would not be stopped there.
const char* const kToolbarRefreshKeys[3] = {"rainbow_toolbar_medium", "rainbow_toolbar_major", "rainbow_toolbar_grand"};

// Holds the reference gained by new. It is cleared by releaseSharedManager and also by the
// destructor, so it does not go on pointing at a destroyed manager.
RainbowJackpotManager* s_shared = nullptr;

std::string image(const char* name) {
    return Tools::imageNameForName(std::string("Others/RainbowJackpot/") + name);
}

}  // namespace

// Pictures decoded ahead when a machine is attached. The last two are the ones
// replaceJackpotSymbol draws, so the names there and here have to change together.
std::vector<std::string> RainbowJackpotManager::betPictures() {
    return {image("qualifying_note_rainbow_jackpot"), image("non_qualifying_note_rainbow_jackpot"),
            image("jackpot_symbol_on_anim_0_rainbow_jackpot"), image("jackpot_symbol_off_rainbow_jackpot")};
}

// Creates the manager on first use. If the allocation fails the result is nullptr and the next
// call tries again, so callers need to allow for null.
RainbowJackpotManager* RainbowJackpotManager::sharedManager() {
    if (!s_shared) {
        auto* manager = new (std::nothrow) RainbowJackpotManager();
        if (!manager) return nullptr;
        // Stored before init runs, so that a call to sharedManager from within init would get this
        // object and not build a second one.
        s_shared = manager;
        manager->init();
    }
    return s_shared;
}

void RainbowJackpotManager::releaseSharedManager() {
    RainbowJackpotManager* manager = s_shared;
    // Cleared before the release, so code reached from the destructor no longer finds the dying
    // manager through the static pointer.
    s_shared = nullptr;
    releaseShared(manager);
}

bool RainbowJackpotManager::doesStageManagerHandleTheme(std::string tag) {
    return FeatureThemes::hasRainbowJackpot(tag);
}

// Scheduler and notification centre both call back into this object, so both are told to forget it
// before it goes. Of the node pointers, just toolbarLayer and infoScreen are released, because
// they are the ones held with a reference.
RainbowJackpotManager::~RainbowJackpotManager() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (toolbarLayer) toolbarLayer->release();
    if (infoScreen) infoScreen->release();
    if (s_shared == this) s_shared = nullptr;
}

bool RainbowJackpotManager::init() {
    winSize = Director::getInstance()->getWinSize();
    mediumAmount = AppSettings::getMediumRainbowJackpotSavedWinAmount();
    majorAmount = AppSettings::getMajorRainbowJackpotSavedWinAmount();
    grandAmount = AppSettings::getGrandRainbowJackpotSavedWinAmount();
    setTimers();
    // Stands in until a machine is attached and its bet gives the real multiplier.
    jackpotMultiplier = kInitialMultiplier;
    return true;
}

// ---- amounts ----------------------------------------------------------------------------------------------

void RainbowJackpotManager::setTimers() {
    // Growth and saving are separate timers: between two saves, new growth lives only in the
    // members. The final false starts each timer unpaused.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->scheduleSelector(schedule_selector(RainbowJackpotManager::onMediumJackpotIncreased), this,
                                kMediumInterval, false);
    scheduler->scheduleSelector(schedule_selector(RainbowJackpotManager::onMajorJackpotIncreased), this, kMajorInterval,
                                false);
    scheduler->scheduleSelector(schedule_selector(RainbowJackpotManager::onGrandJackpotIncreased), this, kGrandInterval,
                                false);
    scheduler->scheduleSelector(schedule_selector(RainbowJackpotManager::saveJackpotAmounts), this, kSaveInterval,
                                false);
}

void RainbowJackpotManager::onMediumJackpotIncreased(float) {
    // Adds to the base amount, before any multiplier, so growth does not depend on the bet.
    mediumAmount += kMediumStep;
}

void RainbowJackpotManager::onMajorJackpotIncreased(float) {
    majorAmount += kMajorStep;
}

void RainbowJackpotManager::onGrandJackpotIncreased(float) {
    grandAmount += kGrandStep;
}

void RainbowJackpotManager::saveJackpotAmounts(float) {
    AppSettings::setRainbowJackpotSavedWinAmounts(mediumAmount, majorAmount, grandAmount);
}

void RainbowJackpotManager::setJackpotWinAmounts() {
    // Overwrites the members with the stored values, which discards growth that has not been saved
    // yet.
    AppSettings::readRainbowJackpotSavedWinAmount("medium", mediumAmount);
    AppSettings::readRainbowJackpotSavedWinAmount("major", majorAmount);
    AppSettings::readRainbowJackpotSavedWinAmount("grand", grandAmount);
}

// Tier index to payable amount: 0 is medium, 1 major, 2 grand, and any other index gives 0. With a
// base of 1000 and a multiplier of 2 the result is 2000, while the base itself stays 1000.
double RainbowJackpotManager::scaledAmount(int tier) const {
    switch (tier) {
        case 0:
            return mediumAmount * jackpotMultiplier;
        case 1:
            return majorAmount * jackpotMultiplier;
        case 2:
            return grandAmount * jackpotMultiplier;
        default:
            return 0.0;
    }
}

double RainbowJackpotManager::getCurrentJackpotWinAmountOfPrizeLevel(const std::string& key) const {
    if (key == kMedium) return scaledAmount(0);
    if (key == kMajor) return scaledAmount(1);
    if (key == kGrand) return scaledAmount(2);
    return 0.0;
}

// Resets the stored amount first, then reads it back into the member. Without the read, the member
// would keep the old grown amount and the next saveJackpotAmounts would write it over the reset.
// An unknown key changes nothing.
void RainbowJackpotManager::resetJackpotPrizeForJackpotType(const std::string& key) {
    if (key == kMedium) {
        AppSettings::resetMediumRainbowJackpot();
        AppSettings::readRainbowJackpotSavedWinAmount("medium", mediumAmount);
    } else if (key == kMajor) {
        AppSettings::resetMajorRainbowJackpot();
        AppSettings::readRainbowJackpotSavedWinAmount("major", majorAmount);
    } else if (key == kGrand) {
        AppSettings::resetGrandRainbowJackpot();
        AppSettings::readRainbowJackpotSavedWinAmount("grand", grandAmount);
    }
}

double RainbowJackpotManager::multiplierForLineBet(float lineBet) {
    // Bets under the qualifying limit share one fixed multiplier; from the limit upwards it grows
    // in proportion to the bet, so twice the bet shows twice the amount.
    if (lineBet < kQualifyingLineBet) return kBelowQualifyingMultiplier;
    return static_cast<double>(lineBet / kReferenceLineBet);
}

float RainbowJackpotManager::getScaleLabelByLength(double amount) {
    // The fraction is cut off before counting digits. Each digit takes 0.03 off the scale: 7
    // digits give 0.79, 10 digits give 0.7. The reduction is capped at 0.8, so the scale does not
    // drop below 0.2.
    const int digits = Tools::getNumberOfDigitsInNumber(static_cast<int64_t>(amount));
    return 1.f - std::min(0.03f * static_cast<float>(digits), 0.8f);
}

// ---- attachment -------------------------------------------------------------------------------------------

BaseStage* RainbowJackpotManager::getCurrentHandler() const {
    return BaseStage::Instance();
}

void RainbowJackpotManager::registerStageManager() {
    StageManager::registerStageManager();
    registerOnBaseStage();
}

void RainbowJackpotManager::registerOnBaseStage() {
    // Attached again without an exit between: the old attachment goes first.
    if (attached) unregisterStageManager();
    BaseStage* stage = getCurrentHandler();
    // Leaves before attached is set, so a later unregisterStageManager skips the toolbar and
    // observer work that was never done.
    if (!stage) {
        SmartLogger::log("RainbowJackpotManager::registerOnBaseStage - no machine open");
        return;
    }
    attached = true;
    // Remembered so that onMachineExited can tell this machine's exit from that of another one.
    attachedStage = stage;
    bettingNote = nullptr;
    stage->removeJackpotBar();
    betPicturesAhead.decode(betPictures());
    betLines = stage->getNumberOfBetLines();
    jackpotMultiplier = multiplierForLineBet(static_cast<float>(stage->getBet()));

    NotificationCenter* centre = NotificationCenter::getInstance();
    // The spin flow decides which event means the result can be redrawn. The chosen name is kept
    // in spinEndEvent because the observer has to be removed under the same name later.
    if (stage->getSpinFlow() == SpinFlow::GuaranteedWildColumn) {
        spinEndEvent = kGuaranteedWildResult;
    } else {
        spinEndEvent = kSpinEnd;
    }
    centre->addObserver(this, notification_selector(RainbowJackpotManager::onResultSymbolProcessed), spinEndEvent);
    centre->addObserver(this, notification_selector(RainbowJackpotManager::onMachineExited), kExited);
    centre->addObserver(this, notification_selector(RainbowJackpotManager::onBetChanged), kBetChanged);
    centre->addObserver(this, notification_selector(RainbowJackpotManager::onLevelUp), kLevelUp);
    centre->addObserver(this, notification_selector(RainbowJackpotManager::onMaxBetCalculated), kMaxBetCalculated);
    centre->addObserver(this, notification_selector(RainbowJackpotManager::setNewJackpotPrizeAmount),
                        kJackpotCalculated);

    setRainbowJackpotSymbolRates();
    onRainbowJackpotRegistered();
}

void RainbowJackpotManager::onRainbowJackpotRegistered() {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    replaceAllJackpotSymbols();
    stage->setJackpotParticleEffectEnabled(false);
    stage->setShouldCheckForNewBetUnlock(false);
    // The info screen is left out while free spins are waiting for this theme, and for users in
    // the minimum bet test.
    if (!AppSettings::hasFreeSpinsForThemeTag(g_sCurrentTheme) && !Tools::isUserInMinimumBetABTest()) {
        showJackpotInfoScreen();
    }
    addJackpotToolbar();
    stage->setAllBetsOpenWithMinBetIndex(kMinBetIndex);
    // The bet is read again after the bets have been opened, so the multiplier and the prize note
    // follow the bet in force at this point and not the one read at the start of registration.
    const float lineBet = static_cast<float>(stage->getBet());
    jackpotMultiplier = multiplierForLineBet(lineBet);
    showEligibleJackpotPrize(lineBet);
}

void RainbowJackpotManager::onMachineExited(Ref* object) {
    // The exit names its stage: only the attached one's detaches.
    if (isAnotherStagesExit(object)) return;
    // Without the stage: the stage factory attaches the manager to a new machine before the machine left
    // behind runs its exit, so an exit while the attached machine is the one in front is another machine's.
    if (!dynamic_cast<BaseStage*>(object) && g_nPageState == kReelPageState && attachedStage &&
        getCurrentHandler() == attachedStage) {
        SmartLogger::log("RainbowJackpotManager::onMachineExited - another machine left, still attached");
        return;
    }
    unregisterStageManager(object);
}

void RainbowJackpotManager::unregisterStageManager(Ref*) {
    // Only this block depends on being attached. The clean-up after it runs in every case and can
    // be repeated, since the pointers are null-checked and then cleared.
    if (attached) {
        // The layer may outlive this call through its parent, so its refreshes are stopped
        // explicitly before the labels are forgotten.
        if (toolbarLayer) {
            for (const char* key : kToolbarRefreshKeys) toolbarLayer->unschedule(key);
        }
        stopInfoScreenRefreshes();
        NotificationCenter* centre = NotificationCenter::getInstance();
        // On the reel page the toolbar is taken out of the scene and just the observers added at
        // registration are removed, by name; observers this object has under other names survive.
        // In other states all of its observers go. This has to come before forgetNodes and before
        // spinEndEvent is cleared, as both are used here.
        if (g_nPageState == kReelPageState) {
            if (toolbarLayer) toolbarLayer->removeFromParentAndCleanup(true);
            for (const std::string& name :
                 {spinEndEvent, std::string(kExited), std::string(kBetChanged), std::string(kLevelUp),
                  std::string(kMaxBetCalculated), std::string(kJackpotCalculated)}) {
                centre->removeObserver(this, name);
            }
        } else {
            centre->removeAllObservers(this);
        }
    }
    forgetNodes();
    betPicturesAhead.letGo();
    attached = false;
    attachedStage = nullptr;
    spinEndEvent.clear();
    // Scheduling again keeps what has run: the amounts go on growing after the machine is left.
    setTimers();
}

void RainbowJackpotManager::forgetNodes() {
    // These two are owned references and are released; the remaining pointers are only borrowed
    // from the node tree, so they are set to null without a release to keep them from dangling.
    if (toolbarLayer) toolbarLayer->release();
    if (infoScreen) infoScreen->release();
    toolbarLayer = nullptr;
    infoScreen = nullptr;
    toolbarPanel = nullptr;
    toolbarToggle = nullptr;
    toggleArrow = nullptr;
    toolbarSprite = nullptr;
    bettingNote = nullptr;
    for (auto& item : infoBetItems) item = nullptr;
    for (auto& label : infoJackpotLabels) label = nullptr;
    for (auto& label : toolbarJackpotLabels) label = nullptr;
}

void RainbowJackpotManager::resetJackpotUIViews() {
    bettingNote = nullptr;
}

// ---- the spin ---------------------------------------------------------------------------------------------

int RainbowJackpotManager::getNumberOfJackpotSymbols() const {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return 0;
    int count = 0;
    // Counts over the whole coming result, wherever the symbols lie; null sprites and sprites
    // without info are skipped.
    for (SymbolSprite* symbol : stage->getAllNextResultSymbolsArray()) {
        SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
        if (info && info->getNType() == kJackpotSymbolType) ++count;
    }
    return count;
}

void RainbowJackpotManager::setNewJackpotPrizeAmount(Ref*) {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    const int symbols = getNumberOfJackpotSymbols();
    const float lineBet = static_cast<float>(stage->getBet());
    const char* tier = nullptr;
    // Below the qualifying bet no count wins. The counts are matched exactly: 3 gives medium, 4
    // major, 5 grand, while 2 or 6 gives no tier.
    if (lineBet >= kQualifyingLineBet) {
        if (symbols == 5) {
            tier = kGrand;
        } else if (symbols == 4) {
            tier = kMajor;
        } else if (symbols == 3) {
            tier = kMedium;
        }
    }
    // A result without a jackpot is reported as well, so the stage receives an answer either way.
    if (!tier) {
        stage->setDidWinJackpot(false, 0.0);
        return;
    }
    // The prize is taken before the reset, with the bet multiplier applied. A grand base of 50000
    // at multiplier 2 pays 100000, and only then does the base return to its stored starting
    // amount.
    const double prize = getCurrentJackpotWinAmountOfPrizeLevel(tier);
    SmartLogger::log("RainbowJackpotManager::setNewJackpotPrizeAmount - %s of %d symbols: %.0f", tier, symbols, prize);
    stage->setJackpotType(tier);
    stage->setDidWinJackpot(true, prize);
    resetJackpotPrizeForJackpotType(tier);
}

void RainbowJackpotManager::setRainbowJackpotSymbolRates() {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    stage->setNewSymbolRatesOdds(ODDS_TYPE_RAINBOW_JACKPOT);
    if (SymbolRatesService* rates = stage->getSymbolRatesService()) rates->setShouldOverrideServerOdds(true);
}

// Safe to repeat on the same symbol: the tagged child is swapped, not stacked. Symbols of another
// type, or without info or sprite, are left untouched.
void RainbowJackpotManager::replaceJackpotSymbol(SymbolSprite* symbol, float lineBet) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    if (!info || info->getNType() != kJackpotSymbolType) return;
    Sprite* picture = symbol->getM_sprite();
    if (!picture) return;
    Sprite* drawn = Sprite::create(lineBet >= kQualifyingLineBet ? image("jackpot_symbol_on_anim_0_rainbow_jackpot")
                                                                 : image("jackpot_symbol_off_rainbow_jackpot"));
    // Checked before the old picture is removed, so if the new one cannot be created the symbol
    // keeps its present look.
    if (!drawn) return;
    picture->removeChildByTag(kSymbolPictureTag, true);
    const Size size = picture->getContentSize();
    // The position is relative to the symbol's own sprite, so half its size is the middle: 100 by
    // 80 gives 50, 40. As a child, the picture also moves with the reel.
    drawn->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    picture->addChild(drawn, 0, kSymbolPictureTag);
    // Opacity does not cascade: the added picture stays visible over the hidden one.
    picture->setOpacity(0);
}

void RainbowJackpotManager::replaceAllJackpotSymbols(Ref*) {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    const float lineBet = static_cast<float>(stage->getBet());
    for (SymbolSprite* symbol : stage->getAllNextResultSymbolsArray()) replaceJackpotSymbol(symbol, lineBet);
}

void RainbowJackpotManager::onResultSymbolProcessed(Ref*) {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    const float lineBet = static_cast<float>(stage->getBet());
    // The strip's first three cells are the ones kept from the last stop; the rolled-in result lies above.
    for (int reel = 0; reel < kReelCount; ++reel) {
        SymbolSprite** cells = stage->getSymbolsForReel(reel);
        const int length = stage->getReelLength(reel);
        if (!cells) continue;
        // With a length of 8, cells 3 to 7 are redrawn; a reel of 3 cells or fewer is passed over.
        for (int i = 3; i < length; ++i) replaceJackpotSymbol(cells[i], lineBet);
    }
}

void RainbowJackpotManager::onBetChanged(Ref*) {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    const float lineBet = static_cast<float>(stage->getBet());
    // Only the multiplier changes with the bet. The base amounts stay as they are, so going back
    // to an earlier bet brings back its amounts, plus what has grown since.
    jackpotMultiplier = multiplierForLineBet(lineBet);
    showEligibleJackpotPrize(lineBet);
}

void RainbowJackpotManager::onLevelUp(Ref*) {
    // Applies the same minimum bet index as at registration, so the opened range is set again
    // after a level-up.
    if (BaseStage* stage = getCurrentHandler()) stage->setAllBetsOpenWithMinBetIndex(kMinBetIndex);
}

void RainbowJackpotManager::onMaxBetCalculated(Ref*) {
    // Repeated once the maximum bet has been worked out, so that the range set here comes after
    // that calculation.
    if (BaseStage* stage = getCurrentHandler()) stage->setAllBetsOpenWithMinBetIndex(kMinBetIndex);
}
