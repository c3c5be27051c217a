#pragma once
// What the Java half's statistics manager may ask of the game: the player's support id, level and
// currency values.

#include <string>

class IStatisticsDataProtocol {
public:
    virtual ~IStatisticsDataProtocol() = default;
    virtual std::string getSupportId() = 0;
    virtual int getCurrentLevel() = 0;
    virtual int getCurrentHardValue() = 0;
    virtual int getCurrentSoftValue() = 0;
};
