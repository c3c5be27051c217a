/*
 * Holds the per-theme table of the exploding-reels machines and the lookups into it. A theme tag
 * selects a row of timings, reach and animation; a joker cell selects a shape, and the shape
 * selects a flash name and a rotation. The lookups change nothing and fall back to a default
 * instead of failing, so callers need no checks of their own.
 */
#include "machines/hosts/WeldingThemeSettings.h"

namespace {

// Fills a row from positional arguments. Several neighbours share a type, so swapped values
// compile without complaint; keep the order of the parameters when adding a theme.
WeldingThemeSettings makeRow(const char* tag, int reach, int columnReach, float normal, float quick, float turbo,
                             WeldingThemeSettings::JokerAnimation animation, int frames, float soundDelay,
                             float burstPhase, float vortexPhase, int oddsType) {
    WeldingThemeSettings row;
    row.tag = tag;
    row.rowReach = reach;
    row.columnReach = columnReach;
    row.columnDropDelay[0] = normal;
    row.columnDropDelay[1] = quick;
    row.columnDropDelay[2] = turbo;
    row.animation = animation;
    row.burstFrames = frames;
    row.jokerSoundDelay = soundDelay;
    row.burstPhase = burstPhase;
    row.vortexPhase = vortexPhase;
    row.oddsType = oddsType;
    return row;
}

using W = WeldingThemeSettings;

const W kRows[] = {
    // A reach of 5 along the row and 3 along the column is the whole row and the whole column.
    makeRow("reel_sweet", 5, 3, 0.25f, 0.18f, 0.09f, W::DropAndArrows, 0, -1.f, 0.5f, 1.9f, 13),
    makeRow("Africa", 1, 1, 0.35f, 0.25f, 0.13f, W::Burst, 11, 0.1f, 0.6f, 0.7f, 3),
    makeRow("treasure", 1, 1, 0.35f, 0.25f, 0.13f, W::Burst, 10, 0.1f, 0.6f, 0.7f, 3),
    makeRow("medieval", 1, 1, 0.35f, 0.25f, 0.13f, W::Burst, 8, 0.1f, 0.6f, 0.7f, 3),
    makeRow("American", 1, 1, 0.35f, 0.25f, 0.13f, W::FlashByShape, 10, 0.3f, 0.6f, 0.7f, 3),
};

// Being const and without an initializer, this compiles only while every field of the struct has a
// default value in the header.
const W kDefaults;

struct ShapeRow {
    const char* name;
    float rotation;
};

// By shape: 0 inner, 1 top-left, 2 bottom-left, 3 top-right, 4 bottom-right, 5 top edge, 6 bottom edge,
// 7 left edge, 8 right edge.
const ShapeRow kShapes[] = {{"flash", 0.f},          {"flash_corner", 180.f}, {"flash_corner", 90.f},
                            {"flash_corner", 270.f}, {"flash_corner", 0.f},   {"flash_wall", 270.f},
                            {"flash_wall", 90.f},    {"flash_wall", 180.f},   {"flash_wall", 0.f}};

// By cell, top row first.
const int kCellShapes[15] = {1, 5, 5, 5, 3, 7, 0, 0, 0, 8, 2, 6, 6, 6, 4};

}  // namespace

// Compares text exactly, including case: "Africa" matches and "africa" gets the defaults. The
// returned reference points to static data and stays valid.
const WeldingThemeSettings& WeldingThemeSettings::forTheme(const std::string& tag) {
    for (const W& row : kRows) {
        if (tag == row.tag) return row;
    }
    return kDefaults;
}

int WeldingThemeSettings::rowCount() {
    return static_cast<int>(sizeof kRows / sizeof kRows[0]);
}

const WeldingThemeSettings& WeldingThemeSettings::row(int index) {
    return index >= 0 && index < rowCount() ? kRows[index] : kDefaults;
}

// Cell 9, the right end of the middle row, gives shape 8, which is "flash_wall" at 0 degrees; cell
// 0 gives shape 1, "flash_corner" at 180.
int WeldingThemeSettings::shapeForCell(int cell) {
    return cell >= 0 && cell < 15 ? kCellShapes[cell] : 0;
}

const char* WeldingThemeSettings::flashNameForShape(int shape) {
    return shape >= 0 && shape <= 8 ? kShapes[shape].name : "flash";
}

float WeldingThemeSettings::rotationForShape(int shape) {
    return shape >= 0 && shape <= 8 ? kShapes[shape].rotation : 0.f;
}
