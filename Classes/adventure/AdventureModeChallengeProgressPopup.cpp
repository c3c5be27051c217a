#include "adventure/AdventureModeChallengeProgressPopup.h"

#include <new>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/Director.h"

AdventureModeChallengeProgressPopup* AdventureModeChallengeProgressPopup::showAsChildOfNode(
    qx::Node* parent, AdventureModeChallenge* challenge, CPPOptions options, const std::string& mapTag) {
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    return showAsChildOfNode(parent, challenge, options, qx::Vec2(0.5f * window.width, 0.5f * window.height), mapTag);
}

AdventureModeChallengeProgressPopup* AdventureModeChallengeProgressPopup::showAsChildOfNode(
    qx::Node* parent, AdventureModeChallenge* challenge, CPPOptions options, const qx::Vec2& origin,
    const std::string& mapTag) {
    AdventureModeChallengeProgressPopup* popup = create(parent, challenge, options, origin, mapTag);
    if (popup && parent) parent->addChild(popup, kZOrder);
    return popup;
}

AdventureModeChallengeProgressPopup* AdventureModeChallengeProgressPopup::create(qx::Node* parent,
                                                                                 AdventureModeChallenge* challenge,
                                                                                 CPPOptions options,
                                                                                 const qx::Vec2& origin,
                                                                                 const std::string& mapTag) {
    auto* popup = new (std::nothrow) AdventureModeChallengeProgressPopup();
    if (popup && popup->initAsChildOfNode(parent, challenge, options, origin, mapTag)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool AdventureModeChallengeProgressPopup::initAsChildOfNode(qx::Node*, AdventureModeChallenge* challenge,
                                                            CPPOptions options, const qx::Vec2& origin,
                                                            const std::string& mapTag) {
    if (!ModalLayer::init()) return false;
    _challenge = challenge;
    QX_SAFE_RETAIN(_challenge);
    _options = options;
    _origin = origin;
    _mapTag = mapTag;
    return true;
}

AdventureModeChallengeProgressPopup::~AdventureModeChallengeProgressPopup() {
    QX_SAFE_RELEASE_NULL(_challenge);
}

void AdventureModeChallengeProgressPopup::cleanup() {
    _onPlay.clear();
    _onGoToMap.clear();
    _onSkipWithNoGems.clear();
    ModalLayer::cleanup();
}

void AdventureModeChallengeProgressPopup::registerOnPlayCallback(qx::Ref* target, qx::SEL_CallFunc selector) {
    _onPlay.set(target, selector);
}

void AdventureModeChallengeProgressPopup::registerOnGoToMapCallback(qx::Ref* target, qx::SEL_CallFunc selector) {
    _onGoToMap.set(target, selector);
}

void AdventureModeChallengeProgressPopup::registerOnSkipChallengeWithNoGemsAttemptCallback(qx::Ref* target,
                                                                                           qx::SEL_CallFunc selector) {
    _onSkipWithNoGems.set(target, selector, false);
}

void AdventureModeChallengeProgressPopup::onPlay(qx::Ref*) {
    if (_closing || !_menuEnabled) return;
    qx::RefPtr<AdventureModeChallengeProgressPopup> keep(this);
    closeInstantly();
    _onPlay.call();
    if (_options == kOptionsInMachine) removeFromParentAndCleanup(true);
}

void AdventureModeChallengeProgressPopup::onClose(qx::Ref*) {
    if (_closing || !_menuEnabled) return;
    _closing = true;
    removeFromParentAndCleanup(true);
}

void AdventureModeChallengeProgressPopup::closeInstantly() {
    AdventureModeChallengeManager::sharedManager()->setProgressPopUpShown(false);
    _closing = true;
}

std::string AdventureModeChallengeProgressPopup::getChallengeStageTag() const {
    return _challenge ? _challenge->getThemeTag() : "";
}
