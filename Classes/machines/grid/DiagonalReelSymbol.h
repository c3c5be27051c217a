#pragma once
// One triangle symbol on a strip of the diagonal reel-square machine: its type, the picture that shows it
// (a child of the node, kept here), and where it sits: its reel and its row along the strip (the row is also
// the node's tag). The picture shows a lower half (legs on its left and bottom edges); the machine turns it
// by 180 degrees for an upper half. Game thread only.

#include <string>

#include "nodes/Node.h"

namespace qx {
class Sprite;
}

// The symbol types 0 to 5; 5 is also the type of a node whose type was never set.
typedef int DIAGONAL_REEL_SQUARE_MACHINE_SYMBOL;

class DiagonalReelSymbol : public qx::Node {
public:
    static constexpr int kTypeCount = 6;
    // The side of a symbol's square on the board, in points; a picture of another size is fitted to it.
    static constexpr float kPictureSide = 75.f;
    static constexpr int kUnsetType = 5;

    static DiagonalReelSymbol* create();
    bool init() override;
    ~DiagonalReelSymbol() override;

    // A new autoreleased symbol of the type, showing its theme picture.
    static DiagonalReelSymbol* generateRandomSymbolWithType(DIAGONAL_REEL_SQUARE_MACHINE_SYMBOL type,
                                                            const std::string& theme);
    static qx::Sprite* generateSpriteFromSymbolType(DIAGONAL_REEL_SQUARE_MACHINE_SYMBOL type, const std::string& theme);
    // "item_01" to "item_06" for types 0 to 5; "" for any other type.
    static std::string getSpriteNameForSymbol(DIAGONAL_REEL_SQUARE_MACHINE_SYMBOL type);

    void setSymbolType(DIAGONAL_REEL_SQUARE_MACHINE_SYMBOL type) { m_eSymbolType = type; }
    DIAGONAL_REEL_SQUARE_MACHINE_SYMBOL getSymbolType() const { return m_eSymbolType; }
    qx::Sprite* getSprite() const { return m_pSprite; }
    void addSprite(qx::Sprite* sprite);
    void removeSprite();

    void setReelIndex(int reel) { m_nReelIndex = reel; }
    int getReelIndex() const { return m_nReelIndex; }
    void setRowIndex(int row) { m_nRowIndex = row; }
    int getRowIndex() const { return m_nRowIndex; }

protected:
    DiagonalReelSymbol() = default;

private:
    DIAGONAL_REEL_SQUARE_MACHINE_SYMBOL m_eSymbolType = kUnsetType;
    // A child of the node: the node's children keep it alive.
    qx::Sprite* m_pSprite = nullptr;
    int m_nReelIndex = -1;
    int m_nRowIndex = -1;
};
