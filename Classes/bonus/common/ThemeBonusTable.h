#pragma once
// The machines that have a bonus game of their own, and the game of each: the table the stage asks when a
// spin opens the themed bonus (StageHooks::createThemedBonus, filled by app/InstallStageHooks.cpp).

#include <string>
#include <vector>

class Bonus;

class ThemeBonusTable {
public:
    ThemeBonusTable() = delete;

    // The theme's own game, autoreleased, with no responder and on no node; nullptr for a theme without one.
    static Bonus* create(const std::string& theme);
    // The pictures that game makes sprites of as it opens, for its opener to have decoded first (none for a
    // theme without a game).
    static std::vector<std::string> pictures(const std::string& theme);
};
