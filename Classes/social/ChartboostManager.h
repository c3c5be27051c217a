#pragma once
// Thin JNI wrapper of the Java bridge com/kestrova/jniBridge/ChartboostManager (static methods, by location
// name). A method the Java half lacks logs "---JNI METHOD NOT FOUND---" and the questions answer false.
// Each request answers whether it reached Java (false: not found or it threw).

#include <string>

class ChartboostManager {
public:
    static constexpr const char* kClassName = "com/kestrova/jniBridge/ChartboostManager";

    ChartboostManager() = delete;

    static bool cacheInterstitial(const std::string& location);
    static bool showInterstitial(const std::string& location);
    static bool cacheRewardedVideo(const std::string& location);
    static bool showRewardedVideo(const std::string& location);
    static bool hasRewardedVideo(const std::string& location);
    static bool hasInterstitial(const std::string& location);
};
