#include "side_experiences/SymbolExplodesNearbySymbolsSideExperience.h"

#include <set>

bool SymbolExplodesNearbySymbolsSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"medusa"};
    return kThemes.count(tag) > 0;
}
