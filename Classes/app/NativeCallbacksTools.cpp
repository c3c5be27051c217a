// The callbacks of the Java tools class (com/kestrova/quorvex/utils/Tools): dialogs, package progress,
// loading bar, posted notifications, sound effects, event reports, the restore dialog and the coin-store
// flag.

#include <jni.h>

#include "app/NativeCallbacks.h"
#include "data/BackupManager.h"
#include "data/OutsideNumber.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "lobby/StageSelectLayer.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "net/LoadingManager.h"
#include "net/TaskManager.h"
#include "net/ThemeDownloadManager.h"
#include "platform/jni/JniHelper.h"
#include "renderer/Texture2D.h"
#include "store/promotions/EmailPromoLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"
#include "vip/VipLounge.h"

using qx::JniHelper;

std::atomic<bool> g_didFetchCoinStore{false};

// ---- native side ------------------------------------------------------------------------------------

void NativeCallbacks::emailCallback(const std::string& email, int kind) {
    // The address is the player's: it is handed on, never logged.
    if (kind != kEmailKindPromo && kind != kEmailKindVipLounge) return;
    TaskManager::handOverToGameThread("NativeCallbacks::emailCallback", [email, kind] {
        if (kind == kEmailKindVipLounge) {
            if (VipLounge* lounge = VipLounge::Instance()) lounge->emailEditBoxCallbackFunc(email);
        } else if (EmailPromoLayer* offer = EmailPromoLayer::getInstance()) {
            offer->onEmailEntered(email);
        }
    });
}

void NativeCallbacks::editTextServerIPCallback(const std::string& text) {
    NativeDebugCallbacks<Tools::hasDebugDialogs()>::editTextServerIPCallback(text);
}

void NativeCallbacks::editTextSearchStageCallback(const std::string& text) {
    TaskManager::handOverToGameThread("NativeCallbacks::editTextSearchStageCallback", [text] {
        if (StageSelectLayer* lobby = StageSelectLayer::Instance()) lobby->onDebugLobbySearchStage(text);
    });
}

void NativeCallbacks::editTextSearchStageOnDismissCallback() {
    TaskManager::handOverToGameThread("NativeCallbacks::editTextSearchStageOnDismissCallback",
                                      [] { PromotionsManager::getPromotionsManager()->enableDisplay(); });
}

void NativeCallbacks::editTextSetPlayerDataCallback(const std::string& field, int64_t value) {
    NativeDebugCallbacks<Tools::hasDebugDialogs()>::editTextSetPlayerDataCallback(field, value);
}

void NativeCallbacks::callUpgradeDownloadProgress(const std::string& name, int percent) {
    TaskManager::handOverToGameThread("NativeCallbacks::callUpgradeDownloadProgress", [name, percent] {
        ContentManager* content = ContentManager::sharedContentManager();
        DownloadManager* downloader = nullptr;
        if (Tools::isDownloadableFeature(name)) {
            downloader = content->getFeatureDownloadManager();
        } else {
            downloader = content->getThemeDownloadManager();
        }
        if (downloader) downloader->updateProgressBar(name, percent);
    });
}

void NativeCallbacks::setDefaultAlphaPixelFormat() {
    qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGBA4444);
}

void NativeCallbacks::saveExitTournamentResult(bool result) {
    SmartLogger::log(result ? "RESULT- YEAH" : "RESULT- NEAH");
}

void NativeCallbacks::startLoadingProgress(const std::string& text, int seconds) {
    // The loading manager queues the bar itself, through the hub the game thread made.
    if (!TaskManager::getExistingTaskManager()) {
        SmartLogger::log("NativeCallbacks::startLoadingProgress - the game has not started: the call is dropped");
        return;
    }
    LoadingManager::sharedLoadingManager()->displayLoadingWithText(text, seconds);
}

void NativeCallbacks::callStopLoadingProgress() {
    TaskManager::handOverToGameThread("NativeCallbacks::callStopLoadingProgress",
                                      [] { LoadingManager::sharedLoadingManager()->stopLoading(); });
}

void NativeCallbacks::callPostNotification(const std::string& name, const std::string& value) {
    TaskManager* hub = TaskManager::getExistingTaskManager();
    if (!hub) {
        SmartLogger::log("NativeCallbacks::callPostNotification - the game has not started: %s is dropped",
                         name.c_str());
        return;
    }
    hub->postOnUIThreadNotification(name, value);
}

void NativeCallbacks::callPlayEffect(const std::string& path) {
    // The sound service queues the effect itself, through the hub the game thread made.
    if (!TaskManager::getExistingTaskManager()) {
        SmartLogger::log("NativeCallbacks::callPlayEffect - the game has not started: the call is dropped");
        return;
    }
    getSharedSoundHelper()->threadPlayEffect(path);
}

void NativeCallbacks::onDataRestoreDialogConfirmed() {
    TaskManager::handOverToGameThread("NativeCallbacks::onDataRestoreDialogConfirmed", [] {
        if (BackupManager* backup = BackupManager::sharedManager()) {
            backup->restoreUserData();
        } else {
            SmartLogger::log("NativeCallbacks::onDataRestoreDialogConfirmed - no backup manager: nothing restored");
        }
    });
}

bool NativeCallbacks::didFetchCoinStore() {
    return g_didFetchCoinStore.load();
}

// ---- exports ----------------------------------------------------------------------------------------

extern "C" {

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_emailCallback(JNIEnv* env, jclass, jstring email,
                                                                           jint kind) {
    NativeCallbacks::emailCallback(JniHelper::jstringToString(env, email), kind);
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_editTextServerIPCallback(JNIEnv* env, jclass,
                                                                                      jstring text) {
    NativeCallbacks::editTextServerIPCallback(JniHelper::jstringToString(env, text));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_editTextSearchStageCallback(JNIEnv* env, jclass,
                                                                                         jstring text) {
    NativeCallbacks::editTextSearchStageCallback(JniHelper::jstringToString(env, text));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_editTextSearchStageOnDismissCallback(JNIEnv*, jclass) {
    NativeCallbacks::editTextSearchStageOnDismissCallback();
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_editTextSetPlayerDataCallback(JNIEnv* env, jclass,
                                                                                           jstring field, jlong value) {
    NativeCallbacks::editTextSetPlayerDataCallback(JniHelper::jstringToString(env, field), static_cast<int64_t>(value));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_callUpgradeDownloadProgress(JNIEnv* env, jclass,
                                                                                         jstring name, jint percent) {
    if (!OutsideNumber::accepts(percent, 0, 100, "callUpgradeDownloadProgress", "percent")) return;
    NativeCallbacks::callUpgradeDownloadProgress(JniHelper::jstringToString(env, name), percent);
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_setDefaultAlphaPixelFormat(JNIEnv*, jclass) {
    NativeCallbacks::setDefaultAlphaPixelFormat();
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_saveExitTournamentResult(JNIEnv*, jclass,
                                                                                      jboolean result) {
    NativeCallbacks::saveExitTournamentResult(result != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_startLoadingProgress(JNIEnv* env, jclass, jstring text,
                                                                                  jint seconds) {
    if (!OutsideNumber::accepts(seconds, 0, ReplyReader::kMaxSeconds, "startLoadingProgress", "seconds")) return;
    NativeCallbacks::startLoadingProgress(JniHelper::jstringToString(env, text), seconds);
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_callStopLoadingProgress(JNIEnv*, jclass) {
    NativeCallbacks::callStopLoadingProgress();
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_callPostNotification(JNIEnv* env, jclass, jstring name,
                                                                                  jstring value) {
    NativeCallbacks::callPostNotification(JniHelper::jstringToString(env, name),
                                          JniHelper::jstringToString(env, value));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_callPlayEffect(JNIEnv* env, jclass, jstring path) {
    NativeCallbacks::callPlayEffect(JniHelper::jstringToString(env, path));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_callReportQXEvent(JNIEnv* env, jclass, jstring name,
                                                                               jstring parameters) {
    NativeCallbacks::reportQXEvent(JniHelper::jstringToString(env, name), JniHelper::jstringToString(env, parameters));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_onDataRestoreDialogConfirmed(JNIEnv*, jclass) {
    NativeCallbacks::onDataRestoreDialogConfirmed();
}

JNIEXPORT jboolean JNICALL Java_com_kestrova_quorvex_utils_Tools_didFetchCoinStore(JNIEnv*, jclass) {
    return NativeCallbacks::didFetchCoinStore() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
