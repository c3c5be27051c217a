#include "side_experiences/RotatingTimedSymbolCollectionSideExperience.h"

#include <set>

bool RotatingTimedSymbolCollectionSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"sushi_machine"};
    return kThemes.count(tag) > 0;
}
