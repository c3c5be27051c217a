// The engine's exports through which the Java activity hands over, before it starts the renderer, the app's
// files and cache folders and the path of its APK (whose assets/ folder is the app package). Each forwards
// to platform/EngineEntries, which the desktop host calls directly.

#include <jni.h>

#include <string>

#include "base/Log.h"
#include "platform/EngineEntries.h"

namespace {

// The string's UTF-8; "" for a null string.
std::string utf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return std::string();
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeSetFolders(JNIEnv* env, jclass,
                                                                                    jstring filesFolder,
                                                                                    jstring cacheFolder) {
    qx::engine::setDeviceFolders(utf8(env, filesFolder), utf8(env, cacheFolder));
}

JNIEXPORT jboolean JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeSetPackageArchive(JNIEnv* env, jclass,
                                                                                               jstring apkPath) {
    const std::string path = utf8(env, apkPath);
    if (path.empty()) {
        qx::log("nativeSetPackageArchive - no APK path given");
        return JNI_FALSE;
    }
    return qx::engine::setPackageArchive(path) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
