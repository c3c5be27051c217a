#pragma once
// Makes the bonus game of a bonus kind, for the openers that do not build it themselves (the grid machines,
// the adventure challenges). The game comes autoreleased, with no responder and on no node; nothing for 15
// (the machine's own bonus, which only a machine screen resolves) and for kinds outside 0..28.

namespace qx {
class Node;
}  // namespace qx

class Bonus;

class BonusFactory {
public:
    BonusFactory() = delete;

    // parent: the machine screen, handed only to the crane blocks game (13), which needs its stage.
    static Bonus* GenerateBonus(int type, qx::Node* parent);
};
