#pragma once
// The game server's side of the Easter egg hunt: "geteastereggsdata.php" says whether the hunt runs
// ("is_enabled"), its schedule id ("easter_eggs_schedule_id") and which eggs hide where ("eggs"); every
// collected egg is reported to "reporteastereggcollected.php". The hunt manager owns the one service for
// the life of the process and polls once per run.
// The reply is read as HuntDataService reads it; a walk that reaches the end posts kDataEvent.

#include <string>

#include "events/HuntDataService.h"

class EasterEgg2018;

class EasterEgg2018Service : public HuntDataService {
public:
    static constexpr const char* kPollEndpoint = "geteastereggsdata.php";
    static constexpr const char* kReportEndpoint = "reporteastereggcollected.php";
    static constexpr const char* kPollTag = "EASTER_EGG_2018_POLL_DATA";
    static constexpr const char* kReportTag = "REPORT_EASTER_2018_EGG_COLLECTED";
    static constexpr const char* kDataEvent = "NOTIFICATION_GOT_EASTER_EGG_DATA";
    static constexpr const char* kScheduleKey = "easter_eggs_schedule_id";
    static constexpr const char* kItemsKey = "eggs";
    static constexpr const char* kTypeKey = "egg_type";

    static EasterEgg2018Service* create();

    void reportEggCollected(EasterEgg2018* item, const std::string& scheduleId);
    void responseReportEggCollected(qx::Ref* reply) { responseReportCollected(reply); }

    static std::string reportBody(const EasterEgg2018* item, const std::string& scheduleId);

protected:
    EasterEgg2018Service();
};
