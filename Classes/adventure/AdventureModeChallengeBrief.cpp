#include "adventure/AdventureModeChallengeBrief.h"

#include <new>

#include "adventure/AdventureModeChallenge.h"

AdventureModeChallengeBrief* AdventureModeChallengeBrief::showAsChildOfNode(qx::Node* node,
                                                                            AdventureModeChallenge* challenge) {
    AdventureModeChallengeBrief* brief = create(node, challenge);
    if (brief) brief->show();
    return brief;
}

AdventureModeChallengeBrief* AdventureModeChallengeBrief::create(qx::Node* node, AdventureModeChallenge* challenge) {
    auto* brief = new (std::nothrow) AdventureModeChallengeBrief();
    if (brief && brief->initAsChildOfNode(node, challenge)) {
        brief->autorelease();
        return brief;
    }
    delete brief;
    return nullptr;
}

bool AdventureModeChallengeBrief::initAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge) {
    if (!ModalLayer::init()) return false;
    _node = node;
    _challenge = challenge;
    QX_SAFE_RETAIN(_challenge);
    return true;
}

AdventureModeChallengeBrief::~AdventureModeChallengeBrief() {
    QX_SAFE_RELEASE_NULL(_challenge);
}

void AdventureModeChallengeBrief::show() {
    if (_node && !getParent()) _node->addChild(this, kZOrder);
}

void AdventureModeChallengeBrief::registerOnButtonTarget(qx::Ref* target, qx::SEL_CallFunc function) {
    _onClosed.set(target, function);
}

void AdventureModeChallengeBrief::onButton(qx::Ref*) {
    if (!_enabled) return;
    _enabled = false;
    close();
}

void AdventureModeChallengeBrief::close() {
    if (_closed) return;
    _closed = true;
    qx::RefPtr<AdventureModeChallengeBrief> keep(this);
    removeFromParentAndCleanup(true);
    _onClosed.call();
}
