#pragma once
// The trail side experience: symbols move a marker along a trail.
// For now its theme and a side experience that answers no at every point, so its machines play as plain
// hosts; the mechanics come with its kind.

#include <new>
#include <string>

#include "side_experiences/SideExperience.h"

class TrailSideExperience : public SideExperience {
public:
    static TrailSideExperience* create() { return qx::createWith(new (std::nothrow) TrailSideExperience()); }
    // Stays on the host's layer while registered; attaches to any host node.
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override { attachToHost(target, selector); }
    void unregisterSideExperience() override { detachFromHost(); }

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

protected:
    TrailSideExperience() = default;
};
