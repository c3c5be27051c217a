// The run of one challenge (a part of AdventureModeChallengeManager; its header lists the other files): opening it in
// its machine or bonus game, the clock, the progress bar and the brief, the machine's events counted towards the
// challenge, and the progress popup.

#include <cmath>
#include <cstdlib>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapFirstExperienceLayer.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeBonusScoreChallenge.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeBrief.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeManagerHelpers.h"
#include "adventure/AdventureModeChallengeProgressBar.h"
#include "adventure/AdventureModeChallengeProgressPopup.h"
#include "adventure/AdventureModeSymbolCountExperience.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/common/Bonus.h"
#include "bonus/common/BonusFactory.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/TimedEvent.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/KeyValueStore.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

using challenge_manager_helpers::hold;
using challenge_manager_helpers::kSceneFadeSeconds;

namespace {
// The machine's long features, whose time the clock does not count.
constexpr const char* kLongEventStarts[] = {
    "BASESTAGE_GENIE_EVENT_START",
    "BASESTAGE_BONUS_START",
    "BASESTAGE_LEPRECHAUN_EVENT_START",
    "BASESTAGE_HOT_MACHINE_EVENT_START",
};
// This list is longer than the one of starts: the end of double or nothing also sets the clock
// going, though no start of that name pauses it.
constexpr const char* kLongEventEnds[] = {
    "BASESTAGE_GENIE_EVENT_END",
    "BASESTAGE_BONUS_END",
    "BASESTAGE_LEPRECHAUN_EVENT_END",
    "BASESTAGE_HOT_MACHINE_EVENT_END",
    "BASESTAGE_DOUBLE_OR_NOTHING_EVENT_END",
};

// Higher values are drawn in front: the first experience (29) covers the brief (27), which covers
// the progress popup (22), the timer (20) and the bar (15). A new layer has to fit into this
// order.
constexpr int kProgressBarZOrder = 15;
constexpr int kBriefZOrder = 27;
constexpr int kFirstExperienceZOrder = 29;
constexpr int kProgressPopupZOrder = 22;
constexpr int kTimerZOrder = 20;
constexpr float kBarShowDelay = 1.0f;
// The tag lets a later button event find the bar's pending reveal and cancel it.
constexpr int kBarRevealActionTag = 7684854;

bool stateOf(Ref* object, bool& state) {
    // Returns false and leaves state untouched when the object is null, is no dictionary or has no
    // Bool under "state", so callers can drop a malformed notification instead of acting on a
    // default.
    auto* dictionary = dynamic_cast<Dictionary*>(object);
    auto* value = dictionary ? dynamic_cast<Bool*>(dictionary->objectForKey("state")) : nullptr;
    if (!value) return false;
    state = value->getValue();
    return true;
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}
}  // namespace

BaseStage* AdventureModeChallengeManager::runStage() {
    return BaseStage::Instance();
}

bool AdventureModeChallengeManager::isBonusRun() const {
    return _activeChallenge && _activeChallenge->getChallengeType() == AdventureModeChallengeTypeBonusScore;
}

bool AdventureModeChallengeManager::openChallenge(AdventureModeChallenge* challenge) {
    // Both refusals come before any flag is touched, so a false result leaves the manager as it
    // was.
    if (!challenge) {
        SmartLogger::log("AdventureModeChallengeManager::openChallenge - no challenge to open");
        return false;
    }
    // A bonus challenge is opened by its bonus game's tag, so it may come without a machine theme.
    // The others need one.
    const bool bonus = challenge->getChallengeType() == AdventureModeChallengeTypeBonusScore;
    if (!bonus && challenge->getThemeTag().empty()) {
        SmartLogger::log("AdventureModeChallengeManager::openChallenge - no challenge machine to open");
        return false;
    }
    // Starting the challenge drops what the last run held, so this reference keeps the object
    // alive until the method returns.
    RefPtr<AdventureModeChallenge> keep(challenge);
    // Both flags are up before anything opens, so code that runs during the opening already sees
    // them. _openingChallenge falls again at the end, while g_isInChallenge stays set for the run.
    g_isInChallenge = true;
    _openingChallenge = true;
    if (bonus) {
        const std::string& bonusGameTag = static_cast<AdventureModeBonusScoreChallenge*>(challenge)->getBonusGameTag();
        SmartLogger::log("Generate Bonus %s", bonusGameTag.c_str());
        startBonus(getBonusTagForBonusName(bonusGameTag));
        startChallenge(challenge);
    } else {
        // The machine is opened first because startChallenge asks runStage() for it and hangs the
        // timer, the bar and the brief on it. In the other order they would go to the previous
        // machine or to none.
        Tools::openStageWithoutEntryChecks(challenge->getThemeTag());
        startChallenge(challenge);
        // Leaving the machine leads back to the map the challenge was started from, and a level up
        // during the run must not carry the player off to another machine.
        if (BaseStage* machine = runStage()) {
            machine->setExitToOption(_currentActiveMap);
            machine->setDisableMoveToNewMachineOnLevelUp(true);
        }
    }
    _openingChallenge = false;
    return true;
}

void AdventureModeChallengeManager::startBonus(int bonusTag) {
    Bonus* bonus = BonusFactory::GenerateBonus(bonusTag, runStage());
    if (!bonus) {
        SmartLogger::log("AdventureModeChallengeManager::startBonus - no bonus game %d", bonusTag);
        return;
    }
    Scene* scene = Scene::create();
    if (!scene) return;
    // The manager keeps its own hold on the bonus beside the scene's, and it is registered as the
    // responder before the scene is shown, so the win has somewhere to go.
    hold(_bonus, bonus);
    bonus->registerResponder(this, callfuncO_selector(AdventureModeChallengeManager::onBonusEnded));
    scene->addChild(bonus);
    Director::getInstance()->replaceScene(TransitionFade::create(kSceneFadeSeconds, scene, Color3B::BLACK));
}

void AdventureModeChallengeManager::onBonusEnded(Ref* win) {
    auto* amount = dynamic_cast<Double*>(win);
    Dictionary* event = Dictionary::create();
    // The name is repeated inside the dictionary because handleEvent reads it from there, not from
    // the notification centre.
    event->setObject(String::create("BONUS_COMPLETED_EVENT"), "notificationName");
    // The score travels as text: a win of 1250 becomes "1250.000000", and a win that is not a
    // Double becomes "0.000000".
    event->setObject(String::createWithFormat("%f", amount ? amount->getValue() : 0.0), "bonusScore");
    NotificationCenter::getInstance()->postNotification("BONUS_COMPLETED_EVENT", event);
}

void AdventureModeChallengeManager::startChallenge(AdventureModeChallenge* challenge) {
    if (!challenge) return;
    // Clearing the last run may release the final reference to this very challenge when it is
    // being played again.
    RefPtr<AdventureModeChallenge> keep(challenge);
    // The last run is taken down before the new one is set up. Left in place, its observers would
    // count each event twice, and its timer and nodes would be mixed with the new ones.
    stopObservingRun();
    forgetTimer(true);
    removeRunNodes();
    setActiveChallenge(challenge);
    challenge->start();
    // A new run has no progress popup open (one left by the last run went with its screen), nor the last run's
    // failed card to come.
    _progressPopUpShown = false;
    _failedCardAhead.letGo();
    _failedCardAsked = false;
    const bool bonus = challenge->getChallengeType() == AdventureModeChallengeTypeBonusScore;
    // A bonus run gets no machine even when a stage instance exists, so the timer's picture, the
    // bar and the brief are skipped for it below.
    BaseStage* machine = bonus ? nullptr : runStage();

    if (challenge->getTimeLimited()) {
        // A time-limited challenge has to be met within a single run, so progress from an earlier
        // attempt is dropped.
        challenge->resetProgress();
        _challengeTimer = TimedEvent::createWithResponder(
            this, callfunc_selector(AdventureModeChallengeManager::onTimedChallengeUpdate),
            callfunc_selector(AdventureModeChallengeManager::onTimedChallengeComplete));
        if (_challengeTimer) {
            // Set to tick once a second, but not started: removeChallengeBrief starts the clock,
            // so reading the brief costs the player no time.
            _challengeTimer->setDurationAndFrequency(static_cast<float>(challenge->getTimeLimitInSeconds()), 1.0f);
            if (machine) {
                const Size window = Director::getInstance()->getWinSize();
                Sprite* background = Sprite::create(
                    Tools::imageNameByStageWithStage("adventure_mode_challenge_time_timer_bg", _currentActiveMap));
                // The label is created with the full limit, so it has a text to show before the
                // first tick.
                _timerLabel = LabelBMFont::create(
                    Tools::parseHourlyTimeAsFloatToString(static_cast<float>(challenge->getTimeLimitInSeconds())),
                    Tools::fontNameByStageWithStageWithNoCache("adventure_map_stage_number_font", _currentActiveMap));
                if (background) {
                    background->setPosition(Vec2::ZERO);
                    _challengeTimer->addChild(background);
                    if (_timerLabel) {
                        const Size size = background->getContentSize();
                        // The place is a share of the background's size: on a 200 by 80 picture
                        // the label sits at (140, 42). It therefore hangs on the background, and
                        // goes straight onto the timer when that picture could not be made.
                        _timerLabel->setPosition(Vec2(0.7f * size.width, 0.525f * size.height));
                        _timerLabel->setScale(0.85f * _scaleFactor);
                        background->addChild(_timerLabel);
                    }
                } else if (_timerLabel) {
                    _challengeTimer->addChild(_timerLabel);
                }
                // The timer is itself the node that is shown, placed at half the window's width
                // and a fifth of its height: (568, 128) in a window of 1136 by 640.
                machine->addExternalNode(_challengeTimer, kChallengeTimerTag,
                                         Vec2(0.5f * window.width, 0.2f * window.height), kTimerZOrder);
            }
        }
    }

    // News for the map from before this run is dropped. The chapter completion flag is not among
    // these resets and keeps its value.
    resetNewStageUnlockedFlag();
    resetNewChapterUnlockedFlag();
    resetCollectionItemFoundFlag();

    if (machine) {
        hold(_progressBar,
             AdventureModeChallengeProgressBar::showAsChildOfNode(machine, challenge, 0, _currentActiveMap));
        if (_progressBar) {
            // The parent is checked first because reorderChild is meant for a node's own children.
            if (_progressBar->getParent() == machine) machine->reorderChild(_progressBar, kProgressBarZOrder);
            _progressBar->registerOnButtonTarget(
                this, callfunc_selector(AdventureModeChallengeManager::showChallengeProgressPopup));
        }
        // The machine waits while the brief is up. removeChallengeBrief ends the wait.
        machine->startWaiting();
        showChallengeBrief();
    }

    // Set before the observers are added, because handleEvent ignores whatever arrives while this
    // is false.
    _challengeRunning = true;
    observeRun();
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("adventure_map_challenge_started");
}

void AdventureModeChallengeManager::observeRun() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(AdventureModeChallengeManager::enteredMachine),
                        "BASESTAGE_ENTERED_MACHINE");
    centre->addObserver(this, notification_selector(AdventureModeChallengeManager::onSetBtnEnabled),
                        "BASESTAGE_SETBTNENABLED");
    centre->addObserver(this, notification_selector(AdventureModeChallengeManager::onSetBtnStates),
                        "BASESTAGE_SET_BTN_STATES");
    // The names come from the challenge class, and one handler serves them all, telling the events
    // apart by the name in the dictionary.
    for (const std::string& name : AdventureModeChallenge::getEventNotificationNames()) {
        centre->addObserver(this, notification_selector(AdventureModeChallengeManager::handleEvent), name);
    }
    centre->addObserver(this, notification_selector(AdventureModeChallengeManager::exitedMachine),
                        "BASESTAGE_EXITED_MACHINE");
    // Listeners are called within the post, so the events that count towards the challenge are
    // already observed when they hear of the start.
    centre->postNotification("ADVENTURE_MODE_CHALLENGE_STARTED");
    for (const char* name : kLongEventStarts) {
        centre->addObserver(this, notification_selector(AdventureModeChallengeManager::handleStartOfLongEvent), name);
    }
    for (const char* name : kLongEventEnds) {
        centre->addObserver(this, notification_selector(AdventureModeChallengeManager::handleEndOfLongEvent), name);
    }
}

void AdventureModeChallengeManager::stopObservingRun() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    // The mirror of observeRun: a name added there must be removed here too, or the next run would
    // hear it twice. Removal goes name by name, which leaves anything else the manager observes in
    // place.
    for (const char* name : {"BASESTAGE_ENTERED_MACHINE", "BASESTAGE_SETBTNENABLED", "BASESTAGE_SET_BTN_STATES",
                             "BASESTAGE_EXITED_MACHINE"}) {
        centre->removeObserver(this, name);
    }
    for (const std::string& name : AdventureModeChallenge::getEventNotificationNames()) {
        centre->removeObserver(this, name);
    }
    for (const char* name : kLongEventStarts) centre->removeObserver(this, name);
    for (const char* name : kLongEventEnds) centre->removeObserver(this, name);
}

void AdventureModeChallengeManager::showChallengeProgressBar() {
    if (_progressBar) _progressBar->setVisibleState(true);
}

void AdventureModeChallengeManager::showChallengeBrief() {
    BaseStage* machine = runStage();
    // Without a machine or an active challenge there is nothing to show, and the brief held so far
    // stays untouched.
    if (!machine || !_activeChallenge) return;
    hold(_brief, AdventureModeChallengeBrief::showAsChildOfNode(machine, _activeChallenge));
    if (_brief) {
        if (_brief->getParent() == machine) machine->reorderChild(_brief, kBriefZOrder);
        _brief->registerOnButtonTarget(this, callfunc_selector(AdventureModeChallengeManager::removeChallengeBrief));
    }
}

void AdventureModeChallengeManager::removeChallengeBrief() {
    // This gives up the manager's hold and clears the pointer. It does not detach the brief from
    // the machine.
    QX_SAFE_RELEASE_NULL(_brief);
    if (BaseStage* machine = runStage()) {
        // The buttons and touches held since startChallenge come back before the clock starts, so
        // the player can act from the first second.
        machine->setBtnEnabled(true);
        machine->setBtnStates(true);
        machine->stopWaiting();
    }
    // _clockStarted makes the start happen once per run: a second call must not start a clock that
    // is already going or is paused by a long event. The run may also have ended while the brief
    // was up.
    if (_challengeTimer && _challengeRunning && !_clockStarted) {
        _challengeTimer->startTimer();
        _clockStarted = true;
    }
}

void AdventureModeChallengeManager::handleEvent(Ref* object) {
    auto* event = dynamic_cast<Dictionary*>(object);
    // Events outside a run are dropped here, as is a notification without a dictionary.
    if (!event || !_activeChallenge || !_challengeRunning) return;
    // updateProgress can end the run and let go of the active challenge, while the switch below
    // still needs it.
    RefPtr<AdventureModeChallenge> active(_activeChallenge);
    std::string name;
    AdventureModeChallengeText::readText(event, "notificationName", name);
    _lastNotification = name;
    // The challenge counts the event first, since updateProgress then reads from its state whether
    // it has been won or lost.
    active->handleEvent(AdventureModeChallenge::getChallengeEventTypeFromNotificationName(name), event);
    updateProgress();
    switch (active->getChallengeType()) {
        case AdventureModeChallengeTypeSymbolCount: {
            BaseStage* machine = runStage();
            AdventureModeSymbolCountExperience* flight =
                machine ? AdventureModeSymbolCountExperience::create(machine, active.get()) : nullptr;
            // The count itself is already made by now, so without a machine or an animation the
            // flight of the symbols is all that is skipped.
            if (!flight) break;
            const Vec2 target = _progressBar ? _progressBar->getChallengeMarkPosition() : Vec2::ZERO;
            // The bar is not updated here for symbols: handleEventCompletionCallBlock does it when
            // they have landed, so the number rises as they arrive. Event counts and found items
            // have no flight and update the bar at once.
            flight->startAnimation(target, dynamic_cast<Dictionary*>(event->objectForKey("symbolsCountDictionary")),
                                   this, callfunc_selector(AdventureModeChallengeManager::handleEventStartCallBlock),
                                   this,
                                   callfunc_selector(AdventureModeChallengeManager::handleEventCompletionCallBlock));
            break;
        }
        case AdventureModeChallengeTypeEventCount:
        case AdventureModeChallengeTypeFindItem:
            if (_progressBar) _progressBar->updateProgress();
            break;
        default:
            break;
    }
}

void AdventureModeChallengeManager::updateProgress() {
    NotificationCenter::getInstance()->postNotification("ADVENTURE_MODE_CHALLENGE_UPDATED");
    // Read after the notification, because its listeners run inside the post and may change the
    // active challenge. The reference keeps it alive through endChallenge and the popups.
    RefPtr<AdventureModeChallenge> active(_activeChallenge);
    if (!active) return;
    // Copied before endChallenge, so the choice between the two popups rests on how the run ended
    // and not on what the clean-up leaves behind.
    const int state = active->getState();
    if (state == AdventureModeChallengeStateCompleted || state == AdventureModeChallengeStateFailed) {
        endChallenge();
        forgetTimer(true);
        if (state == AdventureModeChallengeStateCompleted) {
            // Owed from now: the popup's button pays it, or the next launch when the app stops before.
            _owedRewardId = oweChallengeReward(active.get());
            // Written out before the popup appears, so an app stopped while the popup is open does
            // not lose the debt.
            qx::KeyValueStore::getInstance()->flush();
            showChallengeCompletePopup();
            handleChallengeCompletion(active.get());
        } else {
            showChallengeFailedPopup();
        }
    }
    // Both calls are made for each counted event, not just the last one, so progress made in the
    // middle of a run is saved too.
    saveProgressData();
    finishRun();
}

void AdventureModeChallengeManager::moveOwedRewardOfAnOlderVersion() {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    const std::string text = store->getStringForKey(kOlderOwedAmountKey, "");
    // An empty amount means that there is nothing to move. The end of this method leaves the key
    // in that state, so running it again pays nothing twice.
    if (text.empty()) return;
    const std::string uuid = store->getStringForKey(kOlderOwedChallengeKey, "");
    char* end = nullptr;
    const double amount = std::strtod(text.c_str(), &end);
    // The whole text must be one finite, positive number. "250.5" passes, while "abc" (nothing
    // read), "250x" (text left over), "inf", "nan", "0" and "-5" are refused.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(amount) || amount <= 0.0) {
        SmartLogger::log(
            "AdventureModeChallengeManager::moveOwedRewardOfAnOlderVersion - unusable owed reward "
            "'%s' removed",
            text.c_str());
    } else {
        Wallet::Credit reward;
        reward.coins = amount;
        // The reward becomes an ordinary debt under a fresh id, and the old challenge's id lives
        // on in the description alone.
        OwedPrizes::owe(OwedPrizes::freshId(kOwedRewardPrefix), reward, "adventure challenge " + uuid);
    }
    // The owe above is queued: this flush commits it with the old keys' removal.
    store->setStringForKey(kOlderOwedAmountKey, "");
    // Both keys are emptied for an unusable amount as well, so the same bad record is not met
    // again at the next call.
    store->setStringForKey(kOlderOwedChallengeKey, "");
    store->flush();
}

void AdventureModeChallengeManager::handleEventStartCallBlock() {
    // The sound is taken from the default map, whichever map the challenge belongs to.
    getSharedSoundHelper()->playStageEffect("adventure_map_particles-symbols-go-out.mp3", kDefaultMap);
}

void AdventureModeChallengeManager::handleEventCompletionCallBlock() {
    // The symbols have reached the bar, so it can now show the count the challenge took in when
    // the event came.
    if (_progressBar) _progressBar->updateProgress();
    BaseStage* machine = runStage();
    // The tutorial is for a newcomer: it is skipped if it was shown before, if the first challenge
    // has already ended, on maps other than the default one, and when the bar carries the tag
    // showChallengeProgressPopup gives it, since the player has then found the popup alone.
    if (AppSettings::getDidEnterMachineOnChallengeMode() || isFirstChallengeEngaged() ||
        _currentActiveMap != kDefaultMap || !machine || machine->getChildByTag(kProgressBarWithPopupTag)) {
        return;
    }
    machine->startWaiting();
    // Noted before the layer is made, so a second flight of symbols that lands while the tutorial
    // is up does not open another.
    AppSettings::setDidEnterMachineOnChallengeMode(true);
    hold(_firstExperience, AdventureMapFirstExperienceLayer::create());
    if (!_firstExperience) return;
    _firstExperience->registerSelectorsForProgressBar(
        this, callfunc_selector(AdventureModeChallengeManager::onProgressBarPressedFromFirstExperience));
    machine->addChild(_firstExperience, kFirstExperienceZOrder);
    _firstExperience->startFirstExperienceFromMachine();
}

void AdventureModeChallengeManager::onProgressBarPressedFromFirstExperience() {
    // The tutorial's wait ends before the popup is asked for, because showChallengeProgressPopup
    // begins a wait of its own.
    if (BaseStage* machine = runStage()) machine->stopWaiting();
    // Detached first, while the manager's hold still keeps the layer alive, and released after
    // that.
    if (_firstExperience) _firstExperience->removeFromParentAndCleanup(true);
    QX_SAFE_RELEASE_NULL(_firstExperience);
    showChallengeProgressPopup();
}

void AdventureModeChallengeManager::handleStartOfLongEvent(Ref*) {
    // There is something to pause only when the clock has been started and has time left. A
    // feature that begins while the brief is up must leave the timer alone.
    if (_activeChallenge && _activeChallenge->getTimeLimited() && _challengeTimer && _clockStarted &&
        _challengeTimer->getRemainingDuration() > 0.f) {
        _challengeTimer->pauseTimer();
    }
}

void AdventureModeChallengeManager::handleEndOfLongEvent(Ref*) {
    // The same tests as for the pause. Without _clockStarted, the end of a feature could set the
    // clock going while the player still reads the brief.
    if (_activeChallenge && _activeChallenge->getTimeLimited() && _challengeTimer && _clockStarted &&
        _challengeTimer->getRemainingDuration() > 0.f) {
        _challengeTimer->continueTimer();
    }
}

// Entering needs no work, as startChallenge has set up the run by itself.
void AdventureModeChallengeManager::enteredMachine(Ref*) {}

void AdventureModeChallengeManager::exitedMachine(Ref* object) {
    // A bonus game's run has no machine; a machine leaving the screen behind the challenge's own (the one the
    // player came from) is not the run's.
    auto* machine = dynamic_cast<BaseStage*>(object);
    // A notification whose object is no machine is taken as the run's own exit, unless a bonus is
    // being played.
    if (isBonusRun() || (machine && machine != runStage())) return;
    endChallenge();
    // The timer, the bar and the brief are children of the machine that is leaving, so they are
    // given up here in another way than in startChallenge, which clears them with
    // forgetTimer(true) and removeRunNodes.
    forgetTimer(false);
    forgetRunNodes();
    finishRun();
}

void AdventureModeChallengeManager::onSetBtnEnabled(Ref* dictionary) {
    bool state = false;
    if (!stateOf(dictionary, state)) return;
    SmartLogger::log("AdventureModeChallengeManager::onSetBtnEnabled - state: %s", boolText(state));
    if (!_progressBar) return;
    // Disabled buttons are read as a popup being open: state false sets the flag, and
    // showChallengeProgressPopup then refuses to open a card. State true clears it.
    _progressPopUpShown = !state;
    SmartLogger::log("isProgressPopUpShown - %s", boolText(_progressPopUpShown));
    _progressBar->setEnabledState(state);
}

void AdventureModeChallengeManager::onSetBtnStates(Ref* dictionary) {
    bool state = false;
    if (!stateOf(dictionary, state)) return;
    SmartLogger::log("AdventureModeChallengeManager::onSetBtnStates - state: %s", boolText(state));
    if (!_progressBar) return;
    _progressPopUpShown = !state;
    SmartLogger::log("isProgressPopUpShown - %s", boolText(_progressPopUpShown));
    // Hiding takes effect at once and also cancels a reveal still waiting. Otherwise one begun
    // half a second earlier would bring the bar back while the buttons are off.
    if (!state) {
        _progressBar->stopActionByTag(kBarRevealActionTag);
        _progressBar->setVisibleState(false);
        return;
    }
    // Run on the bar, which leaves with the machine: a machine that goes within the second takes the call along.
    RefPtr<AdventureModeChallengeProgressBar> bar(_progressBar);
    Action* reveal =
        Sequence::create(DelayTime::create(kBarShowDelay), CallFunc::create([bar] { bar->setVisibleState(true); }));
    reveal->setTag(kBarRevealActionTag);
    // A new reveal replaces the one before, so the second is counted from the latest event: with
    // states of true at 0.0 and 0.6 the bar appears at 1.6.
    _progressBar->stopActionByTag(kBarRevealActionTag);
    _progressBar->runAction(reveal);
}

void AdventureModeChallengeManager::showChallengeProgressPopup() {
    // The flag is set below before the pictures are decoded, so a second press during that time
    // ends here and does not open a second card.
    if (_progressPopUpShown || !_activeChallenge) return;
    BaseStage* machine = runStage();
    if (!machine) return;
    _progressPopUpShown = true;
    AnalyticX::reportQXEvent("CHALLENGE_PROGRESS_PRESS");
    // This wait is ended by the card's play callback, or by openProgressPopup when it gives up.
    machine->startWaiting();
    // From now on handleEventCompletionCallBlock finds this tag among the machine's children and
    // does not start the tutorial.
    if (_progressBar) _progressBar->setTag(kProgressBarWithPopupTag);
    // The card opens the frame after its pictures are decoded on the workers, the touches held meanwhile.
    const RefPtr<AdventureModeChallenge> challenge(_activeChallenge);
    // The card opens later, from a callback, so the challenge and the manager are held until then.
    // Being alive does not make the challenge current, which is why openProgressPopup compares it
    // again.
    const RefPtr<AdventureModeChallengeManager> manager(this);
    openScreenWhenDecoded(
        machine,
        AdventureModeChallengeProgressPopup::pictures(
            challenge.get(), AdventureModeChallengeProgressPopup::kOptionsInMachine, _currentActiveMap),
        [manager, machine, challenge] { manager->openProgressPopup(machine, challenge.get()); });
}

void AdventureModeChallengeManager::openProgressPopup(BaseStage* machine, AdventureModeChallenge* challenge) {
    // Each of the three can change during the decoding: the run may have ended, another machine
    // may be on screen, or another challenge may be active in the same one.
    if (!_challengeRunning || runStage() != machine || _activeChallenge != challenge) {
        // The run ended or moved on meanwhile: the machine has its touches back.
        SmartLogger::log("AdventureModeChallengeManager::openProgressPopup - the run moved on: no card");
        // Cleared again, so the next press on the bar can open the card.
        _progressPopUpShown = false;
        machine->stopWaiting();
        return;
    }
    // The card is given the bar's place as its origin, or the zero point when there is no bar.
    const Vec2 origin = _progressBar ? _progressBar->getBackgroundPosition() : Vec2::ZERO;
    hold(_progressPopup,
         AdventureModeChallengeProgressPopup::showAsChildOfNode(
             machine, challenge, AdventureModeChallengeProgressPopup::kOptionsInMachine, origin, _currentActiveMap));
    if (!_progressPopup) return;
    // Shifted left by the screen's left margin: with a margin of 40 the card stands at x = -40.
    _progressPopup->setPositionX(-Tools::getLeftMargin());
    if (_progressPopup->getParent() == machine) machine->reorderChild(_progressPopup, kProgressPopupZOrder);
    // Both callbacks go to the machine and not to the manager. The first gives back the touches
    // held since the bar was pressed.
    _progressPopup->registerOnPlayCallback(machine, callfunc_selector(BaseStage::stopWaiting));
    _progressPopup->registerOnSkipChallengeWithNoGemsAttemptCallback(
        machine, callfunc_selector(BaseStage::onSkipChallengeWithNoGemsAttempt));
}

void AdventureModeChallengeManager::disableProgressPopupButtonsForFirstExperience() {
    // PLAY and SKIP wait for the tutorial's screens; the close button answers, so the player can always leave.
    if (_progressPopup) _progressPopup->setHeldByGuidance(true);
    // The window on the map is the map's child, not held here.
    if (AdventureMapLayer* map = AdventureMapLayer::instance()) {
        // The map's children are of many kinds, so the cast picks out the progress windows and
        // passes over the rest.
        for (Node* child : map->getChildren()) {
            if (auto* window = dynamic_cast<AdventureModeChallengeProgressPopup*>(child)) {
                window->setHeldByGuidance(true);
            }
        }
    }
}

// The tools' name for opening a challenge, kept here: only the folders above the adventure ask it.
bool Tools::openChallenge(AdventureModeChallenge* challenge) {
    // The answer is the manager's: false for a null challenge, or for one that needs a machine and
    // names none.
    return AdventureModeChallengeManager::sharedManager()->openChallenge(challenge);
}
