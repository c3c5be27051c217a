#pragma once
// The letter-collecting side experience: letters on the reels fill words beside them.
// For now only the question of which machines carry it; the experience itself comes with its subsystem.

#include <string>

class ScrabbleSideExperience {
public:
    ScrabbleSideExperience() = delete;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
};
