#include "stage/MysteryBoxLayer.h"

#include <new>
#include <string>

#include "app/GameApplication.h"
#include "base/Ref.h"
#include "data/ResourceManager.h"
#include "menus/Menu.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string image(const char* name) {
    return Tools::imageNameForName(std::string("Others/MysteryBoxScreen/") + name);
}

}  // namespace

MysteryBoxLayer* MysteryBoxLayer::create() {
    auto* layer = new (std::nothrow) MysteryBoxLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MysteryBoxLayer::init() {
    if (!ModalLayer::init()) return false;
    // Its own handler is asked ahead of its blocker and its button: any touch on the popup closes it.
    setPriority(kTouchPriority - 1);
    initLoad();
    return true;
}

void MysteryBoxLayer::initLoad() {
    m_pBackground = Sprite::create(image("Bg_openMysteryBox"));
    if (m_pBackground) {
        m_pBackground->setPosition(Vec2(240.f * g_rX, 160.f * g_rY));
        addChild(m_pBackground, 1);
    } else {
        SmartLogger::log("MysteryBoxLayer - missing picture %s", image("Bg_openMysteryBox").c_str());
    }
    m_pOpenButton = PictureButton::create(image("fb_opneMysterybox_on"), image("fb_opneMysterybox_off"), this,
                                          menu_selector(MysteryBoxLayer::onClose), Size(120.f * g_rX, 44.f * g_rY),
                                          "MysteryBoxLayer");
    if (!m_pOpenButton) return;
    m_pOpenButton->setPosition(Vec2(245.f * g_rX, 77.f * g_rY));
    if (Menu* menu = Menu::create(m_pOpenButton, nullptr)) {
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 5);
    }
}

void MysteryBoxLayer::onExit() {
    SmartLogger::log("MysteryBoxLayer::onExit");
    ModalLayer::onExit();
}

bool MysteryBoxLayer::ccTouchBegan(Touch* touch, Event* event) {
    if (!ModalLayer::ccTouchBegan(touch, event)) return false;
    onClose(nullptr);
    return true;
}

void MysteryBoxLayer::onClose(Ref*) {
    // A second tap while the stage swaps the popups must not show a second prize.
    if (m_bOpened) return;
    m_bOpened = true;
    BaseStage* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage) stage = BaseStage::Instance();
    if (!stage) {
        SmartLogger::log("MysteryBoxLayer::onClose - no stage is open");
        return;
    }
    // The stage removes (and may free) this popup.
    RefPtr<MysteryBoxLayer> keep(this);
    stage->removeMysteryLayer();
}

void MysteryBoxLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(m_pBackground);
    resources->removeMenuItem(m_pOpenButton);
    m_pBackground = nullptr;
    m_pOpenButton = nullptr;
}
