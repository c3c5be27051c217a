#pragma once
// Asks the game server which machines it opens for a while or for good
// ("servermachines/getopenmachines.php") and which it locks again ("servermachines/getlockedmachines.php").
// The app asks each time it becomes active: open machines first, then locked ones. Each question has its
// own in-flight flag: a question is sent only while its flag is clear, and the handling of its reply,
// whatever the reply, clears it.
//
// The replies are read by the hub (TaskManager::openMachinesResponse and
// TaskManager::responseLockedMachinesRequest), which store the lists, post "GOT_SERVER_MACHINES_EVENT"
// and clear the flags here.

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
};
