#include "side_experiences/CascadeChessSideExperience.h"

#include <set>

bool CascadeChessSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"chess"};
    return kThemes.count(tag) > 0;
}
