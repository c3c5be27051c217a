#pragma once
// The game server's side of the Halloween pumpkin hunt: "gethalloweenpumpkinsdata.php" says whether the hunt runs
// ("is_enabled"), its schedule id ("halloween_pumpkins_schedule_id") and which pumpkins hide where ("pumpkins"); every
// collected pumpkin is reported to "reporthalloweenpumpkincollected.php". The hunt manager owns the one service for
// the life of the process and polls once per run.
//
// Reading a poll reply (status 200 and a JSON object, else nothing changes and nothing is announced):
//  - "is_enabled" and the schedule id are written first: an absent key gives false and "", a value the
//    lenient readers cannot turn into a flag or a text keeps what was there (logged);
//  - "pumpkins" absent or empty announces the reply at once; a value that is no array is logged and announces
//    nothing (the items stay);
//  - the pumpkins are walked in order; a pumpkin that is no object or lacks one of the six item keys switches the
//    hunt off and stops the walk: the pumpkins before it stay and nothing is announced;
//  - a pumpkin whose "reward_value" is not a finite amount from 0 up cannot be paid, and one whose type would
//    push its node tag out of the int range cannot be placed: either is left out (logged), the walk goes on;
//  - a walk that reaches the end posts "NOTIFICATION_GOT_HALLOWEEN_2018_DATA" (no object).
// The item list only grows.
// Game thread only; requests go through the task manager's general pool.

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}
class Halloween2018Pumpkin;

class Halloween2018Service : public qx::Ref {
public:
    static constexpr const char* kPollEndpoint = "gethalloweenpumpkinsdata.php";
    static constexpr const char* kReportEndpoint = "reporthalloweenpumpkincollected.php";
    static constexpr const char* kPollTag = "HALLOWEEN_2018_POLL_DATA";
    static constexpr const char* kReportTag = "REPORT_HALLOWEEN_2018_PUMPKIN_COLLECTED";
    static constexpr const char* kDataEvent = "NOTIFICATION_GOT_HALLOWEEN_2018_DATA";
    static constexpr const char* kScheduleKey = "halloween_pumpkins_schedule_id";
    static constexpr const char* kItemsKey = "pumpkins";
    static constexpr const char* kTypeKey = "pumpkin_type";

    static Halloween2018Service* create();
    ~Halloween2018Service() override;
    bool init();

    void pollServerForData();
    void responsePollServerForData(qx::Ref* reply);
    void reportPumpkinCollected(Halloween2018Pumpkin* item, const std::string& scheduleId);
    void responseReportPumpkinCollected(qx::Ref* reply);

    // The request bodies (the common server parameters plus the service's own keys), as form text.
    static std::string pollBody();
    static std::string reportBody(const Halloween2018Pumpkin* item, const std::string& scheduleId);

    bool m_isEnabled = false;
    std::string m_scheduleId;
    // One retained dictionary per accepted pumpkin, in reply order.
    std::vector<qx::Dictionary*> m_itemsData;

protected:
    Halloween2018Service() = default;
};
