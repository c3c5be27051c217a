#pragma once
// The rotating wheel beside the reels.
// For now only the question of which machines carry it; the experience itself comes with its subsystem.

#include <string>

class RotatingWheelSideExperience {
public:
    RotatingWheelSideExperience() = delete;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
};
