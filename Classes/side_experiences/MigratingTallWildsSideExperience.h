#pragma once
// Tall wilds that move a reel at every spin.
// For now its theme and a side experience that answers no at every point, so its machines play as plain
// hosts; the mechanics come with its kind.

#include <new>
#include <string>

#include "side_experiences/SideExperience.h"

class MigratingTallWildsSideExperience : public SideExperience {
public:
    static MigratingTallWildsSideExperience* create() {
        return qx::createWith(new (std::nothrow) MigratingTallWildsSideExperience());
    }
    // Stays on the host's layer while registered; attaches to any host node.
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override { attachToHost(target, selector); }
    void unregisterSideExperience() override { detachFromHost(); }

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

protected:
    MigratingTallWildsSideExperience() = default;
};
