/*
 * Turns hunt positions into picture names and egg sprites, and finds the machine a closing popup
 * has to call back. It keeps no state, so the calls need no order.
 */
#include "events/EasterEggScreens.h"

#include "lobby/StageSelectLayer.h"
#include "machines/GameBoardStage.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/Easter/EasterEggs/";

}  // namespace

std::string EasterEggScreens::image(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

// The index is not range-checked here; createEgg does that before it calls this.
std::string EasterEggScreens::eggImageName(int index) {
    return Tools::imageNameForName(std::string(kFolder) + "Eggs/easter_egg_" + std::to_string(index));
}

Sprite* EasterEggScreens::createEgg(int index, bool found) {
    if (index < 1 || index > kEggCount) {
        SmartLogger::log("EasterEggScreens::createEgg - no egg %d", index);
        return nullptr;
    }
    // Found and hidden eggs live in different subfolders: index 3 gives "Eggs/easter_egg_3" when
    // found, otherwise "EggsShadows/shadow_easter_egg_3".
    if (found) return Sprite::create(eggImageName(index));
    return Sprite::create(
        Tools::imageNameForName(std::string(kFolder) + "EggsShadows/shadow_easter_egg_" + std::to_string(index)));
}

GameBoardStage* EasterEggScreens::machineToTell(Node* popup) {
    if (!popup || StageSelectLayer::Instance()) return nullptr;
    // The cast gives null both for a popup without a parent and for a parent of another type.
    return dynamic_cast<GameBoardStage*>(popup->getParent());
}
