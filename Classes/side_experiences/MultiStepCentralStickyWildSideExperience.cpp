#include "side_experiences/MultiStepCentralStickyWildSideExperience.h"

#include <set>

bool MultiStepCentralStickyWildSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"underwater_mystery"};
    return kThemes.count(tag) > 0;
}
