#include "platform/jni/JniHelper.h"

#include <atomic>
#include <mutex>

#include "base/Log.h"
#include "base/Utf8.h"
#include "platform/jni/JniStandIns.h"

namespace qx {

namespace {

// ---- state ----------------------------------------------------------------------------------------

std::atomic<JavaVM*> g_vm{nullptr};

// The mutex guards all the fields below. It is not recursive, so no function may call
// cacheClassLoader or findClass while holding it.
struct LoaderState {
    std::mutex mutex;
    std::string bootstrapClass = JniHelper::DEFAULT_BOOTSTRAP_CLASS;
    // Global references. A replaced loader is never deleted: another thread may be using it right now,
    // and there is one per process.
    jobject loader = nullptr;
    // A method ID is no reference and needs no release; it stays valid as long as
    // java.lang.ClassLoader is loaded. It is written together with loader, under one lock.
    jmethodID loadClass = nullptr;
};
LoaderState& loaderState() {
    // Never destroyed, so a thread that still calls Java while the process exits finds the mutex
    // alive. callRecord does the same.
    static LoaderState* state = new LoaderState();
    return *state;
}

// The calls in the order they finished, shared by all threads under the mutex.
struct Record {
    std::mutex mutex;
    std::vector<JniCall> calls;
};
Record& callRecord() {
    static Record* r = new Record();
    return *r;
}

// The outcome of this thread's latest call. Being per thread, it can be read after a call without
// another thread's call changing it in between.
thread_local bool t_lastCallFailed = false;

// Detaches a thread that getEnv attached, when the thread ends.
struct ThreadDetacher {
    // Set only by getEnv, after it has attached the thread itself. It stays null on threads that
    // Java created or others attached, and those must not be detached here.
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadDetacher t_detacher;

void logNotFound(const std::string& cls, const std::string& method, const std::string& sig, const char* why) {
    // The bare line first: the game's logs and tests look for exactly this line.
    logLine("---JNI METHOD NOT FOUND---");
    log("JniHelper: %s.%s %s: %s", cls.c_str(), method.c_str(), sig.c_str(), why);
}

// ---- UTF-8 <-> UTF-16 -----------------------------------------------------------------------------
// NewStringUTF and GetStringUTFChars speak "modified" UTF-8 (a 0 byte and characters beyond the BMP are
// encoded differently, and Android's checked JNI aborts on 4-byte sequences), so texts cross as UTF-16.

std::u16string utf8ToUtf16(const std::string& in) {
    // Decodes one sequence per round. E2 82 AC needs 3 bytes: the lead gives 2, the next byte
    // makes it 0x82, the last 0x20AC, the euro sign. Malformed input never stops the loop: cp
    // starts as the replacement character U+FFFD and is overwritten only by a valid result, and
    // len is at least 1, so i always advances.
    std::u16string out;
    out.reserve(in.size());
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xF4) {
            // The lead byte's range has already ruled out C0 and C1, which could only begin
            // overlong two-byte forms, and bytes above F4, which would pass U+10FFFF. A stray
            // continuation byte also fails that range and costs one replacement character.
            size_t need = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            uint32_t v = c & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
            size_t k = 1;
            // Stops at the end of the text or at the first byte that is no continuation, so k
            // tells how many bytes really belong together. In E2 82 41 it stops at k = 2: those
            // two bytes become one U+FFFD and the 41 is then read as the letter A.
            for (; k < need && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) v = (v << 6) | (s[i + k] & 0x3F);
            if (k == need) {
                // Two-byte forms need no overlong test, since the lowest accepted lead, C2,
                // already starts at 0x80. A complete but forbidden sequence is skipped whole and
                // leaves a single U+FFFD.
                const bool overlong = (need == 3 && v < 0x800) || (need == 4 && v < 0x10000);
                const bool surrogate = v >= 0xD800 && v <= 0xDFFF;
                if (!overlong && !surrogate && v <= 0x10FFFF) cp = v;
                len = need;
            } else {
                len = k;  // a truncated sequence is one replacement character
            }
        }
        i += len;
        if (cp >= 0x10000) {
            // Beyond the BMP a character takes a surrogate pair. U+1F600 leaves 0xF600 after the
            // subtraction; its upper bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(const jchar* s, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = s[i];
        // Joins a high surrogate with the low one after it: D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = 0x1F600. The bounds test comes first, so a high surrogate at the very end is
        // treated as unpaired and nothing is read past n.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // an unpaired surrogate
        }
        appendUtf8(out, c);
    }
    return out;
}

// Names a type for the log, so that a mismatch can be reported without printing the value.
const char* typeName(JniValue::Type type) {
    switch (type) {
        case JniValue::Type::VOID:
            return "void";
        case JniValue::Type::BOOL:
            return "bool";
        case JniValue::Type::INT:
            return "int";
        case JniValue::Type::LONG:
            return "long";
        case JniValue::Type::FLOAT:
            return "float";
        case JniValue::Type::DOUBLE:
            return "double";
        case JniValue::Type::STRING:
            return "text";
    }
    return "?";
}

void record(JniCall call) {
    Record& r = callRecord();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A full record loses its older half at once, not one entry per call, so the remaining entries
    // are moved only once in every MAX_RECORD / 2 calls. Counts taken from the record therefore
    // cover recent calls only.
    if (r.calls.size() >= JniHelper::MAX_RECORD) {
        r.calls.erase(r.calls.begin(), r.calls.begin() + JniHelper::MAX_RECORD / 2);
    }
    r.calls.push_back(std::move(call));
}

// Clears a pending exception; true when the last JNI call went through.
bool noException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return true;
    env->ExceptionClear();
    return false;
}

// The answer is a local reference, like the others made on the way, so the caller has to hold a
// local frame open. Null means that the class was not found, a step threw, or the class belongs to
// the boot loader, for which getClassLoader answers null.
jobject loaderOfClass(JNIEnv* env, const std::string& classPath) {
    if (classPath.empty()) return nullptr;
    jclass cls = env->FindClass(classPath.c_str());
    if (!noException(env) || !cls) return nullptr;
    // The class of a class object is java.lang.Class, which is where getClassLoader is declared.
    jclass classClass = env->GetObjectClass(cls);
    jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (!noException(env) || !getLoader) return nullptr;
    jobject loader = env->CallObjectMethod(cls, getLoader);
    return noException(env) ? loader : nullptr;
}

// Asks Thread.currentThread().getContextClassLoader(). Each step clears its exception before the
// next, because most JNI functions must not be called while one is pending.
jobject contextLoader(JNIEnv* env) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (!noException(env) || !threadClass) return nullptr;
    jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    if (!noException(env) || !current) return nullptr;
    jmethodID getContext = env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    if (!noException(env) || !getContext) return nullptr;
    jobject thread = env->CallStaticObjectMethod(threadClass, current);
    if (!noException(env) || !thread) return nullptr;
    jobject loader = env->CallObjectMethod(thread, getContext);
    return noException(env) ? loader : nullptr;
}

// Finds the app's class loader and keeps it for findClass. When none is found the state is left as
// it was, so a loader cached earlier stays in use.
void cacheClassLoader(JNIEnv* env) {
    LoaderState& state = loaderState();
    std::string bootstrap;
    {
        // Copied out so that the lock is not held while Java code runs below.
        std::lock_guard<std::mutex> lock(state.mutex);
        bootstrap = state.bootstrapClass;
    }
    // The two lookup functions leave their local references behind; the frame frees them all at
    // once, even on a native thread that never returns to Java.
    if (env->PushLocalFrame(16) != 0) {
        env->ExceptionClear();
        return;
    }
    jobject loader = loaderOfClass(env, bootstrap);
    // No bootstrap class (or one of the boot loader): the loading thread's context loader is the app's on
    // Android and the class path's in a plain JVM.
    if (!loader) loader = contextLoader(env);
    jmethodID loadClass = nullptr;
    if (loader) {
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        if (noException(env) && loaderClass) {
            loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
            if (!noException(env)) loadClass = nullptr;
        }
    }
    if (loader && loadClass) {
        // The local reference dies with the frame and is valid on this thread only; the global one
        // serves every thread.
        jobject global = env->NewGlobalRef(loader);
        std::lock_guard<std::mutex> lock(state.mutex);
        state.loader = global;
        state.loadClass = loadClass;
    } else {
        log("JniHelper: no class loader found (bootstrap class %s); classes are looked up with FindClass",
            bootstrap.c_str());
    }
    env->PopLocalFrame(nullptr);
}

// A static call when `instance` is null, else a call on that object. An object answer (not text) becomes a
// new global reference in *objectOut when one is asked for.
JniValue callJava(JNIEnv* env, const std::string& cls, const std::string& method, const std::string& sig,
                  const JniSignature& signature, const std::vector<JniValue>& args, jobject instance,
                  jobject* objectOut, bool& found, bool& failed) {
    // The two results are separate: a method that exists but throws ends with found true and
    // failed true. failed turns false only after the exception check at the end.
    found = false;
    failed = true;
    // Room for one string per argument plus the class, the answer and a few more. Every exit after
    // this point has to pop the frame.
    if (env->PushLocalFrame(static_cast<jint>(args.size() + 8)) != 0) {
        JniHelper::checkException(env, cls + "." + method);
        return JniValue();
    }
    JniValue result;
    jclass clazz = instance ? env->GetObjectClass(instance) : JniHelper::findClass(env, cls);
    jmethodID mid = nullptr;
    if (clazz) {
        // For an object the method is looked up in the object's actual class, so cls then serves
        // only the log and the exception text.
        mid = instance ? env->GetMethodID(clazz, method.c_str(), sig.c_str())
                       : env->GetStaticMethodID(clazz, method.c_str(), sig.c_str());
    }
    if (!mid) {
        // A failed lookup leaves NoSuchMethodError pending, which would upset the next JNI call.
        if (env->ExceptionCheck()) env->ExceptionClear();
        logNotFound(cls, method, sig, !clazz ? "no such class" : instance ? "no such method" : "no such static method");
        env->PopLocalFrame(nullptr);
        return result;
    }
    found = true;
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        // invoke has already checked that there are as many arguments as parameters and has
        // converted each to its parameter's type, so the first letter of the type is enough to
        // pick the field of the union.
        const std::string& t = signature.params[i];
        jvalue& jv = values[i];
        switch (t[0]) {
            case 'Z':
                jv.z = args[i].asBool() ? JNI_TRUE : JNI_FALSE;
                break;
            case 'B':
                jv.b = static_cast<jbyte>(args[i].asInt());
                break;
            case 'C':
                jv.c = static_cast<jchar>(args[i].asInt());
                break;
            case 'S':
                jv.s = static_cast<jshort>(args[i].asInt());
                break;
            case 'I':
                jv.i = args[i].asInt();
                break;
            case 'J':
                jv.j = args[i].asLong();
                break;
            case 'F':
                jv.f = args[i].asFloat();
                break;
            case 'D':
                jv.d = args[i].asDouble();
                break;
            default:
                // Text arguments become Java strings in the local frame, which frees them after
                // the call.
                jv.l = JniHelper::newString(env, args[i].asString());
                break;
        }
    }
    const jvalue* argv = values.empty() ? nullptr : values.data();
// One call of the return type, on the object or on the class.
#define QX_JNI_INVOKE(Type) \
    (instance ? env->Call##Type##MethodA(instance, mid, argv) : env->CallStatic##Type##MethodA(clazz, mid, argv))
    switch (signature.ret[0]) {
        case 'V':
            QX_JNI_INVOKE(Void);
            break;
        case 'Z':
            result = QX_JNI_INVOKE(Boolean) != JNI_FALSE;
            break;
        case 'B':
            // The small integer types are widened to int32_t. A byte of -1 stays -1, while a char
            // is unsigned, so 0xFFFF arrives as 65535.
            result = static_cast<int32_t>(QX_JNI_INVOKE(Byte));
            break;
        case 'C':
            result = static_cast<int32_t>(QX_JNI_INVOKE(Char));
            break;
        case 'S':
            result = static_cast<int32_t>(QX_JNI_INVOKE(Short));
            break;
        case 'I':
            result = static_cast<int32_t>(QX_JNI_INVOKE(Int));
            break;
        case 'J':
            result = static_cast<int64_t>(QX_JNI_INVOKE(Long));
            break;
        case 'F':
            result = static_cast<float>(QX_JNI_INVOKE(Float));
            break;
        case 'D':
            result = static_cast<double>(QX_JNI_INVOKE(Double));
            break;
        default: {
            jobject object = QX_JNI_INVOKE(Object);
            // After an exception the answer must not be touched, and creating a reference or
            // reading a string is not allowed until the exception is cleared.
            if (!env->ExceptionCheck()) {
                if (signature.ret == JniSignature::STRING_TYPE) {
                    result = JniHelper::jstringToString(env, static_cast<jstring>(object));
                } else if (objectOut && object) {
                    *objectOut = env->NewGlobalRef(object);
                }
            }
            break;
        }
    }
#undef QX_JNI_INVOKE
    // Clears and logs whatever the method threw, and drops any value read from the failed call.
    if (JniHelper::checkException(env, cls + "." + method)) {
        result = JniValue();
    } else {
        failed = false;
    }
    env->PopLocalFrame(nullptr);
    return result;
}

}  // namespace

// ---- the Java VM ----------------------------------------------------------------------------------

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
    if (!vm) return;
    JNIEnv* env = getEnv();
    if (env) cacheClassLoader(env);
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm.load();
}

// Gives the JNI environment of the calling thread, attaching the thread when the VM does not know
// it yet. The pointer belongs to that thread and must not be handed to another.
JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) {
        log("JniHelper: GetEnv refused JNI 1.6 (%d)", static_cast<int>(rc));
        return nullptr;
    }
    JavaVMAttachArgs attachArgs;
    attachArgs.version = JNI_VERSION_1_6;
    attachArgs.name = const_cast<char*>("QuorvexNative");
    attachArgs.group = nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares the first parameter as JNIEnv**, the JDK's as void**, hence the two
    // forms.
    rc = vm->AttachCurrentThread(&env, &attachArgs);
#else
    rc = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &attachArgs);
#endif
    if (rc != JNI_OK || !env) {
        log("JniHelper: cannot attach the thread to the Java VM (%d)", static_cast<int>(rc));
        return nullptr;
    }
    // From here on the thread is detached when it ends. Android aborts the process if a thread
    // exits while still attached.
    t_detacher.vm = vm;
    return env;
}

// May come before or after setJavaVM: without a VM only the name is stored, and setJavaVM uses it
// later. The inner block releases the lock before cacheClassLoader takes the same mutex, which
// would otherwise deadlock.
void JniHelper::setBootstrapClass(const std::string& classPath) {
    {
        std::lock_guard<std::mutex> lock(loaderState().mutex);
        loaderState().bootstrapClass = classPath;
    }
    if (JNIEnv* env = getEnv()) cacheClassLoader(env);
}

std::string JniHelper::getBootstrapClass() {
    std::lock_guard<std::mutex> lock(loaderState().mutex);
    return loaderState().bootstrapClass;
}

bool JniHelper::hasClassLoader() {
    std::lock_guard<std::mutex> lock(loaderState().mutex);
    return loaderState().loader != nullptr;
}

// Answers a local reference, or null with no exception left pending. The cached loader is asked
// first because FindClass, on a thread attached from native code, searches only the system loader
// and misses the app's classes.
jclass JniHelper::findClass(JNIEnv* env, const std::string& classPath) {
    if (!env || classPath.empty()) return nullptr;
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        // The lock covers only the copy, since loadClass runs Java code. The copied reference
        // stays valid after it, as a replaced loader is never deleted.
        std::lock_guard<std::mutex> lock(loaderState().mutex);
        loader = loaderState().loader;
        loadClass = loaderState().loadClass;
    }
    if (loader && loadClass) {
        std::string dotted = classPath;
        // ClassLoader.loadClass wants com.x.Y where FindClass wants com/x/Y.
        for (char& c : dotted) {
            if (c == '/') c = '.';
        }
        jstring name = newString(env, dotted);
        jobject cls = env->CallObjectMethod(loader, loadClass, name);
        env->DeleteLocalRef(name);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();  // ClassNotFoundException: FindClass gets the last word
        } else if (cls) {
            return static_cast<jclass>(cls);
        }
    }
    jclass cls = env->FindClass(classPath.c_str());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return cls;
}

// ---- texts ----------------------------------------------------------------------------------------

std::string JniHelper::jstringToString(JNIEnv* env, jstring s) {
    if (!env || !s) return std::string();
    const jsize length = env->GetStringLength(s);
    std::vector<jchar> chars(static_cast<size_t>(length));
    // Copies the UTF-16 units out, so there is no buffer to release. The length is passed on
    // explicitly, and a 0 character inside the text does not cut it short.
    if (length > 0) env->GetStringRegion(s, 0, length, chars.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::string();
    }
    return utf16ToUtf8(chars.data(), chars.size());
}

std::string JniHelper::jstringToString(jstring s) {
    return jstringToString(getEnv(), s);
}

// Answers a local reference, which the caller deletes or leaves to its local frame.
jstring JniHelper::newString(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    std::u16string utf16 = utf8ToUtf16(utf8);
    static_assert(sizeof(char16_t) == sizeof(jchar), "jchar is UTF-16");
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

// True when an exception was pending; it is then cleared and logged. The throwable is fetched
// before the clear, which would lose it, and toString is called after the clear, since no Java
// method may be called with an exception pending.
bool JniHelper::checkException(JNIEnv* env, const std::string& context) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "(unknown)";
    if (thrown && env->PushLocalFrame(4) == 0) {
        jclass throwableClass = env->FindClass("java/lang/Throwable");
        jmethodID toString =
            throwableClass ? env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;") : nullptr;
        jobject description = toString ? env->CallObjectMethod(thrown, toString) : nullptr;
        // toString can throw as well; that second exception is dropped and the text stays
        // "(unknown)".
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (description) {
            text = jstringToString(env, static_cast<jstring>(description));
        }
        env->PopLocalFrame(nullptr);
    }
    if (thrown) env->DeleteLocalRef(thrown);
    log("JniHelper: Java exception in %s: %s", context.c_str(), text.c_str());
    return true;
}

// ---- stand-ins ------------------------------------------------------------------------------------

void JniHelper::registerStandIn(const std::string& className, const std::string& methodName,
                                const std::string& signature, StandIn handler) {
    JniStandIns::set(className, methodName, signature, std::move(handler));
}

void JniHelper::unregisterStandIn(const std::string& className, const std::string& methodName,
                                  const std::string& signature) {
    // Goes through the same set as a registration, with a null handler in place of a real one.
    JniStandIns::set(className, methodName, signature, nullptr);
}

bool JniHelper::hasStandIn(const std::string& className, const std::string& methodName, const std::string& signature) {
    return JniStandIns::has(className, methodName, signature);
}

void JniHelper::clearStandIns() {
    JniStandIns::clear();
}

// ---- calls ----------------------------------------------------------------------------------------

namespace {

// How a call reaches its method: a static call, a call on an object, or a static call that answers an
// object (its stand-in answers a bool: there is one).
struct Route {
    // Null for a static call. When set, it points to the caller's object, which has to outlive the
    // call; invoke runs synchronously, so a Route on the caller's stack is enough.
    const JniObject* object = nullptr;
    bool answersObject = false;
    jobject* objectOut = nullptr;
};

JniValue invoke(const std::string& className, const std::string& methodName, const std::string& signature,
                const std::vector<JniValue>& args, const Route& route) {
    // Assumed failed until proven otherwise, so each early return below leaves the right answer
    // for lastCallFailed.
    t_lastCallFailed = true;
    JniCall call{className, methodName, signature, {}, false};

    JniSignature parsed;
    if (!JniSignature::parse(signature, parsed)) {
        log("JniHelper: %s.%s: malformed signature \"%s\"", className.c_str(), methodName.c_str(), signature.c_str());
        call.args = args;
        record(std::move(call));
        return JniValue();
    }
    // Only a class type other than String passes; primitives, void, arrays and text are refused.
    if (route.answersObject && (parsed.ret[0] != 'L' || parsed.ret == JniSignature::STRING_TYPE)) {
        log("JniHelper: %s.%s %s does not answer an object", className.c_str(), methodName.c_str(), signature.c_str());
        call.args = args;
        record(std::move(call));
        return JniValue();
    }
    if (parsed.params.size() != args.size()) {
        log("JniHelper: %s.%s %s takes %zu arguments, %zu given", className.c_str(), methodName.c_str(),
            signature.c_str(), parsed.params.size(), args.size());
        call.args = args;
        record(std::move(call));
        return JniValue();
    }
    // The record of a checked call holds the converted values, those the method received. A call
    // refused by a check is recorded with its arguments as given.
    call.args.resize(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (!JniSignature::convert(args[i], parsed.params[i], call.args[i])) {
            // The type only: argument values may be tokens or identifiers.
            log("JniHelper: %s.%s %s: argument %zu (%s) does not fit %s", className.c_str(), methodName.c_str(),
                signature.c_str(), i + 1, typeName(args[i].type()), parsed.params[i].c_str());
            call.args = args;
            record(std::move(call));
            return JniValue();
        }
    }

    JniValue result;
    bool failed = true;
    // Tested before the environment is fetched, so a call on a null object fails alike with and
    // without a VM.
    if (route.object && route.object->isNull()) {
        logNotFound(className, methodName, signature, "no object");
    } else if (JNIEnv* env = JniHelper::getEnv()) {
        jobject instance = route.object ? route.object->get() : nullptr;
        if (route.object && !instance) {
            logNotFound(className, methodName, signature, "the object belongs to no Java VM");
        } else {
            result = callJava(env, className, methodName, signature, parsed, call.args, instance, route.objectOut,
                              call.found, failed);
        }
    } else if (JniHelper::getJavaVM()) {
        log("JniHelper: %s.%s: no JNI environment on this thread", className.c_str(), methodName.c_str());
    } else {
        JniSignature answered = parsed;
        if (route.answersObject) answered.ret = "Z";
        result = JniStandIns::call(className, methodName, signature, answered, call.args, call.found, failed);
        if (!call.found) logNotFound(className, methodName, signature, JniHelper::NO_STAND_IN);
    }
    // Recorded only now because call.found is filled in by the call. If the called method itself
    // makes calls through here, those stand before it in the record.
    record(std::move(call));
    // Set after the call, so that nested calls on this thread, which write the same flag, do not
    // leave their outcome in place of this one.
    t_lastCallFailed = failed;
    return failed ? JniValue() : result;
}

}  // namespace

JniValue JniHelper::callStaticMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, const std::vector<JniValue>& args) {
    return invoke(className, methodName, signature, args, Route());
}

JniObject JniHelper::callStaticObjectMethod(const std::string& className, const std::string& methodName,
                                            const std::string& signature, const std::vector<JniValue>& args) {
    JniSignature parsed;
    std::string objectClass;
    // "(...)Lcom/x/Y;" answers an object of com/x/Y.
    if (JniSignature::parse(signature, parsed) && parsed.ret.size() > 2 && parsed.ret[0] == 'L') {
        // Strips the leading L and the closing semicolon: "Lcom/x/Y;" has 9 characters, and 7 of
        // them from index 1 give "com/x/Y". A malformed signature leaves the name empty, and
        // invoke then reports it.
        objectClass = parsed.ret.substr(1, parsed.ret.size() - 2);
    }
    Route route;
    route.answersObject = true;
    jobject global = nullptr;
    route.objectOut = &global;
    const JniValue answer = invoke(className, methodName, signature, args, route);
    if (global) {
        JniObject object;
        if (JNIEnv* env = getEnv()) {
            // callJava's global reference only carries the object out of its local frame; it is
            // deleted as soon as the JniObject has been made from it.
            object = JniObject::fromReference(env, global, objectClass);
            env->DeleteGlobalRef(global);
        }
        return object;
    }
    if (!getJavaVM() && !t_lastCallFailed && answer.asBool()) return JniObject::standIn(objectClass);
    return JniObject();
}

JniValue JniHelper::callMethod(const JniObject& object, const std::string& methodName, const std::string& signature,
                               const std::vector<JniValue>& args) {
    Route route;
    route.object = &object;
    return invoke(object.getClassName(), methodName, signature, args, route);
}

bool JniHelper::lastCallFailed() {
    return t_lastCallFailed;
}

// ---- record ---------------------------------------------------------------------------------------

std::vector<JniCall> JniHelper::getCallRecord() {
    Record& r = callRecord();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Answers a copy made under the lock, so the caller can walk it while other threads go on
    // recording.
    return r.calls;
}

void JniHelper::clearCallRecord() {
    Record& r = callRecord();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.calls.clear();
}

// Counts every signature of the method together, and refused or failed calls too, as far as the
// bounded record still holds them.
size_t JniHelper::countCalls(const std::string& className, const std::string& methodName) {
    Record& r = callRecord();
    std::lock_guard<std::mutex> lock(r.mutex);
    size_t n = 0;
    for (const JniCall& call : r.calls) {
        if (call.className == className && call.methodName == methodName) ++n;
    }
    return n;
}

}  // namespace qx
