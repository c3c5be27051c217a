// The device facts, dialogs, files, toasts, badges and local notifications that the Java half's Tools and
// store activity classes provide. The JNI helper logs a missing method ("---JNI METHOD NOT FOUND---") and answers
// with the neutral value (false, 0, ""), which is the failure answer of every call here.

#include "base/Director.h"
#include "base/Log.h"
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
const char* const kUUIDManagerClass = "com/kestrova/quorvex/utils/UUIDManager";
const char* const kAmazonActivityClass = "com/kestrova/quorvex/QuorvexAmazonActivity";
const char* const kVoid = "()V";
const char* const kTextVoid = "(Ljava/lang/String;)V";
const char* const kTwoTextsVoid = "(Ljava/lang/String;Ljava/lang/String;)V";

void callTools(const char* method) {
    JniHelper::callStaticVoidMethod(kToolsClass, method, kVoid);
}

// A text answer of the Java half kept once it is not empty.
std::string cachedText(std::string& cache, const char* className, const char* method) {
    if (!cache.empty()) return cache;
    cache = JniHelper::callStaticStringMethod(className, method, "()Ljava/lang/String;");
    return cache;
}

}  // namespace

int64_t Tools::freeDiskspace() {
    return JniHelper::callStaticLongMethod(kToolsClass, "getFreeSpace", "()J");
}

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

void Tools::showUpdateAvailableDialog(std::string title, std::string message) {
    JniHelper::callStaticVoidMethod(kToolsClass, "showUpdateAvailableDialog", kTwoTextsVoid, title, message);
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

// ---- the Java half: device facts ---------------------------------------------------------------------

std::string Tools::getVersionApp() {
    static std::string cache;
    return cachedText(cache, kToolsClass, "getVersionName");
}

int Tools::getVersionCode() {
    static int cache = -1;
    if (cache != -1) return cache;
    const int code = JniHelper::callStaticIntMethod(kToolsClass, "getVersionCode", "()I");
    if (!JniHelper::lastCallFailed()) cache = code;
    return cache;
}

std::string Tools::getDeviceModel() {
    static std::string cache;
    return cachedText(cache, kToolsClass, "getDeviceModel");
}

std::string Tools::getOsVersion() {
    static std::string cache;
    return cachedText(cache, kToolsClass, "getOsVersion");
}

std::string Tools::getIMEI() {
    static std::string cache;
    AppSettings::lock();
    const std::string identifier = cachedText(cache, kUUIDManagerClass, "getDeviceIdentifier");
    AppSettings::unlock();
    return identifier;
}

std::string Tools::getInstallID() {
    static std::string cache;
    return cachedText(cache, kUUIDManagerClass, "getInstallIdentifier");
}

bool Tools::isConnectedToInternet() {
    const bool online = JniHelper::callStaticBooleanMethod(kToolsClass, "isConnectedToInternet", "()Z");
    return JniHelper::lastCallFailed() ? true : online;
}

bool Tools::canDownloadThemes() {
    const bool online = JniHelper::callStaticBooleanMethod(kToolsClass, "isConnectedToInternet", "()Z");
    return JniHelper::lastCallFailed() ? true : online;
}

std::string Tools::getCurrentDeviceName() {
    return std::string();
}

// ---- the Java half: dialogs and files ----------------------------------------------------------------

void Tools::displayMessage(const char* message, const char* title) {
    if (!message) return;
    const char* shownTitle = title ? title : "";
    JniHelper::callStaticVoidMethod(kToolsClass, "displayMessage", "(Ljava/lang/String;Ljava/lang/String;)V",
                                    shownTitle, message);
    if (JniHelper::lastCallFailed()) messageBox(message, shownTitle);
}

void Tools::dispAlertViewMessage(const std::string& message, const std::string& title, const std::string& extra) {
    (void)extra;
    displayMessage(message.c_str(), title.c_str());
}

std::string Tools::getSharedPreferencesFilePath() {
    return JniHelper::callStaticStringMethod(kToolsClass, "getSharedPreferencesFilePath", "()Ljava/lang/String;");
}

std::string Tools::getExtStorageDefaultsBackupFilePath() {
    return JniHelper::callStaticStringMethod(kToolsClass, "getExtStorageDefaultsBackupFilePath",
                                             "()Ljava/lang/String;");
}

bool Tools::copyFile(std::string from, std::string to) {
    return JniHelper::callStaticBooleanMethod(kToolsClass, "copyFile", "(Ljava/lang/String;Ljava/lang/String;)Z", from,
                                              to);
}

void Tools::deleteRecursive(std::string path) {
    JniHelper::callStaticVoidMethod(kToolsClass, "deleteRecursive", "(Ljava/lang/String;)V", path);
}

void Tools::printFile(std::string path) {
    JniHelper::callStaticVoidMethod(kToolsClass, "printFile", "(Ljava/lang/String;)V", path);
}

void Tools::restartApplication() {
    JniHelper::callStaticVoidMethod(kToolsClass, "restartApplication", "()V");
}

void Tools::endApplication() {
    SmartLogger::log("Tools::endApplication");
    qx::Director::getInstance()->end();
    JniHelper::callStaticVoidMethod(kToolsClass, "endApplication", "()V");
}

void Tools::showUserDataRestoreDialog() {
    JniHelper::callStaticVoidMethod(kToolsClass, "showUserDataRestoreDialog", "()V");
}
