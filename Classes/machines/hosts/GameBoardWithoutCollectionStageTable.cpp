// The bat's board: the dealing weights, the tiles' pictures and the ring's layout.

#include "machines/hosts/GameBoardWithoutCollectionStage.h"

const int GameBoardWithoutCollectionStage::tileProbabilities[kTileCodeCount] = {2, 2, 1, 2, 5, 10};

namespace {

// (mx, my) in board cells: the bottom row right to left from the start tile, up the left side, along the
// top, down the right side and back to the bottom row.
const qx::Vec2 kTileMultipliers[GameBoardWithoutCollectionStage::kTileCount] = {
    {6.68f, 0.5f},  {5.78f, 0.5f},  {4.9f, 0.5f},   {4.02f, 0.5f},  {3.13f, 0.5f},  {2.25f, 0.5f},  {1.47f, 0.5f},
    {0.8f, 0.86f},  {0.74f, 1.74f}, {0.74f, 2.67f}, {0.74f, 3.67f}, {0.74f, 4.63f}, {0.82f, 5.4f},  {1.56f, 5.62f},
    {2.35f, 5.62f}, {3.24f, 5.62f}, {4.12f, 5.62f}, {4.9f, 5.62f},  {5.79f, 5.62f}, {6.67f, 5.62f}, {7.56f, 5.62f},
    {8.17f, 5.42f}, {8.28f, 4.63f}, {8.28f, 3.67f}, {8.28f, 2.67f}, {8.28f, 1.74f}, {8.25f, 0.86f}, {7.56f, 0.5f},
};

const char* const kTilePictures[GameBoardWithoutCollectionStage::kTileCodeCount] = {
    "tile_boost", "tile_shuffle", "tile_money_3", "tile_money_2", "tile_money_1", "",
};

}  // namespace

qx::Vec2 GameBoardWithoutCollectionStage::getTileMultiplier(int index) const {
    if (index < 0 || index >= kTileCount) return qx::Vec2::ZERO;
    return kTileMultipliers[index];
}

std::string GameBoardWithoutCollectionStage::getTilePictureName(int code) const {
    if (code < 0 || code >= kTileCodeCount) return "";
    return kTilePictures[code];
}
