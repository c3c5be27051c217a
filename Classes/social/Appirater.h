#pragma once
// The rating prompt's counter of significant events (a big win closed, a jackpot collected ...). The prompt
// itself belongs to the rating screens; the count lives for the process.

class Appirater {
public:
    Appirater() = delete;

    // Counts one significant event toward the rating prompt; canPromptForRating asks for the prompt now
    // when the count allows it (the prompt is not part of this counter, so it is logged only).
    static void userDidSignificantEvent(bool canPromptForRating = false);
    static int getSignificantEventCount();
    // Tests start from zero.
    static void resetSignificantEventCount();
};
