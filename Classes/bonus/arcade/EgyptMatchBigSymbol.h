#pragma once
// One prize symbol of the Egyptian match beside the grid: its big picture (at half scale, at the node's
// origin) over a row of gem places, the gems it has collected and how many fill its row, and what a full row
// pays. The row's places lie 23.5 points apart under the picture; the flying gems themselves stay there as
// the row's display.

#include <string>
#include <vector>

#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {
class Sprite;
}  // namespace qx

class EgyptMatchBigSymbol : public qx::Node {
public:
    static constexpr float kGemSpacing = 23.5f;
    static constexpr float kStartScale = 0.5f;

    static EgyptMatchBigSymbol* create();
    // The gems of every look, as the machine names its pictures.
    static std::vector<std::string> gemPictureNames();
    // The big symbols of every look, likewise.
    static std::vector<std::string> symbolPictureNames();
    bool init() override;
    ~EgyptMatchBigSymbol() override;

    // The kind (0 to 3), what a full row pays and how many gems fill it; the picture, colour and gem follow
    // from the kind.
    void setBigSymbol(int type, int winValue, int gemsNeeded);
    void addMatch(int count) { gemsCollected += count; }
    bool isSymbolWon() const { return gemsNeeded > 0 && gemsCollected == gemsNeeded; }
    int getWinValue() const { return winValue; }
    int getType() const { return type; }
    int getGemsCollected() const { return gemsCollected; }
    int getGemsNeeded() const { return gemsNeeded; }
    qx::Sprite* getSymbol() const { return symbol; }
    qx::Size getBoundingSize() const;
    const std::string& getGemImageString() const { return gemImage; }
    const qx::Color4F& getColorOfSymbol() const { return color; }
    static float getColorValue(float value) { return value / 255.f; }
    // The place of the row's gem `slot` (1 = the first), and of the latest gem counted, in world coordinates.
    qx::Vec2 getProgressGemPosition(int slot) const;
    qx::Vec2 getNextProgressGemPosition() const { return getProgressGemPosition(gemsCollected); }
    void addToProgressDisplay();

protected:
    EgyptMatchBigSymbol() = default;

    int type = -1;
    qx::Sprite* symbol = nullptr;
    qx::Color4F color;
    std::string gemImage;
    int gemsCollected = 0;
    int gemsNeeded = 0;
    int winValue = 0;
};
