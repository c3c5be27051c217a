#include "collections/SuperCardDisplayLayer.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"

using namespace qx;

SuperCardDisplayLayer* SuperCardDisplayLayer::createWithSuperCard(Sprite* card) {
    auto* layer = new (std::nothrow) SuperCardDisplayLayer();
    if (layer && layer->initWithSuperCard(card)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SuperCardDisplayLayer::initWithSuperCard(Sprite* card) {
    if (!card || !card->getTexture() || !ModalLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    if (LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 0))) {
        addChild(dark);
        dark->runAction(FadeTo::create(kGrowDuration, 180));
    }
    m_card = Sprite::createWithTexture(card->getTexture(), card->getTextureRect());
    if (!m_card) return false;
    const Vec2 from = card->getParent() ? card->getParent()->convertToWorldSpace(card->getPosition()) : Vec2::ZERO;
    m_card->setPosition(from);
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
