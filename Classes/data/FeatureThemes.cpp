/*
 * Answers by exact, case-sensitive comparison of the tag, against one name or a small set built on
 * first use. An unknown or empty tag gets false from every check. The checks do not consult each
 * other, so a tag may be added to several.
 */
#include "data/FeatureThemes.h"

#include <set>

bool FeatureThemes::hasCascadeCountBar(const std::string& tag) {
    static const std::set<std::string> kThemes = {"cavemen", "jungle_fever", "wolfpack"};
    return kThemes.count(tag) > 0;
}

bool FeatureThemes::hasChallenge(const std::string& tag) {
    return tag == "mermaids_tale";
}

bool FeatureThemes::hasDxball(const std::string& tag) {
    return tag == kDxballTheme;
}

bool FeatureThemes::hasRedemptionGame(const std::string& tag) {
    // A set because more than one machine qualifies; order plays no part in the answer.
    static const std::set<std::string> kThemes = {"arcade", "lady_claus"};
    return kThemes.count(tag) > 0;
}

bool FeatureThemes::hasTrail(const std::string& tag) {
    return tag == "medusa";
}

bool FeatureThemes::hasFactionCombat(const std::string& tag) {
    return tag == kFactionCombatTheme;
}

bool FeatureThemes::hasScrabble(const std::string& tag) {
    return tag == kScrabbleTheme;
}

bool FeatureThemes::hasProgressiveJackpot(const std::string& tag) {
    static const std::set<std::string> kThemes = {"alien_spinvasion", "birds",        "howlingwolves",
                                                  "jungle_adventure", "lucky_ladies", "monster_trucks"};
    return kThemes.count(tag) > 0;
}

bool FeatureThemes::hasRainbowJackpot(const std::string& tag) {
    return tag == kRainbowJackpotTheme;
}
