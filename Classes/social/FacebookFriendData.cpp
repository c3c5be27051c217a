/*
 * Resets every friend field to empty, false or zero; cannot fail.
 */
#include "social/FacebookFriendData.h"

bool FacebookFriendData::init() {
    m_sId.clear();
    m_sFirstName.clear();
    m_sLastName.clear();
    m_bInstalled = false;
    m_sPicture.clear();
    m_nStage = 0;
    return true;
}
