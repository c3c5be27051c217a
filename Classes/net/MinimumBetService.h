#pragma once
// The minimum bets per machine, asked from the game server ("getminimumbetdata.php").

#include "base/Ref.h"

class MinimumBetService : public qx::Ref {
public:
    static MinimumBetService* sharedService();
    // Fire and forget.
    static void pollServerForData();
    void responseServerData(qx::Ref* reply);

private:
    MinimumBetService() = default;
};
