/*
 * Keeps one constant row per machine and finds rows by index or by theme name. The rows are
 * static, so the references and pointers handed out stay valid and must not be deleted. Their
 * values are positional, in the field order of ReSpinEffectFrames, so a field added to the struct
 * needs its value at the same place in every row.
 */
#include "machines/reels/ReSpinEffectsTable.h"

#include <iterator>

namespace {

// "street_racer" has 22 pictures of each frame effect, the others 20 (30 on "christmas_star"); every
// animation runs over all the pictures its machine has.
const ReSpinEffectFrames kFrames[] = {
    {"double_dragon",
     true,
     567890,
     {"item_01_big", "item_02_big"},
     41,
     {nullptr, nullptr},
     0,
     "lightning_frame",
     20,
     "lightning_symbol",
     20,
     13,
     15,
     {"item_01_big", "item_02_big"},
     {"item_01_big_animationEffect.mp3", "item_02_big_animationEffect.mp3"}},
    {"christmas_star",
     true,
     567895,
     {"item_01_big", "item_02_big"},
     29,
     {nullptr, nullptr},
     0,
     "lightning_frame",
     30,
     "lightning_symbol",
     30,
     22,
     15,
     {"item_01_big", "item_02_big"},
     {"item_01_big_animationEffect.mp3", "item_02_big_animationEffect.mp3"}},
    {"wonderland",
     false,
     567893,
     {"item_big_01", "item_big_02"},
     26,
     {"item_big_01_win", "item_big_02_win"},
     27,
     "tall_frame",
     20,
     "small_frame",
     20,
     13,
     15,
     {"item_01_0", "item_02_0"},
     {"item_01_animationEffect.mp3", "item_02_animationEffect.mp3"}},
    {"street_racer",
     false,
     527393,
     {"item_big_01", "item_big_02"},
     23,
     {"item_big_01_win", "item_big_02_win"},
     22,
     "tall_frame",
     22,
     "small_frame",
     22,
     13,
     15,
     {"item_01_0", "item_02_0"},
     {"item_01_animationEffect.mp3", "item_02_animationEffect.mp3"}},
};

}  // namespace

int ReSpinEffectsTable::count() {
    return static_cast<int>(std::size(kFrames));
}

const ReSpinEffectFrames& ReSpinEffectsTable::entry(int index) {
    // An index out of range gives the first row: entry(-1) and entry(4) both answer
    // "double_dragon". A loop has to stop at count().
    if (index < 0 || index >= count()) index = 0;
    return kFrames[index];
}

const ReSpinEffectFrames* ReSpinEffectsTable::forTheme(const std::string& theme) {
    for (const ReSpinEffectFrames& frames : kFrames) {
        // Compares the text, not the pointers, and needs an exact match including case.
        if (theme == frames.theme) return &frames;
    }
    return nullptr;
}
