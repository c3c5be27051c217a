#pragma once
// The machines that have a bonus game of their own, and the game of each: the table the stage asks when a
// spin opens the themed bonus (StageHooks::createThemedBonus, filled by app/InstallStageHooks.cpp).

#include <string>

class Bonus;

class ThemeBonusTable {
public:
    ThemeBonusTable() = delete;

    // The theme's own game, autoreleased, with no responder and on no node; nullptr for a theme without one.
    static Bonus* create(const std::string& theme);
};
