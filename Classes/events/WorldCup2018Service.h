#pragma once
// The game server's side of the World Cup ball hunt: "getworldcupballsdata.php" says whether the hunt runs
// ("is_enabled"), its schedule id ("worldcup_balls_schedule_id") and which balls hide where ("balls"); every
// collected ball is reported to "reportworldcupballcollected.php". The hunt manager owns the one service for
// the life of the process and polls once per run.
//
// Reading a poll reply (status 200 and a JSON object, else nothing changes and nothing is announced):
//  - "is_enabled" and the schedule id are written first: an absent key gives false and "", a value the
//    lenient readers cannot turn into a flag or a text keeps what was there (logged);
//  - "balls" absent or empty announces the reply at once; a value that is no array is logged and announces
//    nothing (the items stay);
//  - the balls are walked in order; a ball that is no object or lacks one of the six item keys switches the
//    hunt off and stops the walk: the balls before it stay and nothing is announced;
//  - a ball whose "reward_value" is not a finite amount from 0 up cannot be paid, and one whose type would
//    push its node tag out of the int range cannot be placed: either is left out (logged), the walk goes on;
//  - a walk that reaches the end posts "NOTIFICATION_GOT_WORLD_CUP_DATA" (no object).
// The item list only grows.
// Game thread only; requests go through the task manager's general pool.

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}
class WorldCup2018Ball;

class WorldCup2018Service : public qx::Ref {
public:
    static constexpr const char* kPollEndpoint = "getworldcupballsdata.php";
    static constexpr const char* kReportEndpoint = "reportworldcupballcollected.php";
    static constexpr const char* kPollTag = "WORLD_CUP_2018_POLL_DATA";
    static constexpr const char* kReportTag = "REPORT_WORLD_CUP_2018_BALL_COLLECTED";
    static constexpr const char* kDataEvent = "NOTIFICATION_GOT_WORLD_CUP_DATA";
    static constexpr const char* kScheduleKey = "worldcup_balls_schedule_id";
    static constexpr const char* kItemsKey = "balls";
    static constexpr const char* kTypeKey = "ball_type";

    static WorldCup2018Service* create();
    ~WorldCup2018Service() override;
    bool init();

    void pollServerForData();
    void responsePollServerForData(qx::Ref* reply);
    void reportBallCollected(WorldCup2018Ball* item, const std::string& scheduleId);
    void responseReportBallCollected(qx::Ref* reply);

    // The request bodies (the common server parameters plus the service's own keys), as form text.
    static std::string pollBody();
    static std::string reportBody(const WorldCup2018Ball* item, const std::string& scheduleId);

    bool m_isEnabled = false;
    std::string m_scheduleId;
    // One retained dictionary per accepted ball, in reply order.
    std::vector<qx::Dictionary*> m_itemsData;

protected:
    WorldCup2018Service() = default;
};
