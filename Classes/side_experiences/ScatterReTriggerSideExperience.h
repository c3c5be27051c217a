#pragma once
// Scatters that land during free spins grant more of them.
// For now its theme and a side experience that answers no at every point, so its machines play as plain
// hosts; the mechanics come with its kind.

#include <new>
#include <string>

#include "side_experiences/SideExperience.h"

class ScatterReTriggerSideExperience : public SideExperience {
public:
    static ScatterReTriggerSideExperience* create() {
        return qx::createWith(new (std::nothrow) ScatterReTriggerSideExperience());
    }
    // Stays on the host's layer while registered; attaches to any host node.
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override { attachToHost(target, selector); }
    void unregisterSideExperience() override { detachFromHost(); }

    // True while "mad_scatter" is the open machine, whatever the tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

protected:
    ScatterReTriggerSideExperience() = default;
};
