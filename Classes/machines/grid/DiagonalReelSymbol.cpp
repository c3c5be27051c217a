/*
 * Builds the symbols that fill the diagonal reels: each is a node with its type, its place on the
 * reel and one picture as a child. generateRandomSymbolWithType runs the steps in order, from the
 * node and its type to the picture and its scale. The type comes from the caller; nothing is drawn
 * at random here.
 */
#include "machines/grid/DiagonalReelSymbol.h"

#include <new>

#include "sprites/Sprite.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The side of a symbol picture: 75 points closes the board (square centres lie 75 points apart).

}  // namespace

// The symbol is autoreleased, so the caller must add it to a parent or retain it. Failure to
// allocate or initialise gives null.
DiagonalReelSymbol* DiagonalReelSymbol::create() {
    auto* symbol = new (std::nothrow) DiagonalReelSymbol();
    if (symbol && symbol->init()) {
        symbol->autorelease();
        return symbol;
    }
    delete symbol;
    return nullptr;
}

bool DiagonalReelSymbol::init() {
    if (!Node::init()) return false;
    m_pSprite = nullptr;
    m_eSymbolType = kUnsetType;
    // -1 marks a symbol that has no place on a reel yet.
    m_nReelIndex = -1;
    m_nRowIndex = -1;
    return true;
}

DiagonalReelSymbol::~DiagonalReelSymbol() {
    m_pSprite = nullptr;
}

DiagonalReelSymbol* DiagonalReelSymbol::generateRandomSymbolWithType(DIAGONAL_REEL_SQUARE_MACHINE_SYMBOL type,
                                                                     const std::string& theme) {
    DiagonalReelSymbol* symbol = create();
    if (!symbol) return nullptr;
    symbol->setSymbolType(type);
    // Without a picture the symbol is still returned, so users of getSprite must allow for null.
    if (Sprite* sprite = generateSpriteFromSymbolType(type, theme)) {
        symbol->addSprite(sprite);
        // A package of the other resolution draws its triangle at another size: the symbol fits the square.
        const float side = sprite->getContentSize().width;
        // Skips a zero width, which would divide by zero. A picture twice as wide as kPictureSide
        // gets scale 0.5.
        if (side > 0.f && side != kPictureSide) symbol->setScale(kPictureSide / side);
    }
    return symbol;
}

Sprite* DiagonalReelSymbol::generateSpriteFromSymbolType(DIAGONAL_REEL_SQUARE_MACHINE_SYMBOL type,
                                                         const std::string& theme) {
    return StandInPicture::create(Tools::imageNameByStageWithStage(getSpriteNameForSymbol(type), theme),
                                  Size(kPictureSide, kPictureSide), "DiagonalReelSymbol");
}

std::string DiagonalReelSymbol::getSpriteNameForSymbol(DIAGONAL_REEL_SQUARE_MACHINE_SYMBOL type) {
    static const char* const kNames[kTypeCount] = {"item_01", "item_02", "item_03", "item_04", "item_05", "item_06"};
    // Keeps the index inside the table; type 0 maps to "item_01" and type 5 to "item_06".
    if (type < 0 || type >= kTypeCount) return "";
    return kNames[type];
}

// An earlier picture is not removed here, so call removeSprite first when replacing one.
void DiagonalReelSymbol::addSprite(Sprite* sprite) {
    if (!sprite) return;
    sprite->setPosition(Vec2(0.f, 0.f));
    addChild(sprite);
    m_pSprite = sprite;
}

void DiagonalReelSymbol::removeSprite() {
    if (!m_pSprite) return;
    m_pSprite->removeFromParentAndCleanup(true);
    // Cleared because the removal may have freed the sprite.
    m_pSprite = nullptr;
}
