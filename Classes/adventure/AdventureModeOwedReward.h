#pragma once
// The coins a completed challenge owes the player until they are paid. A challenge's completion stores its
// reward here at once; the completion popup's button pays it (with the balance's flight) and clears it in
// the same store commit as the balance. An app stopped in between pays what is owed at the next launch,
// once. Kept in the key-value store as decimal text (kAmountKey; "" when nothing is owed) with the UUID of
// the challenge that owes it. Game thread only.

#include <string>

class AdventureModeOwedReward {
public:
    static constexpr const char* kAmountKey = "adventureModeOwedChallengeReward";
    static constexpr const char* kChallengeKey = "adventureModeOwedChallengeUUID";

    AdventureModeOwedReward() = delete;

    // Adds the reward to what is owed (a reward that is not a finite amount above 0 owes nothing).
    static void owe(double reward, const std::string& uuid);
    // What is owed: 0 for nothing, or for a stored text that is no usable amount (logged).
    static double getOwedAmount();
    static std::string getOwedChallenge();
    // Credits what is owed and clears it in one store commit (the wallet's step); false when nothing was owed
    // or the commit failed (then it stays owed).
    static bool pay(const char* source);
    // The launch: what a stopped app still owed is paid.
    static void payAtLaunch();
};
