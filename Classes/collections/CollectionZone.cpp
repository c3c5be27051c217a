#include "collections/CollectionZone.h"

#include "base/Director.h"
#include "collections/DragonEggsGallery.h"
#include "data/AppSettings.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/Collections/CollectionZone/";

std::string zoneImage(const std::string& name) {
    return Tools::imageNameForName(std::string(kFolder) + name);
}

}  // namespace

bool CollectionZone::init() {
    if (!ModalLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    if (Sprite* room = Sprite::create(zoneImage("collection_zone_bg"))) {
        room->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
        addChild(room);
    }
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    if (MenuItem* eggs =
            MenuItemImage::create(zoneImage("collection_zone_dragon_eggs"), zoneImage("collection_zone_dragon_eggs"),
                                  this, menu_selector(CollectionZone::onDragonEggsChosen))) {
        eggs->setTag(kDragonEggsTag);
        eggs->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
        menu->addChild(eggs);
    }
    MenuItem* close =
        MenuItemImage::create(zoneImage("collection_zone_btn_close"), zoneImage("collection_zone_btn_close"), this,
                              menu_selector(CollectionZone::onClose));
    if (!close) {
        SmartLogger::log("CollectionZone::init - no close button picture");
        return false;
    }
    close->setTag(kCloseTag);
    const Size size = close->getContentSize();
    close->setPosition(Vec2(win.width - 0.6f * size.width, win.height - 0.6f * size.height));
    menu->addChild(close);
    addChild(menu, 1);
    return true;
}

int CollectionZone::highestUnlockedAdventureStageIndex() {
    return -1;
}

void CollectionZone::onDragonEggsChosen(Ref*) {
    if (highestUnlockedAdventureStageIndex() < kVolcanoStageIndex ||
        !AppSettings::getStageAssetsAvailable("adventure_world")) {
        Tools::dispAlertViewMessage("Reach the volcano chapter in the Vellora Trail to unlock this collection",
                                    "Vellora Trail Feature", "");
        return;
    }
    openDragonEggsGallery();
}

void CollectionZone::openDragonEggsGallery() {
    getSharedSoundHelper()->playButtonClickSound();
    SmartLogger::log(" opened Dragon Eggs collection in Collection Zone");
    if (DragonEggsGallery* gallery = DragonEggsGallery::create()) addChild(gallery, kGalleryZOrder);
}

void CollectionZone::onClose(Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    removeFromParentAndCleanup(true);
}
