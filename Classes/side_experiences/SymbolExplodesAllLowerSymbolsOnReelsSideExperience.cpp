#include "side_experiences/SymbolExplodesAllLowerSymbolsOnReelsSideExperience.h"

#include <set>

bool SymbolExplodesAllLowerSymbolsOnReelsSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"mushroom_story", "tiger_blizzard_2"};
    return kThemes.count(tag) > 0;
}
