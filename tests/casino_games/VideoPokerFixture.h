#pragma once
// What the video-poker tests share: the deck's scripted draws for a chosen card.

#include <cstdint>
#include <vector>

namespace videopokertest {

// The deck's draws for one card (shape 0 hearts, 1 diamonds, 2 clubs, 3 spades; value 1 ace to 13 king): its
// index in its colour half, then the colour bit (0 red, 1 black).
inline void addCard(std::vector<uint32_t>& script, int shape, int value) {
    const bool red = shape == 0 || shape == 1;
    const bool firstQuarter = shape == 1 || shape == 2;  // diamonds, clubs
    script.push_back(static_cast<uint32_t>(value - 1 + (firstQuarter ? 0 : 13)));
    script.push_back(red ? 0u : 1u);
}

}  // namespace videopokertest
