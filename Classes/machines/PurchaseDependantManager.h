#pragma once
// The purchase-dependent bar: a bar beside the reels of some machines that the player fills by buying
// currency; its steps grant bonuses on that machine. The machines and their bars are package data,
// "PurchaseBarDefinitions.plist": one entry per theme tag.
// A stage manager: created on first use and kept for the life of the process.

#include <string>

#include "stage/StageManager.h"

class PurchaseDependantManager : public StageManager {
public:
    static PurchaseDependantManager* sharedManager();
    // True when the definitions give the tag a bar of a known bonus type (read anew at every call).
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "PurchaseDependantManager"; }

private:
    PurchaseDependantManager() = default;
};
