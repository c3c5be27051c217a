#pragma once
// The brick-breaker side game: ball symbols on a winning line launch the ball.
// For now only the question of which machines carry it; the experience itself comes with its subsystem.

#include <string>

class DxballSideExperience {
public:
    DxballSideExperience() = delete;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
};
