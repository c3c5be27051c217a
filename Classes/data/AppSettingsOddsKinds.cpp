#include <set>
#include <string>

#include "data/AppSettings.h"

namespace {

bool inSet(const std::set<std::string>& tags, const std::string& tag) {
    return tags.count(tag) > 0;
}

}  // namespace

bool AppSettings::isAutoRaiseMinimumBetGemBarMachine(const std::string& tag) {
    static const std::set<std::string> kTags = {"floating_islands", "golden_totem", "ultras_fantastic"};
    return inSet(kTags, tag);
}

bool AppSettings::isAutoRaiseMinimumBetCoinBarMachine(const std::string& tag) {
    static const std::set<std::string> kTags = {"cats", "football_fever", "spooky_treats"};
    return inSet(kTags, tag);
}

bool AppSettings::isBetDependentBarMachine(const std::string& tag) {
    static const std::set<std::string> kTags = {"auction",      "cats",         "floating_islands", "football_fever",
                                                "golden_totem", "jolly_easter", "ultras_fantastic", "zombie"};
    return inSet(kTags, tag);
}

bool AppSettings::isMegaFreeSpinsMachine(const std::string& tag) {
    static const std::set<std::string> kTags = {"frozen_christmas", "leopards_secret"};
    return inSet(kTags, tag);
}

bool AppSettings::isCascadingWithPurchaseDependentBarMultiplier(const std::string& tag) {
    static const std::set<std::string> kTags = {"dogs", "fishbowl"};
    return inSet(kTags, tag);
}

bool AppSettings::isCascadingWithPurchaseDependentBarFreeSpins(const std::string& tag) {
    static const std::set<std::string> kTags = {"aztec", "hidden_forest"};
    return inSet(kTags, tag);
}

int AppSettings::getCurrencyBetForTheme(const std::string& tag) {
    static const std::set<std::string> kGemMachines = {"arcade",           "aztec",
                                                       "casino_match",     "chess",
                                                       "christmas_star",   "dogs",
                                                       "double_dragon",    "elemental",
                                                       "fishbowl",         "floating_islands",
                                                       "golden_totem",     "hidden_forest",
                                                       "lady_claus",       "mushroom_story",
                                                       "reel_sweet",       "tesla_coil",
                                                       "tiger_blizzard_2", "ultras_fantastic",
                                                       "valor_and_glory",  "wonderland"};
    static const std::set<std::string> kBlackDiamondMachines = {
        "dxball",          "gears_of_fortune", "mermaids_tale",      "phoenix_synergy", "scrabble",
        "spin_of_fortune", "sushi_machine",    "underwater_mystery", "winner",          "wolfpack"};
    if (inSet(kGemMachines, tag)) return 1;
    if (inSet(kBlackDiamondMachines, tag)) return 2;
    return 0;
}
