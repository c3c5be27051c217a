/*
 * Turns egg numbers into picture names and sprites for the egg-hunt screens, and finds the board
 * machine that a closing screen has to call back.
 */
#include "machines/hosts/EasterEggScreens.h"

#include "data/LobbyScreen.h"
#include "data/SmartLogger.h"
#include "machines/hosts/GameBoardStage.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

std::string EasterEggScreens::image(const std::string& name) {
    return Tools::imageNameForName(kEggsFolder + name);
}

std::string EasterEggScreens::eggImageName(int index) {
    return Tools::imageNameForName(std::string(kEggsFolder) + "Eggs/easter_egg_" + std::to_string(index));
}

std::string EasterEggScreens::titledEggImageName(int index) {
    return Tools::imageNameForName(std::string(kEggsFolder) + "EggsWithNames/titled_easter_egg_" +
                                   std::to_string(index));
}

std::string EasterEggScreens::shadowEggImageName(int index) {
    return Tools::imageNameForName(std::string(kEggsFolder) + "EggsShadows/shadow_easter_egg_" + std::to_string(index));
}

Sprite* EasterEggScreens::createEgg(int index, bool found) {
    // Numbers start at 1, so a list index counted from 0 cannot be passed as it is.
    if (index < 1 || index > kEggCount) {
        SmartLogger::log("EasterEggScreens::createEgg - no egg %d", index);
        return nullptr;
    }
    return Sprite::create(found ? titledEggImageName(index) : shadowEggImageName(index));
}

// Looks at the parent of the moment, so a screen has to ask before it is removed. A parent of
// another type gives null through the dynamic_cast.
GameBoardStage* EasterEggScreens::machineToTell(Node* popup) {
    if (!popup || LobbyScreen::current()) return nullptr;
    return dynamic_cast<GameBoardStage*>(popup->getParent());
}
