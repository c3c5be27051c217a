#pragma once
// One win of the retro three-reel machine: a three-of-a-kind line win, or a special line pattern (which
// always counts three matches and is paid from the pattern's pay, not the symbol's).

#include "stage/WinInfo.h"

// The special line patterns, by the array indices of reels 1 to 3.
enum RETRO_MACHINE_SPECIAL_WIN_PATTERNS {
    RETRO_PATTERN_ICONIC_123 = 0,  // exactly 0, 1, 2
    RETRO_PATTERN_ICONIC_456 = 1,  // exactly 3, 4, 5
    RETRO_PATTERN_ANY_123 = 2,     // all three in 0 to 2, another order
    RETRO_PATTERN_ANY_456 = 3,     // all three in 3 to 5, another order
    RETRO_PATTERN_NONE = 4,
};

class RetroStyleMachineWinInfo : public WinInfo {
public:
    static RetroStyleMachineWinInfo* create();
    bool init() override;

    bool getIsSpecial() const { return m_bSpecial; }
    void setIsSpecial(bool special) { m_bSpecial = special; }
    int getSpecialPattern() const { return m_eSpecialPattern; }
    void setSpecialPattern(int pattern) { m_eSpecialPattern = pattern; }

protected:
    RetroStyleMachineWinInfo() = default;

private:
    bool m_bSpecial = false;
    int m_eSpecialPattern = RETRO_PATTERN_NONE;
};
