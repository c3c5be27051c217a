#pragma once
// The super-card albums: cards won on spins of some machines.
// A stage manager: created on first use and kept for the life of the process; the stage factory attaches
// it to the machines it serves.

#include <string>

#include "stage/StageManager.h"

class SuperCardsManager : public StageManager {
public:
    static SuperCardsManager* sharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "SuperCardsManager"; }
    // The feature package "super_cards" is downloaded and present.
    static bool isSuperCardsFeatureAvailable();

private:
    SuperCardsManager() = default;
};
