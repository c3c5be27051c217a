#include "social/AdsNativeHelper.h"

#include <mutex>

#include "platform/jni/JniHelper.h"
#include "social/AdsNativeHelperAdapter.h"

using qx::JniHelper;
using qx::JniObject;

namespace {

// The Java helper, found once it answers and then held for the life of the process. A stand-in object (no
// Java VM) is looked up at every call, so that it follows the stand-ins registered at the time.
JniObject javaHelper() {
    static std::mutex mutex;
    // Never destroyed: at process exit the Java VM may already refuse the thread that would delete it.
    static JniObject* held = new JniObject();
    std::lock_guard<std::mutex> lock(mutex);
    if (*held) return *held;
    JniObject found = JniHelper::callStaticObjectMethod(AdsNativeHelper::kClassName, AdsNativeHelper::kInstanceGetter,
                                                        AdsNativeHelper::kInstanceSignature, {});
    if (found.get()) *held = found;
    return found;
}

bool ask(const char* method) {
    return JniHelper::callBooleanMethod(javaHelper(), method, "()Z");
}

void tell(const char* method) {
    JniHelper::callVoidMethod(javaHelper(), method, "()V");
}

}  // namespace

bool AdsNativeHelper::canShowOfferWall() {
    return ask("nativeCanShowOfferWall");
}

void AdsNativeHelper::showOfferWall() {
    tell("nativeShowOfferWall");
}

bool AdsNativeHelper::canPlayVideoAd() {
    return ask("nativeCanPlayVideoAd");
}

void AdsNativeHelper::playVideoAd() {
    tell("nativePlayVideoAd");
}

bool AdsNativeHelper::canPlayAd() {
    return ask("nativeCanPlayAd");
}

void AdsNativeHelper::playAd() {
    tell("nativePlayAd");
}

void AdsNativeHelper::init(AdsNativeHelperDelegate* delegate) {
    AdsNativeHelperAdapter::getInstance()->setDelegate(delegate);
}

void AdsNativeHelper::update() {
    AdsNativeHelperAdapter::getInstance()->update();
}
