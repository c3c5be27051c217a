#pragma once
// The player's VIP standing on the game server: two questions, answered through notifications (no object).
// - fetchIsVipUnlockedByServer ("getisvipunlocked.php", the device's id): a reply whose "isvipunlocked" is
//   true posts "VIP_UNLOCKED_BY_SERVER" (the lobby then opens the VIP lounge); false, a reply without it, or
//   one that does not read changes nothing. Nothing here ever locks the lounge again.
// - fetchVipStatus ("getvipstatus.php", the player's whole experience as "score" and the device's id): a
//   boolean "isvip" becomes the VIP flag and posts "RECEIVED_VIP_STATUS_DATA_EVENT" (the lounge's VIP service
//   button and its settings' feedback follow the flag); a reply without it changes nothing; any other type
//   there is logged as a value error and keeps the flag, unposted.
// A failed request, a status other than 200 or a body that does not parse changes nothing (logged for the
// last); nothing is asked again here: the lobby and the lounge ask when they are built. The flag starts off
// and lives in memory only. Game thread only.

#include "base/Ref.h"

class VipStatusService : public qx::Ref {
public:
    static constexpr const char* kReplyTag = "Vip Status Service";
    static constexpr const char* kStatusReplyTag = kReplyTag;
    static constexpr const char* kUnlockedByServerEvent = "VIP_UNLOCKED_BY_SERVER";
    static constexpr const char* kReceivedStatusEvent = "RECEIVED_VIP_STATUS_DATA_EVENT";

    // Made on first use with the flag off.
    static VipStatusService* sharedVipStatusService();
    // Lets the service go; the next sharedVipStatusService makes a new one.
    static void releaseVipStatusService();

    void fetchIsVipUnlockedByServer();
    void responseFetchIsVipUnlockedByServer(qx::Ref* reply);

    void fetchVipStatus();
    void responseFetchVipStatus(qx::Ref* reply);
    bool isVip() const { return m_isVip; }
    // Back to the state at creation (no reply yet).
    void reset() { m_isVip = false; }

private:
    VipStatusService() = default;

    static VipStatusService* s_instance;

    bool m_isVip = false;
};
