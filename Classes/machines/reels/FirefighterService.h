#pragma once
// The two per-level tables of the firefighter machine: the win factor of each fire level, which sets the
// prize paid when the fire is out, and a "difficulty" value per level. Levels 1 to 10 have entries 0 to 9;
// every other level uses entry 10.
//
// create() hands the caller the only reference (not autoreleased). The service observes the reply
// notification from creation until it is destroyed, so a reply that comes back after the machine is gone
// reaches nothing, and one reply updates every service alive at that moment.
//
// A reply of another status than 200 puts the defaults back; a body that is not a JSON object changes
// nothing. "wins" and "difficulty" are arrays read in order (at most 11 elements, the rest ignored) of
// 32-bit integers or texts (their leading digits, 0 without any), each capped at 100000; an absent or null
// member is skipped, a shorter array keeps the entries it does not reach. A member or element of another
// kind puts the defaults back in both tables, entries already read included. Game thread only.

#include <array>

#include "base/Ref.h"

class FirefighterService : public qx::Ref {
public:
    static constexpr const char* kReplyNotification = "FIRE_FIGHTER_SERVICE_NOTIFICATION";
    static constexpr int kLevelCount = 11;
    // A win factor or difficulty from the server is never above this.
    static constexpr int kMaxTableValue = 100000;

    static FirefighterService* create();
    ~FirefighterService() override;

    void loadDefaults();
    // Asks "firefighter/getfirefighterdifficultyandwins.php" with the common parameters; the hub posts the
    // reply as kReplyNotification.
    void pollServer();
    // Observer of kReplyNotification, with the HttpResponse.
    void responsePollServer(qx::Ref* reply);

    float getWinForFireLevel(int level) const;
    int getNumberOfSpinsForLevel(int level) const;

private:
    FirefighterService() = default;

    std::array<int, kLevelCount> m_nWins = {};
    std::array<int, kLevelCount> m_nSpinsPerLevel = {};
};
