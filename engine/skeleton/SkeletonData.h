#pragma once
// What the skeleton stand-in knows of a skeleton: its animations with their durations and the setup
// pose's bounds, read from a skeleton JSON export ("skeleton": {"x", "y", "width", "height"},
// "animations": {name: {timelines with "time" keys}}). An animation lasts until its last key: the
// largest "time" anywhere in its timelines, 1 s when it has no key with a time.
//
// Text that is not such a JSON gives the default skeleton: a 100 x 100 box standing on the origin, and
// any animation name accepted with a duration of 1 s (a package may ship only the names).

#include <map>
#include <string>
#include <vector>

#include "base/Types.h"

namespace qx {

class SkeletonData {
public:
    static constexpr float kDefaultDuration = 1.f;
    static constexpr float kDefaultSide = 100.f;

    // Never fails: unreadable text gives the default skeleton (logged with the name).
    void parse(const std::string& json, const std::string& name);

    bool isDefault() const { return _default; }
    // In skeleton units, unscaled. Without "x"/"y" the box is centred on the origin horizontally and
    // stands on it.
    const Rect& getSetupBounds() const { return _bounds; }
    bool hasAnimation(const std::string& name) const;
    // -1 for an unknown name (never for the default skeleton).
    float getDuration(const std::string& name) const;
    // Sorted.
    std::vector<std::string> getAnimationNames() const;

private:
    void makeDefault();

    bool _default = true;
    Rect _bounds{-kDefaultSide / 2.f, 0.f, kDefaultSide, kDefaultSide};
    std::map<std::string, float> _durations;
};

}  // namespace qx
