#pragma once
// The dragon eggs collected on some machines.
// A stage manager: created on first use and kept for the life of the process; the stage factory attaches
// it to the machines it serves.

#include <string>

#include "stage/StageManager.h"

class DragonEggsCollectionManager : public StageManager {
public:
    static DragonEggsCollectionManager* sharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "DragonEggsCollectionManager"; }

private:
    DragonEggsCollectionManager() = default;
};
