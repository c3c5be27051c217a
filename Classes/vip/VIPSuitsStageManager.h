#pragma once
// The VIP suits: card suits collected on the VIP lounge machines.
// A stage manager: created on first use and kept for the life of the process; the stage factory attaches
// it to the machines it serves.

#include <string>

#include "stage/StageManager.h"

class VIPSuitsStageManager : public StageManager {
public:
    static VIPSuitsStageManager* sharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "VIPSuitsStageManager"; }

private:
    VIPSuitsStageManager() = default;
};
