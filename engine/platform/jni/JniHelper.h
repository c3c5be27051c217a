#pragma once
// The bridge to the Java half: static Java methods called by class path ("com/kestrova/quorvex/utils/Tools"),
// method name and JNI signature, with C++ values in and out.
//
// Two back ends behind the same calls:
//  - with a Java VM (kept by JNI_OnLoad), the real JNI: the class is found through the app's class loader
//    (cached at load time, so threads attached from native code find app classes too), the method is
//    looked up at every call, texts are converted as UTF-8 <-> UTF-16 and the local references are freed;
//  - without one (the desktop host, tests), a native stand-in registered for (class, method, signature)
//    answers instead (JniStandIns).
// Arguments are converted to the parameter types the signature names (JniSignature: an int literal for a "J"
// parameter becomes a 64-bit value, a bool for "I" becomes 0/1), so both back ends see the same values. A call
// whose method cannot be found logs the line "---JNI METHOD NOT FOUND---" (and a line naming it), a Java
// exception is logged and cleared; either way the call gives the neutral answer (false, 0, "") and
// lastCallFailed() is true on the calling thread until its next call.
//
// Instance calls go to a Java object held as a global reference (JniObject), found through a static method
// that answers it (callStaticObjectMethod); without a VM they are answered by the stand-ins of the object's
// class, keyed like the static ones (Java has no static and instance method of one name and signature).
//
// Every function is thread-safe. The call record (both back ends) is for tests and the host.

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/jni/JniObject.h"
#include "platform/jni/JniStandIns.h"
#include "platform/jni/JniValue.h"

namespace qx {

struct JniCall {
    std::string className;
    std::string methodName;
    std::string signature;
    std::vector<JniValue> args;  // as converted for the signature
    bool found = false;          // a method (or stand-in) answered
};

class JniHelper {
public:
    using StandIn = JniStandIns::Handler;
    static constexpr const char* DEFAULT_BOOTSTRAP_CLASS = "com/kestrova/quorvex/utils/Tools";
    // The end of the line naming a call that found no stand-in (without a VM).
    static constexpr const char* NO_STAND_IN = "no stand-in registered";
    // The call record keeps the newest calls up to this count.
    static constexpr size_t MAX_RECORD = 100000;

    // ---- the Java VM ------------------------------------------------------------------------------
    // Keeps the VM (JNI_OnLoad) and caches the class loader on the calling thread; nullptr goes back to
    // the stand-ins.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The env of the calling thread, attaching it when needed (it is detached when the thread ends);
    // nullptr without a VM.
    static JNIEnv* getEnv();
    // The app class whose loader finds the other app classes. Setting it with a VM present caches that
    // loader at once; when the class cannot be found the thread's context class loader is used.
    static void setBootstrapClass(const std::string& classPath);
    static std::string getBootstrapClass();
    static bool hasClassLoader();
    // A local reference to the class ("a/b/C"), nullptr when it cannot be found (nothing left pending).
    static jclass findClass(JNIEnv* env, const std::string& classPath);

    // ---- texts ------------------------------------------------------------------------------------
    // UTF-8 from a Java string; "" for null.
    static std::string jstringToString(JNIEnv* env, jstring s);
    static std::string jstringToString(jstring s);
    // A new local reference holding the UTF-8 text (invalid bytes become U+FFFD).
    static jstring newString(JNIEnv* env, const std::string& utf8);

    // Logs and clears a pending Java exception; true when there was one.
    static bool checkException(JNIEnv* env, const std::string& context);

    // ---- stand-ins --------------------------------------------------------------------------------
    static void registerStandIn(const std::string& className, const std::string& methodName,
                                const std::string& signature, StandIn handler);
    static void unregisterStandIn(const std::string& className, const std::string& methodName,
                                  const std::string& signature);
    static bool hasStandIn(const std::string& className, const std::string& methodName, const std::string& signature);
    static void clearStandIns();

    // ---- calls ------------------------------------------------------------------------------------
    static JniValue callStaticMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, const std::vector<JniValue>& args);

    template <typename... Args>
    static void callStaticVoidMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                     Args&&... args) {
        callStaticMethod(cls, method, sig, {JniValue(std::forward<Args>(args))...});
    }
    template <typename... Args>
    static bool callStaticBooleanMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                        Args&&... args) {
        return callStaticMethod(cls, method, sig, {JniValue(std::forward<Args>(args))...}).asBool();
    }
    template <typename... Args>
    static int32_t callStaticIntMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                       Args&&... args) {
        return callStaticMethod(cls, method, sig, {JniValue(std::forward<Args>(args))...}).asInt();
    }
    template <typename... Args>
    static int64_t callStaticLongMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                        Args&&... args) {
        return callStaticMethod(cls, method, sig, {JniValue(std::forward<Args>(args))...}).asLong();
    }
    template <typename... Args>
    static float callStaticFloatMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                       Args&&... args) {
        return callStaticMethod(cls, method, sig, {JniValue(std::forward<Args>(args))...}).asFloat();
    }
    template <typename... Args>
    static double callStaticDoubleMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                         Args&&... args) {
        return callStaticMethod(cls, method, sig, {JniValue(std::forward<Args>(args))...}).asDouble();
    }
    template <typename... Args>
    static std::string callStaticStringMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                              Args&&... args) {
        return callStaticMethod(cls, method, sig, {JniValue(std::forward<Args>(args))...}).asString();
    }

    // ---- objects ----------------------------------------------------------------------------------
    // The object a static method answers (the signature returns an object type other than text), held as
    // a global reference of the class the signature names. The null object when the method is missing,
    // throws or answers null. A stand-in of such a method answers a bool: true for an object.
    static JniObject callStaticObjectMethod(const std::string& className, const std::string& methodName,
                                            const std::string& signature, const std::vector<JniValue>& args);
    // An instance method of the object, recorded under the object's class. On the null object it is a
    // method not found.
    static JniValue callMethod(const JniObject& object, const std::string& methodName, const std::string& signature,
                               const std::vector<JniValue>& args);

    template <typename... Args>
    static void callVoidMethod(const JniObject& object, const std::string& method, const std::string& sig,
                               Args&&... args) {
        callMethod(object, method, sig, {JniValue(std::forward<Args>(args))...});
    }
    template <typename... Args>
    static bool callBooleanMethod(const JniObject& object, const std::string& method, const std::string& sig,
                                  Args&&... args) {
        return callMethod(object, method, sig, {JniValue(std::forward<Args>(args))...}).asBool();
    }
    template <typename... Args>
    static int32_t callIntMethod(const JniObject& object, const std::string& method, const std::string& sig,
                                 Args&&... args) {
        return callMethod(object, method, sig, {JniValue(std::forward<Args>(args))...}).asInt();
    }
    template <typename... Args>
    static std::string callStringMethod(const JniObject& object, const std::string& method, const std::string& sig,
                                        Args&&... args) {
        return callMethod(object, method, sig, {JniValue(std::forward<Args>(args))...}).asString();
    }

    // True when the calling thread's last call found no method, failed to convert, or threw.
    static bool lastCallFailed();

    // ---- record -----------------------------------------------------------------------------------
    static std::vector<JniCall> getCallRecord();
    static void clearCallRecord();
    // Calls of one method (any signature).
    static size_t countCalls(const std::string& className, const std::string& methodName);
};

}  // namespace qx
