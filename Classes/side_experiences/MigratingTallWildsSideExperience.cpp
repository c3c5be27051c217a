#include "side_experiences/MigratingTallWildsSideExperience.h"

#include <set>

bool MigratingTallWildsSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"luxurious_ladies"};
    return kThemes.count(tag) > 0;
}
