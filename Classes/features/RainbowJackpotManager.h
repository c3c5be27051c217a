#pragma once
// The rainbow jackpot of one machine.
// A stage manager: created on first use and kept for the life of the process; the stage factory attaches
// it to the machines it serves.

#include <string>

#include "stage/StageManager.h"

class RainbowJackpotManager : public StageManager {
public:
    static RainbowJackpotManager* sharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "RainbowJackpotManager"; }

private:
    RainbowJackpotManager() = default;
};
