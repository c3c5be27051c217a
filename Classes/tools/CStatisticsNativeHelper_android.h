#pragma once
// The statistics bridge on Android: static void methods of the Java class "com.util.StatisticsManager".
// A missing class or method makes a call a silent no-op (nothing queued, nothing retried).
//
// Payloads (JsonCpp's fast writer, compact):
//   payment:  {"token", "productName", "price" (the float widened to a double), "currency" (always "USD"),
//              "sandbox", "category"}
//   level-up: {"level", "currencies": [{"name", "amount"}, ... in key order]}; an empty map sends
//              "currencies" as null.

#include "tools/IStatisticsNativeHelper.h"

class CStatisticsNativeHelper_android : public IStatisticsNativeHelper {
public:
    void initWithProtocol(IStatisticsDataProtocol* protocol) override { _protocol = protocol; }
    IStatisticsDataProtocol* getProtocol() const { return _protocol; }

    void applicationDidFinishLaunching() override;
    void onUserAuthorized(const std::string& userId) override;
    void logPaymentEvent(const PaymentEventData& data) override;
    void logLevelUpEvent(int level, const std::map<std::string, int>& currencies) override;
    void logTutorialStartEvent() override;
    void logTutorialEndedEvent() override;
    // An empty name calls nothing.
    void logTutorialPassedEvent(const std::string& name) override;
    void logTutorialStepEvent(int step) override;
    void logSignUpInFacebookEvent() override;
    void logSignUpInNativePlatformEvent() override;
    void logInitialCheckoutEvent() override;
    void logFacebookInviteFriendsEvent() override;
    void logInactiveUserBackEvent() override;
    void logAppOpenEvent() override;

    static std::string paymentJson(const PaymentEventData& data);
    static std::string levelUpJson(int level, const std::map<std::string, int>& currencies);

private:
    IStatisticsDataProtocol* _protocol = nullptr;
};
