/*
 * Gives the level-up tooltip's users one source for picture paths, label font and bet scale, so a
 * preload and the later display ask for the same files.
 */
#include "stage/LevelUpTooltipArt.h"

#include "labels/LabelBMFont.h"
#include "renderer/Texture2D.h"
#include "tools/Tools.h"

using namespace qx;

std::string LevelUpTooltipArt::tooltipImage(const char* name) {
    return Tools::imageNameForName(std::string("Others/LevelCompleteScreen/") + name);
}

std::string LevelUpTooltipArt::tooltipFont() {
    return Tools::fontNameForName("LobbyFont");
}

LabelBMFont* LevelUpTooltipArt::tooltipLabel(const std::string& text) {
    LabelBMFont* label = LabelBMFont::create(text, tooltipFont());
    if (label) {
        if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    }
    return label;
}

// Nine characters get 0.7, ten 0.63, eleven 0.57, and longer texts 0.5.
float LevelUpTooltipArt::unlockBetScale(size_t n) {
    if (n <= 9) return 0.7f;
    if (n == 10) return 0.63f;
    if (n == 11) return 0.57f;
    return 0.5f;
}
