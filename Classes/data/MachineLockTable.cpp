/*
 * Holds two constant tables keyed by machine tag: the lock rows, which rowForTag() searches from
 * the top, and the minimum bet indexes. Both are built on first use and then only read, so the
 * references and row pointers handed out stay valid while the program runs. Neither is checked
 * against the other, so a machine that needs both has to be entered twice.
 */
#include "data/MachineLockTable.h"

// The gated rows are not sorted by amount: "classic_slot" at 500000000 stands before "auction" at
// 60000000, so a walk must not stop at the first threshold the balance misses. The two texts are
// independent and need a null test each: "richdogs" has an event text but no log line,
// "luxury_cruise" has neither. Thresholds are int, so 1000000000 fits but 3000000000 would not.
const std::vector<MachineLockRow>& MachineLockTable::rows() {
    // clang-format off
    static const std::vector<MachineLockRow> kRows = {
        {"rich",           "richLocked",           500000,     true,  true,  "Rich Theme Unlocked",
         "user unlocked Rich Theme with high balance"},
        {"diamonds",       "diamondsLocked",       1000000,    true,  true,  "Diamonds Theme Unlocked",
         "user unlocked Diamonds Theme with high balance"},
        {"richdogs",       "richDogsLocked",       2000000,    true,  true,  "Rich Dogs Theme Unlocked", nullptr},
        {"tiger",          "tigerLocked",          4000000,    true,  true,  "Tiger Theme Unlocked",
         "user unlocked Tiger Theme with high balance"},
        {"primal_age",     "primalAgeLocked",      4000000,    true,  true,  "Primal Age Theme Unlocked",
         "user unlocked Primal Age Theme with high balance"},
        {"divinebattle",   "divinebattleLocked",   50000000,   true,  true,  "Divine Battle Theme Unlocked",
         "user unlocked Divine Battle Theme with high balance"},
        {"golf",           "golfLocked",           50000000,   true,  true,  "Golf Theme Unlocked",
         "user unlocked Golf Theme with high balance"},
        {"luxury_cruise",  "luxuryCruiseLocked",   4000000,    true,  true,  nullptr, nullptr},
        {"classic_slot",   "classicslotLocked",    500000000,  true,  true,  "Classic slot Theme Unlocked",
         "user unlocked Classic slot Theme with high balance"},
        {"auction",        "auctionLocked",        60000000,   true,  true,  "Auction Theme Unlocked",
         "user unlocked Auction Theme with high balance"},
        {"gladiator",      "gladiatorLocked",      70000000,   true,  true,  "Gladiator Theme Unlocked",
         "user unlocked Gladiator Theme with high balance"},
        {"atlantis",       "atlantisLocked",       80000000,   true,  true,  "Atlantis Theme Unlocked",
         "user unlocked Atlantis Theme with high balance"},
        {"four_seasons",   "fourSeasonsLocked",    80000000,   true,  true,  "Four Seasons Theme Unlocked",
         "user unlocked Four Seasons Theme with high balance"},
        {"kitties",        "kittiesLocked",        1000000000, true,  true,  "Kitties Theme Unlocked",
         "user unlocked Kitties Theme with high balance"},
        {"electric",       "electricLocked",       50000000,   true,  true,  "Electric Theme Unlocked",
         "user unlocked Electric Theme with high balance"},
        {"double_dragon",  "doubleDragonLocked",   20000000,   true,  true,  "Double Dragon Theme Unlocked",
         "user unlocked Double Dragons Theme with high balance"},
        {"super_heroes",   "superHeroesLocked",    50000000,   true,  true,  "Super Heroes Theme Unlocked",
         "user unlocked Super Heroes Theme with high balance"},
        {"cats",           "catsLocked",           0,          false, true,  nullptr, nullptr},
        {"spooky_treats",  "spookyTreatsLocked",   0,          false, true,  nullptr, nullptr},
        {"football_fever", "footballFeverLocked",  0,          false, true,  nullptr, nullptr},
        // The threshold is answered to the lobby, but the balance check does not open the machine.
        {"wonderland",     "wonderlandLocked",     20000000,   false, false, nullptr, nullptr},
        {"redemption",     "redemptionLocked",     0,          false, false, nullptr, nullptr},
    };
    // clang-format on
    return kRows;
}

const MachineLockRow* MachineLockTable::rowForTag(const std::string& tag) {
    // The reference is essential, as the address of a by-value copy would dangle after the return.
    // With two rows for one tag, the first would win.
    for (const MachineLockRow& row : rows()) {
        if (tag == row.tag) return &row;
    }
    return nullptr;
}

// The tags differ from those of rows(): "valhalla" has index 6 but no lock row, while
// "double_dragon" is balance-gated but absent here and so counts as 0. Look tags up with find();
// at() throws for an absent one.
const std::map<std::string, int>& MachineLockTable::minBetIndexes() {
    static const std::map<std::string, int> kIndexes = {
        {"rich", 7},           {"diamonds", 8},      {"richdogs", 9},  {"tiger", 10},        {"primal_age", 10},
        {"luxury_cruise", 10}, {"divinebattle", 11}, {"golf", 11},     {"electric", 11},     {"auction", 12},
        {"gladiator", 12},     {"valhalla", 6},      {"atlantis", 12}, {"four_seasons", 12}, {"kitties", 13},
        {"classic_slot", 15},  {"super_heroes", 11},
    };
    return kIndexes;
}
