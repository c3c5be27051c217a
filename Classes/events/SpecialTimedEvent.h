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

private:
    SpecialTimedEvent() = default;

    std::string m_sName;
    std::string m_sIconImage;
    std::time_t m_tEndTime = 0;
    std::vector<int> m_vPlaces;
    int m_nType = 0;
    double m_dMultiplier = 1.0;
};
