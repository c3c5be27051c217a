#include "side_experiences/GambleFormSideExperience.h"

#include <set>

bool GambleFormSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"winner"};
    return kThemes.count(tag) > 0;
}
