#include "machines/DiagonalReelSquareMachine.h"

#include <new>

#include "net/SmartLogger.h"
#include "store/DynamicNoMoneyLayer.h"

using namespace qx;

DiagonalReelSquareMachine* DiagonalReelSquareMachine::create() {
    auto* machine = new (std::nothrow) DiagonalReelSquareMachine();
    if (machine && machine->init()) {
        machine->autorelease();
        return machine;
    }
    delete machine;
    return nullptr;
}

void DiagonalReelSquareMachine::onNoMoreCoins() {
    DynamicNoMoneyLayer::showOnScreen(this, m_pNoMoneyLayer, kNoMoneyLayerZOrder,
                                      callfunc_selector(DiagonalReelSquareMachine::onNoMoneyLayerClosed),
                                      callfunc_selector(DiagonalReelSquareMachine::onNoMoneyOpenStore));
}

void DiagonalReelSquareMachine::onNoMoneyLayerClosed() {
    DynamicNoMoneyLayer::removeFromScreen(m_pNoMoneyLayer);
}

void DiagonalReelSquareMachine::onNoMoneyOpenStore() {
    SmartLogger::log("DiagonalReelSquareMachine::onNoMoneyOpenStore - the machine has no store of its own yet");
    onNoMoneyLayerClosed();
}
