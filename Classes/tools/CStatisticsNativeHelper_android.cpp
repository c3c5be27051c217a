/*
 * Turns each statistics event into a static call on one Java class through JNI. Events without
 * data, with text and with a number differ in their JNI signature; payments and level-ups are
 * first packed into a JSON string and travel as text. No state is kept between events, so each
 * call stands alone.
 */
#include "tools/CStatisticsNativeHelper_android.h"

#include <json/json.h>

#include "platform/jni/JniHelper.h"
#include "tools/PaymentEventData.h"

using namespace qx;

namespace {

// The Java class is named with dots, as the statistics library gives it.
const char* const kStatisticsClass = "com.util.StatisticsManager";

// The method name and signature are matched against the Java class at run time, so the compiler
// won't notice a mismatch. "()V" means no arguments and no result.
void callVoid(const char* method) {
    JniHelper::callStaticVoidMethod(kStatisticsClass, method, "()V");
}

void callWithText(const char* method, const std::string& text) {
    JniHelper::callStaticVoidMethod(kStatisticsClass, method, "(Ljava/lang/String;)V", text);
}

// The fast writer puts everything on one line and ends it with a line feed, which is part of the
// string sent.
std::string compact(const Json::Value& value) {
    Json::FastWriter writer;
    return writer.write(value);
}

}  // namespace

// The caller takes ownership; CStatisticsManager deletes the helper in its destructor.
IStatisticsNativeHelper* createStatisticsNativeHelper() {
    return new CStatisticsNativeHelper_android();
}

std::string CStatisticsNativeHelper_android::paymentJson(const PaymentEventData& data) {
    Json::Value root(Json::objectValue);
    root["token"] = data.token;
    root["productName"] = data.productName;
    // Widening keeps the float's rounding, so a price of 4.99 becomes about 4.98999977.
    root["price"] = static_cast<double>(data.price);
    // The statistics manager counts every price in dollars, whatever the store's currency.
    root["currency"] = "USD";
    root["sandbox"] = data.sandbox;
    root["category"] = data.category;
    return compact(root);
}

// Both the map and JsonCpp's objects are ordered by key. Level 5 with gold 10 and gems 3 gives
// {"currencies":[{"amount":3,"name":"gems"},{"amount":10,"name":"gold"}],"level":5}.
std::string CStatisticsNativeHelper_android::levelUpJson(int level, const std::map<std::string, int>& currencies) {
    Json::Value root(Json::objectValue);
    root["level"] = level;
    // Made as null and turned into an array by the first entry: the Java side reads null for no currencies.
    Json::Value& list = root["currencies"];
    for (const auto& entry : currencies) {
        Json::Value currency(Json::objectValue);
        currency["name"] = entry.first;
        currency["amount"] = entry.second;
        list.append(currency);
    }
    return compact(root);
}

void CStatisticsNativeHelper_android::applicationDidFinishLaunching() {
    callVoid("nativeApplicationDidFinishLaunching");
}

void CStatisticsNativeHelper_android::onUserAuthorized(const std::string& userId) {
    callWithText("nativeOnUserAuthorized", userId);
}

void CStatisticsNativeHelper_android::logPaymentEvent(const PaymentEventData& data) {
    callWithText("nativeLogPaymentEvent", paymentJson(data));
}

void CStatisticsNativeHelper_android::logLevelUpEvent(int level, const std::map<std::string, int>& currencies) {
    callWithText("nativeLogLevelUp", levelUpJson(level, currencies));
}

void CStatisticsNativeHelper_android::logTutorialStartEvent() {
    callVoid("nativeLogTutorialStartEvent");
}

void CStatisticsNativeHelper_android::logTutorialEndedEvent() {
    callVoid("nativeLogTutorialEndedEvent");
}

void CStatisticsNativeHelper_android::logTutorialPassedEvent(const std::string& name) {
    // Only this event filters its text; onUserAuthorized() forwards an empty id as it is.
    if (name.empty()) return;
    callWithText("nativeLogTutorialPassedEvent", name);
}

void CStatisticsNativeHelper_android::logTutorialStepEvent(int step) {
    // Called directly because the two helpers above cover only no argument or one string; "(I)V"
    // takes a single int.
    JniHelper::callStaticVoidMethod(kStatisticsClass, "nativeLogTutorialStepEvent", "(I)V", step);
}

void CStatisticsNativeHelper_android::logSignUpInFacebookEvent() {
    callVoid("nativeLogSignUpInFacebookEvent");
}

void CStatisticsNativeHelper_android::logSignUpInNativePlatformEvent() {
    callVoid("nativeLogSignUpInNativePlatformEvent");
}

void CStatisticsNativeHelper_android::logInitialCheckoutEvent() {
    callVoid("nativeLogInitialCheckoutEvent");
}

void CStatisticsNativeHelper_android::logFacebookInviteFriendsEvent() {
    callVoid("nativeLogFacebookInviteFriendsEvent");
}

void CStatisticsNativeHelper_android::logInactiveUserBackEvent() {
    callVoid("nativeLogInactiveUserBackEvent");
}

void CStatisticsNativeHelper_android::logAppOpenEvent() {
    callVoid("nativeLogAppOpenEvent");
}
