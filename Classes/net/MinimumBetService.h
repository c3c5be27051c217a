#pragma once
// The server's minimum bets by player level ("getminimumbetdata.php"), asked once at launch. The reply is
// read by TaskManager::MinimumBetService_responsePollServerForData into "minimumBetsJson".

#include "base/Ref.h"

class MinimumBetService : public qx::Ref {
public:
    static MinimumBetService* sharedService();
    // Fire and forget.
    static void pollServerForData();

private:
    MinimumBetService() = default;
};
