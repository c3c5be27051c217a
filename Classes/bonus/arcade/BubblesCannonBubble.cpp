/*
 * Builds cells in two steps and maps direction numbers to the six link fields. create() hands out
 * an autoreleased cell, so a caller that wants to keep it must retain it. init() puts each cell in
 * the empty state: no body, no links, no mark, and the game flag off until the game sets it.
 * getNeighbor and setNeighbor reach the same fields as the named accessors, so both ways of
 * linking can be mixed.
 */
#include "bonus/arcade/BubblesCannonBubble.h"

#include <new>

using namespace qx;

BubblesCannonBubble* BubblesCannonBubble::create() {
    auto* cell = new (std::nothrow) BubblesCannonBubble();
    if (cell && cell->init()) {
        cell->autorelease();
        return cell;
    }
    // Reached with null when the allocation failed, which delete accepts, or with a cell whose
    // init() failed.
    delete cell;
    return nullptr;
}

bool BubblesCannonBubble::init() {
    if (!Node::init()) return false;
    m_bMarked = false;
    m_bGameBubble = false;
    m_pBody = nullptr;
    m_pLeftNeighbor = nullptr;
    m_pUpperLeftNeighbor = nullptr;
    m_pUpperRightNeighbor = nullptr;
    m_pRightNeighbor = nullptr;
    m_pLowerRightNeighbor = nullptr;
    m_pLowerLeftNeighbor = nullptr;
    return true;
}

BubblesCannonBubble* BubblesCannonBubble::getNeighbor(int direction) const {
    switch (direction) {
        case kLeft:
            return m_pLeftNeighbor;
        case kUpperLeft:
            return m_pUpperLeftNeighbor;
        case kUpperRight:
            return m_pUpperRightNeighbor;
        case kRight:
            return m_pRightNeighbor;
        case kLowerRight:
            return m_pLowerRightNeighbor;
        case kLowerLeft:
            return m_pLowerLeftNeighbor;
        default:
            return nullptr;
    }
}

void BubblesCannonBubble::setNeighbor(int direction, BubblesCannonBubble* cell) {
    switch (direction) {
        case kLeft:
            m_pLeftNeighbor = cell;
            break;
        case kUpperLeft:
            m_pUpperLeftNeighbor = cell;
            break;
        case kUpperRight:
            m_pUpperRightNeighbor = cell;
            break;
        case kRight:
            m_pRightNeighbor = cell;
            break;
        case kLowerRight:
            m_pLowerRightNeighbor = cell;
            break;
        case kLowerLeft:
            m_pLowerLeftNeighbor = cell;
            break;
        default:
            break;
    }
}
