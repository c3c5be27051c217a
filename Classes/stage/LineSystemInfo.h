#pragma once
// One payline of the open machine: the grid cell it crosses on each of the five reels and the colour it is
// drawn in. Cells are numbered 1 to 15 row by row from the top left, so reel r (1 to 5) offers the cells r
// (top row), r + 5 (middle row) and r + 10 (bottom row).

#include "base/Types.h"
#include "nodes/Node.h"

class LineSystemInfo : public qx::Node {
public:
    static constexpr int kReels = 5;

    static LineSystemInfo* create();
    bool init() override;

    // Stores the cell of the next reel, reel 1 first; a sixth cell is logged and dropped.
    void setLineSystemInfo(int cell);
    // The cell of reel 0 to 4 (0 outside, logged).
    int getLineSystemInfo(int reel) const;
    int getCellCount() const { return cellCount; }
    // Clears the five cells; the count of stored cells stays.
    void initInfo();

    // The payline's "lines" value of the machine definition; kept, read nowhere.
    int getLines() const { return lines; }
    void setLines(int value) { lines = value; }
    const qx::Color3B& getColor() const { return color; }
    void setColor(const qx::Color3B& value) { color = value; }
    const qx::Vec2& getOrigin() const { return origin; }
    void setOrigin(const qx::Vec2& value) { origin = value; }

private:
    LineSystemInfo() = default;

    int cellCount = 0;
    int lines = 2;
    qx::Color3B color = qx::Color3B::BLACK;
    int cells[kReels] = {};
    qx::Vec2 origin;
};
