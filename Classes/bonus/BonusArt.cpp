#include "bonus/BonusArt.h"

#include "net/SmartLogger.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"

using namespace qx;

Sprite* BonusArt::spriteOrEmpty(const std::string& path, const char* caller, const std::string& shown) {
    if (Sprite* sprite = Sprite::create(path)) return sprite;
    SmartLogger::log("%s - missing picture %s", caller, shown.c_str());
    return Sprite::create();
}

Sprite* BonusArt::existingSpriteOrEmpty(const std::string& path, const char* caller) {
    if (FileUtils::getInstance()->isFileExist(path)) {
        if (Sprite* sprite = Sprite::create(path)) return sprite;
    }
    SmartLogger::log("%s - missing picture %s", caller, path.c_str());
    return Sprite::create();
}
