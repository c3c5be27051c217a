#pragma once
// The progressive jackpot of a few machines, growing with every bet.
// A stage manager: created on first use and kept for the life of the process; the stage factory attaches
// it to the machines it serves.

#include <string>

#include "stage/StageManager.h"

class ProgressiveJackpotManager : public StageManager {
public:
    static ProgressiveJackpotManager* sharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "ProgressiveJackpotManager"; }

private:
    ProgressiveJackpotManager() = default;
};
