#pragma once
// Asks the game server which machines it opens for a while or for good
// ("servermachines/getopenmachines.php") and which it locks again ("servermachines/getlockedmachines.php").
// The app asks each time it becomes active: open machines first, then locked ones. Each question has its
// own in-flight flag: a question is sent only while its flag is clear, and the handling of its reply,
// whatever the reply, clears it.
//
// Replies (game thread):
// - open machines, status 200: each element of "openMachines" with the texts "machine_name" and "endDate"
//   is either unlocked for good ("is_permanent" true) or joins the list of machines the server opens for a
//   while (AppSettings::setServerUnlockedMachines replaces the list); then "GOT_SERVER_MACHINES_EVENT".
// - locked machines, status 200: each element of a non-empty "lockedMachines" with a text "machine_name"
//   either loses its unlock for good ("is_permanent" true) or joins the list of locked machines with the end
//   date "UNKNOWN_DATE"; then "GOT_SERVER_MACHINES_EVENT". Any other status only posts the event.
// A body "null", one that does not parse, or a list that is missing or not an array changes nothing (logged);
// an element that is not an object or whose fields are missing or not texts is skipped (logged). Only a
// JSON true counts as "is_permanent".

#include "base/Ref.h"

class TimedMachinesFetcher {
public:
    TimedMachinesFetcher() = delete;

    static constexpr const char* kServerMachinesEvent = "GOT_SERVER_MACHINES_EVENT";
    static constexpr const char* kOpenMachinesEndpoint = "servermachines/getopenmachines.php";
    static constexpr const char* kLockedMachinesEndpoint = "servermachines/getlockedmachines.php";

    static void getOpenMachinesRequest();
    static void getLockedMachinesRequest();
    static void setProcessingRequest(bool processing);
    static void setProcessingLockRequest(bool processing);
    static bool isProcessingRequest();
    static bool isProcessingLockRequest();

    // The reply handlers (an HttpResponse each).
    static void openMachinesResponse(qx::Ref* reply);
    static void responseLockedMachinesRequest(qx::Ref* reply);
};
