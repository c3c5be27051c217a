// The library's load hook: the JVM calls it once, from the thread running System.loadLibrary.

#include <jni.h>

#include "base/Log.h"
#include "platform/jni/JniHelper.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) {
        qx::log("JNI_OnLoad: the Java VM refused JNI 1.6");
        return -1;
    }
    // On this thread FindClass still sees the app's classes, so the class loader is cached here.
    qx::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
