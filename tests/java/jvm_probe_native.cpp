// The natives of com.kestrova.quorvex.JvmProbe: each drives JniHelper against the real JVM and hands
// back what it saw, so the Java side does the checking.

#include <jni.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "platform/jni/JniHelper.h"

// Declared here so that nativeOnLoadAgain can call the load hook itself; otherwise the JVM calls
// it when it loads the library.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

// JNI class names use slashes, not dots. The method names and signatures passed along with this
// path must match static methods of that Java class.
constexpr const char* kProbe = "com/kestrova/quorvex/JvmProbe";

// Collects the engine log while alive.
class LogCapture {
public:
    LogCapture() {
        // The sink holds a raw pointer to this object and does not pass lines on to the sink it
        // replaces. Captures that overlap must end in reverse order, or an outdated sink is put
        // back.
        _previous = qx::setLogSink([this](const std::string& line) {
            // The lock lets one thread log while another searches the lines.
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back(line);
        });
    }
    // Puts the earlier sink back before the members go, so no later log line reaches a destroyed
    // capture.
    ~LogCapture() { qx::setLogSink(_previous); }
    // Compares whole lines, so a prefix or extra text around the wanted line makes it miss;
    // contains() accepts such lines.
    bool hasLine(const std::string& exact) {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const std::string& line : _lines) {
            if (line == exact) return true;
        }
        return false;
    }
    bool contains(const std::string& text) {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const std::string& line : _lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _lines;
    qx::LogSink _previous;
};

// Packs three results into one string for the Java side to compare: answer 0 of a failed and
// logged call gives "0|true|true".
jstring observation(JNIEnv* env, long long answer, bool failed, bool logged) {
    std::string s = std::to_string(answer) + "|" + (failed ? "true" : "false") + "|" + (logged ? "true" : "false");
    return qx::JniHelper::newString(env, s);
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeHasVm(JNIEnv* env, jclass) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    // The && binds tighter than the ?:, so both comparisons must hold. A JNIEnv belongs to one
    // thread, hence the helper must answer with the very pointer this call received.
    return qx::JniHelper::getJavaVM() == vm && qx::JniHelper::getEnv() == env ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeOnLoadAgain(JNIEnv*, jclass) {
    // Runs the hook again with the virtual machine the helper already holds, and returns the JNI
    // version or error code it answers.
    return JNI_OnLoad(qx::JniHelper::getJavaVM(), nullptr);
}

JNIEXPORT jboolean JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeUseBootstrapClass(JNIEnv* env, jclass,
                                                                                      jstring classPath) {
    qx::JniHelper::setBootstrapClass(qx::JniHelper::jstringToString(env, classPath));
    return qx::JniHelper::hasClassLoader() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeCallInt(JNIEnv* env, jclass, jstring text, jint n) {
    // The signature has to agree with the C++ arguments in number, order and type: a string, then
    // an int, with an int coming back.
    return qx::JniHelper::callStaticIntMethod(kProbe, "onNativeCall", "(Ljava/lang/String;I)I",
                                              qx::JniHelper::jstringToString(env, text), n);
}

JNIEXPORT jlong JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeCallLong(JNIEnv*, jclass, jlong value) {
    // The cast fixes the argument type as int64_t, whatever integer type jlong is on the platform.
    return qx::JniHelper::callStaticLongMethod(kProbe, "onNativeLong", "(J)J", static_cast<int64_t>(value));
}

JNIEXPORT jboolean JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeCallBool(JNIEnv*, jclass, jboolean value) {
    // A jboolean is an unsigned byte, so the comparison makes a real bool of it before it is
    // passed as Z.
    return qx::JniHelper::callStaticBooleanMethod(kProbe, "onNativeBool", "(Z)Z", value != JNI_FALSE) ? JNI_TRUE
                                                                                                      : JNI_FALSE;
}

JNIEXPORT jdouble JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeCallFloatDouble(JNIEnv*, jclass, jfloat f,
                                                                                   jdouble d) {
    return qx::JniHelper::callStaticDoubleMethod(kProbe, "onNativeFloatDouble", "(FD)D", f, d);
}

JNIEXPORT jstring JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeCallString(JNIEnv* env, jclass, jstring text) {
    std::string answer = qx::JniHelper::callStaticStringMethod(
        kProbe, "onNativeString", "(Ljava/lang/String;)Ljava/lang/String;", qx::JniHelper::jstringToString(env, text));
    return qx::JniHelper::newString(env, answer);
}

JNIEXPORT jint JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeUtf8Length(JNIEnv* env, jclass, jstring text) {
    // Counts the bytes of the converted string, not Java characters: in UTF-8 a lone "é" gives 2.
    return static_cast<jint>(qx::JniHelper::jstringToString(env, text).size());
}

JNIEXPORT jboolean JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeCallVoid(JNIEnv*, jclass) {
    qx::JniHelper::callStaticVoidMethod(kProbe, "onNativeVoid", "()V");
    // A void method has no answer to compare, so the helper's failure flag is the whole result; it
    // must be read before another helper call.
    return qx::JniHelper::lastCallFailed() ? JNI_FALSE : JNI_TRUE;
}

JNIEXPORT jstring JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeCallMissing(JNIEnv* env, jclass, jstring cls,
                                                                               jstring method, jstring sig) {
    // Installed before the call, so the lines the helper writes during the lookup are caught.
    LogCapture log;
    int answer = qx::JniHelper::callStaticIntMethod(qx::JniHelper::jstringToString(env, cls),
                                                    qx::JniHelper::jstringToString(env, method),
                                                    qx::JniHelper::jstringToString(env, sig));
    return observation(env, answer, qx::JniHelper::lastCallFailed(), log.hasLine("---JNI METHOD NOT FOUND---"));
}

JNIEXPORT jstring JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeCallThrowing(JNIEnv* env, jclass) {
    LogCapture log;
    int answer = qx::JniHelper::callStaticIntMethod(kProbe, "onNativeThrow", "()I");
    // The failure counts only if the helper also cleared the Java exception. With one still
    // pending, most JNI calls, such as those needed to build the returned string, are not allowed.
    return observation(env, answer, qx::JniHelper::lastCallFailed() && !env->ExceptionCheck(),
                       log.contains("probe exception"));
}

JNIEXPORT jstring JNICALL Java_com_kestrova_quorvex_JvmProbe_nativeCallFromNativeThread(JNIEnv* env, jclass) {
    // Starts as true, so "ok" can come only from the worker having stored a success.
    bool failed = true;
    // A std::thread begins unattached to the JVM, so the helper has to obtain an environment for
    // it. The flag is read on the worker itself, right after the call it belongs to.
    std::thread worker([&failed] {
        qx::JniHelper::callStaticVoidMethod(kProbe, "onThread", "(Ljava/lang/String;)V", "from native");
        failed = qx::JniHelper::lastCallFailed();
    });
    // The join makes the worker's write to the flag visible here and keeps the captured reference
    // valid.
    worker.join();
    return qx::JniHelper::newString(env, failed ? "failed" : "ok");
}

}  // extern "C"
