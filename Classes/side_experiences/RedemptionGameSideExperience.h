#pragma once
// The redemption game: trigger symbols fill a counter that opens an arcade side game.
// For now its theme and a side experience that answers no at every point, so its machines play as plain
// cascading hosts; the mechanics come with its kind.

#include <new>
#include <string>

#include "side_experiences/SideExperience.h"

class RedemptionGameSideExperience : public SideExperience {
public:
    static RedemptionGameSideExperience* create() {
        return qx::createWith(new (std::nothrow) RedemptionGameSideExperience());
    }
    // Stays on the host's layer while registered.
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override { attachToHost(target, selector); }
    void unregisterSideExperience() override { detachFromHost(); }

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

protected:
    RedemptionGameSideExperience() = default;
};
