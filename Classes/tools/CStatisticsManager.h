#pragma once
// The statistics bridge's platform-neutral manager: forwards statistics events (payments, level-ups,
// tutorial steps, sign-ups, invitations, returns, app opens) to its platform helper, which hands them to
// the Java half's statistics manager, and answers the data protocol with fixed values.
//
// One manager for the process, made on first use under a one-time guard (so a first use from another
// thread is safe) and destroyed at exit; it owns its helper. The application makes it at launch.

#include <map>
#include <string>

#include "tools/IStatisticsDataProtocol.h"

class IStatisticsNativeHelper;
struct PaymentEventData;

class CStatisticsManager : public IStatisticsDataProtocol {
public:
    static CStatisticsManager* sharedManager();
    static CStatisticsManager* shared();

    // A manager over the given helper (owned; nullptr: every event does nothing), which gets this manager as
    // its protocol. The shared manager uses createStatisticsNativeHelper().
    explicit CStatisticsManager(IStatisticsNativeHelper* helper);
    ~CStatisticsManager() override;
    CStatisticsManager(const CStatisticsManager&) = delete;
    CStatisticsManager& operator=(const CStatisticsManager&) = delete;

    // The data protocol: an empty support id and zero values.
    std::string getSupportId() override;
    int getCurrentLevel() override { return 0; }
    int getCurrentHardValue() override { return 0; }
    int getCurrentSoftValue() override { return 0; }

    void applicationDidFinishLaunching();
    // Keeps the user id, then forwards it.
    void onUserAuthorized(const std::string& userId);
    const std::string& getUserId() const { return _userId; }
    void logPaymentEvent(const PaymentEventData& data);
    void logLevelUpEvent(int level, const std::map<std::string, int>& currencies);
    void logTutorialStartEvent();
    void logTutorialEndedEvent();
    void logTutorialPassedEvent(const std::string& name);
    void logTutorialStepEvent(int step);
    void logSignUpInFacebookEvent();
    void logSignUpInNativePlatformEvent();
    void logInitialCheckoutEvent();
    void logFacebookInviteFriendsEvent();
    void logInactiveUserBackEvent();
    void logAppOpenEvent();

private:
    std::string _userId;
    IStatisticsNativeHelper* _helper = nullptr;
};
