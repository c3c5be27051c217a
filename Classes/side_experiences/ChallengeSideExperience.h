#pragma once
// The challenge side experience: a trial of spins with its own goal.
// For now only the question of which machines carry it; the experience itself comes with its subsystem.

#include <string>

class ChallengeSideExperience {
public:
    ChallengeSideExperience() = delete;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
};
