#include "events/christmas/ChristmasHomeArt.h"

#include "data/SmartLogger.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string image(const std::string& name, const std::string& stage) {
    return stage.empty() ? Tools::imageNameByStage(name) : Tools::imageNameByStageWithStage(name, stage);
}

}  // namespace

Sprite* ChristmasHomeArt::picture(const std::string& name, const char* owner, const std::string& stage) {
    const std::string file = image(name, stage);
    // A downloaded picture not on the device (the theme's package still to come) is not asked for, so that the
    // frame that shows it reads no file; one of the app's package always is (missing, it is the package's fault).
    if (!FileUtils::isAbsolutePath(file) || FileUtils::getInstance()->isFileExist(file)) {
        if (Sprite* sprite = Sprite::create(file)) return sprite;
    }
    SmartLogger::log("%s - no picture %s", owner, name.c_str());
    return Sprite::create();
}

MenuItem* ChristmasHomeArt::button(const std::string& normal, const std::string& pressed, Ref* target,
                                   SEL_MenuHandler selector, const char* owner, const std::string& stage) {
    return PictureButton::create(image(normal, stage), image(pressed, stage), target, selector,
                                 PictureButton::fingerSize(), owner);
}
