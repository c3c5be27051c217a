#include "platform/jni/JniObject.h"

#include "platform/jni/JniHelper.h"

namespace qx {

JniObject::Holder::~Holder() {
    if (!reference) return;
    if (JNIEnv* env = JniHelper::getEnv()) env->DeleteGlobalRef(reference);
}

JniObject JniObject::fromReference(JNIEnv* env, jobject object, const std::string& classPath) {
    JniObject result;
    if (!env || !object) return result;
    // The caller's reference may be local and end with its native frame, so the holder needs one
    // of its own that outlives it.
    jobject global = env->NewGlobalRef(object);
    if (!global) return result;
    result.holder = std::make_shared<Holder>();
    result.holder->classPath = classPath;
    result.holder->reference = global;
    return result;
}

JniObject JniObject::standIn(const std::string& classPath) {
    JniObject result;
    result.holder = std::make_shared<Holder>();
    result.holder->classPath = classPath;
    return result;
}

const std::string& JniObject::getClassName() const {
    static const std::string none;
    return holder ? holder->classPath : none;
}

jobject JniObject::get() const {
    return holder ? holder->reference : nullptr;
}

}  // namespace qx
