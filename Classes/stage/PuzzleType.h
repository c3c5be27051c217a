#pragma once
// The three puzzles of the puzzle side feature: their rates (PuzzleRatesService) and their board
// (PuzzleExperience).

enum PUZZLE : int {
    PUZZLE_VELLORA = 0,
    PUZZLE_LADYBUG = 1,
    PUZZLE_TEXASDRILL = 2,
};

constexpr int kPuzzleKinds = 3;
constexpr int kPuzzleItemsPerPuzzle = 10;
