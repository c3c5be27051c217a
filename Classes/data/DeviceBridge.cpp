// The device facts, dialogs and files the Java half's Tools and UUID manager classes provide.

#include "data/DeviceBridge.h"

#include "base/Director.h"
#include "base/Log.h"
#include "data/AppSettings.h"
#include "data/AssetNames.h"
#include "data/SmartLogger.h"
#include "platform/FilePresence.h"
#include "platform/FileUtils.h"
#include "platform/jni/JniHelper.h"

using namespace qx;

namespace {

// JNI class names use slashes. These two, and the method names and signatures below, are looked up
// as text at run time, so renaming something in Java breaks the call without a compile error.
const char* const kToolsClass = "com/kestrova/quorvex/utils/Tools";
const char* const kUUIDManagerClass = "com/kestrova/quorvex/utils/UUIDManager";
const char* const kTwoTextsVoid = "(Ljava/lang/String;Ljava/lang/String;)V";

// A text answer of the Java half kept once it is not empty.
std::string cachedText(std::string& cache, const char* className, const char* method) {
    // The cache is a reference into the shared record, so filling it serves later callers too. An
    // empty answer is not kept, and the next call asks Java again. Callers get a copy, which stays
    // valid after forgetDeviceFacts.
    if (!cache.empty()) return cache;
    cache = JniHelper::callStaticStringMethod(className, method, "()Ljava/lang/String;");
    return cache;
}

// The device facts kept for the process.
struct DeviceFacts {
    // In the text fields empty means "not known yet"; in versionCode that role falls to -1.
    std::string versionApp;
    int versionCode = -1;
    std::string deviceModel;
    // The model's first answer, empty or not, once asked.
    bool firstModelAsked = false;
    // Kept apart from deviceModel, which may still be filled by a later call when the first answer
    // was empty.
    std::string firstModel;
    std::string osVersion;
    std::string deviceIdentifier;
    std::string installIdentifier;
};

// The record is built on the first call and lives until the process ends, so references to its
// fields stay valid even after it is reset.
DeviceFacts& facts() {
    static DeviceFacts kept;
    return kept;
}

}  // namespace

void DeviceBridge::forgetDeviceFacts() {
    AppSettings::lock();
    // Assigning a fresh record resets each field at once, including firstModelAsked, so the next
    // isFirstModelAnswer takes a new first answer. The lock is the one getIMEI holds while it uses
    // the identifier.
    facts() = DeviceFacts();
    AppSettings::unlock();
}

// ---- the Java half: device facts ---------------------------------------------------------------------

std::string DeviceBridge::getVersionApp() {
    return cachedText(facts().versionApp, kToolsClass, "getVersionName");
}

int DeviceBridge::getVersionCode() {
    int& cache = facts().versionCode;
    if (cache != -1) return cache;
    const int code = JniHelper::callStaticIntMethod(kToolsClass, "getVersionCode", "()I");
    // The failure flag is tested, not the number, because a failed call answers 0, which would
    // otherwise be kept as a version. It describes the last JNI call, so no other call may come
    // between.
    if (!JniHelper::lastCallFailed()) cache = code;
    return cache;
}

std::string DeviceBridge::getDeviceModel() {
    return cachedText(facts().deviceModel, kToolsClass, "getDeviceModel");
}

bool DeviceBridge::isFirstModelAnswer(const std::string& model) {
    DeviceFacts& kept = facts();
    // A separate flag is needed because an empty first answer counts. If the first answer was ""
    // and a later getDeviceModel gives "X", the comparison is still true for "" and false for "X".
    if (!kept.firstModelAsked) {
        kept.firstModel = getDeviceModel();
        kept.firstModelAsked = true;
    }
    return kept.firstModel == model;
}

std::string DeviceBridge::getOsVersion() {
    return cachedText(facts().osVersion, kToolsClass, "getOsVersion");
}

std::string DeviceBridge::getIMEI() {
    AppSettings::lock();
    // The lock covers the Java call as well as the cache, and the text is copied out before
    // unlocking, so a reset in forgetDeviceFacts cannot change it under the caller.
    const std::string identifier = cachedText(facts().deviceIdentifier, kUUIDManagerClass, "getDeviceIdentifier");
    AppSettings::unlock();
    return identifier;
}

std::string DeviceBridge::getInstallID() {
    return cachedText(facts().installIdentifier, kUUIDManagerClass, "getInstallIdentifier");
}

bool DeviceBridge::isConnectedToInternet() {
    const bool online = JniHelper::callStaticBooleanMethod(kToolsClass, "isConnectedToInternet", "()Z");
    // A failed call answers false, which would read as offline, so the failure is checked and
    // turned into true.
    return JniHelper::lastCallFailed() ? true : online;
}

// Asks Java the same question as isConnectedToInternet, with the same answer on failure.
bool DeviceBridge::canDownloadThemes() {
    const bool online = JniHelper::callStaticBooleanMethod(kToolsClass, "isConnectedToInternet", "()Z");
    return JniHelper::lastCallFailed() ? true : online;
}

// Gives the empty text without asking Java.
std::string DeviceBridge::getCurrentDeviceName() {
    return std::string();
}

// ---- the Java half: dialogs and files ----------------------------------------------------------------

void DeviceBridge::displayMessage(const char* message, const char* title) {
    if (!message) return;
    // A null title becomes the empty text, so both the Java call and the fallback receive a real
    // string.
    const char* shownTitle = title ? title : "";
    // Java takes the title first, the reverse of this method's own order. Both parameters are
    // strings, so swapped arguments would still compile and show the texts in the wrong places.
    JniHelper::callStaticVoidMethod(kToolsClass, "displayMessage", "(Ljava/lang/String;Ljava/lang/String;)V",
                                    shownTitle, message);
    if (JniHelper::lastCallFailed()) messageBox(message, shownTitle);
}

void DeviceBridge::dispAlertViewMessage(const std::string& message, const std::string& title,
                                        const std::string& extra) {
    (void)extra;
    // An empty message is still passed on, since displayMessage skips only a null pointer.
    displayMessage(message.c_str(), title.c_str());
}

std::string DeviceBridge::getSharedPreferencesFilePath() {
    return JniHelper::callStaticStringMethod(kToolsClass, "getSharedPreferencesFilePath", "()Ljava/lang/String;");
}

std::string DeviceBridge::getExtStorageDefaultsBackupFilePath() {
    return JniHelper::callStaticStringMethod(kToolsClass, "getExtStorageDefaultsBackupFilePath",
                                             "()Ljava/lang/String;");
}

// False covers both a copy that Java reports as failed and a call that could not be made.
bool DeviceBridge::copyFile(std::string from, std::string to) {
    return JniHelper::callStaticBooleanMethod(kToolsClass, "copyFile", "(Ljava/lang/String;Ljava/lang/String;)Z", from,
                                              to);
}

void DeviceBridge::deleteRecursive(std::string path) {
    // The presence records are told after the deletion, and also when the Java call failed, since
    // the result is not checked here.
    JniHelper::callStaticVoidMethod(kToolsClass, "deleteRecursive", "(Ljava/lang/String;)V", path);
    // The folder may have been a package, or held one.
    FilePresence::getInstance()->packagesChanged();
}

void DeviceBridge::printFile(std::string path) {
    JniHelper::callStaticVoidMethod(kToolsClass, "printFile", "(Ljava/lang/String;)V", path);
}

// Leaves the director running, unlike endApplication, which ends it before calling Java.
void DeviceBridge::restartApplication() {
    JniHelper::callStaticVoidMethod(kToolsClass, "restartApplication", "()V");
}

void DeviceBridge::endApplication() {
    SmartLogger::log("Tools::endApplication");
    qx::Director::getInstance()->end();
    JniHelper::callStaticVoidMethod(kToolsClass, "endApplication", "()V");
}

void DeviceBridge::showUserDataRestoreDialog() {
    JniHelper::callStaticVoidMethod(kToolsClass, "showUserDataRestoreDialog", "()V");
}

int64_t DeviceBridge::freeDiskspace() {
    // "J" is a 64-bit Java long, so free space beyond 2 GB fits. A result of 0 can mean a full
    // disk or a failed call.
    return JniHelper::callStaticLongMethod(kToolsClass, "getFreeSpace", "()J");
}

void DeviceBridge::showUpdateAvailableDialog(std::string title, std::string message) {
    JniHelper::callStaticVoidMethod(kToolsClass, "showUpdateAvailableDialog", kTwoTextsVoid, title, message);
}

// ---- files through the Java half -------------------------------------------------------------------------

void DeviceBridge::createFullDirectory(const std::string& path) {
    // Nothing is returned, so a caller that depends on the folder has to check for it separately.
    JniHelper::callStaticVoidMethod(kToolsClass, "createFullDirectory", "(Ljava/lang/String;)V", path);
}

std::string DeviceBridge::getExtStorageDefaultsBackupFolderPath() {
    return JniHelper::callStaticStringMethod(kToolsClass, "getExtStorageDefaultsBackupFolderPath",
                                             "()Ljava/lang/String;");
}

void DeviceBridge::unZipFile(const std::string& zipPath, const std::string& destination, const std::string& tag,
                             const std::string& kind, const std::string& notification) {
    // The version is looked up by kind and then tag. The kind serves only this lookup and is not
    // handed to Java.
    const std::string version = AppSettings::getRequiredVersionOfPackageAssets(kind, tag);
    // The signature lists seven strings, and the arguments must keep this order: archive,
    // destination, tag, writable folder, device suffix, version, notification. A swap would
    // compile unnoticed. The method returns no result, so the notification is what tells the
    // caller that unpacking has ended.
    JniHelper::callStaticVoidMethod(kToolsClass, "unzip",
                                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                                    "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                    zipPath, destination, tag, FileUtils::getInstance()->getWritablePath(),
                                    AssetNames::getDeviceSuffix(), version, notification);
}
