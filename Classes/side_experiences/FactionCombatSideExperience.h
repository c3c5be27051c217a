#pragma once
// The faction combat side game: two factions fight beside the reels of a gem machine.
// For now only the question of which machines carry it; the experience itself comes with its subsystem.

#include <string>

class FactionCombatSideExperience {
public:
    FactionCombatSideExperience() = delete;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
};
