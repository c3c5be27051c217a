// The end of a challenge's run (a part of AdventureModeChallengeManager; its header lists the other files): the
// completed and failed popups, the end of the run and of its clock, the reward's flight, the way back to the map, the
// next or restarted challenge, and the bonus games' numbers and icons.

#include <algorithm>

#include "adventure/AdventureMapEasterLayer.h"
#include "adventure/AdventureMapFirstExperienceLayer.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeBonusScoreChallenge.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeBrief.h"
#include "adventure/AdventureModeChallengeCompletionPopup.h"
#include "adventure/AdventureModeChallengeFailedPopup.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeManagerHelpers.h"
#include "adventure/AdventureModeChallengeProgressBar.h"
#include "adventure/AdventureModeChallengeProgressPopup.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/common/Bonus.h"
#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "data/TimedEvent.h"
#include "labels/LabelBMFont.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "renderer/ScreenOpening.h"
#include "stage/BaseStage.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/BalanceTool.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

using challenge_manager_helpers::hold;
using challenge_manager_helpers::kSceneFadeSeconds;

namespace {
// Depths for what this part puts over a run: popups and the balance flight go at 100 over a
// machine and at 2000 over a bonus.
constexpr int kMachinePopupZOrder = 100;
constexpr int kBonusPopupZOrder = 2000;
constexpr int kCompletionOverFlyingCollectZOrder = 2000;
constexpr float kBalanceFlightSeconds = 3.0f;
constexpr unsigned int kBalanceToolFlags = 255;

// One bonus as the two lookups at the end see it. A row with a null name is never found by name,
// and one with a null kind gives no icon.
struct BonusRow {
    const char* name;
    // The numbers have gaps (12, 13, 15 and 22 are absent), so a row is found by this field and
    // never by its index in the table.
    int number;
    // "plain": the bonus-select picture; "map": the world map's picture; nullptr: no icon.
    const char* kind;
    const char* icon;
};

// Both lookups scan from the top and take the first match, so a number must stay unique. The first
// row also serves as the fallback: an unknown name yields 0, and 0 has an icon here.
constexpr BonusRow kBonusRows[] = {
    {nullptr, 0, "plain", "BubblesBonusIcon"},
    {"BONUS_WHEEL", 1, "plain", "SpinBonusIcon"},
    {"BONUS_BALL", 2, "plain", "BallBonusIcon"},
    {"BONUS_VAULT", 3, "plain", "VaultBonusIcon"},
    {"BONUS_GEM", 4, "plain", "SpaceGemsBonusIcon"},
    {"BONUS_MONEY", 5, "plain", "MoneyGrabbersBonusIcon"},
    {"BONUS_CUTTHEROPE", 6, "plain", "CutTheRopeBonusIcon"},
    {"BONUS_COINFLOW", 7, "map", "ThemedBonusIcon_coinflow"},
    {"BONUS_DIAMONDSCUTTER", 8, nullptr, nullptr},
    {"BONUS_MONEY_COUNT", 9, "plain", "MoneyCountIcon"},
    {"BONUS_TNT", 10, "plain", "TntIcon"},
    {"BONUS_SACK_HUNT", 11, "plain", "sack_hunt_icon"},
    {"BONUS_WISHING_WELL", 14, "plain", "WishingWellIcon"},
    {"BONUS_THEME_LADY_BUG", 16, "map", "ThemedBonusIcon_ladybug"},
    {"BONUS_THEME_HAUNTED_HOUSE", 17, "map", "ThemedBonusIcon_haunted"},
    {"BONUS_THEME_EGYPTIAN", 18, "map", "ThemedBonusIcon_egytian"},
    {"BONUS_THEME_PIRATESLEGENDS", 19, "map", "ThemedBonusIcon_pirateslegends"},
    {"BONUS_THEME_DRAGON", 20, "map", "ThemedBonusIcon_dragon"},
    {"BONUS_THEME_CANDY", 21, "map", "ThemedBonusIcon_candy"},
    {"KRONOS_FIRE", 23, nullptr, nullptr},
    {"BONUS_ROYAL_JACKPOT_BONUS", 24, nullptr, nullptr},
    {nullptr, 25, "plain", "bubbles_cannon_icon"},
    {"BONUS_HILO", 26, "plain", "HiloIcon"},
    {"BONUS_DIVING_UNDERWATER", 27, "plain", "DivingIcon"},
    {"BONUS_HOME_WORLD_PORTAL", 28, "plain", "home_world_portal_bonus_icon"},
};

}  // namespace

// Picks the parent, depth and options for the completion card, then leaves the building to
// openCompletionPopup. A bonus run only changes parent and depth; a machine run also has its
// clock, music and play halted first.
void AdventureModeChallengeManager::showChallengeCompletePopup() {
    AdventureModeChallenge* active = _activeChallenge;
    if (!active) return;
    const int options = active->getMark() == AdventureModeChallengeMarkGold
                            ? AdventureModeChallengeCompletionPopup::kOptionsGold
                            : AdventureModeChallengeCompletionPopup::kOptionsDefault;
    Node* parent = nullptr;
    int zOrder = kMachinePopupZOrder;
    if (isBonusRun()) {
        parent = _bonus;
        zOrder = kBonusPopupZOrder;
    } else {
        // The clock is only paused here and stays held, unlike on the failed path, where
        // forgetTimer drops it.
        stopTimedChallengeTimer();
        getSharedSoundHelper()->stopBackgroundMusic();
        BaseStage* machine = runStage();
        // The waiting begun here is ended by stopWaiting in exitOnComplete once the reward has
        // been shown, or in goToMap.
        if (machine) machine->startWaiting();
        parent = machine;
        // The two flying collect events lift the card from 100 to 2000; other challenges on a
        // machine keep 100.
        auto* eventCount = dynamic_cast<AdventureModeEventCountChallenge*>(active);
        if (eventCount && (eventCount->getEventType() == AdventureModeChallengeEventTypeFlyingSackCollect ||
                           eventCount->getEventType() == AdventureModeChallengeEventTypeFlyingDiamondCollect)) {
            zOrder = kCompletionOverFlyingCollectZOrder;
        }
    }
    if (!parent) {
        SmartLogger::log("AdventureModeChallengeManager::showChallengeCompletePopup - nothing to show it on");
        return;
    }
    // Built the frame after its pictures are decoded; the reward is owed already, so a card the machine's exit
    // drops meanwhile loses nothing.
    const RefPtr<AdventureModeChallenge> shown(active);
    // The callback runs later, so it holds its own references to the manager and the challenge;
    // _activeChallenge may have moved on by then.
    const RefPtr<AdventureModeChallengeManager> manager(this);
    // This and the map tag are copied now, so the card is opened for the run that was completed
    // even if the members change before the pictures are ready.
    const bool overMachine = !isBonusRun();
    const std::string mapTag = _currentActiveMap;
    openScreenWhenDecoded(parent, AdventureModeChallengeCompletionPopup::pictures(active, mapTag),
                          [manager, shown, parent, options, mapTag, zOrder, overMachine] {
                              manager->openCompletionPopup(parent, shown.get(), options, mapTag, zOrder, overMachine);
                          });
}

// Second half of showChallengeCompletePopup, run from its callback. It keeps the popup in
// _completionPopup until payRewardWithFlight releases it.
void AdventureModeChallengeManager::openCompletionPopup(Node* parent, AdventureModeChallenge* challenge, int options,
                                                        const std::string& mapTag, int zOrder, bool overMachine) {
    hold(_completionPopup, AdventureModeChallengeCompletionPopup::showAsChildNode(parent, challenge, options, mapTag));
    if (!_completionPopup) return;
    // Only a parent can reorder its own child, so the depth is set just when the popup really
    // hangs under this node.
    if (_completionPopup->getParent() == parent) parent->reorderChild(_completionPopup, zOrder);
    if (overMachine) {
        _completionPopup->hideScoreResult();
        _completionPopup->setPositionX(-Tools::getLeftMargin());
    }
    // The popup's way to the map goes through goToMapOnComplete, which pays the owed reward before
    // it leaves.
    _completionPopup->registerOnGoToMapCallback(this,
                                                callfunc_selector(AdventureModeChallengeManager::goToMapOnComplete));
}

// Shows the failed card. On a machine the run is ended here before the card opens, so the
// challenge is already reset and the clock gone when the player chooses between the map and a
// restart; a bonus run skips those steps.
void AdventureModeChallengeManager::showChallengeFailedPopup() {
    // The reference keeps the challenge alive through endChallenge and forgetTimer, since the card
    // below still needs it.
    RefPtr<AdventureModeChallenge> active(_activeChallenge);
    if (!active) return;
    Node* parent = nullptr;
    int zOrder = kMachinePopupZOrder;
    if (isBonusRun()) {
        parent = _bonus;
        zOrder = kBonusPopupZOrder;
    } else {
        BaseStage* machine = runStage();
        if (machine) machine->startWaiting();
        parent = machine;
        // The reset has to come before endChallenge, which saves the progress first thing; the
        // other way round the failed run's counts would be saved.
        active->resetProgress();
        endChallenge();
        forgetTimer(true);
    }
    if (!parent) {
        SmartLogger::log("AdventureModeChallengeManager::showChallengeFailedPopup - nothing to show it on");
        return;
    }
    hold(_failedPopup, AdventureModeChallengeFailedPopup::showAsChildOfNode(
                           parent, active.get(), AdventureModeChallengeFailedPopup::kOptionsDefault));
    if (!_failedPopup) return;
    if (_failedPopup->getParent() == parent) parent->reorderChild(_failedPopup, zOrder);
    _failedPopup->registerOnGoToMapCallback(this, callfunc_selector(AdventureModeChallengeManager::goToMapOnFailure));
    // restartChallenge can start the same challenge again because _activeChallenge is not cleared
    // on this path.
    _failedPopup->registerOnRestartChallengeCallback(
        this, callfunc_selector(AdventureModeChallengeManager::restartChallenge));
}

// Saves and stops observing on each call, but announces the end only once per run: a second call
// finds _challengeRunning false and returns before the notification.
void AdventureModeChallengeManager::endChallenge() {
    saveProgressData();
    stopObservingRun();
    if (!_challengeRunning) return;
    // Cleared before the post, so an observer that calls back into endChallenge does not announce
    // the end twice.
    _challengeRunning = false;
    NotificationCenter::getInstance()->postNotification("ADVENTURE_MODE_CHALLENGE_ENDED");
}

// Takes a run down without any popup. endChallenge goes first because finishRun does nothing while
// _challengeRunning is still set.
void AdventureModeChallengeManager::stopActiveChallenge() {
    endChallenge();
    forgetTimer(true);
    forgetRunNodes();
    finishRun();
}

// Pauses the clock and gives up the manager's reference to it. With removeFromMachine false the
// node stays where it hangs, which is what endTimedChallengeOnExit asks for. Calling it without a
// clock only clears the flag and the label.
void AdventureModeChallengeManager::forgetTimer(bool removeFromMachine) {
    _clockStarted = false;
    _timerLabel = nullptr;
    if (!_challengeTimer) return;
    // The local pointer takes over the member's reference. The member is null before any call on
    // the timer, so a nested call finds no clock and cannot release it twice.
    TimedEvent* timer = _challengeTimer;
    _challengeTimer = nullptr;
    timer->pauseTimer();
    if (removeFromMachine && timer->getParent()) {
        BaseStage* machine = runStage();
        // A clock the machine itself holds is taken out through the machine's own call; under
        // another parent it is simply detached.
        if (machine && timer->getParent() == machine) {
            machine->removeExternalNodeWithNode(timer);
        } else {
            timer->removeFromParentAndCleanup(true);
        }
    }
    // Not released at once: the clock's own tick may be the caller.
    timer->autorelease();
}

// Gives up the references only; nodes still in the scene stay there. removeRunNodes is the variant
// that also detaches them.
void AdventureModeChallengeManager::forgetRunNodes() {
    QX_SAFE_RELEASE_NULL(_progressBar);
    QX_SAFE_RELEASE_NULL(_brief);
    QX_SAFE_RELEASE_NULL(_progressPopup);
    QX_SAFE_RELEASE_NULL(_firstExperience);
}

// The nodes are detached while the members still point to them. Releasing first would null the
// members and leave nothing to remove.
void AdventureModeChallengeManager::removeRunNodes() {
    // The casts give the list one element type, as the four members are of different classes.
    for (Node* node : {static_cast<Node*>(_progressBar), static_cast<Node*>(_brief), static_cast<Node*>(_progressPopup),
                       static_cast<Node*>(_firstExperience)}) {
        if (node) node->removeFromParentAndCleanup(true);
    }
    forgetRunNodes();
}

// Runs a reload that was put off during the run. It must follow endChallenge, since a run still
// marked as running keeps the reload waiting.
void AdventureModeChallengeManager::finishRun() {
    if (!_challengeRunning && hasDeferredReload()) runDeferredReload();
}

// The clock's tick: refreshes the label and, once the remaining time is down to
// kFailedCardAheadSeconds, has the failed card's pictures decoded.
void AdventureModeChallengeManager::onTimedChallengeUpdate() {
    if (_challengeTimer && _timerLabel) {
        _timerLabel->setString(Tools::parseHourlyTimeAsFloatToString(_challengeTimer->getRemainingDuration()));
    }
    // The failed card comes as the clock runs out: its pictures are decoded on the workers in its last seconds.
    if (!_failedCardAsked && _challengeTimer && _challengeTimer->getRemainingDuration() <= kFailedCardAheadSeconds &&
        _activeChallenge) {
        // The condition stays true for the rest of the countdown, so the flag limits the request
        // to one tick.
        _failedCardAsked = true;
        _failedCardAhead.decode(AdventureModeChallengeFailedPopup::pictures(_activeChallenge));
    }
}

void AdventureModeChallengeManager::onTimedChallengeComplete() {
    if (_challengeTimer && _timerLabel) {
        // The last tick may overshoot the end: a remaining duration of -0.02 is shown as 0 and not
        // as a negative time.
        _timerLabel->setString(
            Tools::parseHourlyTimeAsFloatToString(std::max(_challengeTimer->getRemainingDuration(), 0.f)));
    }
    // On a machine this ends the run through endChallenge, which is what lets finishRun carry out
    // a deferred reload. Swapped, finishRun would see a running challenge and skip it.
    showChallengeFailedPopup();
    finishRun();
}

void AdventureModeChallengeManager::stopTimedChallengeTimer() {
    if (_challengeTimer) _challengeTimer->pauseTimer();
}

// A clock that exists but was never started must not be set going by a resume, hence the second
// condition; forgetTimer clears that flag.
void AdventureModeChallengeManager::resumeTimedChallengeTimer() {
    if (_challengeTimer && _clockStarted) _challengeTimer->continueTimer();
}

void AdventureModeChallengeManager::endTimedChallenge() {
    forgetTimer(true);
}

void AdventureModeChallengeManager::endTimedChallengeOnExit() {
    forgetTimer(false);
}

// Callback of the completion card. Parent and depth follow the kind of run, the same split as when
// the card was opened.
void AdventureModeChallengeManager::goToMapOnComplete() {
    const bool bonus = isBonusRun();
    payRewardWithFlight(bonus ? static_cast<Node*>(_bonus) : static_cast<Node*>(runStage()),
                        bonus ? kBonusPopupZOrder : kMachinePopupZOrder);
}

// Shows the owed coins flying into the balance, pays them and then leaves through exitOnComplete.
// That last step comes either as the flight's callback or, when no flight could be shown, directly
// at the end.
void AdventureModeChallengeManager::payRewardWithFlight(Node* parent, int zOrder) {
    // The reward the completion stored: paid here once, with its flight into the balance.
    const double reward = OwedPrizes::owedCredit(_owedRewardId).coins;
    const Size window = Director::getInstance()->getWinSize();
    // The flight's start and end figures are taken before the payment: with a balance of 10000 and
    // a reward of 600 it runs from 10000 to 10600. Gems and black diamonds get equal start and end
    // values, so they stand still.
    BalanceTool* flight =
        parent ? BalanceTool::showAsChildOfNode(
                     parent, zOrder, Vec2(0.5f * window.width, 0.5f * window.height), Vec2::ZERO, kBalanceFlightSeconds,
                     g_rMyBalance, g_rMyBalance + reward, g_rMyGems, g_rMyGems, g_rMyBlackDiamonds, g_rMyBlackDiamonds,
                     kBalanceToolFlags, this, callfunc_selector(AdventureModeChallengeManager::exitOnComplete))
               : nullptr;
    if (!_owedRewardId.empty()) OwedPrizes::pay(_owedRewardId, "AdventureModeChallengeManager::goToMapOnComplete");
    // With the id emptied, a second call has nothing left to pay.
    _owedRewardId.clear();
    QX_SAFE_RELEASE_NULL(_completionPopup);
    if (!flight) exitOnComplete();
}

// Leaves a bonus by replacing the whole scene, in contrast to a machine, which is asked to exit.
// The Easter map has its own scene; other tags go through sceneWithTag.
void AdventureModeChallengeManager::replaceBonusWithMap() {
    PromotionsManager::getPromotionsManager()->disableDisplay();
    Scene* map = _currentActiveMap == AdventureMapEasterLayer::kMapTag
                     ? AdventureMapEasterLayer::scene()
                     : AdventureMapLayer::sceneWithTag(_currentActiveMap);
    QX_SAFE_RELEASE_NULL(_bonus);
    if (map) Director::getInstance()->replaceScene(TransitionFade::create(kSceneFadeSeconds, map, Color3B::BLACK));
}

// The failed card's way out. Nothing is paid and no promotion is asked for here.
void AdventureModeChallengeManager::goToMapOnFailure() {
    QX_SAFE_RELEASE_NULL(_failedPopup);
    if (isBonusRun()) {
        replaceBonusWithMap();
        return;
    }
    if (BaseStage* machine = runStage()) machine->exit();
}

// Leaves the machine without touching reward or challenge; without a machine it does nothing.
void AdventureModeChallengeManager::goToMap() {
    BaseStage* machine = runStage();
    if (!machine) return;
    machine->stopWaiting();
    // The promotion is asked for only on an ordinary exit, not when a chapter was completed or a
    // new chapter or stage was unlocked.
    if (!_chapterCompleted && !_newChapterUnlocked && !_newStageUnlocked) {
        PromotionsManager::getPromotionsManager()->getPromoByPlacement("exited_machine");
    }
    machine->exit();
}

// Last step after the reward: moves the active challenge on, then leaves the bonus or the machine.
void AdventureModeChallengeManager::exitOnComplete() {
    if (isBonusRun()) {
        updateActiveChallenge();
        replaceBonusWithMap();
        return;
    }
    BaseStage* machine = runStage();
    if (machine) machine->stopWaiting();
    // Done even when the machine is gone, so the completed challenge is still moved on. It also
    // comes before the flags below are read, so that a change it makes to them counts.
    updateActiveChallenge();
    if (!machine) return;
    if (!_chapterCompleted && !_newChapterUnlocked && !_newStageUnlocked) {
        PromotionsManager::getPromotionsManager()->getPromoByPlacement("exited_machine");
    }
    machine->exit();
}

// Takes the same road as goToMapOnComplete on a machine: pay with the flight, then exitOnComplete.
void AdventureModeChallengeManager::nextStage() {
    payRewardWithFlight(runStage(), kMachinePopupZOrder);
}

void AdventureModeChallengeManager::nextChallenge() {}

// Starts the failed challenge again. A bonus score challenge needs its bonus opened anew, while
// for the others the waiting machine is woken; startChallenge comes last in both cases.
void AdventureModeChallengeManager::restartChallenge() {
    // Held because releasing the popup or starting a bonus may drop other references to the
    // challenge before startChallenge uses it.
    RefPtr<AdventureModeChallenge> active(_activeChallenge);
    QX_SAFE_RELEASE_NULL(_failedPopup);
    if (!active) return;
    if (active->getChallengeType() == AdventureModeChallengeTypeBonusScore) {
        startBonus(
            getBonusTagForBonusName(static_cast<AdventureModeBonusScoreChallenge*>(active.get())->getBonusGameTag()));
    } else if (BaseStage* machine = runStage()) {
        machine->stopWaiting();
    }
    startChallenge(active.get());
}

// "BONUS_GEM" gives 4. An unknown or empty name gives 0, which cannot be told apart from the first
// row's number.
int AdventureModeChallengeManager::getBonusTagForBonusName(const std::string& name) {
    for (const BonusRow& row : kBonusRows) {
        // The null test must come first, as comparing a std::string with a null pointer is
        // undefined.
        if (row.name && name == row.name) return row.number;
    }
    return 0;
}

// Number 4 gives the picture of "Others/BonusSelectBoxes/SpaceGemsBonusIcon", and 16 gives
// "ThemedBonusIcon_ladybug" from the default map's pictures. Number 8 has a row without an icon
// and 12 has no row; both give an empty text, so callers must expect one.
std::string AdventureModeChallengeManager::getBonusIconNameByBonus(int bonusTag) {
    for (const BonusRow& row : kBonusRows) {
        if (row.number != bonusTag) continue;
        if (!row.kind) return "";
        // Wrapped in a std::string so that the texts are compared and not the pointers.
        if (std::string(row.kind) == "map") return Tools::imageNameByStageWithStage(row.icon, kDefaultMap);
        return Tools::imageNameForName(std::string("Others/BonusSelectBoxes/") + row.icon);
    }
    return "";
}
