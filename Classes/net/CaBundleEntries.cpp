// The exports through which the device's Java half hands over, before the renderer starts, the certificate
// authorities that https transfers trust: Android's libcurl has no bundle of its own, so without one every
// https request fails its verification. Both answer whether the bundle was taken (at least one certificate).

#include <jni.h>

#include <string>

#include "net/TaskManager.h"
#include "platform/jni/JniHelper.h"

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeSetCaBundle(JNIEnv* env, jclass,
                                                                                         jstring bundlePath) {
    return TaskManager::setCaBundleFile(qx::JniHelper::jstringToString(env, bundlePath)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeSetCaBundleBytes(JNIEnv* env, jclass,
                                                                                              jbyteArray pem) {
    std::string bytes;
    if (env && pem) {
        const jsize length = env->GetArrayLength(pem);
        bytes.resize(static_cast<size_t>(length > 0 ? length : 0));
        if (length > 0) env->GetByteArrayRegion(pem, 0, length, reinterpret_cast<jbyte*>(&bytes[0]));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            bytes.clear();
        }
    }
    return TaskManager::setCaBundlePem(std::move(bytes)) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
