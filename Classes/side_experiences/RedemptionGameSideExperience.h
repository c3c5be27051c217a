#pragma once
// The redemption game: trigger symbols fill a counter that opens an arcade side game.
// For now only the question of which machines carry it; the experience itself comes with its subsystem.

#include <string>

class RedemptionGameSideExperience {
public:
    RedemptionGameSideExperience() = delete;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
};
