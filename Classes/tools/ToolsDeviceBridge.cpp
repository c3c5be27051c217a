// The dialogs, memory, toasts, badges and local notifications that the Java half's Tools and store activity
// classes provide (the device facts and files are data/DeviceBridge.cpp). The JNI helper logs a missing method
// ("---JNI METHOD NOT FOUND---") and answers with the neutral value (false, 0, ""), which is the failure answer
// of every call here.

#include "data/AppSettings.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "platform/jni/JniHelper.h"
#include "tools/DebugDialogs.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kToolsClass = "com/kestrova/quorvex/utils/Tools";
const char* const kAmazonActivityClass = "com/kestrova/quorvex/QuorvexAmazonActivity";
const char* const kVoid = "()V";
const char* const kTextVoid = "(Ljava/lang/String;)V";

void callTools(const char* method) {
    JniHelper::callStaticVoidMethod(kToolsClass, method, kVoid);
}

}  // namespace

void Tools::showAvailableMemory() {
    callTools("showAvailableMemory");
}

bool Tools::isLowMemory() {
    return JniHelper::callStaticBooleanMethod(kToolsClass, "isLowMemory", "()Z");
}

void Tools::showBackDialog() {
    // The player may leave through this dialog: what is stored must be sound and backed up before.
    AppSettings::verifyUserDefaultsCorrectness();
    callTools("showBackDialog");
}

void Tools::showToast(std::string text) {
    JniHelper::callStaticVoidMethod(kToolsClass, "showToast", kTextVoid, text);
}

void Tools::showExitTournamentDialog() {
    callTools("showExitTournamentDialog");
}

void Tools::dismissExitTournamentDialog() {
    callTools("dismissExitTournamentDialog");
}

void Tools::showPrivacyPolicyScreen() {
    SmartLogger::log("user clicked on privacy policy");
    callTools("showPrivacyPolicyScreen");
}

void Tools::purchaseFulfilled(std::string receiptId) {
    JniHelper::callStaticVoidMethod(kAmazonActivityClass, "purchaseFulfilled", kTextVoid, receiptId);
}

void Tools::setBadgeNumber(int number) {
    JniHelper::callStaticVoidMethod(kToolsClass, "setBadgeNumber", "(I)V", number);
}

void Tools::incrementBadgeNumber() {
    callTools("incrementBadgeNumber");
}

void Tools::decrementBadgeNumber() {
    callTools("decrementBadgeNumber");
}

int Tools::getBadgeCount() {
    return JniHelper::callStaticIntMethod(kToolsClass, "getBadgeCount", "()I");
}

void Tools::showEmailDialog(int kind) {
    JniHelper::callStaticVoidMethod(kToolsClass, "showEmailDialog", "(I)V", kind);
}

void Tools::showEditTextServerIPDialog(std::string title, std::string text) {
    DebugDialogs<hasDebugDialogs()>::showServerAddress(title, text);
}

void Tools::showEditTextSearchStageDialog(std::string title, std::string text) {
    DebugDialogs<hasDebugDialogs()>::showSearchStage(title, text);
}

void Tools::showEditTextDebugSetPlayerDataDialog(std::string title, std::string field) {
    DebugDialogs<hasDebugDialogs()>::showSetPlayerData(title, field);
}

void Tools::setLocalNotification(int seconds) {
    if (!g_fLocalNotificationsEnabledState) return;
    JniHelper::callStaticVoidMethod(kToolsClass, "programNotification", "(I)V", seconds);
}
