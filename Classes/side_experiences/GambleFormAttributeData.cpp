/*
 * Two-step creation of a gamble: the allocation does not throw, and init takes in the number,
 * payout factor and type, starting unplaced.
 */
#include "side_experiences/GambleFormAttributeData.h"

#include <new>

GambleFormAttributeData* GambleFormAttributeData::create(int number, int factor, GAMBLE_FORM_GAMBLE_TYPE type) {
    return qx::createWith(new (std::nothrow) GambleFormAttributeData(), number, factor, type);
}

bool GambleFormAttributeData::init(int number, int factor, GAMBLE_FORM_GAMBLE_TYPE type) {
    m_nGambleNumber = number;
    m_nPayoutFactor = factor;
    m_eGambleType = type;
    m_bPlaced = false;
    return true;
}
