#include "collections/SuperCardDisplayLayer.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "collections/SuperCard.h"
#include "menus/MenuItemSprite.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"

using namespace qx;

SuperCardDisplayLayer* SuperCardDisplayLayer::createWithSuperCard(SuperCard* card) {
    auto* layer = new (std::nothrow) SuperCardDisplayLayer();
    if (layer && layer->initWithSuperCard(card)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SuperCardDisplayLayer::initWithSuperCard(SuperCard* card) {
    auto* face = card ? dynamic_cast<MenuItemSprite*>(card->getCardFace()) : nullptr;
    auto* front = face ? dynamic_cast<Sprite*>(face->getNormalImage()) : nullptr;
    if (!front || !front->getTexture() || !ModalLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    if (LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 0))) {
        addChild(dark);
        dark->runAction(FadeTo::create(kGrowDuration, 180));
    }
    m_card = Sprite::createWithTexture(front->getTexture(), front->getTextureRect());
    if (!m_card) return false;
    m_card->setPosition(card->getGlobalPosition());
    m_card->setScale(card->getScale());
    addChild(m_card, 1);
    m_card->runAction(Spawn::create(MoveTo::create(kGrowDuration, Vec2(win.width * 0.5f, win.height * 0.5f)),
                                    ScaleTo::create(kGrowDuration, kEnlargedScale), nullptr));
    closeOnAnyTap();
    return true;
}

void SuperCardDisplayLayer::setSelectorOnClose(Ref* target, SEL_CallFunc selector) {
    m_target = target;
    m_onClose = selector;
}

void SuperCardDisplayLayer::onTapToClose(Ref*) {
    retain();
    if (m_target && m_onClose) (m_target->*m_onClose)();
    removeFromParentAndCleanup(true);
    release();
}
