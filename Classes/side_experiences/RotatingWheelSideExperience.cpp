/*
 * Draws a weighted wheel segment when a spin starts, records a currency prize as owed, turns the
 * wheel and pays once the reels reach the pre-spin-stopped point. Triggering symbols in the result
 * also fill a stored bar, and a full bar leads into a longer super spin that adds the inner
 * wheel's multiplier. Registration must come first, since it sets the target, the observers and
 * the rates. currentWheelIndex and prizeId then carry the draw from onValidSpinStarted to
 * fireExperience. Work on the stage goes through lineHost(), which is null for another kind of
 * host, and notifyTarget() hands control back.
 */
#include "side_experiences/RotatingWheelSideExperience.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/AppSettingsStore.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/OutsideNumber.h"
#include "data/OwedPrizes.h"
#include "data/PromotionsHook.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/KeyValueStore.h"
#include "side_experiences/RotatingWheelSideExperienceRatesService.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The string speaks of a spin's end, yet this is the notification that triggers onValidSpinStarted
// and so the draw.
constexpr const char* kSpinStartEvent = "BASESTAGE_PROCESS_SPIN_END_EVENT";
constexpr const char* kBetChangedEvent = "BASESTAGE_CHANGED_BET_EVENT";
constexpr const char* kBtnStatesEvent = "BASESTAGE_SET_BTN_STATES";
constexpr const char* kBtnEnabledEvent = "BASESTAGE_SETBTNENABLED";
// The bonus selection opening over the machine: the info screen gives way to it.
constexpr const char* kBonusStartEvent = "BASESTAGE_BONUS_START";
constexpr int kCompletionActionTag = 0x52574331;
constexpr int kSuperSpinActionTag = 0x52574332;
constexpr int kSpinSpeedTurbo = 2;

// A missing symbol or one without info gives -1, which matches no triggering type and fails the 0
// to 9 test in the bonus payment, so callers need no null check of their own.
int symbolType(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

// The tail of the super spin after its payment, by the kind paid.
float superSpinTail(int kind) {
    // Kind 2 gets the longest tail because its payment may set the bet one second later. With 2.0
    // seconds that change lands before the stage is told the experience is over.
    switch (kind) {
        case 0:
        case 1:
            return 0.7f;
        case 2:
            return 2.0f;
        default:
            return 0.5f;
    }
}

}  // namespace

bool RotatingWheelSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"spin_of_fortune"};
    return kThemes.count(tag) > 0;
}

// A theme without an entry gives an empty list. getAffectedSymbols() then finds nothing, and the
// bar never fills from a spin there.
std::vector<int> RotatingWheelSideExperience::getTriggeringSymbolsTypeForStage(const std::string& tag) {
    if (tag == "spin_of_fortune") return {kBarSymbolType};
    return {};
}

// These strings are also the keys looked up in the service's multiplier table and the reward type
// sent to analytics, so a change here must match both.
std::string RotatingWheelSideExperience::kindName(int kind) {
    switch (kind) {
        case 0:
            return "currency";
        case 1:
            return "freespins";
        case 2:
            return "bonus";
        default:
            return "";
    }
}

// Covers the case where the object dies without being unregistered. unregisterSideExperience()
// sets the pointers it releases to null, so nothing is released twice when both run.
RotatingWheelSideExperience::~RotatingWheelSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (innerMultipliers) innerMultipliers->release();
    if (ratesService) ratesService->release();
    if (outerLabels) outerLabels->release();
    if (innerLabels) innerLabels->release();
}

bool RotatingWheelSideExperience::init() {
    return SideExperience::init();
}

// The cast gives null both for a cleared target and for a host of another class. This one test
// decides if the screen, the bets and the direct payments are available.
BaseStage* RotatingWheelSideExperience::lineHost() const {
    return dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget);
}

bool RotatingWheelSideExperience::isListenerOfSpinMachineType() const {
    return lineHost() != nullptr;
}

void RotatingWheelSideExperience::playEffect(const std::string& name) const {
    // Simulation mode leaves before the sound helper is even looked up.
    if (m_bRunInSimulationMode) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

// ---- registration ------------------------------------------------------------------------------------------

void RotatingWheelSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    // The target has to be stored before anything else, because lineHost() reads it when
    // onLineHost is worked out further down.
    storeTarget(target, selector);
    revealState = REVEAL_STATE_PARTIAL;
    currentWheelIndex = 0;
    if (!outerLabels) {
        outerLabels = Array::create();
        // The member needs a reference of its own to outlive this call. It is given back in
        // unregisterSideExperience() or in the destructor.
        outerLabels->retain();
    }
    if (!innerLabels) {
        innerLabels = Array::create();
        innerLabels->retain();
    }
    if (!innerMultipliers) {
        innerMultipliers = Dictionary::create();
        innerMultipliers->retain();
    }
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, callfuncO_selector(RotatingWheelSideExperience::onRatesServiceDone),
                        RotatingWheelSideExperienceRatesService::kDoneEvent);
    centre->addObserver(this, callfuncO_selector(RotatingWheelSideExperience::onSlidingPromoOpened),
                        PromotionsHook::kVipSlidingOpenedEvent);
    centre->addObserver(this, callfuncO_selector(RotatingWheelSideExperience::onSlidingPromoClosed),
                        PromotionsHook::kVipSlidingClosedEvent);
    observing = true;
    // Unlike the label containers, which are kept when present, the rates service is replaced at
    // each registration, so the old one is released first.
    if (ratesService) ratesService->release();
    ratesService = RotatingWheelSideExperienceRatesService::create();
    if (ratesService) ratesService->retain();
    // Takes whatever rates the new service already holds. If it has none yet, the lists gain
    // nothing here and onRatesServiceDone() fills them when the done event arrives.
    updateWheelValuesFromRateService();

    // Kept in a flag so that a late rates event can tell whether there are labels to refresh. The
    // five stage events are observed only on this branch.
    onLineHost = isListenerOfSpinMachineType();
    if (onLineHost) {
        registerOnSpinMachine();
        centre->addObserver(this, callfuncO_selector(RotatingWheelSideExperience::onValidSpinStarted), kSpinStartEvent);
        centre->addObserver(this, callfuncO_selector(RotatingWheelSideExperience::updatePrizeLabels), kBetChangedEvent);
        centre->addObserver(this, callfuncO_selector(RotatingWheelSideExperience::onBtnStateChanged), kBtnStatesEvent);
        centre->addObserver(this, callfuncO_selector(RotatingWheelSideExperience::onBtnStateChanged), kBtnEnabledEvent);
        centre->addObserver(this, callfuncO_selector(RotatingWheelSideExperience::removeInfoScreen), kBonusStartEvent);
    } else if (auto* host = dynamic_cast<Node*>(target)) {
        // Another host: no screen, but the layer keeps itself alive on it while registered.
        if (!getParent()) host->addChild(this);
    }
    barPressEnabled = true;
}

void RotatingWheelSideExperience::unregisterSideExperience() {
    if (observing) {
        NotificationCenter::getInstance()->removeAllObservers(this);
        observing = false;
    }
    // Pending sequences hold callbacks that capture this object and use the containers released
    // below, so they are stopped before the teardown goes on.
    stopAllActions();
    removeInfoScreen();
    if (outerLabels) {
        outerLabels->release();
        // Null makes the next registration build a fresh container and keeps the destructor from
        // releasing this one again.
        outerLabels = nullptr;
    }
    if (innerLabels) {
        innerLabels->release();
        innerLabels = nullptr;
    }
    if (innerMultipliers) {
        innerMultipliers->release();
        innerMultipliers = nullptr;
    }
    if (ratesService) {
        ratesService->release();
        ratesService = nullptr;
    }
    onLineHost = false;
    // Without a target shouldFireNow() answers false and lineHost() answers null, which shuts off
    // the entry points and the stage calls together.
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // May free this one: nothing of it is touched afterwards.
    if (getParent()) removeFromParentAndCleanup(true);
}

// ---- the rates ---------------------------------------------------------------------------------------------

void RotatingWheelSideExperience::updateWheelValuesFromRateService() {
    // The lists are only appended to here, so a caller that wants to replace the rates must clear
    // them first, as onRatesServiceDone() does.
    if (!ratesService || !ratesService->prizesOddsArray) return;
    Array* prizes = ratesService->prizesOddsArray;
    for (size_t i = 0; i < prizes->count(); ++i) {
        auto* entry = dynamic_cast<Dictionary*>(prizes->objectAtIndex(i));
        auto* kind = entry ? dynamic_cast<Integer*>(entry->objectForKey("prize_type")) : nullptr;
        auto* rate = entry ? dynamic_cast<Integer*>(entry->objectForKey("rate")) : nullptr;
        auto* value = entry ? dynamic_cast<Double*>(entry->objectForKey("value")) : nullptr;
        // An entry lacking any of its three numbers is dropped whole. wheelPrizes and wheelRates
        // therefore stay the same length, and an index drawn from the rates names the matching
        // prize.
        if (!kind || !rate || !value) continue;
        wheelPrizes.emplace_back(kind->getValue(), static_cast<float>(value->getValue()));
        wheelRates.push_back(rate->getValue());
    }
    if (!innerMultipliers || !ratesService->innerWheelMultipliers) return;
    for (int kind = 0; kind < 3; ++kind) {
        auto* multiplier = dynamic_cast<Double*>(ratesService->innerWheelMultipliers->objectForKey(kindName(kind)));
        // The service keys its multipliers by kind name, while the copy is keyed by the kind's
        // number. A kind with no multiplier is stored as 0, so its second prize comes to nothing.
        const float single = multiplier ? static_cast<float>(multiplier->getValue()) : 0.f;
        innerMultipliers->setObject(Double::create(static_cast<double>(single)), kind);
    }
}

void RotatingWheelSideExperience::onRatesServiceDone(Ref*) {
    wheelPrizes.clear();
    wheelRates.clear();
    if (innerMultipliers) innerMultipliers->removeAllObjects();
    updateWheelValuesFromRateService();
    // The rates are taken over on any host, but the labels are refreshed only on a line host.
    if (!onLineHost) return;
    updateBarLabels();
    updatePrizeLabels();
}

float RotatingWheelSideExperience::getInnerMultiplier(int kind) const {
    auto* multiplier = innerMultipliers ? dynamic_cast<Double*>(innerMultipliers->objectForKey(kind)) : nullptr;
    return multiplier ? static_cast<float>(multiplier->getValue()) : 0.f;
}

// ---- the spin start ----------------------------------------------------------------------------------------

int RotatingWheelSideExperience::returnIndexToRotateTo() {
    // A negative draw becomes segment 0. When no prizes are loaded, index 0 is still out of range
    // for wheelPrizes, and the range checks in the payment methods turn it into no prize.
    const int drawn = RandomSource::weightedIndex(wheelRates);
    return drawn < 0 ? 0 : drawn;
}

void RotatingWheelSideExperience::onValidSpinStarted(Ref*) {
    updatePrizeLabels();
    // The glow of the previous win stays for a second and a half into the new spin before it goes
    // out.
    runAction(Sequence::create(DelayTime::create(1.5f), TZFuncHelper::create([this] { setShine(false); }), nullptr));
    currentWheelIndex = returnIndexToRotateTo();
    // The spin earns the segment drawn: owed from here, in a commit of its own.
    owePrizeForIndex(currentWheelIndex, REVEAL_STATE_PARTIAL);
    KeyValueStore::getInstance()->flush();
    rotateWheelToIndex(currentWheelIndex);
    // Load the stored pair before updateAverageBet() adds this spin, or the sums of an earlier
    // session would be overwritten. With no stored key the totals in memory simply carry on.
    if (AppSettings::keyExists(kTotalBetsKey)) getTotalBetsAndSpins();
    updateAverageBet();
}

void RotatingWheelSideExperience::getTotalBetsAndSpins() {
    // The average bet of the fill sizes the wheel's prizes: a stored pair that is no total or count starts at 0.
    totalBetsDuringBarFill = appsettings_store::readCheckedDouble(kTotalBetsKey, 0.0, DBL_MAX, 0.0);
    spinsDuringBarFill = appsettings_store::readCheckedInt(kSpinsKey, 0, INT_MAX, 0);
}

void RotatingWheelSideExperience::saveTotalBetsAndSpins() {
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setDoubleForKey(kTotalBetsKey, totalBetsDuringBarFill);
    store->setIntegerForKey(kSpinsKey, spinsDuringBarFill);
    store->flush();
}

// Zeros are written to the store as well, because the next spin start reads the pair back and
// would otherwise bring the old fill's totals to life again.
void RotatingWheelSideExperience::resetAverageBetParameters() {
    totalBetsDuringBarFill = 0.0;
    spinsDuringBarFill = 0;
    saveTotalBetsAndSpins();
}

void RotatingWheelSideExperience::updateAverageBet() {
    BaseStage* stage = lineHost();
    if (!stage) return;
    totalBetsDuringBarFill += stage->getTotalBet();
    spinsDuringBarFill += 1;
    // The count is raised before the division, so the first spin of a fill divides by 1. Example:
    // total bets of 20 and 50 give 70 / 2 = 35.
    const float average = static_cast<float>(totalBetsDuringBarFill / spinsDuringBarFill);
    const float lines = static_cast<float>(stage->getNumberOfBetLines());
    const std::vector<float> bets = stage->getBetArray();
    // The highest bet level of the table not above the average (the lowest when all are above).
    float level = average;
    if (!bets.empty()) {
        level = bets[0] * lines;
        for (size_t k = 1; k < bets.size(); ++k) {
            const float product = bets[k] * lines;
            // Stopping at the first product above the average relies on the bet table rising. With
            // bets 1, 2 and 5 on 10 lines the products are 10, 20 and 50, so an average of 35
            // settles on 20.
            if (product > average) break;
            level = product;
        }
    }
    averageBet = level;
    saveTotalBetsAndSpins();
}

void RotatingWheelSideExperience::onBtnStateChanged(Ref* dictionary) {
    if (BaseStage* stage = lineHost()) {
        // The stage's own state wins over the notification's payload. The payload is read only
        // without a line host, and a missing or mistyped "state" there counts as disabled.
        barPressEnabled = stage->getBtnState();
        return;
    }
    auto* values = dynamic_cast<Dictionary*>(dictionary);
    auto* state = values ? dynamic_cast<Bool*>(values->objectForKey("state")) : nullptr;
    barPressEnabled = state && state->getValue();
}

int RotatingWheelSideExperience::getSpinSpeed() {
    BaseStage* stage = lineHost();
    return stage ? stage->getSpinSpeedState() : 0;
}

double RotatingWheelSideExperience::getLastSpinWin() {
    BaseStage* stage = lineHost();
    return stage ? stage->getLastWin() : 0.0;
}

std::vector<SymbolSprite*> RotatingWheelSideExperience::getCurrentResultSymbols() {
    BaseStage* stage = lineHost();
    return stage ? stage->getResultSymbolSprites() : std::vector<SymbolSprite*>();
}

// ---- the points --------------------------------------------------------------------------------------------

bool RotatingWheelSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // The single point at which the wheel acts. After unregistration the cleared target makes this
    // false even if the stage still asks.
    return m_pTarget && point == ENTRY_POINT_PRE_SPIN_STOPPED;
}

float RotatingWheelSideExperience::getDelayRequiredForPrizeAwardExperienceAtWheelIndex(int index) const {
    // An index outside the prize list needs no extra time, in line with givePrizeForIndex(), which
    // pays nothing for it.
    if (index < 0 || index >= static_cast<int>(wheelPrizes.size())) return 0.f;
    switch (wheelPrizes[index].first) {
        case 0:
        case 1:
            return 0.2f;
        case 2:
            return 1.5f;
        default:
            return 0.f;
    }
}

std::vector<SymbolSprite*> RotatingWheelSideExperience::getAffectedSymbols() {
    const std::vector<int> types = getTriggeringSymbolsTypeForStage(g_sCurrentTheme);
    std::vector<SymbolSprite*> affected;
    for (SymbolSprite* symbol : getCurrentResultSymbols()) {
        if (std::find(types.begin(), types.end(), symbolType(symbol)) != types.end()) affected.push_back(symbol);
    }
    return affected;
}

void RotatingWheelSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    // Opens the guard that endSideExperience() closes, so each firing can report its end once.
    completionScheduled = false;
    // d is the wait until the prize is paid, roughly halved at turbo speed; e is the extra time
    // the paid kind needs to be seen.
    const float d = getSpinSpeed() == kSpinSpeedTurbo ? 0.88f : 1.75f;
    const float e = getDelayRequiredForPrizeAwardExperienceAtWheelIndex(currentWheelIndex);
    // The callback takes its own copy, because startSuperSpinExperience() overwrites
    // currentWheelIndex with a new draw.
    const int index = currentWheelIndex;
    runAction(Sequence::create(DelayTime::create(d), TZFuncHelper::create([this, index] {
                                   givePrizeForIndex(index, REVEAL_STATE_PARTIAL);
                                   // Must follow the payment, which sets the reward type and the
                                   // amounts that the report reads.
                                   reportWin(false);
                               }),
                               nullptr));
    const std::vector<SymbolSprite*> symbols = getAffectedSymbols();
    if (symbols.empty()) {
        endSideExperience(m_bRunInSimulationMode ? 0.f : d + e);
        return;
    }
    // Decided from the progress before this spin's marks are added. With progress 8, two symbols
    // and a goal of 10, 8 + 2 reaches the goal and the super spin follows.
    const bool fills = barProgress + static_cast<int>(symbols.size()) >= barGoal;
    // Takes off the 0.25 and 1.25 seconds already spent in the sequence below. At normal speed
    // with a currency prize, 1.75 + 0.2 - 1.5 leaves 0.45. At turbo, 0.88 + 0.2 - 1.5 is -0.42,
    // which ends the experience at once.
    const float rest = d + e - 1.5f;
    // The symbols are held by the stage's reels, which keep them until the next spin starts.
    runAction(Sequence::create(
        DelayTime::create(0.25f), TZFuncHelper::create([this, symbols] { addToBarCollectedSymbols(symbols); }),
        DelayTime::create(1.25f), TZFuncHelper::create([this, fills, rest] {
            if (fills) {
                // The extra half second gives the first prize room before the super spin. At turbo
                // with no extra time the sum is -0.12, hence the floor at 0.
                runAction(Sequence::create(DelayTime::create(std::max(rest + 0.5f, 0.f)),
                                           TZFuncHelper::create([this] { startSuperSpinExperience(); }), nullptr));
            } else {
                endSideExperience(m_bRunInSimulationMode ? 0.f : rest);
            }
        }),
        nullptr));
}

void RotatingWheelSideExperience::endSideExperience(float delay) {
    // A second request within the same firing is ignored, so the target is not notified twice.
    if (completionScheduled) return;
    completionScheduled = true;
    if (m_bRunInSimulationMode || delay <= 0.f) {
        endCurrentExperience();
        return;
    }
    Action* completion =
        Sequence::create(DelayTime::create(delay), TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    completion->setTag(kCompletionActionTag);
    runAction(completion);
}

void RotatingWheelSideExperience::endCurrentExperience() {
    notifyTarget();
}

// ---- the bar -----------------------------------------------------------------------------------------------

int RotatingWheelSideExperience::getBarProgress() const {
    if (!AppSettings::keyExists(kBarProgressKey)) return 0;
    // A stored number outside the bar is pulled back to its nearest end: below 0 reads as empty,
    // above kBarGoal as full.
    return std::clamp(KeyValueStore::getInstance()->getIntegerForKey(kBarProgressKey, 0), 0, kBarGoal);
}

void RotatingWheelSideExperience::saveBarProgress(int progress) {
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setIntegerForKey(kBarProgressKey, progress);
    store->flush();
}

void RotatingWheelSideExperience::updateBarProgress() {
    saveBarProgress(barProgress);
    updateBarLabels();
}

void RotatingWheelSideExperience::addToBarCollectedSymbols(const std::vector<SymbolSprite*>& symbols) {
    playEffect("wheel_bar_collect_item_sound.mp3");
    for (SymbolSprite* symbol : symbols) shootMarkFromSymbolToCounterAndIncreaseCount(symbol);
}

// ---- the payment -------------------------------------------------------------------------------------------

void RotatingWheelSideExperience::givePrizeForIndex(int index, ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state) {
    // Cleared before any early return, so the report that follows a skipped prize shows zeros and
    // not the amounts of the previous one.
    secondWinAmount = 0;
    winAmount = 0;
    if (index < 0 || index >= static_cast<int>(wheelPrizes.size())) {
        rewardType.clear();
        return;
    }
    const int kind = wheelPrizes[index].first;
    const double value = static_cast<double>(wheelPrizes[index].second);
    const double mult = static_cast<double>(getInnerMultiplier(kind));
    const bool superForm = state == REVEAL_STATE_FULL;
    rewardType = kindName(kind);
    BaseStage* stage = lineHost();
    switch (kind) {
        case 0: {
            int currency = 0;
            int64_t first = 0;
            int64_t second = 0;
            // Also covers the missing stage: currencyPrizeFor() is false without one, so the stage
            // calls below need no check.
            if (!currencyPrizeFor(index, state, first, second, currency)) return;
            winAmount = first;
            secondWinAmount = second;
            const int64_t amount = OutsideNumber::saturatingAdd(first, second);
            const char* source = "RotatingWheelSideExperience::givePrizeForIndex";
            const std::string owed = prizeId;
            // The id is taken out of the member before paying, so it is used for one payment only.
            // An empty id means the draw recorded no debt, and the stage is credited directly
            // instead.
            prizeId.clear();
            if (!owed.empty()) {
                // What the draw owes, once: a relaunch that paid it leaves nothing owed.
                if (!OwedPrizes::pay(owed, source))
                    SmartLogger::log("RotatingWheelSideExperience - %s is not owed: nothing paid", owed.c_str());
            } else if (currency == 0 || currency == 1) {
                stage->addToBalanceAndSave(static_cast<double>(amount), source);
            } else if (currency == 2) {
                stage->addToBlackDiamondsAndSave(amount, source);
            }
            stage->addToCurrentWin(static_cast<double>(amount));
            // The cap is applied in 64 bits before the narrowing, so a very large prize becomes
            // kMaxFlyingDiamonds and does not wrap to a wrong int.
            shootBlackDiamondsAtBalance(static_cast<int>(std::min<int64_t>(amount, kMaxFlyingDiamonds)));
            setShine(true);
            return;
        }
        case 1: {
            int n = static_cast<int>(value);
            winAmount = n;
            if (superForm) {
                // The second part is rounded up. A value of 5 with a multiplier of 0.5 gives
                // ceil(2.5) = 3 extra, 8 free spins in all.
                secondWinAmount = OutsideNumber::toInt64(std::ceil(mult * value));
                n += static_cast<int>(secondWinAmount);
            }
            if (!stage) return;
            const int lines = stage->getNumberOfBetLines();
            // The average is a total over the lines, while setBet() is given the share of one
            // line: 20 over 10 lines is 2. It is set before the free spins are started, so they
            // begin from that bet.
            if (superForm && lines > 0) stage->setBet(static_cast<float>(averageBet) / static_cast<float>(lines));
            stage->simulateFreeSpinsWin(n);
            setShine(true);
            playEffect("winFreeSpinsOnWheel.mp3");
            return;
        }
        case 2: {
            std::vector<SymbolSprite*> normal;
            int existing = 0;
            for (SymbolSprite* symbol : getCurrentResultSymbols()) {
                const int type = symbolType(symbol);
                // Only types 0 to 9 may be turned into bonus symbols. Those already showing are
                // counted apart, as they use up part of the allowed maximum.
                if (type >= 0 && type <= 9) normal.push_back(symbol);
                if (type == kBonusSymbolType) ++existing;
            }
            int n = static_cast<int>(value);
            winAmount = n;
            if (superForm) {
                // For this kind the multiplier is a plain count to add, cut to a whole number: a
                // value of 2 and a multiplier of 1.5 make 2 + 1 = 3.
                secondWinAmount = static_cast<int64_t>(mult);
                n += static_cast<int>(secondWinAmount);
            }
            // Limited by the prize, by the symbols that can be changed and by the room left under
            // kMaxBonusSymbols. The inner floor at 0 keeps the count from going negative when the
            // reels already hold more than the maximum.
            n = std::min({n, static_cast<int>(normal.size()), std::max(kMaxBonusSymbols - existing, 0)});
            std::vector<SymbolSprite*> chosen;
            if (n > 0 && n == static_cast<int>(normal.size())) {
                // Every candidate is needed, so they are taken directly; random draws might run
                // out before finding the last ones.
                chosen = normal;
            } else if (n > 0) {
                std::vector<bool> taken(normal.size(), false);
                // Picks distinct symbols by drawing again on a repeat. The draw limit ends the
                // loop for certain, at the price that fewer than n may be chosen.
                for (int draw = 0; draw < kMaxBonusDraws && static_cast<int>(chosen.size()) < n; ++draw) {
                    const uint32_t j = RandomSource::nextModulo(static_cast<uint32_t>(normal.size()));
                    if (taken[j]) continue;
                    taken[j] = true;
                    chosen.push_back(normal[j]);
                }
            }
            for (SymbolSprite* symbol : chosen) flyBonusSparkTo(symbol, 0.f);
            // Symbols already on the reels count too: two showing and one added reach the three
            // needed before the bet is moved to the average.
            if (superForm && static_cast<int>(chosen.size()) + existing >= 3 && stage) {
                const int lines = stage->getNumberOfBetLines();
                const float bet = lines > 0 ? static_cast<float>(averageBet) / static_cast<float>(lines) : 0.f;
                runAction(Sequence::create(DelayTime::create(1.0f), TZFuncHelper::create([this, bet] {
                                               // The stage is looked up again when the second is
                                               // over, since the target may have been cleared
                                               // meanwhile.
                                               if (BaseStage* host = lineHost()) host->setBet(bet);
                                           }),
                                           nullptr));
            }
            playEffect("wheel_bonus_addition_to_reels_sound.mp3");
            return;
        }
        default:
            return;
    }
}

bool RotatingWheelSideExperience::currencyPrizeFor(int index, ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state,
                                                   int64_t& first, int64_t& second, int& currency) const {
    first = 0;
    second = 0;
    BaseStage* stage = lineHost();
    // Both outputs are already zero when this returns false, so a caller never reads a stale
    // amount.
    if (!stage || index < 0 || index >= static_cast<int>(wheelPrizes.size()) || wheelPrizes[index].first != 0)
        return false;
    const double value = static_cast<double>(wheelPrizes[index].second);
    const double totalBet = stage->getTotalBet();
    currency = AppSettings::getCurrencyBetForTheme(g_sCurrentTheme);
    first = OutsideNumber::toInt64(std::ceil(totalBet * value));
    if (state == REVEAL_STATE_FULL) {
        const double mult = static_cast<double>(getInnerMultiplier(0));
        // Each wheel's share is rounded up by itself. A total bet of 50, a value of 0.5 and a
        // multiplier of 2 give 25 and 50, 75 together. In the partial state the second share stays
        // 0.
        second = OutsideNumber::toInt64(std::ceil(mult * value * totalBet));
    }
    return true;
}

void RotatingWheelSideExperience::owePrizeForIndex(int index, ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state) {
    prizeId.clear();
    int currency = 0;
    int64_t first = 0;
    int64_t second = 0;
    // Only currency prizes are recorded as owed. For other kinds, and in simulation, the id stays
    // empty.
    if (m_bRunInSimulationMode || !currencyPrizeFor(index, state, first, second, currency)) return;
    const int64_t amount = OutsideNumber::saturatingAdd(first, second);
    Wallet::Credit credit;
    if (currency == 0 || currency == 1) {
        credit.coins = static_cast<double>(amount);
    } else if (currency == 2) {
        credit.blackDiamonds = amount;
    }
    const std::string id = OwedPrizes::freshId(kPrizeIdPrefix);
    OwedPrizes::owe(id, credit, "RotatingWheelSideExperience wheel prize");
    // The id is kept only once the debt is confirmed on record. Otherwise it stays empty and
    // givePrizeForIndex() takes the direct route.
    if (OwedPrizes::isOwed(id)) prizeId = id;
}

double RotatingWheelSideExperience::getTotalPrizeAmountForBothWheelPrizesOnLabelAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(wheelPrizes.size())) return 0.0;
    const int kind = wheelPrizes[index].first;
    const double v = std::max(static_cast<double>(wheelPrizes[index].second), 0.0);
    const double mult = static_cast<double>(getInnerMultiplier(kind));
    switch (kind) {
        case 0: {
            BaseStage* stage = lineHost();
            const double totalBet = stage ? stage->getTotalBet() : 0.0;
            // Rounds each part in the same way as the payment does, so the combined label agrees
            // with what a super spin pays at the same bet. Summing first could differ: two parts
            // of 2.5 give 3 + 3 = 6, not 5.
            return std::ceil(totalBet * v) + std::ceil(mult * v * totalBet);
        }
        case 1:
            return std::trunc(v) + std::ceil(mult * v);
        case 2:
            return std::trunc(v) + std::trunc(mult);
        default:
            return 0.0;
    }
}

void RotatingWheelSideExperience::reportWin(bool superForm) {
    Dictionary* parameters = Dictionary::create();
    auto put = [parameters](const char* key, const std::string& text) {
        // The text is copied into a string of its own on each call, which is why the one number
        // buffer can be reused for all fields.
        parameters->setObject(String::create(text), key);
    };
    char number[32];
    put("rewardtype", rewardType);
    std::snprintf(number, sizeof(number), "%lld", static_cast<long long>(winAmount));
    put("winamount", number);
    put("super_spin", superForm ? "yes" : "no");
    put("second_win_type", rewardType);
    std::snprintf(number, sizeof(number), "%lld", static_cast<long long>(secondWinAmount));
    // Despite the close names, "winamount" carries the outer wheel's part and "win_amount" the
    // inner wheel's part, which is 0 for a normal spin.
    put("win_amount", number);
    std::snprintf(number, sizeof(number), "%d", superForm ? spinsDuringBarFill : 0);
    put("spins", number);
    std::snprintf(number, sizeof(number), "%d", superForm ? barGoal : 0);
    put("goal", number);
    std::snprintf(number, sizeof(number), "%lld", static_cast<long long>(getLastSpinWin()));
    put("reward", number);
    AnalyticX::reportQXEvent(kWinEvent, "parameters", parameters);
}

// ---- the super spin ----------------------------------------------------------------------------------------

void RotatingWheelSideExperience::startSuperSpinExperience() {
    currentWheelIndex = returnIndexToRotateTo();
    const int index = currentWheelIndex;
    // The draw is never negative, so only the upper end is tested. An empty prize list gives kind
    // -1, which takes the default tail.
    const int kind = index < static_cast<int>(wheelPrizes.size()) ? wheelPrizes[index].first : -1;
    const float tail = superSpinTail(kind);
    SoundHelper* sound = m_bRunInSimulationMode ? nullptr : getSharedSoundHelper();
    if (sound) sound->fadeOutMusic(this);
    // Each step is a wait followed by a call, so its delay counts from the step before. Up to the
    // payment they add up to 17.05 seconds, and a currency prize then notifies the stage at 17.75.
    auto step = [](float wait, std::function<void()> function) -> std::vector<FiniteTimeAction*> {
        return {DelayTime::create(wait), TZFuncHelper::create(std::move(function))};
    };
    std::vector<FiniteTimeAction*> actions;
    auto add = [&actions](std::vector<FiniteTimeAction*> steps) {
        actions.insert(actions.end(), steps.begin(), steps.end());
    };
    add(step(0.5f, [this, sound] {
        playEffect("bar_full_sound.mp3");
        if (sound) sound->playStageBackgroundMusic("wheel_second_state_background_sound.mp3", g_sCurrentTheme, true);
        runBarSparks();
    }));
    add(step(2.5f, [this] {
        if (dimLayer) dimLayer->runAction(FadeTo::create(1.0f, 180));
        setWheelRevealState(REVEAL_STATE_FULL, true);
        playEffect("wheel_second_state_vocal_bringing_the_hits_sound.mp3");
    }));
    add(step(2.0f, [this] { combineWheelInnerLabelsWithOuterLabel(); }));
    add(step(2.5f, [this, index] {
        // The glow goes out before the second turn, so that it can come back when the wheel stops.
        setShine(false);
        rotateWheelToIndex(index);
    }));
    add(step(3.3f, [this] { playEffect("wheel_second_state_vocal_get_ready_sound.mp3"); }));
    add(step(3.0f, [this, index] {
        // The wheel stops on its prize: owed in the commit that empties the bar, so a stop from here pays it
        // at the next launch and never starts the super spin again.
        owePrizeForIndex(index, REVEAL_STATE_FULL);
        // Only the stored progress is emptied here. The member and the labels keep showing a full
        // bar until the wheel folds back two seconds later.
        saveBarProgress(0);
        setShine(true);
        playEffect("wheel_second_wheel_stop_sound.mp3");
        // Simulation has already recorded the emptied bar at this point; just the particle effect
        // is left out.
        if (m_bRunInSimulationMode || !rootNode) return;
        if (ParticleSystemQuad* stop = Tools::emitterByStageWithStage("wheel_inner_stop", g_sCurrentTheme)) {
            stop->setAutoRemoveOnFinish(true);
            // The pointer's position is in world coordinates, while the emitter becomes a child of
            // rootNode and needs that node's own.
            stop->setPosition(rootNode->convertToNodeSpace(wheelPointerWorldPosition()));
            rootNode->addChild(stop, (wheelSprite ? wheelSprite->getZOrder() : 1) + 1);
        }
    }));
    add(step(0.5f, [this] { playEffect("wheel_second_state_vocal_oh_yeah_sound.mp3"); }));
    add(step(1.5f, [this] {
        barProgress = 0;
        updateBarProgress();
        setWheelRevealState(REVEAL_STATE_PARTIAL, true);
        if (dimLayer) dimLayer->runAction(FadeTo::create(1.0f, 0));
    }));
    add(step(1.25f, [this, index] {
        givePrizeForIndex(index, REVEAL_STATE_FULL);
        reportWin(true);
        // Comes last because reportWin(true) still sends the number of spins in this fill. The
        // next fill starts its average from zero.
        resetAverageBetParameters();
    }));
    add(step(tail, [this, sound] {
        // Set by hand because this path does not go through endSideExperience(); a later request
        // to end is then ignored.
        completionScheduled = true;
        endCurrentExperience();
        if (sound) sound->fadeOutMusic(this);
    }));
    // Runs a second after the stage was notified, leaving the fade time before the stage's usual
    // music returns. It captures the sound helper alone and touches nothing of the wheel.
    add(step(1.0f, [sound] {
        if (sound) sound->playStageBackgroundMusic();
    }));
    Action* sequence = Sequence::create(actions);
    // A tag different from the completion's lets the two sequences be told apart among this node's
    // running actions.
    sequence->setTag(kSuperSpinActionTag);
    runAction(sequence);
}
