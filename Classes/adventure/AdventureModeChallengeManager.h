#pragma once
// The adventure mode's challenges: which one runs, and the road into its machine. Created on first use
// and kept for the life of the process. Game thread only.

#include <string>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}  // namespace qx

class AdventureModeChallenge;

class AdventureModeChallengeManager : public qx::Ref {
public:
    static AdventureModeChallengeManager* sharedManager();
    ~AdventureModeChallengeManager() override;

    // The running challenge, or nullptr.
    AdventureModeChallenge* getActiveChallenge() const { return _activeChallenge; }
    // Ends the running challenge (its machine was left or the challenge was finished).
    void clearActiveChallenge();
    // True from openChallenge until the challenge's machine is built.
    bool isCurrentlyOpeningChallenge() const { return _openingChallenge; }
    // Makes the challenge the running one and opens its machine through the stage factory, without the
    // entry checks of a tap in the lobby. False for no challenge or a challenge without a machine.
    bool openChallenge(AdventureModeChallenge* challenge);
    // Challenge identifier -> dictionary of its fields, for the unlocked challenges; autoreleased.
    qx::Dictionary* getAllUnlockedChallengesSerialised();
    // Applies the challenge changes received from the server to the matching challenges (by identifier);
    // nothing when none were received.
    void applyChangesFromServer();
    // Asks the server for changes to the challenges (each time the game becomes active).
    void pollServerForChanges();
    // The map whose challenges the manager holds ("" before a map is opened). Making a map current reads
    // its definitions and progress once those files exist; today it only records the tag.
    const std::string& getCurrentActiveMap() const { return _currentActiveMap; }
    void setCurrentActiveMap(const std::string& mapTag);
    // A find-item challenge found its last item: the map shows the find when it is next entered.
    void setNewCollectionItemFound(bool found, int stageIndex) {
        _newCollectionItemFound = found;
        _newCollectionItemStageIndex = stageIndex;
    }
    bool getNewCollectionItemFound() const { return _newCollectionItemFound; }
    int getNewCollectionItemStageIndex() const { return _newCollectionItemStageIndex; }

private:
    AdventureModeChallengeManager() = default;

    AdventureModeChallenge* _activeChallenge = nullptr;
    bool _openingChallenge = false;
    std::string _currentActiveMap;
    bool _newCollectionItemFound = false;
    int _newCollectionItemStageIndex = -1;
};
