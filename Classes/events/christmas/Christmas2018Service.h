#pragma once
// The game server's side of the Christmas 2018 centre: "getchristmascenterdata.php" says whether the
// season runs ("is_enabled"), whether it snows in the lobby, whether the flying Santa replaces the flying
// sack's bag, and which gifts hang on the tree of the current schedule id; every opened gift is reported to
// "reportchristmascenteritemcollected.php". The manager owns the one service for the life of the process.
//
// Reading a poll reply (status 200 and a JSON object, else nothing changes):
//  - the three top-level switches are written first on every reply that parses: an absent key is false, a
//    value the lenient readers cannot turn into a flag keeps the switch as it was (logged);
//  - "christmas_tree_gifts_feature" must be an object holding "is_enabled", "christmas_tree_gifts_schedule_id"
//    and "gifts" (an array); otherwise the tree fields stay as they were and nothing is announced;
//  - the gifts are walked in order; a gift that is no object or lacks one of "type", "reward_type",
//    "reward_value", "is_claimed" stops the walk (the gifts before it stay, nothing is announced);
//  - a gift whose type is outside 1 to 10 (it has no slot) or whose amount is not a finite number from 0 up
//    is left out and logged, and the walk goes on; gifts past the tenth are left out and logged too (the tree
//    has ten slots);
//  - a walk that reaches the end posts "NOTIFICATION_GOT_CHRISTMAS_2018_DATA" (no object).
// The gift list only grows: the manager polls once per run.
// Game thread only; requests go through the task manager's general pool.

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}
class Christmas2018Gift;

class Christmas2018Service : public qx::Ref {
public:
    static constexpr const char* kPollEndpoint = "getchristmascenterdata.php";
    static constexpr const char* kReportEndpoint = "reportchristmascenteritemcollected.php";
    static constexpr const char* kPollTag = "CHRISTMAS_2018_POLL_DATA";
    static constexpr const char* kReportTag = "REPORT_CHRISTMAS_2018_GIFT_COLLECTED";
    static constexpr const char* kDataEvent = "NOTIFICATION_GOT_CHRISTMAS_2018_DATA";
    static constexpr size_t kMaxGifts = 10;

    static Christmas2018Service* create();
    ~Christmas2018Service() override;
    bool init();

    void pollServerForData();
    void responsePollServerForData(qx::Ref* reply);
    void reportGiftCollected(Christmas2018Gift* gift, const std::string& scheduleId);
    void responseReportGiftCollected(qx::Ref* reply);

    // The request bodies (the common server parameters plus the service's own keys), as form text.
    static std::string pollBody();
    static std::string reportBody(const Christmas2018Gift* gift, const std::string& scheduleId);

    bool m_isEnabled = false;
    // One retained dictionary per accepted gift, in reply order.
    std::vector<qx::Dictionary*> m_giftsData;
    bool m_isTreeGiftsEnabled = false;
    bool m_isSnowInLobbyEnabled = false;
    std::string m_scheduleId;
    bool m_isFlyingSantaEnabled = false;

protected:
    Christmas2018Service() = default;
};
