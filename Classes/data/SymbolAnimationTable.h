#pragma once
// The per-machine tables of the winning-symbol animations and of the reel motion. Symbol indices are those
// of ResourceManager's symbol table: 0 to 9 the normal symbols, 11 scatter, 12 bonus, 13 jackpot,
// 14 mystery box, 15 wild.

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

class SymbolAnimationTable {
public:
    SymbolAnimationTable() = delete;

    // The symbols that have frame animations, in the order of the frame rows: 0 to 7, 11, 12, 13, 15.
    static constexpr int kAnimatedSymbolColumns = 12;
    static const std::array<int, kAnimatedSymbolColumns>& frameColumns();
    using FrameRow = std::array<int, kAnimatedSymbolColumns>;

    static const std::set<std::string>& animatedMachines();
    static const std::map<std::string, FrameRow>& symbolFrames();
    static const std::map<std::string, std::vector<int>>& animatedSymbols();

    struct ExpandingWildFrames {
        int expansion;
        int small;
        int big;
    };
    static const std::map<std::string, ExpandingWildFrames>& expandingWildFrames();
    // The tall wilds' frame counts of picture kinds 1 and 2; a machine not listed has none.
    static const std::map<std::string, std::array<int, 2>>& tallWildFrames();

    static const std::map<int, std::string>& animationEffects();
    static const std::set<std::string>& machinesWithMoreThan9NormalSymbols();
    static const std::map<std::string, float>& superFastSpinDurations();

    // Reel motion by preset (0, 1, 2) and spin speed (normal, quick, turbo).
    using MotionTable = std::array<std::array<float, 3>, 3>;
    static const MotionTable& reelSpeeds();
    static const MotionTable& reelAccelerations();
    static const MotionTable& reelSymbolAdditions();
    // What a tall-wild machine runs through at preset 0 and turbo, instead of the table's value.
    static float tallWildsTurboSymbolAddition();
};
