#include "side_experiences/SymbolBarSideExperience.h"

#include <set>

bool SymbolBarSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"mad_scatter"};
    return kThemes.count(tag) > 0;
}
