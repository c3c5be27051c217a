/*
 * Creates the overlay and reports its end to whoever opened it. Both ways in meet in
 * initWithResponder: init() passes a null responder, and an overlay made like that ends without
 * calling anyone. The responder is kept as a plain pointer with no retain, so it has to stay alive
 * until notifyResponderWithRewards has run.
 */
#include "stage/BehindReels.h"

#include <new>

#include "base/Director.h"
#include "data/Array.h"
#include "data/Number.h"

using namespace qx;

BehindReels* BehindReels::createWithResponder(Ref* target, SEL_CallFuncO closedSelector,
                                              SEL_CallFuncO collectedSelector) {
    auto* overlay = new (std::nothrow) BehindReels();
    if (overlay && overlay->initWithResponder(target, closedSelector, collectedSelector)) {
        overlay->autorelease();
        return overlay;
    }
    delete overlay;
    return nullptr;
}

bool BehindReels::init() {
    return initWithResponder(nullptr, nullptr, nullptr);
}

bool BehindReels::initWithResponder(Ref* target, SEL_CallFuncO closedSelector, SEL_CallFuncO collectedSelector) {
    if (!ModalLayer::init()) return false;
    m_sizeWindow = Director::getInstance()->getWinSize();
    m_pResponderTarget = target;
    m_pfnClosedSelector = closedSelector;
    m_pfnCollectedSelector = collectedSelector;
    return true;
}

BehindReels::~BehindReels() {
    m_pResponderTarget = nullptr;
    m_pfnClosedSelector = nullptr;
    m_pfnCollectedSelector = nullptr;
}

void BehindReels::notifyResponderWithRewards(double coins, int64_t gems) {
    Ref* target = m_pResponderTarget;
    if (!target) return;
    // The stage may remove this overlay from its callbacks: keep it alive until they return.
    retain();
    // The closed callback may drop the last reference to the target, and the collected call still
    // goes through it, so the target is held across both.
    target->retain();
    if (m_pfnClosedSelector) (target->*m_pfnClosedSelector)(nullptr);
    if (m_pfnCollectedSelector) {
        Array* rewards = Array::create();
        rewards->addObject(Number::create(coins));
        rewards->addObject(Number::createWithLong(gems));
        (target->*m_pfnCollectedSelector)(rewards);
    }
    // The fields are cleared before release(), which may destroy this overlay; the local pointer
    // remains for the target's own release.
    m_pResponderTarget = nullptr;
    m_pfnClosedSelector = nullptr;
    m_pfnCollectedSelector = nullptr;
    target->release();
    release();
}
