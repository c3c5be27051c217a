#include "side_experiences/BombExperienceLayer.h"

#include <set>

bool BombExperienceLayer::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"casino_match"};
    return kThemes.count(tag) > 0;
}
