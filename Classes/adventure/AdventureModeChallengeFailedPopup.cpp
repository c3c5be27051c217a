#include "adventure/AdventureModeChallengeFailedPopup.h"

#include <new>

#include "adventure/AdventureModeChallenge.h"
#include "base/Director.h"

AdventureModeChallengeFailedPopup* AdventureModeChallengeFailedPopup::showAsChildOfNode(
    qx::Node* parent, AdventureModeChallenge* challenge, int options) {
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    return showAsChildOfNode(parent, challenge, options, qx::Vec2(0.5f * window.width, 0.5f * window.height));
}

AdventureModeChallengeFailedPopup* AdventureModeChallengeFailedPopup::showAsChildOfNode(
    qx::Node* parent, AdventureModeChallenge* challenge, int options, const qx::Vec2& origin) {
    AdventureModeChallengeFailedPopup* popup = create(parent, challenge, options, origin);
    if (popup && parent) parent->addChild(popup, kZOrder);
    return popup;
}

AdventureModeChallengeFailedPopup* AdventureModeChallengeFailedPopup::create(qx::Node* parent,
                                                                             AdventureModeChallenge* challenge,
                                                                             int options, const qx::Vec2& origin) {
    auto* popup = new (std::nothrow) AdventureModeChallengeFailedPopup();
    if (popup && popup->initAsChildOfNode(parent, challenge, options, origin)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool AdventureModeChallengeFailedPopup::initAsChildOfNode(qx::Node*, AdventureModeChallenge* challenge, int options,
                                                          const qx::Vec2& origin) {
    if (!ModalLayer::init()) return false;
    _challenge = challenge;
    QX_SAFE_RETAIN(_challenge);
    _options = options;
    _origin = origin;
    return true;
}

AdventureModeChallengeFailedPopup::~AdventureModeChallengeFailedPopup() {
    QX_SAFE_RELEASE_NULL(_challenge);
}

void AdventureModeChallengeFailedPopup::registerOnGoToMapCallback(qx::Ref* target, qx::SEL_CallFunc selector) {
    _onGoToMap.set(target, selector);
}

void AdventureModeChallengeFailedPopup::registerOnRestartChallengeCallback(qx::Ref* target, qx::SEL_CallFunc selector) {
    _onRestart.set(target, selector);
}

void AdventureModeChallengeFailedPopup::onGoToMap(qx::Ref*) {
    closeWith(_onGoToMap);
}

void AdventureModeChallengeFailedPopup::onRestartChallenge(qx::Ref*) {
    closeWith(_onRestart);
}

void AdventureModeChallengeFailedPopup::closeWith(const AdventureModeChallengeCallback& callback) {
    if (_closing) return;
    _closing = true;
    qx::RefPtr<AdventureModeChallengeFailedPopup> keep(this);
    removeFromParentAndCleanup(true);
    callback.call();
}
