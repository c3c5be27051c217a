#pragma once
// The level-up bonus event: its multiplier raises the level-up bonus on the levels that are multiples of its
// spread (a spread of 5 raises levels 5, 10, 15...).

#include "data/SpecialTimedEvent.h"

class SpecialTimedEventLevelup : public SpecialTimedEvent {
public:
    // An event of type EVENT_TYPE_LEVEL_UP_BONUS with a spread of 1 (every level).
    static SpecialTimedEventLevelup* create(const std::string& name, const std::string& iconImage, std::time_t endTime,
                                            const std::vector<int>& indicationPlaces, double multiplier);

    int getModuloForLevelupBonusLevelSpread() const { return m_nModulo; }
    // Kept as given: the level-up bonus itself refuses a spread below 1, which matches no level.
    void setModuloForLevelupBonusLevelSpread(int modulo) { m_nModulo = modulo; }

private:
    SpecialTimedEventLevelup() = default;

    int m_nModulo = 1;
};
