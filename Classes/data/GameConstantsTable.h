#pragma once
// The compiled-in machine catalogue: one row per theme tag with the machine's fixed constants, and the
// ordered machine list of the lobby (a machine's stage index is its position in that list).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct StageCatalogueRow {
    // A table in which the machine has no entry.
    static constexpr int kNone = -1;

    const char* tag;
    int unlockLevel;     // level from which the machine is open
    int gemUnlockPrice;  // default gem price for opening it before that level
    int blockSize;       // lobby tile: 1 small, 2 tall
    bool hasButtonType;  // every machine with a button type has the ordinary one
};

class GameConstantsTable {
public:
    GameConstantsTable() = delete;

    // The 153 lobby machines in lobby order, then the further machines in alphabetical order.
    static const std::vector<StageCatalogueRow>& catalogue();
    // The ordered machine list.
    static const std::vector<std::string>& stageTags();
    // The default popular tab.
    static const std::vector<std::string>& defaultPopularStageTags();
};

// The store's fallback pack amounts and the small value tables, by index. Sizes are part of the contract:
// the coin-store catalogue builds its default packs from exactly these many entries.
constexpr size_t kStoreCoinsCount = 5;
constexpr size_t kGemCoinsCount = 4;
constexpr size_t kBlackDiamondPackCount = 3;
constexpr size_t kGemPackIdentifierCount = 4;
constexpr size_t kBonusValueCount = 10;
constexpr size_t kMysteryValueCount = 4;

extern const int64_t nStoreCoins[kStoreCoinsCount];
extern const int32_t nGemCoins[kGemCoinsCount];
extern const int32_t nDefaultBlackDiamondPackAmounts[kBlackDiamondPackCount];
extern const std::string sGemPackIdentifiers[kGemPackIdentifierCount];
extern const int32_t nBonusValue[kBonusValueCount];
extern const int32_t nMysteryValue[kMysteryValueCount];
