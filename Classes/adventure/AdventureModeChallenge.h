#pragma once
// One challenge of the adventure mode: a goal on one machine of a map.

#include <string>

#include "base/Ref.h"

class AdventureModeChallenge : public qx::Ref {
public:
    static AdventureModeChallenge* create(const std::string& uuid, const std::string& themeTag);
    bool init(const std::string& uuid, const std::string& themeTag);

    // The identifier the server knows the challenge by.
    const std::string& getUUID() const { return _uuid; }
    // The machine the challenge is played on.
    const std::string& getThemeTag() const { return _themeTag; }

private:
    AdventureModeChallenge() = default;

    std::string _uuid;
    std::string _themeTag;
};
