#include "side_experiences/RotatingWheelSideExperience.h"

#include <set>

bool RotatingWheelSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"spin_of_fortune"};
    return kThemes.count(tag) > 0;
}
