#pragma once
// The cascade count bar: cascades fill a bar that grants free spins or a win multiplier.
// For now only the question of which machines carry it; the experience itself comes with its subsystem.

#include <string>

class CascadeCountBarSideExperience {
public:
    CascadeCountBarSideExperience() = delete;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
};
