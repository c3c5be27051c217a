#include "collections/VipLoungeCollectionZoneLayer.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/VipCollectionItemSliderLayer.h"
#include "collections/VipCollectionTools.h"
#include "data/AppSettings.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string hallImage(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, "vip_lounge");
}

}  // namespace

VipLoungeCollectionZoneLayer* VipLoungeCollectionZoneLayer::create() {
    auto* layer = new (std::nothrow) VipLoungeCollectionZoneLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool VipLoungeCollectionZoneLayer::init() {
    if (!ModalLayer::init()) return false;
    AppSettings::setDidEnterVIPCollectionHall(true);
    const Size win = Director::getInstance()->getWinSize();
    if (Sprite* floor = Sprite::create(hallImage("vip_collection_hall_bg"))) {
        floor->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
        addChild(floor, 0);
    }
    m_itemNode = Node::create();
    addChild(m_itemNode, kItemNodeZOrder);
    m_raisedNode = Node::create();
    addChild(m_raisedNode, kRaisedNodeZOrder);

    m_backButton = MenuItemImage::create(hallImage("btn_hall_back_static"), hallImage("btn_hall_back_pressed"), this,
                                         menu_selector(VipLoungeCollectionZoneLayer::onBack));
    if (!m_backButton) {
        // A hall the player could not leave is not shown.
        SmartLogger::log("VipLoungeCollectionZoneLayer::init - no back button picture");
        return false;
    }
    const Size size = m_backButton->getContentSize();
    m_backButton->setTag(kBackTag);
    m_backButton->setPosition(Vec2(0.6f * size.width, win.height - 0.6f * size.height));
    m_menu = Menu::create(m_backButton, nullptr);
    m_menu->setPosition(Vec2::ZERO);
    m_menu->setTouchPriority(kTouchPriority);
    addChild(m_menu, kRaisedNodeZOrder + 1);
    m_drawer = VipCollectionItemSliderLayer::createWithItemNode(m_itemNode, m_raisedNode, m_menu);
    if (m_drawer) addChild(m_drawer, kDrawerZOrder);
    return true;
}

void VipLoungeCollectionZoneLayer::registerListenerOnLobby(Ref* listener, SEL_CallFuncO selector) {
    m_listener = listener;
    m_listenerSelector = selector;
}

void VipLoungeCollectionZoneLayer::onBack(Ref*) {
    if (m_isClosing) return;
    m_isClosing = true;
    retain();  // the listener or the removal may drop the last other reference
    if (m_drawer) {
        m_drawer->unregisterTouchDispatcher();
        m_drawer->setBtnEnabled(false, false);
    }
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopBackgroundMusic();
        sound->stopAllEffects();
    }
    if (m_listener && m_listenerSelector) (m_listener->*m_listenerSelector)(this);
    removeFromParentAndCleanup(true);
    NotificationCenter::getInstance()->postNotification(kExitedEvent);
    release();
}

void VipLoungeCollectionZoneLayer::onVipCollectionSliderToggle() {
    SmartLogger::log("VipLoungeCollectionZoneLayer - the drawer is %s",
                     m_drawer && m_drawer->isSliderOpen() ? "open" : "closed");
}

void VipLoungeCollectionZoneLayer::onGemsLockedPopup(const std::string& tag) {
    m_offeredItemTag = tag;
    SmartLogger::log("VipLoungeCollectionZoneLayer - %s offered for %d gems", tag.c_str(),
                     VipCollectionTools::getGemsPriceForItem(tag));
}
