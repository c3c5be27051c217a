#include "side_experiences/RedemptionGameSideExperience.h"

#include <set>

bool RedemptionGameSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"arcade", "lady_claus"};
    return kThemes.count(tag) > 0;
}
