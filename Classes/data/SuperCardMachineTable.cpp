/*
 * Supplies a fixed set of theme tags that is built at the first call and shared by reference
 * afterwards.
 */
#include "data/SuperCardMachineTable.h"

namespace SuperCardMachineTable {

// The static's initialisation runs once even if threads race for the first call, and the set is
// const after that, so concurrent lookups need no lock. Tags are compared byte for byte: "Africa"
// and "American" are found with their capital, "africa" is not, and "egytian" matches just in that
// spelling. The source lists the tags by rising length, but the set sorts them itself, so a new
// tag may go anywhere; a repeated one is dropped without an error. Iterating gives the capitalised
// tags first.
const std::set<std::string>& machines() {
    // clang-format off
    static const std::set<std::string> tags = {
        "spy", "dogs", "farm", "pets", "rich", "golf", "retro", "aztec", "chess", "birds", "witch", "irish", "alien",
        "magic", "bingo", "fairy", "mafia", "panda", "candy", "comic", "diner", "tiger", "Africa", "casino", "jungle",
        "custom", "monkey", "dragon", "heroes", "circus", "french", "winner", "egytian", "pirates", "surfing",
        "goblins", "arabian", "everest", "aviator", "fishing", "mermaid", "flowers", "cabaret", "kitties", "cavemen",
        "crafting", "fishbowl", "dino_den", "lostinca", "tropical", "wildwest", "vampires", "American", "medieval",
        "football", "treasure", "baseball", "valhalla", "electric", "diamonds", "richdogs", "atlantis", "gladiator",
        "australia", "themepark", "christmas", "northpole", "halloween", "rocknroll", "scientist", "classroom",
        "mythology", "cleopatra", "ski_style", "epic_zeus", "neon_stars", "wonderland", "reel_sweet", "bluestreef",
        "underwater", "primal_age", "richaliens", "tesla_coil", "four_pandas", "mighty_zeus", "new_orleans",
        "aroundworld", "prehistoric", "street_racer", "super_heroes", "lucky_ladies", "purple_magic", "saintpatrick",
        "mysterymanor", "desert_night", "divinebattle", "four_seasons", "peking_opera", "glamorous_70", "royal_garden",
        "tsars_wealth", "jungle_fever", "hidden_forest", "double_dragon", "howlingwolves", "mermaids_tale",
        "forestanimals", "luxury_cruise", "vegas_victory", "winning_spell", "christmas_star", "monster_trucks",
        "pirateslegends", "kronos_mystery", "mushroom_story", "leopards_secret", "robinson_crusoe", "enchanted_india",
        "valor_and_glory", "cleopatras_dream", "alien_spinvasion", "jungle_adventure", "space_adventures",
        "frozen_christmas", "pyramid_princess", "tiger_blizzard_2", "luxurious_ladies", "lucky_leprechauns",
        "underwater_mystery", "romance_of_three_kingdoms",
    };
    // clang-format on
    return tags;
}

}  // namespace SuperCardMachineTable
