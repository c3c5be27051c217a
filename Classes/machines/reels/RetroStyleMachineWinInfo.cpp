/*
 * Builds win records that start as normal wins, flag off and no pattern, until an evaluation marks
 * them.
 */
#include "machines/reels/RetroStyleMachineWinInfo.h"

#include <new>

RetroStyleMachineWinInfo* RetroStyleMachineWinInfo::create() {
    return qx::createWith(new (std::nothrow) RetroStyleMachineWinInfo());
}

bool RetroStyleMachineWinInfo::init() {
    if (!WinInfo::init()) return false;
    m_bSpecial = false;
    m_eSpecialPattern = RETRO_PATTERN_NONE;
    return true;
}
