#pragma once
// The coins of a challenge skipped with gems on the adventure map (AdventureMapLayer's celebration; nothing
// in it is tapped, the map's touches are off meanwhile): a coin icon with the reward above the stage, 50
// coins from a box around the icon flying one after another to a point by the balance (each with the coin
// sound), a twinkle growing there, and the icon and reward rising for 3 s, after which the caller's end step
// runs (kSeconds from the start). The coins' places are drawn through RandomSource, two draws a coin.
// Rendering thread only.

#include <functional>
#include <string>
#include <vector>

#include "base/Types.h"

namespace qx {
class Sprite;
}

class AdventureMapLayer;

class AdventureMapSkipCelebration {
public:
    static constexpr int kCoins = 50;
    static constexpr float kSeconds = 3.5f;
    static constexpr int kParticleZOrder = 20;

    AdventureMapSkipCelebration() = delete;

    // On the chapter picture around the stage's position (in the picture's space), to the target (screen
    // space); the pictures are the map's (createMapSpriteWithName and its twins). False, with nothing shown
    // and `finished` not called, when the coin icon cannot be made.
    // The pictures it shows, names as the map's createMapSpriteWithName takes them.
    static std::vector<std::string> pictureNames();

    static bool play(AdventureMapLayer* map, qx::Sprite* chapterBg, const qx::Vec2& stageAt, int reward,
                     const qx::Vec2& targetOnScreen, const std::function<void()>& finished);
};
