// The callback of the Java backup manager (com/kestrova/quorvex/utils/BackupManager): the scrambler of the
// player-data backup file.

#include <jni.h>

#include "app/NativeCallbacks.h"
#include "data/EncryptionManager.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "platform/jni/JniHelper.h"

void NativeCallbacks::encryptDecryptAndCleanup(const std::string& path) {
    TaskManager::handOverToGameThread("NativeCallbacks::encryptDecryptAndCleanup", [path] {
        if (!EncryptionManager::sharedManager()->encryptDecryptAndCleanup(path)) {
            SmartLogger::log("NativeCallbacks::encryptDecryptAndCleanup - the file was not changed");
        }
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_BackupManager_encryptDecryptAndCleanup(JNIEnv* env,
                                                                                                         jclass,
                                                                                                         jstring path) {
    NativeCallbacks::encryptDecryptAndCleanup(qx::JniHelper::jstringToString(env, path));
}
