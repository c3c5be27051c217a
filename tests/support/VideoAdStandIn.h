#pragma once
// The Java ads helper's answer to whether a rewarded video can be played now ("nativeCanPlayVideoAd" of its
// instance), as a test says. The stand-ins go at the end of every test, so a test without this call has
// none to play.

#include <vector>

#include "platform/jni/JniHelper.h"
#include "social/AdsNativeHelper.h"

namespace qxtest {

inline void setVideoAdPlayable(bool playable) {
    qx::JniHelper::registerStandIn(AdsNativeHelper::kClassName, AdsNativeHelper::kInstanceGetter,
                                   AdsNativeHelper::kInstanceSignature,
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue(true); });
    qx::JniHelper::registerStandIn(AdsNativeHelper::kClassName, "nativeCanPlayVideoAd", "()Z",
                                   [playable](const std::vector<qx::JniValue>&) { return qx::JniValue(playable); });
}

}  // namespace qxtest
