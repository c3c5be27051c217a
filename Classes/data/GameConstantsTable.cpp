// The machine catalogue as transcribed: one row per theme tag with its fixed constants. The lobby rows come
// first and in lobby order; the ordered machine list is read from them, so it is written down only once.

#include "data/GameConstantsTable.h"

namespace {

// A short name for the header's -1, so that the rows below stay readable. It differs from 0, which
// is a real entry: vip_lounge has no gem unlock price at all, while kronos_mystery has one of 0.
constexpr int kNone = StageCatalogueRow::kNone;

// tag, unlock level, gem unlock price, tile size, has a theme button type
// The lobby's machines, in lobby order: a machine's stage index is its row here.
const std::vector<StageCatalogueRow>& lobbyRows() {
    // Built on the first call and kept until the program ends, so code that runs while other
    // globals are still being constructed can already read it. The fields are filled by position:
    // {"howlingwolves", 6, 1, 2, true} opens at level 6, has a gem price of 1, a tall tile and a
    // button type. Two swapped numbers would still compile. Row order carries meaning as well:
    // adventure_world is stage 0, vip_lounge 1 and medusa 2, so a row inserted before medusa moves
    // it and every later machine up by one index.
    static const std::vector<StageCatalogueRow> kRows = {
        {"adventure_world", 1, 1, 1, true},
        {"vip_lounge", 250, kNone, 1, true},
        {"medusa", 1, 1, 2, true},
        {"christmas_nights", 1, 1, 2, true},
        {"spooky_treats", 1, 1, 2, true},
        {"frozen_christmas", 1, 1, 2, true},
        {"lady_claus", 0, kNone, 2, true},
        {"christmas_star", 1, 50, 2, true},
        {"golden_bat", 1, 28, 2, true},
        {"kronos_mystery", 1, 0, 2, true},
        {"football_fever", 1, 1, 2, true},
        {"ultras_fantastic", 1, 1, 2, true},
        {"hidden_forest", 1, 1, 2, true},
        {"mushroom_story", 1, 1, 2, true},
        {"fishbowl", 1, 0, 2, true},
        {"floating_islands", 1, 1, 2, true},
        {"leopards_secret", 1, 1, 2, true},
        {"latino", 1, 1, 2, true},
        {"phoenix_synergy", 1, 1, 2, true},
        {"spin_of_fortune", 1, 1, 2, true},
        {"dxball", 1, 1, 2, true},
        {"howlingwolves", 6, 1, 2, true},
        {"lucky_ladies", 7, 1, 2, true},
        {"christmas2016", 11, 1, 2, true},
        {"space_adventures", 17, 1, 1, true},
        {"purple_magic", 18, 1, 2, true},
        {"luxurious_ladies", 29, 1, 2, true},
        {"birds", 33, 1, 2, true},
        {"jungle_adventure", 36, 1, 2, true},
        {"jungle_fever", 37, 1, 2, true},
        {"winning_spell", 38, 1, 2, true},
        {"monster_trucks", 48, 1, 2, true},
        {"super_heroes", 180, 180, 2, true},
        {"desert_night", 58, 160, 2, true},
        {"underwater_mystery", 1, 1, 2, true},
        {"cats", 1, 1, 2, true},
        {"mad_scatter", 1, 1, 1, true},
        {"three_dragons", 1, 1, 2, true},
        {"golden_totem", 1, 1, 2, true},
        {"street_racer", 1, 1, 2, true},
        {"valor_and_glory", 1, 1, 2, true},
        {"crafting", 290, 1, 2, true},
        {"cavemen", 1, 1, 2, true},
        {"dogs", 1, 0, 2, true},
        {"aztec", 1, 1, 2, true},
        {"chess", 1, 1, 2, true},
        {"neon_stars", 1, 1, 2, true},
        {"tesla_coil", 1, 1, 2, true},
        {"wonderland", 1, 1, 2, true},
        {"cleopatras_dream", 1, 1, 2, true},
        {"four_pandas", 1, 1, 2, true},
        {"casino_match", 1, 1, 2, true},
        {"double_dragon", 1, 50, 2, true},
        {"reel_sweet", 1, 1, 2, true},
        {"alien_spinvasion", 1, 1, 2, true},
        {"gladiator", 0, 220, 2, true},
        {"dragon_match", 1, 1, 1, true},
        {"mighty_zeus", 1, 1, 1, true},
        {"new_orleans", 1, 1, 1, true},
        {"bluestreef", 1, 1, 1, true},
        {"pirateslegends", 1, 1, 1, true},
        {"lucky_leprechauns", 1, 1, 1, true},
        {"Africa", 1, 1, 1, true},
        {"farm", 1, 1, 1, true},
        {"australia", 1, 1, 1, true},
        {"witch", 1, 1, 1, true},
        {"casino", 1, 1, 1, true},
        {"egytian", 1, 1, 1, true},
        {"jungle", 3, 1, 1, true},
        {"custom", 5, 2, 1, true},
        {"pirates", 8, 4, 1, true},
        {"dino_den", 9, 4, 1, true},
        {"surfing", 10, 5, 1, true},
        {"irish", 12, 6, 1, true},
        {"themepark", 13, 6, 1, true},
        {"alien", 14, 7, 1, true},
        {"saintpatrick", 16, 8, 1, true},
        {"magic", 19, 10, 1, true},
        {"underwater", 20, 10, 1, true},
        {"ladybug", 21, 10, 1, true},
        {"christmas", 22, 11, 1, true},
        {"haunted", 23, 11, 1, true},
        {"christmas_2014", 24, 12, 1, true},
        {"northpole", 25, 12, 1, true},
        {"christmas_2015_match", 28, 14, 1, true},
        {"mysterymanor", 26, 13, 1, true},
        {"jolly_easter", 27, 13, 1, true},
        {"halloween", 30, 15, 1, true},
        {"valentine", 32, 16, 1, true},
        {"goaltime", 34, 17, 1, true},
        {"pets", 35, 17, 1, true},
        {"bingo", 40, 20, 1, true},
        {"lostinca", 42, 21, 1, true},
        {"japan", 43, 21, 1, true},
        {"aroundworld", 45, 22, 1, true},
        {"german", 47, 23, 1, true},
        {"fairy", 50, 25, 1, true},
        {"fairytale", 51, 25, 1, true},
        {"easter", 52, 26, 1, true},
        {"tropical", 55, 27, 1, true},
        {"mafia", 60, 30, 1, true},
        {"goblins", 62, 31, 1, true},
        {"arabian", 65, 32, 1, true},
        {"rocknroll", 70, 35, 1, true},
        {"scientist", 75, 37, 1, true},
        {"classroom", 78, 39, 1, true},
        {"retro", 1, 1, 1, true},
        {"panda", 90, 45, 1, true},
        {"monkey", 100, 50, 1, true},
        {"wildwest", 110, 55, 1, true},
        {"candy", 120, 60, 1, true},
        {"mythology", 130, 65, 1, true},
        {"cleopatra", 140, 70, 1, true},
        {"vampires", 150, 75, 1, true},
        {"comic", 160, 80, 1, true},
        {"prehistoric", 170, 85, 1, true},
        {"forestanimals", 180, 90, 1, true},
        {"diner", 190, 95, 1, true},
        {"everest", 210, 105, 1, true},
        {"American", 230, 115, 1, true},
        {"medieval", 215, 107, 1, true},
        {"dragon", 220, 110, 1, true},
        {"aviator", 240, 120, 1, true},
        {"spy", 250, 125, 1, true},
        {"heroes", 260, 130, 1, true},
        {"circus", 280, 140, 1, true},
        {"football", 300, 150, 1, true},
        {"french", 320, 160, 1, true},
        {"fishing", 340, 170, 1, true},
        {"mermaid", 360, 180, 1, true},
        {"firefighter", 380, 190, 1, true},
        {"texas", 420, 210, 1, true},
        {"robinson_crusoe", 400, 200, 1, true},
        {"treasure", 440, 220, 1, true},
        {"flowers", 460, 230, 1, true},
        {"baseball", 480, 240, 1, true},
        {"valhalla", 485, 242, 1, true},
        {"zombie", 490, 245, 1, true},
        {"cabaret", 500, 247, 1, true},
        {"electric", 0, 180, 2, true},
        {"rich", 0, 100, 2, true},
        {"diamonds", 0, 120, 2, true},
        {"richdogs", 0, 140, 2, true},
        {"tiger", 0, 160, 2, true},
        {"primal_age", 0, 160, 2, true},
        {"luxury_cruise", 0, 160, 2, true},
        {"divinebattle", 0, 180, 2, true},
        {"golf", 0, 180, 2, true},
        {"auction", 0, 200, 2, true},
        {"atlantis", 0, 240, 2, true},
        {"four_seasons", 0, 240, 2, true},
        {"classic_slot", 0, 290, 2, true},
        {"video_poker", 15, 7, 1, true},
    };
    // The reference stays valid because the vector is static. The callers below copy out of it and
    // never change it.
    return kRows;
}

// Machines outside the lobby list (adventure chapters, lounge and event machines), alphabetical.
const std::vector<StageCatalogueRow>& furtherRows() {
    // These machines have constants but no stage index, because stageTags() does not read this
    // list. A new machine that needs a place in the lobby order belongs in lobbyRows() instead.
    // The fields are independent of each other: kitties has a gem price of 300 but kNone for level
    // and tile size, and mermaids_tale has a level and a tile size but no gem price.
    static const std::vector<StageCatalogueRow> kRows = {
        {"adventure_easter", 1, 1, 1, true},
        {"adventure_halloween", 1, 1, 1, true},
        {"adventure_space", 1, 1, 1, true},
        {"arcade", 0, 1, 2, true},
        {"castle", 0, 0, 1, true},
        {"elemental", 1, 1, 2, true},
        {"gears_of_fortune", 1, 1, 2, true},
        {"kitties", kNone, 300, kNone, false},
        {"mermaids_tale", 1, kNone, 2, false},
        {"red_yellow_blue", 1, 1, 2, true},
        {"scrabble", 1, 1, 2, true},
        {"sushi_machine", 1, 1, 2, true},
        {"tournaments", 0, kNone, 1, true},
        {"winner", 1, 1, 2, true},
        {"wolfpack", 1, 1, 2, true},
    };
    return kRows;
}

}  // namespace

// Joins both lists for callers that need the constants of every machine, whether or not it has a
// stage index.
const std::vector<StageCatalogueRow>& GameConstantsTable::catalogue() {
    // The lambda is called on the spot and only once, which lets the joined vector be assembled in
    // steps and still be const.
    static const std::vector<StageCatalogueRow> kRows = [] {
        // The lobby rows must be copied in first: that keeps a lobby machine's position here equal
        // to its stage index. With 153 lobby rows, video_poker sits at 152 and the first further
        // row, adventure_easter, at 153. A row copy duplicates only the tag pointer, which is fine
        // because the tags are string literals that live as long as the program.
        std::vector<StageCatalogueRow> rows = lobbyRows();
        rows.insert(rows.end(), furtherRows().begin(), furtherRows().end());
        return rows;
    }();
    return kRows;
}

// Derives the ordered list from lobbyRows() alone, so a tag such as "arcade" is in the catalogue
// but not here.
const std::vector<std::string>& GameConstantsTable::stageTags() {
    // Taken from the catalogue's rows, so the order and the constants cannot drift apart.
    static const std::vector<std::string> kTags = [] {
        // Each literal becomes a std::string of its own, so a row's tag must never be null.
        std::vector<std::string> tags;
        tags.reserve(lobbyRows().size());
        for (const StageCatalogueRow& row : lobbyRows()) tags.emplace_back(row.tag);
        return tags;
    }();
    return kTags;
}

// Written by hand in an order of its own: retro comes third here although it stands far down the
// lobby list. The tags have to match the catalogue letter for letter, including "egytian" and the
// capital in "Africa", since the compiler cannot notice a mismatch.
const std::vector<std::string>& GameConstantsTable::defaultPopularStageTags() {
    // clang-format off
    static const std::vector<std::string> kTags = {
        "adventure_world", "vip_lounge", "retro", "kronos_mystery", "mighty_zeus", "mythology", "atlantis",
        "jungle", "christmas_2014", "ladybug", "Africa", "pirates", "casino", "four_pandas", "egytian",
        "jolly_easter", "witch"
    };
    // clang-format on
    return kTags;
}

// Largest pack first, so index 0 is 500000 coins. The size comes from the header: an extra value
// fails to compile, but a missing one silently leaves a 0 at the end.
const int64_t nStoreCoins[kStoreCoinsCount] = {500000, 250000, 100000, 25000, 5000};
// Smallest first, the reverse of the coin packs above, so the same index does not mean the same
// rank in both tables.
const int32_t nGemCoins[kGemCoinsCount] = {10, 40, 200, 500};
// Largest first again: index 0 is 1200 and index 2 is 40.
const int32_t nDefaultBlackDiamondPackAmounts[kBlackDiamondPackCount] = {1200, 300, 40};
// Unlike the number tables, these strings are constructed when the program loads, so the
// constructor of a global in another source file must not rely on them.
const std::string sGemPackIdentifiers[kGemPackIdentifierCount] = {"gempack15", "gempack14", "gempack10", "gempack6"};
// -1 marks the two slots that carry no bonus.
const int32_t nBonusValue[kBonusValueCount] = {10, 15, 20, 25, 40, 50, 200, 60, -1, -1};
// Not sorted by size: index 0 gives 50000 and index 1 the smallest value, 20000.
const int32_t nMysteryValue[kMysteryValueCount] = {50000, 20000, 30000, 100000};
