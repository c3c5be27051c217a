#pragma once
// One stage of an adventure map: its global index over the whole map and its challenges (normally bronze,
// silver and gold) in the definitions file's order. Read from the stage's dictionary of the definitions file;
// the chapter owns it. Game thread only.

#include <new>
#include <string>

#include "base/Ref.h"

namespace qx {
class Array;
class Dictionary;
}  // namespace qx

class AdventureModeChallenge;

class AdventureModeStage : public qx::Ref {
public:
    static AdventureModeStage* create() { return qx::createWith(new (std::nothrow) AdventureModeStage()); }
    ~AdventureModeStage() override;
    bool init();

    // "stageIndex", then one challenge per supported entry of "challenges" (an unsupported kind is left out
    // and takes no position), placed in the map: chapter, stage, index in the stage, titles, state 0.
    void readStageDefinitionsFromDictionary(qx::Dictionary* definition, int chapterIndex,
                                            const std::string& chapterTitle);
    // The stage's own list of AdventureModeChallenge, in order.
    qx::Array* getChallenges() const { return _challenges; }
    AdventureModeChallenge* getChallengeAtIndex(int index) const;
    int getNumOfChallenges() const;
    // Challenges in state 3.
    int getNumOfCompletedChallenges() const;
    int getStageIndex() const { return _stageIndex; }
    // The first challenge's chapter; 0 for a stage without challenges.
    int getChapterIndex() const;
    // Unlocks the first challenge.
    void unlock();
    // Every challenge in state 0; true for a stage without challenges.
    bool isLocked() const;
    // Every challenge in state 3; true for a stage without challenges.
    bool isCompletedSuccessfully() const;

    virtual void print() const;
    virtual void reset();

protected:
    AdventureModeStage() = default;

private:
    int _stageIndex = 0;
    qx::Array* _challenges = nullptr;
};
