#pragma once
// One chapter of an adventure map: its index and title, the medals of the previous chapter it asks for before
// it opens, and its stages in map order. The collection owns it. Game thread only.

#include <new>
#include <string>

#include "base/Ref.h"

namespace qx {
class Array;
class Dictionary;
}  // namespace qx

class AdventureModeStage;

// Counts of bronze, silver and gold medals: what a chapter asks for, or what a chapter's stages earned.
struct AdventureModeMedals {
    int bronze = 0;
    int silver = 0;
    int gold = 0;

    bool operator==(const AdventureModeMedals& other) const {
        return bronze == other.bronze && silver == other.silver && gold == other.gold;
    }
    // Every count at least the other's.
    bool reaches(const AdventureModeMedals& required) const {
        return bronze >= required.bronze && silver >= required.silver && gold >= required.gold;
    }
};

class AdventureModeChapter : public qx::Ref {
public:
    static AdventureModeChapter* create() { return qx::createWith(new (std::nothrow) AdventureModeChapter()); }
    ~AdventureModeChapter() override;
    bool init();

    // "chapterIndex", "chapterTitle", each dictionary of "stages" as a stage, then "unlockInfo".
    void readChapterDefinitionsFromDictionary(qx::Dictionary* definition);
    // "numOfBronzeMedals", "numOfSilverMedals", "numOfGoldMedals"; a missing count is 0.
    void readChapterUnlockInfo(qx::Dictionary* unlockInfo);

    int getChapterIndex() const { return _chapterIndex; }
    const std::string& getChapterTitle() const { return _chapterTitle; }
    // The chapter's own list of AdventureModeStage, in order.
    qx::Array* getStages() const { return _stages; }
    AdventureModeStage* getStageAtIndex(int index) const;
    // A new list of the stages' global indices as Integer objects, in order (autoreleased).
    qx::Array* getStageIndices() const;
    int getNumOfStages() const;
    AdventureModeMedals getUnlockInfo() const { return _requiredMedals; }
    // Per stage: 1 completed challenge earns a bronze medal, 2 also a silver one, 3 also a gold one; how many
    // counts, not which marks the challenges carry.
    AdventureModeMedals getUnlockProgress() const;
    // Unlocks the first stage.
    void unlock();
    // The first stage is locked; true for a chapter without stages.
    bool isLocked() const;
    // Every stage completed; true for a chapter without stages.
    bool isCompletedSuccessfully() const;
    void print() const;
    void reset();

protected:
    AdventureModeChapter() = default;

private:
    int _chapterIndex = 0;
    std::string _chapterTitle;
    AdventureModeMedals _requiredMedals;
    qx::Array* _stages = nullptr;
};
