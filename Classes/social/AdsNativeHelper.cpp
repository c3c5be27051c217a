#include "social/AdsNativeHelper.h"

#include "platform/jni/JniHelper.h"
#include "social/AdsNativeHelperAdapter.h"

using qx::JniHelper;

bool AdsNativeHelper::canShowOfferWall() {
    return JniHelper::callStaticBooleanMethod(kClassName, "nativeCanShowOfferWall", "()Z");
}

void AdsNativeHelper::showOfferWall() {
    JniHelper::callStaticVoidMethod(kClassName, "nativeShowOfferWall", "()V");
}

bool AdsNativeHelper::canPlayVideoAd() {
    return JniHelper::callStaticBooleanMethod(kClassName, "nativeCanPlayVideoAd", "()Z");
}

void AdsNativeHelper::playVideoAd() {
    JniHelper::callStaticVoidMethod(kClassName, "nativePlayVideoAd", "()V");
}

bool AdsNativeHelper::canPlayAd() {
    return JniHelper::callStaticBooleanMethod(kClassName, "nativeCanPlayAd", "()Z");
}

void AdsNativeHelper::playAd() {
    JniHelper::callStaticVoidMethod(kClassName, "nativePlayAd", "()V");
}

void AdsNativeHelper::init(AdsNativeHelperDelegate* delegate) {
    AdsNativeHelperAdapter::getInstance()->setDelegate(delegate);
}

void AdsNativeHelper::update() {
    AdsNativeHelperAdapter::getInstance()->update();
}
