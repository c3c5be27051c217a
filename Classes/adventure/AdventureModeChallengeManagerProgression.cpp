// The adventure mode's progression (a part of AdventureModeChallengeManager; its header lists the other files): a
// completed challenge moves the active one on and opens the stages and chapters it earns; on the map, the challenge
// screen, the skip bought with gems, the restart and the map's sound effects; and the simulated completions of testing.

#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeManagerHelpers.h"
#include "adventure/AdventureModeChallengeProgressPopup.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeStage.h"
#include "adventure/AdventureModeSyncUpdateService.h"
#include "adventure/DragonEggsCollectionManager.h"
#include "data/Array.h"
#include "data/BackupManager.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"

using namespace qx;

using challenge_manager_helpers::addDragonEggForChallenge;
using challenge_manager_helpers::challengeAt;
using challenge_manager_helpers::isDragonEggChallenge;
using challenge_manager_helpers::kDragonEggsChapterIndex;

namespace {
// Loading and unloading both walk this one list, so an effect added here is preloaded and released
// together. Both register it under kDefaultMap, whatever map is current.
constexpr const char* kMapEffects[] = {
    "adventure_map_ui_menu_closes.mp3",
    "adventure_map_ui_menu_opens.mp3",
    "adventure_map_sound_touch_UI.mp3",
    "adventure_map_sound_touch_stage.mp3",
};
}  // namespace

// ---- Progression ----

void AdventureModeChallengeManager::handleChallengeCompletion(AdventureModeChallenge* challenge) {
    if (!challenge) return;
    // The lookup takes the stage's index over the whole map, not its place inside the chapter. The
    // progress file is not written here: a caller that needs the new state kept calls
    // saveProgressData afterwards.
    AdventureModeStage* stage = _collection->getStageFromGlobalStageIndex(challenge->getStageIndex());
    if (stage) {
        // Past the stage's last challenge the lookup gives null and nothing is unlocked.
        if (AdventureModeChallenge* next = stage->getChallengeAtIndex(challenge->getIndexInStage() + 1)) next->unlock();
    }
    // The chapter goes before the stage: both steps write _unlockedStageIndex, so when both open
    // something the index ends on the next stage, while the chapter keeps its own index in
    // _unlockedChapterIndex.
    unlockNextChapterIfPossible(challenge->getChapterIndex());
    const int nextStage = challenge->getStageIndex() + 1;
    // With 20 stages, completing one in stage 19 gives 20 and stops at the first test. The lock
    // test keeps the flag down for a stage that is already open, as when a second challenge of the
    // same stage is completed.
    if (nextStage < getNumOfStages() && canUnlockStage(nextStage) && isStageLocked(nextStage)) {
        unlockStage(nextStage);
        _newStageUnlocked = true;
        _unlockedStageIndex = nextStage;
    }
    if (isChapterCompleted(challenge->getChapterIndex())) {
        setChapterCompleted(challenge->getChapterIndex(), true);
        // A later completion in a chapter already complete comes here again; the mark of the
        // earning keeps the reward from being owed twice.
        oweChapterReward(challenge->getChapterIndex());
    }
    // The sync gets the manager only after the unlocks above, so what it reads there already
    // includes them.
    AdventureModeSyncUpdateService::updateServerSyncData(this);
    if (BackupManager* backup = BackupManager::sharedManager()) {
        backup->backupUserData("vellora_trail_update_progress", true);
    }
}

void AdventureModeChallengeManager::updateActiveChallenge() {
    // A new chapter wins over a new stage when both flags are up. The flags are only read, so the
    // map can still animate them; with neither up, or with no first challenge to find, the active
    // challenge stays.
    if (_newChapterUnlocked) {
        AdventureModeChapter* chapter = _collection->getChapterFromChapterIndex(_unlockedChapterIndex);
        AdventureModeStage* first = chapter ? chapter->getStageAtIndex(0) : nullptr;
        if (first && first->getChallengeAtIndex(0)) setActiveChallenge(first->getChallengeAtIndex(0));
    } else if (_newStageUnlocked) {
        if (AdventureModeChallenge* first = challengeAt(getChallengesForStage(_unlockedStageIndex), 0)) {
            setActiveChallenge(first);
        }
    }
}

void AdventureModeChallengeManager::unlockAllRelevantChapters() {
    const int chapters = getNumOfChapters();
    // Chapter 0 has no earlier medals to test, so the loop starts at 1. Unlike
    // unlockNextChapterIfPossible, it sends no event and raises no flag itself.
    for (int c = 1; c < chapters; ++c) {
        if (canUnlockChapter(c)) unlockChapter(c);
    }
}

void AdventureModeChallengeManager::unlockNextChapterIfPossible(int chapterIndex) {
    const int next = chapterIndex + 1;
    // An index of -1 gives chapter 0, which the next line lets through without the medal test; -2
    // or lower stops here, and so does the last chapter.
    if (next >= getNumOfChapters() || next < 0) return;
    if (chapterIndex >= 0 && !canUnlockChapter(next)) return;
    // A chapter already open leaves here, so the event and the flag come once per opening and not
    // with each further completion.
    if (!isChapterLocked(next)) return;
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Integer::create(next), "chapter");
    AnalyticX::reportQXEvent("CHAPTER_UNLOCK", "parameters", parameters);
    unlockChapter(next);
    _newChapterUnlocked = true;
    _unlockedChapterIndex = next;
    AdventureModeChapter* chapter = _collection->getChapterFromChapterIndex(next);
    AdventureModeStage* first = chapter ? chapter->getStageAtIndex(0) : nullptr;
    // Only the index is set, not _newStageUnlocked: the news is the chapter, and this tells which
    // stage it begins with.
    if (first) _unlockedStageIndex = first->getStageIndex();
}

// ---- On the map ----

void AdventureModeChallengeManager::showChallengeScreenOnAdventureMap(AdventureModeChallenge* challenge,
                                                                      const Point& point) {
    // Set before the null test, so a call with nullptr clears the active challenge. It also stays
    // set when no map is on show.
    setActiveChallenge(challenge);
    if (!challenge) return;
    // The egg a find-item challenge hides is chosen before its card shows it.
    if (dynamic_cast<AdventureModeFindItemChallenge*>(challenge)) {
        DragonEggsCollectionManager::sharedManager()->setCollectionItemForCurrentChallenge();
    }
    // The Easter map is a map layer too: the one on show takes the window.
    AdventureMapLayer* map = AdventureMapLayer::instance();
    if (!map) {
        SmartLogger::log("AdventureModeChallengeManager::showChallengeScreenOnAdventureMap - no map on show");
        return;
    }
    AdventureModeChallengeProgressPopup* popup = AdventureModeChallengeProgressPopup::showAsChildOfNode(
        map, challenge, AdventureModeChallengeProgressPopup::kOptionsOnMap, point, _currentActiveMap);
    SmartLogger::log("Showing challenge screen for theme tag - %s", challenge->getThemeTag().c_str());
    if (!popup) return;
    popup->registerOnGoToMapCallback(map, callfunc_selector(AdventureMapLayer::onChallengeWindowClosedWithX));
    popup->registerOnPlayCallback(map, callfunc_selector(AdventureMapLayer::onChallengeWindowClosedWithPlayButton));
    popup->registerOnSkipChallengeWithNoGemsAttemptCallback(
        map, callfunc_selector(AdventureMapLayer::onSkipChallengeWithNoGemsAttempt));
    ThemeDownloadManager* machines = ContentManager::sharedContentManager()->getThemeDownloadManager();
    if (machines && machines->isCurrentlyDownloadingPackage(challenge->getThemeTag())) {
        // The window stays while the machine's package comes; a skip waits for it.
        map->registerPopUpWindow(popup);
        map->displayDownloadProgress();
        popup->setSkipBtnState(false);
    }
}

void AdventureModeChallengeManager::skipCurrentChallenge() {
    AdventureModeChallenge* active = _activeChallenge;
    if (!active) return;
    active->setState(AdventureModeChallengeStateCompleted);
    // In a run, updateProgress takes over from the state just set; the reward, the completion
    // rules and the save below are for a skip made on the map.
    if (_challengeRunning) {
        updateProgress();
        return;
    }
    // The completion rules and the save run before the last uses of the challenge; this reference
    // keeps it alive even if the manager's field lets it go meanwhile.
    RefPtr<AdventureModeChallenge> keep(active);
    // Owed and paid in one commit; a skip replayed after a stop (the file still holds the challenge open) finds
    // the reward earned and pays nothing.
    const std::string prizeId = oweChallengeReward(active);
    // Read before the payment, after which nothing is owed under this id. The event and the map's
    // celebration both show this amount.
    const double reward = OwedPrizes::owedCredit(prizeId).coins;
    OwedPrizes::pay(prizeId, "AdventureModeChallengeManager::skipCurrentChallenge");
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::createWithFormat("%.1f", reward), "reward");
    AnalyticX::reportQXEvent("CHALLENGE_COMPLETE", "parameters", parameters);
    // The completion is kept at once: the map's celebration lasts seconds, and an app stopped meanwhile
    // would otherwise have charged the gems and paid the reward for a challenge the file still has open.
    handleChallengeCompletion(active);
    // endChallengeSkippedExperience compares this UUID, so the rules do not run a second time when
    // the celebration ends.
    _skipCompletedUUID = active->getUUID();
    if (isDragonEggChallenge(active)) {
        addDragonEggForChallenge(active);
        setNewCollectionItemFound(true, active->getStageIndex());
    }
    // Saved after the rules and the egg, so the file holds the completion together with what it
    // unlocked.
    saveProgressData();
    if (AdventureMapLayer* map = AdventureMapLayer::instance()) {
        // The cast drops the fraction: a reward of 1250.5 is reported as "1250.5" in the event but
        // reaches the map as 1250.
        map->showChallengeSkippedExperience(active, static_cast<int>(reward));
    }
}

void AdventureModeChallengeManager::endChallengeSkippedExperience() {
    // After skipCurrentChallenge the UUIDs match and the rules are passed over; another active
    // challenge still gets them here. Without an active challenge the call returns at once.
    if (!_activeChallenge || _activeChallenge->getUUID() != _skipCompletedUUID) {
        handleChallengeCompletion(_activeChallenge);
    }
    _skipCompletedUUID.clear();
    // The save must come before the load, or the reload would bring back progress older than the
    // unlocks in memory. The map restarts last, on the reloaded state.
    saveProgressData();
    loadProgressData();
    restartMap();
}

void AdventureModeChallengeManager::restartMap() {
    if (AdventureMapLayer* map = AdventureMapLayer::instance()) map->restart();
}

double AdventureModeChallengeManager::getGemPriceForChallenge(int position, int level) const {
    // Positions count from 0. At level 10 the first challenge costs 10 + 4 = 14 gems, the second
    // 40 + 16 = 56 and any other position 70 + 28 = 98.
    switch (position) {
        case 0:
            return level + 4.0;
        case 1:
            return 4.0 * level + 16.0;
        default:
            return 7.0 * level + 28.0;
    }
}

void AdventureModeChallengeManager::loadAdventureMapEffects() {
    // The flag pairs the two methods: a repeated load does nothing until an unload has cleared it.
    if (_effectsLoaded) return;
    for (const char* effect : kMapEffects) getSharedSoundHelper()->preloadStageEffect(effect, kDefaultMap);
    _effectsLoaded = true;
}

void AdventureModeChallengeManager::unloadAdventureMapEffects() {
    if (!_effectsLoaded) return;
    for (const char* effect : kMapEffects) getSharedSoundHelper()->unloadStageEffect(effect, kDefaultMap);
    // This stops every playing effect, not just the four of the map; the test at the top spares
    // other sounds when the map's effects were not loaded.
    getSharedSoundHelper()->stopAllEffects();
    _effectsLoaded = false;
}

// ---- Testing and debugging ----

void AdventureModeChallengeManager::simulateActiveChallengeCompletion() {
    AdventureModeChallenge* active = _activeChallenge;
    if (!active) return;
    active->simulateCompletion();
    if (isDragonEggChallenge(active)) {
        addDragonEggForChallenge(active);
        setNewCollectionItemFound(true, active->getStageIndex());
    }
    // As with a skip, a running challenge is finished through updateProgress, while on the map the
    // rules and the save follow directly. This path does not owe the challenge's own reward.
    if (_challengeRunning) {
        updateProgress();
    } else {
        handleChallengeCompletion(active);
        saveProgressData();
    }
}

void AdventureModeChallengeManager::simulateStageCompletion() {
    AdventureModeChallenge* active = _activeChallenge;
    if (!active) return;
    const bool eggs = active->getChapterIndex() == kDragonEggsChapterIndex;
    // The list is held for the whole loop, since the completions inside it change the manager's
    // state and move the active challenge.
    RefPtr<Array> challenges = getChallengesForStage(active->getStageIndex());
    if (!challenges) return;
    for (Ref* object : *challenges) {
        auto* challenge = static_cast<AdventureModeChallenge*>(object);
        challenge->simulateCompletion();
        if (eggs && challenge->getChallengeType() == AdventureModeChallengeTypeFindItem) {
            // Each call takes the first egg not found yet, so two find-item challenges in one
            // stage add two different eggs while enough remain.
            addDragonEggForChallenge(challenge);
            setNewCollectionItemFound(true, challenge->getStageIndex());
        }
        handleChallengeCompletion(challenge);
        // The active challenge may move to a newly opened stage halfway through; the loop still
        // finishes the stage it began with, because it walks the held list.
        updateActiveChallenge();
    }
}
