// The callbacks of the Java social-network manager (com/kestrova/quorvex/utils/FacebookManager) and the
// event report that three Java classes share.

#include <jni.h>

#include "app/NativeCallbacks.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookManager.h"

using qx::JniHelper;

namespace {

// The manager's handler receives an engine string of the text on the game thread, through the task
// manager's callback task. The string is made here without the autorelease pool (which belongs to the game
// thread); the task holds its own reference until it has run.
void deliverToFacebookManager(const char* caller, qx::SEL_CallFuncO selector, const std::string& text) {
    TaskManager* hub = TaskManager::getExistingTaskManager();
    if (!hub) {
        SmartLogger::log("%s - the game has not started: the call is dropped", caller);
        return;
    }
    auto* payload = new qx::String(text);
    hub->exceCallBackTask(FacebookManager::getInstance(), selector, payload);
    payload->release();
}

}  // namespace

void NativeCallbacks::reportQXEvent(const std::string& name, const std::string& parameters) {
    deliverToFacebookManager("NativeCallbacks::reportQXEvent", callfuncO_selector(FacebookManager::onReportQXEvent),
                             name + " : " + parameters);
}

void NativeCallbacks::facebookIdChange(const std::string& identifier) {
    TaskManager::handOverToGameThread("NativeCallbacks::facebookIdChange",
                                      [identifier] { AppSettings::setFBId(identifier); });
}

void NativeCallbacks::connectionStatusUpdate(const std::string& status) {
    deliverToFacebookManager("NativeCallbacks::connectionStatusUpdate",
                             callfuncO_selector(FacebookManager::onConnectStatus), status);
}

extern "C" {

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookManager_facebookIdChange(JNIEnv* env, jobject,
                                                                                        jstring identifier) {
    NativeCallbacks::facebookIdChange(JniHelper::jstringToString(env, identifier));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookManager_connectionStatusUpdate(JNIEnv* env, jobject,
                                                                                              jstring status) {
    NativeCallbacks::connectionStatusUpdate(JniHelper::jstringToString(env, status));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookManager_reportQXEvent(JNIEnv* env, jobject, jstring name,
                                                                                     jstring parameters) {
    NativeCallbacks::reportQXEvent(JniHelper::jstringToString(env, name), JniHelper::jstringToString(env, parameters));
}

}  // extern "C"
