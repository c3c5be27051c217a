#pragma once
// The adventure mode's engine: the challenges of the current map (its definitions and progress, one
// collection), the active challenge (the one the player last opened or is playing), the rules of progression
// (next challenge, next stage, next chapter by the medal rule) with one-shot flags that tell the map what to
// animate, rewards, skips bought with gems, the progress file and the server's completions and changes; and
// the run of one challenge in its machine or bonus game (clock, bar, brief, popups). Made on first use and
// kept for the life of the process. Game thread only.
//
// Medal rule: a stage with 1, 2 or 3 completed challenges gives a bronze medal, with 2 or 3 also a silver one,
// with 3 also a gold one; chapter c >= 1 opens when chapter c - 1's medals reach chapter c's "unlockInfo".
// Progress file: "<writable folder>adventureModeProgressData_<map>.plist".
//
// The class is split over files (AdventureModeChallengeManagerHelpers.h holds the helpers they share):
//   AdventureModeChallengeManager.cpp             creation, the map, its progress file, the server's changes, rewards
//   AdventureModeChallengeManagerQueries.cpp      queries on the current map and the one-shot flags
//   AdventureModeChallengeManagerProgression.cpp  progression, the challenge screen on the map, skips, testing
//   AdventureModeChallengeManagerRun.cpp          a run's opening, clock, bar, brief, events and progress popup
//   AdventureModeChallengeManagerRunEnd.cpp       a run's end: popups, the reward's flight, the way back, bonus icons

#include <string>

#include "adventure/AdventureModeChapter.h"
#include "adventure/AdventureModeProgressWriter.h"
#include "base/Types.h"
#include "nodes/Node.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class Array;
class Dictionary;
class LabelBMFont;
}  // namespace qx

class AdventureMapFirstExperienceLayer;
class AdventureModeChallenge;
class AdventureModeChallengeBrief;
class AdventureModeChallengeCollection;
class AdventureModeChallengeCompletionPopup;
class AdventureModeChallengeFailedPopup;
class AdventureModeChallengeOddsService;
class AdventureModeChallengeProgressBar;
class AdventureModeChallengeProgressPopup;
class BaseStage;
class Bonus;
class TimedEvent;

class AdventureModeChallengeManager : public qx::Node {
public:
    static constexpr const char* kDefaultMap = "adventure_world";
    // The bar's tag while it has opened a progress popup over the machine.
    static constexpr int kProgressBarWithPopupTag = 38232372;
    // The clock's node on the machine.
    static constexpr int kChallengeTimerTag = 7684853;

    static AdventureModeChallengeManager* sharedManager();
    // The one-shot news of the shared manager (a stage or chapter unlocked, a chapter completed, an item found)
    // forgotten, as a new launch has none; nothing when no manager was made yet.
    static void forgetSharedNews();
    // Completed challenges owe their reward in the owed prizes under ids of this prefix.
    static constexpr const char* kOwedRewardPrefix = "adventureChallenge";
    // Where an older version kept a completed challenge's unpaid coins (decimal text, "" for none) and its UUID.
    static constexpr const char* kOlderOwedAmountKey = "adventureModeOwedChallengeReward";
    static constexpr const char* kOlderOwedChallengeKey = "adventureModeOwedChallengeUUID";
    // The launch, before the owed prizes are paid: what an older version still owed moves into the owed prizes
    // and its keys are removed, in one commit, so it is paid once with the rest. A text that is no usable
    // amount is removed and owes nothing (logged).
    static void moveOwedRewardOfAnOlderVersion();
    // An unshared manager (the shared one is the system's).
    static AdventureModeChallengeManager* create();
    ~AdventureModeChallengeManager() override;
    bool init() override;

    virtual bool getProgressPopUpShown() const { return _progressPopUpShown; }
    virtual void setProgressPopUpShown(bool shown) { _progressPopUpShown = shown; }

    // ---- Map and progress (AdventureModeChallengeManager.cpp) ----
    // Makes a map current: the user is in a map; a server sync waiting for this map ("SYNC_EXISTS_FOR_<map>"
    // is 1) reloads it; another map saves the old one's progress and loads the new one's. While a challenge
    // runs the load waits for runDeferredReload.
    void setCurrentActiveMap(const std::string& mapTag);
    // Reads the map's definitions and progress into a new collection, unlocks chapter 0 and what the medals
    // open. While a challenge runs it waits for runDeferredReload (the bar, brief and popups hold challenges
    // of the collection a reload would release).
    void loadProgressForCurrentMap(const std::string& mapTag);
    // A reload asked for while a challenge ran: true until it has run.
    bool hasDeferredReload() const { return !_deferredReloadMap.empty(); }
    // Runs the reload that waited, when no challenge runs; the active challenge stays the one of the same UUID
    // in the reloaded map (the run's popups still pay and show it). Called when the run is over.
    void runDeferredReload();
    const std::string& getCurrentActiveMap() const { return _currentActiveMap; }
    bool isUserCurrentlyInMap() const { return _userInMap; }
    void onUserExitedCurrentMapToMenu() { _userInMap = false; }
    // The path of a map's progress file in the writable folder.
    static std::string progressFileForMap(const std::string& mapTag);
    void loadProgressData();
    void saveProgressData();
    void clearProgressData();
    void restoreChallenges(qx::Array* records);
    void completeChallenges(qx::Array* uuids, bool skipUnknown, bool notify);
    void completeChallenges(qx::Array* uuids, bool notify) { completeChallenges(uuids, true, notify); }
    void applyChangesFromServer();
    void updateChallengeByUUID(const std::string& uuid, qx::Dictionary* changes);
    void pollServerForChanges();
    // UUID to progress record of every unlocked challenge of the current map; autoreleased.
    qx::Dictionary* getAllUnlockedChallengesSerialised();
    AdventureModeChallengeOddsService* getOddsService() const { return _oddsService; }
    AdventureModeChallengeCollection* getCollection() const { return _collection; }

    // ---- Rewards (AdventureModeChallengeManager.cpp) ----
    double calculateRewardForChallenge(const AdventureModeChallenge* challenge) const;
    // -1 without an active challenge.
    double calculateRewardForCurrentChallenge() const;
    int calculateRewardForChapter(int chapterIndex) const;
    void setExtraRewardsForSkippedChallenges(int chapterIndex);
    int getExtraRewardsForSkippedChallenges() const { return _extraRewards; }
    // The progress that earns a reward reaches the map's progress file after the store's commit (the background
    // writer), so a stop between the two leaves the challenge open in the file: each reward is owed under the
    // id of its earning (OwedPrizes::oweEarning), whose mark in the store makes a replayed completion owe
    // nothing again.
    //
    // A completed chapter's reward is owed (OwedPrizes, under this id of the map and chapter) from the
    // completion until the map's banner or the Easter popup pays it; a stopped app pays it at the next launch.
    std::string chapterPrizeId(int chapterIndex) const;
    // The reward owed for the chapter: the amount still owed, else calculateRewardForChapter owed now,
    // committed at once unless commitNow is false (the caller's next store commit then carries it); 0 when the
    // chapter's reward was earned before and paid.
    double oweChapterReward(int chapterIndex, bool commitNow = true);
    // The chapter's reward was owed once (owed or paid since).
    bool isChapterRewardEarned(int chapterIndex) const;
    // A completed challenge's reward: its id (of the prefix, the map and the challenge's UUID), and its owe,
    // queued for the caller's next store commit (nothing when it was earned before). Answers the id.
    std::string challengePrizeId(const AdventureModeChallenge* challenge) const;
    std::string oweChallengeReward(const AdventureModeChallenge* challenge);
    // The challenge's reward was owed once (owed or paid since).
    bool isChallengeRewardEarned(const AdventureModeChallenge* challenge) const;
    // Pays the chapter's owed reward; false when nothing was owed or the commit failed.
    bool payChapterReward(int chapterIndex, const char* source);

    // ---- Queries on the current map (AdventureModeChallengeManagerQueries.cpp); c a chapter index, s a global
    // stage index ----
    AdventureModeChallenge* getActiveChallenge() const { return _activeChallenge; }
    // Makes the challenge the active one (retained); nullptr clears it.
    void setActiveChallenge(AdventureModeChallenge* challenge);
    // No challenge is active any more (the machine it was opened for was left).
    void clearActiveChallenge() { setActiveChallenge(nullptr); }
    int getActiveStageIndex() const;
    int getNumOfStages() const;
    int getNumOfChapters() const;
    qx::Array* getChallengesForStage(int stageIndex) const;
    int getNumOfChallengesInStage(int stageIndex) const;
    int getNumOfChallengesCompletedForStage(int stageIndex) const;
    AdventureModeChallenge* getChallengeByUUID(const std::string& uuid) const;
    // The first challenge of the stage not in state 3; the last one when all are; none for no stage.
    AdventureModeChallenge* getCurrentChallengeForStage(int stageIndex) const;
    // A new autoreleased list of Integer objects.
    qx::Array* getStageIndicesForChapter(int chapterIndex) const;
    int getMaxUnlockedStageIndex() const;
    bool isStageLocked(int stageIndex) const;
    void unlockStage(int stageIndex);
    bool isChapterLocked(int chapterIndex) const;
    void unlockChapter(int chapterIndex);
    void unlockFirstChapter() { unlockChapter(0); }
    bool isChapterCompleted(int chapterIndex) const;
    bool canUnlockStage(int stageIndex) const;
    bool canUnlockChapter(int chapterIndex) const;
    AdventureModeMedals getProgressToNextChapter(int chapterIndex) const;
    AdventureModeMedals getRequiredProgressToNextChapter(int chapterIndex) const;
    AdventureModeMedals getRemainingProgressToNextChapter(int chapterIndex) const;
    bool hasCompletedBronzeChallengesInFirstChapter() const;
    bool isFirstChallengeEngaged() const;
    bool isCurrentlyOpeningChallenge() const { return _openingChallenge; }
    bool isChallengeRunning() const { return _challengeRunning; }

    // ---- One-shot flags for the map (AdventureModeChallengeManagerQueries.cpp); every reset clears the flag and
    // sets its index to 0 ----
    bool isNewStageUnlocked() const { return _newStageUnlocked; }
    int getUnlockedStageIndex() const { return _unlockedStageIndex; }
    void resetNewStageUnlockedFlag();
    bool isNewChapterUnlocked() const { return _newChapterUnlocked; }
    int getUnlockedChapterIndex() const { return _unlockedChapterIndex; }
    void resetNewChapterUnlockedFlag();
    bool isAnyChapterCompleted() const { return _chapterCompleted; }
    int getCompletedChapterIndex() const { return _completedChapterIndex; }
    void setChapterCompleted(int chapterIndex, bool completed);
    void resetChapterCompletionFlag();
    bool wasNewCollectionItemFound() const { return _newCollectionItemFound; }
    bool getNewCollectionItemFound() const { return _newCollectionItemFound; }
    int getNewCollectionItemFoundStageIndex() const { return _newCollectionItemFoundStageIndex; }
    int getNewCollectionItemStageIndex() const { return _newCollectionItemFoundStageIndex; }
    void setNewCollectionItemFound(bool found, int stageIndex);
    void resetCollectionItemFoundFlag();
    void resetAllFlag();

    // ---- Progression (AdventureModeChallengeManagerProgression.cpp) ----
    // The completion rules after a challenge reached state 3: the stage's next challenge, the next chapter
    // by the medal rule, the next stage of the chapter, the chapter completed; then the server's sync and
    // the player data's backup.
    void handleChallengeCompletion(AdventureModeChallenge* challenge);
    // The active challenge follows a chapter or stage the last completion unlocked.
    void updateActiveChallenge();
    void unlockAllRelevantChapters();
    void unlockNextChapterIfPossible(int chapterIndex);

    // ---- On the map (AdventureModeChallengeManagerProgression.cpp) ----
    void showChallengeScreenOnAdventureMap(AdventureModeChallenge* challenge, const qx::Point& point);
    void skipCurrentChallenge();
    void endChallengeSkippedExperience();
    void restartMap();
    // Gems to skip the challenge at that position in its stage, before the popup's discount.
    double getGemPriceForChallenge(int position, int level) const;
    void loadAdventureMapEffects();
    void unloadAdventureMapEffects();

    // ---- Testing and debugging (AdventureModeChallengeManagerProgression.cpp) ----
    void simulateActiveChallengeCompletion();
    void simulateStageCompletion();

    // ---- Running a challenge: opening, clock, events, popups, leaving (AdventureModeChallengeManagerRun.cpp,
    // AdventureModeChallengeManagerRunEnd.cpp) ----
    // Opens the challenge's machine (or bonus game) and starts it there; false when nothing could open.
    bool openChallenge(AdventureModeChallenge* challenge);
    void startChallenge(AdventureModeChallenge* challenge);
    void startBonus(int bonusTag);
    void onBonusEnded(qx::Ref* win);
    void handleEvent(qx::Ref* object);
    void updateProgress();
    void handleStartOfLongEvent(qx::Ref* object);
    void handleEndOfLongEvent(qx::Ref* object);
    void enteredMachine(qx::Ref* object);
    void exitedMachine(qx::Ref* object);
    void onSetBtnEnabled(qx::Ref* dictionary);
    void onSetBtnStates(qx::Ref* dictionary);
    void showChallengeProgressBar();
    void showChallengeBrief();
    void removeChallengeBrief();
    void showChallengeProgressPopup();
    void showChallengeCompletePopup();
    void showChallengeFailedPopup();
    void endChallenge();
    void stopActiveChallenge();
    void onTimedChallengeUpdate();
    void onTimedChallengeComplete();
    void stopTimedChallengeTimer();
    void resumeTimedChallengeTimer();
    void endTimedChallenge();
    void endTimedChallengeOnExit();
    void goToMapOnComplete();
    void goToMapOnFailure();
    void goToMap();
    void exitOnComplete();
    void nextStage();
    void nextChallenge();
    void restartChallenge();
    void handleEventStartCallBlock();
    void handleEventCompletionCallBlock();
    void onProgressBarPressedFromFirstExperience();
    void disableProgressPopupButtonsForFirstExperience();
    // The bonus factory's number for a bonus name of the definitions (0 for an unknown name), and the icon
    // the popups show for a bonus number (empty for one without an icon).
    static int getBonusTagForBonusName(const std::string& name);
    static std::string getBonusIconNameByBonus(int bonusTag);

    // The failed card of a timed run is decoded ahead from this many seconds left.
    static constexpr float kFailedCardAheadSeconds = 3.f;

protected:
    AdventureModeChallengeManager() = default;
    void setChallengeRunning(bool running) { _challengeRunning = running; }

private:
    // Opens the stages an older file or the server left shut (after a progress file was read).
    void settleStages();
    // The previous stage's first challenge and the challenge before it in its stage are completed.
    bool mayServerComplete(const AdventureModeChallenge* challenge) const;
    // The completion card on the parent, once its pictures are decoded (showChallengeCompletePopup).
    void openCompletionPopup(qx::Node* parent, AdventureModeChallenge* challenge, int options,
                             const std::string& mapTag, int zOrder, bool overMachine);
    // The card over the machine, once its pictures are decoded (showChallengeProgressPopup); nothing but the
    // machine's touches back when the run moved on meanwhile.
    void openProgressPopup(BaseStage* machine, AdventureModeChallenge* challenge);

    bool _effectsLoaded = false;
    float _scaleFactor = 1.f;
    std::string _currentActiveMap = kDefaultMap;
    AdventureModeChallengeOddsService* _oddsService = nullptr;
    AdventureModeChallengeCollection* _collection = nullptr;
    // Retained: a reload replaces the collection while popups still show this challenge.
    AdventureModeChallenge* _activeChallenge = nullptr;
    TimedEvent* _challengeTimer = nullptr;
    qx::LabelBMFont* _timerLabel = nullptr;
    AdventureModeChallengeProgressBar* _progressBar = nullptr;
    AdventureModeChallengeProgressPopup* _progressPopup = nullptr;
    AdventureModeChallengeCompletionPopup* _completionPopup = nullptr;
    // The owed prize of the completion the popup shows; its button pays it.
    std::string _owedRewardId;
    AdventureModeChallengeFailedPopup* _failedPopup = nullptr;
    AdventureModeChallengeBrief* _brief = nullptr;
    Bonus* _bonus = nullptr;
    AdventureMapFirstExperienceLayer* _firstExperience = nullptr;
    bool _progressPopUpShown = false;
    // The failed card's pictures, asked for in a timed run's last seconds and held until the next run.
    qx::PicturesAhead _failedCardAhead;
    bool _failedCardAsked = false;
    bool _newStageUnlocked = false;
    int _unlockedStageIndex = 0;
    bool _newChapterUnlocked = false;
    int _unlockedChapterIndex = 0;
    bool _chapterCompleted = false;
    int _completedChapterIndex = 0;
    bool _newCollectionItemFound = false;
    int _newCollectionItemFoundStageIndex = 0;
    bool _userInMap = false;
    int _extraRewards = 0;
    bool _challengeRunning = false;
    bool _openingChallenge = false;
    std::string _lastNotification;
    // The map whose reload waits for the running challenge to end ("" when none).
    std::string _deferredReloadMap;
    // The UUID of the challenge skipped on the map whose completion rules already ran.
    std::string _skipCompletedUUID;
    // Writes the progress file, keeping each stage's text between saves.
    AdventureModeProgressWriter _progressWriter;

    // running
    // The machine the run plays on (the stage built last), or nothing.
    static BaseStage* runStage();
    bool isBonusRun() const;
    // The run's notifications: the machine's and the challenge's (posted "STARTED" between), or none.
    void observeRun();
    void stopObservingRun();
    // The clock stops; it leaves the machine (removed) or goes with it; the manager forgets it.
    void forgetTimer(bool removeFromMachine);
    // The bar, brief and popups of the run are forgotten (their nodes leave with their screen).
    void forgetRunNodes();
    // A new run starts: the last run's bar, brief and popups leave the screen, then are forgotten.
    void removeRunNodes();
    // The run is over: a reload of the map that waited for it runs now.
    void finishRun();
    // The map of the current tag replaces the bonus game's scene (0.3 s through black).
    void replaceBonusWithMap();
    // What the completion owes flies into the balance over the parent and is paid; exitOnComplete follows.
    void payRewardWithFlight(qx::Node* parent, int zOrder);
    // The clock ticks: the brief was closed.
    bool _clockStarted = false;
};
