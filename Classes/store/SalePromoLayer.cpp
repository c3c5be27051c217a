#include "store/SalePromoLayer.h"

#include <new>

#include "base/Director.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kDimSeconds = 0.3f;
constexpr float kDimOpacity = 200.f;
const char* const kCloseButton = "Others/SalePromo/sale_promo_btn_close";
const char* const kStoreButton = "Others/SalePromo/sale_promo_btn_buy";

std::string image(const std::string& name) {
    return Tools::imageNameForName(name);
}

}  // namespace

SalePromoLayer* SalePromoLayer::create() {
    auto* layer = new (std::nothrow) SalePromoLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SalePromoLayer::init() {
    if (!ModalLayer::init()) return false;
    Tools::initOpaqueBGEffect(this, kDimSeconds, kDimOpacity, false);
    return true;
}

void SalePromoLayer::loadPromoImage(const std::string& path) {
    if (promoImage) return;
    Sprite* picture = nullptr;
    if (!path.empty() && FileUtils::getInstance()->isFileExist(path)) picture = Sprite::create(path);
    if (!picture) {
        SmartLogger::log("SalePromoLayer::loadPromoImage - no sale picture at %s", path.c_str());
        leave(false);
        return;
    }
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    const Size box = picture->getContentSize();
    promoImage = picture;
    picture->setPosition(centre);
    addChild(picture, 1);
    // The close button is the menu's first: it sits on the picture's top right corner, the store button
    // on its lower edge.
    closeButton = MenuItemImage::create(image(kCloseButton), image(std::string(kCloseButton) + "_pressed"), this,
                                        menu_selector(SalePromoLayer::onClose));
    storeButton = MenuItemImage::create(image(kStoreButton), image(std::string(kStoreButton) + "_pressed"), this,
                                        menu_selector(SalePromoLayer::onOpenStore));
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    if (closeButton) {
        closeButton->setPosition(Vec2(centre.x + box.width * 0.5f, centre.y + box.height * 0.5f));
        menu->addChild(closeButton);
    }
    if (storeButton) {
        storeButton->setPosition(Vec2(centre.x, centre.y - box.height * 0.38f));
        menu->addChild(storeButton);
    }
    addChild(menu, 2);
}

void SalePromoLayer::onClose(Ref*) {
    leave(false);
}

void SalePromoLayer::onOpenStore(Ref*) {
    leave(true);
}

void SalePromoLayer::leave(bool openStore) {
    if (left) return;
    left = true;
    RefPtr<Ref> keep(this);
    if (getParent()) removeFromParentAndCleanup(true);
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    if (!lobby) return;
    lobby->removeSalePromoLayer();
    if (!openStore) return;
    if (opensGemStore) {
        lobby->onBuyGems();
    } else {
        lobby->onBuy();
    }
}
