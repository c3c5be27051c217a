#pragma once
// Thin JNI wrapper of the Java bridge com/kestrova/jniBridge/FacebookAudienceManager (static methods, by
// placement identifier). A method the Java half lacks is logged ("---JNI METHOD NOT FOUND---") and the
// question answers false.

#include <string>

class FacebookAudienceManager {
public:
    static constexpr const char* kClassName = "com/kestrova/jniBridge/FacebookAudienceManager";

    FacebookAudienceManager() = delete;

    static void cacheInterstitial(const std::string& placement);
    // Maps "UserExitMachine", "AppBecameActive" and "UserLevelUp" to their placements; any other location
    // sends an empty placement.
    static void showInterstitial(const std::string& location);
    static void cacheVideo(const std::string& placement);
    static void playVideo(const std::string& placement);
    static bool hasRewardedVideo(const std::string& placement);
};
