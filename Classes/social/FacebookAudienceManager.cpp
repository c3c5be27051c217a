/*
 * Each method sends one string to a static Java method and then checks whether the call went
 * through. Most take a placement as it is; showInterstitial takes a location and looks the
 * placement up in FBAudienceAdNetwork.
 */
#include "social/FacebookAudienceManager.h"

#include "data/SmartLogger.h"
#include "platform/jni/JniHelper.h"
#include "social/FBAudienceAdNetwork.h"

using qx::JniHelper;

namespace {

constexpr const char* kRequestSignature = "(Ljava/lang/String;)V";
constexpr const char* kQuestionSignature = "(Ljava/lang/String;)Z";

// The engine's log has the bare line already; the game's logger keeps it too (its pools go to the server).
bool found(const char* method) {
    // Must be asked directly after the JNI call it judges, since it looks at the latest call.
    if (!JniHelper::lastCallFailed()) return true;
    SmartLogger::log("FacebookAudienceManager::%s - ---JNI METHOD NOT FOUND---", method);
    return false;
}

void request(const char* method, const std::string& placement) {
    JniHelper::callStaticVoidMethod(FacebookAudienceManager::kClassName, method, kRequestSignature, placement);
    // Called for its log line; the result is dropped, so callers of a request cannot tell that it
    // failed.
    found(method);
}

}  // namespace

void FacebookAudienceManager::cacheInterstitial(const std::string& placement) {
    request("cacheInterstitial", placement);
}

void FacebookAudienceManager::showInterstitial(const std::string& location) {
    request("showInterstitial", FBAudienceAdNetwork::interstitialPlacementOf(location));
}

void FacebookAudienceManager::cacheVideo(const std::string& placement) {
    request("cacheRewardedVideo", placement);
}

void FacebookAudienceManager::playVideo(const std::string& placement) {
    request("showRewardedVideo", placement);
}

bool FacebookAudienceManager::hasRewardedVideo(const std::string& placement) {
    const bool answer =
        JniHelper::callStaticBooleanMethod(kClassName, "hasRewardedVideo", kQuestionSignature, placement);
    // found comes first, so a failed call is logged and answers false whatever value the call
    // returned.
    return found("hasRewardedVideo") && answer;
}
