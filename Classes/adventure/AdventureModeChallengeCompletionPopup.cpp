#include "adventure/AdventureModeChallengeCompletionPopup.h"

#include <new>

#include "adventure/AdventureModeChallenge.h"
#include "base/Director.h"

AdventureModeChallengeCompletionPopup* AdventureModeChallengeCompletionPopup::showAsChildNode(
    qx::Node* parent, AdventureModeChallenge* challenge, int options, const std::string& mapTag) {
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    return showAsChildNode(parent, challenge, options, mapTag, qx::Vec2(0.5f * window.width, 0.5f * window.height));
}

AdventureModeChallengeCompletionPopup* AdventureModeChallengeCompletionPopup::showAsChildNode(
    qx::Node* parent, AdventureModeChallenge* challenge, int options, const std::string& mapTag,
    const qx::Vec2& origin) {
    AdventureModeChallengeCompletionPopup* popup = create(parent, challenge, options, mapTag, origin);
    if (popup && parent) parent->addChild(popup, kZOrder);
    return popup;
}

AdventureModeChallengeCompletionPopup* AdventureModeChallengeCompletionPopup::create(qx::Node* parent,
                                                                                     AdventureModeChallenge* challenge,
                                                                                     int options,
                                                                                     const std::string& mapTag,
                                                                                     const qx::Vec2& origin) {
    auto* popup = new (std::nothrow) AdventureModeChallengeCompletionPopup();
    if (popup && popup->initAsChildOfNode(parent, challenge, options, mapTag, origin)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool AdventureModeChallengeCompletionPopup::initAsChildOfNode(qx::Node*, AdventureModeChallenge* challenge, int options,
                                                              const std::string& mapTag, const qx::Vec2& origin) {
    if (!ModalLayer::init()) return false;
    _challenge = challenge;
    QX_SAFE_RETAIN(_challenge);
    _options = options;
    _mapTag = mapTag;
    _origin = origin;
    return true;
}

AdventureModeChallengeCompletionPopup::~AdventureModeChallengeCompletionPopup() {
    QX_SAFE_RELEASE_NULL(_challenge);
}

void AdventureModeChallengeCompletionPopup::registerOnGoToMapCallback(qx::Ref* target, qx::SEL_CallFunc selector) {
    _onGoToMap.set(target, selector);
}

void AdventureModeChallengeCompletionPopup::onGoToMap(qx::Ref*) {
    if (_closing) return;
    _closing = true;
    qx::RefPtr<AdventureModeChallengeCompletionPopup> keep(this);
    _onGoToMap.call();
    removeFromParentAndCleanup(true);
}
