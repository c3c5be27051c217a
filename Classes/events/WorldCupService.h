#pragma once
// The game server's two per-level tables of the World Cup machine: the win of each cup level, and its
// difficulty, a number of spins from which the machine derives both kick strengths. Entries 0 to 9 serve cup
// levels 1 to 10; entry 10 serves every other level. Compiled-in values apply from creation, until a reply
// arrives and again after a failed request; the machine asks "worldcup/getworldcupdifficultyandwins.php" when
// it opens and on every tenth spin.
//
// Reading a reply (status 200):
//  - a body that is not JSON keeps both tables;
//  - "wins" then "difficulty" are read in order, element 0 to 10, each capped (wins at 100000, spins at 10000);
//  - a root that is no object, a missing member or one that is no array, an array shorter than 11, or an
//    element that is no 32-bit integer stops the reading there (what was read stays, logged);
//  - a win below 0 or a difficulty of 0 or less puts the compiled-in entry in its place (logged): the machine
//    divides by the spins, and a negative prize would take coins.
// Any other status puts the compiled-in tables back. Game thread only.

#include <string>

#include "base/Ref.h"

class WorldCupService : public qx::Ref {
public:
    static constexpr const char* kEndpoint = "worldcup/getworldcupdifficultyandwins.php";
    static constexpr const char* kRequestTag = "World Cup Service";
    static constexpr int kEntries = 11;
    static constexpr int kMaxWin = 100000;
    static constexpr int kMaxSpins = 10000;

    static WorldCupService* create();
    bool init();

    void loadDefaults();
    void pollServer();
    void responseServer(qx::Ref* reply);

    // Entry level - 1 for levels 1 to 10, else entry 10.
    float getWinForCupLevel(int level) const;
    int getNumberOfSpinsForLevel(int level) const;

    static int defaultWin(int entry);
    static int defaultSpins(int entry);
    static std::string requestBody();

protected:
    WorldCupService() = default;

private:
    static int entryForLevel(int level);

    int wins[kEntries] = {};
    int spinsForLevel[kEntries] = {};
};
