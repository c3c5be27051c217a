#pragma once
// The trail side experience: symbols move a marker along a trail.
// For now only the question of which machines carry it; the experience itself comes with its subsystem.

#include <string>

class TrailSideExperience {
public:
    TrailSideExperience() = delete;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
};
