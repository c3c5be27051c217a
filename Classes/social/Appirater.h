#pragma once
// The rating prompt's significant events: each one (a win celebration, a bonus game or a mystery box closed)
// is handed to the Java rating library's static "significantEvent", which decides by its own rules whether
// to ask the player for a rating. Without the library nothing happens beyond the count, which lives for the
// process (the host and the tests read it). Game thread only.

class Appirater {
public:
    static constexpr const char* kJavaClass = "com/kestrova/quorvex/utils/Appirater";
    static constexpr const char* kJavaMethod = "significantEvent";
    static constexpr const char* kJavaSignature = "()V";

    Appirater() = delete;

    // Reports one significant event to the rating library. canPromptForRating marks the callers whose moment
    // suits a prompt; the library's rules decide alike either way, so it is only logged.
    static void userDidSignificantEvent(bool canPromptForRating = false);
    static int getSignificantEventCount();
    // Tests start from zero.
    static void resetSignificantEventCount();
};
