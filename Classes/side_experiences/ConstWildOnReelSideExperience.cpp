#include "side_experiences/ConstWildOnReelSideExperience.h"

#include <set>

bool ConstWildOnReelSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"valor_and_glory"};
    return kThemes.count(tag) > 0;
}
