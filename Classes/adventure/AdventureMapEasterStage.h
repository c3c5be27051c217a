#pragma once
// A stage of the Easter map: the map stage with the Easter look (its bunny medal).

#include <new>
#include <string>

#include "adventure/AdventureMapStage.h"

class AdventureMapEasterStage : public AdventureMapStage {
public:
    static AdventureMapEasterStage* createWithMapTag(const std::string& mapTag) {
        auto* stage = new (std::nothrow) AdventureMapEasterStage();
        if (stage && stage->initWithMapTag(mapTag)) {
            stage->autorelease();
            return stage;
        }
        delete stage;
        return nullptr;
    }
    // The screen position of the stage's medal.
    qx::Vec2 getBunnyMedalPositionGlobal() const { return convertToWorldSpace(qx::Vec2::ZERO); }

protected:
    AdventureMapEasterStage() = default;
};
