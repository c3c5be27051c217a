#pragma once
// A trigger symbol makes every lower symbol of the window vanish in the next cascade.
// For now its theme and a side experience that answers no at every point, so its machines play as plain
// cascading hosts; the mechanics come with its kind.

#include <new>
#include <string>

#include "side_experiences/SideExperience.h"

class SymbolExplodesAllLowerSymbolsOnReelsSideExperience : public SideExperience {
public:
    static SymbolExplodesAllLowerSymbolsOnReelsSideExperience* create() {
        return qx::createWith(new (std::nothrow) SymbolExplodesAllLowerSymbolsOnReelsSideExperience());
    }
    // Stays on the host's layer while registered.
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override { attachToHost(target, selector); }
    void unregisterSideExperience() override { detachFromHost(); }

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

protected:
    SymbolExplodesAllLowerSymbolsOnReelsSideExperience() = default;
};
