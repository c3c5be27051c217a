// The engine's exports for the Java renderer and activity. Each one forwards to platform/EngineEntries,
// which the desktop host calls directly.

#include <jni.h>

#include <vector>

#include "platform/EngineEntries.h"

namespace {

// Reads the three parallel arrays of a multi-pointer event; false when they do not match.
bool readPointers(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, std::vector<jint>& idOut,
                  std::vector<jfloat>& xOut, std::vector<jfloat>& yOut) {
    // GetArrayLength needs a real array, so nulls are turned away before any JNI call.
    if (!env || !ids || !xs || !ys) return false;
    jsize count = env->GetArrayLength(ids);
    // One count drives all three copies, so the lengths must agree; an event without pointers is
    // dropped as well.
    if (count <= 0 || env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count) return false;
    idOut.resize(static_cast<size_t>(count));
    xOut.resize(static_cast<size_t>(count));
    yOut.resize(static_cast<size_t>(count));
    // The region calls copy into the vectors, so there are no array elements to release
    // afterwards.
    env->GetIntArrayRegion(ids, 0, count, idOut.data());
    env->GetFloatArrayRegion(xs, 0, count, xOut.data());
    env->GetFloatArrayRegion(ys, 0, count, yOut.data());
    // A pending exception means a copy failed and the vectors cannot be used. It is left pending
    // and surfaces in Java once the native method returns.
    return !env->ExceptionCheck();
}

}  // namespace

extern "C" {

// The JVM binds these exports by name: package, class and method are spelled out in the symbol, so
// a rename has to happen on both sides. The jclass parameter makes them static methods in Java.
JNIEXPORT void JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeInit(JNIEnv*, jclass, jint w, jint h) {
    qx::engine::rendererStart(w, h);
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeOnSurfaceChanged(JNIEnv*, jclass, jint w,
                                                                                          jint h) {
    qx::engine::surfaceChanged(w, h);
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeRender(JNIEnv*, jclass) {
    qx::engine::renderFrame();
}

// Begin and end carry one pointer per call, while move and cancel bring arrays of several.
JNIEXPORT void JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                      jfloat x, jfloat y) {
    qx::engine::touchBegan(id, x, y);
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                                     jfloatArray xs, jfloatArray ys) {
    std::vector<jint> idList;
    std::vector<jfloat> xList, yList;
    // A mismatched event is dropped whole, so the engine never sees some of its pointers without
    // the rest.
    if (!readPointers(env, ids, xs, ys, idList, xList, yList)) return;
    // The arrays belong to these local vectors and end with this call; a receiver that needs the
    // points later has to copy them.
    qx::engine::touchesMoved(static_cast<int>(idList.size()), idList.data(), xList.data(), yList.data());
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                                    jfloat y) {
    qx::engine::touchEnded(id, x, y);
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                       jintArray ids, jfloatArray xs,
                                                                                       jfloatArray ys) {
    std::vector<jint> idList;
    std::vector<jfloat> xList, yList;
    // The same checks as for a move: an event that fails them does not reach touchesCancelled.
    if (!readPointers(env, ids, xs, ys, idList, xList, yList)) return;
    qx::engine::touchesCancelled(static_cast<int>(idList.size()), idList.data(), xList.data(), yList.data());
}

JNIEXPORT jboolean JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    // jboolean is an unsigned 8-bit integer, so the answer is mapped to its two named values.
    return qx::engine::keyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeOnPause(JNIEnv*, jclass) {
    qx::engine::pause();
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_engine_QxRenderer_nativeOnResume(JNIEnv*, jclass) {
    qx::engine::resume();
}

}  // extern "C"
