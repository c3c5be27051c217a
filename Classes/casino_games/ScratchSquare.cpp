/*
 * Defines the one count table shared by the whole program. Its keys are bare symbol names, not
 * image paths, each present at 0 from the start.
 */
#include "casino_games/ScratchSquare.h"

std::map<std::string, int32_t> ScratchSquare::numberOfSquaresScratched_ = {
    {"scratch_off_card_symbol_7", 0},      {"scratch_off_card_symbol_cards", 0},
    {"scratch_off_card_symbol_cherry", 0}, {"scratch_off_card_symbol_clover", 0},
    {"scratch_off_card_symbol_coin", 0},   {"scratch_off_card_symbol_crown", 0},
    {"scratch_off_card_symbol_drink", 0},  {"scratch_off_card_symbol_heart", 0},
    {"scratch_off_card_symbol_grapes", 0}, {"scratch_off_card_symbol_horse_shoe", 0},
};
