#pragma once
// Three symbols of one element in a row or a reel vanish in the next cascade and pay a small award.
// For now its theme and a side experience that answers no at every point, so its machines play as plain
// cascading hosts; the mechanics come with its kind.

#include <new>
#include <string>

#include "side_experiences/SideExperience.h"

class CascadeColsRowsCrossSideExperience : public SideExperience {
public:
    static CascadeColsRowsCrossSideExperience* create() {
        return qx::createWith(new (std::nothrow) CascadeColsRowsCrossSideExperience());
    }
    // Stays on the host's layer while registered.
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override { attachToHost(target, selector); }
    void unregisterSideExperience() override { detachFromHost(); }

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

protected:
    CascadeColsRowsCrossSideExperience() = default;
};
