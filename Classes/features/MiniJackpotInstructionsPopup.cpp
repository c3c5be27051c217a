/*
 * Builds a darkened page with one large picture, a jackpot symbol and up to two buttons, and takes
 * it away again on a tap. createWithPaytable allocates the page and runs initWithPaytable, which
 * picks the lower button and wires it to onPayTable or onClose. Both handlers share m_bClosed, so
 * the first tap decides and later ones do nothing. onClose also posts a notification once the page
 * is off its parent, while onPayTable only removes the page. A missing symbol or button is left
 * out, and the page still opens.
 */
#include "features/MiniJackpotInstructionsPopup.h"

#include <new>
#include <string>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/GLProgram.h"
#include "renderer/ShaderCache.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kFolder = "Others/MiniJackpot/instructions/";

std::string picture(const char* name) {
    return Tools::imageNameForName(std::string(kFolder) + name);
}

// The page's picture and its buttons' (normal, selected).
const char* const kPaytableButton[] = {"mini_jackpot_instructions_paytable_01",
                                       "mini_jackpot_instructions_paytable_00"};
// The file suffixes run against the index: entry 0, the normal look, ends in _01 and entry 1, the
// pressed look, in _00.
const char* const kPlayButton[] = {"mini_jackpot_instructions_play_01", "mini_jackpot_instructions_play_00"};
const char* const kCloseButton[] = {"mini_jackpot_instructions_x_01", "mini_jackpot_instructions_x_00"};
const char* const kBackground = "mini_jackpot_instructions_bg";

// A missing picture is logged and gives nullptr, so callers must check the result before they
// place the item or add it to the menu.
MenuItem* button(const char* normal, const char* selected, Ref* target, SEL_MenuHandler selector) {
    MenuItem* item = MenuItemImage::create(picture(normal), picture(selected), target, selector);
    if (!item) SmartLogger::log("MiniJackpotInstructionsPopup - missing button %s", picture(normal).c_str());
    return item;
}

}  // namespace

MiniJackpotInstructionsPopup* MiniJackpotInstructionsPopup::createWithPaytable(bool withPaytable) {
    auto* popup = new (std::nothrow) MiniJackpotInstructionsPopup();
    if (popup && popup->initWithPaytable(withPaytable)) {
        popup->autorelease();
        return popup;
    }
    // A failed init may have set only some members; the destructor copes because removeSceneCache
    // tests each pointer.
    delete popup;
    return nullptr;
}

// Must name the same pictures initWithPaytable uses, with the same choice of action button, or a
// picture is loaded late or for nothing.
std::vector<std::string> MiniJackpotInstructionsPopup::pictures(bool withPaytable) {
    const char* const* action = withPaytable ? kPaytableButton : kPlayButton;
    return {picture(kBackground),     Tools::imageNameByStage("jackpot"),
            picture(kCloseButton[0]), picture(kCloseButton[1]),
            picture(action[0]),       picture(action[1])};
}

MiniJackpotInstructionsPopup::~MiniJackpotInstructionsPopup() {
    removeSceneCache();
}

bool MiniJackpotInstructionsPopup::initWithPaytable(bool withPaytable) {
    // A plain layer: the popup's blocker and count would hold the info screen it is a page of.
    if (!LayerColor::init()) return false;
    m_bWithPaytable = withPaytable;
    setShaderProgram(ShaderCache::getInstance()->programForKey(GLProgram::SHADER_POSITION_TEXTURE_COLOR));
    Tools::initOpaqueBGEffect(this, 0.3f, 180.f, true);

    const Size w = Director::getInstance()->getWinSize();
    instructionsBackground = Sprite::create(picture(kBackground));
    if (!instructionsBackground) {
        SmartLogger::log("MiniJackpotInstructionsPopup - missing picture %s", picture(kBackground).c_str());
        // An empty sprite keeps the page usable without its picture. Its size is zero, so the
        // action button then lands on the window's centre.
        instructionsBackground = Sprite::create();
    }
    if (!instructionsBackground) return false;
    instructionsBackground->setPosition(Vec2(w.width / 2.f, w.height / 2.f));
    addChild(instructionsBackground, 0);
    const Vec2 centre = instructionsBackground->getPosition();
    const Size background = instructionsBackground->getContentSize();

    jackpotSymbol = Sprite::create(Tools::imageNameByStage("jackpot"));
    if (jackpotSymbol) {
        jackpotSymbol->setPosition(Vec2(centre.x - 1.8f * jackpotSymbol->getContentSize().width, w.height / 2.6f));
        addChild(jackpotSymbol, 1);
    }

    closeItem = button(kCloseButton[0], kCloseButton[1], this, menu_selector(MiniJackpotInstructionsPopup::onClose));
    if (closeItem) {
        const Size size = closeItem->getContentSize();
        // One full button size in from the top right corner: in a window 1000 wide, a button 80
        // wide gets x = 500 + 500 - 80 = 920.
        closeItem->setPosition(Vec2(centre.x + w.width / 2.f - size.width, centre.y + w.height / 2.f - size.height));
    }
    actionItem = withPaytable ? button(kPaytableButton[0], kPaytableButton[1], this,
                                       menu_selector(MiniJackpotInstructionsPopup::onPayTable))
                              : button(kPlayButton[0], kPlayButton[1], this,
                                       menu_selector(MiniJackpotInstructionsPopup::onClose));
    // For a background 500 high the button sits 500 / 2.5 = 200 below the centre, that is 50 above
    // the picture's lower edge.
    if (actionItem) actionItem->setPosition(Vec2(centre.x, centre.y - background.height / 2.5f));

    buttonsMenu = Menu::create();
    if (!buttonsMenu) return false;
    if (actionItem) buttonsMenu->addChild(actionItem);
    if (closeItem) buttonsMenu->addChild(closeItem);
    buttonsMenu->setAnchorPoint(Vec2::ZERO);
    // With the menu at the origin, the item positions computed above are also positions in the
    // layer.
    buttonsMenu->setPosition(Vec2::ZERO);
    buttonsMenu->setTouchPriority(kTouchPriority);
    addChild(buttonsMenu, 2);
    return true;
}

void MiniJackpotInstructionsPopup::onClose(Ref*) {
    if (m_bClosed) return;
    m_bClosed = true;
    if (buttonsMenu) buttonsMenu->setTouchEnabled(false);
    unregisterTouchDispatcher();
    // Posting after the removal: the stage's info screen goes, and this page may go with it.
    RefPtr<MiniJackpotInstructionsPopup> keep(this);
    removeFromParentAndCleanup(true);
    NotificationCenter::getInstance()->postNotification("VIP_CLOSE_INFO_SCREEN");
}

void MiniJackpotInstructionsPopup::onPayTable(Ref*) {
    if (m_bClosed) return;
    m_bClosed = true;
    RefPtr<MiniJackpotInstructionsPopup> keep(this);
    // Nothing is posted here, so the info screen stays open and its own pay table comes into view.
    removeFromParentAndCleanup(true);
}

// Also run by the destructor, where the children are still alive because the base class releases
// them later. The pointers are cleared, so a second call does nothing. The menu and the jackpot
// symbol stay with the layer.
void MiniJackpotInstructionsPopup::removeSceneCache() {
    if (instructionsBackground) instructionsBackground->removeFromParentAndCleanup(true);
    if (closeItem) closeItem->removeFromParentAndCleanup(true);
    if (actionItem) actionItem->removeFromParentAndCleanup(true);
    instructionsBackground = nullptr;
    closeItem = nullptr;
    actionItem = nullptr;
}
