#pragma once
// The background of a re-spin machine's award screen: the picture every part of the screen lies on (found
// again by their tags), and the one node of the screen a player's script names ("dismiss
// ReSpinAwardScreen" presses its collect button once it answers). Without its picture it is an empty sprite
// of the stand-in size, so the screen's parts and its collect still work.

#include <string>

#include "sprites/Sprite.h"

class ReSpinAwardScreen : public qx::Sprite {
public:
    static ReSpinAwardScreen* create(const std::string& picture, const qx::Size& standInSize);

protected:
    ReSpinAwardScreen() = default;
};
