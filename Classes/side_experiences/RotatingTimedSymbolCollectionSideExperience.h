#pragma once
// Timed recipes of ingredient symbols that pay in black diamonds when completed in time.
// For now its theme and a side experience that answers no at every point, so its machines play as plain
// hosts; the mechanics come with its kind.

#include <new>
#include <string>

#include "side_experiences/SideExperience.h"

class RotatingTimedSymbolCollectionSideExperience : public SideExperience {
public:
    static RotatingTimedSymbolCollectionSideExperience* create() {
        return qx::createWith(new (std::nothrow) RotatingTimedSymbolCollectionSideExperience());
    }
    // Stays on the host's layer while registered; attaches to any host node.
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override { attachToHost(target, selector); }
    void unregisterSideExperience() override { detachFromHost(); }

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

protected:
    RotatingTimedSymbolCollectionSideExperience() = default;
};
