#pragma once
// The game server's side of the Halloween pumpkin hunt: "gethalloweenpumpkinsdata.php" says whether the hunt runs
// ("is_enabled"), its schedule id ("halloween_pumpkins_schedule_id") and which pumpkins hide where ("pumpkins"); every
// collected pumpkin is reported to "reporthalloweenpumpkincollected.php". The hunt manager owns the one service for
// the life of the process and polls once per run.
// The reply is read as HuntDataService reads it; a walk that reaches the end posts kDataEvent.

#include <string>

#include "events/HuntDataService.h"

class Halloween2018Pumpkin;

class Halloween2018Service : public HuntDataService {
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

    void reportPumpkinCollected(Halloween2018Pumpkin* item, const std::string& scheduleId);
    void responseReportPumpkinCollected(qx::Ref* reply) { responseReportCollected(reply); }

    static std::string reportBody(const Halloween2018Pumpkin* item, const std::string& scheduleId);

protected:
    Halloween2018Service();
};
