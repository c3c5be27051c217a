// The match-any machine's rules: the machine's info (on the themes that have one) and the paytable.

#include <initializer_list>
#include <string>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/GridMachineScreen.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/PopupEntrance.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Two popups are put up over the machine and taken down again: the machine's info and the
// paytable. A press of the info button goes straight to the paytable on a theme without info;
// elsewhere it opens the info popup, whose first button leads on to the paytable or back to play.
// No pointer to a popup is kept: each is a child of the machine found by its tag, and an old one
// is removed before a new one goes up. The paytable turns the machine's touch off while it is
// shown, so its failure and close paths have to give it back.
constexpr const char* kOwner = "MatchAnyMachine";
// The picture goes into the popup with the default order 0, so this value keeps the buttons drawn
// above it.
constexpr int kInfoMenuZOrder = 101;

bool hasMachineInfo(const std::string& theme) {
    return theme == "casino_match" || theme == "christmas_2015_match";
}

// A button of two of the current theme's pictures, tagged for the scripted player.
MenuItem* themeButton(MatchAnyMachine* machine, const std::string& normal, const std::string& selected,
                      void (MatchAnyMachine::*handler)(Ref*), int tag) {
    MenuItem* item = GridMachineScreen::button(Tools::imageNameByStageWithStage(normal, g_sCurrentTheme),
                                               Tools::imageNameByStageWithStage(selected, g_sCurrentTheme),
                                               std::string(), GridMachineScreen::call(machine, handler), kOwner);
    // A button that could not be built comes back as null; the callers test for that before they
    // place it.
    if (item) item->setTag(tag);
    return item;
}

// Null items are skipped, so a popup with one missing button still gets the others.
Menu* popupMenu(std::initializer_list<MenuItem*> items) {
    Menu* menu = Menu::create();
    if (!menu) return nullptr;
    for (MenuItem* item : items) {
        if (item) menu->addChild(item);
    }
    // Anchor and position at zero leave the items' positions as they were computed, in the space
    // of the menu's parent.
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(GridMachineScreen::kMenuTouchPriority);
    return menu;
}

}  // namespace

void MatchAnyMachine::onInfo(Ref*) {
    if (!hasMachineInfo(g_sCurrentTheme)) {
        displayPayTable(nullptr);
        return;
    }
    // A second press leaves one info popup.
    GridMachineRewards::removePopup(getChildByTag(kMachineInfoTag), true);
    // The old popup is already gone when this fails. The touch needs no restoring on that path,
    // because nothing here has turned it off.
    ModalLayer* popup = ModalLayer::create();
    if (!popup) {
        SmartLogger::log("MatchAnyMachine::onInfo - the machine's info cannot be built");
        return;
    }
    popup->setTag(kMachineInfoTag);
    popup->setAnchorPoint(Vec2(0.f, 0.f));
    popup->setPosition(Vec2(0.f, 0.f));
    addChild(popup, kInfoPopupZOrder);
    const Size view = Director::getInstance()->getWinSize();
    Sprite* info = StandInPicture::create(Tools::imageNameByStage("machine_info"), Size(1000.f, 600.f), kOwner);
    // Without the picture the popup still goes up with its buttons, so the player can leave it.
    if (info) {
        info->setPosition(Vec2(view.width / 2.f, view.height / 2.f));
        popup->addChild(info);
    }
    // A player back in the machine may go on to the paytable; on the first entry the button only lets them play.
    const bool entered = AppSettings::getDidEnterSpecialMatchAnyStage(g_sCurrentTheme);
    // Either button gets the same tag, so the scripted player finds the first button in one place
    // whichever it is. Going on to the paytable removes this popup there, so the two are not
    // stacked.
    MenuItem* first = entered ? themeButton(this, "pay_table_button_static", "pay_table_button_pressed",
                                            &MatchAnyMachine::displayPayTable, kInfoFirstButtonTag)
                              : themeButton(this, "play_machine_button_static", "play_machine_button_pressed",
                                            &MatchAnyMachine::onInfoClosed, kInfoFirstButtonTag);
    if (first) first->setPosition(Vec2(view.width / 2.f, 0.08f * view.height));
    MenuItem* close = themeButton(this, "btn_x_00", "btn_x_01", &MatchAnyMachine::onInfoClosed, kInfoCloseButtonTag);
    if (close) {
        // The offset counts from the picture's centre. In a window 1024 wide with a picture 1000
        // wide, x is 512 + 280 = 792.
        const float x = info ? info->getPositionX() + 0.28f * info->getContentSize().width : view.width / 2.f;
        close->setPosition(Vec2(x, 0.9f * view.height));
    }
    if (Menu* menu = popupMenu({first, close})) popup->addChild(menu, kInfoMenuZOrder);
    PopupEntrance::run(popup);
    // The info leaves the machine's touch on, unlike the paytable, which holds it off until its
    // close.
    enableTouch();
}

void MatchAnyMachine::displayPayTable(Ref*) {
    // The touch goes off before anything can fail, so a return added below has to turn it on
    // again, as the one for a missing popup does.
    disableTouch();
    // This is reached from the info's button as well as from onInfo, so an info popup may still be
    // up, and so may an earlier paytable.
    GridMachineRewards::removePopup(getChildByTag(kMachineInfoTag), true);
    GridMachineRewards::removePopup(getChildByTag(kPayTableTag), true);
    ModalLayer* popup = ModalLayer::create();
    if (!popup) {
        SmartLogger::log("MatchAnyMachine::displayPayTable - the paytable cannot be built");
        enableTouch();
        return;
    }
    if (CShadowLayer* shadow = Tools::initOpaqueBGEffect(popup, 0.2f, 200.f, true)) shadow->setPositionX(0.f);
    popup->setTag(kPayTableTag);
    popup->setPosition(Vec2(0.f, 0.f));
    const float W = m_windowSize.width;
    const float H = m_windowSize.height;
    Sprite* table = StandInPicture::create(Tools::imageNameByStageWithStage("paytable", g_sCurrentTheme),
                                           Size(1100.f, 600.f), kOwner);
    MenuItem* close =
        themeButton(this, "btn_x_00", "btn_x_01", &MatchAnyMachine::onPayTableClosed, kPayTableCloseButtonTag);
    if (table) {
        table->setPosition(Vec2(W / 2.f, H / 2.f));
        if (close) {
            // Half the picture plus half the window, less one and a half buttons. With both 1100
            // wide and a button of 60, x is 550 + 550 - 90 = 1010, which is 90 short of the
            // picture's right edge.
            const float x = table->getContentSize().width / 2.f + W / 2.f - 1.5f * close->getContentSize().width;
            close->setPosition(Vec2(x, 0.925f * H));
        }
        // The close button lies on the picture, in its space.
        if (Menu* menu = popupMenu({close})) table->addChild(menu);
        popup->addChild(table);
    } else if (Menu* menu = popupMenu({close})) {
        // With no picture to lie on, the button hangs on the popup itself and is placed by the
        // window alone.
        if (close) close->setPosition(Vec2(0.9f * W, 0.925f * H));
        popup->addChild(menu);
    }
    // The popup joins the machine only when its contents are complete, just before the entrance
    // runs on it.
    addChild(popup, kInfoPopupZOrder);
    PopupEntrance::run(popup);
}

namespace {

// Without its popup a close changes nothing while a spin runs (its buttons must stay off), else it gives the
// buttons back as the close of a shown popup would.
bool closePopup(MatchAnyMachine* machine, int tag, const char* where) {
    Node* popup = machine->getChildByTag(tag);
    if (popup) {
        GridMachineRewards::removePopup(popup, true);
        return true;
    }
    SmartLogger::log("MatchAnyMachine::%s - no popup is shown", where);
    // The result tells the caller whether to turn the touch on. A repeated close on an idle
    // machine gives true, which only enables it once more; during a spin it gives false.
    return !machine->isSpinInProgress();
}

}  // namespace

// The close button and the play button of a first entry both end here, so playing on is no more
// than closing the info.
void MatchAnyMachine::onInfoClosed(Ref*) {
    if (closePopup(this, kMachineInfoTag, "onInfoClosed")) enableTouch();
}

void MatchAnyMachine::onPayTableClosed(Ref*) {
    if (closePopup(this, kPayTableTag, "onPayTableClosed")) enableTouch();
}
