#include "machines/MatchAnyMachine.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "base/Director.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "net/SmartLogger.h"
#include "stage/FlyingSack.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

MatchAnyMachine* s_pInstance = nullptr;

}  // namespace

MatchAnyMachine* MatchAnyMachine::create() {
    auto* machine = new (std::nothrow) MatchAnyMachine();
    if (machine && machine->init()) {
        machine->autorelease();
        return machine;
    }
    delete machine;
    return nullptr;
}

MatchAnyMachine* MatchAnyMachine::Instance() {
    return s_pInstance;
}

bool MatchAnyMachine::init() {
    if (!Layer::init()) return false;
    s_pInstance = this;
    return true;
}

MatchAnyMachine::~MatchAnyMachine() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void MatchAnyMachine::setBets(double bet, double totalBet) {
    m_dBet = bet;
    m_dTotalBet = totalBet;
}

void MatchAnyMachine::setFlyingSackWinRange(int minWin, int maxWin) {
    m_nFlyingSackMinWin = minWin;
    m_nFlyingSackMaxWin = maxWin;
}

void MatchAnyMachine::dispFlyingSackLayer() {
    if (m_pFlyingSack) {
        SmartLogger::log("MatchAnyMachine::dispFlyingSackLayer - a sack is already flying");
        return;
    }
    Vec2 target;
    if (m_pBalanceLabel && m_pBalanceLabel->getParent()) {
        target = m_pBalanceLabel->getParent()->convertToWorldSpace(m_pBalanceLabel->getPosition());
    } else {
        const Size win = Director::getInstance()->getWinSize();
        target = Vec2(Tools::getLeftMargin() + 100.f, win.height - 60.f);
    }
    FlyingSack* sack =
        FlyingSack::createWithResponder(this, callfunc_selector(MatchAnyMachine::onFlyingObjectClose),
                                        callfuncND_selector(MatchAnyMachine::onFlyingObjectCollected), target, false);
    if (!sack) {
        SmartLogger::log("MatchAnyMachine::dispFlyingSackLayer - the sack cannot be built");
        return;
    }
    int factor = m_nFlyingSackMinWin;
    if (m_nFlyingSackMaxWin > m_nFlyingSackMinWin) {
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(m_nFlyingSackMaxWin) - m_nFlyingSackMinWin + 1);
        factor += static_cast<int>(RandomSource::nextModulo(span));
    }
    sack->setPotentialWin(m_dTotalBet * factor);
    m_pFlyingSack = sack;
    // The sack lays itself out with the screen's left edge at minus the left margin.
    sack->setPositionX(Tools::getLeftMargin());
    addChild(sack, kFlyingSackZOrder, kFlyingSackTag);
}

void MatchAnyMachine::onFlyingObjectClose() {
    if (!m_pFlyingSack) return;
    m_pFlyingSack->removeFromParentAndCleanup(true);
    m_pFlyingSack = nullptr;
}

void MatchAnyMachine::onFlyingObjectCollected(Node* node, void* data) {
    (void)node;
    const auto* text = static_cast<const String*>(data);
    if (!text) {
        SmartLogger::log("MatchAnyMachine::onFlyingObjectCollected - no win");
        return;
    }
    const double win = std::strtod(text->getCString(), nullptr);
    SmartLogger::log("MatchAnyMachine::onFlyingObjectCollected - %f", win);
    Wallet::addToBalance(win, "MatchAnyMachine::onFlyingObjectCollected");
}
