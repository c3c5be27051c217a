#pragma once
// What the Easter egg-hunt screens share: the egg pictures, the positions of the ten eggs and whom a screen
// tells when it closes over the Easter board machine.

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
    static constexpr const char* kEggsFolder = "Others/Easter/EasterEggs/";

    // A picture of the egg-hunt folder ("Others/Easter/EasterEggs/"), with its ending.
    static std::string image(const std::string& name);
    // The egg of egg number `index` (1 to 10) as the gallery shows it: its titled picture when won, else its
    // shadow. Nothing (logged) for a number outside 1 to 10.
    static qx::Sprite* createEgg(int index, bool found);
    // The bare egg picture's name ("Others/Easter/EasterEggs/Eggs/easter_egg_<index>" with its ending).
    static std::string eggImageName(int index);
    // The won egg with its name, as the gallery shows it.
    static std::string titledEggImageName(int index);
    // The egg's shadow.
    static std::string shadowEggImageName(int index);
    // The Easter board machine a screen calls back: its parent, when that is the machine and the lobby is not
    // running (a screen the lobby opened has no spin to give back); else nothing.
    static GameBoardStage* machineToTell(qx::Node* popup);
};
