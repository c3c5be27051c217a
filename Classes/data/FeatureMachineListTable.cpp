// Ordered machine lists of the in-machine features. The order is part of the data: callers send these lists
// or walk them in order.

#include "data/FeatureMachineListTable.h"

const std::vector<std::string>& FeatureMachineListTable::defaultFlyingGemMachines() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and callers share one list. The other getters work the same way.
    static const std::vector<std::string> kTags = {
        "double_dragon",   "wonderland",   "mushroom_story", "tiger_blizzard_2", "lady_claus",       "arcade",
        "valor_and_glory", "street_racer", "golden_totem",   "ultras_fantastic", "floating_islands", "christmas_star"};
    return kTags;
}

const std::vector<std::string>& FeatureMachineListTable::themeSpecificBonusMachines() {
    // Tags match byte for byte, so "egytian" must stay spelled alike here, in
    // themeSpecificBonusTags and in tournamentMachines.
    static const std::vector<std::string> kTags = {"candy",      "egytian",       "pirateslegends", "haunted",
                                                   "dragon",     "ladybug",       "christmas",      "flowers",
                                                   "bluestreef", "kronos_mystery"};
    return kTags;
}

const std::map<std::string, std::string>& FeatureMachineListTable::themeSpecificBonusTags() {
    // The map sorts itself by tag, so the order written here has no effect, unlike in the lists.
    // "flowers" and "bluestreef" share one report name, so a name cannot be turned back into a
    // single machine.
    static const std::map<std::string, std::string> kTags = {
        {"candy", "CLAW_CRANE"},
        {"egytian", "EGYPT_MATCH"},
        {"pirateslegends", "PIRATES_CANNON"},
        {"haunted", "HAUNTED_HOUSE"},
        {"dragon", "DRAGON_HUNT"},
        {"ladybug", "SNAIL_RACE"},
        {"flowers", "BONUS_THEME_MATCH_BONUS"},
        {"bluestreef", "BONUS_THEME_MATCH_BONUS"},
    };
    return kTags;
}

const std::vector<std::string>& FeatureMachineListTable::adventureMapTags() {
    static const std::vector<std::string> kTags = {"adventure_world", "adventure_easter", "adventure_halloween",
                                                   "adventure_space"};
    return kTags;
}

const std::vector<std::string>& FeatureMachineListTable::tournamentMachines() {
    // The lists are independent of each other: "candy" and "egytian" stand both here and among the
    // bonus machines.
    static const std::vector<std::string> kTags = {
        "surfing",     "casino",      "egytian",       "jungle",    "custom",    "irish",     "alien",
        "farm",        "magic",       "underwater",    "northpole", "halloween", "pets",      "bingo",
        "aroundworld", "fairy",       "tropical",      "mafia",     "rocknroll", "scientist", "retro",
        "panda",       "monkey",      "wildwest",      "candy",     "mythology", "cleopatra", "vampires",
        "comic",       "prehistoric", "forestanimals", "diner",     "castle"};
    return kTags;
}

const std::vector<std::string>& FeatureMachineListTable::teleportingSackMachines() {
    // A list even for one tag, so another machine needs only a new entry here.
    static const std::vector<std::string> kTags = {"new_orleans"};
    return kTags;
}
