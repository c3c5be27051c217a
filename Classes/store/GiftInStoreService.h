#pragma once
// The gift waiting in the store: the game server is asked for it every 900 s, for as long as the process
// lives. Starting the schedule again keeps the one timer. Game thread only.

#include "base/Ref.h"

class GiftInStoreService : public qx::Ref {
public:
    static constexpr float kPollInterval = 900.f;

    static GiftInStoreService* Instance();

    void startServerPollingSchedule();
    bool isPollingScheduled() const;
    // One question to the server ("getgiftinstoredata.php"); the store reads the answer.
    void pollServer();
    void responseGiftInStoreData(qx::Ref* reply);

private:
    GiftInStoreService() = default;
};
