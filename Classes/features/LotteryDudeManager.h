#pragma once
// The lottery phone call: a call on some machines that offers a prize.
// A stage manager: created on first use and kept for the life of the process; the stage factory attaches
// it to the machines it serves.

#include <string>

#include "stage/StageManager.h"

class LotteryDudeManager : public StageManager {
public:
    static LotteryDudeManager* sharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "LotteryDudeManager"; }

private:
    LotteryDudeManager() = default;
};
