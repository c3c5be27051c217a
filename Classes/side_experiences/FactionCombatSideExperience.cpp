/*
 * Turns settled cascades into two army counts and, once both are large enough, into a battle that
 * pays the player. Each settle point counts new faction sprites and then schedules the host's
 * callback. The last point either schedules that callback too or opens the battle, which withholds
 * it until the result button is pressed. From there a chain of delayed calls runs pick, attacks,
 * outcome and clean-up, each step queuing the next. The flag battleUnderway gates both the opening
 * and the pick, and the host-dependent steps go through cascadingHost, which gives nullptr before
 * registration and after unregistering.
 */
#include "side_experiences/FactionCombatSideExperience.h"

#include <algorithm>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/FeatureThemes.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "menus/MenuItemImage.h"
#include "particles/ParticleSystemQuad.h"
#include "stage/OddsType.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kPrepareToExitEvent = "BASESTAGE_PREPARE_TO_EXIT_MACHINE";
// Compared with a draw modulo 100, so 0 to 59 hit and 60 to 99 miss.
constexpr int kHitChance = 60;
// Seconds from the pick to the first attack, between attacks, and from the last hit to the result screen.
constexpr float kFirstAttackDelay = 4.f;
// Longer than both weapon strokes below, so an attack's hit or miss has been shown before the next
// attack starts.
constexpr float kNextAttackDelay = 1.f;
constexpr float kOutcomeDelay = 1.5f;
// The length of each weapon's stroke: when its hit or miss shows at the defender.
constexpr float kAxeStroke = 0.2f;
constexpr float kSwordStroke = 0.5f;
// Must stay below the callback delay: the battle's nodes and counts are gone 0.4 s before the host
// is called back and can go on.
constexpr float kResultRemovalDelay = 1.6f;
constexpr float kResultCallBackDelay = 2.f;

// Gives -1 for a missing sprite or missing info, which matches neither faction type (0 and 1), so
// callers need no null check of their own.
int typeOf(SymbolSprite* symbol) {
    return symbol && symbol->getSymbolInfo() ? symbol->getSymbolInfo()->getNType() : -1;
}

}  // namespace

FactionCombatSideExperience::FactionCombatSideExperience() = default;

// Repeats the removal done on unregistering, for an instance destroyed without it; a later post
// must not reach a dead observer.
FactionCombatSideExperience::~FactionCombatSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool FactionCombatSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return FeatureThemes::hasFactionCombat(tag);
}

std::vector<int> FactionCombatSideExperience::getTriggeringSymbolsTypeForStage(const std::string& tag) {
    if (tag == kTheme) return {kRightSymbolType, kLeftSymbolType};
    return {};
}

// The larger army gets the smaller offer. With 3 against 3 at a bet of 1,000 the share is 0.5, the
// raw amount 750,000 and the offer 700,000. A side holding all the soldiers is offered 0.
int64_t FactionCombatSideExperience::prizeFor(int count, int total, double bet) {
    if (total <= 0) return 0;
    // The share is worked out in single precision and the amount truncated: that is what puts the offers of
    // 3 against 6 at 900,000 and 400,000 at a bet of 1,000, not 1,000,000 and 500,000.
    const float share = 1.0f - static_cast<float>(count) / static_cast<float>(total);
    const double raw = bet * kPrizeFactor * static_cast<double>(share);
    // Written as a negated comparison so that a NaN also ends here, before the cast to an integer,
    // which is undefined for it. Zero and negative bets give 0 too.
    if (!(raw > 0.0)) return 0;
    const auto whole = static_cast<int64_t>(raw);
    // Integer division drops the remainder, so anything under 100,000 becomes 0.
    return whole / kPrizeGranularity * kPrizeGranularity;
}

// Rounding comes after the 15%: a prize of 900,000 gives 135,000 and pays 100,000, while 600,000
// gives 90,000 and pays 0.
int64_t FactionCombatSideExperience::consolationFor(int64_t prize) {
    const auto whole = static_cast<int64_t>(static_cast<double>(prize) * kConsolationFactor);
    return whole / kPrizeGranularity * kPrizeGranularity;
}

bool FactionCombatSideExperience::init() {
    if (!SideExperience::init()) return false;
    leftFactionCount = rightFactionCount = 0;
    battleUnderway = pickedLeft = pickedRight = false;
    resultButtonPressed = false;
    return true;
}

// Needs both the stored target and the flag. Unregistering clears the flag, so from then on the
// methods that ask for the host find none and do nothing, even if the target pointer is still set.
BaseStage* FactionCombatSideExperience::cascadingHost() const {
    if (!m_bOnCascadingHost || !m_pTarget) return nullptr;
    return dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget);
}

// Speed states 1 and 2 both count as fast; any other state, or no cascading host, takes the normal
// delays.
bool FactionCombatSideExperience::isFastSpin() const {
    BaseStage* stage = cascadingHost();
    if (!stage) return false;
    const int speed = stage->getSpinSpeedState();
    return speed == 1 || speed == 2;
}

// ---- registration ------------------------------------------------------------------------------------------

void FactionCombatSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    // Read once here and kept: the payment at the end of a battle chooses the balance to credit by
    // this value, not by a fresh lookup.
    betCurrency = AppSettings::getCurrencyBetForTheme(g_sCurrentTheme);
    // Has to be set before the first cascadingHost() call below, which returns nullptr while the
    // flag is false.
    m_bOnCascadingHost = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(target) != nullptr;
    if (BaseStage* stage = cascadingHost()) {
        stage->setNewSymbolRatesOdds(ODDS_TYPE_FACTION_COMBAT);
        if (SymbolRatesService* service = stage->getSymbolRatesService()) service->setShouldOverrideServerOdds(true);
        // The parent check keeps a layer that already sits in a tree from being added a second
        // time.
        if (!getParent()) stage->addChild(this, kZOrder);
        NotificationCenter* centre = NotificationCenter::getInstance();
        centre->addObserver(this, callfuncO_selector(FactionCombatSideExperience::onSpinStarts),
                            CascadingSymbolsStage::kProcessSpinEndEvent);
        centre->addObserver(this, callfuncO_selector(FactionCombatSideExperience::onCascadingSymbolCollapse),
                            CascadingSymbolsStage::kSymbolPoofEvent);
        centre->addObserver(this, callfuncO_selector(FactionCombatSideExperience::onExitingMachine),
                            kPrepareToExitEvent);
    } else {
        stayOnHost();
    }
    setAnchorPoint(Vec2(0.f, 0.f));
    setPosition(Vec2(0.f, 0.f));
    // With anchor and position at zero, the layer covers the window exactly, so half its content
    // size is the middle of the screen. showAttackOutcome relies on this when a circle is missing.
    setContentSize(Director::getInstance()->getWinSize());
    buildCountBadges();
    for (const char* flag :
         {"faction_blue_flag", "faction_red_flag", "faction_flag_lose_red", "faction_flag_lose_blue"}) {
        getFlagFrameAnimation(flag);
    }
    if (cascadingHost()) m_picturesAhead.decode(pickPictures());
}

void FactionCombatSideExperience::unregisterSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    // The lists hold bare pointers to the stage's sprites, so they must not outlive the
    // registration.
    leftFactionSymbols.clear();
    rightFactionSymbols.clear();
    m_bOnCascadingHost = false;
    m_picturesAhead.letGo();
    // Last: leaving the stage's tree (with the battle's running actions) may free this one.
    if (getParent()) removeFromParentAndCleanup(true);
}

// ---- the points ----------------------------------------------------------------------------------------------

bool FactionCombatSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // The host is not checked here. On another target the counts stay at zero, so a firing still
    // runs through to scheduling the callback.
    return point == ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED || point == ENTRY_POINT_CASCADE_END ||
           point == ENTRY_POINT_ALL_CASCADES_END;
}

void FactionCombatSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (point == ENTRY_POINT_ALL_CASCADES_END) {
        CheckConditionForBattle();
        return;
    }
    if (point != ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED && point != ENTRY_POINT_CASCADE_END) return;
    countSpecialSymbols();
    // Read after counting, because the delay depends on symbolsSentCount, which the count just
    // made may have raised.
    const bool fast = isFastSpin();
    // Once a mark has flown, every settle waits for a flight's length, also when nothing new was recruited.
    const float delay = symbolsSentCount > 0 ? (fast ? 1.55f : 1.7f) : (fast ? 0.3f : 0.5f);
    scheduleOnce(schedule_selector(FactionCombatSideExperience::endCurrentExperience), delay);
}

void FactionCombatSideExperience::endCurrentExperience(float) {
    notifyTarget();
}

// Also used as a scheduled selector, in which case `elapsed` is the time the scheduler passes in.
// The callback then comes after a second wait of about that length.
void FactionCombatSideExperience::endSideExperience(float elapsed) {
    scheduleOnce(schedule_selector(FactionCombatSideExperience::endCurrentExperience), elapsed > 0.f ? elapsed : 0.f);
}

// ---- notifications -------------------------------------------------------------------------------------------

void FactionCombatSideExperience::onSpinStarts(Ref*) {
    leftFactionCount = rightFactionCount = 0;
    leftFactionSymbols.clear();
    rightFactionSymbols.clear();
    updateFactionFlags();
}

void FactionCombatSideExperience::onCascadingSymbolCollapse(Ref* object) {
    BaseStage* stage = cascadingHost();
    // A payload of another type casts to nullptr and is ignored, as is an index outside the 15
    // cells or beyond the window's actual size.
    auto* index = dynamic_cast<Integer*>(object);
    if (!stage || !index) return;
    const int cell = index->getValue();
    if (cell < 0 || cell > 14) return;
    const std::vector<SymbolSprite*> window = stage->getResultSymbolSprites();
    if (static_cast<size_t>(cell) >= window.size()) return;
    SymbolSprite* symbol = window[static_cast<size_t>(cell)];
    if (!symbol) return;
    // The counts stay: a faction symbol that falls into the cell later is a new soldier.
    for (std::vector<SymbolSprite*>* list : {&leftFactionSymbols, &rightFactionSymbols}) {
        list->erase(std::remove(list->begin(), list->end(), symbol), list->end());
    }
}

// Once the badges are null, addSymbolToFaction still counts but launches no more marks towards
// them.
void FactionCombatSideExperience::onExitingMachine(Ref*) {
    removeNode(leftBadge);
    removeNode(rightBadge);
    leftBadgeLabel = rightBadgeLabel = nullptr;
}

// ---- counting ------------------------------------------------------------------------------------------------

std::vector<SymbolSprite*> FactionCombatSideExperience::getAffectedSymbols() {
    std::vector<SymbolSprite*> affected;
    BaseStage* stage = cascadingHost();
    if (!stage) return affected;
    const std::vector<int> types = getTriggeringSymbolsTypeForStage(g_sCurrentTheme);
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        if (symbol && std::find(types.begin(), types.end(), typeOf(symbol)) != types.end()) affected.push_back(symbol);
    }
    return affected;
}

void FactionCombatSideExperience::countSpecialSymbols() {
    for (SymbolSprite* symbol : getAffectedSymbols()) {
        const int type = typeOf(symbol);
        if (type == kRightSymbolType) addSymbolToRightFationArrayAndShotEffect(symbol);
        if (type == kLeftSymbolType) addSymbolToLeftFationArrayAndShotEffect(symbol);
    }
}

void FactionCombatSideExperience::addSymbolToLeftFationArrayAndShotEffect(SymbolSprite* symbol) {
    addSymbolToFaction(symbol, true);
}

void FactionCombatSideExperience::addSymbolToRightFationArrayAndShotEffect(SymbolSprite* symbol) {
    addSymbolToFaction(symbol, false);
}

// Identity is the sprite pointer, not the cell or type. A sprite resting in the window through
// three settles is counted at the first and skipped at the other two, until its cell collapses and
// takes it off the list.
void FactionCombatSideExperience::addSymbolToFaction(SymbolSprite* symbol, bool left) {
    if (!symbol) return;
    std::vector<SymbolSprite*>& list = left ? leftFactionSymbols : rightFactionSymbols;
    if (std::find(list.begin(), list.end(), symbol) != list.end()) return;
    list.push_back(symbol);
    ++(left ? leftFactionCount : rightFactionCount);
    ++symbolsSentCount;
    Sprite* badge = left ? leftBadge : rightBadge;
    if (badge) shootMarkFromSymbolToCounterAndIncreaseCount(symbol, badge->getPosition());
}

// ---- the battle ----------------------------------------------------------------------------------------------

void FactionCombatSideExperience::CheckConditionForBattle() {
    // Returns without scheduling the callback, since the battle already running will call the host
    // back when its result is closed.
    if (battleUnderway) return;
    if (leftFactionCount < kBattleThreshold || rightFactionCount < kBattleThreshold) {
        // Too few soldiers on either side, 5 against 2 for instance, so the host is released after
        // a short wait with no battle. The counts stay until the next spin resets them.
        scheduleOnce(schedule_selector(FactionCombatSideExperience::endSideExperience), 0.1f);
        return;
    }
    SmartLogger::log("FactionCombatSideExperience - a battle is starting left: %d items, right: %d items",
                     leftFactionCount, rightFactionCount);
    // Set before the screen is built so that pick() refuses early presses. It has to be false
    // again before a face can be accepted.
    battleUnderway = true;
    calculatePrize();
    displayPickYourFaction();
}

// Fixes both offers from the armies as they stand now. It must run before the first attack,
// because attacks lower the same two counts.
void FactionCombatSideExperience::calculatePrize() {
    BaseStage* stage = cascadingHost();
    if (!stage) return;
    const int total = leftFactionCount + rightFactionCount;
    const double bet = stage->getCurrentSpinTotalBet();
    leftPrize = prizeFor(leftFactionCount, total, bet);
    rightPrize = prizeFor(rightFactionCount, total, bet);
}

void FactionCombatSideExperience::pickLeft(Ref*) {
    pick(true);
}

void FactionCombatSideExperience::pickRight(Ref*) {
    pick(false);
}

// Raises the flag again, so one side at most is picked per battle, and disables both faces before
// the fight is queued.
void FactionCombatSideExperience::pick(bool left) {
    // Also the guard of the pick glow, which calls the same operation once a side is picked.
    if (battleUnderway) return;
    if (left) {
        SmartLogger::log("FactionCombatSideExperience - user has picked left side with a chance to win :%lld",
                         static_cast<long long>(leftPrize));
    } else {
        SmartLogger::log("FactionCombatSideExperience - user has picked right side with a chance to win :%lld",
                         static_cast<long long>(rightPrize));
    }
    playSound("selection_click.mp3");
    battleUnderway = true;
    (left ? pickedLeft : pickedRight) = true;
    if (leftFace) leftFace->setEnabled(false);
    if (rightFace) rightFace->setEnabled(false);
    if (left) {
        playLeftButtonScaleAnimation();
    } else {
        playRightButtonScaleAnimation();
    }
    cleanPickFactionScreen();
    after(kFirstAttackDelay, [this] { startFirstAttack(); });
}

void FactionCombatSideExperience::startFirstAttack() {
    // 0 means the left side attacks and 1 the right; performAttack alternates the value from here
    // on.
    attackingSide = static_cast<int>(RandomSource::nextModulo(2));
    performAttack();
}

// One turn, which queues the next one itself until the defender has no soldiers. The count drops
// at once, while the hit or miss is shown only when the stroke ends.
void FactionCombatSideExperience::performAttack() {
    const bool leftAttacks = attackingSide == 0;
    if (leftAttacks) {
        animateAxeAttack();
    } else {
        animateSwordAttack();
    }
    // A reference, so the subtraction below changes the army itself. From 3 soldiers a critical
    // hit leaves 1, and that last one can fall only to an ordinary hit.
    int& defender = leftAttacks ? rightFactionCount : leftFactionCount;
    const bool hit = static_cast<int>(RandomSource::nextModulo(100)) < kHitChance;
    if (hit) {
        // The critical draw is made only against two or more, so the loser always ends at exactly 0.
        lastHitCritical = defender >= 2 && RandomSource::nextModulo(8) == 0;
        defender -= lastHitCritical ? 2 : 1;
    }
    const bool defenderIsLeft = !leftAttacks;
    after(leftAttacks ? kAxeStroke : kSwordStroke,
          [this, defenderIsLeft, hit] { showAttackOutcome(defenderIsLeft, hit); });
    // Tested after a miss too, but a miss leaves the count above 0, so the battle goes on with the
    // sides swapped.
    if (defender <= 0) {
        after(kOutcomeDelay, [this, leftAttacks] { onBattleOver(leftAttacks); });
        return;
    }
    attackingSide = leftAttacks ? 1 : 0;
    after(kNextAttackDelay, [this] { performAttack(); });
}

void FactionCombatSideExperience::showAttackOutcome(bool defenderIsLeft, bool hit) {
    Sprite* circle = defenderIsLeft ? leftCircle : rightCircle;
    const Vec2 position =
        circle ? circle->getPosition() : Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f);
    if (!hit) {
        displayMissEffect(position);
        return;
    }
    playSound(defenderIsLeft ? "barbarian_hurt.mp3" : "roman_hurt.mp3");
    displayHitEffect(position);
}

void FactionCombatSideExperience::onBattleOver(bool leftWon) {
    const bool pickedWinner = leftWon ? pickedLeft : pickedRight;
    if (pickedWinner) {
        playSound("battle_win.mp3");
        winAmount = leftWon ? leftPrize : rightPrize;
        SmartLogger::log(leftWon ? "FactionCombatSideExperience - left side won the user received reward of: %lld"
                                 : "FactionCombatSideExperience - right side won the user received reward of: %lld",
                         static_cast<long long>(winAmount));
        if (leftWon) {
            displayLeftWon();
        } else {
            displayRightWon();
        }
        return;
    }
    playSound("battle_lose.mp3");
    // Also a reference: the consolation replaces the picked side's offer, so its getter returns
    // the reduced amount from now on.
    int64_t& prize = pickedLeft ? leftPrize : rightPrize;
    prize = consolationFor(prize);
    winAmount = prize;
    SmartLogger::log(pickedLeft ? "FactionCombatSideExperience - left side lost the user received reward of: %lld"
                                : "FactionCombatSideExperience - right side lost the user received reward of: %lld",
                     static_cast<long long>(winAmount));
    displayLoseScreen();
}

void FactionCombatSideExperience::onCollectLeft(Ref*) {
    closeResult(true);
}

void FactionCombatSideExperience::onCollectRight(Ref*) {
    closeResult(true);
}

void FactionCombatSideExperience::onContinue(Ref*) {
    closeResult(false);
}

// Pays first, then starts the fade, reports the event and schedules the callback. Since the
// payment does not wait for any animation, leaving during the fade cannot lose it.
void FactionCombatSideExperience::closeResult(bool victory) {
    // A double tap pays, reports and calls the host back once.
    if (resultButtonPressed) return;
    resultButtonPressed = true;
    if (resultButton) resultButton->setEnabled(false);
    if (victory) {
        playSound("selection_click.mp3");
        for (auto& effect : victoryEffects) {
            if (effect) effect->stopSystem();
        }
        addToBalanceAndReport();
    } else {
        addToBalanceAndReport();
        playSound("selection_click.mp3");
    }
    fadeOutResultScreen(victory);
    after(kResultRemovalDelay, [this] { cleanBattle(); });

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(g_sCurrentTheme), "themeTag");
    parameters->setObject(String::create(std::to_string(winAmount)), "prize");
    parameters->setObject(String::create(pickedLeft ? "Left" : "Right"), "userChoice");
    // "1" marks a loss, even when the consolation was rounded down to 0.
    parameters->setObject(String::create(victory ? "0" : "1"), "consolationPrize");
    AnalyticX::reportQXEvent(kResultEvent, "parameters", parameters);

    scheduleOnce(schedule_selector(FactionCombatSideExperience::endCurrentExperience), kResultCallBackDelay);
}

void FactionCombatSideExperience::addToBalanceAndReport() {
    // The helper returns the base stage type, so a second cast is needed to reach the balance and
    // report methods of the cascading host.
    auto* host = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(cascadingHost());
    if (!host) return;
    Dictionary* values = Dictionary::create();
    values->setObject(String::create(std::to_string(winAmount)), "additional_win");
    values->setObject(String::create(kResultSymbol), "result_symbol");
    host->specialBalanceAdditionSpinReport(values);
    // A gem machine's battle pays coins, as a coin machine's does.
    switch (betCurrency) {
        case CURRENCY_COINS:
        case CURRENCY_GEMS:
            host->addToBalanceAndSave(static_cast<double>(winAmount),
                                      "FactionCombatSideExperience::addToBalanceAndReport");
            break;
        case CURRENCY_BLACK_DIAMONDS:
            host->addToBlackDiamondsAndSave(winAmount, "FactionCombatSideExperience::addToBalanceAndReport");
            break;
        default:
            break;
    }
    // Outside the switch, so the shown win grows by the amount whichever currency was credited.
    host->addToCurrentWin(static_cast<double>(winAmount));
}

// The symbol lists are left alone on purpose of the count rule: the soldiers of this battle stay
// marked as counted, so they cannot recruit again in the same spin. winAmount and the prizes also
// keep their values.
void FactionCombatSideExperience::cleanBattle() {
    removeBattleNodes();
    leftFactionCount = rightFactionCount = 0;
    battleUnderway = pickedLeft = pickedRight = false;
    resultButtonPressed = false;
    lastHitCritical = false;
    updateFactionFlags();
}

// Each call starts its own action, so several can wait side by side, as the stroke and the next
// turn do in performAttack. The lambdas capture `this` bare, which works because the action
// belongs to this same node.
void FactionCombatSideExperience::after(float delay, std::function<void()> call) {
    runAction(Sequence::create(DelayTime::create(delay), TZFuncHelper::create(std::move(call)), nullptr));
}
