#pragma once
// Keeps the persisted paying-player flag up to date: asks the game server at launch and sets the flag itself
// when a purchase completes during the session. One object for the process. Game thread only.

#include "base/Ref.h"

class PayingUserStatusService : public qx::Ref {
public:
    static PayingUserStatusService* sharedPayingUserStatusService();
    static void releasePayingUserStatusService();
    ~PayingUserStatusService() override;

    // Observer of "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT".
    void onPurchaseSuccessfulDuringAppRunning(qx::Ref* object);
    void fetchIsPayingUser();
    // Only the JSON value true of "ispayinguser" sets the flag; any other value clears it; a missing or
    // null member changes nothing.
    void fetchIsPayingUserResponse(qx::Ref* response);

private:
    PayingUserStatusService() = default;
};
