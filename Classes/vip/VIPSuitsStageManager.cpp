#include "vip/VIPSuitsStageManager.h"

#include "nodes/Node.h"

VIPSuitsStageManager* VIPSuitsStageManager::sharedManager() {
    static VIPSuitsStageManager* instance = new VIPSuitsStageManager();
    return instance;
}

bool VIPSuitsStageManager::doesStageManagerHandleTheme(std::string tag) {
    // The feature's machine list comes with the feature; until then it serves no machine.
    (void)tag;
    return false;
}

bool VIPSuitsStageManager::didWinAnySuit() const {
    for (bool won : m_bSuitWon) {
        if (won) return true;
    }
    return false;
}

bool VIPSuitsStageManager::didWinSuit(int suit) const {
    return isSuit(suit) && m_bSuitWon[suit];
}

void VIPSuitsStageManager::setSuitWon(int suit, bool won) {
    if (isSuit(suit)) m_bSuitWon[suit] = won;
}

qx::Node* VIPSuitsStageManager::getSuitMarker(int suit) const {
    return isSuit(suit) ? m_pSuitMarkers[suit] : nullptr;
}

bool VIPSuitsStageManager::isSuitMarkerShown(int suit) const {
    return isSuit(suit) && m_pSuitMarkers[suit] && m_bSuitMarkerShown[suit];
}

void VIPSuitsStageManager::setSuitMarker(int suit, qx::Node* marker, bool shown) {
    if (!isSuit(suit)) return;
    if (marker) marker->retain();
    if (m_pSuitMarkers[suit]) m_pSuitMarkers[suit]->release();
    m_pSuitMarkers[suit] = marker;
    m_bSuitMarkerShown[suit] = marker && shown;
}

void VIPSuitsStageManager::setSuitMarkerShown(int suit, bool shown) {
    if (isSuit(suit)) m_bSuitMarkerShown[suit] = m_pSuitMarkers[suit] && shown;
}

void VIPSuitsStageManager::reset() {
    for (int suit = 0; suit < kSuitCount; ++suit) {
        setSuitMarker(suit, nullptr, false);
        m_bSuitWon[suit] = false;
    }
}
