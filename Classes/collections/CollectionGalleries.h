#pragma once
// The galleries that the collection zone opens from folders above this one: the World Cup and Valentine
// galleries of the events folder and the dragon eggs gallery of the adventure folder, and the adventure map's
// progress that opens the last. The application installs its hooks when it is made
// (app/InstallCollectionsHooks.cpp); until then get() gives NullCollectionGalleries, which makes no gallery
// (the zone logs it and shows none, as when a gallery cannot be built) and keeps the dragon eggs closed.
// Rendering thread only.

#include <string>
#include <vector>

#include "base/HookSlot.h"
#include "base/Selectors.h"

namespace qx {
class Node;
class Ref;
}  // namespace qx

class NullCollectionGalleries;

class CollectionGalleries : public qx::HookSlot<CollectionGalleries, NullCollectionGalleries> {
public:
    enum Kind { kWorldCup = 0, kValentine = 1, kDragonEggs = 2, kKindCount = 3 };

    virtual ~CollectionGalleries() = default;
    // get() (never null) and install() come from qx::HookSlot (base/HookSlot.h).

    // Makes the gallery, autoreleased, its play-machine and back buttons telling the target's selectors (a
    // gallery without those buttons ignores them); nullptr when it cannot be built or the kind is unknown
    // (logged).
    virtual qx::Node* make(Kind kind, qx::Ref* target, qx::SEL_CallFunc onContinue, qx::SEL_CallFunc onBack) = 0;
    // The pictures the gallery of the kind would open with now, for the zone to have decoded first (none for a
    // kind without its list).
    virtual std::vector<std::string> pictures(Kind kind) = 0;

    // The index of the first stage the adventure map keeps locked (its number of stages when none is).
    virtual int unlockedAdventureStageIndex() = 0;
};

// The answers before the application installs its hooks, in one place.
class NullCollectionGalleries : public CollectionGalleries {
public:
    qx::Node* make(Kind, qx::Ref*, qx::SEL_CallFunc, qx::SEL_CallFunc) override { return nullptr; }
    std::vector<std::string> pictures(Kind) override { return {}; }
    // The gallery stays closed.
    int unlockedAdventureStageIndex() override { return -1; }
};
