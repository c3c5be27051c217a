/*
 * Creates the machine and keeps at most one out-of-coins popup over it, whose close and buy
 * callbacks both end in the same removal.
 */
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
    // A popup still up is taken down first, otherwise its pointer would be overwritten and it
    // would stay on screen.
    if (m_pNoMoneyLayer) onNoMoneyLayerClosed();
    m_pNoMoneyLayer = DynamicNoMoneyLayer::showOnScreen(
        this, kNoMoneyLayerZOrder, callfunc_selector(DiagonalReelSquareMachine::onNoMoneyLayerClosed),
        callfunc_selector(DiagonalReelSquareMachine::onNoMoneyOpenStore));
}

void DiagonalReelSquareMachine::onNoMoneyLayerClosed() {
    // The local reference keeps the popup alive once the member is cleared.
    RefPtr<Node> popup = m_pNoMoneyLayer;
    m_pNoMoneyLayer = nullptr;
    if (popup) popup->removeFromParentAndCleanup(true);
}

void DiagonalReelSquareMachine::onNoMoneyOpenStore() {
    SmartLogger::log("DiagonalReelSquareMachine::onNoMoneyOpenStore - the machine has no store of its own yet");
    onNoMoneyLayerClosed();
}
