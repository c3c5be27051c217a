// The player's social-network picture put into a sprite, a part of Tools that lives with the social network
// it reads: only the folders above it ask for the picture.

#include "social/FacebookManager.h"
#include "tools/Tools.h"

bool Tools::loadFacebookImageFromFile(qx::Sprite* sprite) {
    return loadImageFileIntoSprite(sprite, FacebookManager::getInstance()->getFacebookImagePath());
}
