/*
 * Tells whether a tag is among the stage tags that GameConstants lists.
 */
#include <algorithm>

#include "data/GameConstants.h"
#include "tools/Tools.h"

bool Tools::isDownloadableBanner(std::string tag) {
    const std::vector<std::string> tags = GameConstants::getStageTags();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}
