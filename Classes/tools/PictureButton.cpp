#include "tools/PictureButton.h"

#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemSprite.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "tools/StandInPicture.h"

using namespace qx;

namespace {

MenuItem* standIn(MenuItem* item, const std::string& normal, const Size& size, const char* owner) {
    SmartLogger::log("%s - missing button %s, a stand-in of %.0f x %.0f", owner ? owner : "PictureButton",
                     normal.c_str(), size.width, size.height);
    if (item) item->setContentSize(size);
    return item;
}

// A downloaded picture not on the device (its package still to come) is not asked of the texture cache, so
// that the frame that builds the button reads no file for it. A picture of the app's package is always asked
// for: one missing there is a fault of the package, which its failed read reports.
bool mayBeThere(const std::string& picture) {
    return !FileUtils::isAbsolutePath(picture) || FileUtils::getInstance()->isFileExist(picture);
}

}  // namespace

MenuItem* PictureButton::create(const std::string& normal, const std::string& pressed, Ref* target,
                                SEL_MenuHandler selector, const Size& standInSize, const char* owner) {
    if (mayBeThere(normal)) {
        if (MenuItem* item = MenuItemImage::create(normal, pressed, target, selector)) return item;
    }
    return standIn(MenuItem::create(target, selector), normal, standInSize, owner);
}

MenuItem* PictureButton::create(const std::string& normal, const std::string& pressed,
                                const MenuItem::Callback& callback, const Size& standInSize, const char* owner) {
    if (mayBeThere(normal)) {
        if (MenuItem* item = MenuItemImage::create(normal, pressed, callback)) return item;
    }
    return standIn(MenuItem::create(callback), normal, standInSize, owner);
}

MenuItem* PictureButton::createShown(const std::string& normal, const std::string& pressed, Ref* target,
                                     SEL_MenuHandler selector, const Size& standInSize, const char* owner) {
    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist(normal) && files->isFileExist(pressed)) {
        return create(normal, pressed, target, selector, standInSize, owner);
    }
    Sprite* up = StandInPicture::create(normal, standInSize, owner);
    Sprite* down = StandInPicture::create(pressed, standInSize, owner);
    if (!up || !down) return create(normal, pressed, target, selector, standInSize, owner);
    return MenuItemSprite::create(up, down, target, selector);
}

Size PictureButton::fingerSize() {
    return Size(44.f * g_rX, 44.f * g_rY);
}
