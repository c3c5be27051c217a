#pragma once
// The puzzle experience: puzzle pieces won on a few machines fill a board.
// A stage manager: created on first use and kept for the life of the process; the stage factory attaches
// it to the machines it serves.

#include <string>

#include "stage/StageManager.h"

class PuzzleExperienceManager : public StageManager {
public:
    static PuzzleExperienceManager* sharedManager();
    // The puzzle machines, while no adventure challenge runs (a challenge has rules of its own).
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "PuzzleExperienceManager"; }

private:
    PuzzleExperienceManager() = default;
};
