#include "data/PlatformTools.h"

#include <mutex>

#include "platform/jni/JniHelper.h"

namespace {

// Any thread that builds a request may ask; the lock costs nothing beside the bridge call it saves.
std::mutex g_platformMutex;
// Empty until the Java half has answered: a bridge without the method is asked again, as before the cache.
std::string g_platform;

}  // namespace

std::string PlatformTools::getPlatform() {
    std::lock_guard<std::mutex> guard(g_platformMutex);
    if (g_platform.empty()) {
        g_platform = qx::JniHelper::callStaticStringMethod("com/kestrova/quorvex/utils/Tools", "getPlatform",
                                                           "()Ljava/lang/String;");
    }
    return g_platform;
}

void PlatformTools::forgetPlatform() {
    std::lock_guard<std::mutex> guard(g_platformMutex);
    g_platform.clear();
}
