#pragma once
// The speed-up of the player's level progress that the server may grant: a whole factor from 1 to 5 that the
// machine's level-progress display multiplies the current experience by. Each machine screen owns one.
//
// create() hands the caller the only reference (no deferred release). The service observes the reply
// notification from creation until it is destroyed, so a reply that comes back after the machine is gone
// reaches nothing; one reply updates every service alive at that moment. The factor is not saved.
//
// A reply changes the factor only when it is status 200, a JSON object and "isenabled" is the boolean true;
// "experiencefactor" may be a number or a string starting with a decimal number (anything else counts as 0),
// and is clamped to 1-5 with its fraction dropped, so the factor in force is always 1 to 5. Game thread only.

#include "base/Ref.h"

class ExperienceFactorService : public qx::Ref {
public:
    static constexpr const char* kReplyNotification = "LOAD_EXPERIENCEFACTOR_FROM_SERVER";
    static constexpr int kMinFactor = 1;
    static constexpr int kMaxFactor = 5;

    static ExperienceFactorService* create();
    ~ExperienceFactorService() override;

    // Asks "getexperiencefactor.php" (no parameters); the hub posts the reply as kReplyNotification.
    void tryLoadingExperienceFactorFromServer();
    // Observer of kReplyNotification, with the HttpResponse.
    void responseExperienceFactor(qx::Ref* reply);

    int getExperienceFactor() const { return m_nExperienceFactor; }

private:
    ExperienceFactorService() = default;

    int m_nExperienceFactor = kMinFactor;
};
