#pragma once
// The re-spin machines' effect pictures: per machine the numbered frame sets (name and frame count), the
// huge symbol's still picture, its tag and sound. Frame k of a set N is the picture "N_k" of the machine's
// folder. The package's manifest lists every frame these rows name.

#include <string>

struct ReSpinEffectFrames {
    const char* theme;
    // "double_dragon" and "christmas_star" dress a run with lightning, the other two with frames.
    bool lightning;
    int hugeSymbolTag;
    // By big symbol type 0 and 1.
    const char* bigSymbol[2];
    int bigSymbolFrames;
    // The huge symbol's win animation; none (0 frames) on the lightning machines.
    const char* bigSymbolWin[2];
    int bigSymbolWinFrames;
    // Around the huge symbol: "lightning_frame" or "tall_frame".
    const char* frameEffect;
    int frameEffectFrames;
    // On every stuck symbol: "lightning_symbol" or "small_frame".
    const char* symbolEffect;
    int symbolEffectFrames;
    int boltFrames;
    int sparkFrames;
    // The still picture of the huge symbol and the sound of its animation, by type.
    const char* hugeImage[2];
    const char* hugeSound[2];
};

class ReSpinEffectsTable {
public:
    static constexpr const char* kBolt = "lightning_bolt";
    static constexpr const char* kSpark = "spark_anim";

    static int count();
    static const ReSpinEffectFrames& entry(int index);
    // nullptr for a machine that is not one of the four.
    static const ReSpinEffectFrames* forTheme(const std::string& theme);
};
