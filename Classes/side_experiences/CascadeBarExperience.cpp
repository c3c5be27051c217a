#include "side_experiences/CascadeBarExperience.h"

#include <set>

bool CascadeBarExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"casino_match"};
    return kThemes.count(tag) > 0;
}
