#include "store/BundleBoost.h"

#include <new>

#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/String.h"
#include "stage/BaseStage.h"

BundleBoost* BundleBoost::createWithParameters(qx::Dictionary* parameters) {
    auto* boost = new (std::nothrow) BundleBoost();
    if (boost && boost->initWithParameters(parameters)) {
        boost->autorelease();
        return boost;
    }
    delete boost;
    return nullptr;
}

BundleBoost::~BundleBoost() {
    if (_indicationBadge) {
        _indicationBadge->removeFromParentAndCleanup(true);
        _indicationBadge->release();
    }
    if (_parentNode) _parentNode->release();
    if (_parameters) _parameters->release();
}

bool BundleBoost::initWithParameters(qx::Dictionary* /*parameters*/) {
    return qx::Node::init();
}

void BundleBoost::keepParameters(qx::Dictionary* parameters) {
    if (parameters) parameters->retain();
    if (_parameters) _parameters->release();
    _parameters = parameters;
}

std::string BundleBoost::getPromoId() const {
    return ParseUtils::parseString(_parameters, "promoid");
}

void BundleBoost::setBundleBoostParentNode(qx::Node* parent) {
    if (parent) parent->retain();
    if (_parentNode) _parentNode->release();
    _parentNode = parent;
}

void BundleBoost::setIndicationBadge(qx::Node* badge) {
    if (badge == _indicationBadge) return;
    if (badge) badge->retain();
    if (_indicationBadge) {
        _indicationBadge->removeFromParentAndCleanup(true);
        _indicationBadge->release();
    }
    _indicationBadge = badge;
}

void BundleBoost::activate() {
    _active = true;
    if (_parentNode && !getParent()) addToParent(_parentNode);
    // Once placed, the parent holds the boost: the boost no longer holds the screen it was offered on.
    if (getParent()) setBundleBoostParentNode(nullptr);
    setIndicationBadge(nullptr);
    _badgeAhead.letGo();
}

void BundleBoost::addToParent(qx::Node* parent) {
    parent->addChild(this, dynamic_cast<BaseStage*>(parent) ? kZOrderOnStage : kZOrder);
}

void BundleBoost::deactivate() {
    _active = false;
    // Wherever the boost was put: under its parent node, or over the scene that ran when it had none.
    if (getParent()) removeFromParentAndCleanup(true);
}

void BundleBoost::bundleBoostCompleted() {
    qx::Dictionary* info = qx::Dictionary::create();
    info->setObject(qx::String::create(getPromoId()), "promoid");
    qx::NotificationCenter::getInstance()->postNotification(kCompletedEvent, info);
}
