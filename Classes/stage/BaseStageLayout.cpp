// BaseStage: the reel geometry read from the machine's layout (PositionSetting).

#include "data/ShellGlobals.h"
#include "stage/BaseStage.h"
#include "stage/PositionSetting.h"
#include "tools/Tools.h"

using namespace qx;

// Turns the symbolLeftPosition and symbolStep settings into positions for reels and rows. The
// first three methods work in whole units: origin and step are each cut to an int before
// multiplying, so a step of 150.7 puts reel 2 exactly 300 right of reel 0. The last one keeps the
// fractions and shifts by a fixed 75 instead of half the scaled symbol size.
float BaseStage::getReelColumnX(int reel) {
    const Vec2 left = PositionSetting::returnPosition("symbolLeftPosition");
    const Vec2 step = PositionSetting::returnStep("symbolStep");
    const int x0 =
        static_cast<int>(left.x + Tools::getLeftMargin() + g_rX * static_cast<float>(getSDSymbolSize()) * 0.5f);
    return static_cast<float>(x0 + reel * static_cast<int>(step.x));
}

float BaseStage::getReelRowY(int position) {
    const Vec2 left = PositionSetting::returnPosition("symbolLeftPosition");
    const Vec2 step = PositionSetting::returnStep("symbolStep");
    const int y0 = static_cast<int>(left.y - g_rY * static_cast<float>(getSDSymbolSize()) * 0.5f);
    return static_cast<float>(y0 + position * static_cast<int>(step.y));
}

Vec2 BaseStage::getReelSymbolPosition(int reel, int position) {
    return Vec2(getReelColumnX(reel), getReelRowY(position));
}

// Computed apart from getReelSymbolPosition, so the two can give different points for the same
// reel and row.
Vec2 BaseStage::getSymbolGlobalPositionFromSymbolIndexOnReel(int reel, int index) {
    const Vec2 p = PositionSetting::returnPosition("symbolLeftPosition") + Vec2(75.f, -75.f);
    const Vec2 step = PositionSetting::returnStep("symbolStep");
    return Vec2(Tools::getLeftMargin() + p.x + step.x * static_cast<float>(reel),
                p.y + step.y * static_cast<float>(index));
}
