/*
 * Lists the pictures each locked-machine popup needs, for the opener to decode first, and supplies
 * the popup's shell: its tag, its image buttons and two ways to close. A tap goes from the menu
 * item to a callback block and on to the function stored in it. Both ways of closing share
 * _closing, so the first one wins and later calls do nothing.
 */
#include "tools/LockedMachinePopup.h"

#include <new>
#include <utility>

#include "actions/Actions.h"
#include "data/SmartLogger.h"
#include "data/TZBlock.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

using ButtonBlock = TZBlock<void(Ref*)>;

}  // namespace

std::vector<std::string> LockedMachinePopup::gemLockedPictures() {
    std::vector<std::string> pictures;
    for (const char* name :
         {kGemLockedBackground, kBuyButton, kBuyButtonPressed, kNoButton, kNoButtonPressed, kGemMark})
        pictures.push_back(Tools::imageNameForName(name));
    return pictures;
}

std::vector<std::string> LockedMachinePopup::unlockPictures(bool balanceUnlock) {
    std::vector<std::string> pictures;
    // The flag changes the background alone; the four button pictures are the same for both kinds.
    for (const char* name : {balanceUnlock ? kBalanceUnlockBackground : kLevelUnlockBackground, kUnlockButton,
                             kUnlockButtonPressed, kCloseButton, kCloseButtonPressed})
        pictures.push_back(Tools::imageNameForName(name));
    return pictures;
}

LockedMachinePopup* LockedMachinePopup::create(const std::string& tag) {
    auto* popup = new (std::nothrow) LockedMachinePopup();
    if (popup && popup->initWithTag(tag)) {
        popup->autorelease();
        return popup;
    }
    // Reached with null or with a popup whose init failed; deleting null does nothing, so one path
    // serves both.
    delete popup;
    return nullptr;
}

bool LockedMachinePopup::initWithTag(const std::string& tag) {
    if (!ModalLayer::init()) return false;
    _tag = tag;
    return true;
}

LockedMachinePopup::~LockedMachinePopup() = default;

MenuItem* LockedMachinePopup::addButton(const std::string& normal, const std::string& pressed,
                                        std::function<void()> callback) {
    ButtonBlock* block = ButtonBlock::create([callback = std::move(callback)](Ref*) {
        if (callback) callback();
    });
    if (!block) return nullptr;
    _blocks.emplace_back(block);
    MenuItem* item = MenuItemImage::create(normal, pressed, block, menu_selector(ButtonBlock::execute));
    if (!item) {
        SmartLogger::log("LockedMachinePopup::addButton - missing button %s", normal.c_str());
        item = MenuItem::create(block, menu_selector(ButtonBlock::execute));
        // Null here, or for a missing block above, means no button was added, so a caller checks
        // the result before placing it.
        if (!item) return nullptr;
    }
    Menu* menu = Menu::create();
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(kTouchPriority);
    menu->addChild(item);
    // z-order 2 puts the button above the blocker layer, which ModalLayer adds at 0.
    addChild(menu, 2);
    return item;
}

void LockedMachinePopup::setButtons(MenuItem* pay, MenuItem* dismiss) {
    _payButton = pay;
    _dismissButton = dismiss;
}

void LockedMachinePopup::closeNow() {
    if (_closing) return;
    _closing = true;
    // The pool's reference keeps the popup (and the block whose callback is running) to the end of the frame.
    retain();
    autorelease();
    removeFromParent();
}

void LockedMachinePopup::closeByAction() {
    if (_closing) return;
    _closing = true;
    // _closing is already set while this step waits to run, so a second tap in between is refused.
    // The extra reference is taken before the removal because the parent gives up its own there,
    // while this lambda still runs from an action on the popup.
    runAction(Sequence::create(CallFunc::create([this] {
        retain();
        autorelease();
        removeFromParent();
    })));
}
