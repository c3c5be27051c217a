#pragma once
// The game server's side of a hunt: the poll endpoint says whether the hunt runs ("is_enabled"), its
// schedule id and which items hide where; every collected item is reported to the report endpoint. Each
// hunt's service is a subclass naming those endpoints, keys, tags and log texts (a Hunt); the hunt manager
// owns the one service for the life of the process and polls once per run.
//
// Reading a poll reply (status 200 and a JSON object, else nothing changes and nothing is announced):
//  - "is_enabled" and the schedule id are written first: an absent key gives false and "", a value the
//    lenient readers cannot turn into a flag or a text keeps what was there (logged);
//  - the item list absent or empty announces the reply at once; a value that is no array is logged and announces
//    nothing (the items stay);
//  - the items are walked in order; an item that is no object or lacks one of the six item keys switches the
//    hunt off and stops the walk: the items before it stay and nothing is announced;
//  - an item whose "reward_value" is not a finite amount from 0 up cannot be paid, and one whose type would
//    push its node tag out of the int range cannot be placed: either is left out (logged), the walk goes on;
//  - a walk that reaches the end posts the hunt's data event (no object).
// The item list only grows.
// Game thread only; requests go through the task manager's general pool.

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}
class HuntItem;

class HuntDataService : public qx::Ref {
public:
    // What tells one hunt's service from another.
    struct Hunt {
        const char* where;        // the log prefix of a poll reply
        const char* reportError;  // the log text of a failed report, with one %s for the body
        const char* pollEndpoint;
        const char* reportEndpoint;
        const char* pollTag;
        const char* reportTag;
        const char* dataEvent;
        const char* scheduleKey;
        const char* itemsKey;
        const char* typeKey;
        int nodeTagBase;
    };

    ~HuntDataService() override;
    bool init();

    void pollServerForData();
    void responsePollServerForData(qx::Ref* reply);
    void reportCollected(HuntItem* item, const std::string& scheduleId);
    void responseReportCollected(qx::Ref* reply);

    // The request bodies (the common server parameters plus the service's own keys), as form text.
    static std::string pollBody();
    static std::string reportBodyFor(const Hunt& hunt, const HuntItem* item, const std::string& scheduleId);

    bool m_isEnabled = false;
    std::string m_scheduleId;
    // One retained dictionary per accepted item, in reply order.
    std::vector<qx::Dictionary*> m_itemsData;

protected:
    explicit HuntDataService(const Hunt& hunt) : m_hunt(hunt) {}

private:
    const Hunt& m_hunt;
};
