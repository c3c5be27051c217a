#pragma once
// The chapters, stages and challenges of one adventure map, read from the map's definitions file in the app
// package ("StageInfo/AdventureModeChallengeDefinitions_<map>.plist"), with two indices: challenge UUID to
// challenge and global stage index to stage. It also carries the map's progress to and from the progress
// file's "stagesData". One collection belongs to one map: the manager makes a new one when it changes map.
// A map whose file is missing or unreadable has no chapters, and every lookup answers none or zero.
// Game thread only.

#include <new>
#include <string>

#include "adventure/AdventureModeChapter.h"
#include "base/Ref.h"

namespace qx {
class Array;
class Dictionary;
}  // namespace qx

class AdventureModeChallenge;
class AdventureModeStage;

class AdventureModeChallengeCollection : public qx::Ref {
public:
    static AdventureModeChallengeCollection* create() {
        return qx::createWith(new (std::nothrow) AdventureModeChallengeCollection());
    }
    ~AdventureModeChallengeCollection() override;
    bool init();

    // The package path of a map's definitions file.
    static std::string definitionsFileForMap(const std::string& mapTag);
    void parseChallengeDefinitionsFileForMap(const std::string& mapTag);

    int getNumOfChapters() const;
    // The stages of chapters 0 to count - 1.
    int getNumOfStages() const;
    // None (logged) for a chapter the map does not have.
    AdventureModeChapter* getChapterFromChapterIndex(int chapterIndex) const;
    AdventureModeStage* getStageFromGlobalStageIndex(int stageIndex) const;
    // The chapter's own list of stages; none for a chapter the map does not have.
    qx::Array* getStagesForChapter(int chapterIndex) const;
    // The stage's own list of challenges; none for a stage the map does not have.
    qx::Array* getChallengesForStage(int stageIndex) const;
    AdventureModeChallenge* getChallengeByUUID(const std::string& uuid) const;
    // The global index of the first locked stage in map order; the number of stages when none is locked.
    int getMaxUnlockedStage() const;
    // Zero medals for a chapter the map does not have.
    AdventureModeMedals getChapterUnlockInfo(int chapterIndex) const;
    AdventureModeMedals getChapterUnlockProgress(int chapterIndex) const;
    // Every challenge that is not locked, in stages that are not locked, in map order: a new list the caller
    // owns one reference of (release it).
    qx::Array* getAllUnlockedChallenges() const;
    // The same challenges as UUID to progress record: a new dictionary the caller owns one reference of.
    qx::Dictionary* getAllUnlockedChallengesSerialised() const;

    // Puts "stagesData" into the dictionary: each global stage index as decimal text to the array of its
    // challenges' progress records, in the stage's order.
    void saveProgressDataToProgressDictionary(qx::Dictionary* progress) const;
    // Applies "stagesData": every record goes to the challenge of its "UUID", wherever the map holds it;
    // records of challenges the map does not have are ignored.
    void loadProgressDataFromProgressDictionary(qx::Dictionary* progress);
    // Every chapter back to its definitions' state: all locked, no progress.
    void clearProgressData();
    void print() const;

protected:
    AdventureModeChallengeCollection() = default;

private:
    void buildIndices();
    void clearAll();

    qx::Dictionary* _challengesByUUID = nullptr;
    qx::Dictionary* _chapters = nullptr;
    qx::Dictionary* _stagesByIndex = nullptr;
    // The stages of chapters 0 to count - 1, counted once the indices are built.
    int _numOfStages = 0;
};
