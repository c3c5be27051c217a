/*
 * Runs a copy of a card's front through three stages: growing, open and shrinking.
 * initWithSuperCard builds the copy over the card's own place and starts the growth, whose last
 * action, onEnlarged, opens the layer for one tap. onClick takes that tap and starts the way back,
 * whose last action, onShrunk, tells the target and removes the layer. The card passed in is only
 * read during init; no pointer to it is kept.
 */
#include "collections/SuperCardDisplayLayer.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "collections/SuperCard.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string cardsImage(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, SuperCard::kFeature);
}

constexpr const char* kCloseStatic = "QX_Cards_bt_x-Static";
constexpr const char* kClosePressed = "QX_Cards_bt_x-Pressed";

}  // namespace

std::vector<std::string> SuperCardDisplayLayer::buttonPictures() {
    return {cardsImage(kCloseStatic), cardsImage(kClosePressed)};
}

SuperCardDisplayLayer* SuperCardDisplayLayer::createWithSuperCard(SuperCard* card) {
    auto* layer = new (std::nothrow) SuperCardDisplayLayer();
    if (layer && layer->initWithSuperCard(card)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SuperCardDisplayLayer* SuperCardDisplayLayer::superCardDisplayLayerWithSuperCard(SuperCard* card) {
    return createWithSuperCard(card);
}

bool SuperCardDisplayLayer::initWithSuperCard(SuperCard* card) {
    if (!card || !ModalLayer::init()) return false;
    m_window = Director::getInstance()->getWinSize();
    // World coordinates are used unchanged as a position in the menu, which sits at zero, so the
    // layer itself has to stand unscaled at the origin for the copy to cover the card.
    m_cardPlace = card->getGlobalPosition();
    m_cardPicture = card->getCardName() + "_front";
    m_closable = false;

    m_card = MenuItemImage::create(cardsImage(m_cardPicture), cardsImage(m_cardPicture), this,
                                   menu_selector(SuperCardDisplayLayer::onClick));
    if (!m_card) {
        SmartLogger::log("SuperCardDisplayLayer::initWithSuperCard - no picture %s", m_cardPicture.c_str());
        return false;
    }
    m_cover = Tools::initOpaqueBGEffect(this, 0.5f, 180, true);
    m_card->setTag(kCardTag);
    m_card->setScale(kCardScale);
    m_card->setPosition(m_cardPlace);

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    menu->addChild(m_card);
    m_close = MenuItemImage::create(cardsImage(kCloseStatic), cardsImage(kClosePressed), this,
                                    menu_selector(SuperCardDisplayLayer::onClick));
    if (m_close) {
        const Size size = m_close->getContentSize();
        m_close->setTag(kCloseTag);
        // The offset is counted in button sizes: a 50 by 50 button in a 1000 by 600 window lands
        // at (610, 435).
        m_close->setPosition(
            Vec2(m_window.width * 0.5f + size.width * 2.2f, m_window.height * 0.5f + size.height * 2.7f));
        m_close->setVisible(false);
        menu->addChild(m_close);
    } else {
        SmartLogger::log("SuperCardDisplayLayer::initWithSuperCard - no close button picture");
    }
    addChild(menu);
    playEnlargeAnimation();
    return true;
}

void SuperCardDisplayLayer::setSelectorOnClose(Ref* target, SEL_CallFunc selector) {
    // The target is kept as a plain pointer, not retained: it has to live until onShrunk has run.
    m_target = target;
    m_onClose = selector;
}

void SuperCardDisplayLayer::playEnlargeAnimation() {
    // Scale and move run side by side for the same time, so the callback after the move also marks
    // the end of the growth.
    m_card->runAction(ScaleTo::create(kMoveSeconds, kEnlargedScale));
    m_card->runAction(
        Sequence::create(MoveTo::create(kMoveSeconds, Vec2(m_window.width * 0.5f, m_window.height * 0.5f)),
                         CallFunc::create(this, callfunc_selector(SuperCardDisplayLayer::onEnlarged)), nullptr));
}

void SuperCardDisplayLayer::onEnlarged() {
    if (m_close) m_close->setVisible(true);
    m_closable = true;
}

void SuperCardDisplayLayer::onClick(Ref*) {
    if (!m_closable) return;
    // Cleared before the shrinking starts, so a second tap cannot start it again and call the
    // target twice.
    m_closable = false;
    if (m_close) m_close->setVisible(false);
    m_card->stopAllActions();
    m_card->runAction(ScaleTo::create(kMoveSeconds, kCardScale));
    m_card->runAction(Sequence::create(MoveTo::create(kMoveSeconds, m_cardPlace),
                                       CallFunc::create(this, callfunc_selector(SuperCardDisplayLayer::onShrunk)),
                                       nullptr));
}

void SuperCardDisplayLayer::onShrunk() {
    // The callback may remove this layer itself; the extra reference keeps it alive for the line
    // after it.
    retain();
    if (m_target && m_onClose) (m_target->*m_onClose)();
    removeFromParentAndCleanup(true);
    release();
}
