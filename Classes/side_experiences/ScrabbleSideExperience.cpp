#include "side_experiences/ScrabbleSideExperience.h"

#include <set>

bool ScrabbleSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"scrabble"};
    return kThemes.count(tag) > 0;
}
