/*
 * Each public method names one static Java method and passes the location as its single string
 * argument. Requests go through one helper that turns the call's outcome into a bool, questions
 * through another that returns Java's own answer.
 */
#include "social/ChartboostManager.h"

#include "platform/jni/JniHelper.h"

using qx::JniHelper;

namespace {

// The helper logs "---JNI METHOD NOT FOUND---" through the engine's log when the method is missing.
bool request(const char* method, const std::string& location) {
    // The outcome is read straight after the call, because lastCallFailed speaks of the latest JNI
    // call; another call in between would replace it.
    JniHelper::callStaticVoidMethod(ChartboostManager::kClassName, method, "(Ljava/lang/String;)V", location);
    return !JniHelper::lastCallFailed();
}

bool question(const char* method, const std::string& location) {
    return JniHelper::callStaticBooleanMethod(ChartboostManager::kClassName, method, "(Ljava/lang/String;)Z", location);
}

}  // namespace

bool ChartboostManager::cacheInterstitial(const std::string& location) {
    return request("cacheInterstitial", location);
}

bool ChartboostManager::showInterstitial(const std::string& location) {
    return request("showInterstitial", location);
}

bool ChartboostManager::cacheRewardedVideo(const std::string& location) {
    return request("cacheRewardedVideo", location);
}

bool ChartboostManager::showRewardedVideo(const std::string& location) {
    return request("showRewardedVideo", location);
}

bool ChartboostManager::hasRewardedVideo(const std::string& location) {
    return question("hasRewardedVideo", location);
}

bool ChartboostManager::hasInterstitial(const std::string& location) {
    return question("hasInterstitial", location);
}
