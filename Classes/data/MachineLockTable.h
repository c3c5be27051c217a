#pragma once
// The machines with a lock flag of their own, and the minimum bet indexes of the balance-gated machines.

#include <map>
#include <string>
#include <vector>

struct MachineLockRow {
    const char* tag;
    const char* flagKey;    // bool, true (locked) when absent
    int balanceThreshold;   // coins; 0 for none
    bool balanceGated;      // the balance check opens it once the balance reaches the threshold
    bool flagIsProgress;    // its progress unlock is the flag rather than the player's level
    const char* eventText;  // reported when the balance check opens it; nullptr for none
    const char* logLine;    // logged when the balance check opens it; nullptr for none
};

class MachineLockTable {
public:
    MachineLockTable() = delete;

    // Balance-gated rows first, in the order in which the balance check visits them.
    static const std::vector<MachineLockRow>& rows();
    // The row of the tag, nullptr for a machine without a lock flag.
    static const MachineLockRow* rowForTag(const std::string& tag);
    // Index into the coin bet table, by tag; tags without entry have 0.
    static const std::map<std::string, int>& minBetIndexes();
};
