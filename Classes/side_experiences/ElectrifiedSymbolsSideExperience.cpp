#include "side_experiences/ElectrifiedSymbolsSideExperience.h"

#include <set>

bool ElectrifiedSymbolsSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"tesla_coil"};
    return kThemes.count(tag) > 0;
}
