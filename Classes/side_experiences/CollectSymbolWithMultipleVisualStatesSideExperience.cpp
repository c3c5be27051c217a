#include "side_experiences/CollectSymbolWithMultipleVisualStatesSideExperience.h"

#include <set>

bool CollectSymbolWithMultipleVisualStatesSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"latino", "christmas2016"};
    return kThemes.count(tag) > 0;
}
