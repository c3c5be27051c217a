#include "side_experiences/FactionCombatSideExperience.h"

#include <set>

bool FactionCombatSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"valor_and_glory"};
    return kThemes.count(tag) > 0;
}
