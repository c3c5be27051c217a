#include "adventure/AdventureModeChallengeProgressBar.h"

#include <new>

#include "adventure/AdventureModeChallenge.h"
#include "base/Director.h"

AdventureModeChallengeProgressBar* AdventureModeChallengeProgressBar::showAsChildOfNode(
    qx::Node* node, AdventureModeChallenge* challenge, int index, const std::string& mapTag) {
    AdventureModeChallengeProgressBar* bar = create(node, challenge, index, mapTag);
    if (bar) bar->show();
    return bar;
}

AdventureModeChallengeProgressBar* AdventureModeChallengeProgressBar::create(qx::Node* node,
                                                                             AdventureModeChallenge* challenge,
                                                                             int index, const std::string& mapTag) {
    auto* bar = new (std::nothrow) AdventureModeChallengeProgressBar();
    if (bar && bar->initAsChildOfNode(node, challenge, index, mapTag)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

bool AdventureModeChallengeProgressBar::initAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge, int,
                                                          const std::string& mapTag) {
    if (!qx::Layer::init()) return false;
    _node = node;
    _challenge = challenge;
    QX_SAFE_RETAIN(_challenge);
    _mapTag = mapTag;
    updateProgress();
    return true;
}

AdventureModeChallengeProgressBar::~AdventureModeChallengeProgressBar() {
    QX_SAFE_RELEASE_NULL(_challenge);
}

void AdventureModeChallengeProgressBar::show() {
    if (!_challenge || _challenge->getChallengeType() == AdventureModeChallengeTypeBonusScore) {
        setVisible(false);
        return;
    }
    if (_node) _node->addChild(this, kZOrder);
}

void AdventureModeChallengeProgressBar::registerOnButtonTarget(qx::Ref* target, qx::SEL_CallFunc function) {
    _onButton.set(target, function);
}

void AdventureModeChallengeProgressBar::onButton(qx::Ref*) {
    if (!_enabled || !isVisible()) return;
    _onButton.call();
}

void AdventureModeChallengeProgressBar::updateProgress() {
    ++_progressUpdates;
    _percentage = _challenge ? _challenge->getProgressPercentage() : 0.f;
    updateProgressBar(true);
}

void AdventureModeChallengeProgressBar::updateProgressBar(bool) {}

qx::Vec2 AdventureModeChallengeProgressBar::getBackgroundPosition() const {
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    return convertToWorldSpace(qx::Vec2(0.5f * window.width, 0.9f * window.height));
}

qx::Vec2 AdventureModeChallengeProgressBar::getChallengeMarkPosition() const {
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    return convertToWorldSpace(qx::Vec2(0.35f * window.width, 0.9f * window.height));
}
