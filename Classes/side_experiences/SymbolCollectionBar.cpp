#include "side_experiences/SymbolCollectionBar.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "net/SmartLogger.h"
#include "nodes/Layer.h"

using namespace qx;

bool SymbolCollectionBar::doesThemeHaveSideBar(const std::string& tag) {
    return tag == "phoenix_synergy";
}

SymbolCollectionBar* SymbolCollectionBar::createWithStage(Layer* stage) {
    auto* bar = new (std::nothrow) SymbolCollectionBar();
    if (bar && bar->initWithStage(stage)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

bool SymbolCollectionBar::initWithStage(Layer* stage) {
    if (!stage) {
        SmartLogger::log("SymbolCollectionBar::initWithStage - no stage");
        return false;
    }
    if (!Node::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    setContentSize(Size(window.width * kWidthShare, window.height));
    setAnchorPoint(Vec2(0.f, 0.f));
    m_homePosition = Vec2(0.f, 0.f);
    setPosition(m_homePosition);
    return true;
}

void SymbolCollectionBar::moveSideBarAway() {
    m_bButtonEnabled = false;
    if (m_bAway) return;
    m_bAway = true;
    stopAllActions();
    runAction(MoveTo::create(kSlideDuration, Vec2(m_homePosition.x - getContentSize().width, m_homePosition.y)));
}

void SymbolCollectionBar::moveSideBarBackIn() {
    m_bButtonEnabled = true;
    if (!m_bAway) return;
    m_bAway = false;
    stopAllActions();
    runAction(MoveTo::create(kSlideDuration, m_homePosition));
}
