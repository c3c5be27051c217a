#pragma once
// What the exploding-reels machines differ by: how far a joker bursts, how fast the columns drop, which joker
// animation plays and how long the burst and vortex phases last; and the burst shape of each joker cell,
// which picks the corner, wall or inner flash of "American". One row per theme; a theme without a row gets
// the defaults (reach 1, the slower drop, no animation, phases of 0).

#include <string>

struct WeldingThemeSettings {
    enum JokerAnimation { None, DropAndArrows, Burst, FlashByShape };

    const char* tag = "";
    // Cells burst to each side along the row and up and down the column.
    int rowReach = 1;
    int columnReach = 1;
    // Column drop delay by spin speed (normal, quick, turbo), seconds.
    float columnDropDelay[3] = {0.35f, 0.25f, 0.13f};
    JokerAnimation animation = None;
    // Frames of the "burst" animation.
    int burstFrames = 0;
    // The joker sound starts this long after the bursts (none below 0).
    float jokerSoundDelay = -1.f;
    float burstPhase = 0.f;
    float vortexPhase = 0.f;
    int oddsType = 3;

    static const WeldingThemeSettings& forTheme(const std::string& tag);
    // The rows of the table, for its test.
    static int rowCount();
    static const WeldingThemeSettings& row(int index);

    // The burst shape of a joker cell 0 to 14 (0 inner, 1-4 the corners, 5-8 the edges); 0 outside.
    static int shapeForCell(int cell);
    // The flash animation of a shape: "flash", "flash_corner" or "flash_wall" ("flash" above 8).
    static const char* flashNameForShape(int shape);
    // Its rotation in degrees.
    static float rotationForShape(int shape);
};
