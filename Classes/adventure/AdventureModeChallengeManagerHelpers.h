#pragma once
// Helpers shared by the source files of AdventureModeChallengeManager, and included by them only: the challenge
// at an index of a list, the find-item challenges that hide the dragon eggs, the swap of a retained field, and
// the fade of a run's scene changes.

#include <cstddef>
#include <string>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/DragonEggsCollectionManager.h"
#include "base/Ref.h"
#include "data/Array.h"

namespace challenge_manager_helpers {

// The chapter whose find-item challenges hide the dragon eggs.
constexpr int kDragonEggsChapterIndex = 7;

constexpr float kSceneFadeSeconds = 0.3f;

inline AdventureModeChallenge* challengeAt(qx::Array* challenges, size_t index) {
    if (!challenges || index >= challenges->count()) return nullptr;
    return static_cast<AdventureModeChallenge*>(challenges->objectAtIndex(index));
}

inline bool isDragonEggChallenge(const AdventureModeChallenge* challenge) {
    return challenge && challenge->getChallengeType() == AdventureModeChallengeTypeFindItem &&
           challenge->getChapterIndex() == kDragonEggsChapterIndex;
}

// The dragon-eggs manager adds the challenge's egg to the collection: the first egg it has not found yet.
inline void addDragonEggForChallenge(AdventureModeChallenge* challenge) {
    const std::string egg = DragonEggsCollectionManager::firstItemNotFound(challenge);
    if (egg.empty()) return;
    DragonEggsCollectionManager::sharedManager()->addCurrentItemToCollectionForChallenge(
        static_cast<AdventureModeFindItemChallenge*>(challenge), egg);
}

// A retained field takes a new value: the new one is held before the old one goes.
template <typename T>
void hold(T*& field, T* value) {
    QX_SAFE_RETAIN(value);
    QX_SAFE_RELEASE(field);
    field = value;
}

}  // namespace challenge_manager_helpers
