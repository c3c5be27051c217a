/*
 * Builds a card with a close and a play button, both of which lead to onClose(). createPopup()
 * hands out a card only after initPopup() succeeded; onClose() takes it off its parent and then
 * tells the observers. The destructor runs removeSceneCache(), which may also be called earlier
 * because it clears the pointers it has used.
 */
#include "stage/RotatingSantaInstructionsPopup.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "menus/Menu.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

MenuItem* cardButton(const char* normal, const char* pressed, Ref* target, SEL_MenuHandler selector) {
    // The names ending in _01 are passed as the normal look and those ending in _00 as the pressed
    // one.
    return PictureButton::create(Tools::imageNameForName(normal), Tools::imageNameForName(pressed), target, selector,
                                 PictureButton::fingerSize(), "RotatingSantaInstructionsPopup");
}

}  // namespace

RotatingSantaInstructionsPopup* RotatingSantaInstructionsPopup::createPopup() {
    auto* popup = new (std::nothrow) RotatingSantaInstructionsPopup();
    if (popup && popup->initPopup()) return popup;
    delete popup;
    return nullptr;
}

RotatingSantaInstructionsPopup::~RotatingSantaInstructionsPopup() {
    removeSceneCache();
}

bool RotatingSantaInstructionsPopup::initPopup() {
    if (!ModalLayer::init()) return false;
    Tools::initOpaqueBGEffect(this, 0.3f, 180, true);
    const Size w = Director::getInstance()->getWinSize();
    m_pCard = Sprite::create(Tools::imageNameForName("rotating_santa_instructions_bg"));
    // An empty sprite stands in for missing art, so the buttons still have a parent.
    if (!m_pCard) m_pCard = Sprite::create();
    m_pCard->setPosition(Vec2(w.width * 0.5f, w.height * 0.5f));
    addChild(m_pCard);
    const Size card = m_pCard->getContentSize();

    m_pCloseButton = cardButton("rotating_santa_instructions_x_01", "rotating_santa_instructions_x_00", this,
                                menu_selector(RotatingSantaInstructionsPopup::onClose));
    const Size close = m_pCloseButton->getContentSize();
    // For a card 1000 wide and a button 100 wide, x is 945 - 50 = 895, which puts the button's
    // right edge at 945. Its top edge lies 2% of the card's height above the card.
    m_pCloseButton->setPosition(
        Vec2(0.945f * card.width - close.width * 0.5f, 1.02f * card.height - close.height * 0.5f));
    m_pPlayButton = cardButton("rotating_santa_instructions_play_01", "rotating_santa_instructions_play_00", this,
                               menu_selector(RotatingSantaInstructionsPopup::onClose));
    m_pPlayButton->setPosition(Vec2(0.468f * card.width, 0.0945f * card.height));

    Menu* menu = Menu::create(m_pPlayButton, m_pCloseButton, nullptr);
    menu->setAnchorPoint(Vec2::ZERO);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    m_pCard->addChild(menu);
    return true;
}

void RotatingSantaInstructionsPopup::onClose(Ref*) {
    // Leaving the parent may drop the last reference, so this one keeps the popup alive until the
    // notification has been sent.
    retain();
    removeFromParentAndCleanup(true);
    NotificationCenter::getInstance()->postNotification("VIP_CLOSE_INFO_SCREEN");
    release();
}

void RotatingSantaInstructionsPopup::removeSceneCache() {
    // The buttons sit in a menu on the card, so they go first: removing the card could free them
    // and leave these two pointers stale.
    if (m_pCloseButton) m_pCloseButton->removeFromParentAndCleanup(true);
    if (m_pPlayButton) m_pPlayButton->removeFromParentAndCleanup(true);
    if (m_pCard) m_pCard->removeFromParentAndCleanup(true);
    m_pCloseButton = nullptr;
    m_pPlayButton = nullptr;
    m_pCard = nullptr;
}
