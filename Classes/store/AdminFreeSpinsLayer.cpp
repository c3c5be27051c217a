#include "store/AdminFreeSpinsLayer.h"

#include <new>

#include "base/Director.h"
#include "data/AdminFreeSpins.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kFolder = "Others/AdminFreeSpins/";

std::string image(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

}  // namespace

AdminFreeSpinsLayer* AdminFreeSpinsLayer::createWithThemeTag(const std::string& tag, AdminFreeSpins* record) {
    auto* layer = new (std::nothrow) AdminFreeSpinsLayer();
    if (layer && layer->initWithThemeTag(tag, record)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool AdminFreeSpinsLayer::initWithThemeTag(const std::string& tag, AdminFreeSpins* freeSpins) {
    if (!freeSpins) {
        SmartLogger::log("AdminFreeSpinsLayer::initWithThemeTag - no record");
        return false;
    }
    if (!ModalLayer::init()) return false;
    themeTag = tag;
    record = freeSpins;
    record->retain();
    Tools::initOpaqueBGEffect(this, 0.3f, 200.f, false);

    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    Size box(win.width * 0.6f, win.height * 0.6f);
    if (Sprite* background = Sprite::create(image("admin_free_spins_bg"))) {
        background->setPosition(centre);
        addChild(background, 1);
        box = background->getContentSize();
    }
    if (LabelBMFont* message = LabelBMFont::create(record->getMessage(), Tools::fontNameForName("LobbyFont"),
                                                   box.width * 0.8f, TextHAlignment::CENTER)) {
        message->setAnchorPoint(Vec2(0.5f, 0.5f));
        message->setPosition(Vec2(centre.x, centre.y + box.height * 0.1f));
        addChild(message, 2);
    }
    closeButton = MenuItemImage::create(image("admin_free_spins_btn_close"), image("admin_free_spins_btn_close_pressed"),
                                        this, menu_selector(AdminFreeSpinsLayer::onClose));
    if (closeButton) {
        closeButton->setPosition(Vec2(centre.x + box.width * 0.5f, centre.y + box.height * 0.5f));
        Menu* menu = Menu::create(closeButton, nullptr);
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        addChild(menu, 3);
    }
    return true;
}

AdminFreeSpinsLayer::~AdminFreeSpinsLayer() {
    if (record) record->release();
}

void AdminFreeSpinsLayer::onClose(Ref*) {
    if (getParent()) removeFromParentAndCleanup(true);
}
