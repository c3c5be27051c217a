/*
 * Builds a popup from the background name its subclass passes in and turns the first close into
 * one call of the subclass's takeAway(). init() keeps a fixed order: the modal base, the picture
 * and button, then the subclass's initLoad(), which can therefore rely on both having been set up.
 * The button and the tap meet in onClose(), where m_bClosed decides.
 */
#include "stage/MysteryBoxPopup.h"

#include "base/Ref.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOpenButton = "fb_opneMysterybox_on";
constexpr const char* kOpenButtonPressed = "fb_opneMysterybox_off";

}  // namespace

std::string MysteryBoxPopup::image(const char* name) {
    return Tools::imageNameForName(std::string("Others/MysteryBoxScreen/") + name);
}

void MysteryBoxPopup::preloadPictures() {
    TextureCache::getInstance()->preloadImages(
        {image(kBoxBackground), image(kPrizeBackground), image(kOpenButton), image(kOpenButtonPressed)});
    LabelBMFont::preloadFont(Tools::fontNameForName(kPrizeFont));
}

bool MysteryBoxPopup::init() {
    if (!ModalLayer::init()) return false;
    // A lower number is asked earlier, so this puts the popup's own handler ahead of the menu,
    // which gets kTouchPriority itself.
    setPriority(kTouchPriority - 1);
    addBackgroundAndButton();
    initLoad();
    return true;
}

void MysteryBoxPopup::addBackgroundAndButton() {
    m_pBackground = Sprite::create(image(m_pBackgroundName));
    // A missing picture is only logged: the popup still gets its button and can be closed.
    if (m_pBackground) {
        m_pBackground->setPosition(Vec2(240.f * g_rX, 160.f * g_rY));
        addChild(m_pBackground, 1);
    } else {
        SmartLogger::log("%s - missing picture %s", m_pClassName, image(m_pBackgroundName).c_str());
    }
    m_pOpenButton =
        PictureButton::create(image(kOpenButton), image(kOpenButtonPressed), this,
                              menu_selector(MysteryBoxPopup::onClose), Size(120.f * g_rX, 44.f * g_rY), m_pClassName);
    if (!m_pOpenButton) return;
    m_pOpenButton->setPosition(Vec2(245.f * g_rX, 77.f * g_rY));
    if (Menu* menu = Menu::create(m_pOpenButton, nullptr)) {
        // With the menu at the origin, the button's position reads in the popup's own coordinates.
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 5);
    }
}

bool MysteryBoxPopup::ccTouchBegan(Touch* touch, Event* event) {
    if (!ModalLayer::ccTouchBegan(touch, event)) return false;
    onClose(nullptr);
    return true;
}

void MysteryBoxPopup::onClose(Ref*) {
    // A second tap while the stage swaps the popups must not show or pay a second prize.
    if (m_bClosed) return;
    // Raised before takeAway(), so a close that the stage triggers while removing the popup is
    // ignored as well.
    m_bClosed = true;
    // The parent is preferred; the open stage is the fallback when the popup hangs under another
    // node or has no parent.
    BaseStage* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage) stage = BaseStage::Instance();
    if (!stage) {
        SmartLogger::log("%s::onClose - no stage is open", m_pClassName);
        return;
    }
    // The stage removes (and may free) this popup.
    RefPtr<MysteryBoxPopup> keep(this);
    takeAway(stage);
}

void MysteryBoxPopup::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(m_pBackground);
    resources->removeMenuItem(m_pOpenButton);
    m_pBackground = nullptr;
    m_pOpenButton = nullptr;
}
