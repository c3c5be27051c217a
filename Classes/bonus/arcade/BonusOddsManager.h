#pragma once
// The two weighted draws of the catch-the-dwarf game: the number of picks (taps) a game has, drawn once
// when the manager is initialised, and the value of each tap. Each table's weights are walked in order
// against one draw below their sum (RandomSource::weightedIndex); the first entry answers when nothing
// does.

#include <array>

#include "base/Ref.h"

struct WeightedValue {
    int value;
    int weight;
};

class BonusOddsManager : public qx::Ref {
public:
    static constexpr size_t kTableSize = 5;
    using Table = std::array<WeightedValue, kTableSize>;

    // Picks 10, 13, 18, 20, 25 by 5, 8, 3, 2, 1 (in 19).
    static const Table& picksTable();
    // Tap values 30, 40, 50, 70, 110 by 4, 8, 3, 2, 1 (in 18).
    static const Table& tapValueTable();
    // One value of the table by its weights.
    static int drawFrom(const Table& table);

    static BonusOddsManager* create();
    bool init();

    int getPicks() const { return picks; }
    // A fresh draw each call; reads no field.
    int getWeightedTapValue() const;

protected:
    BonusOddsManager() = default;

    int picks = 0;
};
