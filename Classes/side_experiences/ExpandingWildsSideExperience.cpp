#include "side_experiences/ExpandingWildsSideExperience.h"

#include <set>

bool ExpandingWildsSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"latino", "mad_scatter", "christmas2016"};
    return kThemes.count(tag) > 0;
}
