#pragma once
// Asks the game server whether it has unlocked the VIP lounge for the player ("getisvipunlocked.php").
// A reply whose "isvipunlocked" is true posts "VIP_UNLOCKED_BY_SERVER"; any other reply changes nothing.
// Game thread only.

#include "base/Ref.h"

class VipStatusService : public qx::Ref {
public:
    static VipStatusService* sharedVipStatusService();

    void fetchIsVipUnlockedByServer();
    void responseIsVipUnlockedByServer(qx::Ref* reply);

private:
    VipStatusService() = default;
};
