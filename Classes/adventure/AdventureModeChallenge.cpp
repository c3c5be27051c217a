#include "adventure/AdventureModeChallenge.h"

AdventureModeChallenge* AdventureModeChallenge::create(const std::string& uuid, const std::string& themeTag) {
    return qx::createWith(new (std::nothrow) AdventureModeChallenge(), uuid, themeTag);
}

bool AdventureModeChallenge::init(const std::string& uuid, const std::string& themeTag) {
    _uuid = uuid;
    _themeTag = themeTag;
    return true;
}
