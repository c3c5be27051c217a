#include "tools/StandInPicture.h"

#include <new>

#include "data/SmartLogger.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/MissingPictureLog.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"

using namespace qx;

Sprite* StandInPicture::create(const std::string& file, const Size& standIn, const char* owner) {
    if (FileUtils::getInstance()->isFileExist(file)) {
        if (Sprite* sprite = Sprite::create(file)) return sprite;
    }
    const std::string key = "placeholder:" + file;
    Texture2D* texture = TextureCache::getInstance()->textureForKey(key);
    if (!texture) {
        // The lobby purges the unused stand-ins with the other textures, so each opening of a machine makes
        // them again; the picture is named once all the same.
        if (MissingPictureLog::firstReport(owner, file)) {
            SmartLogger::log("%s - no picture %s, a stand-in of %.0f x %.0f shows", owner, file.c_str(), standIn.width,
                             standIn.height);
        }
        Image* image = new (std::nothrow) Image();
        if (image && image->initPlaceholder(static_cast<int>(standIn.width), static_cast<int>(standIn.height), file)) {
            texture = TextureCache::getInstance()->addUIImage(image, key);
        }
        QX_SAFE_RELEASE(image);
    }
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}
