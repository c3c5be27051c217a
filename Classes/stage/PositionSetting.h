#pragma once
// Where the machine screen puts its reel grid and controls. Every machine has a layout file, its theme tag
// followed by "_pts.plist", in its downloaded asset folder or else under "StageInfo/" in the app package:
// a dictionary of element names ("symbolLeftPosition", "symbolStep", "btSpin", ...), each a dictionary of
// the decimal texts "x" and "y" ("diffy" too for the side buttons), and a "bonus" dictionary of two colours
// and ten points.
//
// defineUserDefaults() copies the open machine's file into the key-value store when the machine opens;
// the getters answer from the store, x scaled by g_rX and y by g_rY. The keys carry no theme tag: a value
// the file does not give keeps what the machine opened before wrote (0 when never written), so a broken
// or partial file never leaves a control without a position.
//
// A static facade (no instances, no state of its own). Game thread only.

#include <string>

#include "base/Types.h"

namespace qx {
class Array;
}  // namespace qx

class PositionSetting {
public:
    PositionSetting() = delete;

    // The elements with a plain point, in the order they are copied.
    static constexpr int kPlainElementCount = 29;
    static const char* const kPlainElements[kPlainElementCount];
    // The side buttons, which also have "diffy".
    static const char* const kSideElements[2];
    // Points of features only some machines have, quietly absent elsewhere: the expanding wilds' frame
    // animations ("smallWildAnimation", "bigWildAnimation"), the firefighter's burnt overlay
    // ("burnedReels") and the board the ball machine's brick game lays its wall above ("brickGameBoard", its
    // centre, and "brickGameBoardSize", its width as x and height as y).
    static constexpr int kMachineElementCount = 5;
    static const char* const kMachineElements[kMachineElementCount];
    static constexpr int kBonusPointCount = 10;

    // The layout file of a theme: its downloaded folder's copy when there is one, else "StageInfo/".
    static std::string getLayoutFilePath(const std::string& theme);

    // Copies the layout file of g_sCurrentTheme into the store (one flush at the end). An element, side
    // button, colour or point that is missing, is not a dictionary or lacks a value is logged and keeps
    // its keys; a value that is not a finite decimal number is logged and keeps its key. False (logged,
    // nothing written) when the file is missing or is not a dictionary with at least one entry.
    static bool defineUserDefaults();

    // ("<name>_x" x g_rX, "<name>_y" x g_rY).
    static qx::Vec2 returnPosition(const char* name);
    // ("symbolStep_x" x g_rX, "symbolStep_y" x g_rY), whatever the name.
    static qx::Vec2 returnStep(const char* name);
    // "<name>_diffy" x g_rY.
    static float returnDiffY(const char* name);
    // The lower left corner of grid cell 1 to 15 (row by row from the top left): the bottom row lies at
    // int(symbolLeftPosition.y - 150), each row above one int(step.y) higher; columns int(step.x) apart.
    static qx::Vec2 returnPositionOfSymbol(int cell);
    // ("bonus_pt<n>_x" x g_rX, 640 - "bonus_pt<n>_y" x g_rY).
    static qx::Vec2 returnBonusPosition(int n);
    // The bonus colours; each stored value as an integer, its low 8 bits.
    static qx::Color3B getBonusTotalColor();
    static qx::Color3B getBonusTxtColor();
    // The symbol names drawn above the others, from "symbolsOnTop.json" in the writable folder (member
    // "symbolsOnTop"): an autoreleased array of strings in file order, empty when there is no such file.
    static qx::Array* returnSymbolsOnTop();
};
