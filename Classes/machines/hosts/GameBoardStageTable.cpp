// The Easter board: the dealing weights, the tiles' pictures and the ring's layout.

#include "machines/hosts/GameBoardStage.h"

const int GameBoardStage::easterTileProbabilities[kTileCodeCount] = {2, 2, 1, 2, 5, 10};

namespace {

// (mx, my) in board cells: the bottom row right to left from the start tile, up the left side, along the
// top, down the right side and back to the bottom row.
const qx::Vec2 kEasterTileMultipliers[GameBoardStage::kTileCount] = {
    {7.1f, 0.3f},  {6.f, 0.3f},   {5.f, 0.3f},   {4.f, 0.3f},   {3.f, 0.3f},   {2.f, 0.3f},   {1.f, 0.3f},
    {0.f, 0.6f},   {-0.1f, 1.6f}, {-0.1f, 2.6f}, {-0.1f, 3.6f}, {-0.1f, 4.6f}, {0.f, 5.52f},  {0.9f, 5.72f},
    {2.f, 5.72f},  {3.f, 5.72f},  {4.f, 5.72f},  {5.f, 5.72f},  {6.f, 5.72f},  {7.1f, 5.72f}, {8.1f, 5.72f},
    {8.9f, 5.52f}, {9.f, 4.6f},   {9.f, 3.6f},   {9.f, 2.6f},   {9.f, 1.6f},   {8.9f, 0.6f},  {8.1f, 0.3f},
};

const char* const kEasterTilePictures[GameBoardStage::kTileCodeCount] = {
    "carrot", "basket", "muffin", "money", "coin", "",
};

}  // namespace

qx::Vec2 GameBoardStage::getTileMultiplier(int index) const {
    if (index < 0 || index >= kTileCount) return qx::Vec2::ZERO;
    return kEasterTileMultipliers[index];
}

std::string GameBoardStage::getTilePictureName(int code) const {
    if (code < 0 || code >= kTileCodeCount) return "";
    return kEasterTilePictures[code];
}
