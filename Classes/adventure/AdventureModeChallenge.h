#pragma once
// One challenge of the adventure mode: a goal on one machine (or bonus game) of a map stage, its definition,
// the player's progress and its place in the map. The base of the four kinds; the factory
// parseChallengeInfoDictionary makes the kind a definition names. The challenge manager starts a challenge
// and passes it the machine's notifications; each kind turns those that concern it into progress and decides
// completion or failure. Owned by its stage's list; others retain it for their own lifetime.
// Definitions and server changes hold texts only: numbers as leading decimal integers, flags as boolean text.

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}  // namespace qx

enum AdventureModeChallengeMark {
    AdventureModeChallengeMarkBronze = 0,
    AdventureModeChallengeMarkSilver = 1,
    AdventureModeChallengeMarkGold = 2,
};

enum AdventureModeChallengeState {
    AdventureModeChallengeStateLocked = 0,
    AdventureModeChallengeStateUnlocked = 1,
    AdventureModeChallengeStateInProgress = 2,
    AdventureModeChallengeStateCompleted = 3,
    AdventureModeChallengeStateFailed = 4,
};

enum AdventureModeChallengeType {
    AdventureModeChallengeTypeEventCount = 0,
    AdventureModeChallengeTypeBonusScore = 1,
    AdventureModeChallengeTypeSymbolCount = 2,
    AdventureModeChallengeTypeFindItem = 3,
};

enum AdventureModeChallengeEventType {
    AdventureModeChallengeEventTypeNone = 0,
    AdventureModeChallengeEventTypeBigWin = 1,
    AdventureModeChallengeEventTypeMegaWin = 2,
    AdventureModeChallengeEventTypeVelloraWin = 3,
    AdventureModeChallengeEventTypeBonusCompleted = 4,
    AdventureModeChallengeEventTypeSpinEnded = 5,
    AdventureModeChallengeEventTypeGenie = 6,
    AdventureModeChallengeEventTypeFlyingSackCollect = 7,
    AdventureModeChallengeEventTypeFlyingDiamondCollect = 8,
    AdventureModeChallengeEventTypeCollectionItem = 9,
};

// The mark's picture word ("bronze", "silver", "gold"); empty outside the three.
std::string getMarkImageNameForMark(int mark);

class AdventureModeChallenge : public qx::Ref {
public:
    // A plain record with the identity and machine set (callers that only open a machine for a challenge).
    static AdventureModeChallenge* create(const std::string& uuid, const std::string& themeTag);
    // The factory: the kind named by the definition's "challengeType" (searched for "eventCount",
    // "bonusScore", "symbolCount", "findItem", in that order), filled from the definition and handed to the
    // caller holding one reference (release it); nothing for an unsupported or missing type.
    static AdventureModeChallenge* parseChallengeInfoDictionary(qx::Dictionary* definition);
    static std::string getMarkNameForMark(int mark);
    static AdventureModeChallengeEventType getChallengeEventTypeFromNotificationName(const std::string& name);
    static AdventureModeChallengeEventType getChallengeEventTypeFromString(const std::string& name);
    // The notifications that count as events, in the table's order (a challenge's run observes them).
    static const std::vector<std::string>& getEventNotificationNames();

    virtual AdventureModeChallengeMark getMarkFromMarkName(const std::string& name) const;
    // A new autoreleased dictionary of texts: "UUID", "state" and the kind's progress.
    virtual qx::Dictionary* serializeProgressToDictionary() const;
    virtual void deserializeProgressFromDictionary(qx::Dictionary* progress);
    virtual void handleEvent(AdventureModeChallengeEventType type, qx::Dictionary* event);
    // Playing the challenge: a failed one first loses its progress; then the clock is 0 and the state 2.
    virtual void start();
    virtual void resetProgress();
    // The server's new values (texts), each only when present; identity and kind-defining fields stay.
    virtual void updateChallengeTarget(qx::Dictionary* changes);
    virtual void setChallengeDefinitionsFromDictionary(qx::Dictionary* definition);
    // State 0 becomes 1; any other state stays.
    virtual void unlock();
    virtual bool isLocked() const;
    virtual bool isCompletedSuccessfully() const;
    virtual void print() const;
    virtual void simulateCompletion();
    virtual void reset();
    virtual bool init();
    // Progress towards the target in percent, 0 to 100; a target of 0 or below reads 100 (the server may
    // set one, and nothing is left to do).
    virtual float getProgressPercentage() const { return 0.f; }

    const std::string& getThemeTag() const { return _themeTag; }
    void setThemeTag(const std::string& tag) { _themeTag = tag; }
    const std::string& getUUID() const { return _uuid; }
    void setUUID(const std::string& uuid) { _uuid = uuid; }
    const std::string& getChapterTitle() const { return _chapterTitle; }
    void setChapterTitle(const std::string& title) { _chapterTitle = title; }
    const std::string& getStageTitle() const { return _stageTitle; }
    void setStageTitle(const std::string& title) { _stageTitle = title; }
    const std::string& getObjectiveDescription() const { return _objectiveDescription; }
    const std::string& getRewardDescription() const { return _rewardDescription; }
    int getChallengeType() const { return _challengeType; }
    int getState() const { return _state; }
    void setState(int state) { _state = state; }
    int getMark() const { return _mark; }
    int getMinBetIndex() const { return _minBetIndex; }
    int getChapterIndex() const { return _chapterIndex; }
    void setChapterIndex(int index) { _chapterIndex = index; }
    int getStageIndex() const { return _stageIndex; }
    void setStageIndex(int index) { _stageIndex = index; }
    int getIndexInStage() const { return _indexInStage; }
    void setIndexInStage(int index) { _indexInStage = index; }
    bool getTimeLimited() const { return _timeLimited; }
    int getTimeLimitInSeconds() const { return _timeLimitInSeconds; }
    int getTimeInSecondsSinceChallengeStart() const { return _timeInSecondsSinceChallengeStart; }
    void setTimeInSecondsSinceChallengeStart(int seconds) { _timeInSecondsSinceChallengeStart = seconds; }

protected:
    AdventureModeChallenge() = default;
    void setChallengeType(int type) { _challengeType = type; }
    // Progress out of target in percent: 100 for a target of 0 or below, at most 100.
    static float percentOf(int progress, int target);
    // The counting kinds' progress record: the base's keys and the count under its key (absent reads 0).
    qx::Dictionary* serializeProgressWithCount(const char* key, int count) const;
    void deserializeProgressWithCount(qx::Dictionary* progress, const char* key, int& count);

private:
    std::string _themeTag;
    std::string _uuid;
    std::string _chapterTitle;
    std::string _stageTitle;
    std::string _objectiveDescription;
    std::string _rewardDescription;
    int _challengeType = AdventureModeChallengeTypeEventCount;
    int _state = AdventureModeChallengeStateLocked;
    int _mark = AdventureModeChallengeMarkBronze;
    int _minBetIndex = 0;
    int _chapterIndex = 0;
    int _stageIndex = 0;
    int _indexInStage = 0;
    bool _timeLimited = false;
    int _timeLimitInSeconds = 0;
    int _timeInSecondsSinceChallengeStart = 0;
};

// Readers of the texts of definitions, progress records and server changes: a present text sets the value.
namespace AdventureModeChallengeText {
bool readText(qx::Dictionary* dictionary, const char* key, std::string& into);
bool readInt(qx::Dictionary* dictionary, const char* key, int& into);
bool readFlag(qx::Dictionary* dictionary, const char* key, bool& into);
}  // namespace AdventureModeChallengeText
