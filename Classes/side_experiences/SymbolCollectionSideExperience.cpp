#include "side_experiences/SymbolCollectionSideExperience.h"

#include <set>

bool SymbolCollectionSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"elemental", "mushroom_story", "tiger_blizzard_2"};
    return kThemes.count(tag) > 0;
}
