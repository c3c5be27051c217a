#include "side_experiences/TrailSideExperience.h"

#include <set>

bool TrailSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"medusa"};
    return kThemes.count(tag) > 0;
}
