#pragma once
// The player's VIP standing on the game server.
// - fetchIsVipUnlockedByServer ("getisvipunlocked.php"): a reply whose "isvipunlocked" is true posts
//   "VIP_UNLOCKED_BY_SERVER"; any other reply changes nothing.
// - fetchVipStatus ("getvipstatus.php"): the VIP flag (false until a reply says otherwise) is the bool
//   "isvip" of the reply; a reply without it, or with any other type there, keeps the flag and is logged.
//   Every reply that could be read posts "RECEIVED_VIP_STATUS_DATA_EVENT" (the VIP lounge's service button
//   follows the flag).
// Game thread only.

#include "base/Ref.h"

class VipStatusService : public qx::Ref {
public:
    static constexpr const char* kStatusReplyTag = "vipStatus";
    static constexpr const char* kReceivedStatusEvent = "RECEIVED_VIP_STATUS_DATA_EVENT";

    static VipStatusService* sharedVipStatusService();

    void fetchIsVipUnlockedByServer();
    void responseIsVipUnlockedByServer(qx::Ref* reply);

    void fetchVipStatus();
    void responseVipStatus(qx::Ref* reply);
    bool isVip() const { return m_isVip; }
    // Back to the state at creation (no reply yet).
    void reset() { m_isVip = false; }

private:
    VipStatusService() = default;

    bool m_isVip = false;
};
