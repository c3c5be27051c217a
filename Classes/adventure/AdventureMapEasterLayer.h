#pragma once
// The Easter adventure map ("adventure_easter"): the adventure map with its own chapter and look.

#include <new>

#include "adventure/AdventureMapLayer.h"

class AdventureMapEasterLayer : public AdventureMapLayer {
public:
    static constexpr const char* kMapTag = "adventure_easter";

    static AdventureMapEasterLayer* create() { return qx::createWith(new (std::nothrow) AdventureMapEasterLayer()); }
    // The Easter map alone in a new scene, made the challenge manager's current map.
    static qx::Scene* scene() { return sceneWithLayer(create(), kMapTag); }

protected:
    AdventureMapEasterLayer() : AdventureMapLayer(kMapTag) {}
};
