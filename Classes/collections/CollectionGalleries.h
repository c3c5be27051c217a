#pragma once
// The galleries that the collection zone opens from folders above this one: the World Cup and Valentine
// galleries of the events folder and the dragon eggs gallery of the adventure folder. Each kind is made
// through a maker registered when the application is made (installGalleryAndHallHooks in app/). A kind
// without a maker makes nothing: the zone logs it and shows no gallery, as when a gallery cannot be built.
// Rendering thread only.

#include <functional>

#include "base/Selectors.h"

namespace qx {
class Node;
class Ref;
}  // namespace qx

class CollectionGalleries {
public:
    enum Kind { kWorldCup = 0, kValentine = 1, kDragonEggs = 2, kKindCount = 3 };
    // Makes the gallery, autoreleased, its play-machine and back buttons telling the target's selectors (a
    // gallery without those buttons ignores them); nullptr when it cannot be built.
    using Maker = std::function<qx::Node*(qx::Ref* target, qx::SEL_CallFunc onContinue, qx::SEL_CallFunc onBack)>;

    CollectionGalleries() = delete;

    // Replaces the kind's maker (an empty one clears it); an unknown kind is logged and ignored.
    static void setMaker(Kind kind, Maker maker);
    static qx::Node* make(Kind kind, qx::Ref* target, qx::SEL_CallFunc onContinue, qx::SEL_CallFunc onBack);

    // The adventure map's progress that opens the dragon eggs gallery: the index of the first stage it keeps
    // locked (its number of stages when none is). Without a reader the answer is -1, the gallery closed.
    using StageReader = std::function<int()>;
    static void setUnlockedStageReader(StageReader reader);
    static int unlockedAdventureStageIndex();
};
