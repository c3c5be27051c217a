#pragma once
// The platform side of the statistics bridge: hands each statistics event to the platform's statistics
// manager. Payloads with fields travel as compact JSON text.

#include <map>
#include <string>

class IStatisticsDataProtocol;
struct PaymentEventData;

class IStatisticsNativeHelper {
public:
    virtual ~IStatisticsNativeHelper() = default;
    // The protocol is kept, not owned.
    virtual void initWithProtocol(IStatisticsDataProtocol* protocol) = 0;
    virtual void applicationDidFinishLaunching() = 0;
    virtual void onUserAuthorized(const std::string& userId) = 0;
    virtual void logPaymentEvent(const PaymentEventData& data) = 0;
    // currencies: name -> amount, sent in key order.
    virtual void logLevelUpEvent(int level, const std::map<std::string, int>& currencies) = 0;
    virtual void logTutorialStartEvent() = 0;
    virtual void logTutorialEndedEvent() = 0;
    virtual void logTutorialPassedEvent(const std::string& name) = 0;
    virtual void logTutorialStepEvent(int step) = 0;
    virtual void logSignUpInFacebookEvent() = 0;
    virtual void logSignUpInNativePlatformEvent() = 0;
    virtual void logInitialCheckoutEvent() = 0;
    virtual void logFacebookInviteFriendsEvent() = 0;
    virtual void logInactiveUserBackEvent() = 0;
    virtual void logAppOpenEvent() = 0;
};

// A new helper of the platform (the Android one), owned by the caller, with no protocol set.
IStatisticsNativeHelper* createStatisticsNativeHelper();
