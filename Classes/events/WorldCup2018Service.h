#pragma once
// The game server's side of the World Cup ball hunt: "getworldcupballsdata.php" says whether the hunt runs
// ("is_enabled"), its schedule id ("worldcup_balls_schedule_id") and which balls hide where ("balls"); every
// collected ball is reported to "reportworldcupballcollected.php". The hunt manager owns the one service for
// the life of the process and polls once per run.
// The reply is read as HuntDataService reads it; a walk that reaches the end posts kDataEvent.

#include <string>

#include "events/HuntDataService.h"

class WorldCup2018Ball;

class WorldCup2018Service : public HuntDataService {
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

    void reportBallCollected(WorldCup2018Ball* item, const std::string& scheduleId);
    void responseReportBallCollected(qx::Ref* reply) { responseReportCollected(reply); }

    static std::string reportBody(const WorldCup2018Ball* item, const std::string& scheduleId);

protected:
    WorldCup2018Service();
};
