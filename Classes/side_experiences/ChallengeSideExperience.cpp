#include "side_experiences/ChallengeSideExperience.h"

#include <set>

bool ChallengeSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"mermaids_tale"};
    return kThemes.count(tag) > 0;
}
