/*
 * Makes a reel symbol whose picture may be moved by actions instead of being pinned to a stored
 * point, and pulses it by scaling. While the position is free, draw copies the picture's place
 * into the point; otherwise it puts the picture back there. The pulse carries its own tag, so
 * stopping it leaves the picture's moves running.
 */
#include "machines/hosts/CascadingSymbolSprite.h"

#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "stage/SymbolInfo.h"

using namespace qx;

CascadingSymbolSprite* CascadingSymbolSprite::create(SymbolInfo* info) {
    auto* symbol = new (std::nothrow) CascadingSymbolSprite();
    if (!symbol || !symbol->initClass(info)) {
        delete symbol;
        return nullptr;
    }
    symbol->autorelease();
    // The autorelease balances new; this reference is handed to the caller, who must release it.
    symbol->retain();
    return symbol;
}

bool CascadingSymbolSprite::initClass(SymbolInfo* info) {
    if (!SymbolSprite::initClass(info)) return false;
    setIsSymbolPositionFree(true);
    return true;
}

void CascadingSymbolSprite::draw() {
    if (!m_sprite) return;
    m_sprite->setVisible(m_fVisible);
    m_sprite->setAnchorPoint(m_anchorPt);
    if (m_bIsSymbolPositionFree) {
        m_pt = m_sprite->getPosition();
    } else {
        m_sprite->setPosition(m_pt);
    }
}

void CascadingSymbolSprite::dispAnimation() {
    SymbolInfo* info = getSymbolInfo();
    if (!m_sprite || !m_bHasAnimation || !info) return;
    if (info->getNAnimationNum() == 0) {
        m_fAnimation = false;
        return;
    }
    // A call during a pulse must not stack a second endless action.
    if (m_fAnimation) return;
    auto* up = EaseInOut::create(ScaleTo::create(kPulseDuration, 1.2f), 2.f);
    auto* down = EaseInOut::create(ScaleTo::create(kPulseDuration, 1.f), 2.f);
    Action* pulse = RepeatForever::create(Sequence::create(up, down));
    pulse->setTag(kPulseActionTag);
    m_sprite->runAction(pulse);
    m_fAnimation = true;
}

void CascadingSymbolSprite::stopAnimation() {
    if (m_sprite) {
        m_sprite->stopActionByTag(kPulseActionTag);
        m_sprite->setScale(1.f);
    }
    m_fAnimation = false;
}

void CascadingSymbolSprite::setIsSymbolPositionFree(bool free) {
    m_bIsSymbolPositionFree = free;
}
