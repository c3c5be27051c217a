#include "side_experiences/DxballSideExperience.h"

#include <set>

bool DxballSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"dxball"};
    return kThemes.count(tag) > 0;
}
