/*
 * Keeps three growing jackpot amounts for each of two kinds of theme, high and low roller, and
 * pays the one that matches the line bet. Timers on the global scheduler raise and save the
 * amounts, on a stage or off it. Registering hangs the manager on the open stage, picks the kind
 * from the theme and subscribes to the stage's notifications. From then on the bet decides the
 * tier, and the tier decides the jackpot type and the amount paid. Leaving the stage undoes the
 * registration and puts the growth timers back.
 */
#include "features/ProgressiveJackpotManager.h"

#include <set>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/Dictionary.h"
#include "data/FeatureThemes.h"
#include "data/ParseUtils.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "stage/BaseStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kExitedWithTag = "BASESTAGE_EXITED_MACHINE_WITH_THEME_TAG";
constexpr const char* kChangedBet = "BASESTAGE_CHANGED_BET_EVENT";
constexpr const char* kLevelUp = "BASESTAGE_LEVEL_UP_EVENT";
constexpr const char* kMaxBetCalculated = "BASESTAGE_CALCULATED_MAX_BET_INDEX_EVENT";
constexpr const char* kJackpotCalculated = "BASESTAGE_JACKPOT_WIN_AMOUNT_CALCULATED_EVENT";
constexpr const char* kCascadingSpinEnd = SpinFlowEvents::kCascadingSpinEnd;
constexpr const char* kGuaranteedWildResult = "GUARANTEED_WILD_SYMBOL_RESULT_EVENT";
constexpr const char* kSpinEnd = "BASESTAGE_PROCESS_SPIN_END_EVENT";
// The page state of a reel stage in front.
constexpr int kReelStagePageState = 3;
constexpr int kJackpotSymbolType = 13;
// A strip's first three cells are what the last spin left on screen; the spin rolls in the rest.
constexpr int kFirstRolledInCell = 3;

// One row of settings for each kind. kKinds is indexed by the kind value itself, so isKnownKind
// has to pass before a row is read.
struct KindConstants {
    double jackpotBets[ProgressiveJackpotManager::kJackpotBetCount];
    int minBetIndex;
    double minorLabelInterval;
    double megaLabelInterval;
    double velloraLabelInterval;
};

// Index 0 the high roller, 1 the low roller. The jackpot bets are entries 10..16 and 7..13 of the coin bet
// table; the tiers start at entries 2, 4 and 6 of them.
constexpr KindConstants kKinds[2] = {
    {{2000, 10000, 50000, 100000, 500000, 1000000, 5000000}, 10, 0.2, 0.1, 0.1},
    {{200, 500, 1000, 2000, 10000, 50000, 100000}, 7, 1.5, 0.3, 0.12},
};

struct Growth {
    SEL_SCHEDULE selector;
    float interval;
};

// The intervals equal the label intervals in kKinds for the same kind and tier, so a change to one
// belongs in the other too. How much a step adds is written in the selector itself.
const Growth kGrowth[] = {
    {schedule_selector(ProgressiveJackpotManager::onMinorJackpotHighRollerIncreased), 0.2f},
    {schedule_selector(ProgressiveJackpotManager::onMegaJackpotHighRollerIncreased), 0.1f},
    {schedule_selector(ProgressiveJackpotManager::onVelloraJackpotHighRollerIncreased), 0.1f},
    {schedule_selector(ProgressiveJackpotManager::onMinorJackpotLowRollerIncreased), 1.5f},
    {schedule_selector(ProgressiveJackpotManager::onMegaJackpotLowRollerIncreased), 0.3f},
    {schedule_selector(ProgressiveJackpotManager::onVelloraJackpotLowRollerIncreased), 0.12f},
};

bool isKnownKind(int kind) {
    return kind == PROGRESSIVE_JACKPOT_HIGH_ROLLER || kind == PROGRESSIVE_JACKPOT_LOW_ROLLER;
}

ProgressiveJackpotManager* s_sharedManager = nullptr;

}  // namespace

// Created on first use. If init fails nothing is kept: the caller gets null and the next call
// tries again.
ProgressiveJackpotManager* ProgressiveJackpotManager::sharedManager() {
    if (!s_sharedManager) {
        auto* manager = new (std::nothrow) ProgressiveJackpotManager();
        if (manager && !manager->init()) {
            manager->release();
            manager = nullptr;
        }
        s_sharedManager = manager;
    }
    return s_sharedManager;
}

// Gives back the reference held since creation. The static pointer is cleared by the destructor,
// once the last reference is gone.
void ProgressiveJackpotManager::purgeSharedManager() {
    ProgressiveJackpotManager* manager = s_sharedManager;
    if (!manager) return;
    // A null object skips the theme check in unregisterStageManager, so the stage is left whatever
    // its theme.
    if (manager->isRegistered()) manager->unregisterStageManager(nullptr);
    manager->release();
}

ProgressiveJackpotManager::~ProgressiveJackpotManager() {
    // The timers and observers name this object as their target, so both have to go before its
    // memory does.
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (velloraAmountLabel) velloraAmountLabel->release();
    if (s_sharedManager == this) s_sharedManager = nullptr;
}

bool ProgressiveJackpotManager::init() {
    if (!StageManager::init()) return false;
    winSize = Director::getInstance()->getWinSize();
    // The amounts are loaded before the timers start, so that growth and the periodic save begin
    // from the stored values and not from the fields' initial ones.
    highRollerMinorAmount = AppSettings::getProgressiveJackpotMinorOfType(PROGRESSIVE_JACKPOT_HIGH_ROLLER);
    highRollerMegaAmount = AppSettings::getProgressiveJackpotMegaOfType(PROGRESSIVE_JACKPOT_HIGH_ROLLER);
    highRollerVelloraAmount = AppSettings::getProgressiveJackpotVelloraOfType(PROGRESSIVE_JACKPOT_HIGH_ROLLER);
    lowRollerMinorAmount = AppSettings::getProgressiveJackpotMinorOfType(PROGRESSIVE_JACKPOT_LOW_ROLLER);
    lowRollerMegaAmount = AppSettings::getProgressiveJackpotMegaOfType(PROGRESSIVE_JACKPOT_LOW_ROLLER);
    lowRollerVelloraAmount = AppSettings::getProgressiveJackpotVelloraOfType(PROGRESSIVE_JACKPOT_LOW_ROLLER);
    scheduleSelectors();
    return true;
}

bool ProgressiveJackpotManager::doesStageManagerHandleTheme(std::string tag) {
    return FeatureThemes::hasProgressiveJackpot(tag);
}

// A tag that is not in the list, the empty one included, counts as a low roller.
PROGRESSIVE_JACKPOT_TYPE ProgressiveJackpotManager::getJackpotTypeForTheme(std::string tag) {
    static const std::set<std::string> kHighRollers = {"birds", "howlingwolves", "jungle_adventure", "lucky_ladies",
                                                       "monster_trucks"};
    return kHighRollers.count(tag) ? PROGRESSIVE_JACKPOT_HIGH_ROLLER : PROGRESSIVE_JACKPOT_LOW_ROLLER;
}

// Tests the highest tier first, against entries 6, 4 and 2 of the kind's jackpot bets. For a low
// roller a line bet of 100000 is Vellora, 10000 is Mega, 1000 is Minor and 500 is none; a high
// roller needs 5000000, 500000 and 50000.
ProgressiveJackpotManager::Tier ProgressiveJackpotManager::tierForBet(int kind, float lineBet) {
    if (!isKnownKind(kind)) return Tier::None;
    const double* bets = kKinds[kind].jackpotBets;
    // Compared as the single-precision line bet the stage keeps, equality included.
    if (lineBet >= static_cast<float>(bets[6])) return Tier::Vellora;
    if (lineBet >= static_cast<float>(bets[4])) return Tier::Mega;
    if (lineBet >= static_cast<float>(bets[2])) return Tier::Minor;
    return Tier::None;
}

// ---- amounts, growth and saving -----------------------------------------------------------------------------

void ProgressiveJackpotManager::scheduleSelectors() {
    SmartLogger::log("ProgressiveJackpotManager::scheduleSelectors");
    // On the global scheduler, not the node's own schedule: the amounts grow whether or not the manager is on
    // a running screen.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (const Growth& growth : kGrowth) scheduler->scheduleSelector(growth.selector, this, growth.interval, false);
    scheduler->scheduleSelector(schedule_selector(ProgressiveJackpotManager::saveJackpotAmounts), this, kSaveInterval,
                                false);
}

// Step and interval together give the pace. For the high roller, 1 every 0.2 s is 5 a second, 6
// every 0.1 s is 60 and 87 every 0.1 s is 870.
void ProgressiveJackpotManager::onMinorJackpotHighRollerIncreased(float) {
    highRollerMinorAmount += 1.0;
}

void ProgressiveJackpotManager::onMegaJackpotHighRollerIncreased(float) {
    highRollerMegaAmount += 6.0;
}

void ProgressiveJackpotManager::onVelloraJackpotHighRollerIncreased(float) {
    highRollerVelloraAmount += 87.0;
}

// The low roller grows far more slowly: 1 every 1.5 s is 40 a minute, 1 every 0.3 s is 200 and 2
// every 0.12 s is 1000.
void ProgressiveJackpotManager::onMinorJackpotLowRollerIncreased(float) {
    lowRollerMinorAmount += 1.0;
}

void ProgressiveJackpotManager::onMegaJackpotLowRollerIncreased(float) {
    lowRollerMegaAmount += 1.0;
}

void ProgressiveJackpotManager::onVelloraJackpotLowRollerIncreased(float) {
    lowRollerVelloraAmount += 2.0;
}

// The call takes the low roller's three amounts first and then the high roller's. All six are
// doubles, so swapped arguments would compile unnoticed.
void ProgressiveJackpotManager::saveJackpotAmounts(float) {
    AppSettings::setProgressiveJackpotSavedWinAmounts(lowRollerMinorAmount, lowRollerMegaAmount, lowRollerVelloraAmount,
                                                      highRollerMinorAmount, highRollerMegaAmount,
                                                      highRollerVelloraAmount);
}

void ProgressiveJackpotManager::setJackpotAmounts() {
    setJackpotAmountsOfType(PROGRESSIVE_JACKPOT_HIGH_ROLLER);
    setJackpotAmountsOfType(PROGRESSIVE_JACKPOT_LOW_ROLLER);
}

// The settings get references to the three fields and write into them directly, so growth goes on
// from whatever was read.
void ProgressiveJackpotManager::setJackpotAmountsOfType(int kind) {
    if (!isKnownKind(kind)) return;
    const auto type = static_cast<PROGRESSIVE_JACKPOT_TYPE>(kind);
    if (!AppSettings::readProgressiveJackpotAmountsOfType(
            type, amountRef(kind, Tier::Minor), amountRef(kind, Tier::Mega), amountRef(kind, Tier::Vellora))) {
        SmartLogger::log("ProgressiveJackpotManager::setJackpotAmountsOfType - kind %d: an unreadable amount kept",
                         kind);
    }
}

// A kind other than the high roller reads the low roller's amounts. Callers either check the kind
// or take the tier from tierForBet, which gives None, and so 0 here, for an unknown kind.
double ProgressiveJackpotManager::amountOf(int kind, Tier tier) const {
    const bool high = kind == PROGRESSIVE_JACKPOT_HIGH_ROLLER;
    switch (tier) {
        case Tier::Minor:
            return high ? highRollerMinorAmount : lowRollerMinorAmount;
        case Tier::Mega:
            return high ? highRollerMegaAmount : lowRollerMegaAmount;
        case Tier::Vellora:
            return high ? highRollerVelloraAmount : lowRollerVelloraAmount;
        case Tier::None:
            break;
    }
    return 0.0;
}

// A reference has to point at something, so None shares the Vellora amount here. Callers must rule
// out None before writing, as resetJackpotPrizeForBet does in its switch.
double& ProgressiveJackpotManager::amountRef(int kind, Tier tier) {
    const bool high = kind == PROGRESSIVE_JACKPOT_HIGH_ROLLER;
    switch (tier) {
        case Tier::Minor:
            return high ? highRollerMinorAmount : lowRollerMinorAmount;
        case Tier::Mega:
            return high ? highRollerMegaAmount : lowRollerMegaAmount;
        case Tier::Vellora:
        case Tier::None:
            break;
    }
    return high ? highRollerVelloraAmount : lowRollerVelloraAmount;
}

double ProgressiveJackpotManager::getVelloraJackpotPrizeOfType(int kind) {
    return kind == PROGRESSIVE_JACKPOT_HIGH_ROLLER ? highRollerVelloraAmount : lowRollerVelloraAmount;
}

// The caller names the tier by its key, whatever the current bet. An unknown key or kind gives 0.
double ProgressiveJackpotManager::getCurrentJackpotWinAmountOfPrizeLevel(const std::string& tierKey) {
    if (!isKnownKind(jackpotKind)) return 0.0;
    if (tierKey == kMinorKey) return amountOf(jackpotKind, Tier::Minor);
    if (tierKey == kMegaKey) return amountOf(jackpotKind, Tier::Mega);
    if (tierKey == kVelloraKey) return amountOf(jackpotKind, Tier::Vellora);
    return 0.0;
}

// The bet is narrowed to float as tierForBet expects, so this prize and the tier shown agree at an
// exact threshold. For a low roller, 10000 returns the Mega amount and 500 returns 0.
double ProgressiveJackpotManager::getJackpotPrizeForBet(double lineBet) {
    return amountOf(jackpotKind, tierForBet(jackpotKind, static_cast<float>(lineBet)));
}

// Resets only the tier this bet pays, first in the settings and then in the field, by reading the
// settings back. Without that second step the next periodic save would write the old amount over
// the reset.
void ProgressiveJackpotManager::resetJackpotPrizeForBet(double lineBet) {
    const Tier tier = tierForBet(jackpotKind, static_cast<float>(lineBet));
    const auto type = static_cast<PROGRESSIVE_JACKPOT_TYPE>(jackpotKind);
    switch (tier) {
        case Tier::Minor:
            AppSettings::resetProgressiveJackpotMinorOfType(type);
            amountRef(jackpotKind, tier) = AppSettings::getProgressiveJackpotMinorOfType(type);
            break;
        case Tier::Mega:
            AppSettings::resetProgressiveJackpotMegaOfType(type);
            amountRef(jackpotKind, tier) = AppSettings::getProgressiveJackpotMegaOfType(type);
            break;
        case Tier::Vellora:
            AppSettings::resetProgressiveJackpotVelloraOfType(type);
            amountRef(jackpotKind, tier) = AppSettings::getProgressiveJackpotVelloraOfType(type);
            break;
        case Tier::None:
            break;
    }
}

// An index outside the table returns 0 instead of reading past it.
double ProgressiveJackpotManager::getJackpotBet(int index) const {
    return index >= 0 && index < kJackpotBetCount ? jackpotBets[index] : 0.0;
}

// Needs jackpotKind to be set. An unknown kind leaves the earlier values in place, here and in the
// two setters below.
void ProgressiveJackpotManager::setJackpotBets() {
    if (!isKnownKind(jackpotKind)) return;
    for (int i = 0; i < kJackpotBetCount; ++i) jackpotBets[i] = kKinds[jackpotKind].jackpotBets[i];
}

void ProgressiveJackpotManager::setIncreaseIntervals() {
    if (!isKnownKind(jackpotKind)) return;
    minorLabelInterval = kKinds[jackpotKind].minorLabelInterval;
    megaLabelInterval = kKinds[jackpotKind].megaLabelInterval;
    velloraLabelInterval = kKinds[jackpotKind].velloraLabelInterval;
}

void ProgressiveJackpotManager::setBetRange() {
    if (!isKnownKind(jackpotKind)) return;
    minBetIndex = kKinds[jackpotKind].minBetIndex;
}

// ---- registration and the stage's notifications ------------------------------------------------------------

BaseStage* ProgressiveJackpotManager::getCurrentHandler() {
    return BaseStage::Instance();
}

// The stage the manager hangs on, which need not be the open one that getCurrentHandler returns.
// unregisterStageManager uses it to take its nodes off the tree they were added to. Null without a
// parent, or with a parent that is no BaseStage.
BaseStage* ProgressiveJackpotManager::attachedStage() const {
    return dynamic_cast<BaseStage*>(getParent());
}

ProgressiveJackpotManager::Tier ProgressiveJackpotManager::currentTier() {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return Tier::None;
    return tierForBet(jackpotKind, static_cast<float>(stage->getBet()));
}

void ProgressiveJackpotManager::registerStageManager() {
    StageManager::registerStageManager();
    registerOnBaseStage();
}

// The end of a spin is announced under a different name for each of these flows. A missing stage
// counts as the plain flow.
const char* ProgressiveJackpotManager::spinEndNotificationFor(BaseStage* stage) {
    const SpinFlow flow = stage ? stage->getSpinFlow() : SpinFlow::Plain;
    if (flow == SpinFlow::Cascading) return kCascadingSpinEnd;
    if (flow == SpinFlow::GuaranteedWildColumn) return kGuaranteedWildResult;
    return kSpinEnd;
}

void ProgressiveJackpotManager::observeStage(BaseStage* stage) {
    NotificationCenter* center = NotificationCenter::getInstance();
    // A second registration without an exit between starts from no observer at all.
    center->removeAllObservers(this);
    // The name is remembered because unregisterStageManager has to remove the same observer later,
    // without asking the stage for its flow again.
    spinEndNotification = spinEndNotificationFor(stage);
    // In the cascading flow the symbols are replaced in the stage's list of next results; in the
    // other flows the strips of the reels are searched.
    center->addObserver(this,
                        spinEndNotification == kCascadingSpinEnd
                            ? notification_selector(ProgressiveJackpotManager::replaceAllJackpotSymbols)
                            : notification_selector(ProgressiveJackpotManager::onResultSymbolProcessed),
                        spinEndNotification);
    center->addObserver(this, notification_selector(ProgressiveJackpotManager::unregisterStageManager), kExitedWithTag);
    center->addObserver(this, notification_selector(ProgressiveJackpotManager::onBetChanged), kChangedBet);
    center->addObserver(this, notification_selector(ProgressiveJackpotManager::onLevelUp), kLevelUp);
    center->addObserver(this, notification_selector(ProgressiveJackpotManager::onMaxBetCalculated), kMaxBetCalculated);
    center->addObserver(this, notification_selector(ProgressiveJackpotManager::setNewJackpotPrizeAmount),
                        kJackpotCalculated);
}

// Ties the manager to the open stage. The order matters: jackpotKind has to be known before the
// three setters that read it, and onProgressiveJackpotRegistered comes last because it uses the
// bet range they leave.
void ProgressiveJackpotManager::registerOnBaseStage() {
    BaseStage* stage = getCurrentHandler();
    if (!stage) {
        SmartLogger::log("ProgressiveJackpotManager::registerOnBaseStage - no stage is open");
        return;
    }
    // Nothing of a previous stage's tree is reached again, even of one that went without its exit.
    forgetStageNodes();
    attachToStage(stage, kStageZOrder);
    // Moving off a previous stage's tree cleaned the manager up, its growth timers with it.
    scheduleSelectors();
    stage->removeJackpotBar();
    // Paired with releaseToolbarPictures in unregisterStageManager.
    keepToolbarPictures();
    betLines = stage->getNumberOfBetLines();
    observeStage(stage);
    setProgressiveJackpotSymbolRates();
    jackpotKind = getJackpotTypeForTheme(g_sCurrentTheme);
    setJackpotBets();
    setIncreaseIntervals();
    setBetRange();
    onProgressiveJackpotRegistered();
}

void ProgressiveJackpotManager::onProgressiveJackpotRegistered() {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    replaceAllJackpotSymbols();
    stage->setJackpotParticleEffectEnabled(false);
    stage->setShouldCheckForNewBetUnlock(false);
    // Without free spins on this theme, and outside the minimum bet test, the player gets the
    // prize table first and the method ends there. Otherwise the toolbar, the prize, the frame and
    // the jackpot type are set up at once.
    if (!AppSettings::hasFreeSpinsForThemeTag(g_sCurrentTheme) && !Tools::isUserInMinimumBetABTest()) {
        showJackpotPrizeTable();
        stage->setAllBetsOpenWithMinBetIndex(getMinBetIndex());
        return;
    }
    addJackpotToolbar();
    stage->setAllBetsOpenWithMinBetIndex(getMinBetIndex());
    showEligibleJackpotPrize();
    updateSpinButtonFrame();
    notifyJackpotTypeChanged();
}

// Serves as the observer of the stage's exit and as a direct call with null. An object whose theme
// has no progressive jackpot is ignored, so such an exit does not tear this registration down.
void ProgressiveJackpotManager::unregisterStageManager(Ref* object) {
    const std::string theme = ParseUtils::parseString(dynamic_cast<Dictionary*>(object), "theme");
    if (object && !doesStageManagerHandleTheme(theme)) return;
    unscheduleLabelRefreshes();
    if (BaseStage* stage = attachedStage()) {
        stage->removeChildByTag(kSpinButtonFrameTag, true);
        stage->removeChildByTag(kToolbarTag, true);
        stage->removeChildByTag(kPrizeTableTag, true);
    }
    // On a reel stage the observers are removed name by name, the spin end under the name stored
    // at registration. In any other page state all of them go at once.
    if (g_nPageState == kReelStagePageState) {
        NotificationCenter* center = NotificationCenter::getInstance();
        if (!spinEndNotification.empty()) center->removeObserver(this, spinEndNotification);
        for (const char* name : {kExitedWithTag, kChangedBet, kLevelUp, kMaxBetCalculated, kJackpotCalculated}) {
            center->removeObserver(this, name);
        }
    } else {
        NotificationCenter::getInstance()->removeAllObservers(this);
    }
    spinEndNotification.clear();
    // The tagged nodes were taken off the stage above, so the pointers to them and to their
    // children must not be used again.
    forgetStageNodes();
    releaseToolbarPictures();
    // The removal with clean-up (in the base) stops every timer of the manager, the global ones too.
    retain();
    // The reference taken above keeps the manager alive if the base drops the last other one. The
    // timers are started again afterwards, so the amounts keep growing between machines.
    StageManager::unregisterStageManager(object);
    scheduleSelectors();
    release();
}

void ProgressiveJackpotManager::setNewJackpotPrizeAmount(Ref*) {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    const double lineBet = stage->getBet();
    const Tier tier = tierForBet(jackpotKind, static_cast<float>(lineBet));
    // The amount is copied before the reset below changes it. The bet is read once, so the tier
    // that is paid and the tier that is reset are the same.
    const double amount = amountOf(jackpotKind, tier);
    if (tier != Tier::None && amount > 0.0) {
        SmartLogger::log("ProgressiveJackpotManager::setNewJackpotPrizeAmount - kind %d pays %.0f at line bet %.0f",
                         jackpotKind, amount, lineBet);
        stage->setDidWinJackpot(true, amount);
        resetJackpotPrizeForBet(lineBet);
        return;
    }
    // The stage is told about a miss as well, so that an earlier win does not stay set.
    stage->setDidWinJackpot(false, 0.0);
}

// A new bet can cross a tier boundary: a low roller going from 500 to 1000 moves from no tier to
// Minor. The prize, the frame and the type are therefore all refreshed.
void ProgressiveJackpotManager::onBetChanged(Ref*) {
    showEligibleJackpotPrize();
    updateSpinButtonFrame();
    notifyJackpotTypeChanged();
}

// The jackpot's lowest bet is applied again after a level-up, and after a new maximum bet in the
// handler below.
void ProgressiveJackpotManager::onLevelUp(Ref*) {
    if (BaseStage* stage = getCurrentHandler()) stage->setAllBetsOpenWithMinBetIndex(getMinBetIndex());
}

void ProgressiveJackpotManager::onMaxBetCalculated(Ref*) {
    if (BaseStage* stage = getCurrentHandler()) stage->setAllBetsOpenWithMinBetIndex(getMinBetIndex());
}

// The keys handed to the stage are the ones getCurrentJackpotWinAmountOfPrizeLevel accepts.
void ProgressiveJackpotManager::notifyJackpotTypeChanged() {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    switch (currentTier()) {
        case Tier::Vellora:
            stage->setJackpotType(kVelloraKey);
            break;
        case Tier::Mega:
            stage->setJackpotType(kMegaKey);
            break;
        case Tier::Minor:
            stage->setJackpotType(kMinorKey);
            break;
        case Tier::None:
            break;
    }
}

void ProgressiveJackpotManager::onResultSymbolProcessed(Ref*) {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    const float lineBet = static_cast<float>(stage->getBet());
    for (int reel = 0; reel < kReelCount; ++reel) {
        SymbolSprite** cells = stage->getSymbolsForReel(reel);
        const int length = stage->getReelLength(reel);
        if (!cells) continue;
        // A strip of 30 cells is searched from 3 to 29, and one of 3 cells or fewer not at all.
        // Replacing the first cells would change symbols the player is already looking at.
        for (int i = kFirstRolledInCell; i < length; ++i) {
            SymbolSprite* cell = cells[i];
            SymbolInfo* info = cell ? cell->getSymbolInfo() : nullptr;
            if (info && info->getNType() == kJackpotSymbolType) replaceJackpotSymbol(cell, lineBet);
        }
    }
}

// Used as an observer and called directly at registration, so it takes nothing from its argument.
// Unlike the search of the strips, it goes through the whole list of next results.
void ProgressiveJackpotManager::replaceAllJackpotSymbols(Ref*) {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    const float lineBet = static_cast<float>(stage->getBet());
    for (SymbolSprite* cell : stage->getAllNextResultSymbolsArray()) {
        SymbolInfo* info = cell ? cell->getSymbolInfo() : nullptr;
        if (info && info->getNType() == kJackpotSymbolType) replaceJackpotSymbol(cell, lineBet);
    }
}

void ProgressiveJackpotManager::setProgressiveJackpotSymbolRates() {
    BaseStage* stage = getCurrentHandler();
    if (!stage) return;
    stage->setNewSymbolRatesOdds(ODDS_TYPE_PROGRESSIVE_JACKPOT);
    if (SymbolRatesService* rates = stage->getSymbolRatesService()) rates->setShouldOverrideServerOdds(true);
}

// Only forgets the pointers; the nodes themselves are left to the stage's tree.
void ProgressiveJackpotManager::resetJackpotUIViews() {
    minorNote = nullptr;
    megaNote = nullptr;
    velloraNote = nullptr;
    spinButtonFrame = nullptr;
}

// Runs before the manager moves to a new stage and after it has left one, so that no pointer into
// an old tree is followed. velloraAmountLabel is not cleared here: the manager holds its own
// reference, which the destructor gives back.
void ProgressiveJackpotManager::forgetStageNodes() {
    resetJackpotUIViews();
    // The stage's tree holds these; the Vellora label alone is also held by the manager.
    toolbarLayer = nullptr;
    toolbarPanel = nullptr;
    toolbarToggle = nullptr;
    toolbarOpen = false;
    toolbarAnimating = false;
    minorBanner = megaBanner = velloraBanner = nullptr;
    minorAmountLabel = megaAmountLabel = nullptr;
    for (MenuItemImage*& button : betButtons) button = nullptr;
}
