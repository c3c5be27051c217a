// InstantJackpotStage: the five jackpot labels beside the reels, the mask over the base's jackpot label, the
// info screen and the paytable.

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/InstantJackpotStage.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Layer.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "stage/DrawLine.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

struct LabelPlace {
    float scale;
    float yOffset;
};
// By symbol count 5 to 9.
constexpr LabelPlace kLabelPlaces[InstantJackpotStage::kJackpotCount] = {
    {0.7f, 174.f}, {0.75f, 204.45f}, {0.8f, 234.9f}, {0.85f, 265.35f}, {0.9f, 295.8f}};
constexpr float kLabelX = 455.f;
constexpr float kLabelY = -59.f;
constexpr int kMenuPriority = -259;

// Without a resource manager the fallback has no thousands separators and keeps six decimals: 1500
// shows as "1500.000000".
std::string amountText(double amount) {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    return resources ? resources->returnDoubleThousandCommaStringNoPoint(amount) : std::to_string(amount);
}

// A popup layer over the whole window with the background effect and a centred picture.
ModalLayer* screenWithPicture(Node* parent, const std::string& picture, Sprite** placed) {
    ModalLayer* layer = ModalLayer::create();
    // Null is returned just for a missing layer. A missing picture still gives a layer, so a
    // screen without its art opens and can be left through its close button.
    if (!layer) return nullptr;
    layer->setAnchorPoint(Vec2(0.f, 0.f));
    layer->setPosition(Vec2(0.f, 0.f));
    parent->addChild(layer, InstantJackpotStage::kInfoZOrder);
    Tools::initOpaqueBGEffect(layer, 0.2f, 200.f, true);
    const Size window = Director::getInstance()->getWinSize();
    Sprite* sprite = Sprite::create(Tools::imageNameForName(picture));
    if (sprite) {
        sprite->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f));
        layer->addChild(sprite);
    }
    // Set to null when the picture is missing, so a caller that asks for the sprite has to check
    // it before reading its position.
    if (placed) *placed = sprite;
    return layer;
}

constexpr const char* kInfoPicture = "Others/InstantJackpotStage/instant_jackpot_info_screen";
constexpr const char* kPaytablePicture = "Others/InstantJackpotStage/instant_jackpot_paytable";
constexpr const char* kPaytableButton = "Others/InstantJackpotStage/instant_jackpot_paytable_btn_static";
constexpr const char* kPaytableButtonPressed = "Others/InstantJackpotStage/instant_jackpot_paytable_btn_pressed";
constexpr const char* kCloseButton = "Others/InstantJackpotStage/instant_jackpot_close_btn_static";
constexpr const char* kCloseButtonPressed = "Others/InstantJackpotStage/instant_jackpot_close_btn_pressed";

// The button's centre stands 0.7 of its own size in from the right and top edges. A button 100
// wide in a window 1000 wide has its centre at x = 930. A null result is passed on and left out by
// menuOf.
MenuItemImage* closeButton(Ref* target, SEL_MenuHandler selector) {
    const Size window = Director::getInstance()->getWinSize();
    MenuItemImage* close = MenuItemImage::create(Tools::imageNameForName(kCloseButton),
                                                 Tools::imageNameForName(kCloseButtonPressed), target, selector);
    if (close) {
        const Size size = close->getContentSize();
        close->setPosition(Vec2(window.width - 0.7f * size.width, window.height - 0.7f * size.height));
    }
    return close;
}

Menu* menuOf(Node* layer, std::initializer_list<MenuItem*> items) {
    Menu* menu = Menu::create();
    if (!menu) return nullptr;
    for (MenuItem* item : items) {
        // An item whose creation failed is skipped, so it costs one button and not the whole menu.
        if (item) menu->addChild(item);
    }
    menu->setTouchPriority(kMenuPriority);
    // The menu and the popup layer both stand at the origin, so the items can be placed in window
    // coordinates, as closeButton does.
    menu->setPosition(Vec2(0.f, 0.f));
    layer->addChild(menu, 1);
    return menu;
}

}  // namespace

void InstantJackpotStage::addJackpotLayer() {
    // The layer is built once; a second call returns here instead of adding a second set of labels
    // over the first.
    if (m_pJackpotLayer) return;
    Layer* layer = Layer::create();
    if (!layer) return;
    addChild(layer, kJackpotLayerZOrder);
    m_pJackpotLayer = layer;
    const std::string font = Tools::fontNameForName("LobbyFont");
    for (int i = 0; i < kJackpotCount; ++i) {
        LabelBMFont* label =
            LabelBMFont::create(amountText(getCurrentJackpotWinAmountForSymbolCount(kFirstJackpotCount + i)), font);
        // The slot is written even when creation failed, so a null entry is normal and every
        // reader of the array has to check for it.
        m_pJackpotLabels[i] = label;
        if (!label) {
            SmartLogger::log("InstantJackpotStage::addJackpotLayer - no label in %s", font.c_str());
            continue;
        }
        // Anchored at the right edge: the right end of each amount stays at 455 from the middle,
        // and a growing number extends to the left.
        label->setAnchorPoint(Vec2(1.f, 0.5f));
        label->setScale(kLabelPlaces[i].scale);
        label->setPosition(
            Vec2(m_sizeWindow.width * 0.5f + kLabelX, m_sizeWindow.height * 0.5f + kLabelY + kLabelPlaces[i].yOffset));
        layer->addChild(label);
    }
}

// Count 7 reads slot 2. The result is null for a count outside 5 to 9, before addJackpotLayer has
// run, and for a label that could not be created.
LabelBMFont* InstantJackpotStage::getJackpotLabel(int count) const {
    const int slot = count - kFirstJackpotCount;
    return slot >= 0 && slot < kJackpotCount ? m_pJackpotLabels[slot] : nullptr;
}

// The labels hold plain text, so this has to run after each change of a base or of the prize
// factor for the new amount to show. Before addJackpotLayer all slots are null and the call does
// nothing.
void InstantJackpotStage::updateJackpotWinAmountLabels() {
    for (int i = 0; i < kJackpotCount; ++i) {
        if (m_pJackpotLabels[i]) {
            m_pJackpotLabels[i]->setString(
                amountText(getCurrentJackpotWinAmountForSymbolCount(kFirstJackpotCount + i)));
        }
    }
}

// The base's label stays in place and is covered by a picture. The offsets are fractions of the
// mask's own size: a mask 200 wide sits 19.4 to the left of the label's position.
void InstantJackpotStage::hideNormalJackpot() {
    LabelBMFont* label = m_pJackpotLabel;
    if (!label || !label->getParent()) return;
    Sprite* mask = Sprite::create(Tools::imageNameForUniAssetSizeName("Others/GenericUI/generic_ui_jackpot_mask"));
    if (!mask) return;
    const Size size = mask->getContentSize();
    mask->setPosition(Vec2(label->getPositionX() + size.width * -0.097f, label->getPositionY() + size.height * -0.01f));
    // Same parent and same z-order as the label: the mask is added later and is therefore drawn
    // over it, without rising above siblings of a higher order.
    label->getParent()->addChild(mask, label->getZOrder());
}

void InstantJackpotStage::drawLineMode() {
    // The base call comes first so that the sizes set below have the last word on the lines held
    // after it.
    BaseStage::drawLineMode();
    for (DrawLine* line : m_pDrawLines) {
        if (!line) continue;
        line->setRectangleHeight(88.f);
        line->setSquareYOffset(32.f);
    }
}

void InstantJackpotStage::manageSpecialEvents() {
    BaseStage::manageSpecialEvents();
    // The indicator may be absent after the base call; when present it is moved to 110 left of the
    // middle.
    if (Node* indicator = m_pSpecialTimedEventsIndicationBaseNode) {
        indicator->setPositionX(m_sizeWindow.width * 0.5f - 110.f);
    }
}

// These names must match the ones showInfo builds from, because a picture missing from this list
// is not decoded ahead of the screen.
std::vector<std::string> InstantJackpotStage::infoPictures() {
    std::vector<std::string> names;
    for (const char* name : {kInfoPicture, kPaytableButton, kPaytableButtonPressed, kCloseButton, kCloseButtonPressed})
        names.push_back(Tools::imageNameForName(name));
    return names;
}

std::vector<std::string> InstantJackpotStage::paytablePictures() {
    std::vector<std::string> names;
    for (const char* name : {kPaytablePicture, kCloseButton, kCloseButtonPressed})
        names.push_back(Tools::imageNameForName(name));
    return names;
}

void InstantJackpotStage::dispSymbolLayer() {
    // One screen at a time: a second press would leave the first one unreachable.
    if (m_pInfoLayer || m_pSpecialPaytableLayer) return;
    // The screen opens later than the press, so neither pointer is set yet when this method
    // returns.
    openScreenWhenDecoded(this, infoPictures(), [this] { showInfo(); });
}

void InstantJackpotStage::showInfo() {
    // Checked again because decoding lies between the press and this call: two quick presses both
    // pass the check in dispSymbolLayer, and the second one ends here.
    if (m_pInfoLayer || m_pSpecialPaytableLayer) return;
    Sprite* picture = nullptr;
    ModalLayer* layer = screenWithPicture(this, kInfoPicture, &picture);
    if (!layer) {
        SmartLogger::log("InstantJackpotStage::dispSymbolLayer - the info screen cannot be built");
        return;
    }
    // This pointer also serves as the mark that the screen is open, so it has to be cleared
    // wherever the layer is removed.
    m_pInfoLayer = layer;
    MenuItemImage* paytable =
        MenuItemImage::create(Tools::imageNameForName(kPaytableButton), Tools::imageNameForName(kPaytableButtonPressed),
                              this, menu_selector(InstantJackpotStage::onPaytablePressed));
    if (paytable) {
        // The button hangs 2.5 of its own heights below the picture's centre, 150 for a button 60
        // high; without a picture the window's centre takes its place.
        const Vec2 centre =
            picture ? picture->getPosition() : Vec2(m_sizeWindow.width * 0.5f, m_sizeWindow.height * 0.5f);
        paytable->setPosition(Vec2(centre.x, centre.y - 2.5f * paytable->getContentSize().height));
    }
    menuOf(layer, {paytable, closeButton(this, menu_selector(InstantJackpotStage::onInfoClosed))});
    // Posted after the screen stands; a screen that could not be built returns above and announces
    // nothing.
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_INFO_PRESSED");
}

// The info screen stays up while the paytable's pictures are decoded; showPaytable takes it down.
void InstantJackpotStage::onPaytablePressed(Ref*) {
    if (m_pSpecialPaytableLayer) return;
    openScreenWhenDecoded(this, paytablePictures(), [this] { showPaytable(); });
}

void InstantJackpotStage::showPaytable() {
    // The info screen goes before the paytable is tried. If the paytable then cannot be built,
    // both pointers are null and dispSymbolLayer can open a screen again.
    if (m_pInfoLayer) {
        m_pInfoLayer->removeFromParentAndCleanup(true);
        m_pInfoLayer = nullptr;
    }
    if (m_pSpecialPaytableLayer) return;
    ModalLayer* layer = screenWithPicture(this, kPaytablePicture, nullptr);
    if (!layer) {
        SmartLogger::log("InstantJackpotStage::onPaytablePressed - the paytable cannot be built");
        return;
    }
    m_pSpecialPaytableLayer = layer;
    menuOf(layer, {closeButton(this, menu_selector(InstantJackpotStage::onPaytableClosed))});
}

void InstantJackpotStage::onInfoClosed(Ref*) {
    // A second close finds null and does nothing. Clearing the pointer is what lets
    // dispSymbolLayer open the screen again.
    if (!m_pInfoLayer) return;
    m_pInfoLayer->removeFromParentAndCleanup(true);
    m_pInfoLayer = nullptr;
}

// This leads back to the reels and not to the info screen, which showPaytable has already removed.
void InstantJackpotStage::onPaytableClosed(Ref*) {
    if (!m_pSpecialPaytableLayer) return;
    m_pSpecialPaytableLayer->removeFromParentAndCleanup(true);
    m_pSpecialPaytableLayer = nullptr;
}
