#pragma once
// The level-up bonus event: its multiplier raises the level-up bonus on the levels that are multiples of its
// spread (a spread of 5 raises levels 5, 10, 15...).

#include "tools/SpecialTimedEvent.h"

class SpecialTimedEventLevelup : public SpecialTimedEvent {
public:
    // An event of the server's reply (kind EVENT_TYPE_LEVEL_UP_BONUS) with a spread of 1 (every level).
    static SpecialTimedEventLevelup* createWithEventType(int type, float remainingDuration, float updateFrequency,
                                                         const std::string& popupImageUrl,
                                                         const std::string& iconImageUrl, const std::string& eventName,
                                                         const std::string& uniqueId,
                                                         const std::vector<int>& indications);
    // The screens' local form (see SpecialTimedEvent::create).
    static SpecialTimedEventLevelup* create(const std::string& name, const std::string& iconImage, std::time_t endTime,
                                            const std::vector<int>& indicationPlaces, double multiplier);

    int getModuloForLevelupBonusLevelSpread() const { return m_nModulo; }
    // Below 2 (0 and negatives too) is stored as 1: every level.
    void setModuloForLevelupBonusLevelSpread(int modulo) { m_nModulo = modulo < 2 ? 1 : modulo; }

private:
    SpecialTimedEventLevelup() = default;

    int m_nModulo = 1;
};
