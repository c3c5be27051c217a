#pragma once
// Asks the game server for the timed machines of the lobby: those open now and those locked
// ("servermachines/getlockedmachines.php"). Each question has its own in-flight flag: a question is sent
// only while its flag is clear, and its reply clears it. Fire and forget.
//
// The requests and their replies come with the lobby's own work; until then nothing is sent and the flags
// stay clear, so that the first real request is not held back.

class TimedMachinesFetcher {
public:
    TimedMachinesFetcher() = delete;

    static void getOpenMachinesRequest();
    static void getLockedMachinesRequest();
    static void setProcessingRequest(bool processing);
    static void setProcessingLockRequest(bool processing);
    static bool isProcessingRequest();
    static bool isProcessingLockRequest();
};
