#pragma once
// A Java object the bridge holds as a global reference, for instance calls through JniHelper::callMethod.
// Copies share the reference; the last one deletes it, on whichever thread, through that thread's env (the
// env is fetched per call, never kept). Without a Java VM (the desktop host, tests) an object is only its
// class path: its calls are answered by that class's stand-ins, keyed (class, method, signature) like the
// static ones. Thread-safe to copy and to call from several threads.

#include <jni.h>

#include <memory>
#include <string>

namespace qx {

class JniObject {
public:
    // The null object: every call on it is a method not found.
    JniObject() = default;
    // Takes a new global reference to `object` (a local or global reference of `env`); null for null.
    static JniObject fromReference(JNIEnv* env, jobject object, const std::string& classPath);
    // An object of that class answered by the stand-ins.
    static JniObject standIn(const std::string& classPath);

    bool isNull() const { return !holder; }
    explicit operator bool() const { return !isNull(); }
    // "" for the null object.
    const std::string& getClassName() const;
    // The global reference; nullptr for a stand-in or the null object.
    jobject get() const;

private:
    struct Holder {
        std::string classPath;
        jobject reference = nullptr;
        ~Holder();
    };
    std::shared_ptr<Holder> holder;
};

}  // namespace qx
