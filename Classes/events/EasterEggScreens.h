#pragma once
// What the three Easter egg-hunt popups share: their picture names, the egg pictures and whom they tell
// when they close.

#include <string>

namespace qx {
class Node;
class Sprite;
}  // namespace qx

class GameBoardStage;

class EasterEggScreens {
public:
    EasterEggScreens() = delete;

    static constexpr int kEggCount = 10;

    // A picture of the egg-hunt folder ("Others/Easter/EasterEggs/").
    static std::string image(const std::string& name);
    // The egg of hunt position `index` (1 to 10): its own picture when found, else its shadow. Nothing
    // (logged) for a position outside 1 to 10.
    static qx::Sprite* createEgg(int index, bool found);
    // The egg picture's name ("Others/Easter/EasterEggs/Eggs/easter_egg_<index>" with its ending).
    static std::string eggImageName(int index);
    // The Easter board machine a popup calls back: its parent, when that is the machine and the lobby is not
    // open (a popup the lobby opened has no spin to give back); else nothing.
    static GameBoardStage* machineToTell(qx::Node* popup);
};
