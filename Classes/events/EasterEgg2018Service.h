#pragma once
// The game server's side of the Easter egg hunt: "geteastereggsdata.php" says whether the hunt runs
// ("is_enabled"), its schedule id ("easter_eggs_schedule_id") and which eggs hide where ("eggs"); every
// collected egg is reported to "reporteastereggcollected.php". The hunt manager owns the one service for
// the life of the process and polls once per run.
//
// Reading a poll reply (status 200 and a JSON object, else nothing changes and nothing is announced):
//  - "is_enabled" and the schedule id are written first: an absent key gives false and "", a value the
//    lenient readers cannot turn into a flag or a text keeps what was there (logged);
//  - "eggs" absent or empty announces the reply at once; a value that is no array is logged and announces
//    nothing (the items stay);
//  - the eggs are walked in order; an egg that is no object or lacks one of the six item keys switches the
//    hunt off and stops the walk: the eggs before it stay and nothing is announced;
//  - an egg whose "reward_value" is not a finite amount from 0 up cannot be paid, and one whose type would
//    push its node tag out of the int range cannot be placed: either is left out (logged), the walk goes on;
//  - a walk that reaches the end posts "NOTIFICATION_GOT_EASTER_EGG_DATA" (no object).
// The item list only grows.
// Game thread only; requests go through the task manager's general pool.

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}
class EasterEgg2018;

class EasterEgg2018Service : public qx::Ref {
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
    ~EasterEgg2018Service() override;
    bool init();

    void pollServerForData();
    void responsePollServerForData(qx::Ref* reply);
    void reportEggCollected(EasterEgg2018* item, const std::string& scheduleId);
    void responseReportEggCollected(qx::Ref* reply);

    // The request bodies (the common server parameters plus the service's own keys), as form text.
    static std::string pollBody();
    static std::string reportBody(const EasterEgg2018* item, const std::string& scheduleId);

    bool m_isEnabled = false;
    std::string m_scheduleId;
    // One retained dictionary per accepted egg, in reply order.
    std::vector<qx::Dictionary*> m_itemsData;

protected:
    EasterEgg2018Service() = default;
};
