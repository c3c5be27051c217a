/*
 * Looks a picture up and falls back to a logged empty sprite, so callers can position, size and
 * add the result without branching. The four lookups differ in whether they check the file first
 * and whether the fallback gets a size.
 */
#include "bonus/common/BonusArt.h"

#include "data/SmartLogger.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"

using namespace qx;

namespace {

Sprite* emptyInPlaceOf(const char* caller, const std::string& shown) {
    SmartLogger::log("%s - missing picture %s", caller, shown.c_str());
    return Sprite::create();
}

Sprite* sized(Sprite* sprite, const Size& size) {
    // An empty sprite has zero size, which would collapse a layout measured from it. The null
    // check covers a failed Sprite::create().
    if (sprite) sprite->setContentSize(size);
    return sprite;
}

}  // namespace

Sprite* BonusArt::spriteOrEmpty(const std::string& path, const char* caller, const std::string& shown) {
    if (Sprite* sprite = Sprite::create(path)) return sprite;
    return emptyInPlaceOf(caller, shown);
}

Sprite* BonusArt::existingSpriteOrEmpty(const std::string& path, const char* caller) {
    // The file is checked before Sprite::create sees the path, so an absent picture goes straight
    // to the fallback.
    if (FileUtils::getInstance()->isFileExist(path)) {
        if (Sprite* sprite = Sprite::create(path)) return sprite;
    }
    return emptyInPlaceOf(caller, path);
}

Sprite* BonusArt::spriteOrStandIn(const std::string& path, const char* caller, const std::string& shown,
                                  const Size& standIn) {
    if (Sprite* sprite = Sprite::create(path)) return sprite;
    return sized(emptyInPlaceOf(caller, shown), standIn);
}

Sprite* BonusArt::existingSpriteOrStandIn(const std::string& path, const char* caller, const Size& standIn) {
    if (FileUtils::getInstance()->isFileExist(path)) {
        if (Sprite* sprite = Sprite::create(path)) return sprite;
    }
    return sized(emptyInPlaceOf(caller, path), standIn);
}
