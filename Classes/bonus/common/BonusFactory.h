#pragma once
// Makes the bonus game of a bonus kind, for the openers that do not build it themselves (the grid machines,
// the adventure challenges). The game comes autoreleased, with no responder and on no node; nothing for 15
// (the machine's own bonus, which only a machine screen resolves) and for kinds outside 0..28.
//
// A game's pictures are decoded before the frame that shows it: its opener has them decoded (`preloadPictures`)
// as the kind is picked and builds the game through openScreenWhenDecoded with `pictures` of the kind.

#include <string>
#include <vector>

namespace qx {
class Node;
}  // namespace qx

class Bonus;

class BonusFactory {
public:
    BonusFactory() = delete;

    // parent: the machine screen, handed only to the crane blocks game (13), which needs its stage.
    static Bonus* GenerateBonus(int type, qx::Node* parent);
    // The pictures the game of a kind makes sprites of as it opens; none for a game that has not declared them
    // (and for the machine's own games).
    static std::vector<std::string> pictures(int type);
    // Has the decode workers take the game's pictures: `pictures`, and its large opaque ones in the RGB565 its
    // own lookups make them.
    static void preloadPictures(int type);
};
