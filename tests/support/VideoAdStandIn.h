#pragma once
// The Java ads helper's answer to whether a rewarded video can be played now ("nativeCanPlayVideoAd" of its
// instance), as a test says. The stand-ins go at the end of every test, so a test without this call has
// none to play. And the helper's report of the close of the video it played, as the Java half sends it.

#include <jni.h>

#include <vector>

#include "platform/jni/JniHelper.h"
#include "social/AdsNativeHelper.h"

extern "C" JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnAdClosed(JNIEnv*, jclass, jboolean);

namespace qxtest {

inline void setVideoAdPlayable(bool playable) {
    qx::JniHelper::registerStandIn(AdsNativeHelper::kClassName, AdsNativeHelper::kInstanceGetter,
                                   AdsNativeHelper::kInstanceSignature,
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue(true); });
    qx::JniHelper::registerStandIn(AdsNativeHelper::kClassName, "nativeCanPlayVideoAd", "()Z",
                                   [playable](const std::vector<qx::JniValue>&) { return qx::JniValue(playable); });
}

// The helper's video closes, watched to the end or not; the Java half's flag is "not successful". The game
// hears it at the helper's next drain on the game thread, so the test's clock must run a frame after this.
inline void helperClosesVideo(bool watched) {
    Java_com_util_ads_AdsNativeHelper_jniOnAdClosed(nullptr, nullptr, watched ? JNI_FALSE : JNI_TRUE);
}

}  // namespace qxtest
