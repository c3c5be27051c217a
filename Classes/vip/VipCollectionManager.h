#pragma once
// The VIP collection hall: items won on the VIP lounge machines.
// A stage manager: created on first use and kept for the life of the process; the stage factory attaches
// it to the machines it serves.

#include <string>

#include "stage/StageManager.h"

class VipCollectionManager : public StageManager {
public:
    static VipCollectionManager* sharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "VipCollectionManager"; }

private:
    VipCollectionManager() = default;
};
