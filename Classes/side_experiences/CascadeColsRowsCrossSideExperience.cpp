#include "side_experiences/CascadeColsRowsCrossSideExperience.h"

#include <set>

bool CascadeColsRowsCrossSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"elemental"};
    return kThemes.count(tag) > 0;
}
