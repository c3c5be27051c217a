/*
 * Creates one bubble node, autoreleased, in a blank state: unmarked and linked to no other bubble.
 */
#include "bonus/BubblesCannonBubble.h"

#include <new>

using namespace qx;

BubblesCannonBubble* BubblesCannonBubble::create() {
    auto* cell = new (std::nothrow) BubblesCannonBubble();
    if (cell && cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

bool BubblesCannonBubble::init() {
    if (!Node::init()) return false;
    m_bMarked = false;
    m_bGameBubble = false;
    m_pBody = nullptr;
    // All six neighbour links start null, so test a link before following it.
    m_pLeftNeighbor = nullptr;
    m_pUpperLeftNeighbor = nullptr;
    m_pUpperRightNeighbor = nullptr;
    m_pRightNeighbor = nullptr;
    m_pLowerRightNeighbor = nullptr;
    m_pLowerLeftNeighbor = nullptr;
    return true;
}
