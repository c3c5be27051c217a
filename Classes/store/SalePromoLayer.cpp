/*
 * Shows a sale picture over the lobby and leads the player out of it, either back to the lobby or
 * into a store. The buttons are built in init and the picture comes later through loadPromoImage,
 * which takes the popup down if it fails. A tap sets leaving and starts the slide, and the end of
 * the slide calls removePromo or openStore. The flags leaving and removed make each way out run
 * once, whichever comes first.
 */
#include "store/SalePromoLayer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppServices.h"
#include "data/DailySale.h"
#include "data/LobbyScreen.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kCloseButton = "Others/SinglePackPromo/sale_close";
const char* const kCloseButtonPressed = "Others/SinglePackPromo/sale_close_pressed";
constexpr int kMenuZOrder = 101;
// Lower than the menu's order, so the close button is drawn over the picture.
constexpr int kPictureZOrder = 2;
// The close button sits in the top right corner of the screen's 1136-point wide centre.
constexpr float kCentreWidth = 1136.f;
constexpr float kDesignWidth = 960.f;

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

std::vector<std::string> SalePromoLayer::pictures(const std::string& imagePath) {
    return {imagePath, Tools::imageNameForName(kCloseButton), Tools::imageNameForName(kCloseButtonPressed)};
}

bool SalePromoLayer::init() {
    if (!ModalLayer::init()) return false;
    opensGemStore = false;
    const Size win = Director::getInstance()->getWinSize();
    closeButton =
        MenuItemImage::create(Tools::imageNameForName(kCloseButton), Tools::imageNameForName(kCloseButtonPressed), this,
                              menu_selector(SalePromoLayer::onClose));
    storeButton = MenuItem::create(this, menu_selector(SalePromoLayer::onStore));
    if (!closeButton || !storeButton) return false;
    const Size close = closeButton->getContentSize();
    // Half of the width beyond 960 is taken off the right edge, which itself stops at 1136. With a
    // window 1136 wide and a button 80 wide, x is 1136 - 88 - 40 + 1 = 1009.
    closeButton->setPosition(
        Vec2(std::min(win.width, kCentreWidth) - (win.width - kDesignWidth) * 0.5f - close.width * 0.5f + 1.f,
             win.height - close.height * 0.5f - 1.f));
    closeButton->setTag(kCloseTag);
    storeButton->setContentSize(Size(win.width, win.height / 3.f));
    // Centred on the bottom edge, so only the upper half of the area is on screen: in a window 640
    // high it is about 213 high and the lowest 107 take taps.
    storeButton->setPosition(Vec2(Tools::getPositionForBackgrounds().x, 0.f));
    storeButton->setTag(kBuyTag);
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kMenuTouchPriority);
    menu->addChild(closeButton);
    menu->addChild(storeButton);
    addChild(menu, kMenuZOrder);
    return true;
}

void SalePromoLayer::loadPromoImage(const std::string& path) {
    if (promoImage || removed) return;
    Texture2D* texture = path.empty() ? nullptr : TextureCache::getInstance()->addImage(path);
    if (!texture) {
        SmartLogger::log("SalePromoLayer::loadPromoImage - result NOT OK (%s)", path.c_str());
        removePromo();
        return;
    }
    Sprite* picture = Sprite::createWithTexture(texture);
    if (!picture) {
        SmartLogger::log("SalePromoLayer::loadPromoImage - SalePromoSprite is NULL");
        removePromo();
        return;
    }
    picture->setScale(Director::getInstance()->getContentScaleFactor());
    picture->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(Tools::getPositionForBackgrounds());
    promoImage = picture;
    // Reached only with a usable picture, so a failed load leaves the lobby's buttons and settings
    // as they were.
    if (LobbyScreen* lobby = LobbyScreen::current()) {
        lobby->setBtnEnable(false);
        if (lobby->isSettingsOpen()) lobby->removeSettingLayer();
    }
    addChild(picture, kPictureZOrder);
}

void SalePromoLayer::onClose(Ref*) {
    if (leaving || removed) return;
    SmartLogger::log("Sale promo close button pressed");
    leaveAfterSlide(false);
}

void SalePromoLayer::onStore(Ref*) {
    if (leaving || removed) return;
    SmartLogger::log("Sale promo buy pressed");
    leaveAfterSlide(true);
}

// The layer runs the action itself, so removing it with cleanup during the slide also stops the
// callback that captures this. A picture 320 high at scale 2 slides down 640; without a picture
// the layer waits the same time in place.
void SalePromoLayer::leaveAfterSlide(bool toStore) {
    leaving = true;
    closeButton->setEnabled(false);
    storeButton->setEnabled(false);
    const float drop = promoImage ? promoImage->getContentSize().height * promoImage->getScaleY() : 0.f;
    runAction(Sequence::create(MoveBy::create(kLeaveSeconds, Vec2(0.f, -drop)), CallFunc::create([this, toStore]() {
                                   if (toStore) {
                                       openStore();
                                   } else {
                                       removePromo();
                                   }
                               }),
                               nullptr));
}

// The flag is set before the lobby is called, so a call back into this method returns at once. The
// lobby may drop its reference to the layer, so keep holds it alive to the end, and the parent is
// checked because the lobby may have detached it already.
void SalePromoLayer::removePromo() {
    if (removed) return;
    removed = true;
    SmartLogger::log("Sale promo removed");
    RefPtr<Ref> keep(this);
    DailySale::getInstance()->setIsSaleDisplayed(false);
    if (LobbyScreen* lobby = LobbyScreen::current()) lobby->removeSalePromoLayer();
    if (getParent()) removeFromParentAndCleanup(true);
}

std::string SalePromoLayer::storeOpenParameters() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("location");
    writer.String("promo");
    writer.EndObject();
    return std::string("parameters=") + buffer.GetString();
}

void SalePromoLayer::openStore() {
    if (removed) return;
    // Read before removePromo, which may release the last reference to this layer; after it only
    // this local and static functions are used.
    const bool gems = opensGemStore;
    removePromo();
    AnalyticX::reportQXEvent(gems ? "GEM_STORE_OPEN" : "COIN_STORE_OPEN", storeOpenParameters());
    AppServices::get().openStore(!gems);
}
