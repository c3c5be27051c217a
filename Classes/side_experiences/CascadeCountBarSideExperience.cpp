#include "side_experiences/CascadeCountBarSideExperience.h"

#include <set>

bool CascadeCountBarSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"cavemen", "jungle_fever", "wolfpack"};
    return kThemes.count(tag) > 0;
}
