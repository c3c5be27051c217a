/*
 * Shows a modal information picture with an OK button that closes it. pictures() names the files
 * init() will use, so an opener can have them decoded beforehand. init() fails without the
 * background but copes without the button, and onOK() removes the screen from its parent.
 */
#include "events/WorldCupInfo.h"

#include <new>
#include <string>
#include <vector>

#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string infoImage(const char* name) {
    return std::string(WorldCupInfo::kFolder) + name;
}

constexpr const char* kBackgroundImage = "worldcup_info_bg";
constexpr const char* kOkImage = "worldcup_info_btnOK";

}  // namespace

std::vector<std::string> WorldCupInfo::pictures() {
    return {Tools::imageNameForName(infoImage(kBackgroundImage)), Tools::imageNameForName(infoImage(kOkImage)),
            Tools::imageNameForName(infoImage(kOkImage) + "-1")};
}

WorldCupInfo* WorldCupInfo::create() {
    auto* screen = new (std::nothrow) WorldCupInfo();
    if (screen && screen->init()) {
        screen->autorelease();
        return screen;
    }
    // Reached when init() failed, before autorelease, so this delete is the only one.
    delete screen;
    return nullptr;
}

WorldCupInfo::~WorldCupInfo() {
    if (ResourceManager* resources = ResourceManager::sharedResourceManager()) {
        resources->removeSprite(_background);
        resources->removeMenuItem(_okButton);
    }
}

bool WorldCupInfo::init() {
    if (!ModalLayer::init()) return false;
    Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 180.f);
    const Size size = getContentSize();
    _background = Sprite::create(Tools::imageNameForName(infoImage(kBackgroundImage)));
    if (!_background) {
        SmartLogger::log("WorldCupInfo::init - no background");
        return false;
    }
    _background->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(_background);
    const std::string ok = infoImage(kOkImage);
    _okButton = MenuItemImage::create(Tools::imageNameForName(ok), Tools::imageNameForName(ok + "-1"), this,
                                      menu_selector(WorldCupInfo::onOK));
    if (_okButton) {
        _okButton->setTag(kOKTag);
        const Vec2 bg = _background->getPosition();
        // Sets the button flush with the lower edge of the background: with the background centred
        // at y = 300 and 400 high, a button 60 high is centred at 300 - 200 + 30 = 130.
        _okButton->setPosition(
            Vec2(bg.x, bg.y - _background->getContentSize().height / 2.f + _okButton->getContentSize().height / 2.f));
        Menu* menu = Menu::createWithItem(_okButton);
        menu->setTouchPriority(kTouchPriority);
        menu->setAnchorPoint(Vec2(0.f, 0.f));
        // With the menu at the origin, the button's position counts in the screen's own
        // coordinates.
        menu->setPosition(Vec2(0.f, 0.f));
        addChild(menu, 2);
    } else {
        SmartLogger::log("WorldCupInfo::init - no OK button: a tap closes the screen");
        // Without this a screen lacking its button would leave the player no way to close it.
        closeOnAnyTap();
    }
    Tools::logEvent("worldcup collection info opened");
    return true;
}

void WorldCupInfo::onOK(Ref*) {
    // A second tap ends here, so the sound and the removal happen once.
    if (_closed) return;
    _closed = true;
    getSharedSoundHelper()->playButtonClickSound();
    // Kept last, because the removal can drop the final reference and destroy this object; no
    // member may be touched after it.
    removeFromParentAndCleanup(true);
}
