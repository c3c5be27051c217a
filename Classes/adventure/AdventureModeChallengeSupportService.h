#pragma once
// Challenge changes made by customer support for this player. Game thread only.

class AdventureModeChallengeSupportService {
public:
    AdventureModeChallengeSupportService() = delete;
    static void pollServer();
};
