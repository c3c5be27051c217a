#pragma once
// One special timed event of the server's promotions: a name, an icon, an end time on the game's calendar
// and the places where it shows its indication (0 machines, 1 lobby).

#include <ctime>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Sprite;
}

// The event kinds; the names are the server's texts in "event_type".
enum SPECIAL_TIMED_EVENT_TYPES {
    // More level progress per spin, by the multiplier.
    EVENT_TYPE_DOUBLE_XP = 0,
    // A larger level-up bonus, by the multiplier, on the levels of its spread (SpecialTimedEventLevelup).
    EVENT_TYPE_LEVEL_UP_BONUS = 1,
    // The wait for the hourly collect scaled by the multiplier.
    EVENT_TYPE_TURBO_COLLECT = 2,
    EVENT_TYPE_GENERIC = 3,
    EVENT_TYPE_UNKNOWN = 4,
};

class SpecialTimedEvent : public qx::Ref {
public:
    static SpecialTimedEvent* create(const std::string& name, const std::string& iconImage, std::time_t endTime,
                                     const std::vector<int>& indicationPlaces, int type = 0, double multiplier = 1.0);

    const std::string& getEventName() const { return m_sName; }
    // Whole seconds left; 0 once over.
    long getRemainingDuration() const;
    bool isActive() const { return getRemainingDuration() > 0; }
    bool showsIndicationAt(int place) const;
    // A new autoreleased sprite of the icon, or nullptr when the picture cannot be made.
    qx::Sprite* getIconCopyAsASprite() const;
    int getType() const { return m_nType; }
    double getSpecialMultiplier() const { return m_dMultiplier; }
    // The multiplier when it is a positive finite number, else 1 (logged with the caller's name): a bad
    // event never takes progress or coins away and never puts a NaN in them.
    double usableMultiplier(const char* where) const;

protected:
    SpecialTimedEvent() = default;
    void initWithEventType(const std::string& name, const std::string& iconImage, std::time_t endTime,
                           const std::vector<int>& indicationPlaces, int type, double multiplier);

private:
    std::string m_sName;
    std::string m_sIconImage;
    std::time_t m_tEndTime = 0;
    std::vector<int> m_vPlaces;
    int m_nType = 0;
    double m_dMultiplier = 1.0;
};
