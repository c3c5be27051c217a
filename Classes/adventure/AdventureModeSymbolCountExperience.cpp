#include "adventure/AdventureModeSymbolCountExperience.h"

#include <new>

#include "adventure/AdventureModeChallenge.h"

AdventureModeSymbolCountExperience* AdventureModeSymbolCountExperience::create(qx::Node* node,
                                                                               AdventureModeChallenge* challenge) {
    auto* flight = new (std::nothrow) AdventureModeSymbolCountExperience();
    if (flight && flight->initAsChildOfNode(node, challenge)) {
        flight->autorelease();
        return flight;
    }
    delete flight;
    return nullptr;
}

bool AdventureModeSymbolCountExperience::initAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge) {
    if (!qx::Layer::init()) return false;
    _challenge = challenge;
    QX_SAFE_RETAIN(_challenge);
    setPosition(qx::Vec2::ZERO);
    if (node) node->addChild(this, kZOrder);
    return true;
}

AdventureModeSymbolCountExperience::~AdventureModeSymbolCountExperience() {
    QX_SAFE_RELEASE_NULL(_challenge);
}

void AdventureModeSymbolCountExperience::startAnimation(const qx::Vec2& targetPoint, qx::Dictionary*,
                                                        qx::Ref* startTarget, qx::SEL_CallFunc startFunction,
                                                        qx::Ref* landedTarget, qx::SEL_CallFunc landedFunction) {
    _target = targetPoint;
    _onStart.set(startTarget, startFunction);
    _onLanded.set(landedTarget, landedFunction);
    qx::RefPtr<AdventureModeSymbolCountExperience> keep(this);
    _onStart.call();
    _onLanded.call();
    autoRemove();
}

void AdventureModeSymbolCountExperience::autoRemove() {
    removeFromParentAndCleanup(true);
}
