#pragma once
// The pictures and labels of the level-up tooltip, shared by the reel stage's tooltip and the grid machines'
// level display: the tooltip's picture names, its label font and the unlock bet's scale.

#include <cstddef>
#include <string>

namespace qx {
class LabelBMFont;
}  // namespace qx

class LevelUpTooltipArt {
public:
    LevelUpTooltipArt() = delete;

    // "Others/LevelCompleteScreen/<name>" as the device names it.
    static std::string tooltipImage(const char* name);
    // The labels' font, "LobbyFont", and such a label with an anti-aliased texture (nullptr when the font is
    // missing).
    static std::string tooltipFont();
    static qx::LabelBMFont* tooltipLabel(const std::string& text);
    // The unlock bet's scale on the big tooltip by its text length.
    static float unlockBetScale(size_t length);
};
